/*
 * Exercises the Dyno Specs screen against a workspace fixture whose current test carries a small
 * set of Dyno specs. The tests check the values the screen derives from those specs, the checking
 * of typed entries, the saving of a test option when the screen closes, and the torque-method menu
 * and Help action. Each dialog the screen should raise is queued with `f.dialogs.expectExactly`
 * before the triggering step, and `f.dialogs.done()` afterwards confirms that every queued dialog
 * was shown.
 */
#include "calc/screens/frmDynoSpecs.hpp"

#include "calc/power_columns.hpp"
#include "library/config_file.hpp"
#include "library/help_topics.hpp"
#include "processing/speed_channels.hpp"
#include "support/workspace_fixture.hpp"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace kvl {
namespace {

using namespace dyno_spec;

// Looks a widget up by its object name and records a non-fatal failure naming it when nothing is
// found, so a missing widget is reported by name.
template <typename T> T* child(QWidget& parent, const QString& name) {
    T* widget = parent.findChild<T*>(name);
    EXPECT_NE(nullptr, widget) << name.toStdString();
    return widget;
}

// Searches every QAction under the window, not only the menu bar, and returns the first whose
// caption matches exactly.
QAction* menuAction(QWidget& window, const QString& caption) {
    for (QAction* action : window.findChildren<QAction*>())
        if (action->text() == caption) return action;
    ADD_FAILURE() << caption.toStdString();
    return nullptr;
}

struct DynoView : testing::WorkspaceFixture {
    DynoView() : WorkspaceFixture(ApplicationType::Dyno) {
        // Gives the test a file in the fixture's home, so closing with "Yes" has a place to save
        // to.
        ws.current.testPath = home.file("Pull.CFG");
        ws.current.setSpecValue(section::Dyno, TorqueMethod, "0");
        ws.current.setSpecValue(section::Dyno, DynoType, "3");
        ws.current.setSpecValue(section::Dyno, MainWheels, "1");
        ws.current.setSpecValue(section::Dyno, OuterDiameter, "20");
        ws.current.setSpecValue(section::Dyno, Width, "2");
    }
};

TEST(frmDynoSpecs, ShowsTheSpecsAndWhatFollowsFromThem) {
    DynoView f;
    frmDynoSpecs screen(f.ws, {});
    EXPECT_EQ("Dyno Specs", screen.windowTitle().toStdString());
    EXPECT_EQ("Chassis Dyno", child<QComboBox>(screen, "dynoType")->currentText().toStdString());
    // 178 lb matches steel (about 0.283 lb/in³) times the disc's volume, π × 10² × 2 ≈ 628 in³.
    EXPECT_EQ("178.00", screen.entry(Weight)->text().toStdString());
    EXPECT_TRUE(screen.entry(Weight)->isReadOnly()); // computed from a steel section
    // Half the weight times the radius squared in feet², 0.5 × 178 × 10² / 144 ≈ 61.8.
    EXPECT_EQ("61.81", child<QLabel>(screen, "totalInertia")->text().toStdString());
    // Both limits shown in this document, 2000 at 20 in and 1333 at 30 in, equal 40000 divided by
    // the outer diameter.
    EXPECT_EQ("Max OD = 20.0, limit RPM to 2000 (120 mph)",
              child<QLabel>(screen, "limit")->text().toStdString());
    // With the fixture's torque method of "0", this item carries the check.
    EXPECT_TRUE(menuAction(screen, "Inertia and Acceleration")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(screen, "engineInertia")->isChecked());
}

TEST(frmDynoSpecs, TypedEntriesAreCheckedAndTheRefusedValueIsPutBack) {
    DynoView f;
    frmDynoSpecs screen(f.ws, {});
    QLineEdit* od = screen.entry(OuterDiameter);
    od->setText("30");
    // The screen checks an entry only when editing finishes, so setting the text alone would not
    // update anything.
    emit od->editingFinished();
    EXPECT_EQ("Max OD = 30.0, limit RPM to 1333 (120 mph)",
              child<QLabel>(screen, "limit")->text().toStdString());
    // The weight grows with the square of the diameter: 178 × (30 / 20)² ≈ 400.5.
    EXPECT_EQ("400.51", screen.entry(Weight)->text().toStdString());

    // Queued before the refused edit. The doubled spaces must match the screen's text exactly.
    f.dialogs.expectExactly("Value must be between  0 and  120 .", Answer::Ok, "Warning");
    od->setText("500");
    emit od->editingFinished();
    EXPECT_TRUE(f.dialogs.done());
    // The last accepted value, 30, is restored rather than the fixture's 20.
    EXPECT_EQ("30", od->text().toStdString());
}

TEST(frmDynoSpecs, TestOptionIsSavedWithTheTestOnClosing) {
    DynoView f;
    {
        // Scoped so the screen is destroyed after closing, before the file is read back.
        frmDynoSpecs screen(f.ws, {});
        child<QCheckBox>(screen, "engineInertia")->setChecked(true);
        f.dialogs.expectExactly("Save Changes to Dyno Specs ?", Answer::Yes);
        screen.close();
        EXPECT_TRUE(f.dialogs.done());
    }
    // A second, fresh workspace proves the option came from the saved file and not from memory.
    testing::WorkspaceFixture reopened(ApplicationType::Dyno);
    ASSERT_TRUE(
        readConfigFile(reopened.ws, ConfigKind::Test, ReadPurpose::Open, f.ws.current.testPath)
            .ok());
    EXPECT_TRUE(engineInertiaCorrection(reopened.ws.current));
    frmDynoSpecs again(reopened.ws, {});
    EXPECT_TRUE(child<QCheckBox>(again, "engineInertia")->isChecked());
}

TEST(frmDynoSpecs, TorqueMenuAndHelpGoThroughTheScreen) {
    DynoView f;
    frmDynoSpecs screen(f.ws, {});
    // Refused: the check stays on the method in use.
    f.dialogs.expectExactly("This option not yet available", Answer::Ok, "Dyno Specs");
    menuAction(screen, "Hydraulic Pump Pressure")->trigger();
    EXPECT_TRUE(menuAction(screen, "Inertia and Acceleration")->isChecked());
    EXPECT_FALSE(menuAction(screen, "Hydraulic Pump Pressure")->isChecked());

    int shown = 0;
    // Replaces the workspace's help hook so the topic the screen asks for can be captured.
    f.ws.showHelp = [&shown](int topic) { shown = topic; };
    menuAction(screen, "Help")->trigger();
    EXPECT_EQ(help_topic::DynoSpecs, shown);
    // Also confirms that the refusal dialog from the pump-pressure item was shown.
    EXPECT_TRUE(f.dialogs.done());
}

} // namespace
} // namespace kvl
