#pragma once
// The emulated logger's end of a pseudo-terminal as a SerialPort: the master descriptor, which
// has no line settings or handshake lines of its own, so those calls only succeed.

#include "platform/serial_port.hpp"

namespace kvl::emulator {

class DescriptorPort final : public SerialPort {
  public:
    // Takes ownership of `fd`, which is made non-blocking.
    explicit DescriptorPort(int fd);
    ~DescriptorPort() override;
    DescriptorPort(const DescriptorPort&) = delete;
    DescriptorPort& operator=(const DescriptorPort&) = delete;

    int fd() const { return fd_; }

    bool selectPort(int) override { return true; }
    int selectedPort() const override { return kFirstPortNumber; }
    bool setSettings(std::string_view text) override;
    bool setBufferSizes(int, int) override { return true; }
    bool open() override { return fd_ >= 0; }
    void close() override;
    bool isOpen() const override { return fd_ >= 0; }
    std::string openError() const override { return {}; }

    void setReadLength(int bytes) override { readLength_ = bytes; }
    std::string read() override;
    // Bytes the far end's queue has no room for are lost, as on a line nobody listens to: the
    // logger never waits for the program.
    bool write(std::string_view bytes) override;
    int bytesWaiting() override;
    bool waitForBytes(int milliseconds) override;

    void setRts(bool) override {}
    void setDtr(bool) override {}
    void clearParityReplace() override {}

  private:
    int fd_;
    int readLength_ = 0;
};

} // namespace kvl::emulator
