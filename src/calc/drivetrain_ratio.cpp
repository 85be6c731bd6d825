/*
 * Turns paired engine and drive RPM rows into three columns: the measured overall ratio, the slip
 * against the current gear's expected ratio, and the gear number. expectedRatios builds each
 * gear's reference ratio from the specs, and gearWindow sets how far ahead the gear finder looks.
 * drivetrainRatios takes a three-sample mean of the measured ratio, then walks the samples once,
 * carrying the current gear from one sample to the next. Missing samples are marked −99 and stay
 * −99.
 */
#include "calc/drivetrain_ratio.hpp"

#include <algorithm>
#include <cmath>

namespace kvl {

namespace {

// The missing-sample mark, the same −99 the input rows carry; every column is prefilled with it
// and it is tested by exact equality.
constexpr double kMissing = -99;
// A reading matches an expected ratio within 5 %, and three look-ahead means agree when the
// largest is at most 5 % above the smallest.
constexpr double kTolerance = 0.05;

bool isReading(double v) {
    return v != kMissing && std::isfinite(v);
}

double relativeDifference(double value, double reference) {
    return reference != 0 ? (value - reference) / reference : 0;
}

} // namespace

std::vector<double> expectedRatios(const DrivetrainSpecs& specs) {
    const double conversion = std::isfinite(specs.driveConversion) ? specs.driveConversion : 0;
    if (specs.dynoBuild) return {conversion};
    const double extra = specs.extraReduction > 0 && std::isfinite(specs.extraReduction)
                             ? specs.extraReduction
                             : 1.0;
    std::vector<double> ratios;
    for (double gear : specs.gearRatios) {
        // Example: gear 2.5, conversion 4.1 and no extra reduction give 10.25, and an automatic
        // gives 10.66. A non-finite gear gives 0, which withinTolerance never matches.
        double r = std::isfinite(gear) ? gear * conversion * extra : 0;
        if (specs.automatic) r *= 1.04;
        ratios.push_back(r);
    }
    return ratios;
}

int gearWindow(double samplePeriod) {
    if (!(samplePeriod > 0) || !std::isfinite(samplePeriod)) return 1;
    // Rounds 0.2 s to whole samples: a 0.01 s period gives floor(20.5) = 20, and a 0.5 s period
    // gives 0, which is raised to 1.
    const double d = std::floor(0.5 + 0.2 / samplePeriod);
    return d < 1 ? 1 : (d > 1e6 ? 1000000 : static_cast<int>(d));
}

DrivetrainColumns drivetrainRatios(std::span<const double> engineRpm,
                                   std::span<const double> driveRpm, double samplePeriod,
                                   const DrivetrainSpecs& specs, double ratioFactor,
                                   double slipFactor, double gearFactor) {
    const std::size_t n = std::min(engineRpm.size(), driveRpm.size());
    // With half-rate ignition the engine row is doubled before it is divided by the drive row.
    const double half = specs.halfRateIgnition ? 2.0 : 1.0;

    // Measured ratio per sample, then the mean of the last three readings (× 0.333 as the sum of
    // three; fewer at the start of the data).
    std::vector<double> measured(n, kMissing), mean(n, kMissing);
    for (std::size_t i = 0; i < n; ++i) {
        const double e = engineRpm[i], d = driveRpm[i];
        if (!isReading(e) || !isReading(d)) continue;
        measured[i] = d == 0 ? 0 : half * e / d;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (measured[i] == kMissing) continue;
        double sum = 0;
        int count = 0;
        for (std::size_t k = 0; k < 3 && k <= i; ++k)
            if (measured[i - k] != kMissing) sum += measured[i - k], ++count;
        // count is at least 1 because sample i is present. Example: 3.0, 3.1 and 3.2 give 9.3 ×
        // 0.333 ≈ 3.097.
        mean[i] = count == 3 ? sum * 0.333 : sum / count * 0.999;
    }

    const std::vector<double> expected = expectedRatios(specs);
    const std::size_t window = static_cast<std::size_t>(gearWindow(samplePeriod));
    auto withinTolerance = [](double value, double reference) {
        return reference != 0 && std::abs(relativeDifference(value, reference)) <= kTolerance;
    };
    // The gear whose expected ratio `value` matches: the smallest relative difference, or for an
    // automatic the largest positive one (the converter only lets the engine run ahead).
    auto gearFor = [&](double value) -> int {
        int best = -1;
        double bestDifference = 0;
        for (std::size_t g = 0; g < expected.size(); ++g) {
            if (!withinTolerance(value, expected[g])) continue;
            const double diff = relativeDifference(value, expected[g]);
            const bool better =
                best < 0 || (specs.automatic ? diff > bestDifference
                                             : std::abs(diff) < std::abs(bestDifference));
            if (better) best = static_cast<int>(g), bestDifference = diff;
        }
        return best;
    };

    DrivetrainColumns out;
    out.overallRatio.assign(n, kMissing);
    out.slipPercent.assign(n, kMissing);
    out.gear.assign(n, kMissing);
    // Starts in first gear and keeps the last confirmed gear. Where i + 2·window reaches past n,
    // near the end of the data, the gear cannot change.
    int current = 0; // index into expected
    for (std::size_t i = 0; i < n; ++i) {
        const double m = mean[i];
        if (m == kMissing) continue;
        if (!expected.empty() && !withinTolerance(m, expected[static_cast<std::size_t>(current)])) {
            // Three readings d samples apart must agree before the gear changes.
            if (i + 2 * window < n) {
                const double a = mean[i], b = mean[i + window], c = mean[i + 2 * window];
                if (a != kMissing && b != kMissing && c != kMissing && a > 0 && b > 0 && c > 0) {
                    const double hi = std::max({a, b, c}), lo = std::min({a, b, c});
                    if (hi / lo - 1 <= kTolerance) {
                        const int g = gearFor((a + b + c) / 3);
                        if (g >= 0) current = g;
                    }
                }
            }
        }
        const double driveRatio = std::isfinite(specs.driveRatio) ? specs.driveRatio : 1.0;
        const double overall = std::clamp(driveRatio * m, 0.0, 40.0);
        double slip = 0;
        if (!expected.empty() && m != 0)
            slip = 100 * (1 - expected[static_cast<std::size_t>(current)] / m);
        slip = std::isfinite(slip) ? std::clamp(slip, -50.0, 100.0) : 0;
        out.overallRatio[i] = overall * ratioFactor;
        out.slipPercent[i] = slip * slipFactor;
        // Samples with a missing mean were skipped above, so they keep −99 in all three columns,
        // unscaled by the factors.
        out.gear[i] = expected.empty() ? 0 : (current + 1) * gearFactor;
    }
    return out;
}

} // namespace kvl
