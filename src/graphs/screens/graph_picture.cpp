/*
 * Draws the graph screen's picture with QPainter, both for the window's widgets and for offscreen
 * output. renderGraph splits a target into chart and legend areas, renders the chart, adds its
 * marks through drawChartMarks, then draws the legend. OffscreenGraph builds a GraphScreen with no
 * window, and exportGraph uses it to write a picture file. exportGraph hands back the built data
 * whether or not the file was written.
 */
#include "graphs/screens/graph_picture.hpp"

#include <QPainter>
#include <QPen>

#include <cmath>

namespace kvl {
namespace {

// Pens are sized in pixels of a 96 dpi screen; a 300 dpi printer gives 3.125, so lines keep their
// size on paper.
double penScale(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    return device != nullptr && device->logicalDpiY() > 0 ? device->logicalDpiY() / 96.0 : 1.0;
}

} // namespace

void drawChartMarks(const GraphScreen& screen, const PainterChart& chart, QPainter& painter,
                    QRect target, bool printing) {
    painter.save();
    // Computed from the same painter and target as the chart's render, so the marks line up with
    // the plot that was drawn.
    const ChartLayout layout = chart.layout(painter, target);
    const int foreground = chart.state().foreground;
    const double scale = penScale(painter);
    if (const std::optional<DataBox> kept = screen.section()) {
        painter.setPen(QPen(paletteColour(foreground), scale, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        // The section takes its x bounds from the screen and always spans the plot's full height.
        painter.drawRect(QRectF(layout.toDevice(kept->x1, layout.y.maximum),
                                layout.toDevice(kept->x2, layout.y.minimum))
                             .normalized());
    }
    const std::vector<double>& cursors = screen.cursorX();
    for (std::size_t k = 0; k < cursors.size(); ++k) {
        // Only the active cursor is drawn solid; the others are dashed.
        const bool active = static_cast<int>(k) == screen.activeCursor();
        painter.setPen(
            QPen(paletteColour(foreground), scale, active ? Qt::SolidLine : Qt::DashLine));
        painter.drawLine(layout.toDevice(cursors[k], layout.y.minimum),
                         layout.toDevice(cursors[k], layout.y.maximum));
    }
    // Restored before the title, so the surface starts from the caller's painter state.
    painter.restore();
    // A title font of size kTitleStartSize comes out at kVerticalTitlePoints points, and smaller
    // sizes scale down in proportion.
    PainterSurface surface(painter, target, nullptr, kVerticalTitlePoints / kTitleStartSize);
    screen.drawYTitle(surface, printing);
}

void prepareGraphChart(PainterChart& chart) {
    chart.reserveVerticalTitle(kVerticalTitlePoints);
}

void renderLegend(const GraphScreen& screen, QPainter& painter, QRect target,
                  const LegendStyle& style) {
    PainterSurface surface(painter, target);
    screen.drawLegend(surface, style);
}

void renderGraph(const GraphScreen& screen, const PainterChart& chart, QPainter& painter,
                 QRect target, bool printing) {
    // For a target 1000 px wide, the legend gets 200 px and the chart 800 px.
    const int legendWidth = static_cast<int>(std::lround(target.width() * kLegendShare));
    const QRect chartArea(target.topLeft(), QSize(target.width() - legendWidth, target.height()));
    // QRect::right() is the last pixel column, so the legend starts on the column just after the
    // chart.
    const QRect legendArea(QPoint(chartArea.right() + 1, target.top()),
                           QSize(legendWidth, target.height()));
    chart.render(painter, chartArea);
    drawChartMarks(screen, chart, painter, chartArea, printing);
    LegendStyle style;
    style.printing = printing;
    renderLegend(screen, painter, legendArea, style);
}

bool writeGraphPicture(const GraphScreen& screen, const PainterChart& chart,
                       const std::string& path, PictureKind kind, QSize pixels) {
    return writePicture(path, kind, pixels, [&](QPainter& painter, QRect target) {
        renderGraph(screen, chart, painter, target, false);
    });
}

namespace {

GraphScreen::Hooks scriptHooks() {
    GraphScreen::Hooks hooks;
    hooks.introductions = false; // a picture for a script has no tips
    return hooks;
}

} // namespace

OffscreenGraph::OffscreenGraph(Workspace& ws, GraphSettings& settings, GraphViewSettings& view)
    : painting_((ensurePaintingApplication(), true)),
      screen_(ws, settings, view, chart_, 0, scriptHooks()) {
    prepareGraphChart(chart_);
    screen_.build();
}

bool OffscreenGraph::drawn() const {
    // False when there is no curve or when any test is listed as missing.
    return screen_.data().curveCount() > 0 && screen_.data().missing.empty();
}

bool exportGraph(Workspace& ws, GraphSettings& settings, GraphViewSettings& view,
                 const GraphExport& picture, GraphData& drawn) {
    OffscreenGraph graph(ws, settings, view);
    // The data is copied out first, so the caller gets it even when nothing is drawn or the file
    // cannot be written.
    drawn = graph.screen().data();
    // The && short-circuits, so no file is attempted when nothing was drawn.
    return graph.drawn() && writeGraphPicture(graph.screen(), graph.chart(), picture.path,
                                              picture.kind, {picture.width, picture.height});
}

} // namespace kvl
