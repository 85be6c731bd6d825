/*
 * Implements `kvl report`. It reads the test, computes its report table from the shared request
 * options, and writes it as CSV, fixed-width text or, in builds with KORVALOG_PICTURES, a PDF
 * printout. A single maker lambda computes a report for any workspace and run number. It serves
 * the current test, each --compare test and each run of a performance summary. With --text, no
 * comparison and a performance-summary report type, that summary replaces the grid.
 */
#include "cli/report_command.hpp"

#include "calc/calculation.hpp"
#include "cli/read_test.hpp"
#include "platform/clock.hpp"
#include "platform/show_notices.hpp"
#include "reports/report_export.hpp"
#include "reports/report_header.hpp"
#include "reports/report_maker.hpp"
#include "reports/report_performance.hpp"
#ifdef KORVALOG_PICTURES
#include "app/report_printout.hpp"
#include "reports/print_files.hpp"
#endif

#include <algorithm>
#include <ostream>
#include <vector>

namespace kvl {
namespace {

SingleReportOptions optionsOf(const Workspace& ws, const OutputRequest& request) {
    SingleReportOptions o;
    o.dyno = ws.appType == ApplicationType::Dyno;
    o.dragRacing = ws.appType == ApplicationType::DragRacing;
    if (request.kind == RequestKind::LapSummary) o.shape = ReportShape::LapSummary;
    if (request.kind == RequestKind::SegmentTimes) o.shape = ReportShape::DragSegments;
    o.torqueWord = ws.preferences.torqueWord;
    o.powerWord = ws.preferences.powerWord;
    o.torqueFormat = ws.preferences.torqueFormat;
    return o;
}

#ifdef KORVALOG_PICTURES
// The message lists only the output forms this build offers.
constexpr const char* kOneOutputForm = "report needs one of --csv, --text and --pdf OUT";
#else
constexpr const char* kOneOutputForm = "report needs one of --csv and --text";
#endif

} // namespace

CommandSyntax reportSyntax(ReportQuery& q) {
    CommandSyntax s;
    s.name = "report";
    s.operand = "TEST.cfg";
    s.into = &q.table.path;
    s.summary = "the test's report as the Report Screen shows it (CSV or text), beside other tests "
                "with --compare";
    s.notes = kRequestNotes;
    s.options = requestOptions(q.table);
    s.options.push_back(valueOption("--compare", "OTHER.cfg",
                                    "a test to report beside it (up to six, one option each)",
                                    "a test's configuration file", [&q](const std::string& v) {
                                        q.compare.push_back(v);
                                        // An empty value is still pushed, but returning false
                                        // fails the parse with "--compare needs a test's
                                        // configuration file".
                                        return !v.empty();
                                    }));
    s.options.push_back(switchOption(
        "--differences", "a difference column after each compared test", q.differences));
    s.options.push_back(switchOption("--csv", "the grid's cells as comma-separated values", q.csv));
    s.options.push_back(
        switchOption("--text", "the header blocks and the grid in fixed-width columns", q.text));
#ifdef KORVALOG_PICTURES
    s.options.push_back(textOption("--pdf", "OUT",
                                   "the report printout (header blocks, test comments and the "
                                   "table) as a PDF file",
                                   "a file name", q.pdf));
#endif
    s.check = [&q]() -> std::string {
        // Exactly one output form must be chosen; only then is reportMode set and the shared
        // request check run.
        if (int(q.csv) + int(q.text) + int(!q.pdf.empty()) != 1) return kOneOutputForm;
        q.table.reportMode = true;
        return checkRequest(q.table, "report");
    };
    return s;
}

int runReportCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& err) {
    ReportQuery q;
    if (const auto status = readCommandLine(reportSyntax(q), args, out, err)) return *status;
    // A report reads in real units.
    q.table.request.multipliersOff = true;
    if (readTestAndHeader(ws, "report", q.table.path, err) != TestFiles::Ready) return 1;
    // A data-type problem exits 2, like other command-line mistakes, while a test that cannot be
    // read exits 1.
    if (const std::string error = chooseDataTypes(ws, q.table); !error.empty()) {
        err << "kvl report: " << error << "\n";
        return 2;
    }
    const OutputRequest asked = q.table.request;
    const TestReportMaker make = [&asked](Workspace& test,
                                          int runNumber) -> std::optional<TestReport> {
        OutputRequest request = asked;
        // Run 0 keeps the requested run; a positive run number replaces it, as text.
        if (runNumber > 0) request.run = std::to_string(runNumber);
        OutputTable table;
        if (!calculateOutput(test, request, table)) return std::nullopt;
        // The report's notices go to the given workspace's dialogs, so each compared test reports
        // through its own workspace.
        TestReport made{buildSingleTestReport(table, optionsOf(test, request)), table.runNumber};
        showNotices(test.dialogs, made.report.notices);
        return made;
    };
    std::optional<TestReport> current = make(ws, 0);
    if (!current) {
        err << "kvl report: no report was computed for " << q.table.path << "\n";
        return 1;
    }
    const ReportHeaderBlocks header = reportHeaderBlocks(reportHeaderFacts(
        ws, current->runNumber, current->report, asked.kind == RequestKind::LapSummary));
    // Applies only to plain text without comparisons; CSV, PDF and compared reports always get the
    // grid.
    if (q.text && q.compare.empty() && isPerformanceSummary(q.table.reportType)) {
        // The summary stands in for the grid.
        out << reportHeaderText(header)
            << performanceSummaryText(performanceSummary(
                   ws,
                   [&make, &ws](int run) -> std::optional<SingleTestReport> {
                       std::optional<TestReport> made = make(ws, run);
                       if (!made) return std::nullopt;
                       return std::move(made->report);
                   },
                   asked.segmentDistances));
        return 0;
    }
    ReportGrid grid;
    if (q.compare.empty()) {
        // Without --compare the current report's grid is used as it stands; otherwise the current
        // report is moved into the comparison.
        grid = std::move(current->report.grid);
    } else {
        std::vector<OtherTest> others;
        for (const std::string& path : q.compare)
            others.push_back({path, 0});
        grid = compareTests(ws, std::move(*current), others, q.differences, make).grid;
    }
#ifdef KORVALOG_PICTURES
    if (!q.pdf.empty()) {
        // What a customer sheet needs: the header blocks and the test's comments with the table.
        PrintReportOptions options;
        options.switches[print_switch::TestSummary] = true;
        options.switches[print_switch::TestComments] = true;
        const ReportPrintout printout =
            reportPrintoutFor(ws, std::move(grid), header, makeSystemClock()->now());
        if (!printReportToPdf(q.pdf, printout, options, ws.dialogs)) return 1;
        out << "Wrote " << q.pdf << "\n";
        return 0;
    }
#endif
    // For text, success is the stream's state after writing; a short write, like a failed CSV
    // write, exits 1.
    if (q.csv ? writeReportCsv(out, grid) : static_cast<bool>(out << reportText(header, grid)))
        return 0;
    err << "kvl report: the report could not be written in full\n";
    return 1;
}

} // namespace kvl
