/*
 * Draws a correlation chart in a dialog. The constructor sorts the graph's points by the column
 * value and loads them into the PainterChart. When both slope and intercept are present it also
 * loads a second curve for the fitted line, then sets both axes and sizes the window. Painting
 * renders the chart into chartArea, the space below the menu bar. Resizing keeps the menu bar
 * across the top, and because both use the bar's size hint, the chart is not drawn under the
 * menus.
 */
#include "reports/screens/frmReportCorrelation.hpp"

#include "graphs/chart_scale.hpp"
#include "platform/qt/window_fit.hpp"

#include <QAction>
#include <QMenuBar>
#include <QPainter>

#include <algorithm>
#include <numeric>

namespace kvl {
namespace {

void setScale(PainterChart& chart, ChartAxis axis, double low, double high) {
    // This also covers equal ends and NaN, since the comparison is false for both; for example low
    // = high = 5 becomes 4 to 6 before chooseAxisScale rounds it.
    if (!(high > low)) low -= 1, high += 1; // one value still gets an axis around it
    const AxisScale scale = chooseAxisScale(low, high);
    const double range = scale.maximum - scale.minimum;
    // The maximum is passed before the minimum, and the label format is picked from the rounded
    // range, not the raw one.
    chart.setAxis(axis, {scale.maximum, scale.minimum, scale.divisions, true,
                         axis == ChartAxis::X ? xAxisLabelFormat(range) : yAxisLabelFormat(range)});
}

} // namespace

frmReportCorrelation::frmReportCorrelation(const CorrelationGraph& graph,
                                           std::function<void(QWidget&)> print, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowCloseButtonHint), menus_(new QMenuBar(this)) {
    setObjectName("frmReportCorrelation");
    setWindowTitle("Correlation");
    QAction* printAction = menus_->addAction("Print");
    printAction->setObjectName("print");
    // An empty print function leaves the item disabled, so the lambda cannot call an empty
    // function.
    printAction->setEnabled(static_cast<bool>(print));
    connect(printAction, &QAction::triggered, this, [this, print] { print(*this); });
    // The points in the order of the column, so the curve reads from left to right.
    std::vector<std::size_t> order(graph.values.size());
    // Sorting indices rather than the values keeps each value paired with the lap time at the same
    // index.
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return graph.values[a] < graph.values[b]; });
    // Without a fitted line, fitted equals y, so the range below covers the measured points alone.
    const bool line = graph.slope && graph.intercept;
    chart_.setStyle(ChartStyle::Line);
    chart_.setCurveCount(line ? 2 : 1);
    chart_.setPointCount(static_cast<int>(order.size()));
    double low = 0, high = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const double x = graph.values[order[i]], y = graph.lapTimes[order[i]];
        const double fitted = line ? *graph.slope * x + *graph.intercept : y;
        chart_.setPoint(0, static_cast<int>(i), static_cast<float>(x), static_cast<float>(y));
        if (line)
            chart_.setPoint(1, static_cast<int>(i), static_cast<float>(x),
                            static_cast<float>(fitted));
        // The range starts at the first point and widens to cover measured and fitted y alike; for
        // example y = 50 and fitted = 48 at i = 0 give 48 to 50.
        low = i == 0 ? std::min(y, fitted) : std::min({low, y, fitted});
        high = i == 0 ? std::max(y, fitted) : std::max({high, y, fitted});
    }
    // With no points, neither axis is set.
    if (!order.empty()) {
        // The sort puts the smallest column value at the front and the largest at the back.
        setScale(chart_, ChartAxis::X, graph.values[order.front()], graph.values[order.back()]);
        setScale(chart_, ChartAxis::Y, low, high);
    }
    chart_.setTitle(graph.title);
    // Each redraw request from the chart schedules a repaint of this window.
    chart_.onDraw([this] { update(); });
    fitToScreen(*this, {800, 560});
}

QRect frmReportCorrelation::chartArea() const {
    return rect().adjusted(0, menus_->sizeHint().height(), 0, 0);
}

void frmReportCorrelation::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    menus_->setGeometry(0, 0, width(), menus_->sizeHint().height());
}

void frmReportCorrelation::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    chart_.render(painter, chartArea());
}

} // namespace kvl
