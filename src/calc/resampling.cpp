/*
 * Moves computed traces onto the x axis of a table. smoothed takes a centred moving mean through
 * running sums. timeGrid sizes a grid as a whole multiple of the sample period under a row cap,
 * and onGrid fills it by copying aligned samples, holding the sample in effect, or averaging the
 * samples around each row. reportRows sizes rows over an x column, and aggregateRows averages,
 * maximises, minimises or picks the nearest sample per row. All of them treat -99 and non-finite
 * values as no reading.
 */
#include "calc/resampling.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace kvl {
namespace {

constexpr double kMissing = -99;

bool reading(double v) {
    return v != kMissing && std::isfinite(v);
}

} // namespace

double filterWidth(int level) {
    static constexpr double kWidth[] = {0, 0.06, 0.2, 0.5};
    // Levels outside 0 to 3 are clamped, so a negative level gives no smoothing and anything above
    // 3 gives the heavy width.
    return kWidth[std::clamp(level, 0, 3)];
}

Series smoothed(const Series& s, double width) {
    if (width <= 0 || s.empty()) return s;
    // Half-window in samples, rounded and at least 1: 0.06 s at a 0.005 s period gives 6, a
    // 13-sample window.
    const auto half = static_cast<std::ptrdiff_t>(std::max(1.0, std::round(width / s.period / 2)));
    const auto n = static_cast<std::ptrdiff_t>(s.values.size());
    // Running sums of the readings and of their number give every window in one pass.
    std::vector<double> sum(static_cast<std::size_t>(n) + 1, 0.0);
    std::vector<std::ptrdiff_t> count(static_cast<std::size_t>(n) + 1, 0);
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        const double v = s.values[static_cast<std::size_t>(i)];
        const bool ok = reading(v);
        sum[static_cast<std::size_t>(i + 1)] = sum[static_cast<std::size_t>(i)] + (ok ? v : 0);
        count[static_cast<std::size_t>(i + 1)] = count[static_cast<std::size_t>(i)] + (ok ? 1 : 0);
    }
    Series out = s;
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        // A missing sample keeps its -99 from the copy. For a reading, the window holds sample i
        // itself, so the divisor is at least 1.
        if (!reading(s.values[static_cast<std::size_t>(i)])) continue;
        const auto lo = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, i - half));
        const auto hi = static_cast<std::size_t>(std::min(n, i + half + 1));
        out.values[static_cast<std::size_t>(i)] =
            (sum[hi] - sum[lo]) / static_cast<double>(count[hi] - count[lo]);
    }
    return out;
}

TimeGrid timeGrid(double start, double end, double period, int maxRows) {
    TimeGrid g;
    // A non-positive period, an empty or reversed range, a cap below 1 or a NaN gives an empty
    // grid of 0 rows.
    if (!(period > 0) || !(end > start) || maxRows < 1 || !std::isfinite(end - start)) return g;
    const double samples = std::floor((end - start) / period + 1e-9) + 1;
    // For 0 to 10 s at 0.01 s, 1001 samples under 500 rows give a step of 3 periods, 0.03 s, and
    // floor(333.3) + 1 = 334 rows.
    const double step = std::max(1.0, std::ceil(samples / maxRows));
    g.start = start;
    g.step = step * period;
    g.rows =
        static_cast<int>(std::min<double>(maxRows, std::floor((end - start) / g.step + 1e-9) + 1));
    return g;
}

namespace {

// The row of the series whose sample falls on grid row 0 when the grid runs at the series' own
// rate and on its sample times; nothing otherwise.
std::optional<std::ptrdiff_t> alignedOffset(const Series& s, const TimeGrid& grid) {
    // Needs exact equality; a timeGrid step of one period (1.0 × period) matches exactly.
    if (s.period != grid.step) return std::nullopt;
    const double offset = (grid.start - s.start) / s.period;
    const double whole = std::round(offset);
    if (std::abs(offset - whole) > 1e-9 || std::abs(whole) > 1e15) return std::nullopt;
    return static_cast<std::ptrdiff_t>(whole);
}

} // namespace

