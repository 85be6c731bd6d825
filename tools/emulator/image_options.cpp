#include "image_options.hpp"

namespace kvl::emulator {

// A small fixed recording until images come from tests and the synthesizer.

namespace {

WireChannel channel(std::uint8_t command, std::string preamble, std::size_t samples) {
    std::string data;
    for (std::size_t i = 0; i < samples; ++i) {
        data += static_cast<char>(0);
        data += static_cast<char>(10 + i % 50);
    }
    return {command, std::move(preamble), std::move(data)};
}

} // namespace

bool parseImageOptions(std::vector<std::string>&, ImageOptions&, std::string&) {
    return true;
}

std::optional<LoggerImage> buildLoggerImage(const ImageOptions&, std::string&) {
    LoggerImage image;
    Segment segment;
    segment.channels = {channel(0xA0, "4000,2, 1, 1, 1, CYL", 600),
                        channel(0xB0, "4000,2, 1, 1, 1, ANALOG_A/D", 600)};
    segment.rpmMask = 1;
    segment.analogMask = 1;
    image.segments = {segment, segment};
    image.lastSegment = 2;
    return image;
}

} // namespace kvl::emulator
