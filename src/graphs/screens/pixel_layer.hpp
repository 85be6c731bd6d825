#pragma once
// Solid lines one device pixel wide, set straight into an image laid over the painter at once.
// The painter's own stroker spends several nanoseconds on every pixel, and an hour of curves
// redrawn at a pixel per column sets millions of them.

#include <QImage>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QRgb>

class QPainter;
class QPen;

namespace kvl {

class PixelLayer {
  public:
    // Whether lines of `pen` on `painter` come out the same from a layer: one opaque device
    // pixel wide, unbroken, on a raster device without a turn or scale.
    static bool takes(const QPainter& painter, const QPen& pen);

    // A clear layer over `area` of the painter's coordinates.
    PixelLayer(const QPainter& painter, const QRectF& area);

    // The layer's columns of pixels.
    int columns() const { return image_.width(); }

    // In the painter's coordinates; whatever falls outside the area, or outside the layer's
    // columns [firstColumn, endColumn), is left out. Drawings into columns that do not overlap
    // may run at the same time.
    void polyline(const QPolygonF& line, QRgb colour, int firstColumn, int endColumn);
    void point(QPointF at, QRgb colour, int firstColumn, int endColumn);

    void drawOnto(QPainter& painter) const;

  private:
    QPointF toPixels(QPointF at) const { return (at - QPointF(area_.topLeft())) * ratio_; }
    void segment(QPointF from, QPointF to, QRgb colour, int firstColumn, int endColumn);
    void set(int x, int y, QRgb colour) {
        reinterpret_cast<QRgb*>(bits_ + y * bytesPerLine_)[x] = colour;
    }

    QRect area_;
    double ratio_ = 1;
    QImage image_;
    uchar* bits_ = nullptr;
    qsizetype bytesPerLine_ = 0;
};

} // namespace kvl
