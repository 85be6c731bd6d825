#pragma once
// The codes of the calculated quantities a plot type asks for (a negative code -k is the data of
// channel-table row k + 1 instead).

namespace kvl {

namespace calc_code {
inline constexpr int EngineRpm = 1, UndrivenRpm = 2, DriveRpm = 3, VehicleMph = 4, AccelGs = 5,
                     Torque = 6, Power = 7, MeasuredRatio = 8, WheelSlip = 9, RatioSlip = 10,
                     NegativeSlip = 11, Distance = 12, RunNumber = 13, Gear = 14, RunTime = 15,
                     CorrectedTorque = 16, CorrectedPower = 17, ReducedTorque = 18,
                     ReducedPower = 19, ReducedCorrectedTorque = 20, ReducedCorrectedPower = 21,
                     BrakeSpecificFuel = 23, FuelFlow = 24;
} // namespace calc_code

} // namespace kvl
