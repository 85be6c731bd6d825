// The "Checking Com Port" window on a small screen: whole, with its buttons, drawing, texts and
// port names uncut, at every scale factor the test runs with.

#include "logger/screens/frmCkCom.hpp"

#include "support/window_fit_checks.hpp"
#include "support/workspace_fixture.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace kvl {
namespace {

TEST(frmCkComOnASmallScreen, KeepsItsButtonsDrawingAndPortNamesWhole) {
    for (auto mode : {ComPortCheck::Mode::Ports, ComPortCheck::Mode::Rpm}) {
        testing::WorkspaceFixture f;
        f.ws.ports.assign(1, "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A12345-if00-port0");
        NoEventPump pump;
        auto clock = makeSystemClock();
        frmCkCom window(f.ws, pump, *clock, mode, 1);
        window.show();
        QApplication::processEvents();

        testing::expectFitsScreen(window);
        auto* drawing = window.findChild<QWidget*>("cableEnd");
        if (drawing->isVisible()) {
            EXPECT_EQ(drawing->sizeHint(), drawing->size());
        }
        // The screen has room for the texts as they wrap in the window's width: none scrolls.
        auto* page = window.findChild<QScrollArea*>();
        EXPECT_EQ(0, page->verticalScrollBar()->maximum());
        auto* ports = window.findChild<QListWidget*>("ports");
        if (ports->isVisible()) {
            EXPECT_LE(ports->visualItemRect(ports->item(0)).right(), ports->viewport()->width());
        }
    }
}

} // namespace
} // namespace kvl
