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

} // namespace kvl
