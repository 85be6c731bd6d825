#pragma once
// The calculation engine: from a request to the filled output table. The samples of the run are
// read from the raw data file, every column is computed at its channel's own rate on one time base,
// then brought onto the x axis (a time grid, RPM bins, distance, or the rows of a report).

#include "calc/output_table.hpp"
#include "calc/segment_times.hpp"
#include "processing/speed_channels.hpp"

namespace kvl {

struct Workspace;

// Plot-type codes of the calculated quantities.
namespace calc_code {
inline constexpr int EngineRpm = 1, UndrivenRpm = 2, DriveRpm = 3, VehicleMph = 4, AccelGs = 5,
                     Torque = 6, Power = 7, MeasuredRatio = 8, WheelSlip = 9, RatioSlip = 10,
                     NegativeSlip = 11, Distance = 12, RunNumber = 13, Gear = 14, RunTime = 15,
                     CorrectedTorque = 16, CorrectedPower = 17, ReducedTorque = 18,
                     ReducedPower = 19, ReducedCorrectedTorque = 20, ReducedCorrectedPower = 21,
                     BrakeSpecificFuel = 23, FuelFlow = 24;
}

// Fills `table` for the request (PREPMAKEOUT first). `slip` is the factor time-slip matching
// holds. False when no output could be made; the user has been told why.
bool calculateOutput(Workspace& ws, OutputRequest& request, OutputTable& table,
                     const TimeSlipFactor& slip = {});

// The segment time analysis of a run at the given distances (feet), the undriven tire radius
// corrected by `slip`; no rows when the run cannot be analysed.
std::vector<SegmentTimeRow> segmentTimesOfRun(Workspace& ws, int runNumber,
                                              const std::vector<double>& distances,
                                              const TimeSlipFactor& slip);

} // namespace kvl
