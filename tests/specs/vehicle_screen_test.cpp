/*
 * Drives the vehicle specs screen row by row, as a user would, against a temporary workspace that
 * holds copies of the screen text, the lists, the example transmissions and the vehicles.
 * VehicleFixture writes spec values into the workspace before the screen opens. Opened builds and
 * opens a VehicleScreen and finds each row through the screen's rowOf mapping. Each test queues
 * the questions it expects on f.dialogs before the action that raises them, and ends by checking
 * dialogs.done(), so a missing or extra question fails the test.
 */
#include "specs/vehicle_screen.hpp"

#include "base/text.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace kvl {
namespace {

using namespace vehicle_spec;
using testing::WorkspaceFixture;
namespace fs = std::filesystem;

// The supplied screen text, lists, example transmissions and vehicles on a program folder of its
// own, a test path to save to.
struct VehicleFixture : WorkspaceFixture {
    // Each folder is copied recursively so that a test may delete or change it, such as removing
    // exmp, without touching the data directory itself.
    VehicleFixture() {
        for (const char* folder : {"TEXT", "COMBO", "exmp", "XVehicle"})
            fs::copy(fs::path(KORVALOG_DATA_DIR) / folder, home.path() / folder,
                     fs::copy_options::recursive);
        ws.current.testPath = home.file("T1.CFG");
    }
    // Writes straight into the workspace's vehicle section; the tests call it before constructing
    // Opened.
    void set(int spec, const std::string& text) {
        ws.current.setSpecValue(section::Vehicle, spec, text);
    }
    // A user-defined gearbox of five gears.
    void fiveSpeed() {
        set(Transmission, "5");
        // Five falling ratios; the sixth gear entry is not written, so the screen shows rows for
        // gears one to five only.
        const char* ratios[] = {"3.1", "2.2", "1.6", "1.2", "1"};
        for (int g = 0; g < 5; ++g)
            set(FirstGear + g, ratios[g]);
    }
};

struct Opened {
    // Members are initialised in declaration order, so vehicle exists before s binds to
    // vehicle.screen(); swapping the two declarations would bind s to an unbuilt object.
    explicit Opened(VehicleFixture& f) : vehicle(f.ws), s(vehicle.screen()) { vehicle.open(); }
    const std::string& text(int spec) const { return s.row(s.rowOf(spec)).text; }
    bool enabled(int spec) const { return s.row(s.rowOf(spec)).enabled; }
    // One flag per gear entry, in gear order, telling whether that row is visible; tests compare
    // it with a literal vector such as five trues and a false.
    std::vector<bool> gearRows() const {
        std::vector<bool> shown;
        for (int g = 0; g < GearEntries; ++g)
            shown.push_back(s.row(s.rowOf(FirstGear + g)).visible);
        return shown;
    }
    // Typed into a gear and left, as the keys do it.
    bool typeGear(int gear, const std::string& text) {
        const int r = s.rowOf(FirstGear + gear - 1);
        s.focus(r);
        s.type(r, text);
        return s.leave(r);
    }
    // A linear search through the row's list items. A missing item records a failure naming it,
    // and the test goes on with -1.
    int positionOf(int spec, const std::string& item) const {
        const auto& items = s.row(s.rowOf(spec)).items;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i] == item) return static_cast<int>(i);
        ADD_FAILURE() << item;
        return -1;
    }

    VehicleScreen vehicle;
    SpecScreen& s;
};

