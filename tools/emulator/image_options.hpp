#pragma once
// What the emulated logger holds, chosen on its command line.

#include "logger_image.hpp"

#include <optional>
#include <string>
#include <vector>

namespace kvl::emulator {

struct ImageOptions {};

// Consumes the options it knows from `args` and leaves the rest; false with `error` for a wrong
// one.
bool parseImageOptions(std::vector<std::string>& args, ImageOptions& options, std::string& error);
std::optional<LoggerImage> buildLoggerImage(const ImageOptions& options, std::string& error);

} // namespace kvl::emulator
