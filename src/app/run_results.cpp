/*
 * Computes the main screen's result table for one run and draws it as the small graph. runResults
 * builds a fresh Workspace carrying over the open one's data, test, preferences, library and
 * message flags, with a DecliningDialogs sink. It then fills an OutputRequest from the preferences
 * and calls calculateOutput. The table's x values and its value columns 1 and 2 become the
 * RunResults columns, with -99 turned into NaN. row formats one row for the grid, and
 * drawSmallGraph plots the data columns against x, hiding the NaN points.
 */
#include "app/run_results.hpp"

#include "base/text.hpp"
#include "calc/calculation.hpp"
#include "calc/quantity_codes.hpp"
#include "formats/preferences.hpp"
#include "graphs/chart_scale.hpp"
#include "library/workspace.hpp"
#include "platform/declining_dialogs.hpp"

#include <cmath>
#include <limits>

namespace kvl {

// Column c is formatted with formats[c], and a NaN cell becomes empty text. The point number is r
// + 1, so row 0 prints as 1.
std::vector<std::string> RunResults::row(int r) const {
    std::vector<std::string> texts = {std::to_string(r + 1)};
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const double v = columns[c][static_cast<std::size_t>(r)];
        texts.push_back(std::isnan(v) ? std::string() : formatNumber(v, formats[c]));
    }
    return texts;
}

std::optional<RunResults> runResults(const Workspace& open, int run) {
    // Runs are numbered from 1, so 0 or below gives nothing, as does having no open test.
    if (!open.library.testOpen || run < 1) return std::nullopt;
    // Only shown: on a copy of the test, which the calculation may read more of into, and what it
    // would tell or ask goes unseen.
    DecliningDialogs declining;
    // Members not copied below start as this constructor leaves them.
    Workspace ws(open.appType, open.programFolder, declining);
    ws.suppliedData = open.suppliedData;
    ws.current = open.current;
    ws.preferences = open.preferences;
    ws.library = open.library;
    ws.messageFlags = open.messageFlags;
    const bool dyno = ws.appType == ApplicationType::Dyno;
    const Preferences& prefs = ws.preferences;
    OutputRequest request;
    request.kind = RequestKind::Report;
    request.run = std::to_string(run);
    request.xAxis = dyno ? XAxis::Rpm : XAxis::Time;
    request.increment = mainScreenIncrement(dyno, prefs[pref::MainScreenIncrement]);
    request.filtering = prefs[pref::MainScreenFiltering];
    request.multipliersOff = true;
    RunResults results;
    if (dyno) {
        request.dataTypes = {{prefs.torqueWord, 0, calc_code::Torque},
                             {prefs.powerWord, 0, calc_code::Power}};
        results.headings = {"Point", "RPM", prefs.torqueWord, prefs.powerWord};
        // Three formats for the x column and the two data columns; power is shown in the torque
        // format too.
        results.formats = {"######0", prefs.torqueFormat, prefs.torqueFormat};
        // Torque and power share one scale only when the RPM reports follow the main screen.
        results.curves = prefs[pref::RpmSpecsFollowMain] == 0 ? 2 : 1;
    } else {
        request.dataTypes = {{"Engine RPM", 0, calc_code::EngineRpm},
                             {"Vehicle MPH", 0, calc_code::VehicleMph}};
        results.headings = {"Point", "Seconds", "Engine RPM", "Vehicle MPH"};
        results.formats = {"##0.00", "######0", "##0.0"};
    }
    OutputTable table;
    if (!calculateOutput(ws, request, table)) return std::nullopt;
    // Always three columns. row() and drawSmallGraph index all of them by the same row, so they
    // must stay the same length.
    results.columns.assign(3, {});
    for (int r = 0; r < table.rowCount; ++r) {
        results.columns[0].push_back(table.xAt(r));
        // Value columns 1 and 2 of the table fill the data columns of the same index; value column
        // 0 is not read.
        for (std::size_t c = 1; c < 3 && c < table.values.size(); ++c) {
            const double v = table.values[c][static_cast<std::size_t>(r)];
            // -99 marks a row without a reading.
            results.columns[c].push_back(v == -99 ? std::numeric_limits<double>::quiet_NaN() : v);
        }
    }
    return results;
}

void drawSmallGraph(ChartArea& chart, const RunResults& results, bool thickLines) {
    const int rows = results.rowCount();
    // Caps the curves at the number of data columns: with 3 columns and curves 2 it draws 2. With
    // no columns the result is -1, which becomes 0 curves below, and the loop does not run.
    const int curves = std::min(results.curves, static_cast<int>(results.columns.size()) - 1);
    chart.setStyle(ChartStyle::Line);
    chart.setBackColour(15);
    chart.setGrid(GridKind::Standard);
    chart.setTitle({});
    chart.setCurveCount(std::max(curves, 0));
    chart.setPointCount(rows);
    for (int i = 0; i < curves; ++i) {
        chart.setCurveColour(i, i + 2);
        chart.setCurveThickness(i, thickLines ? 2 : 1);
        const std::vector<double>& y = results.columns[static_cast<std::size_t>(i + 1)];
        for (int r = 0; r < rows; ++r) {
            const double v = y[static_cast<std::size_t>(r)];
            chart.setPoint(i, r,
                           static_cast<float>(results.columns[0][static_cast<std::size_t>(r)]),
                           std::isnan(v) ? 0.0f : static_cast<float>(v));
            chart.setPointHidden(i, r, std::isnan(v));
        }
    }
    chart.setAxis(ChartAxis::Y, {});
    if (rows > 0) {
        // The range runs from the first to the last row's x, not from the smallest to the largest
        // value. With no rows the x axis is not set.
        const AxisScale x = chooseAxisScale(results.columns[0].front(), results.columns[0].back());
        chart.setAxis(ChartAxis::X, {x.maximum, x.minimum, x.divisions, true,
                                     xAxisLabelFormat(x.maximum - x.minimum)});
    }
    chart.draw();
}

} // namespace kvl
