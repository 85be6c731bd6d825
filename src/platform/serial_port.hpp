#pragma once
// The serial port a logger (or a weather station) is reached through, with the few operations the
// logger protocols rely on. A read never blocks; waits are the caller's polling loops, which may
// sleep on the port's readiness for a short, bounded time instead of fixed pauses.

#include <optional>
#include <string>
#include <string_view>

namespace kvl {

// Port numbers the user picks, 1 to 20.
inline constexpr int kFirstPortNumber = 1, kLastPortNumber = 20;

// A settings text such as "9600,N,8,1": speed, parity, data bits, stop bits.
struct LineSettings {
    int baud = 9600;
    char parity = 'N'; // N, E, O, M or S
    int dataBits = 8;
    int stopBits = 1;
};
std::optional<LineSettings> parseLineSettings(std::string_view text);

class SerialPort {
  public:
    virtual ~SerialPort() = default;

    // Which port the next open() opens; false for a number outside 1 to 20 or while open.
    virtual bool selectPort(int number) = 0;
    virtual int selectedPort() const = 0;
    // False for a text parseLineSettings refuses; applies at once to an open port.
    virtual bool setSettings(std::string_view text) = 0;
    // Before open(): the sizes of the receive and transmit buffers; false while open.
    virtual bool setBufferSizes(int input, int output) = 0;
    // False when the device cannot be opened; openError() then says which device and why, and
    // what the user can do about it.
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual std::string openError() const = 0;
    // Empty while the open port's device is there; once it has gone away (an unplugged adapter)
    // the message that says so, and no read will bring anything until it is opened again.
    virtual std::string lostError() const { return {}; }

    // 0: a read takes everything waiting; n: at most n bytes.
    virtual void setReadLength(int bytes) = 0;
    // What has arrived, up to the read length; empty when nothing has. One character per byte.
    virtual std::string read() = 0;
    virtual bool write(std::string_view bytes) = 0;
    virtual int bytesWaiting() = 0;
    // Returns once a byte is waiting or `milliseconds` have passed (0: only looks); true when
    // bytes wait. The polling loops call it instead of sleeping, so no line time is lost.
    virtual bool waitForBytes(int milliseconds) = 0;

    virtual void setRts(bool on) = 0;
    virtual void setDtr(bool on) = 0;
    // Bytes received with a parity error are passed on as received instead of replaced.
    virtual void clearParityReplace() = 0;
};

} // namespace kvl