std::vector<double> onGrid(const Series& s, const TimeGrid& grid, bool switchState) {
    std::vector<double> out(static_cast<std::size_t>(std::max(grid.rows, 0)), 0.0);
    if (s.empty()) return out;
    const auto n = static_cast<std::ptrdiff_t>(s.values.size());
    // A grid on the series' own samples takes them as they are (every sample of a graph): the
    // same values the general walk below gives, without working out each row's time.
    if (const std::optional<std::ptrdiff_t> offset = alignedOffset(s, grid)) {
        for (std::ptrdiff_t r = 0; r < grid.rows; ++r) {
            const std::ptrdiff_t i = r + *offset;
            if (i < 0) continue; // before the trace begins
            // Rows past the last sample repeat it; rows before the first sample stay 0.
            out[static_cast<std::size_t>(r)] =
                s.values[static_cast<std::size_t>(std::min(i, n - 1))];
        }
        return out;
    }
    for (int r = 0; r < grid.rows; ++r) {
        const double t = grid.at(r);
        if (t < s.start - s.period / 2) continue; // before the trace begins
        // A switch, or a trace at the grid's rate or slower, takes the sample in effect at the
        // row's time. The tiny forward nudge stops a time that lands exactly on a sample from
        // falling back to the one before.
        if (switchState || s.period >= grid.step) {
            out[static_cast<std::size_t>(r)] = s.at(t + 1e-9 * s.period);
            continue;
        }
        // lo and hi bound the samples timed in [t − step/2, t + step/2). With start 0, period
        // 0.005 and step 0.03, the row at 0.03 takes samples 3 to 8.
        const auto lo =
            std::max<std::ptrdiff_t>(0, static_cast<std::ptrdiff_t>(std::ceil(
                                            (t - grid.step / 2 - s.start) / s.period - 1e-9)));
        const auto hi =
            std::min<std::ptrdiff_t>(n, static_cast<std::ptrdiff_t>(std::ceil(
                                            (t + grid.step / 2 - s.start) / s.period - 1e-9)));
        double sum = 0;
        int count = 0;
        for (std::ptrdiff_t i = lo; i < hi; ++i) {
            const double v = s.values[static_cast<std::size_t>(i)];
            if (reading(v)) sum += v, ++count;
        }
        // A window that has samples but no readings gives -99. An empty window, past the trace's
        // end, holds the last sample through Series::at.
        out[static_cast<std::size_t>(r)] =
            count > 0 ? sum / count : (lo < hi ? kMissing : s.at(t, 0.0));
    }
    return out;
}

std::vector<double> onGrid(Series&& s, const TimeGrid& grid, bool switchState) {
    // Only a zero offset with exactly one row per sample hands over the storage; anything else
    // falls back to the copying overload.
    if (!s.empty() && alignedOffset(s, grid) == 0 &&
        static_cast<std::size_t>(std::max(grid.rows, 0)) == s.values.size())
        return std::move(s.values);
    return onGrid(static_cast<const Series&>(s), grid, switchState);
}

ReportRows reportRows(double start, double end, double increment, std::span<const double> x,
                      int maxRows) {
    ReportRows rows;
    if (!(increment > 0) || !std::isfinite(increment)) return rows;
    // Both 0 takes the readings' extent snapped outward to increments: x from 1234 to 6789 at 250
    // gives 1000 to 7000, which is 25 rows.
    if (start == 0 && end == 0) {
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        for (double v : x)
            if (reading(v)) lo = std::min(lo, v), hi = std::max(hi, v);
        if (!(lo <= hi)) return rows;
        start = std::floor(lo / increment) * increment;
        end = std::ceil(hi / increment) * increment;
    }
    if (end < start || !std::isfinite(end - start)) return rows;
    rows.first = start;
    rows.increment = increment;
    rows.rows = static_cast<int>(
        std::min<double>(maxRows, std::floor((end - start) / increment + 1e-9) + 1));
    return rows;
}

std::vector<double> aggregateRows(std::span<const double> values, std::span<const double> x,
                                  const ReportRows& rows, int averaging, bool switchState) {
    const auto n = static_cast<std::size_t>(std::max(rows.rows, 0));
    std::vector<double> out(n, 0.0), best(n, std::numeric_limits<double>::infinity());
    std::vector<int> count(n, 0);
    const std::size_t samples = std::min(values.size(), x.size());
    for (std::size_t i = 0; i < samples; ++i) {
        const double v = values[i];
        if (!reading(v) || !reading(x[i])) continue;
        // Picks the nearest row centre: with first 1000 and increment 250, x 1130 gives
        // floor(1.02) = row 1, centred on 1250.
        const double k = std::floor((x[i] - rows.first) / rows.increment + 0.5);
        if (k < 0 || k >= static_cast<double>(n)) continue;
        const auto r = static_cast<std::size_t>(k);
        if (switchState) {
            const double off = std::fabs(x[i] - (rows.first + k * rows.increment));
            // The strict comparison keeps the earlier of two equally near samples.
            if (off < best[r]) best[r] = off, out[r] = v;
            continue;
        }
        // Any averaging other than 2 or 3 sums here and is divided below, so it gives the mean.
        if (count[r] == 0)
            out[r] = v;
        else if (averaging == 2)
            out[r] = std::max(out[r], v);
        else if (averaging == 3)
            out[r] = std::min(out[r], v);
        else
            out[r] += v;
        ++count[r];
    }
    if (!switchState && averaging != 2 && averaging != 3)
        for (std::size_t r = 0; r < n; ++r)
            if (count[r] > 0) out[r] /= count[r];
    return out;
}

} // namespace kvl
