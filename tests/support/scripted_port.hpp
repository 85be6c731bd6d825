#pragma once
// The logger's end of a serial line for tests: the test queues what the logger sends, at once or
// in reply to a given write, split into the chunks in which it arrives, and afterwards inspects
// what the program wrote and how it set the port up.

#include "platform/serial_port.hpp"

#include <deque>
#include <string>
#include <vector>

namespace kvl::testing {

class TestClock;

class ScriptedPort final : public SerialPort {
  public:
    // With a clock, a wait that finds nothing moves it on by the wait's bound, as a real port
    // would take that long.
    explicit ScriptedPort(TestClock* clock = nullptr) : clock_(clock) {}

    // Bytes the logger sends now; one chunk becomes readable on each wait for bytes, so a reader
    // sees them arrive piecemeal. An empty chunk list delivers everything in one chunk.
    void send(const std::string& bytes, const std::vector<std::size_t>& chunkSizes = {});
    // Bytes the logger sends once the program writes exactly `written`; such replies are used up
    // in the order they were queued.
    void replyTo(const std::string& written, const std::string& bytes,
                 const std::vector<std::size_t>& chunkSizes = {});

    // Everything the program wrote, in order.
    const std::string& written() const { return written_; }
    const std::vector<std::string>& settingsSet() const { return settings_; }
    int inputBufferSize() const { return inputBuffer_; }
    int outputBufferSize() const { return outputBuffer_; }
    bool rts() const { return rts_; }
    bool dtr() const { return dtr_; }
    int opens() const { return opens_; }
    // Bytes that have arrived and not been read, and those still to arrive.
    std::size_t unread() const;

    bool selectPort(int number) override;
    int selectedPort() const override { return port_; }
    bool setSettings(std::string_view text) override;
    bool setBufferSizes(int input, int output) override;
    bool open() override;
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    std::string openError() const override { return {}; }
    void setReadLength(int bytes) override { readLength_ = bytes; }
    std::string read() override;
    bool write(std::string_view bytes) override;
    int bytesWaiting() override { return static_cast<int>(arrived_.size()); }
    bool waitForBytes(int milliseconds) override;
    void setRts(bool on) override { rts_ = on; }
    void setDtr(bool on) override { dtr_ = on; }
    void clearParityReplace() override {}

  private:
    void queue(const std::string& bytes, const std::vector<std::size_t>& chunkSizes);

    struct Reply {
        std::string trigger, bytes;
        std::vector<std::size_t> chunkSizes;
    };
    TestClock* clock_;
    std::deque<std::string> pending_;
    std::string arrived_;
    std::deque<Reply> replies_;
    std::string written_;
    std::vector<std::string> settings_;
    int port_ = 1, readLength_ = 0, inputBuffer_ = 0, outputBuffer_ = 0, opens_ = 0;
    bool open_ = false, rts_ = false, dtr_ = false;
};

} // namespace kvl::testing
