#pragma once
// Make Report: the table the calculation menu asked for, computed for the current test (and for
// the tests flagged in the history log when several are compared), shaped into what the Report
// Screen shows.

#include "graphs/calc_menu_screen.hpp"
#include "reports/report_compare.hpp"
#include "reports/report_grid.hpp"
#include "reports/report_single.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kvl {

struct Workspace;

struct ReportTestComments {
    std::string heading; // the file name and run, for several tests
    std::string comments;
};

struct ShownReport {
    ReportGrid grid;
    ReportHeaderBlocks header{};
    std::vector<ReportTestComments> tests; // the current test first
    bool multiple = false;
    bool lapSummary = false; // correlation with lap time is offered
    std::string text;        // a text report, shown instead of the grid
};

// The options of the single-test grid that the request and the program's preferences give.
SingleReportOptions singleReportOptions(const Workspace& ws, const ReportRequest& request);

// The current test's report; nothing when the calculation was abandoned (the user was told).
std::optional<ShownReport> makeSingleReport(Workspace& ws, const ReportRequest& request);

struct OtherTest {
    std::string path;
    int runNumber = 0;
};

// The run (or lap) the request asks for; 0 for all data.
int requestedRun(const ReportRequest& request);

// The tests flagged in the history log, in its order, with their run numbers.
std::vector<OtherTest> flaggedHistoryTests(const Workspace& ws);

// One test's report and the run (or lap) it is of.
struct TestReport {
    SingleTestReport report;
    int runNumber = 0;
};

// Computes the report of the test a workspace holds, for a run of it (0: the run asked for).
using TestReportMaker = std::function<std::optional<TestReport>(Workspace&, int runNumber)>;

// The current test's report and up to six other tests' side by side (without header blocks),
// each test's grid written to its comparison file in the program folder. A test that cannot be
// read is told and skipped.
ShownReport compareTests(Workspace& ws, TestReport current, const std::vector<OtherTest>& others,
                         bool differences, const TestReportMaker& make);

// The current test and up to six others side by side, each written to its comparison file in the
// program folder. A test that cannot be read is told and skipped.
std::optional<ShownReport> makeMultipleReport(Workspace& ws, const ReportRequest& request,
                                              const std::vector<OtherTest>& others,
                                              bool differences);

} // namespace kvl
