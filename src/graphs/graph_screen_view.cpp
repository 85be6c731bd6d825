// The Graph Screen's mouse, zoom and pan, and the time alignment of its overlays.

#include "graphs/graph_screen.hpp"

#include "library/info_tips.hpp"
#include "library/workspace.hpp"

#include <algorithm>

namespace kvl {
namespace {

constexpr const char* kBoxTooSmall =
    "The box you outlined is too small to zoom into.  Drag the mouse across a larger part of the "
    "graph, or click on View and then on Full View.";
constexpr const char* kIntroAlign =
    "The Time Align buttons move the test highlighted in the legend to the left or right by the "
    "'Timing Shift Size' of the View menu (ten steps with the Shift key held).  Click on a test in "
    "the legend to highlight it.  'Reset Timing to Original Timing' puts every test back.";

} // namespace

// --- mouse

void GraphScreen::press(double x, double y) {
    // While a cursor is on the graph, a press moves the cursor and starts no zoom box.
    if (cursorMode_ != CursorMode::Off) {
        moveCursorTo(x);
        return;
    }
    // A press starts a zero-size box at the point; drag and release act only while outline_ is
    // set.
    outline_ = DataBox{x, y, x, y};
}

void GraphScreen::drag(double x, double y) {
    if (!outline_) return;
    outline_->x2 = x;
    outline_->y2 = y;
}

void GraphScreen::release(double x, double y) {
    if (!outline_) return;
    // The release point is applied through drag before the box is copied, so the box ends where
    // the button came up.
    drag(x, y);
    DataBox box = *outline_;
    // The outline is cleared before any return below, so the next press always starts a fresh box.
    outline_.reset();
    // The corners are sorted, so a box dragged in any direction gives the same low and high ends.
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
        // A plain click moves neither end and stays silent; only a real but thin box is reported.
        // With a visible x range of 0 to 8000, the box must be wider than 8.
        if (xHigh > xLow || yHigh > yLow) ws_.dialogs.inform(kBoxTooSmall);
        return;
    }
    // Zooming to the box also turns off full view and user scales, so the redraw uses the new
    // zoom.
    view_.xZoom = chooseAxisScale(xLow, xHigh);
    view_.yZoom = chooseAxisScale(yLow, yHigh);
    view_.fullView = false;
    view_.scales.userScales = false;
    redraw();
}

// --- zoom and pan

void GraphScreen::zoom() {
    // The instructions appear only the first time, because the flag is kept in view_.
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
    // With no usable zoom stored yet, the current drawn scales become the zoom, so the first Zoom
    // redraws the graph as it is.
    if (!usableScale(view_.xZoom) || !usableScale(view_.yZoom)) {
        view_.xZoom = xScale_;
        view_.yZoom = yScale_;
    }
    view_.fullView = false;
    view_.scales.userScales = false;
    redraw();
}

void GraphScreen::fullView(bool rebuild) {
    view_.fullView = true;
    view_.scales.userScales = false;
    cursorsOff();
    // A rebuild runs build() again; otherwise only a redraw happens.
    if (rebuild)
        build();
    else
        redraw();
}

void GraphScreen::panAxis(ChartAxis axis, int direction) {
    // Histograms are never panned or zoomed here.
    if (data_.histogram) return;
    const AxisScale& now = axis == ChartAxis::X ? xScale_ : yScale_;
    if (!usableScale(now)) return;
    const PanResult moved = kvl::panAxis(now, direction);
    // A refused pan beeps and leaves the scales as they are.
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
    // A positive direction zooms in and any other value zooms out; a result that is not usable
    // beeps and changes nothing.
    const AxisScale next = direction > 0 ? zoomIn(now) : zoomOut(now);
    if (!usableScale(next)) {
        if (hooks_.beep) hooks_.beep();
        return;
    }
    setZoom(axis, next);
}

void GraphScreen::setZoom(ChartAxis axis, const AxisScale& scale) {
    cursorsOff();
    // The other axis keeps its current drawn scale as its zoom, so only the named axis changes.
    view_.xZoom = axis == ChartAxis::X ? scale : xScale_;
    view_.yZoom = axis == ChartAxis::Y ? scale : yScale_;
    view_.fullView = false;
    view_.scales.userScales = false;
    redraw();
}

// --- time alignment

void GraphScreen::setTimingAdjusted(bool on) {
    timingAdjusted_ = on;
    cursorsOff();
    // The chart is reloaded rather than only redrawn, so the overlays are placed again with the
    // new timing setting.
    loadChart();
}

void GraphScreen::resetTiming() {
    // Every overlay's shift goes back to zero.
    for (GraphOverlay& o : data_.overlays)
        o.shift = 0;
    cursorsOff();
    loadChart();
}

void GraphScreen::shiftHighlighted(int direction, bool fast) {
    // The introduction comes before the range check, so it is offered even when no test is
    // highlighted.
    introduce(message_flag::GraphTimeAlign, kIntroAlign);
    if (highlighted_ < 0 || highlighted_ >= overlayCount()) return;
    GraphOverlay& o = data_.overlays[static_cast<std::size_t>(highlighted_)];
    // Moving the curve left means its own time is taken later.
    o.shift -= direction * view_.shiftStep * (fast ? 10 : 1);
    // Any shift turns timing adjustment on, so the move shows at once.
    timingAdjusted_ = true;
    loadChart();
}

} // namespace kvl
