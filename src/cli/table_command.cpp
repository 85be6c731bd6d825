/*
 * Implements `kvl table` and the request parsing it shares with `kvl report`. tableSyntax builds
 * options that write straight into a TableQuery. checkRequest then runs as the syntax's check and
 * settles the request kind. runTableCommand loads the test and resolves the query's positions and
 * codes into request.dataTypes (positions first, then codes, each in the order given). It adjusts
 * the request for a histogram, has calculateOutput fill an OutputTable, trims the resting rows and
 * prints JSON or CSV. Column 0 of the table's code/label/unit describes x, whose values come from
 * xAt, so the value columns are read from index 1.
 */
#include "cli/table_command.hpp"

#include "base/json_writer.hpp"
#include "base/text.hpp"
#include "calc/calculation.hpp"
#include "calc/quantity_list.hpp"
#include "cli/arguments.hpp"
#include "cli/options.hpp"
#include "cli/read_test.hpp"
#include "graphs/output_requests.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <sstream>
#include <type_traits>

namespace kvl {
namespace {

// Numbers separated by commas, each within [low, high] (and whole when asked).
template <typename T>
bool numberList(const std::string& text, double low, double high, std::vector<T>& out) {
    // Appends without clearing `out`, so a repeated option adds to the earlier list, and parts
    // accepted before a bad one stay appended. getline yields no empty last part, so "1,2," reads
    // as 1 and 2, while empty text yields no parts and returns false.
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        double v = 0;
        if (!numberArgument(trim(part), low, high, v)) return false;
        // For integer lists "2.5" is refused; for double lists such as segment distances,
        // fractions pass.
        if (std::is_integral_v<T> && v != std::floor(v)) return false;
        out.push_back(static_cast<T>(v));
    }
    return !out.empty();
}

std::optional<XAxis> xAxisOf(const std::string& word) {
    static const std::pair<const char*, XAxis> kWords[] = {{"rpm", XAxis::Rpm},
                                                           {"time", XAxis::Time},
                                                           {"distance", XAxis::Distance},
                                                           {"mph", XAxis::Mph},
                                                           {"kph", XAxis::Kph}};
    // The match is exact and case-sensitive, so "RPM" yields nullopt.
    for (const auto& [name, axis] : kWords)
        if (word == name) return axis;
    return std::nullopt;
}

// The data type a code names when no entry of the plot-type list has it: a calculated quantity
// or the data of a channel row in use; the error when it is neither.
std::optional<DataTypeChoice> dataTypeOfCode(const Workspace& ws, int code, std::string& error) {
    if (code > 0) {
        // Positive codes are calculated-quantity codes, looked up for the application type and the
        // torque-output preference.
        if (const auto q = quantityCode(code, ws.appType, ws.preferences[pref::TorqueOutput]))
            return DataTypeChoice{q->name, 0, code};
        error = "no quantity has the code " + std::to_string(code) + " (kvl codes lists them)";
        return std::nullopt;
    }
    // Zero and negative codes name channel rows: row = 1 - code, so code 0 is row 1 and code -3 is
    // row 4. Positive codes returned above, so row is at least 1 here.
    const int row = 1 - code;
    if (row <= kChannelRows && ws.current.channels[static_cast<std::size_t>(row)].used != 0)
        return DataTypeChoice{ws.current.channels[static_cast<std::size_t>(row)].dataName, 0, code};
    error = "code " + std::to_string(code) + " names channel row " + std::to_string(row) +
            ", which the test does not use";
    return std::nullopt;
}

// A distance table repeats 0 ft while the car waits on the line; a racer reads the pass from the
// moment it leaves, so only the last of those rows stays.
void dropRowsBeforeMotion(OutputTable& t) {
    // Trims only when the x column's unit is "ft".
    if (t.x.empty() || t.unit.empty() || t.unit[0] != "ft") return;
    std::size_t resting = 0;
    // Counts the rows after row 0 that repeat row 0's x; for x = 0,0,0,5,12 this gives resting =
    // 2.
    while (resting + 1 < t.x.size() && t.x[resting + 1] == t.x[0])
        ++resting;
    if (resting == 0) return;
    const auto from = static_cast<std::ptrdiff_t>(resting);
    // Erasing `resting` rows keeps the last resting row, so x = 0,0,0,5,12 becomes 0,5,12. Columns
    // shorter than `resting` are left untouched.
    t.x.erase(t.x.begin(), t.x.begin() + from);
    for (std::vector<double>& column : t.values)
        if (column.size() > resting) column.erase(column.begin(), column.begin() + from);
    t.rowCount -= static_cast<int>(resting);
    // The time grid the distances were taken on moves with the rows.
    t.xStart += static_cast<double>(resting) * t.xIncrement;
}

} // namespace

