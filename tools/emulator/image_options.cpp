/*
 * Turns the emulator's command-line options into a LoggerImage. parseImageOptions takes its own
 * options out of the argument list and records one Source per --from or --synth, in order.
 * buildLoggerImage reads or synthesizes each source and converts it into a segment. It then checks
 * that the recordings, version, model and segment count fit one logger generation, and for the
 * second generation loads the standard configuration image of the chosen size. The other overloads
 * and loggerImageFromTest wrap it: they add a warning about inexact samples, or build the options
 * for a single test.
 */
#include "image_options.hpp"

#include "image_from_test.hpp"
#include "recording_image.hpp"

#include "app/program_folder.hpp"
#include "base/text.hpp"
#include "logger/config_image.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <tuple>

namespace kvl::emulator {
namespace {

constexpr int kMostSegments = 15; // the segment count is four bits of the segment information
constexpr int kFirstGenerationModel = 33, kSecondGenerationModel = 42;
// The first-generation models with a lap timer.
constexpr std::array<int, 2> kLapTimerModels = {66, 67};

// True only for number text with no fractional part: "3" gives 3, while "3.5" still writes 3 to
// value but returns false.
bool wholeNumber(const std::string& text, int& value) {
    if (!isNumberText(text)) return false;
    const double n = numberAtStart(text);
    value = static_cast<int>(n);
    return n == value;
}

// Rejects any text holding a minus sign, then reuses versionFromProduct by prefixing " v": "2.05"
// gives (2, 5), "2.5" gives (2, 50) and "2" gives (2, 0).
std::optional<std::pair<int, int>> versionOf(const std::string& text) {
    if (!isNumberText(text) || text.find('-') != std::string::npos) return std::nullopt;
    int whole = 0, hundredths = 0;
    versionFromProduct(" v" + text, whole, hundredths);
    return std::pair{whole, hundredths};
}

// Reads TEXT/KVLIIConfig.<size> under the given folder, or under the supplied data folder when
// none is given; size 324, for example, reads KVLIIConfig.324. parseConfigImage decides whether
// the bytes fit that size.
std::optional<ConfigImage> standardImage(const std::string& folder, int size, std::string& error) {
    const std::string name = "KVLIIConfig." + std::to_string(size);
    const std::filesystem::path path =
        (folder.empty() ? suppliedDataFolder() : std::filesystem::path(folder)) / "TEXT" / name;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "no configuration image " + path.string() + " (give the data folder with --data)";
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::optional<ConfigImage> image = parseConfigImage(std::move(bytes), size);
    if (!image)
        error = "the configuration image " + path.string() + " is not " + std::to_string(size) +
                " byte values";
    return image;
}

std::optional<RecordingSource> sourceOf(const ImageOptions::Source& s, std::string& error) {
    // A source without synthesizer options names a test file.
    if (!s.synth) return readRecordingSource(s.test, error);
    synth::SynthOptions o = *s.synth;
    o.recording.counted = true; // what a logger holds is what its counters reported
    synth::Synthesis synthesis = synth::synthesize(o);
    const synth::Recording& r = synthesis.recording;
    // Only the KorvalogII layout gets a rate choice, derived from the synthesized rate; every
    // other layout gets 0.
    return recordingSource(r.header, std::move(synthesis.recording.data), r.channels,
                           o.recording.layout == synth::Layout::KorvalogII
                               ? synth::rateChoiceOf(synth::rateOf(o))
                               : 0);
}

} // namespace

const char* const kImageOptionsUsage =
    "what the logger holds (one segment per --from or --synth, in order):\n"
    "  --from TEST.cfg       an existing test's recording\n"
    "  --synth OPTIONS...    a recording synthesized now, RPM as the logger counts it;\n"
    "                        the synthesizer's options follow (--layout, --scenario, ...)\n"
    "  --last-segment N      the last segment recorded (the last one given)\n"
    "  --max-analog 19|20    analog channels the logger supports (20)\n"
    "  --model N             model code (33 first generation, 66 with a lap channel, 42\n"
    "                        second)\n"
    "  --version V           firmware version, e.g. 2.05 (the recording's)\n"
    "  --config-size N       316 | 324 | 984: the text menu's configuration image (by version)\n"
    "  --data DIR            the data folder holding TEXT/KVLIIConfig.<size>\n";

// Unknown arguments are gathered in order and replace args only on success, so a failed parse
// leaves args as it was. --synth keeps consuming arguments while takeSynthOption accepts them: a
// positive return is the count it used, 0 stops at the first argument it does not know, and a
// negative return means a bad value.
bool parseImageOptions(std::vector<std::string>& args, ImageOptions& options, std::string& error) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--synth") {
            synth::SynthOptions synth;
            std::size_t next = i + 1;
            while (next < args.size()) {
                const int used = synth::takeSynthOption(args, next, synth);
                if (used < 0) {
                    error = "--synth: " + args[next] + " needs a valid value";
                    return false;
                }
                if (used == 0) break;
                next += static_cast<std::size_t>(used);
            }
            if (!synth::finishSynthOptions(synth)) {
                error = "--synth: unknown scenario " + synth.scenario;
                return false;
            }
            options.sources.push_back({"", synth});
            // The loop's ++i then lands on next, the first argument the synthesizer did not take.
            i = next - 1;
            continue;
        }
        static const std::vector<std::string> valued = {
            "--from", "--last-segment", "--max-analog", "--config-size",
            "--data", "--model",        "--version"};
        if (std::find(valued.begin(), valued.end(), a) == valued.end()) {
            rest.push_back(a);
            continue;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        const std::string& v = args[++i];
        int n = 0;
        // Computed once for every valued option; --from, --data and --version ignore it, and all
        // the others require a whole number.
        const bool whole = wholeNumber(v, n);
        bool valid = true;
        if (a == "--from")
            options.sources.push_back({v, std::nullopt});
        else if (a == "--data")
            options.dataFolder = v;
        else if (a == "--version")
            valid = (options.version = versionOf(v)).has_value();
        else if (!whole)
            valid = false;
        else if (a == "--last-segment")
            valid = n >= 1, options.lastSegment = n;
        else if (a == "--max-analog")
            valid = n == 19 || n == 20, options.maxAnalogChannels = n;
        else if (a == "--config-size")
            valid = std::find(kStandardConfigSizes.begin(), kStandardConfigSizes.end(), n) !=
                    kStandardConfigSizes.end(),
            options.configSize = n;
        else
            valid = n >= 0 && n <= 255, options.model = n;
        if (!valid) {
            error = a + ": " + v + " is not a valid value";
            return false;
        }
    }
    args = std::move(rest);
    return true;
}

