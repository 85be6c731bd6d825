#pragma once

#include "graphs/screens/painter_chart.hpp"
#include "reports/report_screen.hpp"

#include <QDialog>

#include <functional>

class QMenuBar;

namespace kvl {

// The "Correlation" window: lap time against the chosen column, and the fitted line.
class frmReportCorrelation : public QDialog {
    Q_OBJECT
  public:
    // `print` puts a picture of the window on paper (its "Print" menu).
    frmReportCorrelation(const CorrelationGraph& graph, std::function<void(QWidget&)> print,
                         QWidget* parent = nullptr);
    const PainterChart& chart() const { return chart_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QRect chartArea() const;

    PainterChart chart_;
    QMenuBar* menus_ = nullptr;
};

} // namespace kvl
