#pragma once
// Two serial ports joined by a null-modem cable in memory, for tests of everything that talks
// over a port: what one end writes, the other reads. Single-threaded: a wait never sleeps, it
// only looks, so the peer's answers must be written before (or between) the reads that expect
// them, e.g. from the event pump the caller's polling loop drives.

#include "platform/serial_port.hpp"

#include <map>
#include <string>

namespace kvl {

class MemorySerialPort final : public SerialPort {
  public:
    MemorySerialPort() = default;
    MemorySerialPort(const MemorySerialPort&) = delete;
    MemorySerialPort& operator=(const MemorySerialPort&) = delete;

    bool selectPort(int number) override;
    int selectedPort() const override { return port_; }
    bool setSettings(std::string_view text) override;
    bool setBufferSizes(int input, int output) override;
    bool open() override;
    void close() override;
    bool isOpen() const override { return open_; }
    std::string openError() const override { return openError_; }

    void setReadLength(int bytes) override { readLength_ = bytes; }
    std::string read() override;
    bool write(std::string_view bytes) override;
    int bytesWaiting() override;
    bool waitForBytes(int milliseconds) override;

    void setRts(bool on) override { rts_ = on; }
    void setDtr(bool on) override { dtr_ = on; }
    void clearParityReplace() override { parityReplaceCleared_ = true; }

    // What the code under test did to the port.
    const LineSettings& settings() const { return settings_; }
    int inputBufferSize() const { return inputBufferSize_; }
    int outputBufferSize() const { return outputBufferSize_; }
    bool rts() const { return rts_; }
    bool dtr() const { return dtr_; }
    bool parityReplaceCleared() const { return parityReplaceCleared_; }

    // Opening port `number` fails with `error` (a port that is missing or busy); an empty error
    // lets it open again.
    void refuseOpen(int number, std::string error);

  private:
    friend class MemorySerialPair;

    MemorySerialPort* peer_ = nullptr;
    std::string input_;
    int port_ = kFirstPortNumber;
    LineSettings settings_;
    int inputBufferSize_ = 0, outputBufferSize_ = 0;
    bool open_ = false;
    std::string openError_;
    std::map<int, std::string> refusals_;
    int readLength_ = 0;
    bool rts_ = false, dtr_ = false, parityReplaceCleared_ = false;
};

// Bytes written to a closed end's peer are lost, as on a cable with nobody listening, and
// closing an end discards what it had not read.
class MemorySerialPair {
  public:
    MemorySerialPair();
    MemorySerialPair(const MemorySerialPair&) = delete;
    MemorySerialPair& operator=(const MemorySerialPair&) = delete;

    // The computer's end and the device's (a logger, a weather station, a loopback plug's peer).
    MemorySerialPort& host() { return host_; }
    MemorySerialPort& device() { return device_; }

  private:
    MemorySerialPort host_, device_;
};

} // namespace kvl