std::string chooseDataTypes(Workspace& ws, TableQuery& q) {
    // Graph requests use the graph plot-type list and every other kind uses the report list, so
    // checkRequest must have set the kind before this runs.
    const PlotTypeTable types = PLOTTYPES(
        ws, q.request.kind == RequestKind::Graph ? PlotListKind::Graph : PlotListKind::Report);
    for (int p : q.positions) {
        // Entries are indexed directly by position, from 1 to kPlotTypePositions; an empty slot is
        // refused. The first error returns at once, and any types already appended stay in the
        // request.
        if (p < 1 || p > kPlotTypePositions || !types.entries[static_cast<std::size_t>(p)])
            return "plot-type position " + std::to_string(p) +
                   " holds no data type (kvl codes TEST.cfg lists them)";
        q.request.dataTypes.push_back(dataTypeOf(*types.entries[static_cast<std::size_t>(p)]));
    }
    for (int code : q.codes) {
        // A code is first looked for among the list's entries; only a code the list lacks falls
        // back to a quantity or channel row.
        const auto entry = std::find_if(types.entries.begin(), types.entries.end(),
                                        [code](const auto& e) { return e && e->code == code; });
        if (entry != types.entries.end()) {
            q.request.dataTypes.push_back(dataTypeOf(**entry));
            continue;
        }
        std::string error;
        const std::optional<DataTypeChoice> choice = dataTypeOfCode(ws, code, error);
        if (!choice) return error;
        q.request.dataTypes.push_back(*choice);
    }
    return {};
}

std::vector<Option> requestOptions(TableQuery& q) {
    OutputRequest& r = q.request;
    // Wraps numberOption with the flag fixed at false for every numeric request option.
    auto number = [](std::string name, std::string values, std::string help, double low,
                     double high, std::function<void(double)> store) {
        return numberOption(std::move(name), std::move(values), std::move(help), low, high, false,
                            std::move(store));
    };
    // Every option captures `q` or its request by reference, so the returned options must not
    // outlive `q`.
    return {
        valueOption("--x", "rpm|time|distance|mph|kph", "the x axis",
                    "rpm, time, distance, mph or kph",
                    [&r](const std::string& v) {
                        const std::optional<XAxis> axis = xAxisOf(v);
                        if (axis) r.xAxis = *axis;
                        return axis.has_value();
                    }),
        valueOption("--run", "N|All", "one run (or lap) or all the data", "a run number or All",
                    [&r](const std::string& v) {
                        double n = 0;
                        // Accepts "All" in any letter case or a whole number from 1 to 1e6, and
                        // stores the text as given, so "all" stays "all".
                        if (!equalsNoCase(v, "All") &&
                            !(numberArgument(v, 1, 1e6, n) && n == std::floor(n)))
                            return false;
                        r.run = v;
                        return true;
                    }),
        valueOption(
            "--data", "P,...", "data types by position in the plot-type list",
            "whole numbers separated by commas",
            [&q](const std::string& v) { return numberList(v, -32767, 32767, q.positions); }),
        valueOption("--code", "C,...", "data types by calculated-quantity code",
                    "whole numbers separated by commas",
                    [&q](const std::string& v) { return numberList(v, -32767, 32767, q.codes); }),
        number("--start", "S", "the report's first x", -1e7, 1e7, [&r](double v) { r.start = v; }),
        number("--end", "E", "the report's last x", -1e7, 1e7, [&r](double v) { r.end = v; }),
        number("--increment", "I", "the report's x step", -1e7, 1e7,
               [&r](double v) { r.increment = v; }),
        valueOption("--averaging", "avg|max|min", "what a report row holds of its interval",
                    "avg, max or min",
                    [&r](const std::string& v) {
                        static const char* const kWords[] = {"avg", "max", "min"};
                        for (int k = 0; k < 3; ++k)
                            if (v == kWords[k]) return r.averaging = k + 1, true;
                        return false;
                    }),
        number("--filtering", "0-3", "none, light, medium or heavy filtering", 0, 3,
               [&r](double v) { r.filtering = static_cast<int>(v); }),
        switchOption("--no-multipliers", "values without the display multipliers",
                     r.multipliersOff),
        textOption("--report-type", "NAME", "a report type by (part of) its name", "a name",
                   q.reportType),
        valueOption(
            "--segments", "F,...", "segment distances in feet",
            "distances in feet separated by commas",
            [&r](const std::string& v) { return numberList(v, 1, 1e6, r.segmentDistances); }),
    };
}

