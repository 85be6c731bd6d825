/*
 * Turns a run's distance column into times at chosen distances and readings at those times, and
 * reads and writes the "~"-separated segment list kept in the race details. timeAtDistance finds
 * each crossing by interpolating between samples; segmentTimeAnalysis counts those times from
 * startOfMovement and builds totals and differences, marking unreached rows -99; segmentTable
 * reuses that analysis with R = 1 and samples other columns at the crossing's fractional sample
 * index. Row counts are capped at kMaxSegmentRows.
 */
#include "calc/segment_times.hpp"

#include "calc/run_samples.hpp"

#include "base/text.hpp"
#include "calc/wheel_distance.hpp"
#include "formats/spec_numbers.hpp"
#include "formats/spec_store.hpp"
#include "formats/test_record.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvl {

namespace {

constexpr double kMissing = kMissingReading;

} // namespace

WithNotices<std::vector<double>> readSegmentList(std::string_view text) {
    WithNotices<std::vector<double>> list;
    std::vector<double>& feet = list.value;
    std::size_t from = 0;
    // The <= lets the piece after a trailing "~" be read; it is empty and skipped. Pieces that are
    // blank or do not give a finite number are skipped, so "60 ~ ~ 330" gives {60, 330}.
    while (from <= text.size() && feet.size() < static_cast<std::size_t>(kMaxSegmentRows)) {
        std::size_t tilde = text.find('~', from);
        std::string_view piece = text.substr(
            from, tilde == std::string_view::npos ? std::string_view::npos : tilde - from);
        std::string value = trim(piece);
        if (!value.empty()) {
            double v = numberAtStart(value);
            if (std::isfinite(v)) feet.push_back(v);
        }
        if (tilde == std::string_view::npos) break;
        from = tilde + 1;
    }
    if (feet.empty()) list.notices.push_back({"No Segments have been set."});
    return list;
}

std::string segmentListText(std::span<const double> feet) {
    std::string text = "  ";
    for (std::size_t i = 0; i < feet.size(); ++i) {
        if (i > 0) text += "  ~  ";
        text += plainNumber(feet[i]);
    }
    return text;
}

void storeSegmentList(TestRecord& test, std::span<const double> feet) {
    test.specs.setValue(section::RaceDetails, race_spec::SegmentList, segmentListText(feet));
    test.testChanged = true;
}

// !(increment > 0) also rejects a NaN increment.
std::vector<double> distanceTargets(double start, double increment, double end) {
    std::vector<double> targets;
    if (!(increment > 0) || !std::isfinite(start) || !std::isfinite(end)) return targets;
    for (int k = 0; k < kMaxSegmentRows; ++k) {
        double x = start + k * increment;
        // The tolerance of a billionth of an increment keeps an end lost to rounding: start 0,
        // increment 0.1, end 0.3 gives 3 × 0.1 = 0.30000000000000004, still kept.
        if (x > end + increment * 1e-9) break;
        targets.push_back(x);
    }
    return targets;
}

double startOfMovement(std::span<const double> distance, double samplePeriod) {
    if (!(samplePeriod > 0) || !std::isfinite(samplePeriod)) return 0;
    for (std::size_t i = 0; i < distance.size(); ++i)
        if (distance[i] > 0) return i == 0 ? 0 : static_cast<double>(i - 1) * samplePeriod;
    return 0;
}

double timeAtDistance(std::span<const double> distance, double samplePeriod, double target) {
    if (!(samplePeriod > 0) || !std::isfinite(samplePeriod) || !std::isfinite(target))
        return kMissing;
    for (std::size_t i = 0; i < distance.size(); ++i) {
        // The negated test also skips NaN samples.
        if (!(distance[i] >= target)) continue;
        if (i == 0) return 0;
        const double before = distance[i - 1], after = distance[i];
        // distance {0, 50, 70}, period 0.1, target 60: i = 2, fraction (60 − 50) / 20 = 0.5, time
        // (1 + 0.5) × 0.1 = 0.15 s. A flat step takes the later sample.
        double fraction = after > before ? (target - before) / (after - before) : 1.0;
        return (static_cast<double>(i - 1) + std::clamp(fraction, 0.0, 1.0)) * samplePeriod;
    }
    return kMissing;
}

