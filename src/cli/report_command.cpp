#include "cli/report_command.hpp"

#include "calc/calculation.hpp"
#include "cli/read_test.hpp"
#include "platform/clock.hpp"
#include "platform/show_notices.hpp"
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

std::string csvQuoted(const std::string& text) {
    std::string q = "\"";
    for (char ch : text)
        q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return q + "\"";
}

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
        if (int(q.csv) + int(q.text) + int(!q.pdf.empty()) != 1) return kOneOutputForm;
        q.table.reportMode = true;
        return checkRequest(q.table, "report");
    };
    return s;
}

void writeReportCsv(std::ostream& out, const ReportGrid& grid) {
    // Written a block at a time: a long report's text is never held whole, the block stays in the
    // cache between writes, and a number's digits go straight into it.
    constexpr std::size_t kBlock = 256 * 1024;
    constexpr std::size_t kCellRoom = NumberFormat::kScaledRoom + 2;
    std::vector<char> block(kBlock);
    char* const begin = block.data();
    char* const end = begin + kBlock;
    char* at = begin;
    auto flush = [&] {
        out.write(begin, at - begin);
        at = begin;
    };
    std::string cell;
    for (ReportGrid::RowReader reader(grid); reader.row() < grid.rowCount(); reader.nextRow()) {
        for (int c = 0; c < grid.columnCount(); ++c) {
            if (static_cast<std::size_t>(end - at) < kCellRoom) flush();
            if (c) *at++ = ',';
            if (char* written = reader.writeNumber(at, c)) {
                at = written;
                continue;
            }
            cell.clear();
            // Only texts and marks can hold what needs quoting; numbers never do.
            if (reader.appendCell(cell, c) && cell.find_first_of(",\"\n") != std::string::npos)
                cell = csvQuoted(cell);
            if (static_cast<std::size_t>(end - at) < cell.size()) flush();
            if (cell.size() > kBlock)
                out.write(cell.data(), static_cast<std::streamsize>(cell.size()));
            else
                at = std::copy(cell.begin(), cell.end(), at);
        }
        if (at == end) flush();
        *at++ = '\n';
    }
    flush();
}

namespace {

std::string headerText(const ReportHeaderBlocks& header) {
    std::string out;
    for (const std::string& block : header)
        if (!block.empty()) out += block + "\n\n";
    return out;
}

} // namespace

std::string reportText(const ReportHeaderBlocks& header, const ReportGrid& grid) {
    std::string out = headerText(header);
    std::vector<std::size_t> widths(static_cast<std::size_t>(grid.columnCount()), 0);
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.columnCount(); ++c)
            widths[static_cast<std::size_t>(c)] =
                std::max(widths[static_cast<std::size_t>(c)], grid.cell(r, c).size());
    for (int r = 0; r < grid.rowCount(); ++r) {
        std::string line;
        for (int c = 0; c < grid.columnCount(); ++c) {
            const std::string cell = grid.cell(r, c);
            line += (c ? "  " : "") +
                    std::string(widths[static_cast<std::size_t>(c)] - cell.size(), ' ') + cell;
        }
        out += line + "\n";
    }
    return out;
}

int runReportCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& err) {
    ReportQuery q;
    if (const auto status = readCommandLine(reportSyntax(q), args, out, err)) return *status;
    // A report reads in real units.
    q.table.request.multipliersOff = true;
    if (readTestAndHeader(ws, "report", q.table.path, err) != TestFiles::Ready) return 1;
    if (const std::string error = chooseDataTypes(ws, q.table); !error.empty()) {
        err << "kvl report: " << error << "\n";
        return 2;
    }
    const OutputRequest asked = q.table.request;
    const TestReportMaker make = [&asked](Workspace& test,
                                          int runNumber) -> std::optional<TestReport> {
        OutputRequest request = asked;
        if (runNumber > 0) request.run = std::to_string(runNumber);
        OutputTable table;
        if (!calculateOutput(test, request, table)) return std::nullopt;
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
    if (q.text && q.compare.empty() && isPerformanceSummary(q.table.reportType)) {
        // The summary stands in for the grid.
        out << headerText(header)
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
    if (q.csv)
        writeReportCsv(out, grid);
    else
        out << reportText(header, grid);
    return 0;
}

} // namespace kvl
