#pragma once
// The runs or laps of a test and their ".LAP" file.

#include "base/notices.hpp"
#include "formats/raw_header.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvl {

struct RunSpan {
    double startTime = 0; // seconds
    double endTime = 0;   // seconds
    // Per sample column: the first and last sample of the run, counted from 1.
    std::vector<int32_t> beginSample, endSample;
    bool operator==(const RunSpan&) const = default;
};

struct RunTable {
    std::vector<RunSpan> runs;
    double shortestRun = 0, longestRun = 0;
    // Rates and block counts that go with the table when it is read: second generation one
    // entry (RPM slot 1), first generation FreqHz1..3 and EngPts, AxlePts, WheelPts.
    std::vector<int> channelRates;
    std::vector<int32_t> blockCounts;

    int runCount() const { return static_cast<int>(runs.size()); }
};

// At most this many runs in a test: detection stops there, and an index that lists more is read
// that far.
inline constexpr int kMaxRuns = 100;

// The number of sample columns each run line holds: one for a second-generation recording,
// `Channels` for a first-generation one.
std::size_t runColumns(const RawHeader& header);

// Reads a run index for the recording `header` describes. Commas and blanks separate numbers
// alike; a number missing from a line reads as 0, and runs the file does not hold are not made up.
// A count above kMaxRuns reads kMaxRuns runs, and a run whose samples lie outside the recording is
// kept but named in a notice, in 64-bit arithmetic so no sample number can wrap.
RunTable parseRunTable(std::string_view bytes, const RawHeader& header, const std::string& testName,
                       Notices& notices);

// The text of a run index, `sampleOffset` added to every sample number. Updates shortestRun and
// longestRun from the values they hold and replaces each run's endTime in memory by its length
// (endTime − startTime).
std::string encodeRunTable(RunTable& table, int32_t sampleOffset = 0);

// Writes the table to `path` (replacing it through a temporary file) as encodeRunTable does.
// Result: 0 written, 1 the file could not be created, 3 it could not be written completely (the
// old file stays in both cases).
int writeRunTable(RunTable& table, const std::string& path, int32_t sampleOffset = 0);

// The run count on line 1 of a run/lap index file; 0 when it cannot be read or is negative.
int runCountOf(const std::string& path);

// The run as a single-run test split off at 1-based sample `firstSample` holds it: its sample
// numbers renumbered from 1 inside the extracted span of `spanLength` samples per block, column c
// (from 0) offset by c × spanLength; the two times are kept.
RunSpan renumberForSplit(const RunSpan& run, int32_t firstSample, int32_t spanLength, int columns);

} // namespace kvl
