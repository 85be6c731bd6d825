/*
 * Serves a file descriptor as the emulator's serial port. Reads drain whatever is available
 * without blocking, capped by the read length when one is set. Writes loop until all bytes go or
 * the descriptor refuses them. Readiness comes from FIONREAD and poll, and -1 marks a closed port
 * for every call, including the destructor's second close().
 */
#include "descriptor_port.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kvl::emulator {

DescriptorPort::DescriptorPort(int fd) : fd_(fd) {
    // Non-blocking, so read() returns with what has arrived instead of waiting.
    if (fd_ >= 0) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

DescriptorPort::~DescriptorPort() {
    close();
}

bool DescriptorPort::setSettings(std::string_view text) {
    // Settings are accepted when they parse; nothing is applied to the descriptor.
    return parseLineSettings(text).has_value();
}

void DescriptorPort::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::string DescriptorPort::read() {
    std::string bytes;
    char buffer[4096];
    while (fd_ >= 0) {
        std::size_t want = sizeof buffer;
        // A read length of 0 means no cap: reading goes on until nothing is left.
        if (readLength_ > 0) {
            if (bytes.size() >= static_cast<std::size_t>(readLength_)) break;
            want = std::min(want, static_cast<std::size_t>(readLength_) - bytes.size());
        }
        const ssize_t n = ::read(fd_, buffer, want);
        // Zero, or -1 when nothing is waiting, ends the read with what has come.
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

bool DescriptorPort::write(std::string_view bytes) {
    while (fd_ >= 0 && !bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        // An interrupted write is retried; any other failure or a zero-byte write returns false.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return fd_ >= 0;
}

int DescriptorPort::bytesWaiting() {
    int count = 0;
    if (fd_ < 0 || ::ioctl(fd_, FIONREAD, &count) != 0) return 0;
    return count;
}

bool DescriptorPort::waitForBytes(int milliseconds) {
    if (fd_ < 0) return false;
    pollfd ready{fd_, POLLIN, 0};
    return ::poll(&ready, 1, milliseconds) > 0 && (ready.revents & POLLIN) != 0;
}

} // namespace kvl::emulator
