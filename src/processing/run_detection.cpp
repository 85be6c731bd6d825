/*
 * Finds the runs in a test's raw data (drag passes, laps, dyno pulls, or fixed-length pieces) and
 * stores them as sample spans in the test's run table. determineRuns reads the "Type of Run" spec
 * and the channel roles, loads rows as Traces with a zero placed ahead of the samples so that
 * sample 1 sits at index 1, and passes them to one detector: findDragRuns, lapsFromTimer,
 * lapsFromMarker, lapsFromPeaks after FILTERFORLAP, or findPulls. When the chosen detector yields
 * nothing, customPieces cuts the data into pieces instead. The spans are then capped at kMaxRuns,
 * given extra columns per logger block, written, and for road racing the fastest lap may be
 * offered.
 */
#include "processing/run_detection.hpp"
#include "library/test_reading.hpp"

#include "base/text.hpp"
#include "formats/logger_layout.hpp"
#include "formats/spec_numbers.hpp"
#include "formats/test_files.hpp"
#include "platform/show_notices.hpp"
#include "processing/despike.hpp"
#include "processing/speed_channels.hpp"
#include "processing/text_match.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace kvl {
namespace {

// Index of the last sample, which is also the trace's last index. Both an empty trace and one
// holding only the leading zero give 0, so loops from 1 to this value do nothing.
int32_t lastSample(const Trace& t) {
    return t.empty() ? 0 : static_cast<int32_t>(t.size()) - 1;
}

// A first-generation wheel at rest reads -99 (no pulse), so -99 counts as standing still.
bool standing(int32_t v) {
    return v <= 0;
}

// An index outside the trace reads as 0. This lets windows such as s - 1 or j + window reach past
// either end without their own checks.
int32_t at(const Trace& t, int64_t s) {
    return s >= 0 && s < static_cast<int64_t>(t.size()) ? t[static_cast<std::size_t>(s)] : 0;
}

// Missing samples count as zero in sums.
double reading(int32_t v) {
    return v == kNoReading ? 0.0 : v;
}

double mean3(const Trace& t, int64_t s) {
    return reading(at(t, s - 1)) + reading(at(t, s)) + reading(at(t, s + 1));
}

// Non-positive values and NaN give 0. Values of 2e9 and above are held at 2000000000, and anything
// else is truncated toward zero.
int32_t toSample(double v) {
    if (!(v > 0)) return 0;
    return v >= 2e9 ? 2000000000 : static_cast<int32_t>(v);
}

// Each span starts with exactly one begin and one end sample. addBlockColumns later appends one
// more of each for every further logger block.
RunSpan span(double startTime, double endTime, int32_t begin, int32_t end) {
    RunSpan r;
    r.startTime = startTime;
    r.endTime = endTime;
    r.beginSample = {begin};
    r.endSample = {end};
    return r;
}

// The highest drive reading a pass reaches, ignoring jumps of more than 1999 RPM against the
// sample 60 before and, with an undriven wheel, moments when the drive wheel spins.
double runLevel(const Trace& drive, const Trace& second, const DragParams& p) {
    // Starts at sample 65 so that s - 60 is never below 5, and steps by 5. With an undriven row, a
    // sample counts only when the undriven wheel's average exceeds 0.6 of the drive reading scaled
    // by 100 / noSlipPercent. For example, v = 5000 and noSlipPercent = 95 need an average above
    // about 3158.
    const int32_t n = lastSample(drive);
    double level = 0;
    for (int32_t s = 65; s <= n - 5; s += 5) {
        int32_t v = drive[static_cast<std::size_t>(s)],
                back = drive[static_cast<std::size_t>(s - 60)];
        if (v == kNoReading || back == kNoReading || std::abs(v - back) > 1999) continue;
        if (p.undrivenRow && p.noSlipPercent > 0 &&
            !(mean3(second, s) * 0.333 > 0.6 * v * 100 / p.noSlipPercent))
            continue;
        level = std::max(level, static_cast<double>(v));
    }
    return level;
}

// True when the reading falls by more than 2 % of the pass level across `window` samples while
// still above 70 % of that level. For example, level 6000 needs a drop larger than 120 from a
// reading above 4200.
bool slowing(const Trace& drive, int32_t j, int32_t window, double level) {
    const double v = reading(at(drive, j));
    return v - reading(at(drive, j + window)) > 0.02 * level && v > 0.7 * level;
}

// Uses the same slip test as runLevel, with 0.33 and >=. It always passes when there is no
// undriven row or no no-slip percentage.
bool undrivenAgrees(const Trace& drive, const Trace& second, int32_t j, const DragParams& p) {
    if (!p.undrivenRow || p.noSlipPercent <= 0) return true;
    return mean3(second, j) * 0.33 >= 0.6 * reading(at(drive, j)) * 100 / p.noSlipPercent;
}

// Half a second past the window after the sample where the car began to slow, stopping short of a
// missing sample and two samples before the end of the data.
int32_t runEnd(const Trace& drive, int32_t j, int32_t window, double period) {
    // Example at 100 Hz (period 0.01) with window 30 and j = 500: limit = 500 + 30 + 50 + 1 = 581.
    // end starts at 529 and grows one sample at a time toward 581. The result is never below 1.
    const int32_t n = lastSample(drive);
    const int32_t limit = j + window + static_cast<int32_t>(std::lround(0.5 / period)) + 1;
    int32_t end = std::min(j + window - 1, n);
    while (end < limit && end + 1 <= n - 2 && at(drive, end + 1) != kNoReading)
        ++end;
    return std::max(end, 1);
}

// Run begin 2 s before `launch`; when the recording starts later the start time says so.
RunSpan dragSpan(double launch, int32_t end, double period) {
    // The begin sample is launch minus two seconds of samples, rounded. For example, period 0.01
    // and launch 150 give begin -50. That is clamped to 1, and startTime becomes -2 + 51 · 0.01 =
    // -1.49. endTime is always (end − begin) · period.
    int32_t begin = static_cast<int32_t>(std::floor(0.5 + launch - 2 / period));
    double startTime = -2;
    if (begin < 1) {
        startTime = -2 + (1 - begin) * period;
        begin = 1;
    }
    end = std::max(end, begin);
    return span(startTime, (end - begin) * period, begin, end);
}

// A lost pulse reads 0 (or -99) for a sample or two while the car rolls on, and an extra pulse
// jumps above both neighbours. Left in, either would stop or end a pass at a random place, so the
// pass finder works on a copy with gaps of up to three samples inside motion bridged and
// one- or two-sample jumps of more than a quarter above both neighbours flattened.
Trace bridged(const Trace& drive) {
    // The first pass looks at a standing sample that follows a moving one. It counts up to four
    // standing samples. If three or fewer come before a moving sample, it fills them on a straight
    // line. For example, 1000, 0, 0, 1300 becomes 1000, 1100, 1200, 1300. A gap that runs into the
    // last sample is left as it is.
    Trace t = drive;
    const int32_t n = lastSample(t);
    constexpr int32_t kGap = 3;
    for (int32_t s = 2; s < n; ++s) {
        if (!standing(t[static_cast<std::size_t>(s)]) ||
            standing(t[static_cast<std::size_t>(s - 1)]))
            continue;
        int32_t e = s;
        while (e <= n && e - s < kGap + 1 && standing(t[static_cast<std::size_t>(e)]))
            ++e;
        if (e > n || e - s > kGap) continue;
        const double a = t[static_cast<std::size_t>(s - 1)], b = t[static_cast<std::size_t>(e)];
        for (int32_t k = s; k < e; ++k)
            t[static_cast<std::size_t>(k)] =
                static_cast<int32_t>(a + (b - a) * (k - s + 1) / static_cast<double>(e - s + 1));
        s = e;
    }
    // The second pass tries a one-sample jump first, then a two-sample one, and sets the jump to
    // the mean of its neighbours. For example, 2000, 2600, 2050: 2600 exceeds 1.25 · 2050 =
    // 2562.5, so it becomes 2025. Neighbours at or below zero block the test.
    for (int32_t s = 2; s < n; ++s) {
        for (int32_t len = 1; len <= 2 && s + len <= n; ++len) {
            const double before = t[static_cast<std::size_t>(s - 1)];
            const double after = t[static_cast<std::size_t>(s + len)];
            if (before <= 0 || after <= 0) continue;
            bool jump = true;
            for (int32_t k = s; k < s + len; ++k)
                jump = jump && t[static_cast<std::size_t>(k)] > 1.25 * std::max(before, after);
            if (!jump) continue;
            for (int32_t k = s; k < s + len; ++k)
                t[static_cast<std::size_t>(k)] = static_cast<int32_t>((before + after) / 2);
            break;
        }
    }
    return t;
}

} // namespace

