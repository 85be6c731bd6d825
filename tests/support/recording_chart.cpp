/*
 * A chart and a drawing surface that log each call as one text line. The chart passes each setting
 * on to StoredChart before logging, so a test can read the stored state and the call order. Point
 * calls are checked against the current counts and are not logged. The surface draws nothing: it
 * logs its calls, remembers font sizes per slot for measuring text, and keeps the last mode and
 * pointer.
 */
#include "support/recording_chart.hpp"

#include <gtest/gtest.h>

#include <utility>

namespace kvl::testing {

namespace {

// std::to_string always gives six decimals, so the trailing zeros and then a bare point are
// stripped: 2.5 logs as "2.5", 3.0 as "3", and values below 0.0000005 as "0".
std::string number(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string point(SurfacePoint p) {
    return number(p.x) + "," + number(p.y);
}

} // namespace

// Each setter stores through StoredChart first, so the counts that inside() checks against already
// hold when later calls arrive.
void RecordingChart::setCurveCount(int curves) {
    StoredChart::setCurveCount(curves);
    calls.push_back("curves " + std::to_string(curves));
}

void RecordingChart::setPointCount(int points) {
    StoredChart::setPointCount(points);
    calls.push_back("points " + std::to_string(points));
}

// ADD_FAILURE does not stop the test, so the offending call is just skipped and the rest of the
// drawing still runs and can be checked.
bool RecordingChart::inside(int curve, int point) const {
    bool in = curve >= 0 && curve < curveCount() && point >= 0 && point < pointCount();
    if (!in)
        ADD_FAILURE() << "chart point " << curve << "," << point << " outside " << curveCount()
                      << " curves of " << pointCount() << " points";
    return in;
}

void RecordingChart::setPoint(int curve, int point, float x, float y) {
    if (inside(curve, point)) StoredChart::setPoint(curve, point, x, y);
}

void RecordingChart::setPointHidden(int curve, int point, bool hidden) {
    if (inside(curve, point)) StoredChart::setPointHidden(curve, point, hidden);
}

void RecordingChart::setCurveSeries(int curve, std::shared_ptr<const CurveSeries> series,
                                    double multiplier, double xShift) {
    // The row count is read before the pointer is moved into StoredChart, and a null series logs 0
    // rows.
    int rows = series ? series->size() : 0;
    StoredChart::setCurveSeries(curve, std::move(series), multiplier, xShift);
    calls.push_back("series " + std::to_string(curve) + " " + std::to_string(rows) +
                    " multiplier " + number(multiplier) + " shift " + number(xShift));
}

void RecordingChart::setCurveColour(int curve, int colour) {
    StoredChart::setCurveColour(curve, colour);
    calls.push_back("curve " + std::to_string(curve) + " colour " + std::to_string(colour));
}

void RecordingChart::setCurvePattern(int curve, int pattern) {
    StoredChart::setCurvePattern(curve, pattern);
    calls.push_back("curve " + std::to_string(curve) + " pattern " + std::to_string(pattern));
}

void RecordingChart::setCurveThickness(int curve, int thickness) {
    StoredChart::setCurveThickness(curve, thickness);
    calls.push_back("curve " + std::to_string(curve) + " thickness " + std::to_string(thickness));
}

void RecordingChart::setPatternsOn(bool on) {
    StoredChart::setPatternsOn(on);
    calls.push_back(on ? "patterns on" : "patterns off");
}

void RecordingChart::setStyle(ChartStyle s) {
    StoredChart::setStyle(s);
    calls.push_back("style " + std::to_string(static_cast<int>(s)));
}

void RecordingChart::setBackColour(int colour) {
    StoredChart::setBackColour(colour);
    calls.push_back("back " + std::to_string(colour));
}

void RecordingChart::setForegroundColour(int colour) {
    StoredChart::setForegroundColour(colour);
    calls.push_back("foreground " + std::to_string(colour));
}

// Logs, for example, "y axis 0 to 2.5 in 5 set " followed by the label format.
void RecordingChart::setAxis(ChartAxis which, const AxisSettings& settings) {
    StoredChart::setAxis(which, settings);
    calls.push_back(std::string(which == ChartAxis::X ? "x" : "y") + " axis " +
                    number(settings.minimum) + " to " + number(settings.maximum) + " in " +
                    std::to_string(settings.divisions) + (settings.userSet ? " set" : " auto") +
                    " " + settings.labelFormat);
}

// Any kind other than Standard or Fine logs "grid none".
void RecordingChart::setGrid(GridKind g) {
    StoredChart::setGrid(g);
    calls.push_back(g == GridKind::Standard ? "grid standard"
                    : g == GridKind::Fine   ? "grid fine"
                                            : "grid none");
}

void RecordingChart::setTitle(const std::string& t) {
    StoredChart::setTitle(t);
    calls.push_back("title " + t);
}

// The draw call is only counted and logged; StoredChart::draw is not called.
void RecordingChart::draw() {
    ++draws;
    calls.push_back("draw");
}

void RecordingSurface::clear(int colour) {
    calls.push_back("clear " + std::to_string(colour));
}

void RecordingSurface::line(SurfacePoint from, SurfacePoint to, int width, int pattern,
                            int colour) {
    calls.push_back("line " + point(from) + " " + point(to) + " width " + std::to_string(width) +
                    " pattern " + std::to_string(pattern) + " colour " + std::to_string(colour));
}

void RecordingSurface::rectangle(SurfacePoint corner, double width, double height, int lineWidth,
                                 int colour) {
    calls.push_back("rectangle " + point(corner) + " " + number(width) + "x" + number(height) +
                    " width " + std::to_string(lineWidth) + " colour " + std::to_string(colour));
}

// A later load into the same slot replaces the remembered size, so later widths use the new size.
void RecordingSurface::loadFont(int slot, int size, int degrees) {
    fontSizes_[slot] = size;
    calls.push_back("font " + std::to_string(slot) + " size " + std::to_string(size) + " turned " +
                    std::to_string(degrees));
}

// A slot with no font loaded measures 0. Four characters at size 10 with the default 0.05 give
// 2.0.
double RecordingSurface::textWidth(int slot, const std::string& text) const {
    auto found = fontSizes_.find(slot);
    int size = found == fontSizes_.end() ? 0 : found->second;
    return static_cast<double>(text.size()) * size * unitsPerSize;
}

void RecordingSurface::text(int slot, SurfacePoint at, const std::string& text, int colour) {
    calls.push_back("text " + std::to_string(slot) + " " + point(at) + " colour " +
                    std::to_string(colour) + " " + text);
}

// Any mode other than Normal logs "mode xor", and any pointer other than Busy logs "pointer
// normal".
void RecordingSurface::setMode(DrawMode m) {
    mode = m;
    calls.push_back(m == DrawMode::Normal ? "mode normal" : "mode xor");
}

void RecordingSurface::setPointer(PointerShape shape) {
    pointer = shape;
    calls.push_back(shape == PointerShape::Busy ? "pointer busy" : "pointer normal");
}

} // namespace kvl::testing