// Body type 0 leaves the drag and area entries open for typing. A named body fills both entries
// and locks them, and its calculator button then raises no dialog. Choosing position 0 again
// unlocks them but keeps the filled values, and closing writes 22 to the workspace.
TEST(VehicleScreen, BodyTypeFillsTheAerodynamicsAndUserSpecifiedTypesThem) {
    VehicleFixture f;
    f.set(BodyType, "0");
    f.set(DragCoefficient, ".31");
    f.set(FrontalArea, "19");
    Opened o(f);
    EXPECT_TRUE(o.enabled(DragCoefficient) && o.enabled(FrontalArea));

    o.s.choose(o.s.rowOf(BodyType), o.positionOf(BodyType, "Good Aero Door Car"));
    // numberAtStart reads only the leading number, so any text after it in the entry is ignored.
    EXPECT_DOUBLE_EQ(0.45, numberAtStart(o.text(DragCoefficient))) << "0.5 for a good body";
    EXPECT_EQ("22", o.text(FrontalArea));
    EXPECT_FALSE(o.enabled(DragCoefficient) || o.enabled(FrontalArea));
    const int area = o.s.rowOf(FrontalArea);
    o.s.clickButton(area); // disabled with its entry: asks nothing

    o.s.choose(o.s.rowOf(BodyType), 0);
    EXPECT_TRUE(o.enabled(DragCoefficient) && o.enabled(FrontalArea));
    EXPECT_EQ("22", o.text(FrontalArea)) << "the last values stay to be typed over";
    o.s.close();
    EXPECT_EQ("22", f.ws.current.specValue(section::Vehicle, FrontalArea));
    EXPECT_TRUE(f.dialogs.done());
}

// The user five-speed sits at list position 5. The expected preview takes its efficiency text from
// the Efficiency row's item 10, which is the index that the example's stored efficiency "10"
// selects.
TEST(VehicleScreen, ExampleTransmissionIsLoadedOnlyWhenThePreviewIsAccepted) {
    VehicleFixture f;
    f.fiveSpeed();
    f.set(ClutchConverter, "0");
    Opened o(f);
    const int type = o.s.rowOf(Transmission);
    ASSERT_EQ("User Defined 5 Speed", o.s.row(type).items[5]);
    const int example = o.positionOf(Transmission, "Auto, 3 Speed Heavy Duty");
    ASSERT_GE(example, kFirstExampleTransmission);

    f.dialogs.expectExactly("Do you want these transmission specs loaded?\n\n"
                            "   Name = Auto, 3 Speed Heavy Duty\n"
                            "   Clutch/Converter = Converter\n"
                            "   Efficiency = " +
                                o.s.row(o.s.rowOf(Efficiency)).items[10] +
                                "\n   Gear #1 = 2.48\n   Gear #2 = 1.48\n   Gear #3 = 1",
                            Answer::No, "Transmission Preview");
    // With No, nothing changes: the type stays 5, gear three keeps 1.6 and five rows remain shown.
    o.s.choose(type, example);
    EXPECT_EQ("5", o.text(Transmission));
    EXPECT_EQ("1.6", o.text(FirstGear + 2));
    EXPECT_EQ((std::vector<bool>{true, true, true, true, true, false}), o.gearRows());

    f.dialogs.expect("Auto, 3 Speed Heavy Duty", Answer::Yes);
    // With Yes, the example's clutch, efficiency and three ratios are loaded, gear four is blanked
    // and only three rows stay visible.
    o.s.choose(type, example);
    EXPECT_EQ(example, o.s.position(type));
    EXPECT_EQ("1", o.text(ClutchConverter));
    EXPECT_EQ("10", o.text(Efficiency));
    EXPECT_EQ("1", o.text(FirstGear + 2));
    EXPECT_EQ("", o.text(FirstGear + 3));
    EXPECT_EQ((std::vector<bool>{true, true, true, false, false, false}), o.gearRows());
    EXPECT_TRUE(f.dialogs.done());
}

