/*
 * Tests for DynoSpecsScreen over a Dyno workspace whose dialogs are scripted in order: each
 * expected message is answered, and done() confirms none are left. The screen recomputes weights,
 * inertias, the RPM limit and coast-down losses from its fields. It refuses out-of-range entries,
 * asks before a torque-method change erases specs, and offers saving to the test and to the master
 * specs on leave. Edits stay on the screen until leave saves them. Opening, saving and comparing
 * the master specs work on what the screen shows.
 */
#include "calc/dyno_specs_screen.hpp"

#include "calc/power_columns.hpp"
#include "library/config_file.hpp"
#include "library/master_specs.hpp"
#include "processing/speed_channels.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace kvl {
namespace {

using namespace dyno_spec;
using testing::WorkspaceFixture;

// Each fixture starts with torque method 0 (Inertia, as a later test shows), dyno type 0, gear
// ratio 1.5, one main wheel and a test path under home.
struct DynoFixture : WorkspaceFixture {
    DynoFixture() : WorkspaceFixture(ApplicationType::Dyno) {
        ws.current.testPath = home.file("Pull.CFG");
        ws.current.setSpecValue(section::Dyno, TorqueMethod, "0");
        ws.current.setSpecValue(section::Dyno, DynoType, "0");
        ws.current.setSpecValue(section::Dyno, GearRatio, "1.5");
        ws.current.setSpecValue(section::Dyno, MainWheels, "1");
    }
    // A steel solid disc, 20 inches across and 2 inches wide, as section 1.
    void solidDisc() {
        ws.current.setSpecValue(section::Dyno, OuterDiameter, "20");
        ws.current.setSpecValue(section::Dyno, Width, "2");
    }
};

// The first screen is built before any section exists, so it has no values. The second is built
// after solidDisc and computes everything as it opens; 61.81 here is 61.8 in the unit test.
TEST(DynoSpecsScreen, RecalculatesWeightInertiaAndLimit) {
    DynoFixture f;
    {
        DynoSpecsScreen screen(f.ws);
        EXPECT_EQ("RPM limit not yet determined.", screen.limitText());
        EXPECT_EQ("", screen.sectionRow(0).inertia);
    }
    f.solidDisc();
    DynoSpecsScreen screen(f.ws);
    EXPECT_EQ("178.00", screen.field(Weight));
    EXPECT_EQ("61.81", screen.sectionRow(0).inertia);
    EXPECT_EQ("100.0", screen.sectionRow(0).share);
    EXPECT_EQ("61.81", screen.totalInertiaText());
    EXPECT_EQ("Max OD = 20.0, limit RPM to 2667", screen.limitText());
    EXPECT_FALSE(screen.changed()); // opening computes, it does not edit

    // Two main wheels double sections 1 to 3 only; a "Use wt" section keeps its typed weight.
    ASSERT_TRUE(screen.setField(MainWheels, "2"));
    ASSERT_TRUE(screen.setField(OuterDiameter + 3, "10"));
    ASSERT_TRUE(screen.setField(Width + 3, "1"));
    screen.setMaterial(3, wheel_material::UseWeight);
    ASSERT_TRUE(screen.setField(Weight + 3, "2.88"));
    EXPECT_EQ("2.88", screen.field(Weight + 3));
    EXPECT_FALSE(screen.sectionRow(3).weightComputed);
    EXPECT_EQ("123.61", screen.sectionRow(0).inertia);
    EXPECT_EQ(".250", screen.sectionRow(3).inertia); // below 1: three decimals
    EXPECT_NEAR(123.61 + 0.25, screen.totalInertia(), 0.01);
    EXPECT_TRUE(screen.changed());

    // A chassis dyno with a 30-inch roll: 1333 RPM and 120 mph at the roll.
    ASSERT_TRUE(screen.setField(OuterDiameter, "30"));
    screen.setDynoType(dyno_type::Chassis);
    EXPECT_EQ("Max OD = 30.0, limit RPM to 1333 (120 mph)", screen.limitText());
}

// Each case uses a fresh fixture. A refused entry leaves the stored value as it was, so MainWheels
// stays "1". An accepted one may be normalized: 2.6 rounds to 3, and "4.5 in" keeps its number.
// Lists, menus and unknown specs are refused without a dialog.
TEST(DynoSpecsScreen, EntriesOutsideTheirRangeAreRefused) {
    struct Case {
        int spec;
        const char* typed;
        bool accepted;
        const char* stored;
        const char* warning;
    };
    const Case cases[] = {
        {OuterDiameter + 2, "121", false, "", "Value must be between  0 and  120 ."},
        {Width, "-1", false, "", "Value must be between  0 and  60 ."},
        {Weight + 9, "20001", false, "", "Value must be between  0 and  20000 ."},
        {MainWheels, "6", false, "1", "Value must be between  1 and  5 ."},
        {MainWheels, "2.6", true, "3", nullptr},
        {CoastDown + 3, "601", false, "", "Value must be between  0 and  600 ."},
        {GearRatio, "2.25", true, "2.25", nullptr},
        {InnerDiameter, "4.5 in", true, "4.5", nullptr},
        {InnerDiameter, "", true, "", nullptr},
        {Material, "1", false, "", nullptr},      // a list: chosen, not typed
        {TorqueMethod, "0", false, "0", nullptr}, // a menu
        {90, "1", false, "", nullptr},            // not an entry of the screen
    };
    for (const Case& c : cases) {
        DynoFixture f;
        if (c.warning) f.dialogs.expectExactly(c.warning, Answer::Ok, "Warning");
        DynoSpecsScreen screen(f.ws);
        EXPECT_EQ(c.accepted, screen.setField(c.spec, c.typed)) << c.spec << " " << c.typed;
        EXPECT_EQ(c.stored, screen.field(c.spec)) << c.spec << " " << c.typed;
        EXPECT_TRUE(f.dialogs.done()) << c.spec;
    }
}

// The hydraulic pump is refused with a notice. Answering No keeps every field and leaves the
// screen unchanged. Answering Yes clears the dyno fields except the gear ratio.
TEST(DynoSpecsScreen, ChangingTheTorqueMeasurementAsksBeforeErasing) {
    const std::string question =
        "Changing the type of Torque Measurement will ERASE all current dyno specs.  This change "
        "can corrupt all future and possibly past data.  Only change this if you have completely "
        "changed your Dyno Design or are just setting up the program for your particular "
        "dyno.\n\nDo you want to erase most of the current Dyno specs and change the Dyno Torque "
        "Measurement type ?";
    DynoFixture f;
    f.solidDisc();
    f.ws.current.setSpecValue(section::Dyno, CoastDown, "3000");
    DynoSpecsScreen screen(f.ws);

    f.dialogs.expectExactly("This option not yet available");
    EXPECT_FALSE(screen.setTorqueMethod(torque_method::HydraulicPump));
    f.dialogs.expectExactly(question, Answer::No);
    EXPECT_FALSE(screen.setTorqueMethod(torque_method::TorqueArm));
    EXPECT_EQ(torque_method::Inertia, screen.torqueMethod());
    EXPECT_EQ("20", screen.field(OuterDiameter));
    EXPECT_FALSE(screen.changed());

    f.dialogs.expectExactly(question, Answer::Yes);
    EXPECT_TRUE(screen.setTorqueMethod(torque_method::TorqueArm));
    EXPECT_EQ(torque_method::TorqueArm, screen.torqueMethod());
    EXPECT_EQ("", screen.field(OuterDiameter));
    EXPECT_EQ("", screen.field(Weight));
    EXPECT_EQ("", screen.field(CoastDown));
    EXPECT_EQ("1.5", screen.field(GearRatio)); // the coupling to the engine stays
    EXPECT_EQ("RPM limit not yet determined.", screen.limitText());
    EXPECT_TRUE(screen.changed());
    EXPECT_FALSE(screen.setTorqueMethod(torque_method::TorqueArm)); // already so: no question
    EXPECT_TRUE(f.dialogs.done());
}

// Leaving with nothing changed asks nothing. After an edit, leave asks to save for the test and
// then for the master. The restart question appears only in the torque-arm case whose answers are
// Yes. The test file exists only when the test save is answered Yes, and testChanged ends false
// either way.
TEST(DynoSpecsScreen, LeavingAsksToSaveAndOffersToRedetermineAfterAbsorberChanges) {
    struct Case {
        int method;
        Answer saveTest, saveMaster;
        bool redetermineAsked;
    };
    const Case cases[] = {
        {torque_method::Inertia, Answer::Yes, Answer::No, false},
        {torque_method::TorqueArm, Answer::Yes, Answer::Yes, true},
        {torque_method::TorqueArm, Answer::No, Answer::No, false}, // nothing kept for the test
    };
    for (const Case& c : cases) {
        DynoFixture f;
        f.ws.current.setSpecValue(section::Dyno, TorqueMethod, std::to_string(c.method));
        int redetermined = 0;
        DynoSpecsScreen screen(f.ws, [&](Workspace&) { ++redetermined; });
        screen.leave(); // nothing changed: nothing asked
        ASSERT_TRUE(screen.setField(GearRatio, "2"));

        f.dialogs.expectExactly("Save Changes to Dyno Specs ?", c.saveTest)
            .expectExactly("Save Changes as the Master Dyno Specs ?", c.saveMaster);
        if (c.saveMaster == Answer::Yes)
            f.dialogs.expectExactly("Master Dyno Specs have been updated and saved.");
        if (c.redetermineAsked)
            f.dialogs.expectExactly("Redetermine Start and Stop of Dyno Run ?", Answer::Yes);
        screen.leave();
        EXPECT_TRUE(f.dialogs.done()) << c.method;
        EXPECT_EQ(c.redetermineAsked ? 1 : 0, redetermined);

        const bool kept = c.saveTest == Answer::Yes;
        EXPECT_EQ(kept ? "2" : "1.5", f.ws.current.specValue(section::Dyno, GearRatio));
        EXPECT_EQ(kept, std::filesystem::exists(f.ws.current.testPath));
        EXPECT_FALSE(f.ws.current.testChanged);
        EXPECT_EQ(c.saveMaster == Answer::Yes,
                  std::filesystem::exists(f.ws.programFile(kMasterDynoFile)));
        screen.leave(); // the changes were dealt with
    }
}

// 'Correct for Eng Inertia Effects' belongs to the test: it is kept with the test's file, read
// back when the test is opened, and never asked about for the master dyno specs.
TEST(DynoSpecsScreen, EngineInertiaOptionIsKeptWithTheTest) {
    // The option starts off for a test that lacks it. Once saved it is stored as "1" under
    // TestConditions, and reading the test's file back restores it.
    DynoFixture f;
    {
        DynoSpecsScreen screen(f.ws);
        EXPECT_FALSE(screen.engineInertiaCorrection()); // a test from before the option
        screen.setEngineInertiaCorrection(true);
        EXPECT_TRUE(screen.changed());
        f.dialogs.expectExactly("Save Changes to Dyno Specs ?", Answer::Yes);
        screen.leave();
        EXPECT_TRUE(f.dialogs.done());
    }
    EXPECT_EQ("1",
              f.ws.current.specValue(section::TestConditions, test_spec::EngineInertiaCorrection));
    testing::WorkspaceFixture reopened(ApplicationType::Dyno);
    ASSERT_TRUE(
        readConfigFile(reopened.ws, ConfigKind::Test, ReadPurpose::Open, f.ws.current.testPath)
            .ok());
    DynoSpecsScreen again(reopened.ws);
    EXPECT_TRUE(again.engineInertiaCorrection());

    // Turned off but not kept: the test still has it on.
    again.setEngineInertiaCorrection(false);
    reopened.dialogs.expectExactly("Save Changes to Dyno Specs ?", Answer::No);
    again.leave();
    EXPECT_TRUE(reopened.dialogs.done());
    EXPECT_TRUE(engineInertiaCorrection(reopened.ws.current));
}

// With no master saved, opening asks, tells so, returns false and leaves the fields alone. Saving
// as master with Yes writes the screen's 24 without touching the test's 20. Opening the master
// then replaces 30 with 24, giving a limit of 53333 / 24 ≈ 2222.
TEST(DynoSpecsScreen, MasterDynoSpecsFillTheScreenAndTakeItsValues) {
    const char* openQuestion = "Do you want to fill in the Inertia Dyno Specs for the current "
                               "test with your current Master Dyno Specs, the ones describing the "
                               "dyno you are currently using?";
    const char* saveQuestion = "Do you want to save these current specs as the Master Dyno "
                               "Specs, the ones describing the InertiaDyno you are currently "
                               "using?";
    DynoFixture f;
    f.solidDisc();
    DynoSpecsScreen screen(f.ws);

    f.dialogs.expectExactly(openQuestion, Answer::Yes)
        .expect("Currently, there are no Master Dyno specs saved");
    EXPECT_FALSE(screen.openMasterDynoSpecs());
    EXPECT_EQ("20", screen.field(OuterDiameter));

    // Saved from the screen, before the test keeps anything.
    ASSERT_TRUE(screen.setField(OuterDiameter, "24"));
    f.dialogs.expectExactly(saveQuestion, Answer::No);
    EXPECT_FALSE(screen.saveAsMasterDynoSpecs());
    f.dialogs.expectExactly(saveQuestion, Answer::Yes)
        .expectExactly("Master Dyno Specs have been updated and saved.");
    EXPECT_TRUE(screen.saveAsMasterDynoSpecs());
    EXPECT_EQ("20", f.ws.current.specValue(section::Dyno, OuterDiameter));

    ASSERT_TRUE(screen.setField(OuterDiameter, "30"));
    f.dialogs.expectExactly(openQuestion, Answer::Yes);
    EXPECT_TRUE(screen.openMasterDynoSpecs());
    EXPECT_EQ("24", screen.field(OuterDiameter));
    EXPECT_EQ("Max OD = 24.0, limit RPM to 2222", screen.limitText());

    // The screen holds the master's values: leaving offers the test, not the master.
    f.dialogs.expectExactly("Save Changes to Dyno Specs ?", Answer::Yes);
    screen.leave();
    EXPECT_TRUE(f.dialogs.done());
    EXPECT_EQ("24", f.ws.current.specValue(section::Dyno, OuterDiameter));
}

// After the master is saved from the screen they match. The two unsaved edits then count as
// mismatches, while the test's stored values stay unchanged.
TEST(DynoSpecsScreen, ComparesWhatItShowsWithTheMaster) {
    DynoFixture f;
    f.solidDisc();
    DynoSpecsScreen screen(f.ws);
    f.dialogs.expect("Do you want to save these current specs as the Master", Answer::Yes)
        .expectExactly("Master Dyno Specs have been updated and saved.");
    ASSERT_TRUE(screen.saveAsMasterDynoSpecs());
    f.dialogs.expect("These Dyno specs DO MATCH your current Master Dyno Specs");
    screen.compareWithMaster();

    // Two edits not yet kept by the test are what the user sees, so they are what is compared.
    ASSERT_TRUE(screen.setField(CoastDown, "3000"));
    ASSERT_TRUE(screen.setField(GearRatio, "2"));
    f.dialogs.expect("There are 2 settings which do not match your current Master Dyno Specs");
    screen.compareWithMaster();
    EXPECT_TRUE(f.dialogs.done());
    EXPECT_EQ("", f.ws.current.specValue(section::Dyno, CoastDown));
    EXPECT_EQ("1.5", f.ws.current.specValue(section::Dyno, GearRatio));
}

// With no limit there is only the plain notice. With FlywheelWarning.txt in home, its markers are
// filled in: <D> as 30.0, <LIMIT> as 1333 and <MPH> as 120, and <CHASSIS> disappears for a chassis
// dyno.
TEST(DynoSpecsScreen, RpmLimitInfoFillsInThisDyno) {
    DynoFixture f;
    DynoSpecsScreen screen(f.ws);
    f.dialogs.expectExactly("RPM limit not yet determined.");
    screen.showRpmLimitInfo();

    testing::writeBytes(f.home.file("FlywheelWarning.txt"),
                        "Largest <D> inches, limit <LIMIT> RPM.\r\n<CHASSIS>Roll <MPH> MPH.\r\n");
    ASSERT_TRUE(screen.setField(OuterDiameter, "30"));
    screen.setDynoType(dyno_type::Chassis);
    f.dialogs.expectExactly("Largest 30.0 inches, limit 1333 RPM.\r\nRoll 120 MPH.\r\n", Answer::Ok,
                            "More Info on RPM Limit");
    screen.showRpmLimitInfo();
    EXPECT_TRUE(f.dialogs.done());
}

// CoastDown + 0 … 5 alternate RPM and time for the three readings. The losses stay invalid and
// their texts empty until all six are entered. Raising the third RPM above the second makes the
// result invalid and brings a notice.
TEST(DynoSpecsScreen, CoastDownLossesFollowTheEntries) {
    DynoFixture f;
    f.solidDisc();
    DynoSpecsScreen screen(f.ws);
    ASSERT_TRUE(screen.setField(CoastDown, "3000"));
    ASSERT_TRUE(screen.setField(CoastDown + 1, "5")); // the first time is the start
    EXPECT_EQ("0", screen.field(CoastDown + 1));
    ASSERT_TRUE(screen.setField(CoastDown + 2, "2000"));
    ASSERT_TRUE(screen.setField(CoastDown + 3, "16.5"));
    ASSERT_TRUE(screen.setField(CoastDown + 4, "1000"));
    EXPECT_FALSE(screen.coastDown().valid); // still an entry missing: quietly cleared
    EXPECT_EQ("", screen.hpLossText(0));
    ASSERT_TRUE(screen.setField(CoastDown + 5, "42.2"));
    ASSERT_TRUE(screen.coastDown().valid);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE("", screen.hpLossText(i)) << i;
    EXPECT_GT(screen.coastDown().hpLoss[0], screen.coastDown().hpLoss[2]);

    f.dialogs.expect("Your coastdown readings should be something like:");
    ASSERT_TRUE(screen.setField(CoastDown + 4, "2500")); // RPM no longer falling
    EXPECT_FALSE(screen.coastDown().valid);
    EXPECT_TRUE(f.dialogs.done());
}

} // namespace
} // namespace kvl
