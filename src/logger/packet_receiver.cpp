/*
 * Receives one framed packet from the logger. A packet is STX, the length's low byte, its high
 * byte, the data, and a check byte that makes the sum of the data and check byte 0 modulo 256.
 * Receiver::run repeats attempts. Each attempt waits for STX through the SYN fill, answering every
 * 20th SYN with a SYN. It then reads the length, the data and the check byte, and sends ACK when
 * the sum is right. A bad attempt throws away what is waiting and sends NAK, up to ten times.
 * framePacket builds the same framing for data going out. receivePacket makes a fresh Receiver, so
 * the SYN countdown and failure count start over for each packet.
 */
#include "logger/packet_receiver.hpp"

#include <cstdint>

namespace kvl {

namespace {

// No byte at all for this long ends the attempt.
constexpr double kSyncSeconds = 3.0;
// From the last SYN to the end of the packet.
constexpr double kPacketSeconds = 10.0;
// A logger that only ever sends SYN fill is not sending a packet.
constexpr double kSynFillSeconds = 30.0;
constexpr int kSynAnswerEvery = 20;
constexpr int kMaxLengthHigh = 4;
constexpr int kMaxFailedAttempts = 10;

enum class Wait { Bytes, TimedOut, Aborted, Demo, Lost };
enum class Attempt { Received, Bad, Aborted, Demo, Lost };

class Receiver {
  public:
    explicit Receiver(SerialLink& link) : link_(link) {}

    // Only Bad attempts loop. Demo readings end as Received with empty data, and loss of the link
    // ends as Failed.
    Packet run() {
        for (;;) {
            switch (attempt()) {
            case Attempt::Received:
                result_.status = Packet::Status::Received;
                return result_;
            case Attempt::Demo:
                result_.status = Packet::Status::Received;
                result_.data.clear();
                return result_;
            case Attempt::Aborted:
                result_.status = Packet::Status::Aborted;
                return result_;
            case Attempt::Lost:
                result_.status = Packet::Status::Failed;
                return result_;
            case Attempt::Bad:
                if (!retry()) {
                    result_.status = Packet::Status::Failed;
                    return result_;
                }
                break;
            }
        }
    }

  private:
    // Appends up to `want` bytes to `into` once at least one has arrived.
    Wait take(const TimeLimit& limit, std::size_t want, std::string& into) {
        SerialPort& port = link_.port();
        for (;;) {
            // Each pass checks, in order: abort, demo readings, loss of the link, waiting bytes,
            // the time limit; then it polls events. A read that returns nothing simply falls
            // through to the time check.
            if (link_.abortConfirmed()) return Wait::Aborted;
            if (link_.flags().demoReadings) return Wait::Demo;
            if (link_.lost()) return Wait::Lost;
            if (port.bytesWaiting() > 0) {
                port.setReadLength(static_cast<int>(want));
                std::string bytes = port.read();
                if (!bytes.empty()) {
                    // At most `want` bytes are kept, even if the port returned more.
                    into.append(bytes, 0, want);
                    return Wait::Bytes;
                }
            }
            if (limit.passed()) return Wait::TimedOut;
            link_.poll();
        }
    }

    Wait takeByte(const TimeLimit& limit, std::uint8_t& byte) {
        std::string one;
        const Wait wait = take(limit, 1, one);
        if (wait == Wait::Bytes) byte = static_cast<std::uint8_t>(one[0]);
        return wait;
    }

    // A time-out maps to Bad, the same as a corrupt packet.
    static Attempt ended(Wait wait) {
        switch (wait) {
        case Wait::Aborted:
            return Attempt::Aborted;
        case Wait::Demo:
            return Attempt::Demo;
        case Wait::Lost:
            return Attempt::Lost;
        default:
            return Attempt::Bad;
        }
    }

