/*
 * Drives the Graph Screen. build gathers the overlay tests: the current test, plus the marked
 * history entries and added tests in multiple mode. It computes GraphData, applies the automatic
 * multipliers and unflags the tests it left out. loadChart then hands each curve's series, draw
 * factor and time shift to the ChartArea, and redraw sets colours, lines and axes. Time shifts,
 * keyed by path and run, are carried across rebuilds. In section keeping, drawnSettings replaces
 * the graph settings with one guide row against time. beginPrinting and endPrinting swap the draw
 * target and back colour and restore them. Formats pass the settings and zoom through the format
 * helper's callbacks.
 */
#include "graphs/graph_screen.hpp"

#include "base/text.hpp"
#include "library/info_tips.hpp"
#include "library/workspace.hpp"
#include "processing/noise_edit.hpp"

#include <algorithm>
#include <map>

namespace kvl {
namespace {

constexpr const char* kNoTestsPicked =
    "No tests picked to graph.  Click on 'History Log' or 'Add Test' at the top of the Graph "
    "Screen, then pick a test or tests to graph.\nAny data you see graphed here is meaningless.";
constexpr const char* kNothingGraphed =
    "Because there was a problem with one or more of the tests you requested, no test data could "
    "be graphed.  Data currently on the graph screen is meaningless.";

constexpr const char* kIntroGraph =
    "This is the Graph Screen.  Turn on the Cursor to read the values of every line, drag a box "
    "with the mouse to zoom in on it, and click on 'History Log' or 'Add Test' to lay other tests "
    "over this one.";
constexpr const char* kIntroSingle =
    "Single Test graphs the current test only.  Click on 'Multiple Tests' to lay the tests "
    "marked 'Yes' in the History Log, and those added with 'Add Test', over it.";
constexpr const char* kIntroMultiple =
    "Multiple Tests lays the tests marked 'Yes' in the History Log, and those added with 'Add "
    "Test', over the current test: up to 8 tests or laps and 30 lines.";

// Splits a comma list and drops blank pieces: "1, 3,,5" gives {"1", "3", "5"}. Running while
// `from` <= size reads the piece after the last comma; `from` then passes the end.
std::vector<std::string> lapsOf(const std::string& list) {
    std::vector<std::string> laps;
    std::size_t from = 0;
    while (from <= list.size()) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        if (const std::string lap = trim(list.substr(from, comma - from)); !lap.empty())
            laps.push_back(lap);
        from = comma + 1;
    }
    return laps;
}

AxisSettings axisSettings(const AxisScale& scale, bool x) {
    // The label format is chosen from the axis's range, separately for x and for y.
    const double range = scale.maximum - scale.minimum;
    return {scale.maximum, scale.minimum, scale.divisions, true,
            x ? xAxisLabelFormat(range) : yAxisLabelFormat(range)};
}

} // namespace

GraphScreen::GraphScreen(Workspace& ws, GraphSettings& settings, GraphViewSettings& view,
                         ChartArea& chart, int sectionRow, Hooks hooks)
    : ws_(ws), settings_(settings), view_(view), chart_(chart), sectionRow_(sectionRow),
      hooks_(std::move(hooks)),
      formats_(
          ws, [this] { return currentFormat(); },
          [this](const GraphFormat& format) { applyFormat(format); },
          [this](const std::string& name) { settings_.formatName = name; }) {
    // types_ is set only here, so every build uses this plot-type list.
    types_ = currentPlotTypes(ws_, PlotListKind::Graph);
}

std::string GraphScreen::caption() const {
    return std::string("Korvalog Analyzer v3.2 ") + " [ " + ws_.current.testFileName() + " ] ";
}

void GraphScreen::introduce(int flag, const std::string& text) {
    // Does nothing when the introductions hook is off.
    if (!hooks_.introductions) return;
    showInfoTip(ws_, flag, InfoTipText{text, "Graph Screen"});
}