std::vector<SegmentTimeRow> segmentTimeAnalysis(std::span<const double> distance,
                                                double samplePeriod,
                                                std::span<const double> targets,
                                                double relativePower) {
    // Any R that is not a positive finite number counts as 1.
    const double r = relativePower > 0 && std::isfinite(relativePower) ? relativePower : 1.0;
    std::vector<SegmentTimeRow> rows;
    double previousObserved = 0, previousCorrected = 0; // the zero row
    bool previousReached = true;
    const double start = startOfMovement(distance, samplePeriod);
    for (std::size_t k = 0; k < targets.size() && k < static_cast<std::size_t>(kMaxSegmentRows);
         ++k) {
        SegmentTimeRow row;
        row.distance = targets[k];
        double t = timeAtDistance(distance, samplePeriod, targets[k]);
        // timeAtDistance gives -99 only when the target is never reached; a reached time is never
        // negative, so the two cannot be confused.
        if (t == kMissing) {
            row.observedDifference = row.observedTotal = kMissing;
            row.correctedDifference = row.correctedTotal = kMissing;
            previousReached = false;
        } else {
            // A crossing before the start of movement counts as 0.
            t = std::max(0.0, t - start);
            row.observedTotal = t;
            row.correctedTotal = r * t;
            // A difference needs both ends; after an unreached row there is none.
            row.observedDifference = previousReached ? t - previousObserved : kMissing;
            row.correctedDifference =
                previousReached ? row.correctedTotal - previousCorrected : kMissing;
            // Only reached rows update the previous values, so a later reached row is never
            // differenced against an unreached one.
            previousObserved = t;
            previousCorrected = row.correctedTotal;
            previousReached = true;
        }
        rows.push_back(row);
    }
    return rows;
}

namespace {

// The value of `column` at fractional sample `at`; a missing neighbour gives the other one.
double readingAt(std::span<const double> column, double at) {
    // The negated test also rejects a NaN index.
    if (!(at >= 0) || at >= static_cast<double>(column.size())) return kMissing;
    auto i = static_cast<std::size_t>(at);
    if (i >= column.size()) return kMissing;
    const double a = column[i];
    if (i + 1 >= column.size()) return isReading(a) ? a : kMissing;
    const double b = column[i + 1];
    const double f = at - static_cast<double>(i);
    // Linear between the two samples: at 2.25 with 1000 and 1400 gives 1000 + 400 × 0.25 = 1100.
    if (isReading(a) && isReading(b)) return a + (b - a) * f;
    if (isReading(a)) return a;
    if (isReading(b)) return b;
    return kMissing;
}

} // namespace

std::vector<SegmentTableRow> segmentTable(std::span<const double> distance, double samplePeriod,
                                          std::span<const double> targets,
                                          std::span<const double> engineRpm,
                                          std::span<const double> vehicleMph,
                                          std::span<const double> accelGs) {
    // With R = 1 only the observed fields are used.
    std::vector<SegmentTimeRow> times = segmentTimeAnalysis(distance, samplePeriod, targets, 1.0);
    std::vector<SegmentTableRow> rows;
    rows.reserve(times.size());
    for (const SegmentTimeRow& t : times) {
        SegmentTableRow row;
        row.segmentTime = t.observedDifference;
        row.elapsedTime = t.observedTotal;
        if (t.observedTotal == kMissing) {
            row.engineRpm = row.vehicleMph = row.accelGs = kMissing;
        } else {
            // The total counts from movement, so the start is added back to count from the first
            // sample, then divided by the period to give a fractional sample index: total 1.0 s,
            // start 0.02 s, period 0.01 s gives sample 102.
            const double at =
                (t.observedTotal + startOfMovement(distance, samplePeriod)) / samplePeriod;
            row.engineRpm = readingAt(engineRpm, at);
            row.vehicleMph = readingAt(vehicleMph, at);
            row.accelGs = readingAt(accelGs, at);
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace kvl
