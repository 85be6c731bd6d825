#pragma once

class QWidget;

namespace kvl {

// Sizes a top-level window to what its layout asks for, no larger than the free area of its
// screen (less the frame the window system draws round it), and moves it fully onto that area.
void fitToScreen(QWidget& window);

} // namespace kvl