GraphSettings GraphScreen::drawnSettings() const {
    if (!sectionKeeping()) return settings_;
    // The guide row against time, all of the data.
    GraphSettings guide;
    guide.xAxis = XAxis::Time;
    // Selects only the first position whose code fits the row: code 1 when sectionRow_ is 0, and
    // code 0 or 1 when sectionRow_ is 1.
    for (int p = 1; p <= types_.lastPosition; ++p) {
        const auto& entry = types_.entries[static_cast<std::size_t>(p)];
        if (entry && (entry->code == 1 - sectionRow_ || (sectionRow_ == 1 && entry->code == 1))) {
            setFlag(guide.selected, p, true);
            break;
        }
    }
    return guide;
}

std::vector<OverlayTest> GraphScreen::overlayTests() const {
    const GraphSettings drawn = drawnSettings();
    std::vector<std::string> currentRuns;
    // The lap list is used only when several laps are on and the list has a comma. Otherwise there
    // is one run, where 0 stands for "All".
    if (drawn.severalLaps && drawn.lapList.find(',') != std::string::npos)
        currentRuns = lapsOf(drawn.lapList);
    else
        currentRuns = {drawn.runOrLap == 0 ? std::string("All") : std::to_string(drawn.runOrLap)};
    std::vector<OverlayTest> tests{{std::string(), currentRuns}};
    if (!view_.multipleTests || sectionKeeping()) return tests;
    // Other tests show the run or laps picked for them, unless the graph is of all the data.
    auto runsOf = [&](const std::string& selection) {
        // When the current test shows all of its data, every other test does too. Otherwise a test
        // shows the laps picked for it, or lap 1 when none were picked.
        if (currentRuns == std::vector<std::string>{"All"}) return currentRuns;
        std::vector<std::string> laps = lapsOf(selection);
        return laps.empty() ? std::vector<std::string>{"1"} : laps;
    };
    // History entry 0 is never overlaid.
    for (std::size_t i = 1; i < ws_.history.size(); ++i)
        if (const HistoryEntry& e = ws_.history[i]; e.marked && !e.empty())
            tests.push_back({e.path, runsOf(e.runSelection)});
    for (const OverlayTest& added : view_.addedTests)
        tests.push_back({added.path, added.runs.empty() ? runsOf({}) : added.runs});
    return tests;
}

void GraphScreen::build() {
    // The introduction is offered only on the first build.
    if (!built_) introduce(message_flag::GraphScreen, kIntroGraph);
    built_ = true;
    cursorsOff();
    const std::vector<OverlayTest> tests = overlayTests();
    // Shifts stay with their overlay across rebuilds.
    std::map<std::pair<std::string, std::string>, double> shifts;
    // Shifts are saved before data_ is replaced.
    for (const GraphOverlay& o : data_.overlays)
        shifts[{o.path, o.run}] = o.shift;
    // Multiple mode with only the current test draws an empty chart and returns before anything is
    // computed.
    if (view_.multipleTests && !sectionKeeping() && tests.size() < 2) {
        ws_.dialogs.inform(kNoTestsPicked);
        data_ = {};
        chart_.setCurveCount(0);
        chart_.setBackColour(static_cast<int>(view_.back));
        chart_.draw();
        return;
    }
    data_ = computeGraph(ws_, drawnSettings(), types_, tests, view_.multipliers);
    // This runs after computeGraph because it needs the computed number of data types and the list
    // of missing tests.
    dropLeftOutTests(tests);
    for (GraphOverlay& o : data_.overlays)
        if (auto found = shifts.find({o.path, o.run}); found != shifts.end())
            o.shift = found->second;
    // Keeps the highlighted overlay within range, or at 0 when there are no overlays.
    highlighted_ = std::clamp(highlighted_, 0, std::max(0, overlayCount() - 1));
    if (view_.multipliers) applyAutomaticMultipliers(data_);
    if (data_.curveCount() == 0) ws_.dialogs.inform(kNothingGraphed);
    loadChart();
}

