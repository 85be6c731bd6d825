/*
 * Derives the ratio of engine to dyno revolutions from the dyno settings, together with its
 * inverse, its inverse square, the engine multiplier and the power constant. When asked, it
 * overwrites the engine row (row 1) with the dyno row times that ratio. engineRatio chooses the
 * ratio by dyno type; ConvSingleDynoRPM fills the DynoRatio, returns early in each case where no
 * rewrite applies, and reports errors as notices.
 */
#include "processing/dyno_rpm.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace kvl {
namespace {

constexpr int16_t kMissing = -99;
// Error number 9 alone gets the " Subscript out of range" suffix in errorText.
constexpr int kErrSubscript = 9;

const char* kTooHigh =
    "Based on the Dyno Type you have selected, you have requested Engine RPM to be calculated "
    "from Dyno RPM and total gear ratio.  However, this has produced calculated Engine RPMs "
    "greater than 32,000, which the program does not allow. Please check these settings for "
    "accurate data.";

std::string errorText(int number) {
    return "Error in ConvSingleDynoRPM " + std::to_string(number) +
           (number == kErrSubscript ? " Subscript out of range" : "");
}

double engineRatio(const DynoRatioInputs& in) {
    // Types above 2 use finalDrive·transmission·roll/tire when all four are positive and torque is
    // not at the rollers. For example, 3.5·1·10/25 = 1.4; otherwise the ratio is 1.
    if (in.dynoType > 2) {
        if (in.rollSize > 0 && in.finalDrive > 0 && in.transmissionRatio > 0 && in.tireSize > 0 &&
            !in.torqueAtRollers)
            return in.finalDrive * in.transmissionRatio * in.rollSize / in.tireSize;
        return 1;
    }
    // Types 1 and 2 take the dyno gear ratio unchecked; type 0 and negative types get 1.
    if (in.dynoType == 1 || in.dynoType == 2) return in.dynoGearRatio;
    return 1;
}

} // namespace

DynoRatio ConvSingleDynoRPM(SampleRows& rows, bool convert, int dynoRow, int count,
                            const DynoRatioInputs& inputs) {
    DynoRatio out;
    out.ratio = engineRatio(inputs);
    // Without convert, only ratio is set, and it is not corrected; every other field keeps its
    // default.
    if (!convert) return out;
    // A ratio that is not positive cannot relate two speeds.
    if (!(out.ratio > 0) || !std::isfinite(out.ratio)) out.ratio = 1;
    const double r = out.ratio;
    out.inverseRatio = 1 / r;
    out.inverseSquare = 1 / (r * r);
    // When the dyno row is row 1 without dynoRpmOnEngine, or a row beyond 5, the multiplier and
    // power constant keep their defaults.
    if ((dynoRow == 1 && !inputs.dynoRpmOnEngine) || dynoRow > 5) return out;

    if (dynoRow < 1) {
        out.notices.push_back(
            {errorText(kErrSubscript) +
             "\n\nYou have requested that Engine RPM be calculated from Dyno Wheel RPM, "
             "but it appears you have not set one of the Korvalog channels to a Dyno "
             "Wheel RPM."});
        return out;
    }
    out.engineMultiplier = r;
    // Example: with a ratio of 2 the power constant is 2626, because the torque relates to dyno
    // RPM.
    out.powerConstant = 5252 / r;
    // Row 1 already holds engine RPM, so no scaling applies.
    if (dynoRow == 1) {
        out.engineMultiplier = 1;
        out.powerConstant = 5252;
    }
    // No rewrite happens here, and engineRewritten stays false.
    if (inputs.engineAlreadyConverted || count <= 0) return out;
    if (rows.size() <= static_cast<std::size_t>(dynoRow) || rows.size() < 2) {
        out.notices.push_back({errorText(kErrSubscript)});
        return out;
    }
    const std::vector<int16_t>& dyno = rows[static_cast<std::size_t>(dynoRow)];
    std::vector<int16_t>& engine = rows[1];
    // With the half-rate setting the factor is halved, for example 2.5 becomes 1.25.
    const double factor = inputs.halfRateRewrite ? r * 0.5 : r;
    bool warned = false;
    const std::size_t n = static_cast<std::size_t>(count);
    for (std::size_t j = 0; j < n; ++j) {
        if (j >= dyno.size() || j >= engine.size()) {
            out.notices.push_back({errorText(kErrSubscript)});
            break;
        }
        if (dyno[j] == kMissing) continue;
        // Missing dyno samples leave the engine sample as it was. Example: a dyno reading of 1500
        // at factor 2.5 becomes 3750.
        double value = std::round(dyno[j] * factor);
        if (value > 32767 || value < -32768) {
            if (!warned) out.notices.push_back({kTooHigh});
            warned = true;
        }
        // Values are clamped to -32768 … kMaxConvertedRpm before narrowing to int16.
        value = std::clamp(value, -32768.0, static_cast<double>(kMaxConvertedRpm));
        engine[j] = static_cast<int16_t>(value);
    }
    out.engineRewritten = true;
    return out;
}

} // namespace kvl
