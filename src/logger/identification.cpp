/*
 * Reads a logger's description of itself from raw reply bytes. parseIdentification takes the model
 * code from byte 0, the firmware version from bytes 4 and 5 and the channel mask from byte 6.
 * parseSegmentInfo takes the analog channel count from byte 2 and the segment numbers from the
 * nibbles of the last byte. The two reply checks recognise answers that are not an identification.
 * loggerDescription turns a parsed identification into the screen text. No state is shared between
 * the functions.
 */
#include "logger/identification.hpp"

#include "logger/serial_link.hpp"

#include <algorithm>
#include <array>

namespace kvl {
namespace {

// The byte is read as unsigned so that codes above 127 do not turn negative through a signed char.
std::uint8_t byteAt(std::string_view text, std::size_t i) {
    return static_cast<std::uint8_t>(text[i]);
}

} // namespace

bool isValidModel(int code) {
    // Only these ten codes are accepted; any other makes parseIdentification return nothing.
    static constexpr std::array<int, 10> models = {1, 2, 33, 34, 41, 42, 64, 65, 66, 67};
    return std::find(models.begin(), models.end(), code) != models.end();
}

std::optional<Identification> parseIdentification(std::string_view reply) {
    if (reply.size() < kIdentificationLength || !isValidModel(byteAt(reply, 0)))
        return std::nullopt;
    Identification id;
    id.model = byteAt(reply, 0);
    const int whole = byteAt(reply, 4), hundredths = byteAt(reply, 5);
    // Written as the number it is: 2 + 5/100 is "2.05", 1 + 10/100 is "1.1", 3 + 0/100 is "3".
    const int total = whole * 100 + hundredths;
    id.version = std::to_string(total / 100);
    if (const int fraction = total % 100; fraction != 0) {
        id.version += fraction < 10 ? ".0" : ".";
        // A fraction of 50 is written "5" ("2.5"), 5 becomes ".05", and 7 becomes ".07"; only a
        // single trailing zero is dropped.
        id.version += std::to_string(fraction % 10 == 0 ? fraction / 10 : fraction);
    }
    id.secondGeneration = total >= 200;
    id.fourMeg = id.model == 41 || id.model == 42;
    id.twentyTwoMHz = id.model == 34 || id.model == 42;
    id.channelMask = byteAt(reply, 6);
    return id;
}

bool looksStreaming(std::string_view reply) {
    for (std::size_t i = 0; i < std::min<std::size_t>(3, reply.size()); ++i)
        if (byteAt(reply, i) == link_byte::Syn) return true;
    return false;
}

bool looksLikeTextMenu(std::string_view reply) {
    return reply.find("ain #") != std::string_view::npos;
}

std::string loggerDescription(const Identification& id) {
    const std::string name = "Korvalog V" + id.version + " Model " + std::to_string(id.model);
    // For model 42 at version 2.05 this gives "Data from Korvalog V2.05 Model 42 22MHz 4Meg"; any
    // first-generation logger gets the "Getting data from" form, which ends with a space.
    if (!id.secondGeneration || (!id.twentyTwoMHz && !id.fourMeg))
        return "Getting data from " + name + " ";
    return "Data from " + name + (id.twentyTwoMHz ? " 22MHz" : "") + (id.fourMeg ? " 4Meg" : "");
}

std::optional<SegmentInfo> parseSegmentInfo(std::string_view reply) {
    if (reply.size() < kSegmentInfoLength) return std::nullopt;
    SegmentInfo info;
    info.reportedAnalogChannels = byteAt(reply, 2);
    info.analogCountChanged =
        info.reportedAnalogChannels != 19 && info.reportedAnalogChannels != 20;
    info.maxAnalogChannels = info.analogCountChanged ? 19 : info.reportedAnalogChannels;
    // The high nibble is the last segment and the low nibble the count: 0x35 means segment 3 of 5.
    const std::uint8_t segments = byteAt(reply, kSegmentInfoLength - 1);
    info.lastSegment = segments >> 4;
    info.segmentCount = segments & 0x0F;
    return info;
}

} // namespace kvl
