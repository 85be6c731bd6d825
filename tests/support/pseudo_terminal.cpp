/*
 * Opens a pseudo-terminal pair and plays the far end of the code under test's serial port, writing
 * and reading raw bytes on the master descriptor. If opening fails, ok() stays false and the
 * device path stays empty.
 */
#include "support/pseudo_terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace kvl::testing {
namespace {
constexpr int kQuietBoundMs = 5000;
}

// The far end must be granted and unlocked before the device path can be opened, so a failure at
// any step closes the master and leaves it at -1.
PseudoTerminal::PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0) return;
    const char* name = nullptr;
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
        (name = ::ptsname(master_)) == nullptr) {
        ::close(master_);
        master_ = -1;
        return;
    }
    path_ = name;
}

PseudoTerminal::~PseudoTerminal() {
    hangUp();
}

// Setting -1 after closing makes a second call, such as the destructor's after an explicit
// hang-up, do nothing.
void PseudoTerminal::hangUp() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
}

void PseudoTerminal::write(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Each wait is bounded by kQuietBoundMs, and each read asks for no more than is still owed, so
// bytes beyond `count` stay queued for the next call.
std::string PseudoTerminal::read(std::size_t count) {
    std::string bytes;
    pollfd ready{master_, POLLIN, 0};
    while (bytes.size() < count && ::poll(&ready, 1, kQuietBoundMs) > 0 &&
           (ready.revents & POLLIN) != 0) {
        char buffer[512];
        ssize_t n = ::read(master_, buffer, std::min(sizeof buffer, count - bytes.size()));
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

} // namespace kvl::testing
