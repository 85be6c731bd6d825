#pragma once
// Windows sized to what they hold, kept whole on the screen at any scale factor.

#include <QSize>
#include <QString>

class QWidget;

namespace kvl {

// Window managers cut a title wider than its window, and many of the program's titles are the
// question itself ("Update Current File before Opening New Test"): the width a window needs for
// its title plus the title bar's icon and buttons.
int widthForTitle(const QWidget& window, const QString& title);

// Resizes a top-level window to its layout's size hint (grown to `preferred` where given, to
// widthForTitle and to a main window's menu bar), then shrinks it so that it, frame included,
// fits the available area of its screen, and moves it fully onto that area. Call once the
// window's widgets are laid out, before it is shown.
void fitToScreen(QWidget& window, QSize preferred = {});

} // namespace kvl