// The preference list position sets the minimum pass time. Position 0 or below gives 1 s; position
// 2 gives 6.5 s.
double minimumRunTime(int listPosition) {
    return listPosition <= 0 ? 1.0 : 4.5 + listPosition;
}

// `recorded` is bridged first, so a lost or extra pulse cannot start or end a pass. An empty
// result comes back for fewer than two samples, a non-positive period, or a drive trace whose
// level never rises above zero.
std::vector<RunSpan> findDragRuns(const Trace& recorded, const Trace& second, const DragParams& p) {
    std::vector<RunSpan> runs;
    const Trace drive = bridged(recorded);
    const int32_t n = lastSample(drive);
    const double T = p.period;
    if (n < 2 || !(T > 0)) return runs;
    const int32_t W = 30;
    const double level = runLevel(drive, second, p);
    if (level <= 0) return runs;

    if (!p.transBrake) {
        // A launch candidate is a standing sample followed by a reading of at least 1. Past sample
        // 3, the three samples before it must also be standing, so a brief stop while rolling is
        // not taken as a launch.
        for (int32_t k = 1; k <= n - 1 && static_cast<int>(runs.size()) < kMaxRuns; ++k) {
            if (!standing(drive[static_cast<std::size_t>(k)]) ||
                drive[static_cast<std::size_t>(k + 1)] < 1)
                continue;
            if (k > 3 && !(standing(at(drive, k - 1)) && standing(at(drive, k - 2)) &&
                           standing(at(drive, k - 3))))
                continue;
            int32_t endAt = 0;
            // The pass ends at the first sample, checked every five, that shows slowing, no
            // drive-wheel slip and at least minRunTime elapsed. A standing sample before that
            // point gives up on the candidate.
            for (int32_t j = k + 1; j <= n - W; j += 5) {
                if (standing(drive[static_cast<std::size_t>(j)])) break; // stopped again
                if (!slowing(drive, j, W, level)) continue;
                if (!undrivenAgrees(drive, second, j, p)) continue; // the drive wheel spins
                if ((j - k) * T < p.minRunTime) continue;
                endAt = j;
                break;
            }
            if (endAt == 0) continue;
            const double v = p.mphPerRpm * reading(drive[static_cast<std::size_t>(endAt)]);
            // This turns elapsed time and speed at the end into a launch delay m. Example: 1000
            // samples at 0.01 s and v = 150 give 0.5 · (10 · 1.42 / 150 + 0.02) ≈ 0.057, then +
            // 0.1 = 0.157 s, which adds 16 samples. Zero speed uses 0.4 before the + 0.1.
            double m = v > 0 ? 0.5 * ((endAt - k) * T * 1.42 / v + 0.02) : 0.4;
            m = std::clamp(m, 0.04, 0.4) + 0.1;
            const double launch = k + std::floor(0.5 + m / T);
            const int32_t end = runEnd(drive, endAt, W, T);
            runs.push_back(dragSpan(launch, end, T));
            k = std::max(k, end); // the next pass starts after this one
        }
        return runs;
    }

    // With a trans brake, row 3 carries the release marks. Any non-zero reading that is not
    // missing counts as a mark.
    auto marked = [&](int32_t s) {
        int32_t v = at(second, s);
        return v != 0 && v != kNoReading;
    };
    // One second in samples, at least 1; for example, 100 at a period of 0.01. The engine-trace
    // end test compares the current sample with the one this far back.
    const int32_t second1 = std::max<int32_t>(1, static_cast<int32_t>(std::lround(1 / T)));
    for (int32_t k = 1; k <= n - 1 && static_cast<int>(runs.size()) < kMaxRuns; ++k) {
        if (!marked(k)) continue;
        if (!p.engineTrace && !standing(at(drive, k - 1))) continue;
        int32_t endAt = 0;
        bool byMarker = false, dropped = false;
        // The next mark ends the pass once minRunTime has passed. An earlier mark drops this start
        // instead. Otherwise an engine trace ends when both the current reading and the one a
        // second earlier are below half the level, and a wheel trace ends on slowing.
        for (int32_t j = k + 1; j <= n; ++j) {
            const double e = (j - k) * T;
            if (marked(j)) {
                if (e >= p.minRunTime) {
                    endAt = j;
                    byMarker = true;
                } else {
                    dropped = true;
                }
                break;
            }
            if (e < p.minRunTime) continue;
            if (p.engineTrace) {
                if (reading(at(drive, j)) < 0.5 * level &&
                    reading(at(drive, j - second1)) < 0.5 * level) {
                    endAt = j;
                    break;
                }
            } else if (j + W <= n && slowing(drive, j, W, level)) {
                endAt = j;
                break;
            }
        }
        if (dropped) continue;
        if (endAt == 0) endAt = n; // runs to the end of the data
        const int32_t end = runEnd(drive, endAt, W, T);
        runs.push_back(dragSpan(k, end, T));
        // The mark that ended this pass is the release of the next one.
        k = byMarker ? endAt - 1 : std::max(k, end);
    }
    return runs;
}

