/*
 * Gathers per-sample values into fixed-width RPM bins as sums and counts. rpmCurve then turns the
 * bins into a curve in this order: means times the multiplier, a drop-out threshold, the bin where
 * the curve starts, straight-line bridging of dips after it, and a cut to the first and last
 * filled bins. Bins 0 to 4 never enter the means, the threshold or the curve.
 */
#include "calc/rpm_bins.hpp"

#include <algorithm>
#include <cmath>

namespace kvl {

RpmBinLayout rpmBinLayout(int maxRows) {
    RpmBinLayout l;
    const int n = std::min(maxRows / 2, 1000);
    if (n < 10) return l;
    l.count = n;
    // The width is about 25000 / count, rounded to a multiple of 5. maxRows 400 gives 200 bins of
    // 125 RPM; maxRows 1000 gives 500 bins of 50 RPM.
    l.width = std::max(50, 5 * static_cast<int>(std::lround(25000.0 / n / 5)));
    return l;
}

RpmBins::RpmBins(const RpmBinLayout& layout) : layout_(layout) {
    // There are count + 1 slots, so the bin index count itself is valid.
    const auto size = static_cast<std::size_t>(std::max(0, layout.count) + 1);
    sum_.assign(size, 0);
    count_.assign(size, 0);
}

void RpmBins::add(double rpm, double value) {
    if (!std::isfinite(rpm) || !std::isfinite(value) || layout_.width <= 0) return;
    // At width 50, 1274 RPM rounds to bin 25.
    const double bin = rpm < 0 ? 0.0 : std::round(rpm / layout_.width);
    if (bin > layout_.count) return;
    const auto k = static_cast<std::size_t>(bin);
    sum_[k] += value;
    ++count_[k];
}

std::vector<double> binMeans(const RpmBins& bins, double multiplier) {
    std::vector<double> means(bins.sums().size(), 0);
    for (std::size_t k = 5; k < means.size(); ++k)
        if (bins.counts()[k] > 0) {
            const double m = bins.sums()[k] / bins.counts()[k] * multiplier;
            means[k] = std::isfinite(m) ? m : 0.0;
        }
    return means;
}

double dropOutThreshold(const std::vector<double>& means, bool brakeSpecific) {
    if (brakeSpecific) return 0.001;
    double sum = 0;
    int filled = 0;
    for (std::size_t k = 5; k < means.size(); ++k)
        if (means[k] != 0) sum += means[k], ++filled;
    // The threshold is half the mean of the non-zero bins, so its sign follows the column: a
    // decelerating column gives a negative threshold.
    return filled > 0 ? 0.5 * sum / filled : 0.0;
}

int curveStartBin(const std::vector<double>& v, bool wideStartSearch) {
    const int n = static_cast<int>(v.size()) - 1;
    auto at = [&](int k) { return k <= n ? v[static_cast<std::size_t>(k)] : 0.0; };
    // A start bin is non-zero and is followed by two non-zero bins, or, with the wide search, by
    // any one non-zero bin among the next four. The last five bins never start a curve.
    for (int k = 5; k <= n - 5; ++k) {
        if (at(k) == 0) continue;
        if (wideStartSearch) {
            if (at(k + 1) != 0 || at(k + 2) != 0 || at(k + 3) != 0 || at(k + 4) != 0) return k;
        } else if (at(k + 1) != 0 && at(k + 2) != 0) {
            return k;
        }
    }
    return -1;
}

void bridgeDropOuts(std::vector<double>& v, int start, double t, bool mirrored) {
    const int n = static_cast<int>(v.size()) - 1;
    if (start < 0) return;
    // In the mirrored walk (a slowing wheel) "smaller" means nearer zero.
    auto starts = [&](double value, double ref) {
        // A dip begins at a bin below 85% of the bin before it and at or under the threshold. When
        // mirrored, both tests flip so that nearer zero counts as lower.
        return mirrored ? value > 0.85 * ref && value >= t : value < 0.85 * ref && value <= t;
    };
    auto inside = [&](double value, double ref) {
        return mirrored ? value >= t && value >= 0.85 * ref : value <= t && value <= 0.85 * ref;
    };
    int k = start + 1;
    while (k <= n) {
        const double ref = v[static_cast<std::size_t>(k - 1)];
        if (!starts(v[static_cast<std::size_t>(k)], ref)) {
            ++k;
            continue;
        }
        int end = k + 1;
        while (end <= n && inside(v[static_cast<std::size_t>(end)], ref))
            ++end;
        if (end > n) return; // reaches the last bin: left as it is
        const double last = v[static_cast<std::size_t>(end)];
        const int span = end - (k - 1);
        // Draws a straight line from the bin before the dip to the first bin after it: 100 at bin
        // 9 and 90 at bin 12 give 96.7 and 93.3 at bins 10 and 11.
        for (int j = k; j < end; ++j)
            v[static_cast<std::size_t>(j)] = ref + (last - ref) * (j - (k - 1)) / span;
        k = end + 1;
    }
}

RpmCurve rpmCurve(const RpmBins& bins, const RpmCurveOptions& o) {
    RpmCurve curve;
    std::vector<double> v = binMeans(bins, o.multiplier);
    const double t = dropOutThreshold(v, o.brakeSpecific);
    // The walk is mirrored only for an acceleration column whose threshold came out negative.
    const bool mirrored = o.acceleration && t < 0;
    bridgeDropOuts(v, curveStartBin(v, o.wideStartSearch), t, mirrored);
    const int n = static_cast<int>(v.size()) - 1;
    auto at = [&](int k) { return k <= n ? v[static_cast<std::size_t>(k)] : 0.0; };
    int first = -1, last = -1;
    for (int k = 5; k <= n && first < 0; ++k) {
        // Three filled bins in a row mark the start; the mirrored case starts just after those
        // three.
        if (mirrored ? at(k) != 0 && at(k + 1) != 0 && at(k + 2) != 0
                     : at(k) > 0 && at(k + 1) > 0 && at(k + 2) > 0)
            first = mirrored ? k + 3 : k;
    }
    // The curve ends at the highest filled bin, scanning down from the top.
    for (int k = n; k >= 5 && last < 0; --k)
        if (mirrored ? at(k) != 0 : at(k) > 0) last = k;
    if (first < 0 || last < first) return curve;
    curve.xStart = static_cast<double>(first) * bins.layout().width;
    curve.xStep = bins.layout().width;
    curve.values.assign(v.begin() + first, v.begin() + last + 1);
    return curve;
}

} // namespace kvl