// Gear five is blank, so leaving it unchanged must not count as a new ratio of 0.
TEST(VehicleScreen, ZeroGearRatioAsksAndTakesOutTheHigherGears) {
    VehicleFixture f;
    f.fiveSpeed();
    f.set(FirstGear + 4, "");
    Opened o(f);
    // Passing over a gear without changing it asks nothing, though a blank reads as 0.
    EXPECT_TRUE(o.typeGear(5, ""));

    f.dialogs.expect("User Specified 2 Speed", Answer::No);
    // Zeroing gear three of five would leave two gears, so the question names a two-speed box; No
    // restores the old text 1.6.
    EXPECT_TRUE(o.typeGear(3, "0"));
    EXPECT_EQ("1.6", o.text(FirstGear + 2)) << "No puts the ratio back";
    EXPECT_EQ("5", o.text(Transmission));

    f.dialogs.expectExactly("By setting this Gear Ratio to 0, the program will also zero out all "
                            "gear ratios higher.  The transmission Type will be changed to:\n\n"
                            "    User Specified 2 Speed\n\n"
                            "Do you want to change this Gear Ratio anyway?",
                            Answer::Yes, "Change # Transmission Gears");
    // Yes blanks gear three and every higher gear, and sets the type to the count of gears left,
    // 2.
    EXPECT_TRUE(o.typeGear(3, "0"));
    EXPECT_EQ("2", o.text(Transmission));
    for (int g = 3; g <= GearEntries; ++g)
        EXPECT_EQ("", o.text(FirstGear + g - 1)) << g;
    EXPECT_EQ((std::vector<bool>{true, true, false, false, false, false}), o.gearRows());

    f.dialogs.expect("Direct Drive", Answer::Yes);
    // Zeroing gear one leaves no gears, so the type becomes the Direct Drive entry and every gear
    // row is hidden.
    EXPECT_TRUE(o.typeGear(1, "0"));
    EXPECT_EQ("Direct Drive (1:1 trans gear)",
              o.s.row(o.s.rowOf(Transmission))
                  .items[static_cast<std::size_t>(o.s.position(o.s.rowOf(Transmission)))]);
    EXPECT_EQ(std::vector<bool>(GearEntries, false), o.gearRows());
    EXPECT_TRUE(f.dialogs.done());
}

// Starting from an example transmission, a changed ratio asks first. No keeps 1.48 and the
// example's position; Yes takes 1.52 and renames the box a user three-speed, because its three
// gears remain.
TEST(VehicleScreen, ChangedExampleRatioRenamesTheTransmissionOrGoesBack) {
    VehicleFixture f;
    Opened o(f);
    const int example = o.positionOf(Transmission, "Auto, 3 Speed Heavy Duty");
    f.dialogs.expect("these transmission specs loaded", Answer::Yes);
    o.s.choose(o.s.rowOf(Transmission), example);

    f.dialogs.expectExactly("By changing this Gear Ratio, these specs no longer represent the "
                            "example transmission:\n\n    Auto, 3 Speed Heavy Duty\n\nThe name "
                            "will be changed to: \n\n    User Specified 3 Speed\n\n"
                            "Do you want to change this Gear Ratio anyway?",
                            Answer::No, "Example Transmission Will Be Changed");
    EXPECT_TRUE(o.typeGear(2, "1.52"));
    EXPECT_EQ("1.48", o.text(FirstGear + 1));
    EXPECT_EQ(example, o.s.position(o.s.rowOf(Transmission)));

    f.dialogs.expect("no longer represent the example", Answer::Yes);
    EXPECT_TRUE(o.typeGear(2, "1.52"));
    EXPECT_EQ("1.52", o.text(FirstGear + 1));
    EXPECT_EQ("3", o.text(Transmission));
    EXPECT_TRUE(f.dialogs.done());
}

// Only the range notice is queued, so the value is refused before any rename question could be
// asked, and the old 3.1 is put back.
TEST(VehicleScreen, OutOfRangeGearIsRefusedBeforeAnyQuestion) {
    VehicleFixture f;
    f.fiveSpeed();
    Opened o(f);
    f.dialogs.expect("1st Gear Ratio you entered = 40", Answer::Ok);
    EXPECT_FALSE(o.typeGear(1, "40"));
    EXPECT_EQ("3.1", o.text(FirstGear));
    EXPECT_TRUE(f.dialogs.done());
}