std::string checkRequest(TableQuery& q, const std::string& command) {
    OutputRequest& r = q.request;
    // The order matters: --report sets Report first, and a --report-type name then overrides it.
    if (q.reportMode) r.kind = RequestKind::Report;
    if (!q.reportType.empty()) {
        // The substring tests are case-sensitive, and "Lap Summary" is tested before "Segment", so
        // a name holding both becomes LapSummary.
        r.kind = q.reportType.find("Lap Summary") != std::string::npos ? RequestKind::LapSummary
                 : q.reportType.find("Segment") != std::string::npos   ? RequestKind::SegmentTimes
                                                                       : RequestKind::Report;
        // A lap summary always sets run to "-999", replacing any --run given.
        if (r.kind == RequestKind::LapSummary) r.run = "-999";
    }
    // `!(increment > 0)` refuses zero and negative steps alike.
    if (r.kind == RequestKind::Report && !(r.increment > 0))
        return "a report needs --increment above 0";
    // Segment times and the RPM histograms bring their own columns.
    const bool ownColumns =
        r.kind == RequestKind::SegmentTimes || (q.histogram && countsEngineRpm(q.histogram->kind));
    if (q.positions.empty() && q.codes.empty() && !ownColumns)
        return command + " needs data types: --data P,... or --code C,... (kvl codes lists them)";
    return {};
}

CommandSyntax tableSyntax(TableQuery& q) {
    // Histogram settings follow the --histogram they belong to.
    auto histogramSetting = [&q](std::string name, std::string values, std::string help,
                                 std::function<void(double)> store) {
        Option o = numberOption(name, std::move(values), std::move(help), -30000, 30000, false,
                                std::move(store));
        // The wrapper keeps the original take and refuses the setting unless --histogram already
        // emplaced the settings. `--histogram 2 --hist-start 100` works, while the reverse order
        // is an error.
        o.take = [&q, name, take = std::move(o.take)](OptionValues& v) {
            return q.histogram ? take(v) : name + " needs --histogram first";
        };
        return o;
    };
    CommandSyntax s;
    s.name = "table";
    s.operand = "TEST.cfg";
    s.into = &q.path;
    s.summary = "a graph or report table computed from the test, as JSON or CSV (CSV in real "
                "units)";
    s.notes = kRequestNotes;
    s.options = {switchOption("--report", "a report table (needs --increment) instead of a graph's",
                              q.reportMode)};
    for (Option& o : requestOptions(q))
        s.options.push_back(std::move(o));
    s.options.push_back(numberOption("--histogram", "KIND",
                                     "a histogram of this kind (1-6) with the table", 1, 6, false,
                                     [&q](double v) {
                                         // emplace builds fresh settings, so a second --histogram
                                         // drops any hist settings given before it.
                                         q.histogram.emplace();
                                         q.histogram->kind = static_cast<int>(v);
                                     }));
    s.options.push_back(
        histogramSetting("--hist-increment", "I", "the histogram's band width choice",
                         [&q](double v) { q.histogram->widthIndex = static_cast<int>(v); }));
    s.options.push_back(histogramSetting("--hist-start", "S", "the histogram's first band",
                                         [&q](double v) { q.histogram->start = v; }));
    s.options.push_back(histogramSetting("--hist-end", "E", "the histogram's last band",
                                         [&q](double v) { q.histogram->end = v; }));
    s.options.push_back(
        switchOption("--csv", "comma-separated values in real units instead of JSON", q.csv));
    s.check = [&q] { return checkRequest(q, "table"); };
    return s;
}

bool parseTableArgs(const std::vector<std::string>& args, TableQuery& q, std::string& error) {
    return parseArguments(tableSyntax(q), args, error) == Parsed::Run;
}

