#pragma once
// One test's computed report table as the grid of the Report Screen: headings, the x column in
// its format, the starting time, the averaging range and the peaks of torque and power.

#include "base/notices.hpp"
#include "calc/output_table.hpp"
#include "reports/report_grid.hpp"

#include <optional>
#include <string>

namespace kvl {

enum class ReportShape {
    Increments, // one row per time, RPM, distance or speed increment
    LapSummary, // one row per lap
    DragSegments,
    LapSegments,
};

struct SingleReportOptions {
    ReportShape shape = ReportShape::Increments;
    bool dyno = false;
    bool dragRacing = false;
    double startingTime = 0;
    bool clockTimes = true; // the first time-format choice
    // The averaging range, when asked for (report type 0 only).
    std::optional<std::pair<double, double>> averagingRange;
    std::string torqueWord = "Tq", powerWord = "HP";
    std::string torqueFormat = "######0";
};

// A column's peak: the largest positive value of a torque or power column.
struct ReportPeak {
    std::string heading;
    std::string value; // as the cell shows it, without " Pk"
    std::string x;
    double number = 0; // the value itself
};

struct SingleTestReport {
    ReportGrid grid;
    std::optional<ReportPeak> torquePeak, powerPeak; // the first column of each with a peak
    Notices notices;
};

std::string xHeading(const OutputTable& table, const SingleReportOptions& options);

// The format of a data column by its heading.
CellFormat dataFormat(const std::string& heading, const SingleReportOptions& options);

SingleTestReport buildSingleTestReport(const OutputTable& table,
                                       const SingleReportOptions& options);

} // namespace kvl
