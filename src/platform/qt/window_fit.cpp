#include "platform/qt/window_fit.hpp"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace kvl {

void fitToScreen(QWidget& window) {
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // Known only once the window has been shown; before that the frame counts as nothing.
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    const QSize room = area.size() - frame;
    QSize wanted = window.sizeHint().expandedTo(window.minimumSizeHint());
    // A main window's layout leaves its menu bar out; wide enough for it, no menu hides.
    if (auto* main = qobject_cast<QMainWindow*>(&window); main && main->menuWidget())
        wanted.setWidth(std::max(wanted.width(), main->menuWidget()->sizeHint().width()));
    window.resize(wanted.boundedTo(room));
    const QSize outer = window.size() + frame;
    const int x = std::clamp(window.x(), area.left(),
                             std::max(area.left(), area.right() + 1 - outer.width()));
    const int y = std::clamp(window.y(), area.top(),
                             std::max(area.top(), area.bottom() + 1 - outer.height()));
    window.move(x, y);
}

} // namespace kvl
