#include "emulated_logger.hpp"

#include "logger/packet_receiver.hpp"
#include "logger/serial_link.hpp"

#include <algorithm>

namespace kvl::emulator {

namespace {

namespace command_byte {
inline constexpr std::uint8_t Ident1 = 0xE0, Ident2 = 0xE1, Ident3 = 0xE2;
inline constexpr std::uint8_t SegmentInfo = 0xE0, SelectSegment = 0xE4;
inline constexpr std::uint8_t RpmMask = 0xE2, AnalogLowMask = 0xE3, AnalogHighMask = 0xE6,
                              SwitchMask = 0xE5, TimerMask = 0xE7;
inline constexpr std::uint8_t TextMenu = 155;
} // namespace command_byte

// The program sends the identification's three bytes as separate writes; a lone 0xE0 asks for
// the segment information only once this has passed without the next byte: long enough for a
// busy computer's three writes, short next to the 2 seconds the program waits for the answer.
constexpr double kIdentGraceSeconds = 0.3;
constexpr std::size_t kPacketData = 512;
constexpr int kSynFill = 4;
constexpr double kFrameSeconds = 0.05;
// Noise stays clear of every byte the program gives a meaning to (SYN, STX, ACK, NAK, the stop
// byte, model codes, printable text), so it is noise and nothing else.
constexpr int kNoiseLow = 0x80, kNoiseHigh = 0x8F, kMaxNoise = 4;

char byteChar(int value) {
    return static_cast<char>(static_cast<std::uint8_t>(value));
}

bool printable(std::uint8_t byte) {
    return (byte >= 0x20 && byte < 0x7F) || byte == link_byte::Cr;
}

bool passed(double start, double now, double seconds) {
    return now < start || now - start >= seconds;
}

} // namespace

EmulatedLogger::EmulatedLogger(LoggerImage& image, SerialPort& port, Clock& clock, FaultPlan faults,
                               int baud)
    : image_(image), port_(port), clock_(clock), faults_(faults), output_(clock, baud),
      console_(image), random_(faults.seed) {
    port_.setReadLength(0);
}

double EmulatedLogger::now() {
    return clock_.secondsSinceMidnight();
}

void EmulatedLogger::startStreaming() {
    mode_ = Mode::Streaming;
    nextFrame_ = now();
}

bool EmulatedLogger::service() {
    if (hungUp_) return false;
    for (char c : port_.read()) {
        handle(static_cast<std::uint8_t>(c));
        if (hungUp_) return false;
    }
    // After the bytes: a moment taken before them is earlier than the identification's start
    // they set, which passed() takes for the midnight wrap.
    const double t = now();
    if (identPrefix_ != 0 && passed(identDeadline_, t, kIdentGraceSeconds)) {
        if (identPrefix_ == 1) answerSegmentInfo();
        identPrefix_ = 0;
    }
    if (mode_ == Mode::Streaming && passed(nextFrame_, t, kFrameSeconds) && output_.empty()) {
        // Readings as a logger streams them: SYN first, so a program that asks for anything
        // sees at once that the logger is streaming.
        static const std::string frame =
            std::string(2, byteChar(link_byte::Syn)) + framePacket(std::string(8, '\0'));
        output_.push(frame);
        nextFrame_ = t;
    }
    if (mode_ == Mode::Text || console_.active()) {
        if (lastService_ >= 0 && t > lastService_) output_.push(console_.idle(t - lastService_));
    }
    lastService_ = t;
    if (const std::string due = output_.release(); !due.empty()) port_.write(due);
    return true;
}

std::optional<double> EmulatedLogger::secondsUntilDue() {
    std::optional<double> due = output_.secondsUntilDue();
    const auto earliest = [&due](double seconds) { due = due ? std::min(*due, seconds) : seconds; };
    const double t = now();
    if (identPrefix_ != 0) earliest(std::max(0.0, identDeadline_ + kIdentGraceSeconds - t));
    if (mode_ == Mode::Streaming) earliest(std::max(0.0, nextFrame_ + kFrameSeconds - t));
    if (mode_ == Mode::Text || console_.active()) earliest(kFrameSeconds);
    return due;
}

void EmulatedLogger::handle(std::uint8_t byte) {
    if (mode_ == Mode::Text) {
        output_.push(console_.take(std::string(1, static_cast<char>(byte))));
        if (!console_.active()) mode_ = Mode::Command;
        return;
    }
    if (identPrefix_ == 1) {
        identPrefix_ = 0;
        if (byte == command_byte::Ident2) {
            identPrefix_ = 2;
            identDeadline_ = now();
            return;
        }
        answerSegmentInfo();
    } else if (identPrefix_ == 2) {
        identPrefix_ = 0;
        if (byte == command_byte::Ident3) {
            answer({byteChar(image_.model), 0, 0, 0, byteChar(image_.versionWhole),
                    byteChar(image_.versionHundredths), byteChar(image_.channelMask)});
            return;
        }
    }
    if (segmentNumberNext_) {
        segmentNumberNext_ = false;
        if (byte >= 1 && byte <= static_cast<int>(image_.segments.size())) segment_ = byte;
        return;
    }
    switch (mode_) {
    case Mode::Transfer:
        transferByte(byte);
        return;
    case Mode::Streaming:
        if (byte == link_byte::Stop) stop();
        return;
    default:
        command(byte);
    }
}

void EmulatedLogger::command(std::uint8_t byte) {
    if (byte == link_byte::Stop) return stop();
    if (byte == command_byte::TextMenu) {
        output_.push(console_.enterMenu());
        mode_ = Mode::Text;
        return;
    }
    if (printable(byte)) {
        // The RPM check talks to the debug console without entering the menu.
        output_.push(console_.take(std::string(1, static_cast<char>(byte))));
        if (console_.active()) mode_ = Mode::Text;
        return;
    }
    if (byte == command_byte::Ident1) {
        identPrefix_ = 1;
        identDeadline_ = now();
        return;
    }
    const Segment* segment = selectedSegment();
    if (image_.secondGeneration() && segment != nullptr) {
        switch (byte) {
        case command_byte::SelectSegment:
            segmentNumberNext_ = true;
            return;
        case command_byte::RpmMask:
            return answer({byteChar(segment->rpmMask)});
        case command_byte::AnalogLowMask:
            return answer({byteChar(segment->analogMask & 0xFF)});
        case command_byte::AnalogHighMask:
            return answer({byteChar(segment->analogMask >> 8 & 0xFF),
                           byteChar(segment->analogMask >> 16 & 0xFF),
                           byteChar(segment->analogMask >> 24 & 0xFF)});
        case command_byte::SwitchMask:
            return answer({byteChar(segment->switchMask)});
        case command_byte::TimerMask:
            return answer({byteChar(segment->timerMask)});
        default:
            break;
        }
    }
    if (segment == nullptr) return;
    // A channel the segment does not hold gets no answer: the program's wait runs out.
    const auto found = std::find_if(segment->channels.begin(), segment->channels.end(),
                                    [byte](const WireChannel& c) { return c.command == byte; });
    if (found != segment->channels.end()) startTransfer(*found);
}

const Segment* EmulatedLogger::selectedSegment() const {
    if (image_.segments.empty()) return nullptr;
    if (!image_.secondGeneration()) return &image_.segments.front();
    const int chosen = segment_ != 0 ? segment_ : image_.lastSegment;
    const auto index = static_cast<std::size_t>(std::max(chosen, 1) - 1);
    return &image_.segments[std::min(index, image_.segments.size() - 1)];
}

std::string EmulatedLogger::noise() {
    std::uniform_int_distribution<int> count(1, kMaxNoise), value(kNoiseLow, kNoiseHigh);
    std::string bytes(static_cast<std::size_t>(count(random_)), '\0');
    for (char& c : bytes)
        c = byteChar(value(random_));
    return bytes;
}

// Noise comes where a line picks it up and the program can know it: before the first answer
// after the line is opened, and before each channel's packets, which carry their own check. A
// short reply (a mask) has no check: noise there would pass for the answer, on any logger.
void EmulatedLogger::answer(const std::string& bytes, bool noisy) {
    if (faults_.garbage && noisy) output_.push(noise());
    output_.push(bytes);
}

void EmulatedLogger::answer(const std::string& bytes) {
    answer(bytes, !answered_);
    answered_ = true;
}

void EmulatedLogger::answerSegmentInfo() {
    if (!image_.secondGeneration()) return;
    const int segments = static_cast<int>(image_.segments.size());
    answer({0, 0, byteChar(image_.maxAnalogChannels),
            byteChar((image_.lastSegment & 0x0F) << 4 | (segments & 0x0F))});
}

void EmulatedLogger::stop() {
    mode_ = Mode::Command;
    transfer_ = {};
    // Whatever was still to go is not sent once the logger stops.
    output_.clear();
    answer({byteChar(link_byte::Syn), byteChar(link_byte::Stop)});
}

void EmulatedLogger::startTransfer(const WireChannel& channel) {
    mode_ = Mode::Transfer;
    transfer_ = {&channel, 0, false};
    answer(std::string(kSynFill, byteChar(link_byte::Syn)), true);
    sendPacket();
}

std::size_t EmulatedLogger::packetCount() const {
    return 2 + (transfer_.channel->data.size() + kPacketData - 1) / kPacketData;
}

std::string EmulatedLogger::packetData(std::size_t index) const {
    const WireChannel& channel = *transfer_.channel;
    if (index == 0) return channel.preamble;
    if (index == 1) {
        const auto total = static_cast<std::uint32_t>(channel.data.size());
        return {byteChar(total & 0xFF), byteChar(total >> 8 & 0xFF), byteChar(total >> 16 & 0xFF),
                byteChar(total >> 24 & 0xFF)};
    }
    return channel.data.substr((index - 2) * kPacketData, kPacketData);
}

void EmulatedLogger::sendPacket() {
    const int ordinal = packetsSent_ + 1;
    const auto every = [ordinal](int n) { return n > 0 && ordinal % n == 0; };
    if (faults_.hangupAfter && ordinal > *faults_.hangupAfter) return hangUp();
    ++packetsSent_;
    if (faults_.stallAfter && ordinal > *faults_.stallAfter && !stalled_) {
        stalled_ = true;
        output_.holdFor(faults_.stallSeconds);
    }
    transfer_.onWire = !every(faults_.dropEvery);
    if (!transfer_.onWire) return;
    std::string packet = framePacket(packetData(transfer_.packet));
    if (every(faults_.corruptEvery)) {
        // One bit off in the middle of the data: the sum check fails, the length still holds.
        const std::size_t data = packet.size() - 4;
        packet[3 + data / 2] = static_cast<char>(packet[3 + data / 2] ^ 0x01);
    }
    output_.push(packet);
}

void EmulatedLogger::resendPacket() {
    ++packetsResent_;
    transfer_.onWire = true;
    output_.push(framePacket(packetData(transfer_.packet)));
}

void EmulatedLogger::transferByte(std::uint8_t byte) {
    switch (byte) {
    case link_byte::Ack:
        if (++transfer_.packet < packetCount()) {
            sendPacket();
        } else {
            mode_ = Mode::Command;
            transfer_ = {};
        }
        return;
    case link_byte::Nak:
        // A NAK for a packet still on its way (a stall, a slow line) asks for nothing new: the
        // packet arrives whole after it.
        if (!transfer_.onWire || output_.empty()) resendPacket();
        return;
    case link_byte::Syn:
        return; // the program's answer to the fill
    case link_byte::Stop:
        return stop();
    default:
        // The program has given up on this channel and asks for something else.
        mode_ = Mode::Command;
        transfer_ = {};
        output_.clear();
        command(byte);
    }
}

void EmulatedLogger::hangUp() {
    hungUp_ = true;
    output_.clear();
    port_.close();
}

} // namespace kvl::emulator