// A lap runs from one accepted mark to the next. Marks closer than kBeaconLockout seconds to the
// last accepted one are ignored. The first pass counts marks to learn their usual sign: strictly
// more than half positive selects positive marks, and a tie selects negative ones. The second pass
// then applies the lockout to marks of that sign only.
std::vector<RunSpan> lapsFromMarker(const Trace& marker, double period, int step) {
    std::vector<RunSpan> laps;
    const int32_t n = lastSample(marker);
    if (n < 1 || !(period > 0)) return laps;
    step = std::max(step, 1);
    const double loadedPeriod = period * step;
    auto isPass = [&](int32_t v) { return v != 0 && v != kNoReading; };

    int count = 0, positive = 0;
    double lastTime = -1e300;
    for (int32_t s = 1; s <= n; ++s) {
        const int32_t v = marker[static_cast<std::size_t>(s)];
        if (!isPass(v) || (s - 1) * loadedPeriod - lastTime < kBeaconLockout) continue;
        lastTime = (s - 1) * loadedPeriod;
        ++count;
        if (v > 0) ++positive;
    }
    if (count == 0) return laps;
    const bool usePositive = positive * 2 > count;

    int32_t previous = 0;
    lastTime = -1e300;
    for (int32_t s = 1; s <= n && static_cast<int>(laps.size()) < kMaxRuns; ++s) {
        const int32_t v = marker[static_cast<std::size_t>(s)];
        if (!isPass(v) || (v > 0) != usePositive) continue;
        if ((s - 1) * loadedPeriod - lastTime < kBeaconLockout) continue;
        lastTime = (s - 1) * loadedPeriod;
        if (previous != 0) {
            const int32_t pv = marker[static_cast<std::size_t>(previous)];
            // The mark magnitudes refine the sample-count time at 0.0001 s per unit. Example:
            // marks at samples 101 and 6101 at 0.01 s, with pv = 10 and v = 30, give 60 + 0.003 −
            // 0.001 = 60.002 s.
            const double lapTime =
                (s - previous) * loadedPeriod + 0.0001 * std::abs(v) - 0.0001 * std::abs(pv);
            // Loaded samples map back to full-rate samples as (s − 1) · step + 1. With step 4,
            // loaded sample 3 becomes 9.
            laps.push_back(span(0, lapTime, (previous - 1) * step + 1, (s - 1) * step + 1));
        }
        previous = s;
    }
    return laps;
}

