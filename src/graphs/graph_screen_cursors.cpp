// The Graph Screen's cursors, their readouts and statistics, and the legend that shows them.

#include "graphs/graph_screen.hpp"

#include "base/text.hpp"
#include "library/info_tips.hpp"
#include "library/workspace.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace kvl {
namespace {

// Shown by placeCursor when no curve has a reading inside the visible x range, so neither the
// single cursor nor the dual cursors are turned on.
constexpr const char* kNoPointsVisible =
    "No data points appear on graph.  Select Full View from menu before turning on the Cursor.";
// Shown at most once through introduce(), when dual cursors are asked for and before either cursor
// is placed, so the tip appears even if placing then fails.
constexpr const char* kIntroDual =
    "Two cursors bracket a section of the graph.  The cursor buttons and clicks on a line move the "
    "active one (marked '>' under the legend); the Tab key switches between them.  Then click on "
    "Average, Maximum or Minimum to see those values between the cursors.";

// A cursor readout's format: the y labels' decimals, finer by a multiplied curve's factor, since
// its readout is in real units.
std::string readoutFormat(const std::string& name, double multiplier, double yRange) {
    // Any curve whose name contains "BSFC" gets three fixed decimals, whatever the range or
    // multiplier.
    if (name.find("BSFC") != std::string::npos) return "##.000";
    const std::string base = yAxisLabelFormat(yRange);
    const auto point = base.find('.');
    // The decimals are the characters after the point in the y-axis label format, e.g. "##0.00"
    // gives 2, and a format without a point gives 0.
    int decimals = point == std::string::npos ? 0 : static_cast<int>(base.size() - point - 1);
    // A multiplier of 10 adds lround(log10 10) = 1 decimal, so 2 becomes 3, and 0.1 takes one
    // away; the result is held to 0..5, and a multiplier of 1, zero or a negative one leaves the
    // decimals alone.
    if (multiplier != 1 && multiplier > 0)
        decimals =
            std::clamp(decimals + static_cast<int>(std::lround(std::log10(multiplier))), 0, 5);
    return decimals == 0 ? std::string("#####0") : "####0." + std::string(decimals, '0');
}

} // namespace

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
    // Stays empty when no curve has a reading beyond `from` inside the range, and callers read
    // that as "nowhere to go".
    std::optional<double> best;
    for (int c = 0; c < data_.curveCount(); ++c) {
        double shift = 0;
        const GraphCurve* curve = curveAt(c, &shift);
        // The series is in its own time; the graph shows it moved by the shift.
        const std::optional<double> x =
            direction < 0 ? curve->series->readingLeftOf(from + shift, low + shift)
                          : curve->series->readingRightOf(from + shift, high + shift);
        if (!x) continue;
        // Back from series time to the drawn position, so curves with different shifts are
        // compared on the graph's own x.
        const double drawn = *x - shift;
        // Going left, the largest drawn x is the closest one; going right, the smallest is.
        if (!best || (direction < 0 ? drawn > *best : drawn < *best)) best = drawn;
    }
    return best;
}

bool GraphScreen::placeCursor(int which) {
    const auto [low, high] = visibleX();
    // The first cursor from the left, the second from the right.
    const double span = high - low;
    // nearestReading looks strictly beyond its start, so each search starts just outside the view
    // (a billionth of the span, plus a tiny absolute step for a zero span) and a reading lying
    // exactly on the low or high edge can still be picked.
    const std::optional<double> x = which == 0
                                        ? nearestReading(low - span * 1e-9 - 1e-12, +1, low, high)
                                        : nearestReading(high + span * 1e-9 + 1e-12, -1, low, high);
    if (!x) {
        ws_.dialogs.inform(kNoPointsVisible);
        return false;
    }
    // Placing cursor 1 while only cursor 0 exists appends it, and placing cursor 0 into an empty
    // vector creates it.
    if (cursorX_.size() <= static_cast<std::size_t>(which))
        cursorX_.resize(static_cast<std::size_t>(which) + 1);
    cursorX_[static_cast<std::size_t>(which)] = *x;
    // The cursor just placed becomes the one the buttons and clicks move.
    activeCursor_ = which;
    return true;
}

void GraphScreen::turnCursorOn() {
    if (cursorMode_ != CursorMode::Off) {
        ws_.dialogs.inform("The cursor is already turned On");
        return;
    }
    // The mode changes only when a reading was found; otherwise the user has been told, and the
    // cursor stays off.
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
    // From Off both cursors are placed; from One the existing cursor 0 stays where it is and only
    // the second is placed, at the rightmost visible reading.
    if (cursorMode_ == CursorMode::Off && !placeCursor(0)) return;
    if (!placeCursor(1)) return;
    cursorMode_ = CursorMode::Two;
}

void GraphScreen::switchActiveCursor() {
    // With one cursor or none, the active index stays 0.
    if (cursorMode_ == CursorMode::Two) activeCursor_ = 1 - activeCursor_;
}

