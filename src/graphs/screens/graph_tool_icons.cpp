/*
 * Paints each toolbar icon with QPainter onto a transparent pixmap, using a 32 by 32 grid held at
 * twice that many pixels. graphToolIcon sets up the pixmap and passes it to draw, which picks a
 * picture for the command. The pictures are built from a few helpers: arrows with filled heads,
 * broad pan arrows turned about the centre, red cursor lines and bold centred text. A command that
 * draw has no case for comes out as a blank transparent icon.
 */
#include "graphs/screens/graph_tool_icons.hpp"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kvl {
namespace {

// Drawn on a 32 x 32 grid; the pixmaps have room for a scale factor of 2.
constexpr int kGrid = 32;
// With a device pixel ratio of 2, the 64 by 64 pixmap is drawn in 32-unit coordinates and keeps
// its detail on scaled screens.
constexpr qreal kPixelRatio = 2;

const QColor kInk(40, 40, 40);
const QColor kCursor(200, 0, 0);
const QColor kArrow(30, 90, 200);
const QColor kZoom(0, 130, 60);

enum class Way { Left, Right, Up, Down };

// Returns an offset of the given length; Up is negative because y grows downwards in painter
// coordinates.
QPointF step(Way way, qreal length) {
    switch (way) {
    case Way::Left:
        return {-length, 0};
    case Way::Right:
        return {length, 0};
    case Way::Up:
        return {0, -length};
    case Way::Down:
        return {0, length};
    }
    // Reached only by a value outside the enum, which gives no offset.
    return {};
}

// A line from `from` ending in a filled head pointing `way`.
void arrow(QPainter& p, QPointF from, Way way, qreal length, const QColor& colour) {
    const QPointF tip = from + step(way, length);
    // The head is 6 units long, and the shaft stops at its base, so the flat-capped line never
    // pokes past the point.
    const QPointF back = tip - step(way, 6);
    // This offset is perpendicular to the arrow, making the head 10 units wide. For example, from
    // (20,16) going Left 16, the tip is (4,16), the back is (10,16), and the head is (4,16),
    // (10,21), (10,11).
    const QPointF side = step(way == Way::Left || way == Way::Right ? Way::Down : Way::Right, 5);
    p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(from, back);
    // With no pen, the head's outline does not thicken it beyond its polygon.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF{tip, back + side, back - side});
}

// A broad arrow for moving the data itself.
void panArrow(QPainter& p, Way way) {
    QPainterPath path;
    // The outline points right in grid coordinates; the rotation below turns it to the wanted
    // direction.
    path.addPolygon(QPolygonF{{4, 12}, {18, 12}, {18, 5}, {29, 16}, {18, 27}, {18, 20}, {4, 20}});
    path.closeSubpath();
    p.save();
    p.translate(16, 16);
    // Qt's positive angles turn clockwise with y down, so 90 degrees turns the right-pointing
    // arrow downwards and 270 turns it upwards.
    p.rotate(way == Way::Right ? 0 : way == Way::Down ? 90 : way == Way::Left ? 180 : 270);
    p.translate(-16, -16);
    p.setPen(QPen(kInk, 1));
    p.setBrush(kArrow);
    p.drawPath(path);
    p.restore();
}

void cursorLine(QPainter& p, qreal x, Qt::PenStyle style = Qt::SolidLine) {
    p.setPen(QPen(kCursor, 2, style, Qt::FlatCap));
    // The line runs from 3 to 29, nearly the full height of the grid.
    p.drawLine(QPointF(x, 3), QPointF(x, 29));
}

void text(QPainter& p, QRectF box, const char* words, int pixels, const QColor& colour = kInk) {
    QFont font;
    // A pixel size, rather than points, keeps the text in proportion with the 32-unit grid
    // whatever the screen's dpi.
    font.setPixelSize(pixels);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, words);
}

// The plus or minus of a zoom, with arrows along the axis it changes: outwards to enlarge,
// inwards to shrink.
void zoomPicture(QPainter& p, bool horizontal, bool enlarge) {
    // The sign sits in the central 16-unit box, with the axis arrows on either side of it.
    text(p, QRectF(8, 8, 16, 16), enlarge ? "+" : "-", 20, kZoom);
    const Way out1 = horizontal ? Way::Left : Way::Up, out2 = horizontal ? Way::Right : Way::Down;
    const QPointF end1 = horizontal ? QPointF(9, 16) : QPointF(16, 9);
    const QPointF end2 = horizontal ? QPointF(23, 16) : QPointF(16, 23);
    if (enlarge) {
        arrow(p, end1, out1, 8, kArrow);
        arrow(p, end2, out2, 8, kArrow);
    } else {
        // Shrinking arrows start 8 units further out and point back inwards, so they end where the
        // enlarging ones begin. Horizontally, (9,16) moved 8 to the left is (1,16), and an arrow
        // of 8 to the right from there ends at (9,16).
        arrow(p, end1 + step(out1, 8), out2, 8, kArrow);
        arrow(p, end2 + step(out2, 8), out1, 8, kArrow);
    }
}

