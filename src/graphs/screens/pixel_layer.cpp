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

double pixelRatio(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    return device != nullptr ? device->devicePixelRatioF() : 1.0;
}

// The part of the segment inside [left, right] x [0, height]; false when none is.
bool clipped(QPointF& from, QPointF& to, double left, double right, double height) {
    double enter = 0, leave = 1;
    double dx = to.x() - from.x(), dy = to.y() - from.y();
    auto edge = [&](double towards, double room) {
        if (towards == 0) return room >= 0;
        double at = room / towards;
        if (towards < 0)
            enter = std::max(enter, at);
        else
            leave = std::min(leave, at);
        return enter <= leave;
    };
    if (!edge(-dx, from.x() - left) || !edge(dx, right - from.x()) || !edge(-dy, from.y()) ||
        !edge(dy, height - from.y()))
        return false;
    QPointF start = from;
    from = start + QPointF(dx, dy) * enter;
    to = start + QPointF(dx, dy) * leave;
    return true;
}

} // namespace

bool PixelLayer::takes(const QPainter& painter, const QPen& pen) {
    const QPaintEngine* engine = painter.paintEngine();
    return engine != nullptr && engine->type() == QPaintEngine::Raster &&
           painter.worldTransform().type() == QTransform::TxNone &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           pen.style() == Qt::SolidLine && pen.brush().style() == Qt::SolidPattern &&
           pen.color().alpha() == 255 && pen.widthF() * pixelRatio(painter) <= 1;
}

PixelLayer::PixelLayer(const QPainter& painter, const QRectF& area)
    : area_(area.toAlignedRect()), ratio_(pixelRatio(painter)),
      image_((QSizeF(area_.size()) * ratio_).toSize(), QImage::Format_ARGB32_Premultiplied) {
    image_.setDevicePixelRatio(ratio_);
    image_.fill(Qt::transparent);
    bits_ = image_.bits();
    bytesPerLine_ = image_.bytesPerLine();
}

void PixelLayer::point(QPointF at, QRgb colour, int firstColumn, int endColumn) {
    QPointF pixel = toPixels(at);
    if (!std::isfinite(pixel.x() + pixel.y())) return;
    int x = static_cast<int>(std::floor(pixel.x())), y = static_cast<int>(std::floor(pixel.y()));
    if (x >= std::max(firstColumn, 0) && y >= 0 && x < std::min(endColumn, image_.width()) &&
        y < image_.height())
        set(x, y, colour);
}

void PixelLayer::polyline(const QPolygonF& line, QRgb colour, int firstColumn, int endColumn) {
    for (qsizetype k = 1; k < line.size(); ++k)
        segment(toPixels(line[k - 1]), toPixels(line[k]), colour, firstColumn, endColumn);
}

void PixelLayer::segment(QPointF from, QPointF to, QRgb colour, int firstColumn, int endColumn) {
    firstColumn = std::max(firstColumn, 0);
    endColumn = std::min(endColumn, image_.width());
    if (image_.isNull() || firstColumn >= endColumn ||
        !std::isfinite(from.x() + from.y() + to.x() + to.y()))
        return;
    int left = firstColumn, right = endColumn - 1, bottom = image_.height() - 1;
    auto inside = [&](QPointF at) {
        return at.x() >= left && at.y() >= 0 && at.x() < right && at.y() < bottom;
    };
    if (!(inside(from) && inside(to)) && !clipped(from, to, left, endColumn, image_.height()))
        return;
    auto pixel = [](double at, int first, int last) {
        return std::clamp(static_cast<int>(std::floor(at)), first, last);
    };
    int x0 = pixel(from.x(), left, right), y0 = pixel(from.y(), 0, bottom);
    int x1 = pixel(to.x(), left, right), y1 = pixel(to.y(), 0, bottom);
    if (x0 == x1) {
        // A column's stroke, nearly every segment of a long curve.
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            set(x0, y, colour);
        return;
    }
    int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    double stepX = static_cast<double>(x1 - x0) / steps,
           stepY = static_cast<double>(y1 - y0) / steps;
    for (int k = 0; k <= steps; ++k)
        set(x0 + static_cast<int>(std::floor(k * stepX + 0.5)),
            y0 + static_cast<int>(std::floor(k * stepY + 0.5)), colour);
}

void PixelLayer::drawOnto(QPainter& painter) const {
    painter.drawImage(QPointF(area_.topLeft()), image_);
}

} // namespace kvl
