/*
 * Computes a graph's curves from the calculation engine. planOverlays turns the tests into (path,
 * run) pairs. computeGraph reads each other test into a copy of the workspace, asks
 * calculateOutput for a table at every sample, and turns its columns into shared CurveSeries
 * through tableCurves or histogramCurves, widening the x extent as it goes. overallYExtent then
 * derives the y extent from each curve's 1 % to 99 % extent times its draw factor.
 * applyAutomaticMultipliers must run after computeGraph: it reads those extents, scales the data
 * types with small ranges and recomputes the y extent.
 */
#include "graphs/graph_overlays.hpp"

#include "base/parallel.hpp"
#include "base/text.hpp"
#include "calc/calculation.hpp"
#include "calc/histogram.hpp"
#include "calc/weather_source.hpp"
#include "graphs/output_requests.hpp"
#include "library/config_file.hpp"
#include "library/test_reading.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>

namespace kvl {
namespace {

// Pads a data column that is shorter than the table's rowCount, so every curve has as many values
// as x.
constexpr double kNoReading = -99;

// A run number of 0 or less means all of the data. The wording depends on the application type:
// run 3 is "Lap 3" for road racing, "Power Run 3" for the dyno and "Run 3" otherwise.
std::string runDescription(const Workspace& ws, int runNumber) {
    if (runNumber <= 0) return "All Data";
    const std::string n = std::to_string(runNumber);
    switch (ws.appType) {
    case ApplicationType::RoadRacing:
        return "Lap " + n;
    case ApplicationType::Dyno:
        return "Power Run " + n;
    default:
        return "Run " + n;
    }
}

// For example, label "Oil Press" with unit "psi" gives "Oil Press (psi)"; with no unit the label
// stands alone. Index c must be valid in both unit and label.
std::string columnTitle(const OutputTable& t, std::size_t c) {
    return t.unit[c].empty() ? t.label[c] : t.label[c] + " (" + t.unit[c] + ")";
}

// For example, {"Engine RPM", "Oil Press (psi)"} gives "Engine RPM, Oil Press (psi)". An empty
// list gives an empty string.
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : ", ") + p;
    return out;
}

// In a table with its own x column a row of x and y both 0 was never filled: it takes the row
// before it, so the line does not dive to the origin. A grid's x is never an unfilled 0.
void fillUnfilledRows(std::vector<double>& x, std::vector<std::vector<double>>& ys) {
    // The loop starts at row 1 so that row r-1 exists; row 0 is never changed. Rows go in order,
    // so a run of unfilled rows all copy the last filled row: x {1, 0, 0} with every y 0 in rows 1
    // and 2 becomes {1, 1, 1}.
    for (std::size_t r = 1; r < x.size(); ++r) {
        if (x[r] != 0) continue;
        // A row with x 0 counts as unfilled only when every curve's y is also 0. An x of 0 beside
        // any nonzero y is a real reading and is kept. With no curves, all_of is true, so every
        // later x of 0 is copied.
        const bool empty =
            std::all_of(ys.begin(), ys.end(), [r](const auto& y) { return y[r] == 0; });
        if (!empty) continue;
        x[r] = x[r - 1];
        for (auto& y : ys)
            y[r] = y[r - 1];
    }
}

// The extent of a curve's readings strictly between its 1 % and 99 % positions, from the series'
// summaries rather than a walk over every row.
void readingExtent(const CurveSeries& series, GraphCurve& curve) {
    const auto n = static_cast<double>(series.size());
    // Positions are rounded from the row count. With 200 rows, low is 2 and high is 198, and the
    // statistics cover positions 3 to 198. With 1 row, low is 0 and high is 1, so the function
    // returns early.
    const int low = static_cast<int>(std::lround(0.01 * n));
    const int high = static_cast<int>(std::lround(0.99 * n));
    if (high <= low + 1) return;
    const SeriesStatistics s = series.statistics(low + 1, high);
    // Returning here leaves the defaults in place, where minimum > maximum marks a curve with no
    // readings.
    if (s.count == 0) return;
    curve.maximum = s.maximum;
    curve.minimum = s.minimum;
}

