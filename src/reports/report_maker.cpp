/*
 * Builds what the Report Screen shows, for the current test alone or beside other tests. Every
 * grid comes through reportOfTest, which reads the request's options and then either tabulates lap
 * segments or computes the requested calculation table and shapes it. The header is built from the
 * current test's facts. Performance and comparison reports add text made by rerunning the report
 * once per run with notices suppressed. Other tests are read into copies of the workspace, so the
 * current test and the program's settings stay as they were.
 */
#include "reports/report_maker.hpp"

#include "base/file_save.hpp"
#include "base/text.hpp"
#include "calc/calculation.hpp"
#include "calc/segment_times.hpp"
#include "formats/spec_numbers.hpp"
#include "graphs/graph_overlays.hpp"
#include "graphs/output_requests.hpp"
#include "library/workspace.hpp"
#include "platform/show_notices.hpp"
#include "reports/report_header.hpp"
#include "reports/report_performance.hpp"
#include "reports/report_segments.hpp"

#include <cmath>
#include <filesystem>

namespace kvl {
namespace {

// Report inputs (index of ReportSettings::values) read here.
namespace report_input {
// Positions in the request's setting values; only these are read in this file.
inline constexpr int Type = 0, Run = 2, Start = 4, TimeFormat = 7, RangeSwitch = 8, RangeStart = 9,
                     RangeEnd = 10;
}

double numberOf(const std::string& text) {
    const double v = numberAtStart(text);
    // A setting that does not parse to a finite number counts as 0.
    return std::isfinite(v) ? v : 0;
}

int indexOf(const std::string& text) {
    const double v = numberOf(text);
    // Truncates toward zero and maps negative or very large values to 0, so "2.9" gives 2 and "-1"
    // gives 0.
    return v >= 0 && v < 1e6 ? static_cast<int>(v) : 0;
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// One row per segment of the segment list, one column per lap: the lap's time over the segment.
std::optional<TestReport> lapSegmentReport(Workspace& ws) {
    WithNotices<std::vector<double>> feet =
        readSegmentList(ws.current.specValue(section::RaceDetails, race_spec::SegmentList));
    // The list's notices are shown before checking whether a table can be made at all.
    showNotices(ws.dialogs, feet.notices);
    const int laps = static_cast<int>(ws.current.runs.runs.size());
    if (feet.value.empty() || laps == 0) return std::nullopt;
    ReportGrid grid;
    grid.setText(0, 0, "Feet");
    grid.setNumbers(0, 1, feet.value, {"#######0"});
    for (int lap = 1; lap <= laps; ++lap) {
        grid.setText(0, lap, "Lap " + std::to_string(lap));
        // A segment the lap's timing does not return stays NaN, not zero.
        std::vector<double> times(feet.value.size(), std::nan(""));
        const auto rows = segmentTimesOfRun(ws, lap, feet.value, {});
        for (std::size_t s = 0; s < rows.size() && s < times.size(); ++s)
            times[s] = rows[s].observedDifference;
        grid.setNumbers(lap, 1, std::move(times), {"#######.000"});
    }
    TestReport out;
    out.report.grid = bestSegmentTable(grid);
    return out;
}

// `tell`: the report's notices are shown.
std::optional<TestReport> reportOfTest(Workspace& ws, const ReportRequest& request,
                                       bool tell = true) {
    const SingleReportOptions options = singleReportOptions(ws, request);
    // Lap segment tables are built from the run table without the calculation, and they carry run
    // number 0 and no notices.
    if (options.shape == ReportShape::LapSegments) return lapSegmentReport(ws);
    OutputTable table;
    // A false return means the calculation was abandoned, so no report follows.
    if (!computeReportTable(ws, request, table)) return std::nullopt;
    TestReport out{buildSingleTestReport(table, options), table.runNumber};
    if (tell) showNotices(ws.dialogs, out.report.notices);
    return out;
}

ReportRequest forRun(ReportRequest request, int runNumber) {
    // The request is taken by value, so only this copy asks for the given run.
    request.settings.values[report_input::Run] = std::to_string(runNumber);
    return request;
}

// The report's own notices were shown with the report; each run's would only repeat them.
std::string performanceText(Workspace& ws, const ReportRequest& request) {
    return performanceSummaryText(
        performanceSummary(ws, [&](int runNumber) -> std::optional<SingleTestReport> {
            // A run whose report fails still gets a block, without peaks.
            std::optional<TestReport> run = reportOfTest(ws, forRun(request, runNumber), false);
            if (!run) return std::nullopt;
            return std::move(run->report);
        }));
}

ReportHeaderBlocks headerOf(const Workspace& ws, const TestReport& test, const ReportRequest& r) {
    // Options are recomputed here only to learn whether this is a lap summary.
    const bool lapSummary = singleReportOptions(ws, r).shape == ReportShape::LapSummary;
    return reportHeaderBlocks(reportHeaderFacts(ws, test.runNumber, test.report, lapSummary));
}

} // namespace

SingleReportOptions singleReportOptions(const Workspace& ws, const ReportRequest& request) {
    const auto& v = request.settings.values;
    SingleReportOptions o;
    o.dyno = ws.appType == ApplicationType::Dyno;
    o.dragRacing = ws.appType == ApplicationType::DragRacing;
    // "Lap Summary" is tested before "Segment", so a name holding both is a lap summary. Segment
    // reports become lap tables only on road racing and drag tables otherwise, dyno included.
    if (contains(request.reportName, "Lap Summary"))
        o.shape = ReportShape::LapSummary;
    else if (contains(request.reportName, "Segment"))
        o.shape = ws.appType == ApplicationType::RoadRacing ? ReportShape::LapSegments
                                                            : ReportShape::DragSegments;
    o.startingTime = numberOf(v[report_input::Start]);
    // Time format 0 selects clock times.
    o.clockTimes = indexOf(v[report_input::TimeFormat]) == 0;
    // An averaging range applies only when both the type and the range switch settings are 0; a
    // start of "3000" and an end of "6000" give {3000, 6000}.
    if (indexOf(v[report_input::Type]) == 0 && indexOf(v[report_input::RangeSwitch]) == 0)
        o.averagingRange = {numberOf(v[report_input::RangeStart]),
                            numberOf(v[report_input::RangeEnd])};
    o.torqueWord = ws.preferences.torqueWord;
    o.powerWord = ws.preferences.powerWord;
    o.torqueFormat = ws.preferences.torqueFormat;
    return o;
}

std::optional<ShownReport> makeSingleReport(Workspace& ws, const ReportRequest& request) {
    std::optional<TestReport> test = reportOfTest(ws, request);
    if (!test) return std::nullopt;
    ShownReport shown;
    shown.header = headerOf(ws, *test, request);
    shown.grid = std::move(test->report.grid);
    shown.tests = {{ws.current.testFileName(), ws.current.texts.testComments}};
    // Correlation with lap time is offered only for road-racing lap summaries.
    shown.lapSummary = ws.appType == ApplicationType::RoadRacing &&
                       singleReportOptions(ws, request).shape == ReportShape::LapSummary;
    if (isPerformanceSummary(request.reportName)) shown.text = performanceText(ws, request);
    return shown;
}

int requestedRun(const ReportRequest& request) {
    return indexOf(request.settings.values[report_input::Run]);
}

std::vector<OtherTest> flaggedHistoryTests(const Workspace& ws) {
    std::vector<OtherTest> tests;
    // Entry 0 is the current test.
    for (std::size_t i = 1; i < ws.history.size(); ++i)
        if (const HistoryEntry& e = ws.history[i]; e.marked && !e.empty())
            tests.push_back({e.path, std::max(0, indexOf(e.runSelection))});
    return tests;
}

ShownReport compareTests(Workspace& ws, TestReport current, const std::vector<OtherTest>& others,
                         bool differences, const TestReportMaker& make) {
    const bool laps = ws.appType == ApplicationType::RoadRacing;
    ShownReport shown;
    shown.multiple = true;
    std::vector<ComparedTest> compared;
    auto add = [&](Workspace& source, TestReport& test) {
        // The file index is the test's position in the comparison: the current test writes file 0,
        // and a skipped test uses up no index.
        const int k = static_cast<int>(compared.size());
        const std::string name = source.current.testFileName();
        ComparedTest c{comparedTestHeading(name, laps, test.runNumber), std::move(test.report.grid),
                       0};
        // The x of the first data row, below the heading row.
        c.firstX = c.grid.number(1, 0);
        const std::string path = (ws.programFolder / comparisonFileName(k)).string();
        // A failed write is reported, but the test still takes part in the shown comparison.
        if (const SaveResult saved = saveFileAtomically(path, comparisonFileText(c.grid)); !saved)
            ws.dialogs.inform("The comparison file " + path + " could not be written:\n\n    " +
                              saved.errorText);
        shown.tests.push_back({c.heading, source.current.texts.testComments});
        compared.push_back(std::move(c));
    };
    add(ws, current);
    for (const OtherTest& other : others) {
        // The current test counts toward the limit.
        if (static_cast<int>(compared.size()) >= kMaxComparedTests) break;
        // A test that has moved is told here; one that cannot be read, by its reader.
        std::error_code error;
        // The error_code overload keeps a bad path from throwing; such a path simply counts as not
        // found.
        if (!std::filesystem::is_regular_file(other.path, error)) {
            ws.dialogs.inform("This test was not found for reporting:\n\n    " + other.path);
            continue;
        }
        // Each other test is read into its own copy, so the current test's data stays in the
        // workspace.
        Workspace copy(ws);
        copy.saveProgramSettings = nullptr; // a compared test never changes the program's state
        if (!readOverlayTest(copy, other.path)) continue;
        if (std::optional<TestReport> test = make(copy, other.runNumber)) add(copy, *test);
    }
    // Time reports line the tests up by their first time.
    const ReportGrid& first = compared.front().grid;
    // The step between the first two x values: rows at 0.10 and 0.15 s give 0.05. compared is
    // never empty here, because the current test was added first. A non-finite step, or a grid not
    // headed "Seconds", passes 0 and leaves the tests unaligned.
    const double increment = first.number(2, 0) - first.number(1, 0);
    const bool aligned = first.cell(0, 0) == "Seconds" && std::isfinite(increment);
    shown.grid = combineReports(compared, differences, aligned ? increment : 0);
    return shown;
}

std::optional<ShownReport> makeMultipleReport(Workspace& ws, const ReportRequest& request,
                                              const std::vector<OtherTest>& others,
                                              bool differences) {
    std::optional<TestReport> current = reportOfTest(ws, request);
    if (!current) return std::nullopt;
    // The header describes only the current test and is built before that test's report is moved
    // into compareTests.
    const ReportHeaderBlocks header = headerOf(ws, *current, request);
    const bool summaries = isComparisonReport(request.reportName);
    std::string text = summaries ? performanceText(ws, request) : std::string();
    ShownReport shown = compareTests(
        ws, std::move(*current), others, differences, [&](Workspace& test, int runNumber) {
            std::optional<TestReport> made = reportOfTest(test, forRun(request, runNumber));
            // Each compared test's summary is appended as it is made, behind a separator, so the
            // text follows the order of the tests that were read.
            if (made && summaries)
                text += std::string("\n") + kComparedTestsSeparator + "\n\n" +
                        performanceText(test, request);
            return made;
        });
    shown.text = std::move(text);
    // compareTests leaves the header empty; it is set here from the current test.
    shown.header = header;
    return shown;
}

} // namespace kvl
