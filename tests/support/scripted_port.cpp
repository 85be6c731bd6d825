/*
 * Feeds scripted incoming bytes to the program through the SerialPort interface. send and replyTo
 * cut bytes into chunks held in pending_, each waitForBytes moves one chunk into arrived_, and
 * read hands out what has arrived. A write that matches the front reply's trigger queues that
 * reply, so replies fire strictly in the order they were given. Settings, buffer sizes, open
 * counts and every written byte are recorded for the test to inspect.
 */
#include "support/scripted_port.hpp"

#include "support/test_clock.hpp"

#include <algorithm>

namespace kvl::testing {

// A zero size counts as 1, so every chunk takes at least one byte, and whatever the sizes leave
// becomes one last chunk. Example: "abcdef" with sizes {2, 0} gives "ab", "c", then "def".
void ScriptedPort::queue(const std::string& bytes, const std::vector<std::size_t>& chunkSizes) {
    std::size_t at = 0;
    for (std::size_t size : chunkSizes) {
        // Sizes past the end of bytes are ignored, and an empty string queues no chunk at all.
        if (at >= bytes.size()) break;
        size = std::max<std::size_t>(size, 1);
        pending_.push_back(bytes.substr(at, size));
        at += size;
    }
    if (at < bytes.size()) pending_.push_back(bytes.substr(at));
}

void ScriptedPort::send(const std::string& bytes, const std::vector<std::size_t>& chunkSizes) {
    queue(bytes, chunkSizes);
}

void ScriptedPort::replyTo(const std::string& written, const std::string& bytes,
                           const std::vector<std::size_t>& chunkSizes) {
    replies_.push_back({written, bytes, chunkSizes});
}

std::size_t ScriptedPort::unread() const {
    std::size_t count = arrived_.size();
    for (const auto& chunk : pending_)
        count += chunk.size();
    return count;
}

bool ScriptedPort::selectPort(int number) {
    if (open_ || number < kFirstPortNumber || number > kLastPortNumber) return false;
    port_ = number;
    return true;
}

bool ScriptedPort::setSettings(std::string_view text) {
    settings_.emplace_back(text);
    return true;
}

bool ScriptedPort::setBufferSizes(int input, int output) {
    if (open_) return false;
    inputBuffer_ = input, outputBuffer_ = output;
    return true;
}

bool ScriptedPort::open() {
    if (open_) return false;
    open_ = true;
    ++opens_;
    return true;
}

std::string ScriptedPort::read() {
    const std::size_t take =
        readLength_ == 0 ? arrived_.size() : std::min<std::size_t>(readLength_, arrived_.size());
    std::string bytes = arrived_.substr(0, take);
    arrived_.erase(0, take);
    return bytes;
}

bool ScriptedPort::write(std::string_view bytes) {
    written_.append(bytes);
    // Only the front reply is checked, and only against this single write: a trigger split over
    // two writes never fires, and later replies wait behind an unmatched one.
    if (!replies_.empty() && replies_.front().trigger == bytes) {
        queue(replies_.front().bytes, replies_.front().chunkSizes);
        replies_.pop_front();
    }
    return true;
}

bool ScriptedPort::waitForBytes(int milliseconds) {
    // At most one chunk arrives per wait, which is what makes readers see the data piecemeal.
    if (!pending_.empty()) {
        arrived_ += pending_.front();
        pending_.pop_front();
    }
    // The clock moves only when nothing is readable, by the wait's bound in seconds.
    if (arrived_.empty() && clock_) clock_->advance(milliseconds / 1000.0);
    return !arrived_.empty();
}

} // namespace kvl::testing
