#pragma once
// The best-segment table of a lap-based segment report: each segment's best time of all laps, the
// sum of the best segments as the ideal lap, and each lap's loss against the best.

#include "reports/report_grid.hpp"

namespace kvl {

// `laps`: row 0 headings, one row per segment, column 0 the segment's end, one column per lap.
ReportGrid bestSegmentTable(const ReportGrid& laps);

} // namespace kvl
