#pragma once
// The chart and drawing surface drawn with QPainter, so that the graph window, exported files and
// printouts show the same picture on any paint device.

#include "graphs/chart_area.hpp"
#include "graphs/chart_scale.hpp"
#include "graphs/chart_store.hpp"

#include <QColor>
#include <QFont>
#include <QPen>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QPainter;
class QPaintDevice;
class QWidget;

namespace kvl {

QColor paletteColour(int index);
// Line patterns 0-4: solid, dashed, dotted, dash-dot, dash-dot-dot.
Qt::PenStyle patternStyle(int pattern);

// An axis as it is drawn: its ends, the distance between grid lines and where they start from.
struct DrawnAxis {
    double minimum = 0;
    double maximum = 0;
    double step = 0;
    std::string labelFormat;

    // The values of the grid lines at every division, from the lowest.
    std::vector<double> divisions() const;
};

// Where a chart falls on a device rectangle, for drawing and for turning the mouse into data.
struct ChartLayout {
    QRectF plot;
    DrawnAxis x;
    DrawnAxis y;

    QPointF toDevice(double dataX, double dataY) const;
    // The data point under a device point: where the mouse is on the chart.
    QPointF toData(QPointF device) const;
};

class PainterChart final : public StoredChart {
  public:
    // Tells the view to repaint; the picture itself comes from render().
    void draw() override;

    void onDraw(std::function<void()> repaint) { repaint_ = std::move(repaint); }
    // Leaves room at the left for a vertical title drawn over the chart in a font of that size.
    void reserveVerticalTitle(double points) { titlePoints_ = points; }

    ChartLayout layout(QPainter& painter, QRect target) const;
    void render(QPainter& painter, QRect target) const;

  private:
    DrawnAxis drawnAxis(ChartAxis axis) const;
    void drawGrid(QPainter& painter, const ChartLayout& layout, double scale) const;
    void drawLabels(QPainter& painter, const ChartLayout& layout) const;
    void drawCurves(QPainter& painter, const ChartLayout& layout, double scale) const;
    double barBand() const;
    void drawBars(QPainter& painter, const ChartLayout& layout, double scale) const;

    std::function<void()> repaint_;
    double titlePoints_ = 0;
};

// Logical units 0-1000 across `area` with y upward. Font sizes are in tenths of a point, so a
// title measured in logical units shrinks to fit a small view as it does a large one.
// Exclusive-or needs a raster device (QImage, QPixmap, a widget); on paper, PDF and SVG, which
// cannot combine with what is already there, it draws normally.
class PainterSurface final : public DrawingSurface {
  public:
    // `view`, when given, takes the pointer shape. A font of size s is s x `pointsPerSize`
    // points.
    PainterSurface(QPainter& painter, QRect area, QWidget* view = nullptr,
                   double pointsPerSize = 0.1);

    void clear(int colour) override;
    void line(SurfacePoint from, SurfacePoint to, int width, int pattern, int colour) override;
    void rectangle(SurfacePoint corner, double width, double height, int lineWidth,
                   int colour) override;
    void loadFont(int slot, int size, int degrees) override;
    double textWidth(int slot, const std::string& text) const override;
    // `at` is the top left of the text before it is turned.
    void text(int slot, SurfacePoint at, const std::string& text, int colour) override;
    void setMode(DrawMode mode) override;
    void setPointer(PointerShape shape) override;

  private:
    struct Slot {
        QFont font;
        int degrees = 0;
    };
    QPointF toDevice(SurfacePoint point) const;
    QPen pen(int width, int pattern, int colour) const;
    Slot slot(int number) const;

    QPainter& painter_;
    QRect area_;
    QWidget* view_;
    double pointsPerSize_;
    std::map<int, Slot> slots_;
};

void renderChart(const PainterChart& chart, QPaintDevice& device, QRect target);

} // namespace kvl
