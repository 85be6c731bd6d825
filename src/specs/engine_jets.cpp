#include "specs/engine_jets.hpp"

#include "calc/weather.hpp"

#include <cmath>

namespace kvl {
namespace {

// A size between a few steps of the iteration is found within 0.1 %; a size it cannot reach
// would otherwise run forever.
constexpr int kJetIterations = 100;
constexpr double kJetTolerance = 0.001;
// The share of a power valve's area that feeds like a jet's.
constexpr double kValveAreaShare = 0.4;

} // namespace

double jetSizeOfDiameter(double d) {
    if (!(d > 0)) return 0;
    return 75.1 + 4232 * d * d - 14990 * d * d * d - 1.6363 / d;
}

std::optional<double> jetDiameter(double size) {
    if (size == 0) return 0.0;
    if (!(size > 0) || !std::isfinite(size)) return std::nullopt;
    double d = 0.001 * size;
    for (int i = 0; i < kJetIterations; ++i) {
        double reached = jetSizeOfDiameter(d);
        if (!(d > 0) || !(reached > 0) || !std::isfinite(d)) return std::nullopt;
        if (std::abs(1 - reached / size) < kJetTolerance) return d;
        d *= size / reached;
    }
    return std::nullopt;
}

std::optional<double> jetAreaRatio(const WeatherResults& now, const WeatherResults& comparison) {
    const double p = now.pressure, e = now.vaporPressure;
    const double pc = comparison.pressure, ec = comparison.vaporPressure;
    if (!(now.airDensity > 0) || !(comparison.airDensity > 0)) return std::nullopt;
    double ratio = std::sqrt(now.airDensity / comparison.airDensity) * (pc - 0.378 * ec) * (p - e) /
                   ((pc - ec) * (p - 0.378 * e));
    if (!std::isfinite(ratio)) return std::nullopt;
    return ratio;
}

double powerValveDiameter(int position) {
    return position > 0 ? (position + 2) / 100.0 : 0.0;
}

JetSuggestion suggestJet(double comparisonJet, double comparisonValve, double valve,
                         std::optional<double> areaRatio, double currentJet) {
    std::optional<double> d = jetDiameter(comparisonJet);
    if (!areaRatio || !d) return {};
    double comparisonArea = kValveAreaShare * comparisonValve * comparisonValve + *d * *d;
    double area = std::max(0.0, *areaRatio * comparisonArea - kValveAreaShare * valve * valve);
    double size = std::floor(0.5 + jetSizeOfDiameter(std::sqrt(area)));
    // An area too small for any jet on the curve gives a negative size: no jet fits.
    if (!std::isfinite(size) || size < 0) return {};
    JetSuggestion s{static_cast<int>(size), JetColour::Plain};
    if (currentJet != 0) {
        double off = std::abs(size - currentJet) / std::abs(currentJet);
        s.colour = off > 0.03   ? JetColour::ChangedMuch
                   : off > 0.01 ? JetColour::Changed
                                : JetColour::Plain;
    }
    return s;
}

} // namespace kvl