std::string tableJson(const OutputTable& t, const std::optional<Histogram>& histogram) {
    JsonWriter j;
    j.beginObject().key("columns").beginArray();
    for (int c = 0; c < t.columnCount(); ++c) {
        const auto k = static_cast<std::size_t>(c);
        j.beginObject()
            .field("code", t.code[k])
            .field("label", t.label[k])
            .field("unit", t.unit[k])
            .field("multiplier", t.multiplier[k])
            .endObject();
    }
    // Run number 0 is shown as "All".
    j.endArray()
        .field("run", t.runNumber == 0 ? std::string("All") : std::to_string(t.runNumber))
        .field("rowCount", t.rowCount)
        .field("xStart", t.xStart)
        .field("xIncrement", t.xIncrement);
    j.key("x").beginArray();
    for (int r = 0; r < t.rowCount; ++r)
        j.value(t.xAt(r));
    j.endArray().key("values").beginArray();
    for (std::size_t c = 1; c < t.values.size(); ++c) {
        j.beginArray();
        for (double v : t.values[c])
            j.value(v);
        j.endArray();
    }
    j.endArray();
    // The histogram block appears only when runTableCommand computed one.
    if (histogram) {
        j.key("histogram")
            .beginObject()
            .field("title", histogram->title)
            .field("heading", histogram->heading)
            .field("counted", histogram->counted)
            .field("coverage", histogram->coverage);
        j.key("x").beginArray();
        for (double x : histogram->x)
            j.value(x);
        j.endArray().key("value").beginArray();
        for (double v : histogram->value)
            j.value(v);
        j.endArray().key("chart").beginArray();
        for (const std::string& line : histogram->chart)
            j.value(line);
        j.endArray().endObject();
    }
    j.endObject();
    return j.text() + "\n";
}

std::string tableCsv(const OutputTable& t) {
    std::string out;
    // CSV quoting: each inner quote is doubled, so a"b becomes "a""b".
    auto quoted = [](const std::string& text) {
        std::string q = "\"";
        for (char ch : text)
            q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        return q + "\"";
    };
    for (std::size_t c = 0; c < t.code.size(); ++c) {
        const std::string& unit = t.unit[c];
        // A header cell is the label with its unit in parentheses, such as "Time (s)", or the
        // label alone when the unit is empty.
        out += (c ? "," : "") + quoted(unit.empty() ? t.label[c] : t.label[c] + " (" + unit + ")");
    }
    out += "\n";
    // A spreadsheet's cells: six decimals hold every unit the table is in.
    constexpr int kDecimals = 6;
    for (int r = 0; r < t.rowCount; ++r) {
        out += roundedNumber(t.xAt(r), kDecimals);
        // Each values column is read at every row below rowCount, so each column must hold at
        // least rowCount entries.
        for (std::size_t c = 1; c < t.values.size(); ++c)
            out += "," + roundedNumber(t.values[c][static_cast<std::size_t>(r)], kDecimals);
        out += "\n";
    }
    return out;
}

int runTableCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err) {
    TableQuery q;
    if (const auto status = readCommandLine(tableSyntax(q), args, out, err)) return *status;
    // A spreadsheet gets real units: display multipliers only serve the graph's scales.
    if (q.csv) q.request.multipliersOff = true;
    // Any file state short of Ready ends the command with 1.
    if (readTestAndHeader(ws, "table", q.path, err) != TestFiles::Ready) return 1;
    if (const std::string error = chooseDataTypes(ws, q); !error.empty()) {
        err << "kvl table: " << error << "\n";
        // Data-type errors exit 2; read and computation failures exit 1.
        return 2;
    }
    if (q.histogram) {
        // A histogram counts time at the engine RPM, or at the chosen shock velocity.
        q.request.kind = RequestKind::Graph;
        q.request.xAxis = XAxis::Time;
        // The inserted entry (code 1) goes in front of the chosen types, so it becomes table
        // column 1, the column histogramOfColumn counts.
        if (countsEngineRpm(q.histogram->kind))
            q.request.dataTypes.insert(q.request.dataTypes.begin(), {"Engine RPM", 0, 1});
        q.request.multipliersOff = true;
    }
    OutputTable table;
    if (!calculateOutput(ws, q.request, table)) {
        err << "kvl table: no table was computed for " << q.path << "\n";
        return 1;
    }
    // The resting-row trim applies to both output formats and happens before the histogram is
    // counted.
    dropRowsBeforeMotion(table);
    std::optional<Histogram> histogram;
    // Without at least one value column beyond x, no histogram is computed and the output simply
    // has none.
    if (q.histogram && table.values.size() > 1)
        histogram = histogramOfColumn(table, 1, *q.histogram, ws.current);
    out << (q.csv ? tableCsv(table) : tableJson(table, histogram));
    return 0;
}

} // namespace kvl