void statisticPicture(QPainter& p, const char* word) {
    // Two cursor lines at the edges mark the range, with the statistic's word between them.
    cursorLine(p, 3);
    cursorLine(p, 29);
    text(p, QRectF(3, 6, 26, 20), word, 10);
}

void draw(QPainter& p, GraphCommand command) {
    using C = GraphCommand;
    switch (command) {
    case C::AlignLeft:
    case C::AlignRight: {
        const bool left = command == C::AlignLeft;
        text(p, QRectF(4, 2, 24, 14), "t", 13);
        // The left arrow starts at x 26 and runs 20 units, so its tip is at x 6; the right arrow
        // mirrors it.
        arrow(p, QPointF(left ? 26 : 6, 22), left ? Way::Left : Way::Right, 20, kArrow);
        break;
    }
    case C::CursorOn:
        cursorLine(p, 16);
        // The triangle is filled red and outlined with the red pen left by cursorLine.
        p.setBrush(kCursor);
        p.drawPolygon(QPolygonF{{10, 3}, {22, 3}, {16, 10}});
        break;
    case C::CursorOff:
        cursorLine(p, 16, Qt::DashLine);
        // The cross is drawn over the dashed line to show the cursor turned off.
        p.setPen(QPen(kInk, 2.5));
        p.drawLine(QPointF(8, 8), QPointF(24, 24));
        p.drawLine(QPointF(24, 8), QPointF(8, 24));
        break;
    case C::CursorLeft:
        cursorLine(p, 24);
        arrow(p, QPointF(20, 16), Way::Left, 16, kArrow);
        break;
    case C::CursorRight:
        cursorLine(p, 8);
        arrow(p, QPointF(12, 16), Way::Right, 16, kArrow);
        break;
    case C::PanLeft:
        panArrow(p, Way::Left);
        break;
    case C::PanRight:
        panArrow(p, Way::Right);
        break;
    case C::PanUp:
        panArrow(p, Way::Up);
        break;
    case C::PanDown:
        panArrow(p, Way::Down);
        break;
    case C::ZoomOutX:
    case C::ZoomInX:
        zoomPicture(p, true, command == C::ZoomInX);
        break;
    case C::ZoomOutY:
    case C::ZoomInY:
        zoomPicture(p, false, command == C::ZoomInY);
        break;
    case C::AutoScale:
        p.setPen(QPen(kInk, 2));
        p.drawRect(QRectF(4, 4, 24, 24));
        text(p, QRectF(4, 4, 24, 24), "A", 16, kZoom);
        break;
    case C::SpecifyScales:
        p.setPen(QPen(kInk, 2));
        p.drawPolyline(QPolygonF{{6, 4}, {6, 26}, {28, 26}});
        // Four ticks on each axis, 5 units apart, starting 5 units from the corner at (6,26).
        for (int k = 1; k <= 4; ++k) {
            p.drawLine(QPointF(3, 26 - 5.0 * k), QPointF(6, 26 - 5.0 * k));
            p.drawLine(QPointF(6 + 5.0 * k, 26), QPointF(6 + 5.0 * k, 29));
        }
        break;
    case C::PrintColour:
        p.setPen(QPen(kInk, 2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 3, 14, 10));
        p.setBrush(QColor(190, 190, 190));
        p.drawRect(QRectF(3, 12, 26, 12));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 20, 14, 9));
        // Three dots, at x 19, 22.5 and 26, sit on the printer's body.
        for (int k = 0; k < 3; ++k) {
            p.setPen(Qt::NoPen);
            p.setBrush(k == 0 ? kCursor : k == 1 ? kZoom : kArrow);
            p.drawEllipse(QPointF(19 + 3.5 * k, 16), 1.5, 1.5);
        }
        break;
    case C::WhichTests:
        for (int k = 0; k < 4; ++k) {
            p.setPen(Qt::NoPen);
            p.setBrush(kArrow);
            // Four rows, 6.5 units apart, each with a coloured square and a line.
            p.drawRect(QRectF(4, 5 + 6.5 * k, 4, 4));
            p.setPen(QPen(kInk, 2));
            p.drawLine(QPointF(11, 7 + 6.5 * k), QPointF(28, 7 + 6.5 * k));
        }
        break;
    case C::DualCursors:
        cursorLine(p, 5);
        cursorLine(p, 27);
        arrow(p, QPointF(16, 16), Way::Left, 9, kArrow);
        arrow(p, QPointF(16, 16), Way::Right, 9, kArrow);
        break;
    case C::DualAverage:
        statisticPicture(p, "Avg");
        break;
    case C::DualMaximum:
        statisticPicture(p, "Max");
        break;
    case C::DualMinimum:
        statisticPicture(p, "Min");
        break;
    // Commands without a picture leave the pixmap transparent.
    default:
        break;
    }
}

} // namespace

QIcon graphToolIcon(GraphCommand command) {
    // The pixmap is 64 by 64 device pixels.
    QPixmap pixmap(QSize(kGrid, kGrid) * kPixelRatio);
    pixmap.setDevicePixelRatio(kPixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, command);
    // The painter is ended before the pixmap is wrapped, so all drawing is finished when the icon
    // takes it.
    painter.end();
    return QIcon(pixmap);
}

} // namespace kvl
