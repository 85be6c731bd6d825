/*
 * Sizes and places top-level windows. fitToScreen takes the largest of the layout's hints, the
 * caller's preferred size, the title width and a main window's menu bar. It bounds that by the
 * screen's available area less the frame from frameOf, then clamps the position so the framed
 * window lies on that area.
 */
#include "platform/qt/window_fit.hpp"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace kvl {
namespace {

// The frame a window manager adds: known once the window is shown, estimated before.
QMargins frameOf(const QWidget& window) {
    const QRect frame = window.frameGeometry(), inner = window.geometry();
    // Measured margins between the frame and the client area; each is zero wherever the two
    // rectangles coincide.
    QMargins known(inner.left() - frame.left(), inner.top() - frame.top(),
                   frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const int border = 4;
    const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    // Each side takes the larger of measured and estimated, so a window with no measured frame
    // still reserves a 4-pixel border and a title bar.
    return QMargins(std::max(known.left(), border), std::max(known.top(), title + border),
                    std::max(known.right(), border), std::max(known.bottom(), border));
}

} // namespace

int widthForTitle(const QWidget& window, const QString& title) {
    // Eight line heights are added for the icon and buttons; with a 16-pixel line that is 128
    // pixels beyond the text.
    return QFontMetrics(window.font()).horizontalAdvance(title) + 8 * window.fontMetrics().height();
}

void fitToScreen(QWidget& window, QSize preferred) {
    window.ensurePolished();
    QSize wanted = window.sizeHint().expandedTo(window.minimumSizeHint()).expandedTo(preferred);
    wanted.setWidth(std::max(wanted.width(), widthForTitle(window, window.windowTitle())));
    // A main window's layout leaves its menu bar out; wide enough for it, no menu hides.
    if (auto* main = qobject_cast<QMainWindow*>(&window); main && main->menuWidget())
        wanted.setWidth(std::max(wanted.width(), main->menuWidget()->sizeHint().width()));

    // The window's own screen is preferred; with no screen at all, the window gets its wanted size
    // unbounded and is not moved.
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        window.resize(wanted);
        return;
    }
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameOf(window);
    const QSize room(area.width() - frame.left() - frame.right(),
                     area.height() - frame.top() - frame.bottom());
    // boundedTo caps width and height separately, so only the side that is too large shrinks.
    window.resize(wanted.boundedTo(room));
    const QSize outer = window.size().grownBy(frame);
    // The upper bound never drops below the left edge, so clamp never gets its low end above its
    // high end. On an area spanning 0 to 1919 with an 800-pixel framed width, x stays in 0 to
    // 1120. A window wider than the area is pinned to the left edge.
    const int x = std::clamp(window.x(), area.left(),
                             std::max(area.left(), area.right() + 1 - outer.width()));
    const int y = std::clamp(window.y(), area.top(),
                             std::max(area.top(), area.bottom() + 1 - outer.height()));
    window.move(x, y);
}

} // namespace kvl
