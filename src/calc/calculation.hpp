#pragma once
// The calculation engine: from a request to the filled output table. The samples of the run are
// read from the raw data file, every column is computed at its channel's own rate on one time base,
// then brought onto the x axis (a time grid, RPM bins, distance, or the rows of a report).

#include "calc/output_table.hpp"
#include "calc/quantity_codes.hpp"
#include "calc/segment_times.hpp"
#include "processing/speed_channels.hpp"

namespace kvl {

struct Workspace;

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