void GraphScreen::stepCursor(int direction, bool fast) {
    if (cursorMode_ == CursorMode::Off) return;
    const auto [low, high] = visibleX();
    double from = cursorX_[static_cast<std::size_t>(activeCursor_)];
    // Shift moves a tenth of the view first, then on to the next point.
    if (fast) from = std::clamp(from + direction * (high - low) / 10, low, high);
    const std::optional<double> x = nearestReading(from, direction, low, high);
    // No reading beyond the start inside the view: the cursor stays put and the beep hook, if set,
    // sounds.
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
    // The right reading wins only when strictly closer, so ties go left; a click at 5 with
    // readings at 4 and 6.5 picks 4.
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
    // With no reading on either side, the active cursor does not move.
    if (nearest) cursorX_[static_cast<std::size_t>(activeCursor_)] = *nearest;
}

void GraphScreen::showStatistic(DualStatistic statistic) {
    // A statistic can only be chosen while two cursors are shown; otherwise the request is
    // ignored.
    if (cursorMode_ != CursorMode::Two) return;
    statistic_ = statistic;
}

std::string GraphScreen::readout(int curve) const {
    double shift = 0;
    const GraphCurve* c = curveAt(curve, &shift);
    // An unknown curve, or the cursor being off, gives an empty readout rather than "no reading".
    if (c == nullptr || cursorMode_ == CursorMode::Off) return {};
    const auto [yLow, yHigh] = visibleY();
    const std::string format = readoutFormat(c->name, c->multiplier, yHigh - yLow);
    std::optional<double> value;
    if (statistic_ != DualStatistic::None && cursorX_.size() == 2) {
        // min and max make the span the same whichever cursor lies on the left; both ends are
        // moved into the series' own time by the shift.
        const double from = std::min(cursorX_[0], cursorX_[1]);
        const double to = std::max(cursorX_[0], cursorX_[1]);
        const auto [first, last] = c->series->rowsBetween(from + shift, to + shift);
        const SeriesStatistics s = c->series->statistics(first, last);
        // A span holding no rows leaves the value empty, so the readout says "no reading".
        if (s.count > 0)
            value = statistic_ == DualStatistic::Average   ? s.average
                    : statistic_ == DualStatistic::Maximum ? s.maximum
                                                           : s.minimum;
    } else {
        // Without a statistic, the reading is taken at the active cursor's x.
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
        // The highlight is shown only while adjusted timing is on, since it marks the overlay the
        // align buttons shift.
        frame.highlighted = o == highlighted_ && timingAdjusted_;
        // The frame's first line is the overlay's title, with curve index -1 because it belongs to
        // no curve.
        frame.lines.push_back({overlayTitle(o), legend.foreground, -1});
        for (int t = 0; t < data_.dataTypes; ++t) {
            // Curves are stored overlay by overlay: with 3 data types, overlay 1 type 2 is curve
            // 5.
            const int c = o * data_.dataTypes + t;
            // The readouts are in real units, so the multiplier would mislead beside them.
            std::string text = curveTitle(o, t, view_.multipliers && !cursorOn);
            if (cursorOn) text += "  " + readout(c);
            // With adjusted timing, each curve line also shows its overlay's shift to three
            // decimals.
            if (timingAdjusted_) text += "  " + trim(formatNumber(overlay.shift, "####.000"));
            frame.lines.push_back({text, colourOf(c), c});
        }
        legend.frames.push_back(std::move(frame));
    }
    legend.footer.push_back(data_.xTitle);
    if (cursorOn) {
        // The x title up to its first comma, e.g. "Time, sec" reads "Time"; a title without a
        // comma is used whole.
        const std::string title = trim(data_.xTitle.substr(0, data_.xTitle.find(',')));
        const auto [xLow, xHigh] = visibleX();
        // An x title containing "Time" always gets three decimals; other titles take the x-axis
        // label format for the visible range.
        const std::string format = data_.xTitle.find("Time") != std::string::npos
                                       ? std::string("#####.000")
                                       : xAxisLabelFormat(xHigh - xLow);
        for (std::size_t k = 0; k < cursorX_.size(); ++k) {
            // The " > " mark appears only with two cursors, on the active one; other lines are
            // padded to the same width.
            const std::string mark =
                cursorX_.size() == 2 && static_cast<int>(k) == activeCursor_ ? " > " : "   ";
            legend.footer.push_back(mark + title + " " + trim(formatNumber(cursorX_[k], format)));
        }
        // A last line gives the distance between the two cursors and the statistic's word, which
        // kWords looks up by the enum's order None, Average, Maximum, Minimum.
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
    const std::string title = graphTitle();
    if (title.empty()) return;
    // verticalTitleSize is handed a measurer that loads the font at each trial size, rotated 90,
    // and returns the title's width; the chosen size is then loaded again, because the last trial
    // may have left another size loaded.
    const int size = verticalTitleSize(
        [&](int s) {
            surface.loadFont(kSlot, s, 90);
            return surface.textWidth(kSlot, title);
        },
        printing);
    surface.loadFont(kSlot, size, 90);
    const double width = surface.textWidth(kSlot, title);
    // The text is placed with its start at y 990 minus its own width.
    surface.text(kSlot, {2, 990 - width}, title, foregroundColour(view_.back));
}

void GraphScreen::clickLegend(const LegendStyle& style, double y) {
    // A y that falls outside every frame gives a negative overlay and leaves the highlight
    // unchanged.
    const int overlay = legendOverlayAt(legend(), style, y);
    if (overlay >= 0) highlighted_ = overlay;
}

} // namespace kvl
