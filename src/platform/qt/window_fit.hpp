#pragma once
// Windows sized to what they hold, kept whole on the screen at any scale factor.

#include <QSize>

class QWidget;

namespace kvl {

// Resizes a top-level window to its layout's size hint (grown to `preferred` where given, and wide
// enough for its title), then shrinks it so that it, frame included, fits the available area of
// its screen. Call once the window's widgets are laid out, before it is shown.
void fitToScreen(QWidget& window, QSize preferred = {});

} // namespace kvl
