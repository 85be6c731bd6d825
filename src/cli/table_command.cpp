#include "cli/table_command.hpp"

#include "base/json_writer.hpp"
#include "base/text.hpp"
#include "calc/calculation.hpp"
#include "cli/arguments.hpp"
#include "cli/read_test.hpp"
#include "formats/spec_numbers.hpp"
#include "graphs/output_requests.hpp"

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
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        double v = 0;
        if (!numberArgument(trim(part), low, high, v)) return false;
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
    for (const auto& [name, axis] : kWords)
        if (word == name) return axis;
    return std::nullopt;
}

// The chosen data types from the plot-type list of the mode.
bool chooseDataTypes(Workspace& ws, TableQuery& q, std::ostream& err) {
    const PlotTypeTable types = PLOTTYPES(
        ws, q.request.kind == RequestKind::Graph ? PlotListKind::Graph : PlotListKind::Report);
    for (int p : q.positions) {
        if (p < 1 || p > kPlotTypePositions || !types.entries[static_cast<std::size_t>(p)]) {
            err << "kvl: plot-type position " << p << " holds no data type\n";
            return false;
        }
        q.request.dataTypes.push_back(dataTypeOf(*types.entries[static_cast<std::size_t>(p)]));
    }
    for (int code : q.codes) {
        const PlotTypeEntry* found = nullptr;
        for (const auto& e : types.entries)
            if (e && e->code == code && !found) found = &*e;
        q.request.dataTypes.push_back(
            found ? dataTypeOf(*found) : DataTypeChoice{"Code " + std::to_string(code), 0, code});
    }
    return true;
}

} // namespace

bool parseTableArgs(const std::vector<std::string>& args, TableQuery& q, std::string& error) {
    OutputRequest& r = q.request;
    r.kind = RequestKind::Graph;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        const std::string value = hasValue ? args[i + 1] : std::string{};
        double v = 0;
        auto number = [&](double low, double high, double& into) {
            if (!hasValue || !numberArgument(value, low, high, v)) {
                error = a + " needs a number from " + formatNumber(low, "0.###") + " to " +
                        formatNumber(high, "0.###");
                return false;
            }
            into = v;
            ++i;
            return true;
        };
        if (a == "--report") {
            r.kind = RequestKind::Report;
        } else if (a == "--csv") {
            q.csv = true;
        } else if (a == "--no-multipliers") {
            r.multipliersOff = true;
        } else if (a == "--x") {
            const std::optional<XAxis> axis = xAxisOf(value);
            if (!hasValue || !axis) {
                error = "--x needs rpm, time, distance, mph or kph";
                return false;
            }
            r.xAxis = *axis;
            ++i;
        } else if (a == "--run") {
            if (!hasValue || !(equalsNoCase(value, "All") ||
                               (numberArgument(value, 1, 1e6, v) && v == std::floor(v)))) {
                error = "--run needs a run number or All";
                return false;
            }
            r.run = value;
            ++i;
        } else if (a == "--type" || a == "--code") {
            if (!hasValue ||
                !numberList(value, -32767, 32767, a == "--type" ? q.positions : q.codes)) {
                error = a + " needs whole numbers separated by commas";
                return false;
            }
            ++i;
        } else if (a == "--start" || a == "--end" || a == "--increment") {
            if (!number(-1e7, 1e7, a == "--start" ? r.start : a == "--end" ? r.end : r.increment))
                return false;
        } else if (a == "--averaging") {
            static const char* const kWords[] = {"avg", "max", "min"};
            r.averaging = 0;
            for (int k = 0; k < 3; ++k)
                if (value == kWords[k]) r.averaging = k + 1;
            if (!hasValue || r.averaging == 0) {
                error = "--averaging needs avg, max or min";
                return false;
            }
            ++i;
        } else if (a == "--filtering") {
            double level = 0;
            if (!number(0, 3, level)) return false;
            r.filtering = static_cast<int>(level);
        } else if (a == "--segments") {
            if (!hasValue || !numberList(value, 1, 1e6, r.segmentDistances)) {
                error = "--segments needs distances in feet separated by commas";
                return false;
            }
            ++i;
        } else if (a == "--report-type") {
            if (!hasValue) {
                error = "--report-type needs a name";
                return false;
            }
            q.reportType = value;
            ++i;
        } else if (a == "--histogram") {
            double kind = 0;
            if (!number(1, 6, kind)) return false;
            q.histogram.emplace();
            q.histogram->kind = static_cast<int>(kind);
        } else if (a == "--hist-increment" || a == "--hist-start" || a == "--hist-end") {
            if (!q.histogram) {
                error = a + " needs --histogram first";
                return false;
            }
            double into = 0;
            if (!number(-30000, 30000, into)) return false;
            if (a == "--hist-increment")
                q.histogram->widthIndex = static_cast<int>(into);
            else if (a == "--hist-start")
                q.histogram->start = into;
            else
                q.histogram->end = into;
        } else if (q.path.empty() && !a.starts_with("--")) {
            q.path = a;
        } else {
            error = "unexpected argument " + a;
            return false;
        }
    }
    if (q.path.empty()) {
        error = "table needs TEST.cfg";
        return false;
    }
    if (!q.reportType.empty()) {
        r.kind = q.reportType.find("Lap Summary") != std::string::npos ? RequestKind::LapSummary
                 : q.reportType.find("Segment") != std::string::npos   ? RequestKind::SegmentTimes
                                                                       : RequestKind::Report;
        if (r.kind == RequestKind::LapSummary) r.run = "-999";
    }
    if (r.kind == RequestKind::Report && !(r.increment > 0)) {
        error = "a report needs --increment above 0";
        return false;
    }
    return true;
}