// The curves of one overlay sharing one x; extents widened in `data`.
std::vector<GraphCurve> makeCurves(SeriesX x, std::vector<std::vector<double>> ys,
                                   const std::vector<std::string>& names, GraphData& data) {
    // Only a non-empty x widens the shared x extent.
    if (x.size() > 0) {
        data.xMinimum = std::min(data.xMinimum, x.lowest());
        data.xMaximum = std::max(data.xMaximum, x.highest());
    }
    // Curves are sized up front so that each part writes only its own elements. Each ys[k] is
    // moved from exactly once. `data` is not touched inside the parallel work.
    std::vector<GraphCurve> curves(ys.size());
    // Each curve's summaries are its own work: the machine's cores share the curves out.
    const int parts = coresFor(static_cast<int>(ys.size()));
    runInParallel(parts, [&](int part) {
        // A strided split: part p takes k = p, p + parts, and so on. For example, 5 curves over 2
        // parts gives part 0 the curves 0, 2 and 4, and part 1 the curves 1 and 3.
        for (auto k = static_cast<std::size_t>(part); k < ys.size();
             k += static_cast<std::size_t>(parts)) {
            curves[k].name = names[k];
            curves[k].series = std::make_shared<const CurveSeries>(x, std::move(ys[k]));
            readingExtent(*curves[k].series, curves[k]);
        }
    });
    return curves;
}

// An ordinary graph's curves: one per data column.
std::vector<GraphCurve> tableCurves(OutputTable& table, GraphData& data, std::string& yTitle) {
    std::vector<std::vector<double>> ys;
    std::vector<std::string> names, titles;
    // Column 0 is not a curve. The loop stops at the shorter of values and label, so a column
    // without a label is left out.
    for (std::size_t c = 1; c < table.values.size() && c < table.label.size(); ++c) {
        // Each column is padded with kNoReading, or cut, to exactly rowCount values so that it
        // lines up with x.
        table.values[c].resize(static_cast<std::size_t>(table.rowCount), kNoReading);
        ys.push_back(std::move(table.values[c]));
        names.push_back(table.label[c]);
        titles.push_back(columnTitle(table, c));
    }
    yTitle = joined(titles);
    // With no x column, x is an even grid built from the start and the increment, so no unfilled
    // rows need fixing.
    if (table.x.empty())
        return makeCurves(SeriesX(table.xStart, table.xIncrement, table.rowCount), std::move(ys),
                          names, data);
    // The x column is padded with 0 to rowCount before unfilled rows are filled.
    table.x.resize(static_cast<std::size_t>(table.rowCount), 0);
    fillUnfilledRows(table.x, ys);
    return makeCurves(SeriesX(std::move(table.x)), std::move(ys), names, data);
}

// The display multipliers the calculations put into the values.
void takeDisplayMultipliers(const OutputTable& table, std::vector<GraphCurve>& curves) {
    // Curve k comes from column k+1, so its multiplier is at k+1. Only a positive multiplier is
    // taken. Setting both baked and multiplier keeps drawFactor at 1 until the automatic
    // multipliers change multiplier.
    for (std::size_t k = 0; k < curves.size() && k + 1 < table.multiplier.size(); ++k)
        if (const double m = table.multiplier[k + 1]; m > 0)
            curves[k].baked = curves[k].multiplier = m;
}

// A histogram graph's curves: one per counted column, as bars over its bands.
std::vector<GraphCurve> histogramCurves(const OutputTable& table, const GraphSettings& settings,
                                        const TestRecord& test, GraphData& data,
                                        std::string& yTitle) {
    std::vector<std::vector<double>> ys;
    std::vector<std::string> names;
    std::vector<double> bands;
    // Each column gets its own histogram. Bands and yTitle are overwritten on each pass, so the
    // last column's bands become the shared x and its heading becomes the title. A table with no
    // data columns gives no curves.
    for (int c = 1; c < table.columnCount(); ++c) {
        Histogram h = histogramOfColumn(table, c, histogramSettingsOf(settings), test);
        bands = std::move(h.x);
        ys.push_back(std::move(h.value));
        names.push_back(table.label[static_cast<std::size_t>(c)]);
        yTitle = h.heading;
    }
    return makeCurves(SeriesX(std::move(bands)), std::move(ys), names, data);
}

// The overall y extent of the curves as drawn. A minimum only just below 0 is noise on a curve
// that starts at 0: the axis starts at 0.
void overallYExtent(GraphData& data) {
    // The sentinels start outside any extent. Curves with minimum > maximum (no readings) are
    // skipped. If every curve is skipped, yMinimum stays above yMaximum for the caller to handle.
    data.yMinimum = 100000;
    data.yMaximum = -100000;
    for (const GraphOverlay& o : data.overlays)
        for (const GraphCurve& c : o.curves) {
            if (c.minimum > c.maximum) continue;
            data.yMaximum = std::max(data.yMaximum, c.maximum * c.drawFactor());
            data.yMinimum = std::min(data.yMinimum, c.minimum * c.drawFactor());
        }
    // For example, a minimum of -0.5 under a maximum of 100 is within 1 %, so the axis starts at
    // 0. A minimum of -2 is kept.
    if (data.yMinimum < 0 && std::abs(data.yMinimum) < 0.01 * std::abs(data.yMaximum))
        data.yMinimum = 0;
}

