/*
 * Keeps every setting and point of a chart in one ChartState, with each curve's point list sized
 * to the shared point count. Point and curve accessors go through at() and curveAt(), which return
 * null for an index outside the counts, so setters then do nothing and getters give 0 or false.
 */
#include "graphs/chart_store.hpp"

#include "graphs/chart_style.hpp"

#include <algorithm>
#include <utility>

namespace kvl {

void StoredChart::setCurveCount(int curves) {
    // Negative counts become zero. Curves added here get the current point count at once, and kept
    // curves keep their points.
    state_.curves.resize(static_cast<std::size_t>(std::max(curves, 0)));
    for (ChartCurve& curve : state_.curves)
        curve.points.resize(static_cast<std::size_t>(state_.points));
}

void StoredChart::setPointCount(int points) {
    // Shrinking drops points past the new count on every curve. Growing adds shown points at 0, 0.
    state_.points = std::max(points, 0);
    for (ChartCurve& curve : state_.curves)
        curve.points.resize(static_cast<std::size_t>(state_.points));
}

const ChartPoint* StoredChart::at(int curve, int point) const {
    if (curve < 0 || curve >= curveCount() || point < 0 || point >= state_.points) return nullptr;
    return &state_.curves[static_cast<std::size_t>(curve)].points[static_cast<std::size_t>(point)];
}

ChartPoint* StoredChart::at(int curve, int point) {
    // Calls the const overload on a const view of this object, so the bounds check lives in one
    // place. The pointer it returns may be written because this object is not const.
    return const_cast<ChartPoint*>(std::as_const(*this).at(curve, point));
}

ChartCurve* StoredChart::curveAt(int curve) {
    if (curve < 0 || curve >= curveCount()) return nullptr;
    return &state_.curves[static_cast<std::size_t>(curve)];
}

void StoredChart::setPoint(int curve, int point, float x, float y) {
    if (ChartPoint* p = at(curve, point)) {
        p->x = x;
        p->y = y;
    }
}

float StoredChart::pointX(int curve, int point) const {
    const ChartPoint* p = at(curve, point);
    return p != nullptr ? p->x : 0;
}

float StoredChart::pointY(int curve, int point) const {
    const ChartPoint* p = at(curve, point);
    return p != nullptr ? p->y : 0;
}

void StoredChart::setPointHidden(int curve, int point, bool hidden) {
    if (ChartPoint* p = at(curve, point)) p->hidden = hidden;
}

bool StoredChart::pointHidden(int curve, int point) const {
    const ChartPoint* p = at(curve, point);
    return p != nullptr && p->hidden;
}

void StoredChart::setCurveSeries(int curve, std::shared_ptr<const CurveSeries> series,
                                 double multiplier, double xShift) {
    if (ChartCurve* c = curveAt(curve)) {
        c->series = std::move(series);
        c->multiplier = multiplier;
        c->xShift = xShift;
    }
}

void StoredChart::setCurveColour(int curve, int colour) {
    if (ChartCurve* c = curveAt(curve)) c->colour = colour;
}

void StoredChart::setCurvePattern(int curve, int pattern) {
    // A pattern outside 0 to kLinePatterns - 1 leaves the curve's pattern as it was.
    if (ChartCurve* c = curveAt(curve); c != nullptr && pattern >= 0 && pattern < kLinePatterns)
        c->pattern = pattern;
}

void StoredChart::setCurveThickness(int curve, int thickness) {
    // A thickness below 1 is ignored.
    if (ChartCurve* c = curveAt(curve); c != nullptr && thickness >= 1) c->thickness = thickness;
}

void StoredChart::setAxis(ChartAxis axis, const AxisSettings& settings) {
    state_.axes[static_cast<std::size_t>(axis)] = settings;
}

AxisSettings StoredChart::axis(ChartAxis axis) const {
    return state_.axes[static_cast<std::size_t>(axis)];
}

} // namespace kvl
