#pragma once
// The configuration file of a test (".CFG") and its relatives with the same layout: engine files,
// vehicle files and the current-data file. Bytes in, the file's fields out, and back; what the
// fields mean for the test in memory (purposes, conversions, questions) is the opening flow's.

#include "formats/application_type.hpp"
#include "formats/test_record.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kvl {

enum class ConfigKind { Test = 0, Engine = 1, Vehicle = 3 };

inline constexpr const char* kShortFormatMagic = "KVL-ORV*2.00";
inline constexpr const char* kLongFormatMagic = "KVL-ORV*2.01";
inline constexpr const char* kOlderMagic = "KVL1100CFG-ORV";

std::string engineMagic(ApplicationType type);
std::string vehicleMagic(ApplicationType type);

// The application type whose magic a test file's first line carries (metric or not); nothing for
// a line no type writes.
std::optional<ApplicationType> writerOfTest(std::string_view firstLine);

// The short format (the Dyno's "KVL-ORV*2.00") holds 286 specs and 49 channel rows.
bool isShortFormat(std::string_view magic);

// The specs a file of this kind carries: a test all of them (286 in the short format), an engine
// file the engine section, a vehicle file the vehicle section.
std::pair<int, int> specRange(const SpecLayout& layout, ConfigKind kind, bool shortFile);

// A channel-table row as far as the file holds it: the first `fields` of kind, used, data name and
// sensor text (in that order) were read; the others keep what the test had.
struct ChannelLine {
    ChannelSpec spec;
    int fields = 0;
};

struct ConfigFile {
    std::string firstLine; // as read
    std::string magic;     // without "-METRIC" and what follows it
    bool metric = false;   // written in metric units
    // The magic is one of this program's current formats ("KVL-ORV*2.0x..."); otherwise nothing
    // past the first line was read.
    bool currentFormat = false;
    // The kind's specs from the first of its range on, as many as the file holds.
    std::vector<std::string> specs;
    // Rows 1, 2, … of a test's channel table, as many as the file begins.
    std::vector<ChannelLine> rows;
    // The comment blocks the kind carries (a test all five; an engine file the engine comments, a
    // vehicle file the vehicle comments); a block the file does not hold reads empty.
    TextBlocks texts;
    // The stored test, vehicle and engine paths, blanks and quotes around them removed.
    std::array<std::string, 3> paths;
};

// Reads a file of `kind`; the layout gives the spec range of the kind. Never fails: damaged or
// foreign bytes give a file that is not of the current format, or fields cut short.
ConfigFile parseConfig(std::string_view bytes, ConfigKind kind, const SpecLayout& layout);

// The older "KVL1100CFG-ORV" test format: the magic and 36 fixed lines. Lines 1 to 37 (index n is
// line n, index 0 empty) when the file starts with the older magic and holds every line; nothing
// otherwise, since the fixed lines of a file cut short would be taken for other fields.
inline constexpr int kOlderConfigLines = 37;
std::optional<std::vector<std::string>> parseOlderConfig(std::string_view bytes);

// The file's bytes for the test (its specs, channel rows, blocks and paths), written under the
// magic of `type` with "-METRIC" when `metric`.
std::string encodeConfig(const TestRecord& test, ConfigKind kind, ApplicationType type,
                         bool metric);

} // namespace kvl