TEST(VehicleScreen, CalculatorButtonsAskTheirInputsAndFillTheEntry) {
    struct Case {
        int spec;
        std::vector<std::optional<std::string>> typed;
        std::string expected; // the entry afterwards
        const char* notice;   // a refused input's message, if any
    };
    // Each case lists the inputs typed in answer to the button's prompts; std::nullopt stands for
    // a cancelled prompt. For the final drive, 37 and 9 give 4.111; a cancelled or zero second
    // input leaves 4.11 untouched.
    const Case cases[] = {
        {FinalDrive, {"37", "9"}, "4.111", nullptr},
        {FinalDrive, {"37", std::nullopt}, "4.11", nullptr}, // cancelled: untouched
        {FinalDrive, {"37", "0"}, "4.11", "Enter a number above 0 for Pinion Teeth."},
        {Volume, {"10"}, "2310", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        // A fresh fixture for each case keeps queued dialogs and the vehicleChanged flag from
        // carrying over between cases.
        VehicleFixture f;
        f.set(FinalDrive, "4.11");
        Opened o(f);
        for (const auto& typed : c.typed)
            f.dialogs.expectInput("", typed);
        if (c.notice) f.dialogs.expectExactly(c.notice);
        const std::string before = o.text(c.spec);
        o.s.clickButton(o.s.rowOf(c.spec));
        EXPECT_EQ(c.expected, o.text(c.spec));
        // The changed flag must be set exactly when the entry's text differs from its value before
        // the click.
        EXPECT_EQ(c.expected != before, f.ws.current.vehicleChanged);
        EXPECT_TRUE(f.dialogs.done());
    }
}

// The missing-file notice is queued before the screen opens. The list then holds only the
// program's own entries, whose count equals kFirstExampleTransmission.
TEST(VehicleScreen, MissingExampleFileLeavesTheStandardTransmissions) {
    VehicleFixture f;
    fs::remove_all(f.home.path() / "exmp");
    f.dialogs.expect("Your file of Example Transmissions is missing from:");
    Opened o(f);
    EXPECT_EQ(kFirstExampleTransmission,
              static_cast<int>(o.s.row(o.s.rowOf(Transmission)).items.size()));
    o.s.close();
    EXPECT_TRUE(f.dialogs.done()) << "told once, as the screen opens";
}

TEST(VehicleScreen, OpenExampleShowsTheVehicleAndItsNameAndNewBlanksIt) {
    VehicleFixture f;
    f.fiveSpeed();
    Opened o(f);
    EXPECT_EQ("Vehicle Specs   [ Untitled ]", o.vehicle.title());
    // A value typed but not yet left is checked before the command.
    const int weight = o.s.rowOf(Weight);
    o.s.focus(weight);
    o.s.type(weight, "3100");
    f.dialogs.expect("Save your changes to Untitled ?", Answer::No);
    f.dialogs.expectFile("Open a File", (f.home.path() / "XVehicle" / "Street Car").string());
    o.s.chooseMenu(VehicleScreen::OpenExample);
    EXPECT_EQ("Vehicle Specs   [ Street Car ]", o.vehicle.title());
    EXPECT_EQ("3200", o.text(Weight));
    EXPECT_EQ("3", o.text(Transmission));
    EXPECT_EQ((std::vector<bool>{true, true, true, false, false, false}), o.gearRows());

    f.dialogs.expect("erase all these Vehicle specs", Answer::Yes);
    f.dialogs.expect("Save these specs to a file", Answer::No);
    // New asks to erase and then to save. After No, every entry is blank and every gear row
    // hidden, and the blank weight reaches the workspace when the screen closes.
    o.s.chooseMenu(VehicleScreen::NewFile);
    EXPECT_EQ("", o.text(Weight));
    EXPECT_EQ(std::vector<bool>(GearEntries, false), o.gearRows());
    o.s.close();
    EXPECT_EQ("", f.ws.current.specValue(section::Vehicle, Weight));
    EXPECT_FALSE(f.ws.current.testChanged) << "saved to its own path";
    EXPECT_TRUE(f.dialogs.done());
}

} // namespace
} // namespace kvl
