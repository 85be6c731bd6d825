#pragma once
// What every window must do on a small screen: fit in its available area, with each visible
// button whole (not narrower than its text needs) and inside the window.

#include <QAbstractButton>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace kvl::testing {

inline std::string rectText(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

inline void expectFitsScreen(QWidget& window) {
    const QRect screen = window.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(window.frameGeometry()))
        << window.objectName().toStdString() << " " << rectText(window.frameGeometry()) << " on "
        << rectText(screen);
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window)) continue;
        const std::string caption = button->text().toStdString();
        EXPECT_GE(button->width(), button->sizeHint().width()) << caption;
        EXPECT_GE(button->height(), button->sizeHint().height()) << caption;
        const QRect inWindow(button->mapTo(&window, QPoint(0, 0)), button->size());
        EXPECT_TRUE(window.rect().contains(inWindow)) << caption << " at " << rectText(inWindow);
    }
}

} // namespace kvl::testing
