#pragma once
// How each column of a lap summary goes with lap time: Pearson's r, and lap time fitted on the
// column as a straight line.

#include "reports/report_grid.hpp"

#include <optional>
#include <string>
#include <vector>

namespace kvl {

struct LapTimeCorrelation {
    // None when the column (or the lap time) does not vary: there is nothing to relate.
    std::optional<double> r;
    // Lap time = slope × value + intercept; none for a constant column.
    std::optional<double> slope, intercept;
};

LapTimeCorrelation correlateWithLapTime(const std::vector<double>& lapTimes,
                                        const std::vector<double>& values);

// Column 1 of the summary's rows against `column`; rows without both numbers are left out.
LapTimeCorrelation correlateColumn(const ReportGrid& summary, int column);

// Correlation with lap time is offered from the third column on.
inline constexpr int kFirstCorrelatedColumn = 2;
inline constexpr const char* kPickCorrelationColumn =
    "Click in one of the columns (other than the first 2 of Lap or Time) to select it to "
    "correlate with Lap Time.";

// The text of the correlation report; `now` as "hh:mm   mm/dd/yyyy".
std::string correlationReportText(const ReportGrid& summary, const std::string& testName,
                                  const std::string& now);

} // namespace kvl