// The multiplier the automatic multipliers pick for a data type's extent; 1 for none.
double pickMultiplier(double typeMax, double typeMin, double allMax, double allMin, double f) {
    const double range = allMax - allMin, spread = typeMax - typeMin;
    // A type gets a multiplier only when its spread is positive, is under a fifth of the overall
    // range, and its minimum is below 0.3 of the overall maximum. For example, a type spanning
    // 0..5 in an overall range of 0..1000 passes, and q = 200 picks 100.
    if (!(spread > 0 && spread < 0.2 * range && typeMin < 0.3 * allMax)) return 1;
    const double q = range / spread;
    double m = q > 2000 ? 10000 : q > 200 ? 1000 : q > 20 ? 100 : 10;
    // The multiplier drops by tens while the scaled maximum would pass f times the overall
    // maximum. In the example above, 5 × 100 = 500 is within 1.5 × 1000, so 100 stays. A
    // multiplier driven below 2 means none is worth using.
    while (typeMax * m > f * allMax) {
        m /= 10;
        if (m < 2) return 1;
    }
    return m;
}

} // namespace

bool readOverlayTest(Workspace& other, const std::string& path) {
    // Both steps must succeed: the test's configuration file, then the raw data header of the test
    // it names.
    if (!readConfigFile(other, ConfigKind::Test, ReadPurpose::Open, path).ok()) return false;
    return openRawHeader(other.current, other.dialogs, rawDataPath(other.current));
}

int planOverlays(const std::vector<OverlayTest>& tests, int dataTypes,
                 std::vector<std::pair<std::string, std::string>>& overlays) {
    overlays.clear();
    int taken = 0;
    for (const OverlayTest& test : tests) {
        // The overlay limit is checked only before each test, so the last test taken can add up to
        // five overlays past it. The curve cap below then trims the list.
        if (static_cast<int>(overlays.size()) >= kOverlayLimit) break;
        // A test with no runs still gives one overlay, with an empty run. Any test gives at most
        // kLapsPerTest runs.
        if (test.runs.empty()) overlays.emplace_back(test.path, std::string());
        for (std::size_t k = 0; k < test.runs.size() && k < kLapsPerTest; ++k)
            overlays.emplace_back(test.path, trim(test.runs[k]));
        // Counts a test as taken even when the curve cap later cuts some or all of its overlays.
        ++taken;
    }
    // The max with 1 guards against dividing by zero. For example, 4 data types keep at most 30 /
    // 4 = 7 overlays.
    const auto curvesFit = static_cast<std::size_t>(kCurveLimit / std::max(1, dataTypes));
    if (overlays.size() > curvesFit) overlays.resize(curvesFit);
    return taken;
}

std::string graphXTitle(const Workspace& ws, const GraphSettings& settings) {
    // Graph types 5 and above are against velocity, and types 1 to 4 against RPM, whatever the
    // x-axis setting is.
    if (settings.graphType >= 5) return "   Vel";
    if (settings.graphType > 0) return "   RPM";
    const bool dyno = ws.appType == ApplicationType::Dyno;
    switch (settings.xAxis) {
    case XAxis::Time:
        return "   Time, sec";
    case XAxis::Rpm:
        return "   RPM";
    case XAxis::Distance:
        return dyno ? "   MPH" : "   Feet";
    case XAxis::Kph:
        // Outside the dyno, the KPH axis is titled in feet, like the distance axis.
        return dyno ? "   KPH" : "   Feet";
    }
    return "   Feet";
}