int configSizeFor(int versionWhole, int versionHundredths) {
    // The version is counted in hundredths: below 230 gives 316, below 250 gives 324, and anything
    // else gives 984. For example, 2.38 becomes 238, which gives 324.
    const int version = versionWhole * 100 + versionHundredths;
    return version < 230 ? 316 : version < 250 ? 324 : 984;
}

std::optional<LoggerImage> buildLoggerImage(const ImageOptions& options, int& inexact,
                                            std::string& error) {
    inexact = 0;
    LoggerImage image;
    // Without a recording, a logger of the given version with nothing recorded.
    bool secondGeneration = !options.version || options.version->first >= 2;
    bool lapTimer = false;
    if (options.sources.empty()) image.segments = {Segment{}};
    for (std::size_t s = 0; s < options.sources.size(); ++s) {
        const ImageOptions::Source& source = options.sources[s];
        std::optional<RecordingSource> recording = sourceOf(source, error);
        if (!recording) return std::nullopt;
        const std::string name = source.synth ? "--synth" : source.test;
        // The first recording fixes the generation and, through its header's Product, the version;
        // every later recording must be of the same generation.
        if (s == 0) {
            secondGeneration = recording->header.secondGeneration;
            const DatHeaderV2& h2 = recording->header.v2;
            versionFromProduct(secondGeneration ? h2.Product : recording->header.v1.Product,
                               image.versionWhole, image.versionHundredths);
        } else if (recording->header.secondGeneration != secondGeneration) {
            error = name + " is of the other logger generation than the first recording";
            return std::nullopt;
        }
        std::optional<SegmentImage> segment =
            segmentImage(*recording, options.maxAnalogChannels, error);
        if (!segment) {
            error = name + ": " + error;
            return std::nullopt;
        }
        inexact += segment->inexactSamples;
        // These two are overwritten by each segment, so the last source decides the channel mask
        // and whether a lap timer is present.
        image.channelMask = segment->channelMask;
        lapTimer = segment->lapTimer;
        image.segments.push_back(std::move(segment->segment));
    }
    if (options.version) std::tie(image.versionWhole, image.versionHundredths) = *options.version;
    // A given --version that disagrees with the generation is an error. A version taken from the
    // recording is replaced instead, by 2.05 for the second generation or 1.10 for the first.
    if (image.secondGeneration() != secondGeneration) {
        if (options.version) {
            error = "--version " + std::to_string(image.versionWhole) +
                    " is not of the recording's logger generation";
            return std::nullopt;
        }
        image.versionWhole = secondGeneration ? 2 : 1;
        image.versionHundredths = secondGeneration ? 5 : 10;
    }
    // Without --model, the default is 42 for the second generation, 66 for a first-generation
    // recording with a lap channel, and 33 otherwise.
    image.model = options.model.value_or(secondGeneration ? kSecondGenerationModel
                                         : lapTimer       ? kLapTimerModels.front()
                                                          : kFirstGenerationModel);
    const bool lapModel = std::find(kLapTimerModels.begin(), kLapTimerModels.end(), image.model) !=
                          kLapTimerModels.end();
    // In the first generation, a lap-timer model and a recording's lap channel must come together;
    // either one without the other is refused.
    if (!secondGeneration && lapModel != lapTimer) {
        error = lapTimer ? "the recording's lap channel needs a lap timer: model 66 or 67"
                         : "models 66 and 67 also send a lap timer, which the recording does "
                           "not hold";
        return std::nullopt;
    }
    const int count = static_cast<int>(image.segments.size());
    if (!secondGeneration && count > 1) {
        error = "a first-generation logger holds one recording";
        return std::nullopt;
    }
    if (count > kMostSegments) {
        error = "a logger holds at most " + std::to_string(kMostSegments) + " segments";
        return std::nullopt;
    }
    // A lastSegment of 0 means the last segment given. With no sources, count is 1 because of the
    // empty segment added above.
    image.lastSegment = options.lastSegment == 0 ? count : options.lastSegment;
    if (image.lastSegment > count) {
        error = "--last-segment " + std::to_string(image.lastSegment) + ": there are only " +
                std::to_string(count) + " segments";
        return std::nullopt;
    }
    image.maxAnalogChannels = options.maxAnalogChannels;
    // Only the second generation serves a configuration image; its size comes from --config-size,
    // or else from the final version.
    if (secondGeneration) {
        const int size = options.configSize != 0
                             ? options.configSize
                             : configSizeFor(image.versionWhole, image.versionHundredths);
        std::optional<ConfigImage> config = standardImage(options.dataFolder, size, error);
        if (!config) return std::nullopt;
        image.config = std::move(*config);
    }
    return image;
}

std::optional<LoggerImage> buildLoggerImage(const ImageOptions& options, std::string& error,
                                            std::ostream& warnings) {
    int inexact = 0;
    std::optional<LoggerImage> image = buildLoggerImage(options, inexact, error);
    // The count is reported only when the image was built and at least one sample is inexact.
    if (image && inexact > 0)
        warnings << "warning: " << inexact
                 << " samples cannot go over the wire exactly; their nearest values are sent\n";
    return image;
}

std::optional<LoggerImage> buildLoggerImage(const ImageOptions& options, std::string& error) {
    // Warnings go to standard error.
    return buildLoggerImage(options, error, std::cerr);
}

std::optional<LoggerImage> loggerImageFromTest(const std::string& cfgPath, int model,
                                               int maxAnalogChannels, int& inexact,
                                               std::string& error) {
    // The version is left unset, so the one named in the test's raw data is used, and the last
    // segment defaults to the only one.
    ImageOptions options;
    options.sources = {{cfgPath, std::nullopt}};
    options.model = model;
    options.maxAnalogChannels = maxAnalogChannels;
    return buildLoggerImage(options, inexact, error);
}

} // namespace kvl::emulator
