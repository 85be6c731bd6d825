#pragma once

#include "graphs/screens/painter_chart.hpp"
#include "reports/report_screen.hpp"

#include <QDialog>

namespace kvl {

// The "Correlation" window: lap time against the chosen column, and the fitted line.
class frmReportCorrelation : public QDialog {
    Q_OBJECT
  public:
    explicit frmReportCorrelation(const CorrelationGraph& graph, QWidget* parent = nullptr);
    const PainterChart& chart() const { return chart_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    PainterChart chart_;
};

} // namespace kvl
