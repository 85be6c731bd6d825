// The spec screens' window on a small screen: whole, its rows scrolled rather than cut, at every
// scale factor the test runs with.

#include "specs/screens/frmSpecs.hpp"

#include "specs/track_conditions.hpp"
#include "specs/vehicle_screen.hpp"
#include "support/window_fit_checks.hpp"
#include "support/workspace_fixture.hpp"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <filesystem>

namespace kvl {
namespace {

namespace fs = std::filesystem;

// For each of three types, the track conditions window must fit the available screen and must not
// scroll sideways. Its temperature entry must also get at least its minimum hinted width.
TEST(frmSpecsOnASmallScreen, KeepsItsRowsWholeInEachApplicationType) {
    for (ApplicationType type :
         {ApplicationType::DragRacing, ApplicationType::RoadRacing, ApplicationType::Dyno}) {
        testing::WorkspaceFixture f(type);
        // Each folder is copied recursively into the fixture's home before the screen is built.
        for (const char* folder : {"TEXT", "COMBO"})
            fs::copy(fs::path(KORVALOG_DATA_DIR) / folder, f.home.path() / folder,
                     fs::copy_options::recursive);
        TrackConditions screen(f.ws);
        frmSpecs window(screen.screen());
        window.show();
        QApplication::processEvents();
        testing::expectFitsScreen(window);
        auto* rows = window.findChild<QScrollArea*>();
        ASSERT_NE(nullptr, rows);
        // A horizontal scroll bar maximum of 0 means the rows are no wider than the scroll area's
        // viewport.
        EXPECT_EQ(0, rows->horizontalScrollBar()->maximum()) << "nothing is cut at the side";
        auto* temperature = window.findChild<QLineEdit*>("entry2");
        ASSERT_NE(nullptr, temperature);
        // Comparing with minimumSizeHint catches an entry squeezed narrower than its content
        // needs.
        EXPECT_GE(temperature->width(), temperature->minimumSizeHint().width());
        window.pressBack();
    }
}

// A six-speed transmission is set before the vehicle screen is built, so the screen shows all its
// gear rows. The window must still keep its frame on the screen and must not scroll sideways.
TEST(frmSpecsOnASmallScreen, ScrollsTheTallestScreenAllGearsShown) {
    testing::WorkspaceFixture f;
    // Unlike the track conditions test, this one also copies the exmp folder.
    for (const char* folder : {"TEXT", "COMBO", "exmp"})
        fs::copy(fs::path(KORVALOG_DATA_DIR) / folder, f.home.path() / folder,
                 fs::copy_options::recursive);
    f.ws.current.setSpecValue(section::Vehicle, vehicle_spec::Transmission, "6");
    VehicleScreen screen(f.ws);
    frmSpecs window(screen.screen());
    window.show();
    QApplication::processEvents();
    // Its lower buttons lie scrolled out of the window, so only the frame is checked for fit.
    EXPECT_TRUE(window.screen()->availableGeometry().contains(window.frameGeometry()));
    auto* rows = window.findChild<QScrollArea*>();
    ASSERT_NE(nullptr, rows);
    EXPECT_EQ(0, rows->horizontalScrollBar()->maximum()) << "nothing is cut at the side";
    auto* lastGear = window.findChild<QLineEdit*>("entry16");
    ASSERT_NE(nullptr, lastGear);
    // isVisibleTo checks only that the entry is not hidden within the window's widget tree. It
    // still passes when the entry is scrolled out of view, so it shows that the last gear row
    // exists and is shown.
    EXPECT_TRUE(lastGear->isVisibleTo(&window));
    window.pressBack();
}

} // namespace
} // namespace kvl