void GraphScreen::dropLeftOutTests(const std::vector<OverlayTest>& tests) {
    std::vector<std::pair<std::string, std::string>> planned;
    // Replans with the same tests and the computed data types to learn how many tests were taken.
    const int taken = planOverlays(tests, std::max(data_.dataTypes, 1), planned);
    auto unflag = [this](const std::string& path) {
        for (std::size_t i = 1; i < ws_.history.size(); ++i)
            if (equalsNoCase(ws_.history[i].path, path)) ws_.history[i].marked = 0;
        std::erase_if(view_.addedTests,
                      [&path](const OverlayTest& added) { return equalsNoCase(added.path, path); });
    };
    // Test 0 is the current test and is never unflagged, even when taken is 0.
    for (std::size_t t = static_cast<std::size_t>(std::max(taken, 1)); t < tests.size(); ++t)
        unflag(tests[t].path);
    for (const std::string& path : data_.missing)
        if (!path.empty()) unflag(path);
}

int GraphScreen::overlayCount() const {
    return static_cast<int>(data_.overlays.size());
}

const GraphCurve* GraphScreen::curveAt(int curve, double* shift) const {
    const int types = data_.dataTypes;
    // Curve c is type c % types of overlay c / types. For example, with 3 types, curve 7 is type 1
    // of overlay 2.
    if (types <= 0 || curve < 0 || curve >= data_.curveCount()) return nullptr;
    const GraphOverlay& o = data_.overlays[static_cast<std::size_t>(curve / types)];
    // The shift is 0 unless timing adjustment is on.
    if (shift) *shift = timingAdjusted_ ? o.shift : 0;
    return &o.curves[static_cast<std::size_t>(curve % types)];
}

void GraphScreen::loadChart() {
    const int curves = data_.curveCount();
    // An empty curve keeps the axes and grid on screen when nothing could be drawn.
    chart_.setCurveCount(std::max(curves, 1));
    chart_.setPointCount(0);
    for (int c = 0; c < curves; ++c) {
        double shift = 0;
        const GraphCurve* curve = curveAt(c, &shift);
        chart_.setCurveSeries(c, curve->series, curve->drawFactor(), shift);
    }
    redraw();
}

void GraphScreen::redraw() {
    const int back = static_cast<int>(view_.back);
    chart_.setStyle(data_.histogram ? ChartStyle::Bar : ChartStyle::Line);
    chart_.setBackColour(back);
    chart_.setForegroundColour(foregroundColour(view_.back));
    for (int c = 0; c < chart_.curveCount(); ++c) {
        // Curve lines are numbered from 1.
        const CurveLine line = curveLine(view_.weight, target_, c + 1);
        chart_.setCurveColour(c, colourOf(c));
        chart_.setCurveThickness(c, line.thickness);
        chart_.setCurvePattern(c, line.pattern);
    }
    chart_.setPatternsOn(target_ == DrawTarget::BlackAndWhitePrint);
    applyScales();
    chart_.setGrid(view_.grid);
    chart_.draw();
}

void GraphScreen::beginPrinting(DrawTarget target) {
    // The screen's back colour is saved only when leaving the screen target, so a second
    // beginPrinting does not save white.
    if (target_ == DrawTarget::Screen) screenBack_ = view_.back;
    target_ = target;
    view_.back = BackColour::White;
    redraw();
}

void GraphScreen::endPrinting() {
    if (target_ == DrawTarget::Screen) return;
    target_ = DrawTarget::Screen;
    view_.back = screenBack_;
    redraw();
}

AxisScale GraphScreen::fullScale(ChartAxis axis) const {
    double low = axis == ChartAxis::X ? data_.xMinimum : data_.yMinimum;
    double high = axis == ChartAxis::X ? data_.xMaximum : data_.yMaximum;
    // Curves without a single reading still get an axis to draw.
    if (!(low <= high)) low = 0, high = 1;
    return chooseAxisScale(low, high);
}

