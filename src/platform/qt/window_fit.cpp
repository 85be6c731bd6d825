#include "platform/qt/window_fit.hpp"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace kvl {
namespace {

// The frame a window manager adds: known once the window is shown, estimated before.
QMargins frameOf(const QWidget& window) {
    const QRect frame = window.frameGeometry(), inner = window.geometry();
    QMargins known(inner.left() - frame.left(), inner.top() - frame.top(),
                   frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const int border = 4;
    const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return QMargins(std::max(known.left(), border), std::max(known.top(), title + border),
                    std::max(known.right(), border), std::max(known.bottom(), border));
}

} // namespace

int widthForTitle(const QWidget& window, const QString& title) {
    return QFontMetrics(window.font()).horizontalAdvance(title) + 8 * window.fontMetrics().height();
}

void fitToScreen(QWidget& window, QSize preferred) {
    window.ensurePolished();
    QSize wanted = window.sizeHint().expandedTo(window.minimumSizeHint()).expandedTo(preferred);
    wanted.setWidth(std::max(wanted.width(), widthForTitle(window, window.windowTitle())));

    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QRect available = screen->availableGeometry();
        const QMargins frame = frameOf(window);
        const QSize room(available.width() - frame.left() - frame.right(),
                         available.height() - frame.top() - frame.bottom());
        wanted = wanted.boundedTo(room);
    }
    window.resize(wanted);
}

} // namespace kvl
