/*
 * Declares the serial port that works through Qt: a QSerialPort owned behind a pointer, the port
 * number that the port table turns into a device, and the parsed line settings applied on open. It
 * also keeps the last open failure and loss messages. Copying is deleted because the object owns
 * its one device handle.
 */
#pragma once

#include "platform/port_table.hpp"
#include "platform/serial_port.hpp"

#include <memory>

// Declared only, so this header needs no Qt include.
class QSerialPort;

namespace kvl {

// A real serial port (or a pseudo-terminal) reached through the port table.
class QtSerialPort final : public SerialPort {
  public:
    explicit QtSerialPort(PortTable table);
    // Defined out of line, where QSerialPort is complete, because unique_ptr must see the full
    // type to delete it.
    ~QtSerialPort() override;
    QtSerialPort(const QtSerialPort&) = delete;
    QtSerialPort& operator=(const QtSerialPort&) = delete;

    bool selectPort(int number) override;
    int selectedPort() const override { return port_; }
    bool setSettings(std::string_view text) override;
    bool setBufferSizes(int input, int output) override;
    bool open() override;
    void close() override;
    bool isOpen() const override;
    std::string openError() const override { return openError_; }
    std::string lostError() const override { return lostError_; }

    void setReadLength(int bytes) override { readLength_ = bytes; }
    std::string read() override;
    bool write(std::string_view bytes) override;
    int bytesWaiting() override;
    bool waitForBytes(int milliseconds) override;

    void setRts(bool on) override;
    void setDtr(bool on) override;
    void clearParityReplace() override;

  private:
    void applySettings();
    void takeArrivedBytes();
    void noteFailedWait();

    PortTable table_;
    std::unique_ptr<QSerialPort> serial_;
    // With no selectPort call, open() uses port 1.
    int port_ = kFirstPortNumber;
    LineSettings settings_;
    // 0 makes read() take everything available; a positive n caps each read at n bytes.
    int readLength_ = 0;
    // openError_ is set by a failed open and cleared by a successful one. lostError_ keeps the
    // first loss message until the next successful open.
    std::string openError_, lostError_;
};

} // namespace kvl
