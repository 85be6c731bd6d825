#pragma once
// The runs or laps of a test and their ".LAP" file.

#include <cstdint>
#include <string>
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

struct TestRecord;
class UserDialogs;

// The test's run/lap index file: the sibling ".LAP" of its configuration file, found in any case.
std::string runTablePath(const TestRecord& test);

// Writes the table to `path` (replacing it through a temporary file), `sampleOffset` added to
// every sample number. Updates shortestRun and longestRun from the values they hold and replaces
// each run's endTime in memory by its length (endTime − startTime). Result: 0 written, 1 the file
// could not be created, 3 it could not be written completely (the old file stays in both cases).
int writeRunTable(RunTable& table, const std::string& path, int32_t sampleOffset = 0);

// Reads the header of the test's raw data file, then its ".LAP" into test.runs with the rates and
// block counts of that header: one sample column for a second-generation test, `Channels` for a
// first-generation one. Commas and blanks separate numbers alike; a number missing from a line
// reads as 0, and runs the file does not hold are not made up. A missing file gives the "Lap File
// not found for:" message and leaves the table as it was; false then.
bool readRunTable(TestRecord& test, UserDialogs& dialogs);

// The run count on line 1 of a run/lap index file; 0 when it cannot be read or is negative.
int runCountOf(const std::string& path);

// The run as a single-run test split off at 1-based sample `firstSample` holds it: its sample
// numbers renumbered from 1 inside the extracted span of `spanLength` samples per block, column c
// (from 0) offset by c × spanLength; the two times are kept.
RunSpan renumberForSplit(const RunSpan& run, int32_t firstSample, int32_t spanLength, int columns);

} // namespace kvl
