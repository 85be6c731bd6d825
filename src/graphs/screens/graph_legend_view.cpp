/*
 * Paints the GraphScreen's legend in its own widget and passes left clicks to the screen. The
 * style is worked out from the top-level window's size on each paint and each click, so drawing
 * and hit-testing use the same layout.
 */
#include "graphs/screens/graph_legend_view.hpp"

#include "graphs/screens/graph_picture.hpp"

#include <QMouseEvent>
#include <QPainter>

namespace kvl {

namespace {
// A window taller than 14000 or wider than 18500 twips, in logical pixels.
constexpr int kLargeWidth = 1233, kLargeHeight = 933;
} // namespace

GraphLegendView::GraphLegendView(GraphScreen& screen, QWidget* parent)
    : QWidget(parent), screen_(screen) {
    setObjectName("legend");
    setMinimumWidth(140);
}

LegendStyle GraphLegendView::style() const {
    LegendStyle style;
    const QSize window = this->window()->size();
    style.largeWindow = window.width() > kLargeWidth || window.height() > kLargeHeight;
    return style;
}

void GraphLegendView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    renderLegend(screen_, painter, rect(), style());
}

void GraphLegendView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || height() <= 0) return;
    // The height is turned into logical units of 0 to 1000 counted from the bottom, as
    // PainterSurface uses; a click 50 px below the top of a 200 px legend gives 1000 × 150 / 200 =
    // 750.
    screen_.clickLegend(style(), 1000.0 * (height() - event->position().y()) / height());
    update();
    emit clicked();
}

} // namespace kvl