void GraphScreen::applyScales() {
    if (data_.histogram || data_.curveCount() == 0) {
        // Bars keep the chart's own axes.
        chart_.setAxis(ChartAxis::X, {});
        chart_.setAxis(ChartAxis::Y, {});
        xScale_ = yScale_ = {};
        return;
    }
    // A zoom is used only outside full view, and only when both zoom scales are usable. A user
    // scale group takes precedence over the zoom.
    const bool zoomed = !view_.fullView && usableScale(view_.xZoom) && usableScale(view_.yZoom);
    if (const std::optional<int> group = userScaleGroup()) {
        xScale_ = userScale(ChartAxis::X, *group);
        yScale_ = userScale(ChartAxis::Y, *group);
    } else {
        xScale_ = zoomed ? view_.xZoom : fullScale(ChartAxis::X);
        yScale_ = zoomed ? view_.yZoom : fullScale(ChartAxis::Y);
    }
    chart_.setAxis(ChartAxis::X, axisSettings(xScale_, true));
    chart_.setAxis(ChartAxis::Y, axisSettings(yScale_, false));
}

std::pair<double, double> GraphScreen::visibleX() const {
    // Before a scale has been set, as for histograms, the data's extent is used.
    if (usableScale(xScale_)) return {xScale_.minimum, xScale_.maximum};
    return {data_.xMinimum, data_.xMaximum};
}

std::pair<double, double> GraphScreen::visibleY() const {
    if (usableScale(yScale_)) return {yScale_.minimum, yScale_.maximum};
    return {data_.yMinimum, data_.yMaximum};
}

// --- formats

GraphFormat GraphScreen::currentFormat() const {
    GraphFormat f;
    f.fullView = view_.fullView;
    f.settings = settings_;
    // In full view the scales as drawn are recorded; otherwise the zoom is recorded.
    const AxisScale x = view_.fullView ? xScale_ : view_.xZoom;
    const AxisScale y = view_.fullView ? yScale_ : view_.yZoom;
    f.xMaximum = x.maximum;
    f.xMinimum = x.minimum;
    f.yMaximum = y.maximum;
    f.yMinimum = y.minimum;
    return f;
}

void GraphScreen::applyFormat(const GraphFormat& format) {
    // The lap choices survive a format change; the rest of the settings come from the format.
    const std::string lapList = settings_.lapList;
    const bool severalLaps = settings_.severalLaps;
    settings_ = format.settings;
    settings_.lapList = lapList;
    settings_.severalLaps = severalLaps;
    view_.fullView = format.fullView;
    view_.xZoom = chooseAxisScale(format.xMinimum, format.xMaximum);
    view_.yZoom = chooseAxisScale(format.yMinimum, format.yMaximum);
    build();
}

// --- tests

void GraphScreen::addTest(const std::string& path, std::vector<std::string> runs) {
    if (path.empty()) return;
    // The same path, matched case-insensitively, with the same runs is not added twice. Adding a
    // test switches to multiple mode.
    for (const OverlayTest& added : view_.addedTests)
        if (equalsNoCase(added.path, path) && added.runs == runs) return;
    view_.addedTests.push_back({path, std::move(runs)});
    view_.multipleTests = true;
    build();
}

void GraphScreen::setMultipleTests(bool on) {
    introduce(on ? message_flag::GraphMultipleTests : message_flag::GraphSingleTest,
              on ? kIntroMultiple : kIntroSingle);
    view_.multipleTests = on;
    build();
}

bool GraphScreen::back() {
    // Returns true, except in section keeping with a section picked, where keepSection's result is
    // returned.
    outline_.reset();
    if (!sectionKeeping()) return true;
    if (!section_) return true;
    // The span is in the test's own time, as drawn.
    return keepSection(ws_, section_->x1, section_->x2);
}

} // namespace kvl