std::vector<RunSpan> lapsFromTimer(const std::vector<float>& stamps, double period, int beacons,
                                   int32_t samples) {
    std::vector<RunSpan> laps;
    if (!(period > 0)) return laps;
    // With 2 to 6 beacons, a lap spans that many stamps. For example, with 3 beacons the laps run
    // from stamp 0 to 3, then 3 to 6. Any other count makes every stamp a boundary.
    const std::size_t every = beacons >= 2 && beacons <= 6 ? static_cast<std::size_t>(beacons) : 1;
    auto sampleOf = [&](double t) {
        // Sample 1 is taken at time 0.
        int32_t s = toSample(std::floor(t / period + 0.5)) + 1;
        return std::clamp<int32_t>(s, 1, std::max<int32_t>(samples, 1));
    };
    for (std::size_t i = every; i < stamps.size() && laps.size() < kMaxRuns; i += every) {
        const double a = stamps[i - every], b = stamps[i];
        if (!std::isfinite(a) || !std::isfinite(b) || !(b > a)) continue; // a damaged stamp
        laps.push_back(span(0, b - a, sampleOf(a), sampleOf(b)));
    }
    return laps;
}

// Data of up to 600 s stays one piece. Longer data is cut every 300 s into 1 + floor(total / 300)
// pieces, and a last piece shorter than 60 s is merged into the one before. For example, 700 s
// gives 0–300, 300–600 and 600–700. 610 s gives 0–300 and 300–610.
std::vector<RunSpan> customPieces(int32_t samples, double period) {
    std::vector<RunSpan> pieces;
    if (samples < 1 || !(period > 0)) return pieces;
    const double total = samples * period;
    const double length = 300;
    std::vector<std::pair<double, double>> times;
    if (total > 600) {
        const int count = 1 + static_cast<int>(total / length);
        for (int i = 0; i < count && i < kMaxRuns; ++i)
            times.push_back({i * length, std::min((i + 1) * length, total)});
        if (times.size() > 1 && times.back().second - times.back().first < 0.2 * length) {
            const double end = times.back().second;
            times.pop_back();
            times.back().second = end;
        }
    } else {
        times.push_back({0, total});
    }
    for (const auto& [a, b] : times) {
        // The 1e-9 keeps a time that is exactly a whole number of samples from truncating one
        // sample short. The end is held between the begin sample and `samples`.
        int32_t begin = toSample(a / period + 1e-9) + 1;
        int32_t end = std::clamp<int32_t>(toSample(b / period + 1e-9), begin, samples);
        pieces.push_back(span(a, b, begin, end));
    }
    return pieces;
}

// Every fifth sample from w to n − w is a candidate. It must stand above the samples w away on
// both sides, and no fifth sample within 2w ahead may be higher. The peak is then the highest
// sample within ±w; on equal values the first one wins.
std::vector<Peak> findPeaks(const Trace& trace, int w) {
    std::vector<Peak> peaks;
    const int32_t n = lastSample(trace);
    if (w < 1 || n < 2 * w + 1) return peaks;
    double sum = 0;
    int32_t summed = 0; // samples added to sum so far
    auto v = [&](int32_t s) { return reading(trace[static_cast<std::size_t>(s)]); };
    for (int32_t s = w; s <= n - w && peaks.size() < kMaxRuns; s += 5) {
        if (!(v(s - w) < v(s) && v(s + w) < v(s))) continue;
        bool higherAhead = false;
        for (int32_t a = s + 5; a <= std::min(s + 2 * w, n - w); a += 5)
            if (v(a) > v(s)) {
                higherAhead = true;
                break;
            }
        if (higherAhead) continue;
        int32_t best = s;
        for (int32_t a = std::max(1, s - w); a <= std::min(n, s + w); ++a)
            if (v(a) > v(best)) best = a;
        // `sum` is a running total of the readings from sample 1 to each peak. It only grows,
        // because the next search starts 2w past the peak and every later peak lies beyond the one
        // before.
        while (summed < best)
            sum += v(++summed);
        peaks.push_back({best, trace[static_cast<std::size_t>(best)], sum});
        s = best + 2 * w - 5; // the loop adds the last 5
    }
    return peaks;
}

