/*
 * Shows a PainterChart in a widget and turns mouse and key input into calls on the GraphScreen.
 * Each paint renders the chart, keeps the layout it was drawn with, then draws the screen's marks
 * and the dragged outline over it. The mouse handlers map positions to data units through that
 * kept layout, so they rely on a paint having happened first. Press, drag and release reach the
 * screen in that order, guarded by dragging_. Arrow keys go out as cursor commands, and Tab
 * switches the active cursor.
 */
#include "graphs/screens/graph_chart_view.hpp"

#include "graphs/screens/graph_picture.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace kvl {

GraphChartView::GraphChartView(const PainterChart& chart, GraphScreen& screen, QWidget* parent)
    : QWidget(parent), chart_(chart), screen_(screen) {
    setObjectName("chart");
    // Strong focus lets a click give the chart the keyboard, so the arrow keys and Tab reach
    // keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(320, 220);
}

void GraphChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    chart_.render(painter, rect());
    // Recomputed on every paint, so after a resize the mouse mapping and the outline follow the
    // new plot.
    layout_ = chart_.layout(painter, rect());
    drawChartMarks(screen_, chart_, painter, rect(), false);
    drawOutline(painter);
}

void GraphChartView::drawOutline(QPainter& painter) const {
    const std::optional<DataBox> outline = screen_.outline();
    // Skipped before the first paint and when the widget is too small to leave a plot.
    if (!outline || layout_.plot.isEmpty()) return;
    painter.save();
    // Inverted against whatever lies below, so the box shows on every back colour.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(paletteColour(15), 1));
    painter.setBrush(Qt::NoBrush);
    // Normalised so that a drag up or to the left still gives a box of positive size.
    painter.drawRect(QRectF(layout_.toDevice(outline->x1, outline->y1),
                            layout_.toDevice(outline->x2, outline->y2))
                         .normalized());
    painter.restore();
}

// A drag that leaves the plot keeps to its edge.
QPointF GraphChartView::dataAt(QPointF point) const {
    const QRectF& plot = layout_.plot;
    // For example, a point left of the plot is moved onto its left edge and so maps to x.minimum.
    return layout_.toData({std::clamp(point.x(), plot.left(), plot.right()),
                           std::clamp(point.y(), plot.top(), plot.bottom())});
}

void GraphChartView::mousePressEvent(QMouseEvent* event) {
    // Presses on the labels or margins are ignored and start no drag.
    if (event->button() != Qt::LeftButton || !layout_.plot.contains(event->position())) return;
    dragging_ = true;
    const QPointF at = dataAt(event->position());
    screen_.press(at.x(), at.y());
    update();
    emit changed();
}

void GraphChartView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    const QPointF at = dataAt(event->position());
    screen_.drag(at.x(), at.y());
    // Moves redraw the chart only; changed() is emitted just on press and release.
    update();
}

void GraphChartView::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing another button leaves the drag going.
    if (!dragging_ || event->button() != Qt::LeftButton) return;
    dragging_ = false;
    const QPointF at = dataAt(event->position());
    screen_.release(at.x(), at.y());
    update();
    emit changed();
}

void GraphChartView::keyPressEvent(QKeyEvent* event) {
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Left:
        emit command(GraphCommand::CursorLeft, shift);
        break;
    case Qt::Key_Right:
        emit command(GraphCommand::CursorRight, shift);
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        screen_.switchActiveCursor();
        update();
        emit changed();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool GraphChartView::focusNextPrevChild(bool) {
    return false;
}

} // namespace kvl
