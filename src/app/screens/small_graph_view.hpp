#pragma once
// The main screen's small graph: a chart drawn whole in whatever room the summary leaves it.

#include "graphs/screens/painter_chart.hpp"

#include <QWidget>

namespace kvl {

class SmallGraphView final : public QWidget {
  public:
    explicit SmallGraphView(QWidget* parent = nullptr);
    ChartArea& chart() { return chart_; }
    const PainterChart& painterChart() const { return chart_; }
    QSize sizeHint() const override { return {320, 180}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    PainterChart chart_;
};

} // namespace kvl
