/*
 * Implements `kvl graph`, which draws the graph window's picture of a test to a file without a
 * display. graphSyntax starts from the table command's syntax, removes the report-only options and
 * adds picture, overlay and printout options. All of its callbacks write straight into one
 * GraphQuery, so that query must outlive parsing. runGraphCommand then reads the test, turns the
 * query into graph settings and a data-type selection, exports a PNG, SVG or PDF, and prints a
 * JSON summary. It returns 2 when the selection is rejected and 1 when the test cannot be read,
 * nothing is drawn or the file cannot be written.
 */
#include "cli/graph_command.hpp"

#include "base/json_writer.hpp"
#include "base/text.hpp"
#include "cli/read_test.hpp"
#include "graphs/graph_screen.hpp"
#include "graphs/plot_types.hpp"
#include "reports/print_files.hpp"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace kvl {
namespace {

// The options of a report have no meaning on a graph.
bool reportOnly(const std::string& name) {
    // The names are matched exactly and case-sensitively; graphSyntax drops every inherited option
    // whose name is in this list.
    static const char* const kNames[] = {"--report",    "--start",     "--end",
                                         "--increment", "--averaging", "--report-type",
                                         "--segments",  "--csv"};
    return std::any_of(std::begin(kNames), std::end(kNames),
                       [&name](const char* n) { return name == n; });
}

// The request's data types as the graph's selection: by list position, or the position whose
// data type has the code.
std::string selectDataTypes(const GraphQuery& q, const PlotTypeTable& types,
                            GraphSettings& settings) {
    // Positions must lie in 1..kPlotTypePositions and hold an entry. The first bad position ends
    // the selection with its message, although flags already set for earlier positions stay set in
    // settings.
    for (int p : q.table.positions) {
        if (p < 1 || p > kPlotTypePositions || !types.entries[static_cast<std::size_t>(p)])
            return "plot-type position " + std::to_string(p) +
                   " holds no data type (kvl codes TEST.cfg lists them)";
        setFlag(settings.selected, p, true);
    }
    for (int code : q.table.codes) {
        int found = 0;
        // The scan stops at the first position carrying the code, so a code listed at positions 3
        // and 9 selects 3. A code asked for twice just sets the same flag again.
        for (int p = 1; p <= types.lastPosition && found == 0; ++p)
            if (const auto& e = types.entries[static_cast<std::size_t>(p)]; e && e->code == code)
                found = p;
        if (found == 0)
            return "no entry of the test's graph list has the code " + std::to_string(code) +
                   " (kvl codes TEST.cfg lists them)";
        setFlag(settings.selected, found, true);
    }
    return {};
}

// "All", in any case, becomes run 0. Any other text goes through atoi, so text that is not a
// number also yields 0. Histogram fields are copied only when a histogram was requested; otherwise
// GraphSettings keeps its defaults.
GraphSettings graphSettingsOf(const GraphQuery& q) {
    const OutputRequest& r = q.table.request;
    GraphSettings s;
    s.xAxis = r.xAxis;
    s.filtering = r.filtering;
    s.runOrLap = equalsNoCase(r.run, "All") ? 0 : std::atoi(r.run.c_str());
    if (q.table.histogram) {
        s.graphType = q.table.histogram->kind;
        s.histogramIncrement = q.table.histogram->widthIndex;
        // lround rounds halves away from zero, so a start of 12.5 becomes 13 and -2.5 becomes -3.
        s.histogramStart = static_cast<int>(std::lround(q.table.histogram->start));
        s.histogramEnd = static_cast<int>(std::lround(q.table.histogram->end));
    }
    return s;
}

} // namespace

