#include "graphs/graph_screen.hpp"

#include "base/text.hpp"
#include "formats/spec_numbers.hpp"
#include "library/info_tips.hpp"
#include "library/workspace.hpp"
#include "processing/noise_edit.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace kvl {
namespace {

constexpr const char* kNoTestsPicked =
    "No tests picked to graph.  Click on 'History Log' or 'Add Test' at the top of the Graph "
    "Screen, then pick a test or tests to graph.\nAny data you see graphed here is meaningless.";
constexpr const char* kNothingGraphed =
    "Because there was a problem with one or more of the tests you requested, no test data could "
    "be graphed.  Data currently on the graph screen is meaningless.";
constexpr const char* kNoPointsVisible =
    "No data points appear on graph.  Select Full View from menu before turning on the Cursor.";
constexpr const char* kBoxTooSmall =
    "The box you outlined is too small to zoom into.  Drag the mouse across a larger part of the "
    "graph, or click on View and then on Full View.";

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
constexpr const char* kIntroDual =
    "Two cursors bracket a section of the graph.  The cursor buttons and clicks on a line move the "
    "active one (marked '>' under the legend); the Tab key switches between them.  Then click on "
    "Average, Maximum or Minimum to see those values between the cursors.";
constexpr const char* kIntroAlign =
    "The Time Align buttons move the test highlighted in the legend to the left or right by the "
    "'Timing Shift Size' of the View menu (ten steps with the Shift key held).  Click on a test in "
    "the legend to highlight it.  'Reset Timing to Original Timing' puts every test back.";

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

std::string lowerCase(std::string text) {
    for (char& ch : text)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

AxisSettings axisSettings(const AxisScale& scale, bool x) {
    const double range = scale.maximum - scale.minimum;
    return {scale.maximum, scale.minimum, scale.divisions, true,
            x ? xAxisLabelFormat(range) : yAxisLabelFormat(range)};
}

bool usableScale(const AxisScale& scale) {
    return scale.step != 0 && std::isfinite(scale.maximum) && std::isfinite(scale.minimum) &&
           scale.maximum > scale.minimum;
}

// A cursor readout's format: the y labels' decimals, finer by a multiplied curve's factor, since
// its readout is in real units.
std::string readoutFormat(const std::string& name, double multiplier, double yRange) {
    if (name.find("BSFC") != std::string::npos) return "##.000";
    const std::string base = yAxisLabelFormat(yRange);
    const auto point = base.find('.');
    int decimals = point == std::string::npos ? 0 : static_cast<int>(base.size() - point - 1);
    if (multiplier != 1 && multiplier > 0)
        decimals =
            std::clamp(decimals + static_cast<int>(std::lround(std::log10(multiplier))), 0, 5);
    return decimals == 0 ? std::string("#####0") : "####0." + std::string(decimals, '0');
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
    const int dynoType = static_cast<int>(
        std::clamp(ws_.current.specNumber(section::Dyno, dyno_spec::DynoType), -1.0, 99.0));
    types_ = PLOTTYPES(ws_, PlotListKind::Graph, dynoType,
                       ws_.preferences[pref::ChassisTorqueAtRollers] == 1);
}

std::string GraphScreen::caption() const {
    return std::string("Korvalog Analyzer v3.2 ") + " [ " + ws_.current.testFileName() + " ] ";
}

void GraphScreen::introduce(int flag, const std::string& text) {
    if (!hooks_.introductions) return;
    showInfoTip(ws_, flag, InfoTipText{text, "Graph Screen"});
}

GraphSettings GraphScreen::drawnSettings() const {
    if (!sectionKeeping()) return settings_;
    // The guide row against time, all of the data.
    GraphSettings guide;
    guide.xAxis = XAxis::Time;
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
    if (drawn.severalLaps && drawn.lapList.find(',') != std::string::npos)
        currentRuns = lapsOf(drawn.lapList);
    else
        currentRuns = {drawn.runOrLap == 0 ? std::string("All") : std::to_string(drawn.runOrLap)};
    std::vector<OverlayTest> tests{{std::string(), currentRuns}};
    if (!view_.multipleTests || sectionKeeping()) return tests;
    // Other tests show the run or laps picked for them, unless the graph is of all the data.
    auto runsOf = [&](const std::string& selection) {
        if (currentRuns == std::vector<std::string>{"All"}) return currentRuns;
        std::vector<std::string> laps = lapsOf(selection);
        return laps.empty() ? std::vector<std::string>{"1"} : laps;
    };
    for (std::size_t i = 1; i < ws_.history.size(); ++i)
        if (const HistoryEntry& e = ws_.history[i]; e.marked && !e.empty())
            tests.push_back({e.path, runsOf(e.runSelection)});
    for (const OverlayTest& added : view_.addedTests)
        tests.push_back({added.path, added.runs.empty() ? runsOf({}) : added.runs});
    return tests;
}

void GraphScreen::build() {
    if (!built_) introduce(message_flag::GraphScreen, kIntroGraph);
    built_ = true;
    cursorsOff();
    const std::vector<OverlayTest> tests = overlayTests();
    // Shifts stay with their overlay across rebuilds.
    std::map<std::pair<std::string, std::string>, double> shifts;
    for (const GraphOverlay& o : data_.overlays)
        shifts[{o.path, o.run}] = o.shift;
    if (view_.multipleTests && !sectionKeeping() && tests.size() < 2) {
        ws_.dialogs.inform(kNoTestsPicked);
        data_ = {};
        chart_.setCurveCount(0);
        chart_.setBackColour(static_cast<int>(view_.back));
        chart_.draw();
        return;
    }
    data_ = computeGraph(ws_, drawnSettings(), types_, tests, view_.multipliers);
    dropLeftOutTests(tests);
    for (GraphOverlay& o : data_.overlays)
        if (auto found = shifts.find({o.path, o.run}); found != shifts.end())
            o.shift = found->second;
    highlighted_ = std::clamp(highlighted_, 0, std::max(0, overlayCount() - 1));
    if (view_.multipliers) applyAutomaticMultipliers(data_);
    if (data_.curveCount() == 0) ws_.dialogs.inform(kNothingGraphed);
    loadChart();
}

void GraphScreen::dropLeftOutTests(const std::vector<OverlayTest>& tests) {
    std::vector<std::pair<std::string, std::string>> planned;
    const int taken = planOverlays(tests, std::max(data_.dataTypes, 1), planned);
    auto unflag = [this](const std::string& path) {
        for (std::size_t i = 1; i < ws_.history.size(); ++i)
            if (equalsNoCase(ws_.history[i].path, path)) ws_.history[i].marked = 0;
        std::erase_if(view_.addedTests,
                      [&path](const OverlayTest& added) { return equalsNoCase(added.path, path); });
    };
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
    if (types <= 0 || curve < 0 || curve >= data_.curveCount()) return nullptr;
    const GraphOverlay& o = data_.overlays[static_cast<std::size_t>(curve / types)];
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
        const CurveLine line = curveLine(view_.weight, DrawTarget::Screen, c + 1);
        chart_.setCurveColour(c, curveColour(c + 1, view_.back));
        chart_.setCurveThickness(c, line.thickness);
        chart_.setCurvePattern(c, line.pattern);
    }
    chart_.setPatternsOn(false);
    applyScales();
    chart_.setGrid(view_.grid);
    chart_.draw();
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
    const bool zoomed = !view_.fullView && usableScale(view_.xZoom) && usableScale(view_.yZoom);
    xScale_ = zoomed ? view_.xZoom : fullScale(ChartAxis::X);
    yScale_ = zoomed ? view_.yZoom : fullScale(ChartAxis::Y);
    chart_.setAxis(ChartAxis::X, axisSettings(xScale_, true));
    chart_.setAxis(ChartAxis::Y, axisSettings(yScale_, false));
}

std::pair<double, double> GraphScreen::visibleX() const {
    if (usableScale(xScale_)) return {xScale_.minimum, xScale_.maximum};
    return {data_.xMinimum, data_.xMaximum};
}

std::pair<double, double> GraphScreen::visibleY() const {
    if (usableScale(yScale_)) return {yScale_.minimum, yScale_.maximum};
    return {data_.yMinimum, data_.yMaximum};
}

// --- cursors

void GraphScreen::cursorsOff() {
    cursorMode_ = CursorMode::Off;
    cursorX_.clear();
    activeCursor_ = 0;
    statistic_ = DualStatistic::None;
}

// The nearest reading of any curve strictly beyond `from` in `direction`, inside [low, high].
std::optional<double> GraphScreen::nearestReading(double from, int direction, double low,
                                                  double high) const {
    std::optional<double> best;
    for (int c = 0; c < data_.curveCount(); ++c) {
        double shift = 0;
        const GraphCurve* curve = curveAt(c, &shift);
        // The series is in its own time; the graph shows it moved by the shift.
        const std::optional<double> x =
            direction < 0 ? curve->series->readingLeftOf(from + shift, low + shift)
                          : curve->series->readingRightOf(from + shift, high + shift);
        if (!x) continue;
        const double drawn = *x - shift;
        if (!best || (direction < 0 ? drawn > *best : drawn < *best)) best = drawn;
    }
    return best;
}

bool GraphScreen::placeCursor(int which) {
    const auto [low, high] = visibleX();
    // The first cursor from the left, the second from the right.
    const double span = high - low;
    const std::optional<double> x = which == 0
                                        ? nearestReading(low - span * 1e-9 - 1e-12, +1, low, high)
                                        : nearestReading(high + span * 1e-9 + 1e-12, -1, low, high);
    if (!x) {
        ws_.dialogs.inform(kNoPointsVisible);
        return false;
    }
    if (cursorX_.size() <= static_cast<std::size_t>(which))
        cursorX_.resize(static_cast<std::size_t>(which) + 1);
    cursorX_[static_cast<std::size_t>(which)] = *x;
    activeCursor_ = which;
    return true;
}

void GraphScreen::turnCursorOn() {
    if (cursorMode_ != CursorMode::Off) {
        ws_.dialogs.inform("The cursor is already turned On");
        return;
    }
    if (placeCursor(0)) cursorMode_ = CursorMode::One;
}

void GraphScreen::turnCursorOff() {
    if (cursorMode_ == CursorMode::Off) {
        ws_.dialogs.inform("The cursor is already turned Off");
        return;
    }
    cursorsOff();
}

void GraphScreen::dualCursors() {
    if (cursorMode_ == CursorMode::Two) {
        ws_.dialogs.inform(
            "2 Cursors for Analyzing Data (average, max, min) are already being displayed");
        return;
    }
    introduce(message_flag::GraphDualCursors, kIntroDual);
    if (cursorMode_ == CursorMode::Off && !placeCursor(0)) return;
    if (!placeCursor(1)) return;
    cursorMode_ = CursorMode::Two;
}

void GraphScreen::switchActiveCursor() {
    if (cursorMode_ == CursorMode::Two) activeCursor_ = 1 - activeCursor_;
}

void GraphScreen::stepCursor(int direction, bool fast) {
    if (cursorMode_ == CursorMode::Off) return;
    const auto [low, high] = visibleX();
    double from = cursorX_[static_cast<std::size_t>(activeCursor_)];
    // Shift moves a tenth of the view first, then on to the next point.
    if (fast) from = std::clamp(from + direction * (high - low) / 10, low, high);
    const std::optional<double> x = nearestReading(from, direction, low, high);
    if (!x) {
        if (hooks_.beep) hooks_.beep();
        return;
    }
    cursorX_[static_cast<std::size_t>(activeCursor_)] = *x;
}

void GraphScreen::moveCursorTo(double x) {
    const auto [low, high] = visibleX();
    const std::optional<double> left = nearestReading(x, -1, low, high);
    const std::optional<double> right = nearestReading(x, +1, low, high);
    std::optional<double> nearest = left;
    if (right && (!left || *right - x < x - *left)) nearest = right;
    // A click exactly on a point: that point.
    for (int c = 0; c < data_.curveCount(); ++c) {
        double shift = 0;
        const GraphCurve* curve = curveAt(c, &shift);
        if (curve->series->valueAt(x + shift)) {
            const auto [first, last] = curve->series->rowsBetween(x + shift, x + shift);
            if (last > first) nearest = x;
        }
    }
    if (nearest) cursorX_[static_cast<std::size_t>(activeCursor_)] = *nearest;
}

void GraphScreen::showStatistic(DualStatistic statistic) {
    if (cursorMode_ != CursorMode::Two) return;
    statistic_ = statistic;
}

std::string GraphScreen::readout(int curve) const {
    double shift = 0;
    const GraphCurve* c = curveAt(curve, &shift);
    if (c == nullptr || cursorMode_ == CursorMode::Off) return {};
    const auto [yLow, yHigh] = visibleY();
    const std::string format = readoutFormat(c->name, c->multiplier, yHigh - yLow);
    std::optional<double> value;
    if (statistic_ != DualStatistic::None && cursorX_.size() == 2) {
        const double from = std::min(cursorX_[0], cursorX_[1]);
        const double to = std::max(cursorX_[0], cursorX_[1]);
        const auto [first, last] = c->series->rowsBetween(from + shift, to + shift);
        const SeriesStatistics s = c->series->statistics(first, last);
        if (s.count > 0)
            value = statistic_ == DualStatistic::Average   ? s.average
                    : statistic_ == DualStatistic::Maximum ? s.maximum
                                                           : s.minimum;
    } else {
        value = c->series->valueAt(cursorX_[static_cast<std::size_t>(activeCursor_)] + shift);
    }
    // The series holds the values with the display multiplier in them.
    return value ? trim(formatNumber(*value / c->baked, format)) : std::string("no reading");
}

// --- legend

Legend GraphScreen::legend() const {
    Legend legend;
    legend.back = static_cast<int>(view_.back);
    legend.foreground = foregroundColour(view_.back);
    const bool cursorOn = cursorMode_ != CursorMode::Off;
    for (int o = 0; o < overlayCount(); ++o) {
        const GraphOverlay& overlay = data_.overlays[static_cast<std::size_t>(o)];
        LegendFrame frame;
        frame.overlay = o;
        frame.highlighted = o == highlighted_ && timingAdjusted_;
        frame.lines.push_back({lowerCase(overlay.label), legend.foreground, -1});
        for (int t = 0; t < data_.dataTypes; ++t) {
            const int c = o * data_.dataTypes + t;
            const GraphCurve& curve = overlay.curves[static_cast<std::size_t>(t)];
            // The readouts are in real units, so the multiplier would mislead beside them.
            std::string text = curveLabel(curve, view_.multipliers && !cursorOn);
            if (cursorOn) text += "  " + readout(c);
            if (timingAdjusted_) text += "  " + trim(formatNumber(overlay.shift, "####.000"));
            frame.lines.push_back({text, curveColour(c + 1, view_.back), c});
        }
        legend.frames.push_back(std::move(frame));
    }
    legend.footer.push_back(data_.xTitle);
    if (cursorOn) {
        const std::string title = trim(data_.xTitle.substr(0, data_.xTitle.find(',')));
        const auto [xLow, xHigh] = visibleX();
        const std::string format = data_.xTitle.find("Time") != std::string::npos
                                       ? std::string("#####.000")
                                       : xAxisLabelFormat(xHigh - xLow);
        for (std::size_t k = 0; k < cursorX_.size(); ++k) {
            const std::string mark =
                cursorX_.size() == 2 && static_cast<int>(k) == activeCursor_ ? " > " : "   ";
            legend.footer.push_back(mark + title + " " + trim(formatNumber(cursorX_[k], format)));
        }
        if (statistic_ != DualStatistic::None && cursorX_.size() == 2) {
            static const char* const kWords[] = {"", "Avg", "Max", "Min"};
            legend.footer.push_back(
                "   " + trim(formatNumber(std::abs(cursorX_[1] - cursorX_[0]), format)) + "  " +
                kWords[static_cast<int>(statistic_)]);
        }
    }
    return legend;
}

void GraphScreen::drawLegend(DrawingSurface& surface, const LegendStyle& style) const {
    kvl::drawLegend(legend(), surface, style);
}

void GraphScreen::drawYTitle(DrawingSurface& surface, bool printing) const {
    constexpr int kSlot = 2;
    const std::string& title = data_.yTitle;
    if (title.empty()) return;
    const int size = verticalTitleSize(
        [&](int s) {
            surface.loadFont(kSlot, s, 90);
            return surface.textWidth(kSlot, title);
        },
        printing);
    surface.loadFont(kSlot, size, 90);
    const double width = surface.textWidth(kSlot, title);
    surface.text(kSlot, {2, 990 - width}, title, foregroundColour(view_.back));
}

void GraphScreen::clickLegend(const LegendStyle& style, double y) {
    const int overlay = legendOverlayAt(legend(), style, y);
    if (overlay >= 0) highlighted_ = overlay;
}

// --- mouse

void GraphScreen::press(double x, double y) {
    if (cursorMode_ != CursorMode::Off) {
        moveCursorTo(x);
        return;
    }
    outline_ = DataBox{x, y, x, y};
}

void GraphScreen::drag(double x, double y) {
    if (!outline_) return;
    outline_->x2 = x;
    outline_->y2 = y;
}

void GraphScreen::release(double x, double y) {
    if (!outline_) return;
    drag(x, y);
    DataBox box = *outline_;
    outline_.reset();
    const double xLow = std::min(box.x1, box.x2), xHigh = std::max(box.x1, box.x2);
    const double yLow = std::min(box.y1, box.y2), yHigh = std::max(box.y1, box.y2);
    if (sectionKeeping()) {
        // Only the time span counts; the box stays on screen until it is kept.
        if (xHigh > xLow) section_ = DataBox{xLow, yLow, xHigh, yHigh};
        return;
    }
    const auto [visibleLow, visibleHigh] = visibleX();
    const auto [visibleBottom, visibleTop] = visibleY();
    // A click without a drag, or a box thinner than a thousandth of the view, has no scale.
    if (!(xHigh - xLow > (visibleHigh - visibleLow) * 1e-3) ||
        !(yHigh - yLow > (visibleTop - visibleBottom) * 1e-3)) {
        if (xHigh > xLow || yHigh > yLow) ws_.dialogs.inform(kBoxTooSmall);
        return;
    }
    view_.xZoom = chooseAxisScale(xLow, xHigh);
    view_.yZoom = chooseAxisScale(yLow, yHigh);
    view_.fullView = false;
    redraw();
}

// --- zoom and pan

void GraphScreen::zoom() {
    if (!view_.zoomExplained) {
        ws_.dialogs.inform(
            "After you click off this message, the graph will be drawn to the last 'Zoomed' scale "
            "used.\n\nMove the mouse to upper left corner of an area you want to zoom in on.  Hold "
            "down the left mouse button while dragging the mouse to the lower right corner of the "
            "area to be zoomed.  Then release the mouse button to zoom in on this area.\n\nIf the "
            "zoomed area is too small, click on View and then on Full View.  Then click and drag "
            "the mouse to define the new area to zoom in on.  Zooming is possible most any time "
            "the vertical Cursor line is not on the graph.\n\nThis message is displayed only once "
            "for each new program session.",
            "                               Instructions for Zooming                              "
            "                ");
        view_.zoomExplained = true;
    }
    cursorsOff();
    if (!usableScale(view_.xZoom) || !usableScale(view_.yZoom)) {
        view_.xZoom = xScale_;
        view_.yZoom = yScale_;
    }
    view_.fullView = false;
    redraw();
}

void GraphScreen::fullView(bool rebuild) {
    view_.fullView = true;
    cursorsOff();
    if (rebuild)
        build();
    else
        redraw();
}

void GraphScreen::panAxis(ChartAxis axis, int direction) {
    if (data_.histogram) return;
    const AxisScale& now = axis == ChartAxis::X ? xScale_ : yScale_;
    if (!usableScale(now)) return;
    const PanResult moved = kvl::panAxis(now, direction);
    if (moved.refused) {
        if (hooks_.beep) hooks_.beep();
        return;
    }
    setZoom(axis, moved.scale);
}

void GraphScreen::zoomAxis(ChartAxis axis, int direction) {
    if (data_.histogram) return;
    const AxisScale& now = axis == ChartAxis::X ? xScale_ : yScale_;
    if (!usableScale(now)) return;
    const AxisScale next = direction > 0 ? zoomIn(now) : zoomOut(now);
    if (!usableScale(next)) {
        if (hooks_.beep) hooks_.beep();
        return;
    }
    setZoom(axis, next);
}

void GraphScreen::setZoom(ChartAxis axis, const AxisScale& scale) {
    cursorsOff();
    view_.xZoom = axis == ChartAxis::X ? scale : xScale_;
    view_.yZoom = axis == ChartAxis::Y ? scale : yScale_;
    view_.fullView = false;
    redraw();
}

// --- time alignment

void GraphScreen::setTimingAdjusted(bool on) {
    timingAdjusted_ = on;
    cursorsOff();
    loadChart();
}

void GraphScreen::resetTiming() {
    for (GraphOverlay& o : data_.overlays)
        o.shift = 0;
    cursorsOff();
    loadChart();
}

void GraphScreen::shiftHighlighted(int direction, bool fast) {
    introduce(message_flag::GraphTimeAlign, kIntroAlign);
    if (highlighted_ < 0 || highlighted_ >= overlayCount()) return;
    GraphOverlay& o = data_.overlays[static_cast<std::size_t>(highlighted_)];
    // Moving the curve left means its own time is taken later.
    o.shift -= direction * view_.shiftStep * (fast ? 10 : 1);
    timingAdjusted_ = true;
    loadChart();
}

// --- formats

GraphFormat GraphScreen::currentFormat() const {
    GraphFormat f;
    f.fullView = view_.fullView;
    f.settings = settings_;
    const AxisScale x = view_.fullView ? xScale_ : view_.xZoom;
    const AxisScale y = view_.fullView ? yScale_ : view_.yZoom;
    f.xMaximum = x.maximum;
    f.xMinimum = x.minimum;
    f.yMaximum = y.maximum;
    f.yMinimum = y.minimum;
    return f;
}

void GraphScreen::applyFormat(const GraphFormat& format) {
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
    outline_.reset();
    if (!sectionKeeping()) return true;
    if (!section_) return true;
    // The span is in the test's own time, as drawn.
    return keepSection(ws_, section_->x1, section_->x2);
}

} // namespace kvl
