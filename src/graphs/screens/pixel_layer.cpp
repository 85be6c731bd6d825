/*
 * Draws one-pixel solid lines by writing colours straight into a premultiplied ARGB image that
 * covers an area of the painter, then lays that image over the painter with a single drawImage.
 * takes() decides whether a painter and pen qualify. The constructor sizes the image to the area
 * times the device pixel ratio. point and polyline turn painter coordinates into pixels and write
 * only inside a caller-given column range, so separate ranges can be filled at the same time.
 * drawOnto comes last.
 */
#include "graphs/screens/pixel_layer.hpp"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kvl {

namespace {

// Without a device, the ratio is taken as 1, so coordinates map one to one.
double pixelRatio(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    return device != nullptr ? device->devicePixelRatioF() : 1.0;
}

// The part of the segment inside [0, width] x [0, height]; false when none is.
bool clipped(QPointF& from, QPointF& to, double width, double height) {
    // The segment is from + t*(to - from), and each edge narrows the range [enter, leave] of t.
    // For example, from (-10,5) to (10,5) with width 20: the left edge sets enter to 0.5, and from
    // becomes (0,5).
    double enter = 0, leave = 1;
    double dx = to.x() - from.x(), dy = to.y() - from.y();
    // `towards` is the motion toward the edge's outside, and `room` is the distance to that edge.
    // A segment parallel to the edge survives only if it starts inside. Moving outward caps leave,
    // and moving inward raises enter.
    auto edge = [&](double towards, double room) {
        if (towards == 0) return room >= 0;
        double at = room / towards;
        if (towards < 0)
            enter = std::max(enter, at);
        else
            leave = std::min(leave, at);
        return enter <= leave;
    };
    if (!edge(-dx, from.x()) || !edge(dx, width - from.x()) || !edge(-dy, from.y()) ||
        !edge(dy, height - from.y()))
        return false;
    // The start is kept so that both ends are computed from the unclipped segment.
    QPointF start = from;
    from = start + QPointF(dx, dy) * enter;
    to = start + QPointF(dx, dy) * leave;
    return true;
}

} // namespace

// Every condition must hold. The raster engine paints memory the layer can mirror. With no
// transform, coordinates are a plain offset. Source-over with an opaque colour makes overwriting a
// pixel look the same as painting it. A width times the ratio of at most 1 keeps the stroke one
// device pixel wide.
bool PixelLayer::takes(const QPainter& painter, const QPen& pen) {
    const QPaintEngine* engine = painter.paintEngine();
    return engine != nullptr && engine->type() == QPaintEngine::Raster &&
           painter.worldTransform().type() == QTransform::TxNone &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           pen.style() == Qt::SolidLine && pen.brush().style() == Qt::SolidPattern &&
           pen.color().alpha() == 255 && pen.widthF() * pixelRatio(painter) <= 1;
}

// The area is rounded outward to whole logical pixels, and the image is that size times the ratio,
// so a 100 x 50 area at ratio 2 gives a 200 x 100 image.
PixelLayer::PixelLayer(const QPainter& painter, const QRectF& area)
    : area_(area.toAlignedRect()), ratio_(pixelRatio(painter)),
      image_((QSizeF(area_.size()) * ratio_).toSize(), QImage::Format_ARGB32_Premultiplied) {
    // With the ratio set on it, drawImage shows the image at the area's logical size.
    image_.setDevicePixelRatio(ratio_);
    image_.fill(Qt::transparent);
    // The pointer and the stride are taken once here, so set() makes no per-pixel calls.
    bits_ = image_.bits();
    bytesPerLine_ = image_.bytesPerLine();
}

void PixelLayer::point(QPointF at, QRgb colour, int firstColumn, int endColumn) {
    QPointF pixel = toPixels(at);
    // Adding the coordinates lets one check catch a NaN or an infinity in either of them.
    if (!std::isfinite(pixel.x() + pixel.y())) return;
    // This uses floor rather than truncation, so a point at -0.5 maps to -1 and is dropped instead
    // of landing in column 0.
    int x = static_cast<int>(std::floor(pixel.x())), y = static_cast<int>(std::floor(pixel.y()));
    if (x >= std::max(firstColumn, 0) && y >= 0 && x < std::min(endColumn, image_.width()) &&
        y < image_.height())
        set(x, y, colour);
}

