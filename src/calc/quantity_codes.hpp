#pragma once
// The codes of the calculated quantities a plot type asks for (a negative code -k is the data of
// channel-table row k + 1 instead), with what each computes and its units.

#include "formats/application_type.hpp"

#include <optional>
#include <string>
#include <vector>

namespace kvl {

namespace calc_code {
inline constexpr int EngineRpm = 1, UndrivenRpm = 2, DriveRpm = 3, VehicleMph = 4, AccelGs = 5,
                     Torque = 6, Power = 7, MeasuredRatio = 8, WheelSlip = 9, RatioSlip = 10,
                     NegativeSlip = 11, Distance = 12, RunNumber = 13, Gear = 14, RunTime = 15,
                     CorrectedTorque = 16, CorrectedPower = 17, ReducedTorque = 18,
                     ReducedPower = 19, ReducedCorrectedTorque = 20, ReducedCorrectedPower = 21,
                     BrakeSpecificFuel = 23, FuelFlow = 24;
} // namespace calc_code

struct QuantityCode {
    int code = 0;
    std::string name;
    std::string unit; // empty for a count or a ratio
};

// Every calculated quantity in code order, as the application type computes it; torque and power
// in the units of the "Torque/HP Output" preference.
std::vector<QuantityCode> quantityCodes(ApplicationType type, int torqueUnitsPreference);

// The quantity of a code; nothing when the code is none of them.
std::optional<QuantityCode> quantityCode(int code, ApplicationType type, int torqueUnitsPreference);

} // namespace kvl
