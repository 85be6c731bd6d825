#include "support/recording_chart.hpp"

#include <gtest/gtest.h>

namespace kvl::testing {

namespace {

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

void RecordingChart::setCurveCount(int curves) {
    curves_ = curves;
    calls.push_back("curves " + std::to_string(curves));
}

void RecordingChart::setPointCount(int points) {
    points_ = points;
    calls.push_back("points " + std::to_string(points));
}

// A point outside the counts is a fault of the program under test.
bool RecordingChart::inside(int curve, int point) const {
    bool in = curve >= 0 && curve < curves_ && point >= 0 && point < points_;
    if (!in)
        ADD_FAILURE() << "chart point " << curve << "," << point << " outside " << curves_
                      << " curves of " << points_ << " points";
    return in;
}

RecordingChart::Point& RecordingChart::at(int curve, int point) {
    static Point outside;
    return inside(curve, point) ? data_[{curve, point}] : outside;
}

const RecordingChart::Point& RecordingChart::at(int curve, int point) const {
    static const Point unset;
    if (!inside(curve, point)) return unset;
    auto found = data_.find({curve, point});
    return found == data_.end() ? unset : found->second;
}

void RecordingChart::setPoint(int curve, int point, float x, float y) {
    Point& p = at(curve, point);
    p.x = x;
    p.y = y;
}

float RecordingChart::pointX(int curve, int point) const {
    return at(curve, point).x;
}

float RecordingChart::pointY(int curve, int point) const {
    return at(curve, point).y;
}

void RecordingChart::setPointHidden(int curve, int point, bool hidden) {
    at(curve, point).hidden = hidden;
}

bool RecordingChart::pointHidden(int curve, int point) const {
    return at(curve, point).hidden;
}

void RecordingChart::setCurveColour(int curve, int colour) {
    curveStyles_[curve].colour = colour;
    calls.push_back("curve " + std::to_string(curve) + " colour " + std::to_string(colour));
}

void RecordingChart::setCurvePattern(int curve, int pattern) {
    curveStyles_[curve].pattern = pattern;
    calls.push_back("curve " + std::to_string(curve) + " pattern " + std::to_string(pattern));
}

void RecordingChart::setCurveThickness(int curve, int thickness) {
    curveStyles_[curve].thickness = thickness;
    calls.push_back("curve " + std::to_string(curve) + " thickness " + std::to_string(thickness));
}

void RecordingChart::setPatternsOn(bool on) {
    patternsOn = on;
    calls.push_back(on ? "patterns on" : "patterns off");
}

void RecordingChart::setStyle(ChartStyle s) {
    style = s;
    calls.push_back("style " + std::to_string(static_cast<int>(s)));
}

void RecordingChart::setBackColour(int colour) {
    backColour = colour;
    calls.push_back("back " + std::to_string(colour));
}

void RecordingChart::setForegroundColour(int colour) {
    foregroundColour = colour;
    calls.push_back("foreground " + std::to_string(colour));
}

void RecordingChart::setAxis(ChartAxis which, const AxisSettings& settings) {
    axes_[which == ChartAxis::X ? 0 : 1] = settings;
    calls.push_back(std::string(which == ChartAxis::X ? "x" : "y") + " axis " +
                    number(settings.minimum) + " to " + number(settings.maximum) + " in " +
                    std::to_string(settings.divisions) + (settings.userSet ? " set" : " auto") +
                    " " + settings.labelFormat);
}

AxisSettings RecordingChart::axis(ChartAxis which) const {
    return axes_[which == ChartAxis::X ? 0 : 1];
}

void RecordingChart::setGrid(GridKind g) {
    grid = g;
    calls.push_back(g == GridKind::Standard ? "grid standard"
                    : g == GridKind::Fine   ? "grid fine"
                                            : "grid none");
}

void RecordingChart::setTitle(const std::string& t) {
    title = t;
    calls.push_back("title " + t);
}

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

void RecordingSurface::loadFont(int slot, int size, int degrees) {
    fontSizes_[slot] = size;
    calls.push_back("font " + std::to_string(slot) + " size " + std::to_string(size) + " turned " +
                    std::to_string(degrees));
}

double RecordingSurface::textWidth(int slot, const std::string& text) const {
    auto found = fontSizes_.find(slot);
    int size = found == fontSizes_.end() ? 0 : found->second;
    return static_cast<double>(text.size()) * size * unitsPerSize;
}

void RecordingSurface::text(int slot, SurfacePoint at, const std::string& text, int colour) {
    calls.push_back("text " + std::to_string(slot) + " " + point(at) + " colour " +
                    std::to_string(colour) + " " + text);
}

void RecordingSurface::setMode(DrawMode m) {
    mode = m;
    calls.push_back(m == DrawMode::Normal ? "mode normal" : "mode xor");
}

void RecordingSurface::setPointer(PointerShape shape) {
    pointer = shape;
    calls.push_back(shape == PointerShape::Busy ? "pointer busy" : "pointer normal");
}

} // namespace kvl::testing
