/*
 * Keeps each end's unread bytes in a string that the peer's write appends to and read consumes
 * from the front. Settings, buffer sizes and line signals are only recorded for tests to inspect,
 * and opening fails only for a port number given a refusal.
 */
#include "platform/memory_serial_port.hpp"

#include <algorithm>

namespace kvl {

bool MemorySerialPort::selectPort(int number) {
    // Changing the number is refused while open, as are buffer sizes; line settings are taken at
    // any time.
    if (open_ || number < kFirstPortNumber || number > kLastPortNumber) return false;
    port_ = number;
    return true;
}

bool MemorySerialPort::setSettings(std::string_view text) {
    auto parsed = parseLineSettings(text);
    if (!parsed) return false;
    settings_ = *parsed;
    return true;
}

bool MemorySerialPort::setBufferSizes(int input, int output) {
    if (open_ || input < 0 || output < 0) return false;
    inputBufferSize_ = input;
    outputBufferSize_ = output;
    return true;
}

bool MemorySerialPort::open() {
    auto refusal = refusals_.find(port_);
    if (refusal != refusals_.end()) {
        openError_ = refusal->second;
        return false;
    }
    openError_.clear();
    open_ = true;
    return true;
}

void MemorySerialPort::close() {
    open_ = false;
    input_.clear();
}

std::string MemorySerialPort::read() {
    if (!open_) return {};
    // A readLength_ above zero caps each read: with 4 set and 10 bytes waiting, read returns 4 and
    // leaves 6.
    auto count =
        readLength_ > 0 ? std::min<std::size_t>(readLength_, input_.size()) : input_.size();
    std::string bytes = input_.substr(0, count);
    input_.erase(0, count);
    return bytes;
}

bool MemorySerialPort::write(std::string_view bytes) {
    if (!open_) return false;
    // Success does not mean delivery: bytes for a closed or missing peer are dropped.
    if (peer_ != nullptr && peer_->open_) peer_->input_.append(bytes);
    return true;
}

int MemorySerialPort::bytesWaiting() {
    return open_ ? static_cast<int>(input_.size()) : 0;
}

bool MemorySerialPort::waitForBytes(int) {
    return bytesWaiting() > 0;
}

void MemorySerialPort::refuseOpen(int number, std::string error) {
    if (error.empty())
        refusals_.erase(number);
    else
        refusals_[number] = std::move(error);
}

MemorySerialPair::MemorySerialPair() {
    host_.peer_ = &device_;
    device_.peer_ = &host_;
}

} // namespace kvl
