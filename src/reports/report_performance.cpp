/*
 * Turns the runs of the current test into the Performance Summary text. performanceSummary gathers
 * each run's time and segment rows, plus the peaks of that run's report, which the caller supplies
 * through a callback. performanceSummaryText then prints one block per run in fixed-width columns.
 * The run table is read here when the test was loaded without it.
 */
#include "reports/report_performance.hpp"

#include "base/text.hpp"
#include "calc/calculation.hpp"
#include "formats/spec_numbers.hpp"
#include "library/test_reading.hpp"
#include "library/workspace.hpp"

namespace kvl {
namespace {

constexpr double kFeetPerSecondToMph = 3600.0 / 5280.0;

// Right-aligned in `width` characters.
std::string cell(const std::string& text, std::size_t width) {
    // Text as wide as the column or wider gets one leading space in place of padding, so
    // neighbouring cells never touch. "Feet" in width 10 becomes six spaces and "Feet".
    return text.size() >= width ? " " + text : std::string(width - text.size(), ' ') + text;
}

// Unreached distances read -99.
std::string timeText(double seconds) {
    return seconds < 0 ? std::string("-") : formatNumber(seconds, "##0.000");
}

// The column's own heading tells corrected from observed.
std::string peakLine(const ReportPeak& peak, const std::string& xHeading) {
    return "    Pk " + peak.heading + " " + peak.value + " @ " + peak.x + " " + xHeading + "\n";
}

std::string runBlock(const PerformanceRun& run, const PerformanceSummary& s) {
    std::string out = (s.laps ? "Lap " : "Run ") + std::to_string(run.number) + "   Time " +
                      formatNumber(run.time, "###0.000") + " s\n";
    if (!run.segments.empty()) {
        out += cell("Feet", 10) + cell("Obs Time", 11) + cell("Corr Time", 11) +
               cell("Avg MPH", 10) + "\n";
        // Speed is averaged over each segment from the previous distance, so the first segment
        // starts at 0 feet.
        double previousFeet = 0;
        for (const SegmentTimeRow& row : run.segments) {
            const bool reached = row.observedDifference > 0;
            // (660 − 330) ft over 2.0 s is 165 ft/s, and times 3600/5280 that gives 112.50 MPH. A
            // segment without a positive time shows "-".
            const std::string mph =
                reached ? formatNumber((row.distance - previousFeet) / row.observedDifference *
                                           kFeetPerSecondToMph,
                                       "###0.00")
                        : std::string("-");
            out += cell(formatNumber(row.distance, "#####0"), 10) +
                   cell(timeText(row.observedTotal), 11) + cell(timeText(row.correctedTotal), 11) +
                   cell(mph, 10) + "\n";
            // Advances even past an unreached segment.
            previousFeet = row.distance;
        }
    }
    if (run.torquePeak) out += peakLine(*run.torquePeak, run.xHeading);
    if (run.powerPeak) out += peakLine(*run.powerPeak, run.xHeading);
    return out;
}

} // namespace

bool isPerformanceSummary(const std::string& reportName) {
    // Matches "Perf" anywhere in the name, with case significant.
    return reportName.find("Perf") != std::string::npos;
}

bool isComparisonReport(const std::string& reportName) {
    return reportName.starts_with("Com");
}

std::string performanceSummaryText(const PerformanceSummary& s) {
    std::string out = "Performance Summary for:  " + s.testName + "\n";
    if (s.runs.empty())
        return out + "\nNo " + (s.laps ? "laps" : "runs") + " are marked in this test.\n";
    for (const PerformanceRun& run : s.runs)
        out += "\n" + runBlock(run, s);
    return out;
}

PerformanceSummary performanceSummary(Workspace& ws, const RunReportMaker& reportOfRun,
                                      std::vector<double> feet) {
    PerformanceSummary s;
    s.testName = ws.current.testFileName();
    s.laps = ws.appType == ApplicationType::RoadRacing;
    // An empty list only leaves the segment lines out.
    if (feet.empty())
        feet = readSegmentList(ws.current.specValue(section::RaceDetails, race_spec::SegmentList))
                   .value;
    // A test read without its runs (as the command line reads one) has them read now.
    if (ws.current.runs.runs.empty()) readRunTable(ws.current, ws.dialogs);
    const int runs = static_cast<int>(ws.current.runs.runs.size());
    for (int number = 1; number <= runs; ++number) {
        const RunSpan& span = ws.current.runs.runs[static_cast<std::size_t>(number - 1)];
        PerformanceRun run;
        run.number = number;
        run.time = span.endTime - span.startTime;
        if (!feet.empty()) run.segments = segmentTimesOfRun(ws, number, feet, {});
        // A run whose report cannot be made keeps an empty x heading and no peaks. Otherwise the x
        // heading is the report grid's top-left cell.
        if (std::optional<SingleTestReport> report = reportOfRun(number)) {
            run.xHeading = report->grid.cell(0, 0);
            run.torquePeak = std::move(report->torquePeak);
            run.powerPeak = std::move(report->powerPeak);
        }
        s.runs.push_back(std::move(run));
    }
    return s;
}

} // namespace kvl
