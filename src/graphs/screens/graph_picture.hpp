#pragma once
// The Graph Screen's picture as the window shows it: the chart with its vertical title, cursor
// lines and kept section at the left, the legend at the right. The window paints its parts in
// their own widgets with these functions; exports and printouts paint the whole.

#include "graphs/graph_screen.hpp"
#include "graphs/screens/painter_chart.hpp"
#include "graphs/screens/picture_files.hpp"

#include <QRect>
#include <QSize>

#include <string>

class QPainter;

namespace kvl {

// The legend's share of the picture's width.
inline constexpr double kLegendShare = 0.2;
// The vertical title's largest font; its sizes shrink from there to fit the chart's height.
inline constexpr double kVerticalTitlePoints = 11;

// A chart laid out for the graph window: room for the vertical title at its left.
void prepareGraphChart(PainterChart& chart);

// The chart's decorations over a rendered chart: the vertical title, the kept section and the
// cursor lines (the active one solid).
void drawChartMarks(const GraphScreen& screen, const PainterChart& chart, QPainter& painter,
                    QRect target, bool printing);

void renderLegend(const GraphScreen& screen, QPainter& painter, QRect target,
                  const LegendStyle& style);

void renderGraph(const GraphScreen& screen, const PainterChart& chart, QPainter& painter,
                 QRect target, bool printing);

// The graph built as the window builds it, without a display: for files and printouts.
class OffscreenGraph {
  public:
    OffscreenGraph(Workspace& ws, GraphSettings& settings, GraphViewSettings& view);

    // False when nothing could be drawn or a test could not be graphed.
    bool drawn() const;
    GraphScreen& screen() { return screen_; }
    const PainterChart& chart() const { return chart_; }

  private:
    [[maybe_unused]] bool painting_; // the painting application exists before the chart
    PainterChart chart_;
    GraphScreen screen_;
};

// False when the file cannot be written.
bool writeGraphPicture(const GraphScreen& screen, const PainterChart& chart,
                       const std::string& path, PictureKind kind, QSize pixels);

} // namespace kvl
