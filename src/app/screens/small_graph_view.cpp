/*
 * Shows the chart in a widget: the chart's draw callback requests a repaint, and each repaint
 * renders the chart across the widget's whole area.
 */
#include "app/screens/small_graph_view.hpp"

#include <QPainter>

namespace kvl {

SmallGraphView::SmallGraphView(QWidget* parent) : QWidget(parent) {
    setObjectName("smallGraph");
    setMinimumSize(160, 60);
    chart_.onDraw([this] { update(); });
}

void SmallGraphView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    chart_.render(painter, rect());
}

} // namespace kvl
