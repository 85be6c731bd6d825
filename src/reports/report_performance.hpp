#pragma once
// The Performance Summary: the figures a racer compares passes, laps or pulls by, one block per
// run (or lap) of the test, shown as text instead of the grid.
//
// Each block holds
//  - the run's time: its span in the run table (the lap time in the lap-based type);
//  - for each distance of the test's segment list: the observed and the weather-corrected time
//    from the start and the average speed over the segment, the last one being the trap speed
//    (left out when the list is empty, as it usually is on the dyno);
//  - the peak torque and peak power of the report's own columns with the x they occur at, where
//    the report has such columns.

#include "calc/segment_times.hpp"
#include "reports/report_single.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kvl {

struct Workspace;

bool isPerformanceSummary(const std::string& reportName);

// A Comparison Report holds the Performance Summary of every compared test, one after the other,
// so passes of different tests read side by side in the same layout; the grid compares the
// report's columns as any multiple-test report does.
bool isComparisonReport(const std::string& reportName);
inline constexpr const char* kComparedTestsSeparator = "----------------------------";

struct PerformanceRun {
    int number = 0;
    double time = 0;
    std::vector<SegmentTimeRow> segments;
    std::string xHeading; // of the report the peaks were found in
    std::optional<ReportPeak> torquePeak, powerPeak;
};

struct PerformanceSummary {
    std::string testName;
    bool laps = false;
    std::vector<PerformanceRun> runs;
};

std::string performanceSummaryText(const PerformanceSummary& summary);

// The report of one run of the current test; nothing when it cannot be computed.
using RunReportMaker = std::function<std::optional<SingleTestReport>(int runNumber)>;

// Every run of the current test, its peaks from `reportOfRun`; segments at `segmentFeet`, empty
// taking the test's segment list.
PerformanceSummary performanceSummary(Workspace& ws, const RunReportMaker& reportOfRun,
                                      std::vector<double> segmentFeet = {});

} // namespace kvl