std::vector<RunSpan> findPulls(const Trace& recorded, const Trace& wot, double period, int step) {
    std::vector<RunSpan> pulls;
    // A single spike would become a peak of its own: the peaks are sought on a despiked copy.
    std::vector<int16_t> samples;
    samples.reserve(recorded.size());
    for (int32_t v : recorded)
        samples.push_back(static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767)));
    despikeSamples(samples, false);
    const Trace rpm(samples.begin(), samples.end());
    const int32_t n = lastSample(rpm);
    if (n < 2 || !(period > 0)) return pulls;
    step = std::max(step, 1);
    // The half window is 45 full-rate samples expressed in loaded samples, rounded to a multiple
    // of 5 and at least 5. Step 1 gives 45, step 2 gives 25, and step 4 gives 10.
    const int w = std::max(5, 5 * static_cast<int>(std::floor(45.0 / step / 5 + 0.5)));
    const std::vector<Peak> peaks = findPeaks(rpm, w);
    const double loaded = period * step;
    int32_t previous = 1;
    for (const Peak& peak : peaks) {
        // Start of the acceleration: with a WOT switch the moment it closed before the peak;
        // otherwise the last sample before the peak within 1 % of the lowest reading since the
        // previous pull, which is where the RPM leaves its steady value.
        int32_t start = 0;
        if (!wot.empty()) {
            int32_t s = peak.sample;
            // Walks back from the peak through the closed stretch of the WOT row, without going
            // past the previous peak. When the switch is open at the peak itself, start stays 0
            // and the RPM-based search below takes over.
            while (s > previous && at(wot, s) > 0 && at(wot, s) != kNoReading)
                --s;
            if (s < peak.sample) start = s + 1;
        }
        if (start == 0) {
            double low = std::numeric_limits<double>::max();
            int32_t lowSample = previous;
            // The lowest reading between the previous peak and this one. On equal values the later
            // sample wins, so the search starts from the end of a flat floor.
            for (int32_t s = previous; s < peak.sample; ++s)
                if (rpm[static_cast<std::size_t>(s)] != kNoReading &&
                    reading(rpm[static_cast<std::size_t>(s)]) <= low) {
                    low = reading(rpm[static_cast<std::size_t>(s)]);
                    lowSample = s;
                }
            // Start of the acceleration, in two steps. Walking back from the peak, first to the
            // last sample still within 0.1 of the pull's rise above the lowest reading: that
            // passes over a flat stretch inside the pull (an engine held at converter stall).
            // Then on back while the rise over a third of the half window stays above 0.3 of
            // the pull's mean rise: the drift at part throttle before a pull is much slower
            // than the pull, and the window rides over the odd flat or noisy sample.
            const double rise = reading(peak.value) - low;
            int32_t s = peak.sample;
            // Example: low 2000, peak 6000 and rise 4000 walk back while the reading stays above
            // 2400. With w = 45 the second walk compares samples 15 apart.
            while (s > lowSample && reading(at(rpm, s)) > low + 0.1 * rise)
                --s;
            const double mean = rise / std::max<int32_t>(1, peak.sample - lowSample);
            const int32_t span = std::max(5, w / 3);
            while (s - span >= lowSample &&
                   reading(at(rpm, s)) - reading(at(rpm, s - span)) >= 0.3 * mean * span)
                --s;
            start = s;
        }
        // A peak that does not rise over its start by a fifth is idle wobble, not a pull.
        const double rise = reading(peak.value) - reading(at(rpm, start));
        // The pull span is converted to full-rate samples with the same (s − 1) · step + 1 mapping
        // as the times.
        if (rise > 0.2 * reading(peak.value) && peak.sample > start) {
            const int32_t begin = (start - 1) * step + 1, end = (peak.sample - 1) * step + 1;
            pulls.push_back(span((start - 1) * loaded, (peak.sample - 1) * loaded, begin, end));
        }
        previous = peak.sample;
    }
    return pulls;
}

// Prepares an RPM trace in place for lapsFromPeaks. It clears held values, measures noise, then
// applies a five-sample mean. The noise statistics are returned; the trace itself is the smoothed
// result.
LapFilterStats FILTERFORLAP(Trace& trace) {
    LapFilterStats stats;
    const int32_t n = lastSample(trace);
    if (n < 1) return stats;
    trace[0] = 0;
    // A value held by the logger after a drop-out. The sample before is judged as recorded, so
    // that clearing one held value does not clear the good data after it as well.
    const Trace recorded = trace;
    for (int32_t s = 1; s <= n; ++s) {
        // Example: 0, 1500, 1500, 1500, 1480 clears the three 1500s. 1480 stays, because the
        // recorded sample before it is 1500.
        if (trace[static_cast<std::size_t>(s)] > 700 &&
            recorded[static_cast<std::size_t>(s - 1)] <= 0) {
            const int32_t held = trace[static_cast<std::size_t>(s)];
            while (s <= n && trace[static_cast<std::size_t>(s)] == held)
                trace[static_cast<std::size_t>(s++)] = 0;
            --s;
        }
    }
    int steps = 0, noisy = 0;
    double changeSum = 0;
    for (int32_t s = 2; s <= n; ++s) {
        const int32_t prev = trace[static_cast<std::size_t>(s - 1)],
                      cur = trace[static_cast<std::size_t>(s)];
        if (prev <= 0 || cur <= 0) continue;
        ++steps;
        // The relative step between neighbours. prev 1000 and cur 1100 give |1 − 0.909| ≈ 0.091,
        // which counts as noisy. Pairs with a value at or below zero are left out of both counts.
        const double d = std::abs(1 - static_cast<double>(prev) / cur);
        if (cur > 300 && d > 0.05) {
            ++noisy;
            changeSum += d;
        }
    }
    if (steps > 0) stats.noisyFraction = static_cast<double>(noisy) / steps;
    if (noisy > 0) stats.meanChange = changeSum / noisy;
    // Five-sample mean; zeros stay zero and a missing sample blanks its neighbourhood.
    const Trace in = trace;
    // Samples 1, 2, n − 1 and n keep their values. Capping the sum at 160000 keeps every mean at
    // or below 32000.
    for (int32_t s = 3; s <= n - 2; ++s) {
        const int32_t c = in[static_cast<std::size_t>(s)];
        if (c == 0) continue;
        bool missing = false;
        double sum = 0;
        for (int32_t a = s - 2; a <= s + 2; ++a) {
            if (in[static_cast<std::size_t>(a)] == kNoReading) missing = true;
            sum += in[static_cast<std::size_t>(a)];
        }
        if (missing) {
            trace[static_cast<std::size_t>(s)] = kNoReading;
            continue;
        }
        sum = std::min(sum, 32000.0 * 5);
        trace[static_cast<std::size_t>(s)] = static_cast<int32_t>(std::floor(0.2 * sum));
    }
    return stats;
}

