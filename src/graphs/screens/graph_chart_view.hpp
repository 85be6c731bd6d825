#pragma once

#include "graphs/graph_screen.hpp"
#include "graphs/screens/painter_chart.hpp"

#include <QWidget>

namespace kvl {

// The graph window's chart: the chart with its marks and the box being dragged over it; the mouse
// in data units goes to the Graph Screen.
class GraphChartView : public QWidget {
    Q_OBJECT
  public:
    GraphChartView(const PainterChart& chart, GraphScreen& screen, QWidget* parent = nullptr);

    // Where the chart lay when last painted.
    const ChartLayout& layout() const { return layout_; }

  signals:
    // A click, a drag or a key changed what the window shows besides the chart.
    void changed();
    void command(GraphCommand command, bool shift);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab switches the active cursor rather than the focus.
    bool focusNextPrevChild(bool next) override;

  private:
    void drawOutline(QPainter& painter) const;
    QPointF dataAt(QPointF point) const;

    const PainterChart& chart_;
    GraphScreen& screen_;
    ChartLayout layout_;
    bool dragging_ = false;
};

} // namespace kvl
