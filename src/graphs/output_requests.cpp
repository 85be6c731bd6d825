/*
 * Turns the settings the Calculation Menu stored into requests for the calculation engine.
 * chosenDataTypes maps flagged list positions to engine data types through a plot-type table, and
 * both request builders use it. computeReportTable builds the report plot-type list, fills the
 * request and runs the engine.
 */
#include "graphs/output_requests.hpp"

#include "base/text.hpp"
#include "calc/calculation.hpp"

#include <cmath>

namespace kvl {
namespace {

// Report inputs (index of ReportSettings::values); the report type (0) is not read here.
namespace report_input {
inline constexpr int XAxis = 1, Run = 2, Averaging = 3, Start = 4, End = 5, Increment = 6;
}

// Reads a stored choice index. Text that is unreadable, negative or 1e6 and above becomes 0, and a
// fraction is cut, so "3.7" gives 3.
int indexOf(const std::string& text) {
    const double v = numberAtStart(text);
    return std::isfinite(v) && v >= 0 && v < 1e6 ? static_cast<int>(v) : 0;
}

// An index of 0 or below asks for every run; an index of 2 becomes "2".
std::string runText(int listIndex) {
    return listIndex <= 0 ? std::string("All") : std::to_string(listIndex);
}

} // namespace

DataTypeChoice dataTypeOf(const PlotTypeEntry& entry) {
    return {entry.shortName, entry.multiplierExponent, entry.code};
}

std::vector<DataTypeChoice> chosenDataTypes(const SelectionFlags& flags,
                                            const PlotTypeTable& types) {
    std::vector<DataTypeChoice> out;
    // Stops at kMaxDataTypes types even when more positions are flagged. A flagged heading has no
    // entry and is skipped.
    for (int p = 1; p <= kPlotTypePositions && out.size() < kMaxDataTypes; ++p) {
        const auto& entry = types.entries[static_cast<std::size_t>(p)];
        if (isFlagged(flags, p) && entry) out.push_back(dataTypeOf(*entry));
    }
    return out;
}

OutputRequest graphOutputRequest(const GraphSettings& s, const PlotTypeTable& types) {
    OutputRequest r;
    r.kind = RequestKind::Graph;
    r.run = runText(s.runOrLap);
    // With several laps, only the first lap of the list is requested. A list that does not start
    // with a number from 1 keeps the run of runOrLap.
    if (s.severalLaps) {
        const double first = numberAtStart(trim(s.lapList));
        if (first >= 1 && first < 1e6) r.run = std::to_string(static_cast<int>(first));
    }
    r.xAxis = s.xAxis;
    r.filtering = s.filtering;
    r.dataTypes = chosenDataTypes(s.selected, types);
    // Graph type 0 is an ordinary graph. Higher types ask for an unfiltered time table without
    // multipliers, and types 1 to 4 ask for engine RPM only.
    if (s.graphType > 0) {
        r.xAxis = XAxis::Time;
        r.filtering = 0;
        r.multipliersOff = true;
        if (s.graphType < 5) r.dataTypes = {{"Engine RPM", 0, 1}};
    }
    return r;
}

HistogramSettings histogramSettingsOf(const GraphSettings& s) {
    HistogramSettings h;
    h.kind = s.graphType;
    h.widthIndex = s.histogramIncrement;
    h.start = s.histogramStart;
    h.end = s.histogramEnd;
    return h;
}

OutputRequest reportOutputRequest(const ReportRequest& report, const PlotTypeTable& types) {
    const auto& v = report.settings.values;
    OutputRequest r;
    r.kind = RequestKind::Report;
    r.run = runText(indexOf(v[report_input::Run]));
    r.xAxis = static_cast<XAxis>(indexOf(v[report_input::XAxis]));
    // A stored averaging index of 0 asks for an averaging of 1.
    r.averaging = indexOf(v[report_input::Averaging]) + 1;
    r.start = numberAtStart(v[report_input::Start]);
    r.end = numberAtStart(v[report_input::End]);
    r.increment = numberAtStart(v[report_input::Increment]);
    for (double* n : {&r.start, &r.end, &r.increment})
        if (!std::isfinite(*n)) *n = 0;
    r.dataTypes = chosenDataTypes(report.settings.selected, types);
    // The report name chooses the kind. A name that holds both texts is a lap summary, because
    // that text is tested first.
    if (report.reportName.find("Lap Summary") != std::string::npos) {
        r.kind = RequestKind::LapSummary;
        r.run = "-999";
    } else if (report.reportName.find("Segment") != std::string::npos) {
        r.kind = RequestKind::SegmentTimes;
    }
    return r;
}

std::optional<int> computeReportTable(Workspace& ws, const ReportRequest& report,
                                      OutputTable& table) {
    OutputRequest request = reportOutputRequest(report, PLOTTYPES(ws, PlotListKind::Report));
    if (!calculateOutput(ws, request, table)) return std::nullopt;
    // One column is not counted, so a table of 9 columns reports 8.
    return table.columnCount() - 1;
}

} // namespace kvl