    Attempt attempt() {
        Clock& clock = link_.clock();
        // sync and packet restart at each SYN, so the packet's 10 s count from the last SYN. fill
        // never restarts, so 30 s of SYN fill ends the attempt.
        TimeLimit sync(clock, kSyncSeconds), packet(clock, kPacketSeconds);
        const TimeLimit fill(clock, kSynFillSeconds);
        std::uint8_t byte = 0;
        for (;;) {
            if (Wait wait = takeByte(sync, byte); wait != Wait::Bytes) return ended(wait);
            if (byte == link_byte::Stx) break;
            if (byte == link_byte::Syn) {
                // The countdown carries over between attempts and starts at 1, so the first SYN is
                // answered at once.
                if (--synCountdown_ == 0) {
                    link_.sendByte(link_byte::Syn);
                    synCountdown_ = kSynAnswerEvery;
                }
                if (fill.passed()) return Attempt::Bad;
                sync.restart();
                packet.restart();
            } else {
                // Noise: the next SYN is answered, but noise does not keep the attempt alive.
                synCountdown_ = 1;
            }
        }

        // The length is taken as sent, even when its low byte equals STX: lengths 2 and 258 occur.
        std::uint8_t low = 0;
        // A time-out on the low byte is simply Bad; only a time-out on the high byte asks the user
        // whether to abort.
        if (Wait wait = takeByte(packet, low); wait != Wait::Bytes) return ended(wait);
        const Wait wait = takeByte(packet, byte);
        if (wait == Wait::TimedOut) return timedOut();
        if (wait != Wait::Bytes) return ended(wait);
        // High bytes 0 to 4 allow lengths up to 1279; kMaxPacketData can limit the length further.
        if (byte > kMaxLengthHigh) return Attempt::Bad;
        // Low 2 and high 1 give 258.
        const int length = low + 256 * byte;
        if (length > kMaxPacketData) return Attempt::Bad;

        // The data bytes and the check byte.
        std::string bytes;
        const auto total = static_cast<std::size_t>(length) + 1;
        while (bytes.size() < total) {
            if (Wait wait = take(packet, total - bytes.size(), bytes); wait != Wait::Bytes)
                return ended(wait);
            // lastIndex follows how far the data got, so a packet that fails midway still shows
            // its progress.
            result_.lastIndex = static_cast<int>(bytes.size()) - 1;
        }
        unsigned sum = 0;
        for (char c : bytes)
            sum += static_cast<std::uint8_t>(c);
        // Data plus check byte must sum to 0 modulo 256; for example data 10 and 20 need check
        // byte 226.
        if (sum % 256 != 0) return Attempt::Bad;
        link_.sendByte(link_byte::Ack);
        // The check byte is cut off the data.
        result_.data = bytes.substr(0, static_cast<std::size_t>(length));
        result_.lastIndex = length - 1;
        return Attempt::Received;
    }

    Attempt timedOut() {
        LinkFlags& flags = link_.flags();
        // Yes (the default) sets the abort request and stops streaming. No clears the request and
        // counts as a bad attempt, which is answered with NAK.
        if (link_.dialogs().askYesNo("An error (timeout error) has occurred during downloading "
                                     "data.  Do you want to abort downloading ?",
                                     "Abort Downloading ?", Answer::Yes)) {
            flags.abortRequested = true;
            link_.stopStreaming();
            return Attempt::Aborted;
        }
        flags.abortRequested = false;
        return Attempt::Bad;
    }

    // Discards the rest of the bad packet and asks for it again; false when it is time to give up.
    bool retry() {
        SerialPort& port = link_.port();
        ++result_.failedAttempts;
        port.setReadLength(0);
        port.read();
        // The count is checked after the discard, so the eleventh failure ends the packet without
        // sending a NAK.
        if (result_.failedAttempts > kMaxFailedAttempts) return false;
        // The read length goes back to 1 so the next attempt reads byte by byte while it looks for
        // STX.
        port.setReadLength(1);
        link_.sendByte(link_byte::Nak);
        return true;
    }

    SerialLink& link_;
    int synCountdown_ = 1;
    Packet result_;
};

} // namespace

std::string framePacket(std::string_view data) {
    unsigned sum = 0;
    for (char c : data)
        sum += static_cast<std::uint8_t>(c);
    // 300 data bytes give length bytes 44 and 1.
    std::string packet{static_cast<char>(link_byte::Stx), static_cast<char>(data.size() % 256),
                       static_cast<char>(data.size() / 256)};
    packet += data;
    // The outer % 256 makes a sum that is already 0 modulo 256 give a check byte of 0 rather than
    // 256.
    packet += static_cast<char>((256 - sum % 256) % 256);
    return packet;
}

Packet receivePacket(SerialLink& link) {
    return Receiver(link).run();
}

} // namespace kvl