std::vector<RunSpan> lapsFromPeaks(const Trace& smoothed, double period, double typicalLap,
                                   int step) {
    std::vector<RunSpan> laps;
    step = std::max(step, 1);
    const double loaded = period * step;
    if (!(loaded > 0) || !(typicalLap > 0)) return laps;
    // The half window: a tenth of the typical lap, so that one lap holds several windows.
    const int w =
        std::max(5, 5 * static_cast<int>(std::floor(typicalLap * 0.1 / loaded / 5 + 0.5)));
    std::vector<Peak> peaks = findPeaks(smoothed, w);
    if (peaks.size() < 4) return laps;
    int32_t highest = 0;
    for (const Peak& p : peaks)
        highest = std::max(highest, p.value);
    std::vector<Peak> kept;
    // Lowers the threshold by 0.05 from 0.95 of the highest peak until at least four peaks lie
    // strictly above it. When the highest peak is too low for 0.95 of it to reach 10, no threshold
    // is tried and no laps result.
    for (double f = 0.95; f * highest >= 10; f -= 0.05) {
        kept.clear();
        for (const Peak& p : peaks)
            if (p.value > f * highest) kept.push_back(p);
        if (kept.size() >= 4) break;
    }
    if (kept.size() < 4) return laps;
    // A boundary follows the last one by 0.9 … 1.15 typical laps; a gap longer than 1.45 laps
    // (a pit stop, a missed peak) starts over from the peak after it.
    const Peak* open = &kept.front();
    // Example with a 60 s typical lap: a gap of 50 s skips that peak, 62 s closes a lap and moves
    // on, 75 s skips the peak, and 90 s moves on without a lap.
    for (std::size_t i = 1; i < kept.size() && laps.size() < kMaxRuns; ++i) {
        const double gap = (kept[i].sample - open->sample) * loaded;
        if (gap < 0.9 * typicalLap) continue;
        if (gap <= 1.15 * typicalLap)
            laps.push_back(
                span(0, gap, (open->sample - 1) * step + 1, (kept[i].sample - 1) * step + 1));
        else if (gap <= 1.45 * typicalLap)
            continue;
        open = &kept[i];
    }
    return laps;
}

// Only logger layouts with a run column per block get extra columns. Each block from 2 up to
// Channels (held within 1..5) adds one begin and one end position to each span, in block order.
void addBlockColumns(std::vector<RunSpan>& runs, const RawHeader& header) {
    if (!loggerLayout(header).runColumnPerBlock) return;
    const DatHeaderV1& h = header.v1;
    const int blocks = std::clamp<int>(h.Channels, 1, 5);
    const double rate1 = channelRate(header, 1);
    int64_t offset = 0;
    for (int b = 2; b <= blocks; ++b) {
        offset += b == 2 ? h.EngPts : b == 3 ? h.AxlePts : b == 4 ? h.WheelPts : h.EngPts;
        // The block's rate over block 1's rate. It is 1 when block 1's rate is not positive.
        const double ratio = rate1 > 0 ? channelRate(header, b) / rate1 : 1.0;
        for (RunSpan& r : runs) {
            if (r.beginSample.empty()) continue;
            auto place = [&](int32_t s) {
                // Example: begin 1001, ratio 0.5 and offset 40000 give llround(500.5) = 501, then
                // 40501, held within 0..2000000000.
                return static_cast<int32_t>(std::clamp<int64_t>(
                    std::llround(s * (ratio > 0 ? ratio : 1.0)) + offset, 0, 2000000000));
            };
            r.beginSample.push_back(place(r.beginSample.front()));
            r.endSample.push_back(place(r.endSample.front()));
        }
    }
}

// None, and any value outside the listed cases, gives "none".
const char* runSourceName(RunSource source) {
    switch (source) {
    case RunSource::Drag:
        return "drag";
    case RunSource::TransBrake:
        return "trans brake";
    case RunSource::LapMarker:
        return "lap marker";
    case RunSource::LapTimer:
        return "lap timer";
    case RunSource::RpmPattern:
        return "rpm pattern";
    case RunSource::Pulls:
        return "pulls";
    case RunSource::Custom:
        return "custom";
    case RunSource::None:
        break;
    }
    return "none";
}

// Block 1's rate; determineRuns derives the sample period from it.
int runSampleRate(const RawHeader& header) {
    return channelRate(header, 1);
}

