#pragma once

#include "graphs/graph_screen.hpp"

#include <QWidget>

namespace kvl {

// The legend at the right of the graph window; a click on a test's frame picks it for time
// alignment.
class GraphLegendView : public QWidget {
    Q_OBJECT
  public:
    explicit GraphLegendView(GraphScreen& screen, QWidget* parent = nullptr);

    LegendStyle style() const;

  signals:
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    GraphScreen& screen_;
};

} // namespace kvl
