/*
 * Talks to the logger's text menu over a SerialLink, reading the port one byte at a time and
 * checking the user's abort on every pass. Uploading sends "U\r", reads the announced length from
 * the text ending in " BYTES\r\n", then appends packets from receivePacket until that many bytes
 * have arrived. Downloading sends "D" and the image's size, then the image in framed packets of at
 * most kConfigPacketBytes, each resent on Nak. It then reads text until the box accepts or refuses
 * the image.
 */
#include "logger/config_transfer.hpp"

#include "base/text.hpp"
#include "logger/packet_receiver.hpp"

#include <algorithm>

namespace kvl {

namespace {

constexpr std::uint8_t kMenuByte = 155;
constexpr int kGreetingBytes = 23;
constexpr double kGreetingSeconds = 1.0;
constexpr double kLengthSeconds = 3.0;
constexpr double kAckSeconds = 3.0;
// The box checks the whole image before it answers.
constexpr double kVerdictSeconds = 10.0;
constexpr int kPacketTries = 10;
constexpr std::string_view kAccepted = "Edge Config V", kRefused = "REJECTED";

enum class Ack { Ack, Nak, None, Aborted };

// Waits at most kAckSeconds for an Ack or Nak byte. The limit is checked only when no byte is
// waiting, and an abort takes precedence over anything already received.
Ack awaitAck(SerialLink& link) {
    SerialPort& port = link.port();
    const TimeLimit limit(link.clock(), kAckSeconds);
    for (;;) {
        if (link.abortConfirmed()) return Ack::Aborted;
        if (port.bytesWaiting() > 0) {
            port.setReadLength(1);
            const std::string byte = port.read();
            if (byte == std::string(1, static_cast<char>(link_byte::Ack))) return Ack::Ack;
            if (byte == std::string(1, static_cast<char>(link_byte::Nak))) return Ack::Nak;
            continue; // the box's noise is no answer
        }
        if (limit.passed()) return Ack::None;
        link.poll();
    }
}

} // namespace

void enterTextMenu(SerialLink& link) {
    link.flushInput();
    link.sendByte(kMenuByte);
    link.waitForCount(kGreetingBytes, kGreetingSeconds);
    link.flushInput();
}

TextWait waitForText(SerialLink& link, std::string_view wanted, double seconds,
                     std::string& collected) {
    SerialPort& port = link.port();
    const TimeLimit limit(link.clock(), seconds);
    for (;;) {
        if (link.abortConfirmed()) return TextWait::Aborted;
        if (port.bytesWaiting() > 0) {
            port.setReadLength(1);
            collected += port.read();
            if (collected.ends_with(wanted)) return TextWait::Found;
            continue;
        }
        // With demoReadings set, the wait ends as soon as no byte is waiting, without using up the
        // time limit.
        if (limit.passed() || link.flags().demoReadings) return TextWait::TimedOut;
        link.poll();
    }
}

UploadedImage uploadConfigImage(SerialLink& link) {
    UploadedImage result;
    link.flushInput();
    link.sendText("U\r");
    std::string text;
    const TextWait wait = waitForText(link, " BYTES\r\n", kLengthSeconds, text);
    result.aborted = wait == TextWait::Aborted;
    const std::size_t at = text.rfind("Length = ");
    if (wait != TextWait::Found || at == std::string::npos) return result;
    // The number sits between "Length = " (9 characters) and the 8-character " BYTES\r\n" that the
    // text ends with, so "Length = 512 BYTES\r\n" leaves "512".
    const auto size = digitsNumber(trim(text.substr(at + 9, text.size() - at - 9 - 8)));
    if (!size || *size <= 0) return result;
    result.size = *size;
    while (result.image.size() < static_cast<std::size_t>(result.size)) {
        const Packet packet = receivePacket(link);
        result.aborted = packet.status == Packet::Status::Aborted;
        // An empty packet ends the upload, so the loop cannot spin without the image growing;
        // `aborted` reflects only the last packet.
        if (packet.status != Packet::Status::Received || packet.data.empty()) return result;
        result.image.insert(result.image.end(), packet.data.begin(), packet.data.end());
    }
    // A last packet that runs past the announced size leaves `complete` false.
    result.complete = result.image.size() == static_cast<std::size_t>(result.size);
    return result;
}

ImageSent downloadConfigImage(SerialLink& link, const ConfigImage& image) {
    link.flushInput();
    link.sendText("D" + signedText(static_cast<double>(image.size())) + "\r");
    for (std::size_t at = 0; at < image.size(); at += kConfigPacketBytes) {
        const std::size_t count = std::min<std::size_t>(kConfigPacketBytes, image.size() - at);
        const std::string data(image.begin() + static_cast<std::ptrdiff_t>(at),
                               image.begin() + static_cast<std::ptrdiff_t>(at + count));
        const std::string packet = framePacket(data);
        Ack ack = Ack::Nak;
        // Only a Nak is retried; silence or an abort ends the loop at once. Ten Naks in a row
        // leave ack at Nak, which counts as refused.
        for (int tries = 0; tries < kPacketTries && ack == Ack::Nak; ++tries) {
            link.sendText(packet);
            ack = awaitAck(link);
        }
        if (ack == Ack::Aborted) return ImageSent::Aborted;
        if (ack != Ack::Ack) return ImageSent::Refused;
    }
    std::string verdict;
    const TimeLimit limit(link.clock(), kVerdictSeconds);
    // `verdict` keeps growing across lines, so each check sees everything received since the image
    // was sent. The accepted text is looked for before the refused one.
    while (!limit.passed()) {
        // One byte at a time keeps both answers in view as they grow.
        const TextWait wait = waitForText(link, "\n", kVerdictSeconds, verdict);
        if (wait == TextWait::Aborted) return ImageSent::Aborted;
        if (verdict.find(kAccepted) != std::string::npos) return ImageSent::Accepted;
        if (verdict.find(kRefused) != std::string::npos || wait == TextWait::TimedOut) break;
    }
    return ImageSent::Refused;
}

} // namespace kvl