namespace {

Trace loadTrace(const RawData& data, int row) {
    // The zero ahead of the samples makes sample 1 land at index 1, which every detector above
    // expects.
    Trace t{0};
    std::vector<int16_t> samples = data.samples(row, 0, data.sampleCount(row));
    t.reserve(samples.size() + 1);
    for (int16_t v : samples)
        t.push_back(v);
    return t;
}

// Rows outside 1..kChannelRows count as unused and are not indexed.
bool used(const TestRecord& test, int row) {
    return row >= 1 && row <= kChannelRows &&
           test.channels[static_cast<std::size_t>(row)].used != 0;
}

const std::string& sensorText(const TestRecord& test, int row) {
    return test.channels[static_cast<std::size_t>(row)].sensorCalibration;
}

// Timer and lap-marker rows are chosen when their trimmed sensor text starts with '2'.
bool beginsWith2(const std::string& text) {
    std::string t = trim(text);
    return !t.empty() && t[0] == '2';
}

// The first-generation trans-brake or lap-marker row: the beacon block with the header's marker;
// 0 when there is none.
int beaconMarkerRow(const TestRecord& test) {
    const int row = loggerLayout(test.rawHeader).beaconRow;
    const bool marker = isLapBeaconRow(test.rawHeader, row) &&
                        contains(sensorText(test, row), "Trans Br") &&
                        test.rawHeader.v1.Channels >= row;
    return marker ? row : 0;
}

int wotRow(const TestRecord& test) {
    const RowRange rows = loggerLayout(test.rawHeader).wotRows;
    for (int row = rows.first; row <= rows.last; ++row)
        if (used(test, row) && contains(sensorText(test, row), "WOT Switch")) return row;
    return 0;
}

// Cancel or a blank answer gives 0, and the caller then finds no RPM-pattern laps. A number
// outside 10..500 explains the range and asks again.
double askTypicalLap(UserDialogs& dialogs) {
    for (;;) {
        std::optional<std::string> answer =
            dialogs.input("Enter the typical lap time for this data set.\nEnter a time between 10 "
                          "and 500 seconds.",
                          "adlsfj", " ");
        if (!answer || trim(*answer).empty()) return 0;
        const double t = numberAtStart(*answer);
        if (t >= 10 && t <= 500) return t;
        dialogs.inform("Enter a typical lap time in seconds between 10 and 500 seconds.");
    }
}

} // namespace

DetectResult determineRuns(TestRecord& test, const Preferences& preferences, ApplicationType type,
                           UserDialogs& dialogs, const DetectOptions& options) {
    DetectResult result;
    const RawHeader& header = test.rawHeader;
    const RawData data = rawDataOf(test);
    const int rate = runSampleRate(header);
    // Only what the file holds: a header that claims more would place runs past the data.
    const auto samples = static_cast<int32_t>(std::min<int64_t>(data.sampleCount(1), INT32_MAX));
    const double period = rate > 0 ? 1.0 / rate : 0.0;
    std::vector<RunSpan> runs;
    // Returns before anything else is touched, so the test's existing run table stays.
    if (period <= 0 || samples <= 0) {
        // Nothing to find runs in: the run file the test has stays as it is.
        dialogs.inform("The raw data file of " + test.testBaseName() +
                       " holds no usable samples, so its runs were not determined.");
        result.unusable = true;
        return result;
    }

    int dataType = static_cast<int>(test.specNumber(section::TestConditions, test_spec::DataType));
    // An out-of-range Type of Run is rewritten to Custom in the test and marks it changed, before
    // any detection is tried.
    if (dataType < data_type::DragRuns || dataType > data_type::Custom) {
        dialogs.inform("The CRITICAL 'Type of Run' spec was not set correctly, and will therefore "
                       "be set to 'Custom'.");
        dataType = data_type::Custom;
        test.setSpecValue(section::TestConditions, test_spec::DataType,
                          std::to_string(data_type::Custom));
        test.testChanged = true;
    }
    const bool dyno = type == ApplicationType::Dyno;
    const SpeedChannels roles = assignChannelRoles(test, preferences, type, {}, true);
    showNotices(dialogs, roles.notices);
    // Row 1 is the fallback when no drive row is assigned; the drag code treats row 1 as an engine
    // trace.
    const int traceRow = roles.driveRow > 0 ? roles.driveRow : 1;

    {
        // Drag detection is never used for dyno tests; their drag data goes to the pull branch
        // below.
        if (dataType == data_type::DragRuns && !dyno) {
            DragParams p;
            p.period = period;
            p.minRunTime = minimumRunTime(preferences[pref::MinimumEt]);
            p.transBrake = beaconMarkerRow(test) != 0;
            // An engine idles at the start line, so it shows no launch; a logger with an
            // undriven wheel but no drive row times the pass from that wheel instead.
            const bool wheelOnly = roles.driveRow == 0 && roles.otherWheelRow > 0;
            const int dragRow = wheelOnly ? roles.otherWheelRow : traceRow;
            p.engineTrace = dragRow == 1;
            const Trace drive = loadTrace(data, dragRow);
            Trace second{0};
            if (p.transBrake) {
                second = loadTrace(data, 3);
            } else if (roles.otherWheelRow > 0 && !wheelOnly) {
                second = loadTrace(data, roles.otherWheelRow);
                p.undrivenRow = second.size() > 1;
                p.noSlipPercent = roles.noSlipPercent;
            }
            // Speed per RPM from the tire radius. A radius of 14 gives 2 · 3.1416 · 14 / 12 / 60 ≈
            // 0.122, and × 0.68 ≈ 0.083.
            double fps = 2 * 3.1416 *
                         (wheelOnly ? roles.undrivenTireRadius : roles.drivenTireRadius) / 12 / 60;
            if (dragRow != 1 && sensorText(test, dragRow).rfind("Driv", 0) == 0 &&
                roles.driveRatio != 0)
                fps /= roles.driveRatio;
            p.mphPerRpm = 0.68 * fps;
            runs = findDragRuns(drive, second, p);
            result.source = p.transBrake ? RunSource::TransBrake : RunSource::Drag;
        } else if (dataType == data_type::CircleTrack || dataType == data_type::RoadCourse) {
            bool timerTried = false;
            if (header.secondGeneration) {
                // Only the first used timer row whose text starts with '2' is tried. An empty one
                // still ends the search, so neither markers nor RPM patterns are tried, and the
                // pieces fallback applies.
                for (int row = kFirstTimerRow; row <= kFirstTimerRow + 1 && !timerTried; ++row) {
                    if (!used(test, row) || !beginsWith2(sensorText(test, row))) continue;
                    std::vector<float> stamps = data.timerValues(row);
                    timerTried = true;
                    if (stamps.empty()) {
                        dialogs.inform("You've asked for a Lap Timer to be used on Timer Channel" +
                                       signedText(row - kFirstTimerRow + 1) +
                                       ", but no laps have been recorded on that channel.");
                        continue;
                    }
                    runs = lapsFromTimer(stamps, period, options.beaconCount, samples);
                    result.source = RunSource::LapTimer;
                }
            }
            int markerRow = 0;
            if (!timerTried) {
                const RowRange rows = loggerLayout(header).lapMarkerRows;
                for (int row = rows.first; row <= rows.last && markerRow == 0; ++row)
                    if (used(test, row) && beginsWith2(sensorText(test, row))) markerRow = row;
                if (markerRow == 0) markerRow = beaconMarkerRow(test);
            }
            if (markerRow != 0) {
                runs = lapsFromMarker(loadTrace(data, markerRow), period);
                result.source = RunSource::LapMarker;
            } else if (!timerTried && options.typicalLap != 0) {
                dialogs.inform(
                    "No Lap Timer signals were found.  Program will use wheel or Engine RPM to "
                    "find lap patterns to break data up into laps.  (If you have a Lap Timer "
                    "Beacon, it is recommended you get that system working for best accuracy.)");
                Trace trace = loadTrace(data, traceRow);
                FILTERFORLAP(trace);
                const double typical =
                    options.typicalLap > 0 ? options.typicalLap : askTypicalLap(dialogs);
                if (typical > 0) runs = lapsFromPeaks(trace, period, typical);
                result.source = RunSource::RpmPattern;
            }
        } else if (dataType == data_type::Accel || (dyno && dataType != data_type::Custom)) {
            const int wot = wotRow(test);
            runs = findPulls(loadTrace(data, 1), wot ? loadTrace(data, wot) : Trace{}, period);
            result.source = RunSource::Pulls;
        }
        // Every path that found nothing, including a dialog answered with cancel, ends with custom
        // pieces, so a usable file always gets at least one run.
        if (runs.empty()) {
            runs = customPieces(samples, period);
            result.source = RunSource::Custom;
        }
    }
    if (runs.size() > static_cast<std::size_t>(kMaxRuns)) runs.resize(kMaxRuns);
    addBlockColumns(runs, header);
    test.runs.runs = std::move(runs);
    test.runs.shortestRun = 1e9;
    test.runs.longestRun = 0;
    result.runCount = test.runs.runCount();
    // The table is written only when asked for and refuseSuppliedTest allows it. `written` is true
    // only for a non-empty path and a zero return from writeRunTable.
    if (options.writeFile && !refuseSuppliedTest(test, dialogs)) {
        std::string path = runTablePath(test);
        if (!path.empty()) result.written = writeRunTable(test.runs, path) == 0;
    }
    const bool laps = result.source == RunSource::LapMarker ||
                      result.source == RunSource::LapTimer ||
                      result.source == RunSource::RpmPattern;
    // The fastest-lap offer needs a road-racing application, laps from markers, a timer or RPM
    // patterns, and a successful write.
    if (type == ApplicationType::RoadRacing && laps && result.written)
        offerFastestLap(test, dialogs);
    return result;
}