// Each pair of neighbouring vertices becomes one segment, and a line of fewer than two points
// draws nothing.
void PixelLayer::polyline(const QPolygonF& line, QRgb colour, int firstColumn, int endColumn) {
    for (qsizetype k = 1; k < line.size(); ++k)
        segment(toPixels(line[k - 1]), toPixels(line[k]), colour, firstColumn, endColumn);
}

void PixelLayer::segment(QPointF from, QPointF to, QRgb colour, int firstColumn, int endColumn) {
    // The column range is cut to the image first, so a share that is empty or lies outside the
    // image returns at once.
    firstColumn = std::max(firstColumn, 0);
    endColumn = std::min(endColumn, image_.width());
    if (image_.isNull() || firstColumn >= endColumn ||
        !std::isfinite(from.x() + from.y() + to.x() + to.y()))
        return;
    // Clipped to the whole layer, never to the share, so that every share steps along the same
    // pixels as one drawing of the whole line would.
    int right = image_.width() - 1, bottom = image_.height() - 1;
    // When both ends are inside, clipping is skipped. Otherwise the segment is cut to the image,
    // and a segment wholly outside draws nothing.
    auto inside = [&](QPointF at) {
        return at.x() >= 0 && at.y() >= 0 && at.x() < right && at.y() < bottom;
    };
    if (!(inside(from) && inside(to)) && !clipped(from, to, image_.width(), image_.height()))
        return;
    // Clamping covers ends that clipping leaves exactly on the far edge: x equal to the width
    // would otherwise floor to one past the last column.
    auto pixel = [](double at, int last) {
        return std::clamp(static_cast<int>(std::floor(at)), 0, last);
    };
    int x0 = pixel(from.x(), right), y0 = pixel(from.y(), bottom);
    int x1 = pixel(to.x(), right), y1 = pixel(to.y(), bottom);
    if (x0 == x1) {
        // A column's stroke, nearly every segment of a long curve.
        if (x0 < firstColumn || x0 >= endColumn) return;
        // Every row between the ends is filled, both ends included, so a segment within one pixel
        // still sets one pixel.
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            set(x0, y, colour);
        return;
    }
    if (std::abs(x1 - x0) == 1) {
        // The join of neighbouring columns' strokes, the rest of a long curve: half the rise in
        // each column.
        const int rise = std::max(1, std::abs(y1 - y0)), up = y1 > y0 ? 1 : y1 < y0 ? -1 : 0;
        // For a rise of 5, half is 3: the first column gets steps 0 to 2 and the second gets steps
        // 3 to 5, so every row is covered once. A flat join (up is 0) sets y0 in both columns.
        const int half = (rise + 1) / 2;
        auto run = [&](int x, int fromStep, int toStep) {
            if (x < firstColumn || x >= endColumn) return;
            for (int k = fromStep; k <= toStep; ++k)
                set(x, y0 + k * up, colour);
        };
        run(x0, 0, half - 1);
        run(x1, half, up == 0 ? half : rise);
        return;
    }
    // In the general case there are as many steps as the longer axis has pixels, so each step
    // moves at most one pixel along either axis.
    int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    double stepX = static_cast<double>(x1 - x0) / steps,
           stepY = static_cast<double>(y1 - y0) / steps;
    // Only the steps that land in the share's columns, give or take one.
    double kFirst = (firstColumn - 0.5 - x0) / stepX, kEnd = (endColumn - 0.5 - x0) / stepX;
    // A leftward segment has a negative stepX, which reverses the two bounds. stepX is never 0
    // here because the ends are at least two columns apart.
    if (kFirst > kEnd) std::swap(kFirst, kEnd);
    // One extra step on each side absorbs rounding at the share's edges. For example, with x0 0,
    // x1 10 and a share of [4, 8), k runs from 2 to 9, and the column test keeps x from 4 to 7.
    int kFrom = std::max(0, static_cast<int>(std::floor(kFirst)) - 1);
    int kTo = std::min(steps, static_cast<int>(std::ceil(kEnd)) + 1);
    for (int k = kFrom; k <= kTo; ++k) {
        // Each share rounds the same k*step as an undivided drawing would, so the shares join
        // without gaps or overlaps.
        int x = x0 + static_cast<int>(std::floor(k * stepX + 0.5));
        if (x >= firstColumn && x < endColumn)
            set(x, y0 + static_cast<int>(std::floor(k * stepY + 0.5)), colour);
    }
}

// The image is placed at the area's aligned top left, and its pixel ratio maps it back to logical
// size.
void PixelLayer::drawOnto(QPainter& painter) const {
    painter.drawImage(QPointF(area_.topLeft()), image_);
}

} // namespace kvl