std::string tableJson(const OutputTable& t, const std::optional<Histogram>& histogram) {
    JsonWriter j;
    j.beginObject().key("columns").beginArray();
    for (int c = 0; c < t.columnCount(); ++c) {
        const auto k = static_cast<std::size_t>(c);
        j.beginObject()
            .field("code", t.code[k])
            .field("label", t.label[k])
            .field("multiplier", t.multiplier[k])
            .endObject();
    }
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
    auto quoted = [](const std::string& text) {
        std::string q = "\"";
        for (char ch : text)
            q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        return q + "\"";
    };
    for (int c = 0; c < t.columnCount(); ++c)
        out += (c ? "," : "") + quoted(t.label[static_cast<std::size_t>(c)]);
    out += "\n";
    for (int r = 0; r < t.rowCount; ++r) {
        out += formatNumber(t.xAt(r), "0.######");
        for (std::size_t c = 1; c < t.values.size(); ++c)
            out += "," + formatNumber(t.values[c][static_cast<std::size_t>(r)], "0.######");
        out += "\n";
    }
    return out;
}

int runTableCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err) {
    TableQuery q;
    std::string error;
    if (!parseTableArgs(args, q, error)) {
        err << "kvl: " << error << "\n";
        return 2;
    }
    // A spreadsheet gets real units: display multipliers only serve the graph's scales.
    if (q.csv) q.request.multipliersOff = true;
    if (!readTestAndHeader(ws, q.path)) return 1;
    if (!chooseDataTypes(ws, q, err)) return 2;
    if (q.histogram) {
        // A histogram counts time at the engine RPM, or at the chosen shock velocity.
        q.request.kind = RequestKind::Graph;
        q.request.xAxis = XAxis::Time;
        if (q.histogram->kind < 5)
            q.request.dataTypes.insert(q.request.dataTypes.begin(), {"Engine RPM", 0, 1});
        q.request.multipliersOff = true;
    }
    OutputTable table;
    if (!calculateOutput(ws, q.request, table)) return 1;
    std::optional<Histogram> histogram;
    if (q.histogram && table.values.size() > 1) {
        const std::vector<double>& values = table.values[1];
        std::vector<double> rpm;
        for (int c = 1; c < table.columnCount(); ++c)
            if (table.code[static_cast<std::size_t>(c)] == 1) {
                rpm = table.values[static_cast<std::size_t>(c)];
                break;
            }
        histogram =
            computeHistogram(values, rpm, table.xIncrement, *q.histogram,
                             ws.current.specValue(section::RaceDetails, race_spec::TrackAndEvent));
    }
    out << (q.csv ? tableCsv(table) : tableJson(table, histogram));
    return 0;
}

} // namespace kvl