GraphData computeGraph(Workspace& ws, const GraphSettings& settings, const PlotTypeTable& types,
                       const std::vector<OverlayTest>& tests, bool multipliers) {
    GraphData data;
    // Any graph type above 0 is drawn as a histogram.
    data.histogram = settings.graphType > 0;
    data.xTitle = graphXTitle(ws, settings);
    OutputRequest asked = graphOutputRequest(settings, types);
    if (!multipliers) asked.multipliersOff = true;
    std::vector<std::pair<std::string, std::string>> plan;
    // At least one data type is assumed, so the curve cap stays finite.
    planOverlays(tests, static_cast<int>(std::max<std::size_t>(1, asked.dataTypes.size())), plan);

    for (const auto& [path, run] : plan) {
        std::optional<Workspace> other;
        if (!path.empty()) {
            // Told once per test, not once per lap.
            if (std::find(data.missing.begin(), data.missing.end(), path) != data.missing.end())
                continue;
            // The copy receives the other test, so the current test in `ws` stays as it is. An
            // empty path draws from `ws` itself.
            other.emplace(ws);
            other->saveProgramSettings = nullptr; // an overlay never changes the program's state
            if (!readOverlayTest(*other, path)) {
                ws.dialogs.inform("This test was not found for graphing:\n\n    " + path);
                data.missing.push_back(path);
                continue;
            }
        }
        Workspace& source = other ? *other : ws;
        OutputRequest request = asked;
        if (!run.empty()) request.run = run;
        // Every sample is asked for, so curves are at full resolution.
        request.everySample = true;
        OutputTable table;
        // A table the calculations refuse adds no overlay and no entry to missing.
        if (!calculateOutput(source, request, table)) continue;

        GraphOverlay overlay;
        overlay.path = path;
        // A run number of 0 or less is recorded as "All". Together with the path, this is the key
        // GraphScreen uses to keep time shifts across rebuilds.
        overlay.run = table.runNumber > 0 ? std::to_string(table.runNumber) : "All";
        const std::string name = std::filesystem::path(source.current.testPath).filename().string();
        overlay.label = runDescription(source, table.runNumber) + "   " + name;
        overlay.comments = source.current.texts.testComments;
        overlay.correctionFactors = testCorrectionText(source);
        std::string yTitle;
        overlay.curves = data.histogram
                             ? histogramCurves(table, settings, source.current, data, yTitle)
                             : tableCurves(table, data, yTitle);
        // Histogram curves take no display multipliers, so their baked value stays 1.
        if (!data.histogram) takeDisplayMultipliers(table, overlay.curves);
        // The y title and the number of data types come from the first overlay that computed.
        // curveAt and the automatic multipliers index curves by this count.
        if (data.overlays.empty()) {
            data.yTitle = yTitle;
            data.dataTypes = static_cast<int>(overlay.curves.size());
        }
        data.overlays.push_back(std::move(overlay));
    }
    overallYExtent(data);
    return data;
}

void applyAutomaticMultipliers(GraphData& data) {
    // A torque-and-horsepower graph against RPM lets a type's scaled maximum reach 4 times the
    // overall maximum instead of 1.5.
    const bool torqueByRpm = data.xTitle.find("RPM") != std::string::npos &&
                             data.yTitle.find("OzIn") != std::string::npos &&
                             data.yTitle.find("HP") != std::string::npos;
    const double f = torqueByRpm ? 4 : 1.5;
    // The overall extent is read once, before any multiplier changes, so every type is judged
    // against the same extent.
    const double allMax = data.yMaximum, allMin = data.yMinimum;
    for (int t = 0; t < data.dataTypes; ++t) {
        const auto k = static_cast<std::size_t>(t);
        double typeMax = -100000, typeMin = 100000;
        for (const GraphOverlay& o : data.overlays) {
            // Overlays without this type, or whose curve has no readings, are left out of the
            // type's extent.
            if (k >= o.curves.size() || o.curves[k].minimum > o.curves[k].maximum) continue;
            typeMax = std::max(typeMax, o.curves[k].maximum * o.curves[k].drawFactor());
            typeMin = std::min(typeMin, o.curves[k].minimum * o.curves[k].drawFactor());
        }
        const double m = pickMultiplier(typeMax, typeMin, allMax, allMin, f);
        if (m == 1) continue;
        for (GraphOverlay& o : data.overlays) {
            if (k >= o.curves.size()) continue;
            GraphCurve& curve = o.curves[k];
            // The automatic multiplier multiplies the display multiplier already there, and the
            // total is clamped. For example, 10 × 1000 is capped at 10000. baked is unchanged, so
            // readouts stay in real units.
            const double total = std::clamp(curve.multiplier * m, 0.001, 10000.0);
            curve.multiplier = total;
        }
    }
    overallYExtent(data);
}

std::string curveLabel(const GraphCurve& curve, bool withMultiplier) {
    if (!withMultiplier || curve.multiplier == 1) return curve.name;
    std::string total = formatNumber(curve.multiplier, "####.####");
    // A trailing point left by the format is dropped, so the label does not end in a point.
    if (!total.empty() && total.back() == '.') total.pop_back();
    return curve.name + " x " + total;
}

} // namespace kvl
