/*
 * Plays the logger's text side. A command mode answers only DEBUG and Q; a debug console leads to
 * a timed tach stream; a menu offers memory erase, a settings prompt for the segment count, and
 * configuration upload (U) and download (D). Bytes arrive through take one at a time. Line modes
 * gather text until a carriage return and act on the trimmed, upper-cased line. Upload and
 * Download read each byte as protocol instead: ACK or NAK for outgoing packets, and sum-checked
 * STX frames for incoming ones. Accepted changes go straight into image_.
 */
#include "text_console.hpp"

#include "base/text.hpp"
#include "logger/packet_receiver.hpp"

#include <algorithm>
#include <cstdio>

namespace kvl::emulator {

namespace {

constexpr char kCr = '\r', kLf = '\n';
constexpr char kAck = 6, kNak = 21, kStx = 2;
constexpr std::string_view kPrompt = "\r\nMain #> ";
constexpr std::string_view kSettingsPrompt = "\r\nConfig> ";
constexpr double kTachSeconds = 0.25;
constexpr int kMaxSegments = 16;

bool isPrintable(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value >= 32 && value < 127;
}

// The number after the command letter ("S 4", "D 316"); nothing when there is none.
std::optional<int> argument(const std::string& text) {
    // "D 316" gives 316. "D" or "D316" gives nothing, since a space must follow the letter.
    return text.size() > 2 && text[1] == ' ' ? digitsNumber(trim(text.substr(2))) : std::nullopt;
}

} // namespace

std::string TextConsole::enterMenu() {
    mode_ = Mode::Menu;
    line_.clear();
    // Entering the menu clears a pending "M 1", so an erase needs it again.
    memoryMode_ = false;
    return "\r\nKorvalog II menu\r\n  M 1, S  memory check\r\n  C  settings\r\n  U  send "
           "configuration\r\n  D  receive configuration\r\n  Q  quit" +
           std::string(kPrompt);
}

bool TextConsole::active() const {
    return mode_ != Mode::Command;
}

std::string TextConsole::take(std::string_view bytes) {
    std::string answer;
    for (char byte : bytes)
        answer += takeByte(byte);
    return answer;
}

std::string TextConsole::takeByte(char byte) {
    if (mode_ == Mode::Upload) return uploadAnswer(byte);
    if (mode_ == Mode::Download) return downloadByte(byte);
    // LF is ignored, so both CR LF and a lone CR end a line.
    if (byte == kLf) return {};
    if (byte != kCr) {
        // Command mode has no line of its own: only printable bytes start one.
        if (mode_ != Mode::Command || isPrintable(byte)) line_ += byte;
        return {};
    }
    std::string text = trim(line_);
    line_.clear();
    return line(toUpper(text));
}

std::string TextConsole::line(const std::string& text) {
    switch (mode_) {
    case Mode::Command:
        if (text == "DEBUG") {
            mode_ = Mode::Debug;
            return "\r\nDebug console\r\nDBG> ";
        }
        // Q answers OK but stays in command mode. Every other line gets no answer.
        return text == "Q" ? "\r\nOK\r\n" : "";
    case Mode::Debug:
        if (text == "T R") {
            mode_ = Mode::Tach;
            tachClock_ = 0;
            return "\r\nTach readings, Q to stop\r\n";
        }
        // Q returns to command mode, but the prompt is still printed.
        if (text == "Q") mode_ = Mode::Command;
        return "\r\nDBG> ";
    case Mode::Tach:
        if (text == "Q") mode_ = Mode::Command;
        return {};
    case Mode::Settings:
        if (text == "X") {
            mode_ = Mode::Menu;
            return std::string(kPrompt);
        }
        // A prefix test for "S ". The count must be 1 to 16, or a refusal follows.
        if (text.rfind("S ", 0) == 0) {
            const std::optional<int> count = argument(text);
            if (count && *count >= 1 && *count <= kMaxSegments) {
                setSegments(*count);
                return "\r\nSegments =" + signedText(*count) + std::string(kSettingsPrompt);
            }
            return "\r\nBad segment count" + std::string(kSettingsPrompt);
        }
        return std::string(kSettingsPrompt);
    case Mode::Menu:
        return menuLine(text);
    case Mode::Upload:
    case Mode::Download:
        break;
    }
    return {};
}

std::string TextConsole::menuLine(const std::string& text) {
    if (text.empty()) return std::string(kPrompt);
    if (text == "M 1") {
        memoryMode_ = true;
        return "\r\nMemory check, mode 1";
    }
    // S erases only while an "M 1" is pending, and it clears the flag, so each erase needs its own
    // "M 1".
    if (text == "S" && memoryMode_) {
        memoryMode_ = false;
        erase();
        return "\r\nChecking memory...\r\nAll memory blocks passed.\r\nMemory OK, data erased." +
               std::string(kPrompt);
    }
    if (text == "C") {
        mode_ = Mode::Settings;
        return "\r\nSettings" + std::string(kSettingsPrompt);
    }
    if (text == "U") {
        std::string answer =
            "\r\nLength =" + signedText(static_cast<double>(image_.config.size())) + " BYTES\r\n";
        // With no configuration the length is announced as 0 and the console stays in the menu.
        if (image_.config.empty()) return answer + std::string(kPrompt);
        mode_ = Mode::Upload;
        uploadOffset_ = 0;
        return answer + packetAt(0);
    }
    if (text.rfind("D ", 0) == 0) {
        const std::optional<int> size = argument(text);
        if (!size || *size <= 0) return "\r\nBad length" + std::string(kPrompt);
        mode_ = Mode::Download;
        downloadSize_ = static_cast<std::size_t>(*size);
        frame_.clear();
        received_.clear();
        return {};
    }
    if (text == "Q") {
        mode_ = Mode::Command;
        return "\r\nLeaving menu, bye for now.\r\n";
    }
    return "\r\n?" + std::string(kPrompt);
}

// Up to kConfigPacketBytes from offset; the last packet carries the remainder. Callers only pass
// offsets inside the configuration.
std::string TextConsole::packetAt(std::size_t offset) const {
    const std::size_t count =
        std::min<std::size_t>(kConfigPacketBytes, image_.config.size() - offset);
    const auto begin = image_.config.begin() + static_cast<std::ptrdiff_t>(offset);
    return framePacket(std::string(begin, begin + static_cast<std::ptrdiff_t>(count)));
}

std::string TextConsole::uploadAnswer(char byte) {
    // NAK resends the same packet, and ACK moves to the next. After the last ACK the console
    // returns to the menu. Any other byte is ignored.
    if (byte == kNak) return packetAt(uploadOffset_);
    if (byte != kAck) return {};
    uploadOffset_ += kConfigPacketBytes;
    if (uploadOffset_ < image_.config.size()) return packetAt(uploadOffset_);
    mode_ = Mode::Menu;
    return std::string(kPrompt);
}

// The frame is read as STX, length low byte, length high byte, the data, and one more byte. All
// bytes after the length must sum to 0 mod 256: data 0x10, 0x20 needs a final 0xD0.
std::string TextConsole::downloadByte(char byte) {
    if (frame_.empty() && byte != kStx) return {}; // noise between packets
    frame_ += byte;
    if (frame_.size() < 3) return {};
    const std::size_t length =
        static_cast<unsigned char>(frame_[1]) + 256u * static_cast<unsigned char>(frame_[2]);
    // A length of zero or above the packet size is NAKed at once and the frame dropped, so the
    // next STX starts afresh.
    if (length == 0 || length > kConfigPacketBytes) {
        frame_.clear();
        return std::string(1, kNak);
    }
    if (frame_.size() < length + 4) return {};
    unsigned sum = 0;
    for (std::size_t i = 3; i < frame_.size(); ++i)
        sum += static_cast<unsigned char>(frame_[i]);
    const std::string data = frame_.substr(3, length);
    frame_.clear();
    if (sum % 256 != 0) return std::string(1, kNak);
    received_.insert(received_.end(), data.begin(), data.end());
    std::string answer(1, kAck);
    // Once the bytes announced by D have arrived, the verdict follows the ACK. An overshooting
    // packet still ends the transfer, and then fails the size check.
    if (received_.size() >= downloadSize_) answer += verdict();
    return answer;
}

std::string TextConsole::verdict() {
    mode_ = Mode::Menu;
    // The size must match the current configuration or, when there is none, one of the standard
    // sizes. It must also equal D's length, be intact, have all block sums zero, and carry the
    // mark.
    const bool fits =
        image_.config.empty()
            ? std::ranges::find(kStandardConfigSizes, static_cast<int>(received_.size())) !=
                  kStandardConfigSizes.end()
            : received_.size() == image_.config.size();
    const std::optional<ConfigFields> fields = readConfigFields(received_);
    const std::array<int, 4> sums = configBlockSums(received_);
    const bool sound = fits && received_.size() == downloadSize_ && configImageIntact(received_) &&
                       std::ranges::all_of(sums, [](int s) { return s == 0; }) && fields &&
                       fields->marked;
    if (!sound) return "\r\nConfig REJECTED\r\n" + std::string(kPrompt);
    image_.config = received_;
    // Only an accepted configuration replaces the image's one.
    return "\r\nEdge Config V" + std::to_string(fields->version) + ".00\r\n" + std::string(kPrompt);
}

std::string TextConsole::idle(double seconds) {
    if (mode_ != Mode::Tach) return {};
    std::string lines;
    tachClock_ += seconds;
    // Idle time accumulates: 0.6 s gives two lines and carries 0.1 s forward.
    while (tachClock_ >= kTachSeconds) {
        tachClock_ -= kTachSeconds;
        lines += tachLine();
    }
    return lines;
}

std::string TextConsole::tachLine() {
    // Steady readings with a small wobble, one column per RPM channel 2 to 5.
    ++tachLines_;
    // The wobble steps through 0 to 60 by 10 and repeats every seven lines.
    const int wobble = static_cast<int>(tachLines_ % 7) * 10;
    char text[32];
    std::snprintf(text, sizeof text, "%7d%6d%6d%6d", 1200 + wobble, 2400 + wobble, 0, 0);
    return std::string("T ") + text + "\t\r\n";
}

void TextConsole::setSegments(int count) {
    // Discards every segment's recording. The count is also written into the configuration fields
    // when they can be read; otherwise only the image changes.
    image_.segments.assign(static_cast<std::size_t>(count), Segment{});
    image_.lastSegment = 1;
    if (std::optional<ConfigFields> fields = readConfigFields(image_.config)) {
        fields->segments = count;
        writeConfigFields(image_.config, *fields);
    }
}

void TextConsole::erase() {
    for (Segment& segment : image_.segments)
        segment = Segment{};
    image_.lastSegment = 1;
}

} // namespace kvl::emulator
