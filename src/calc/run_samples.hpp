#pragma once
// The samples of one run (or of all data) of each channel-table row, placed on one time base so
// that channels of different rates line up.

#include "formats/test_files.hpp"

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kvl {

// -99 marks a sample without a reading (a first-generation logger saw no pulse, a column has no
// value there); it never enters an average, a sum or an extreme.
inline constexpr double kMissingReading = -99;
inline bool isReading(double v) {
    return v != kMissingReading && std::isfinite(v);
}

// A trace at its own sample rate: values[i] was taken at start + i × period seconds.
struct Series {
    std::vector<double> values;
    double period = 0;
    double start = 0;

    bool empty() const { return values.empty() || period <= 0; }
    double end() const { return start + period * static_cast<double>(values.size()); }
    // The sample taken at or last before `time`; `before` ahead of the first one.
    double at(double time, double before = 0) const;
    // The time of every sample.
    std::vector<double> times() const;
    // The samples [first, last) taken from `from` up to `to`, both included.
    std::pair<std::size_t, std::size_t> samplesBetween(double from, double to) const;
};

// A trace with the other's samples: each of `reference`'s times takes `s`'s sample at or last
// before it (0 ahead of its first). Traces of one rate and start are copied as they are.
Series alignTo(const Series& s, const Series& reference);

// Sample-wise work on traces of equal length.
template <typename F> Series combine(const Series& a, const Series& b, F f) {
    Series out{std::vector<double>(a.values.size()), a.period, a.start};
    const Series bb = alignTo(b, a);
    for (std::size_t i = 0; i < a.values.size(); ++i)
        out.values[i] = f(a.values[i], bb.values[i]);
    return out;
}

class RunSamples {
  public:
    // `runNumber` 0 takes all data; the test's header and (for a run) its run table are read.
    RunSamples(const TestRecord& test, int runNumber);

    // The run's time base: all data counts from the first sample; a run from its start time
    // (the run table's, e.g. −2 s before a launch) at its first sample.
    double startTime() const { return startTime_; }
    double endTime() const { return endTime_; }
    bool valid() const { return valid_; }

    // The raw samples of a row over the run; empty when the row holds none there.
    std::vector<int16_t> counts(int row, double& period, double& start) const;
    // The same as numbers.
    Series series(int row) const;
    int rate(int row) const;

  private:
    bool range(int row, int64_t& first, int64_t& last, double& start) const;

    const TestRecord& test_;
    RawData data_;
    int run_ = 0;
    double startTime_ = 0, endTime_ = 0;
    bool valid_ = false;
};

} // namespace kvl