void offerFastestLap(TestRecord& test, UserDialogs& dialogs) {
    if (test.runs.runs.empty()) return;
    // Both values are trimmed text, so the question is skipped when the formatted shortest run
    // already matches the spec. The default answer is Yes.
    const std::string fastest = trim(formatNumber(test.runs.shortestRun, "####.##"));
    const std::string current =
        trim(test.specValue(section::TestConditions, test_spec::FastestLap));
    if (fastest == current) return;
    const std::string text = "Do you want the 'Fastest Lap' time for this run in 'Test "
                             "Conditions' set to:\n\n    " +
                             fastest + "\n\nIt is currently set to:\n\n    " +
                             (current.empty() ? std::string("(blank)") : current);
    if (dialogs.askYesNo(text, "Set 'Fastest Lap' Time to " + fastest + " ?", Answer::Yes)) {
        test.setSpecValue(section::TestConditions, test_spec::FastestLap, fastest);
        test.testChanged = true;
    }
}

std::optional<int> askBeaconCount(UserDialogs& dialogs) {
    for (;;) {
        std::optional<std::string> answer =
            dialogs.input("How many beacons were on the track (enter a number between 2 and 6)?",
                          "How Many Beacons", "2");
        if (!answer || trim(*answer).empty()) return std::nullopt;
        const std::string t = trim(*answer);
        const double v = numberAtStart(t);
        // Only a single character from 2 to 6 is accepted, so "3.0" asks again. This matches the
        // 2..6 range that lapsFromTimer honours.
        if (t.size() == 1 && v >= 2 && v <= 6) return static_cast<int>(v);
        dialogs.inform("Enter a number from 2 to 6, or click on Cancel to stop this process.");
    }
}

} // namespace kvl
