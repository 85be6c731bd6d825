/*
 * Series holds evenly spaced samples from a start time at a fixed period. It can be read by time,
 * by time range, or onto another series' times through alignTo. RunSamples fixes one run of a
 * test's raw data in its constructor, with run 0 meaning the whole recording, and sets the run's
 * start and end times. range then maps a channel row's samples to that run's first and last index
 * and start time, counts reads those raw counts, and series turns them into doubles. An invalid
 * run makes every row read empty.
 */
#include "calc/run_samples.hpp"

#include "formats/logger_layout.hpp"
#include "formats/raw_data.hpp"

#include <algorithm>
#include <cmath>

namespace kvl {

double Series::at(double time, double before) const {
    if (empty() || !std::isfinite(time)) return before;
    // Takes the sample in effect at the given time; the 1e-9 lets a time on a sample's own instant
    // land on it. Start 1, period 0.01 and time 1.05 give sample 5.
    const double k = std::floor((time - start) / period + 1e-9);
    if (k < 0) return before;
    // Times past the end hold the last sample.
    const auto i =
        static_cast<std::size_t>(std::min<double>(k, static_cast<double>(values.size() - 1)));
    return values[i];
}

std::vector<double> Series::times() const {
    std::vector<double> t(values.size());
    for (std::size_t i = 0; i < t.size(); ++i)
        t[i] = start + period * static_cast<double>(i);
    return t;
}

std::pair<std::size_t, std::size_t> Series::samplesBetween(double from, double to) const {
    if (empty() || !(to >= from)) return {0, 0};
    const double n = static_cast<double>(values.size());
    // Returns the half-open [first, last) of samples timed in [from, to], clamped to the series.
    // Start 0, period 0.1 and the range 0.25 to 0.5 give samples 3 to 5.
    const double first = std::clamp(std::ceil((from - start) / period - 1e-9), 0.0, n);
    const double last = std::clamp(std::floor((to - start) / period + 1e-9) + 1, first, n);
    return {static_cast<std::size_t>(first), static_cast<std::size_t>(last)};
}

Series alignTo(const Series& s, const Series& reference) {
    if (s.period == reference.period && s.start == reference.start &&
        s.values.size() == reference.values.size())
        return s;
    // Otherwise each reference time reads s through at, so times before s begins give 0 and times
    // after it hold its last value.
    Series out{std::vector<double>(reference.values.size(), 0.0), reference.period,
               reference.start};
    for (std::size_t i = 0; i < out.values.size(); ++i)
        out.values[i] = s.at(reference.start + reference.period * static_cast<double>(i));
    return out;
}

RunSamples::RunSamples(const TestRecord& test, int runNumber)
    : test_(test), data_(rawDataOf(test)), run_(runNumber) {
    const int rate1 = channelRate(test.rawHeader, 1);
    // Run 0 or below is the whole recording; its length is row 1's sample count over row 1's rate.
    if (run_ <= 0) {
        run_ = 0;
        startTime_ = 0;
        endTime_ = rate1 > 0 ? static_cast<double>(data_.sampleCount(1)) / rate1 : 0.0;
        valid_ = true;
        return;
    }
    // An unknown run, or one without sample columns, returns before valid_ is set, so every row
    // later reads empty.
    if (run_ > test.runs.runCount()) return;
    const RunSpan& span = test.runs.runs[static_cast<std::size_t>(run_ - 1)];
    if (span.beginSample.empty() || span.endSample.empty()) return;
    const int rate = !test.runs.channelRates.empty() && test.runs.channelRates[0] > 0
                         ? test.runs.channelRates[0]
                         : rate1;
    startTime_ = std::isfinite(span.startTime) ? span.startTime : 0.0;
    // A begin sample of 201 and an end sample of 1201 at 200 samples per second give 5 s.
    const double samples = static_cast<double>(span.endSample[0]) - span.beginSample[0];
    endTime_ = startTime_ + (rate > 0 ? std::max(0.0, samples) / rate : 0.0);
    valid_ = true;
}

int RunSamples::rate(int row) const {
    return channelRate(test_.rawHeader, row);
}

bool RunSamples::range(int row, int64_t& first, int64_t& last, double& start) const {
    const RawHeader& h = test_.rawHeader;
    const int64_t count = data_.sampleCount(row);
    const int r = rate(row);
    if (count <= 0 || r <= 0) return false;
    if (run_ == 0) {
        first = 0;
        last = count - 1;
        start = 0;
        return true;
    }
    const RunSpan& span = test_.runs.runs[static_cast<std::size_t>(run_ - 1)];
    double nominalFirst = 0, nominalLast = 0;
    if (loggerLayout(h).runColumnPerBlock &&
        static_cast<std::size_t>(row - 1) < span.beginSample.size() &&
        static_cast<std::size_t>(row - 1) < span.endSample.size()) {
        // A first-generation block counts its samples after those of the blocks before it.
        int64_t offset = 0;
        for (int block = 1; block < row; ++block)
            offset += channelSampleCount(h, block);
        // The stored positions are 1-based and count the earlier blocks' samples, hence the − 1 −
        // offset.
        nominalFirst =
            static_cast<double>(span.beginSample[static_cast<std::size_t>(row - 1)] - 1 - offset);
        nominalLast =
            static_cast<double>(span.endSample[static_cast<std::size_t>(row - 1)] - 1 - offset);
    } else {
        // One sample column in the samples of the run rate: scaled to this row's rate.
        const int runRate = !test_.runs.channelRates.empty() && test_.runs.channelRates[0] > 0
                                ? test_.runs.channelRates[0]
                                : rate(1);
        if (runRate <= 0) return false;
        const double scale = static_cast<double>(r) / runRate;
        // Begin sample 201 at a run rate of 200, on a row at 50 samples per second, gives sample
        // 200 × 0.25 = 50.
        nominalFirst = std::round(static_cast<double>(int64_t{span.beginSample[0]} - 1) * scale);
        nominalLast = std::round(static_cast<double>(int64_t{span.endSample[0]} - 1) * scale);
    }
    if (nominalLast < 0 || nominalFirst > static_cast<double>(count - 1) ||
        nominalLast < nominalFirst)
        return false;
    first = static_cast<int64_t>(std::max(0.0, nominalFirst));
    last = static_cast<int64_t>(std::min(nominalLast, static_cast<double>(count - 1)));
    // Clipping the first sample moves the start time: a nominalFirst of −3 at 50 samples per
    // second starts 0.06 s after the run.
    start = startTime_ + (static_cast<double>(first) - nominalFirst) / r;
    return true;
}

std::vector<int16_t> RunSamples::counts(int row, double& period, double& start) const {
    int64_t first = 0, last = 0;
    period = 0;
    start = 0;
    // Rows below 1, and timer rows from kFirstTimerRow on, give nothing here, with period and
    // start left at 0.
    if (!valid_ || row < 1 || row >= kFirstTimerRow || !range(row, first, last, start)) return {};
    period = 1.0 / rate(row);
    return data_.samples(row, first, last - first + 1);
}

Series RunSamples::series(int row) const {
    Series s;
    std::vector<int16_t> raw = counts(row, s.period, s.start);
    s.values.assign(raw.begin(), raw.end());
    return s;
}

} // namespace kvl