CommandSyntax graphSyntax(GraphQuery& q) {
    CommandSyntax s = tableSyntax(q.table);
    s.name = "graph";
    s.summary = "the graph window's picture of the test (PNG, SVG) or its printout (PDF), without "
                "a display";
    s.notes = "Data types as for kvl table. --overlay lays another test over the graph, with its\n"
              "own run or lap (its graph's run otherwise); it may be given several times.\n"
              "--pdf writes the graph printout: a landscape page with the header, the chart,\n"
              "the legend and the tests' comments, with --summaries their summaries and with\n"
              "--comment a graph comment (--width and --height size PNG and SVG only).";
    std::erase_if(s.options, [](const Option& o) { return reportOnly(o.name); });
    // Each picture option takes the next argument as its path, and name.substr(2) turns "--png"
    // into "png" for the help text. A later picture option overwrites the path and kind, but the
    // counter still rises, so the check rejects the command.
    auto picture = [&q](std::string name, PictureKind kind) {
        return Option{name, "OUT", "write the picture as " + name.substr(2) + " to OUT", false,
                      [&q, kind, name](OptionValues& v) {
                          const std::optional<std::string> path = v.next();
                          if (!path) return name + " needs a file name";
                          q.picture.path = *path;
                          q.picture.kind = kind;
                          ++q.pictures;
                          return std::string();
                      }};
    };
    s.options.push_back(valueOption(
        "--overlay", "OTHER.cfg[:RUN]", "lay another test (and its run or lap) over the graph",
        "a test file, optionally followed by :RUN", [&q](const std::string& v) {
            OverlayTest t;
            // The last colon is used, and the suffix counts as a run only if it is "All" or all
            // digits. So "a.cfg:3" gives path a.cfg and run 3, while "C:\t\a.cfg" keeps the whole
            // text as its path. A value such as ":3" leaves an empty path and is refused.
            const auto colon = v.rfind(':');
            const std::string run = colon == std::string::npos ? "" : v.substr(colon + 1);
            const bool hasRun = !run.empty() && (equalsNoCase(run, "All") ||
                                                 std::all_of(run.begin(), run.end(), ::isdigit));
            t.path = hasRun ? v.substr(0, colon) : v;
            if (hasRun) t.runs = {run};
            if (t.path.empty()) return false;
            q.overlays.push_back(std::move(t));
            return true;
        }));
    s.options.push_back(picture("--png", PictureKind::Png));
    s.options.push_back(picture("--svg", PictureKind::Svg));
    s.options.push_back(picture("--pdf", PictureKind::Pdf));
    // The values are limited to 200..10000 for the width and 150..10000 for the height. When the
    // option is not given, the picture keeps its own size.
    s.options.push_back(numberOption("--width", "W", "the picture's width in pixels (1600)", 200,
                                     10000, false,
                                     [&q](double v) { q.picture.width = static_cast<int>(v); }));
    s.options.push_back(numberOption("--height", "H", "the picture's height in pixels (900)", 150,
                                     10000, false,
                                     [&q](double v) { q.picture.height = static_cast<int>(v); }));
    s.options.push_back(
        switchOption("--summaries", "the tests' summaries on the printout (--pdf)", q.summaries));
    s.options.push_back(textOption("--comment", "TEXT", "a graph comment on the printout (--pdf)",
                                   "a text", q.comment));
    // The table's own check runs first. An error beginning "table " has its first five characters
    // replaced, so "table needs X" reads "graph needs X". After that, exactly one picture option
    // is required, and the printout extras are allowed only with --pdf.
    s.check = [&q, table = s.check]() -> std::string {
        std::string error = table ? table() : std::string();
        if (error.rfind("table ", 0) == 0) error.replace(0, 5, "graph");
        if (!error.empty()) return error;
        if (q.pictures != 1) return "graph needs one of --png, --svg or --pdf OUT";
        if ((q.summaries || !q.comment.empty()) && q.picture.kind != PictureKind::Pdf)
            return "--summaries and --comment belong to the printout (--pdf)";
        return {};
    };
    return s;
}

int runGraphCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err) {
    GraphQuery q;
    if (const auto status = readCommandLine(graphSyntax(q), args, out, err)) return *status;
    // Unlike `kvl info`, anything short of a fully ready test, raw data included, ends the
    // command.
    if (readTestAndHeader(ws, "graph", q.table.path, err) != TestFiles::Ready) return 1;
    const PlotTypeTable types = currentPlotTypes(ws, PlotListKind::Graph);
    GraphSettings settings = graphSettingsOf(q);
    if (const std::string error = selectDataTypes(q, types, settings); !error.empty()) {
        err << "kvl graph: " << error << "\n";
        return 2;
    }
    // Only the tests named here are laid over the graph, not those marked in the history.
    for (HistoryEntry& e : ws.history)
        e.marked = 0;
    GraphViewSettings view;
    view.back = BackColour::White;
    view.multipliers = !q.table.request.multipliersOff;
    // Overlays are drawn only from q.overlays, since the history marks were cleared just above.
    view.multipleTests = !q.overlays.empty();
    view.addedTests = q.overlays;
    // A PDF is the graph printout: the page with its header and the tests' comments.
    view.printed.testComments = q.picture.kind == PictureKind::Pdf;
    view.printed.testSummaries = q.summaries;
    view.printed.graphComment = !q.comment.empty();
    view.printed.graphCommentText = q.comment;
    GraphData data;
    // A PDF goes through the printout export with only its path. PNG and SVG take the whole
    // GraphExport, including width and height.
    const bool written = q.picture.kind == PictureKind::Pdf
                             ? exportGraphPrintout(ws, settings, view, q.picture.path, data)
                             : exportGraph(ws, settings, view, q.picture, data);
    // The drawing is checked before the write result. A missing test or zero curves is therefore
    // reported as nothing drawn, whatever export returned.
    if (!data.missing.empty() || data.curveCount() == 0) {
        err << "kvl graph: nothing was drawn: "
            << (data.missing.empty() ? "no data type could be computed"
                                     : "a test could not be graphed")
            << "\n";
        return 1;
    }
    if (!written) {
        err << "kvl graph: could not write " << q.picture.path << "\n";
        return 1;
    }
    // The summary names the file, the curve count, each overlay's label and both axis titles, as
    // one JSON line.
    JsonWriter j;
    j.beginObject().field("file", q.picture.path).field("curves", data.curveCount());
    j.key("overlays").beginArray();
    for (const GraphOverlay& o : data.overlays)
        j.value(o.label);
    j.endArray().field("xTitle", data.xTitle).field("yTitle", data.yTitle).endObject();
    out << j.text() << "\n";
    return 0;
}

} // namespace kvl
