#pragma once
// The emulated logger's holdings as its command line gives them: recordings taken from tests or
// synthesized on the spot (one segment each), the logger's model and limits, and the
// configuration image its text menu serves.

#include "logger_image.hpp"
#include "synth_options.hpp"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace kvl::emulator {

struct ImageOptions {
    // One per segment, in order: a test's .CFG, or the synthesizer's options.
    struct Source {
        std::string test;
        std::optional<synth::SynthOptions> synth;
    };
    std::vector<Source> sources;
    int lastSegment = 0; // 1-based; 0: the last one given
    int maxAnalogChannels = 20;
    int configSize = 0;     // 316, 324 or 984; 0: by the version
    std::string dataFolder; // where TEXT/KVLIIConfig.<size> is; empty: the program's own data
    std::optional<int> model;
    std::optional<std::pair<int, int>> version; // whole, hundredths; none: the recording's
};

extern const char* const kImageOptionsUsage;

// Takes the options it knows out of `args` and leaves the rest in order. False, with `error`, for
// a missing or wrong value.
bool parseImageOptions(std::vector<std::string>& args, ImageOptions& options, std::string& error);

// `inexact` counts the samples the wire cannot carry exactly (their nearest value goes instead).
std::optional<LoggerImage> buildLoggerImage(const ImageOptions& options, int& inexact,
                                            std::string& error);
// The same, warning on `warnings` when samples are inexact.
std::optional<LoggerImage> buildLoggerImage(const ImageOptions& options, std::string& error,
                                            std::ostream& warnings);
std::optional<LoggerImage> buildLoggerImage(const ImageOptions& options, std::string& error);

// One segment holding the test at `cfgPath` (a test of either generation), the version its raw
// data names.
std::optional<LoggerImage> loggerImageFromTest(const std::string& cfgPath, int model,
                                               int maxAnalogChannels, int& inexact,
                                               std::string& error);

// The configuration image size a firmware version uses.
int configSizeFor(int versionWhole, int versionHundredths);

} // namespace kvl::emulator
