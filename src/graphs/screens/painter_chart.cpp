/*
 * Draws charts with QPainter and provides PainterSurface, which maps the screen's 0 to 1000
 * logical drawing calls onto a painter. PainterChart::render fills the back colour and computes a
 * ChartLayout. The layout holds the axes from drawnAxis and the plot rectangle left after room for
 * labels, title and any reserved vertical title. When the plot has room, render draws the grid,
 * then bars or curves, then the frame and the labels. ChartLayout converts between data and device
 * coordinates for the drawing steps and for the mouse. Series curves are cut to about one point
 * per pixel column, and thin ones are drawn in parallel onto a PixelLayer.
 */
#include "graphs/screens/painter_chart.hpp"

#include "base/parallel.hpp"
#include "base/text.hpp"
#include "graphs/chart_style.hpp"
#include "graphs/screens/pixel_layer.hpp"
#include "platform/qt/qt_text.hpp"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace kvl {

namespace {

// Grid values computed by repeated steps land a hair off a division.
constexpr double kNearly = 1e-6;
constexpr double kLabelPoints = 8;
constexpr double kTitlePoints = 10;
constexpr double kGap = 4;
constexpr int kGridColour = 8;

// Pens and gaps are in pixels of a 96 dpi screen, so printers and PDF keep their proportions.
double deviceScale(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    return device != nullptr && device->logicalDpiY() > 0 ? device->logicalDpiY() / 96.0 : 1.0;
}

// Uses the application's default family at the given point size.
QFont pointFont(double points) {
    QFont font;
    font.setPointSizeF(points);
    return font;
}

// Strict comparisons, so an axis that only starts or ends at 0 does not count as crossing it.
bool crossesZero(double minimum, double maximum) {
    return minimum < 0 && maximum > 0;
}

std::string label(double value, const std::string& format) {
    // A tick at 0 reached by steps may be -1e-17, which would print as "-0".
    if (std::abs(value) < kNearly) value = 0;
    return formatNumber(value, format);
}

// The extent a curve drawn from its series takes on an axis: every row's x, the readings' y.
void includeSeries(const ChartCurve& curve, ChartAxis which, auto include) {
    // Called only for curves that have a series; drawnAxis checks this first.
    const CurveSeries& series = *curve.series;
    if (series.size() == 0) return;
    if (which == ChartAxis::X) {
        // Subtracting xShift puts the series on the chart's x. forEachRun adds it back when it
        // asks the series for points.
        include(series.xs().lowest() - curve.xShift);
        include(series.xs().highest() - curve.xShift);
        return;
    }
    // The statistics cover every row; with no readings nothing is included, so gaps alone leave
    // the extent unchanged.
    SeriesStatistics readings = series.statistics(0, series.size());
    if (readings.count == 0) return;
    // The include callback keeps the lowest and highest, so a negative multiplier that swaps the
    // two ends does no harm.
    include(readings.minimum * curve.multiplier);
    include(readings.maximum * curve.multiplier);
}

QPen curvePen(const ChartCurve& curve, double scale, bool patternsOn) {
    // The thickness is scaled to the device, and patterns fall back to solid lines when they are
    // switched off.
    QPen pen(paletteColour(curve.colour), curve.thickness * scale,
             patternsOn ? patternStyle(curve.pattern) : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// The runs of a series curve across [xLow, xHigh] in device coordinates, one at a time in one
// buffer: as many points as that part of the plot has pixels across, so an hour of samples draws
// as fast as a view.
void forEachRun(const ChartLayout& layout, const ChartCurve& curve, double xLow, double xHigh,
                int columns, auto draw) {
    QPolygonF line;
    // The range is shifted into the series' own x values, and columns limits how many points each
    // run may hold.
    for (const Polyline& run :
         curve.series->polylines(xLow + curve.xShift, xHigh + curve.xShift, columns)) {
        // Clearing keeps the buffer's allocation for the next run.
        line.clear();
        for (const PlotPoint& p : run)
            line << layout.toDevice(p.x - curve.xShift, p.y * curve.multiplier);
        draw(line);
    }
}

void drawSeries(QPainter& painter, const ChartLayout& layout, const ChartCurve& curve,
                const QPen& pen) {
    // The strokes lie a pixel column apart, where blending costs far more than it shows.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen dot = pen;
    // A flat cap draws nothing for a lone reading between gaps.
    dot.setCapStyle(Qt::SquareCap);
    const QPaintDevice* device = painter.device();
    const double ratio = device != nullptr ? device->devicePixelRatioF() : 1.0;
    // Counted in device pixels, with at least 1: a plot 500 wide at a pixel ratio of 2 gives 1000
    // columns.
    const int columns = std::max(1, static_cast<int>(std::ceil(layout.plot.width() * ratio)));
    forEachRun(layout, curve, layout.x.minimum, layout.x.maximum, columns,
               [&](const QPolygonF& line) {
                   // A single point has no segment to stroke, so it is drawn with the
                   // square-capped pen.
                   if (line.size() == 1) {
                       painter.setPen(dot);
                       painter.drawPoint(line.front());
                       return;
                   }
                   painter.setPen(pen);
                   painter.drawPolyline(line);
               });
    painter.restore();
}

// A curve queued for the pixel layer, with its pen's colour as a QRgb.
struct ThinCurve {
    const ChartCurve* curve;
    QRgb colour;
};

// Thin series curves on one layer. The layer's columns are shared out among threads, each
// drawing every curve, in order, into its own columns: an hour of curves sets millions of
// pixels, and the lines cross from one share into the next because every run reaches one point
// beyond its ends.
void drawThinSeries(PixelLayer& layer, const ChartLayout& layout, QRectF area, double ratio,
                    const std::vector<ThinCurve>& curves) {
    constexpr int kMostShares = 4;
    const int columns = layer.columns();
    // coresFor is given at most four, and never more than the layer has columns.
    const int shares = coresFor(std::min(kMostShares, columns));
    const QRect aligned = area.toAlignedRect();
    // Converts a layer column back to data x; dividing by ratio turns device pixels into logical
    // ones.
    auto dataX = [&](int column) {
        return layout.toData(QPointF(aligned.left() + column / ratio, 0)).x();
    };
    auto drawShare = [&](int k) {
        // Integer division splits the columns evenly: 1000 columns in 4 shares give 0–250,
        // 250–500, 500–750 and 750–1000.
        const int first = columns * k / shares, end = columns * (k + 1) / shares;
        // A share with no columns draws nothing.
        if (first >= end) return;
        for (const ThinCurve& thin : curves)
            forEachRun(layout, *thin.curve, dataX(first), dataX(end), end - first,
                       [&](const QPolygonF& line) {
                           if (line.size() == 1)
                               layer.point(line.front(), thin.colour, first, end);
                           else
                               layer.polyline(line, thin.colour, first, end);
                       });
    };
    runInParallel(shares, drawShare);
}

} // namespace

QColor paletteColour(int index) {
    // Palette index to colour, through paletteRgb.
    Rgb rgb = paletteRgb(index);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

Qt::PenStyle patternStyle(int pattern) {
    static constexpr Qt::PenStyle styles[kLinePatterns] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                                           Qt::DashDotLine, Qt::DashDotDotLine};
    // An index outside the table draws as a solid line.
    return pattern >= 0 && pattern < kLinePatterns ? styles[pattern] : Qt::SolidLine;
}

std::vector<double> DrawnAxis::divisions() const {
    std::vector<double> values;
    // Empty when the step is not positive (NaN included) or when the axis has no range.
    if (!(step > 0) || !(maximum > minimum)) return values;
    // Across 0 the divisions are counted from 0, so one falls on it; otherwise they start at the
    // minimum.
    double origin = crossesZero(minimum, maximum) ? 0 : minimum;
    double slack = step * kNearly;
    // For minimum −3, maximum 7 and step 2, the origin is 0 and k starts at ceil(−1.5 − 1e-6) =
    // −1. That gives −2, 0, 2, 4 and 6, and stops at 8.
    for (double k = std::ceil((minimum - origin) / step - kNearly);; ++k) {
        double value = origin + k * step;
        // The slack keeps a division that lands a hair above the maximum.
        if (value > maximum + slack) break;
        values.push_back(value);
    }
    return values;
}

QPointF ChartLayout::toDevice(double dataX, double dataY) const {
    // Linear in each axis with y flipped: for x from 0 to 10 on a plot starting at left 50 and 400
    // wide, data x 2.5 maps to 150.
    double across = (dataX - x.minimum) / (x.maximum - x.minimum);
    double up = (dataY - y.minimum) / (y.maximum - y.minimum);
    return {plot.left() + across * plot.width(), plot.bottom() - up * plot.height()};
}

QPointF ChartLayout::toData(QPointF device) const {
    // The inverse of toDevice, from a device point back to data units.
    double across = (device.x() - plot.left()) / plot.width();
    double up = (plot.bottom() - device.y()) / plot.height();
    return {x.minimum + across * (x.maximum - x.minimum), y.minimum + up * (y.maximum - y.minimum)};
}

void PainterChart::draw() {
    // Asks the owner to repaint through its callback rather than painting here; nothing happens
    // when no callback is set.
    if (repaint_) repaint_();
}

DrawnAxis PainterChart::drawnAxis(ChartAxis which) const {
    const AxisSettings& settings = state().axes[static_cast<std::size_t>(which)];
    DrawnAxis drawn;
    // User limits are used only when they give a positive range; otherwise the axis is scaled from
    // the data.
    if (settings.userSet && settings.maximum > settings.minimum) {
        drawn.minimum = settings.minimum;
        drawn.maximum = settings.maximum;
        // Across 0 the divisions count the larger side only.
        double span = crossesZero(drawn.minimum, drawn.maximum)
                          ? std::max(-drawn.minimum, drawn.maximum)
                          : drawn.maximum - drawn.minimum;
        // For limits of −2 to 8 with 5 divisions, the span is 8 and the step 1.6. With no
        // divisions the step is 0, and divisions() returns none.
        drawn.step = settings.divisions > 0 ? span / settings.divisions : 0;
    } else {
        // low and high start empty, so the first value sets both.
        double low = std::numeric_limits<double>::infinity();
        double high = -low;
        auto include = [&](double value) {
            low = std::min(low, value);
            high = std::max(high, value);
        };
        for (const ChartCurve& curve : state().curves) {
            if (curve.series) {
                includeSeries(curve, which, include);
                continue;
            }
            for (const ChartPoint& p : curve.points)
                include(which == ChartAxis::X ? p.x : p.y);
        }
        // With no data at all the axis is built around 0 to 0.
        if (low > high) low = high = 0;
        if (state().style == ChartStyle::Bar) {
            // Bars stand on 0 and reach across their band.
            if (which == ChartAxis::Y) low = std::min(low, 0.0), high = std::max(high, 0.0);
            // The x axis is extended by one band so that the last bar fits.
            if (which == ChartAxis::X) high += barBand();
        }
        AxisScale scale = chooseAxisScale(low, high);
        drawn.minimum = scale.minimum;
        drawn.maximum = scale.maximum;
        drawn.step = std::abs(scale.step);
    }
    double range = drawn.maximum - drawn.minimum;
    // An explicit label format wins; otherwise one is chosen from the axis range.
    drawn.labelFormat = !settings.labelFormat.empty() ? settings.labelFormat
                        : which == ChartAxis::X       ? xAxisLabelFormat(range)
                                                      : yAxisLabelFormat(range);
    return drawn;
}

ChartLayout PainterChart::layout(QPainter& painter, QRect target) const {
    // The plot starts as the whole target and is shrunk by the margins below.
    ChartLayout layout{QRectF(target), drawnAxis(ChartAxis::X), drawnAxis(ChartAxis::Y)};
    double gap = kGap * deviceScale(painter);
    QFontMetricsF labels(pointFont(kLabelPoints), painter.device());
    double widest = 0;
    // The widest y label sets the left margin.
    for (double value : layout.y.divisions())
        widest = std::max(widest, labels.horizontalAdvance(q(label(value, layout.y.labelFormat))));
    // X labels are centred on their ticks, so half of the last one needs room at the right.
    double lastX = labels.horizontalAdvance(q(label(layout.x.maximum, layout.x.labelFormat)));
    // Without a title, the top margin is just enough for half of the top y label, which is centred
    // on its tick.
    double top = gap + labels.height() / 2;
    if (!state().title.empty())
        top = gap + QFontMetricsF(pointFont(kTitlePoints), painter.device()).height() + gap;
    const double titleRoom =
        titlePoints_ > 0 ? QFontMetricsF(pointFont(titlePoints_), painter.device()).height() : 0;
    // Left margin: vertical title room, widest y label and two gaps. Right margin: half the last x
    // label and a gap. Bottom margin: one label line and two gaps.
    layout.plot.adjust(titleRoom + widest + 2 * gap, top, -(lastX / 2 + gap),
                       -(labels.height() + 2 * gap));
    return layout;
}

void PainterChart::drawGrid(QPainter& painter, const ChartLayout& layout, double scale) const {
    if (state().grid == GridKind::None) return;
    const QRectF& plot = layout.plot;
    auto gridLines = [&](const DrawnAxis& axis, bool vertical, int splits) {
        // For a step of 10 split into 5, lines fall at 0 (solid) and at 2, 4, 6 and 8 (dotted).
        double part = axis.step / splits;
        std::vector<double> values = axis.divisions();
        // The part before the first division, when the axis starts between two.
        if (!values.empty()) values.insert(values.begin(), values.front() - axis.step);
        for (double value : values)
            for (int k = 0; k < splits; ++k) {
                double at = value + k * part;
                // Lines outside the axis are skipped, with a small tolerance so a division at an
                // end is still drawn.
                if (at < axis.minimum - kNearly * axis.step ||
                    at > axis.maximum + kNearly * axis.step)
                    continue;
                QPointF point = vertical ? layout.toDevice(at, layout.y.minimum)
                                         : layout.toDevice(layout.x.minimum, at);
                // Intermediate lines are dotted, so that the divisions stand out.
                painter.setPen(
                    QPen(paletteColour(kGridColour), scale, k == 0 ? Qt::SolidLine : Qt::DotLine));
                if (vertical)
                    painter.drawLine(QPointF(point.x(), plot.top()),
                                     QPointF(point.x(), plot.bottom()));
                else
                    painter.drawLine(QPointF(plot.left(), point.y()),
                                     QPointF(plot.right(), point.y()));
            }
    };
    bool fine = state().grid == GridKind::Fine;
    gridLines(layout.x, true, fine ? fineGridSplits(layout.x.step) : 1);
    gridLines(layout.y, false, fine ? fineGridSplits(layout.y.step) : 1);
}

void PainterChart::drawLabels(QPainter& painter, const ChartLayout& layout) const {
    double gap = kGap * deviceScale(painter);
    painter.setPen(paletteColour(state().foreground));
    QFont font = pointFont(kLabelPoints);
    painter.setFont(font);
    QFontMetricsF metrics(font, painter.device());
    // X labels are centred under their tick, one gap below the plot.
    for (double value : layout.x.divisions()) {
        QString text = q(label(value, layout.x.labelFormat));
        QPointF at = layout.toDevice(value, layout.y.minimum);
        painter.drawText(
            QPointF(at.x() - metrics.horizontalAdvance(text) / 2, at.y() + gap + metrics.ascent()),
            text);
    }
    for (double value : layout.y.divisions()) {
        QString text = q(label(value, layout.y.labelFormat));
        QPointF at = layout.toDevice(layout.x.minimum, value);
        // Y labels are right-aligned one gap left of the plot and centred on their tick.
        painter.drawText(QPointF(at.x() - gap - metrics.horizontalAdvance(text),
                                 at.y() - metrics.height() / 2 + metrics.ascent()),
                         text);
    }
    if (!state().title.empty()) {
        QFont titleFont = pointFont(kTitlePoints);
        painter.setFont(titleFont);
        QFontMetricsF titleMetrics(titleFont, painter.device());
        QString title = q(state().title);
        // The title is centred over the plot, not over the whole target.
        double left = layout.plot.center().x() - titleMetrics.horizontalAdvance(title) / 2;
        painter.drawText(QPointF(left, gap + titleMetrics.ascent()), title);
    }
}

void PainterChart::drawCurves(QPainter& painter, const ChartLayout& layout, double scale) const {
    painter.save();
    // Clipping keeps curves and the pixel layer inside the plot.
    painter.setClipRect(layout.plot);
    painter.setRenderHint(QPainter::Antialiasing);
    // Thin series curves go onto one layer, laid down before any curve drawn otherwise so that
    // later curves still cover earlier ones.
    const QPaintDevice* device = painter.device();
    const double ratio = device != nullptr ? device->devicePixelRatioF() : 1.0;
    std::vector<ThinCurve> thin;
    auto layThin = [&] {
        if (thin.empty()) return;
        PixelLayer layer(painter, layout.plot);
        drawThinSeries(layer, layout, layout.plot, ratio, thin);
        layer.drawOnto(painter);
        thin.clear();
    };
    for (const ChartCurve& curve : state().curves) {
        QPen pen = curvePen(curve, scale, state().patternsOn);
        // Series curves whose pen the pixel layer can take are only queued here.
        if (curve.series && PixelLayer::takes(painter, pen)) {
            thin.push_back({&curve, pen.color().rgba()});
            continue;
        }
        // Queued thin curves are laid before any visible curve drawn another way, which keeps the
        // drawing order. Thin A, thick B and thin C give A laid, B drawn, then C laid at the end.
        // A curve with neither series nor points draws nothing and does not flush the queue.
        if (curve.series || !curve.points.empty()) layThin();
        if (curve.series) {
            drawSeries(painter, layout, curve, pen);
            continue;
        }
        QPolygonF line;
        line.reserve(static_cast<qsizetype>(curve.points.size()));
        for (const ChartPoint& p : curve.points)
            line << layout.toDevice(p.x, p.y);
        painter.setPen(pen);
        painter.drawPolyline(line);
    }
    // Lays any thin curves still queued after the last curve.
    layThin();
    painter.restore();
}

double PainterChart::barBand() const {
    // The bands are evenly spaced: the first curve with two of them tells their width.
    for (const ChartCurve& curve : state().curves)
        if (curve.series && curve.series->size() > 1)
            return std::abs(curve.series->x(1) - curve.series->x(0));
    return 0;
}

void PainterChart::drawBars(QPainter& painter, const ChartLayout& layout, double scale) const {
    const double band = barBand();
    // The count includes curves without a series, which leave an empty slot in each band.
    const auto curves = static_cast<double>(state().curves.size());
    if (!(band > 0) || curves == 0) return;
    // A tenth of each band is left free on either side, so neighbouring bands stay apart.
    const double width = band * 0.8 / curves;
    painter.save();
    painter.setClipRect(layout.plot);
    painter.setPen(QPen(paletteColour(state().foreground), scale));
    for (std::size_t c = 0; c < state().curves.size(); ++c) {
        const ChartCurve& curve = state().curves[c];
        if (!curve.series) continue;
        painter.setBrush(paletteColour(curve.colour));
        for (int i = 0; i < curve.series->size(); ++i) {
            // Rows that are not readings leave a gap.
            if (!curve.series->isReading(i)) continue;
            const double left =
                curve.series->x(i) - curve.xShift + band * 0.1 + static_cast<double>(c) * width;
            // Each bar reaches from its value to 0, normalised so negative values give a bar below
            // the axis.
            painter.drawRect(QRectF(layout.toDevice(left, curve.series->y(i) * curve.multiplier),
                                    layout.toDevice(left + width, 0))
                                 .normalized());
        }
    }
    painter.restore();
}

void PainterChart::render(QPainter& painter, QRect target) const {
    painter.save();
    // The whole target is filled even when the plot ends up too small to draw in.
    painter.fillRect(target, paletteColour(state().back));
    ChartLayout chart = layout(painter, target);
    double scale = deviceScale(painter);
    // A target too small to leave a plot shows only the background.
    if (chart.plot.width() > 0 && chart.plot.height() > 0) {
        drawGrid(painter, chart, scale);
        if (state().style == ChartStyle::Bar)
            drawBars(painter, chart, scale);
        else
            drawCurves(painter, chart, scale);
        painter.setPen(QPen(paletteColour(state().foreground), scale));
        painter.setBrush(Qt::NoBrush);
        // The frame is drawn after the curves so that it stays on top of them.
        painter.drawRect(chart.plot);
        drawLabels(painter, chart);
    }
    painter.restore();
}

PainterSurface::PainterSurface(QPainter& painter, QRect area, QWidget* view, double pointsPerSize)
    : painter_(painter), area_(area), view_(view), pointsPerSize_(pointsPerSize) {}

QPointF PainterSurface::toDevice(SurfacePoint point) const {
    // Both axes run from 0 to 1000 across the area, with y upwards. In a 200 by 100 area at the
    // origin, (500,250) maps to (100,75).
    return {area_.left() + point.x / 1000 * area_.width(),
            area_.top() + area_.height() - point.y / 1000 * area_.height()};
}

QPen PainterSurface::pen(int width, int pattern, int colour) const {
    // Width is at least 1 and is scaled to the device like the chart's pens.
    QPen pen(paletteColour(colour), std::max(width, 1) * deviceScale(painter_),
             patternStyle(pattern));
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

PainterSurface::Slot PainterSurface::slot(int number) const {
    auto found = slots_.find(number);
    // An unloaded slot falls back to the label font, unturned.
    return found != slots_.end() ? found->second : Slot{pointFont(kLabelPoints), 0};
}

void PainterSurface::clear(int colour) {
    painter_.fillRect(area_, paletteColour(colour));
}

void PainterSurface::line(SurfacePoint from, SurfacePoint to, int width, int pattern, int colour) {
    painter_.setPen(pen(width, pattern, colour));
    painter_.drawLine(toDevice(from), toDevice(to));
}

void PainterSurface::rectangle(SurfacePoint corner, double width, double height, int lineWidth,
                               int colour) {
    painter_.setPen(pen(lineWidth, 0, colour));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(
        QRectF(toDevice(corner), toDevice({corner.x + width, corner.y + height})).normalized());
}

void PainterSurface::loadFont(int slot, int size, int degrees) {
    // The screen's font size times pointsPerSize gives points; sizes below 1 count as 1.
    slots_[slot] = Slot{pointFont(std::max(size, 1) * pointsPerSize_), degrees};
}

double PainterSurface::textWidth(int number, const std::string& text) const {
    Slot font = slot(number);
    double pixels = QFontMetricsF(font.font, painter_.device()).horizontalAdvance(q(text));
    // Along the turned baseline, whose logical units differ across and up a non-square view.
    double turn = font.degrees * std::numbers::pi / 180;
    double across = std::cos(turn) / std::max(area_.width(), 1);
    double up = std::sin(turn) / std::max(area_.height(), 1);
    // Unturned text 50 px wide in an area 500 px wide is 50 / 500 × 1000 = 100 logical units.
    return pixels * std::hypot(across, up) * 1000;
}

void PainterSurface::text(int number, SurfacePoint at, const std::string& text, int colour) {
    Slot font = slot(number);
    painter_.save();
    painter_.setFont(font.font);
    painter_.setPen(paletteColour(colour));
    painter_.translate(toDevice(at));
    // Negative because Qt turns clockwise with y down, while the slot's degrees turn the other
    // way.
    painter_.rotate(-font.degrees);
    // Moving down by the ascent makes `at` the top-left corner of the text rather than its
    // baseline.
    painter_.drawText(QPointF(0, QFontMetricsF(font.font, painter_.device()).ascent()), q(text));
    painter_.restore();
}

void PainterSurface::setMode(DrawMode mode) {
    // Exclusive-or is used only when the paint engine supports raster operations; otherwise
    // drawing blends normally.
    bool exclusive = mode == DrawMode::ExclusiveOr && painter_.paintEngine() != nullptr &&
                     painter_.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    painter_.setCompositionMode(exclusive ? QPainter::RasterOp_SourceXorDestination
                                          : QPainter::CompositionMode_SourceOver);
    // Blended edges would not cancel out when drawn again.
    painter_.setRenderHint(QPainter::Antialiasing, !exclusive);
}

void PainterSurface::setPointer(PointerShape shape) {
    // Without a view, as when printing or drawing offscreen, the pointer shape is ignored.
    if (view_ == nullptr) return;
    if (shape == PointerShape::Busy)
        view_->setCursor(Qt::WaitCursor);
    else
        view_->unsetCursor();
}

void renderChart(const PainterChart& chart, QPaintDevice& device, QRect target) {
    // Opens its own painter on the device, which ends when the function returns.
    QPainter painter(&device);
    chart.render(painter, target);
}

} // namespace kvl
