#pragma once
// ConvSingleDynoRPM: the engine-to-dyno speed ratio, and engine RPM rewritten from dyno RPM.

#include "base/notices.hpp"

#include <cstdint>
#include <vector>

namespace kvl {

// Samples by data row (index 0 unused), as read from the raw data file.
using SampleRows = std::vector<std::vector<int16_t>>;

inline constexpr int kMaxConvertedRpm = 32167;

struct DynoRatioInputs {
    int dynoType = 0;         // dyno specs: 0 direct drive ... 4 chassis without engine RPM
    double dynoGearRatio = 0; // engine types 1 and 2
    double rollSize = 0;      // chassis dynos: the roll ...
    double tireSize = 0;      // ... and the drive tire, both diameters (or both radii)
    double finalDrive = 0, transmissionRatio = 0;
    bool torqueAtRollers = false; // preference "Tq at dyno rollers (not corr ...)"
    bool dynoRpmOnEngine = false; // from the channel roles
    bool engineAlreadyConverted = false;
    bool halfRateRewrite = false; // the compatibility preference and logger setting both 1
};

struct DynoRatio {
    double ratio = 1; // engine revolutions per dyno revolution
    double engineMultiplier = 1;
    double inverseRatio = 1;
    double powerConstant = 5252; // HP = torque · engine RPM / powerConstant
    double inverseSquare = 1;
    bool engineRewritten = false;
    Notices notices;
};

// With `convert`, also rewrites the engine row (row 1) from the dyno row for samples 0..count-1.
// Notices: the 32,000 RPM limit once per call; "Error in ConvSingleDynoRPM " for a missing
// dyno row or rows shorter than `count`.
DynoRatio ConvSingleDynoRPM(SampleRows& rows, bool convert, int dynoRow, int count,
                            const DynoRatioInputs& inputs);

} // namespace kvl
