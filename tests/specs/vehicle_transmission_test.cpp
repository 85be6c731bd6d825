/*
 * Tests the transmission functions directly, without a screen. They cover reading the name list,
 * which has the program's seven fixed entries followed by examples from a file. They also cover
 * the gear rows a set of entries shows, choosing a list position, and changing one gear ratio.
 * Helpers write example files into the exmp folder of a temporary workspace and build
 * VehicleEntries with a type, clutch, efficiency and ratios. Questions go through ScriptedDialogs,
 * each queued before the call that asks it; one that was not queued fails the test.
 */
#include "specs/vehicle_transmission.hpp"

#include "support/temp_folder.hpp"
#include "support/workspace_fixture.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace kvl {
namespace {

using testing::ScriptedDialogs;
using testing::WorkspaceFixture;

// The notes the program skips, then the examples.
std::string transmissionFile(const std::string& examples) {
    // The reader skips the first kTransmissionNoteLines lines, so the examples must start right
    // after them; every line ends in CRLF.
    std::string text;
    for (int i = 0; i < kTransmissionNoteLines; ++i)
        text += "note\r\n";
    return text + examples;
}

// Each example takes eight lines: a name, one number, then six ratios, where zeros end the gears.
// Auto, 3 Speed has three gears, and its 1.00 is later shown as 1.
const std::string kTwoExamples =
    "Auto, 3 Speed\r\n10\r\n2.48\r\n1.48\r\n1.00\r\n0\r\n0\r\n0\r\n"
    "Close Ratio 4 Speed\r\n1\r\n2.20\r\n1.64\r\n1.28\r\n1\r\n0\r\n0\r\n";
// Thirteen efficiency texts handed to chooseTransmission; index 10 is "88", which the Auto, 3
// Speed preview shows for its stored 10.
const std::vector<std::string> kEfficiencies = {"100", "98", "97", "96", "95", "94", "93",
                                                "92",  "91", "90", "88", "86", "85"};

void writeTransmissions(WorkspaceFixture& f, const std::string& examples) {
    std::filesystem::create_directories(f.home.path() / "exmp");
    testing::writeBytes(f.home.path() / "exmp" / "TRANS", transmissionFile(examples));
}

// Position text, clutch 0 and efficiency 3, then one gear entry per given ratio starting at
// FirstGear; gears beyond the vector are not written.
VehicleEntries gearbox(const std::string& position, std::vector<std::string> ratios) {
    VehicleEntries entries;
    vehicleEntry(entries, vehicle_spec::Transmission) = position;
    vehicleEntry(entries, vehicle_spec::ClutchConverter) = "0";
    vehicleEntry(entries, vehicle_spec::Efficiency) = "3";
    for (std::size_t g = 0; g < ratios.size(); ++g)
        vehicleEntry(entries, vehicle_spec::FirstGear + static_cast<int>(g)) = ratios[g];
    return entries;
}

// Always kMaxGears values, so an unset gear shows up as "" in the comparison.
std::vector<std::string> ratiosOf(const VehicleEntries& entries) {
    std::vector<std::string> ratios;
    for (int g = 0; g < kMaxGears; ++g)
        ratios.push_back(vehicleEntry(entries, vehicle_spec::FirstGear + g));
    return ratios;
}

// Turns 1-based gear numbers into a mask; r{} starts every gear false, and each number must lie
// between 1 and kMaxGears.
std::array<bool, kMaxGears> rows(std::initializer_list<int> shown) {
    std::array<bool, kMaxGears> r{};
    for (int gear : shown)
        r[static_cast<std::size_t>(gear - 1)] = true;
    return r;
}

// The fixture's workspace is destroyed on return; the tests use only the returned list.
TransmissionList listWithExamples() {
    WorkspaceFixture f;
    writeTransmissions(f, kTwoExamples);
    return readTransmissionList(f.ws);
}

// Positions 0 to 6 are the program's entries, so example() returns nothing for position 6.
// Position 7 is the first example and 8 the second, and 9 is past the end.
TEST(TransmissionList, TheProgramsEntriesComeFirstThenTheExamplesInFileOrder) {
    TransmissionList list = listWithExamples();
    const std::vector<std::string> expected = {
        "Direct Drive (1:1 trans gear)", "User Defined 1 Speed", "User Defined 2 Speed",
        "User Defined 3 Speed",          "User Defined 4 Speed", "User Defined 5 Speed",
        "User Defined 6 Speed",          "Auto, 3 Speed",        "Close Ratio 4 Speed"};
    EXPECT_EQ(expected, list.names);
    ASSERT_TRUE(list.example(8));
    EXPECT_EQ("Close Ratio 4 Speed", list.example(8)->name);
    EXPECT_FALSE(list.example(6));
    EXPECT_FALSE(list.example(9));
}

// Without the file, only the seven program entries remain, and the missing path is reported once.
TEST(TransmissionList, AMissingExampleFileIsToldAndLeavesTheProgramsEntries) {
    WorkspaceFixture f;
    f.dialogs.expectExactly("Your file of Example Transmissions is missing from:\n\n    " +
                            (f.home.path() / "exmp" / "trans").string());
    TransmissionList list = readTransmissionList(f.ws);
    EXPECT_EQ(7u, list.names.size());
    EXPECT_TRUE(list.examples.empty());
    EXPECT_TRUE(f.dialogs.done());
}

// Broken has a negative ratio and Bad Efficiency a negative number line. Both are named in one
// notice, in file order, while the two good examples still follow the program's entries at 7 and
// 8.
TEST(TransmissionList, ExamplesWithNegativeNumbersAreLeftOutByName) {
    WorkspaceFixture f;
    writeTransmissions(f, "Broken\r\n2\r\n2.5\r\n-1\r\n0\r\n0\r\n0\r\n0\r\n" + kTwoExamples +
                              "Bad Efficiency\r\n-3\r\n2\r\n1\r\n0\r\n0\r\n0\r\n0\r\n");
    f.dialogs.expect("left out of the list:\n\n    Broken\n    Bad Efficiency\n\n");
    TransmissionList list = readTransmissionList(f.ws);
    EXPECT_EQ(9u, list.names.size());
    EXPECT_EQ("Auto, 3 Speed", list.names[7]);
    EXPECT_TRUE(f.dialogs.done());
}

// Five hundred examples are offered, but the list stops at 41 names, which is 7 program entries
// and 34 examples.
TEST(TransmissionList, AHugeExampleFileFillsTheListToItsLimitOnly) {
    WorkspaceFixture f;
    std::string many;
    for (int i = 0; i < 500; ++i)
        many += "Box " + std::to_string(i) + "\r\n1\r\n3\r\n2\r\n1\r\n0\r\n0\r\n0\r\n";
    writeTransmissions(f, many);
    TransmissionList list = readTransmissionList(f.ws);
    EXPECT_EQ(41u, list.names.size());
}

TEST(TransmissionGearRows, AGearboxShowsItsGearsAndAnExampleItsRatios) {
    struct Case {
        VehicleEntries entries;
        std::array<bool, kMaxGears> shown;
    };
    // Type 0 and an empty type show no rows even when ratios exist. A user type shows as many rows
    // as its number, whether or not the ratios are filled in. Example 7 shows one row per ratio
    // before the first 0, here three.
    const Case cases[] = {
        {gearbox("0", {"2.5", "1.5"}), rows({})},
        {gearbox("", {}), rows({})},
        {gearbox("3", {"2.5", "", "1"}), rows({1, 2, 3})},
        {gearbox("6", {}), rows({1, 2, 3, 4, 5, 6})},
        {gearbox("7", {"2.48", "1.48", "1.00", "0"}), rows({1, 2, 3})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vehicleEntry(c.entries, vehicle_spec::Transmission));
        EXPECT_EQ(c.shown, shownGearRows(c.entries));
    }
}

TEST(TransmissionChoice, AnExampleIsPreviewedAndLoadedOnYes) {
    TransmissionList list = listWithExamples();
    ScriptedDialogs dialogs;
    dialogs.expectExactly("Do you want these transmission specs loaded?\n\n"
                          "   Name = Auto, 3 Speed\n"
                          "   Clutch/Converter = Converter\n"
                          "   Efficiency = 88\n"
                          "   Gear #1 = 2.48\n"
                          "   Gear #2 = 1.48\n"
                          "   Gear #3 = 1",
                          Answer::Yes, "Transmission Preview");
    VehicleEntries entries = gearbox("5", {"3", "2", "1.5", "1.2", "1"});
    // Position 7 is Auto, 3 Speed. The preview lists its name, Converter, efficiency 88 and three
    // gears, and Yes loads type 7, clutch 1 and efficiency 10, blanking the three higher gears.
    ASSERT_TRUE(chooseTransmission(dialogs, list, kEfficiencies, entries, 7));
    EXPECT_EQ("7", vehicleEntry(entries, vehicle_spec::Transmission));
    EXPECT_EQ("1", vehicleEntry(entries, vehicle_spec::ClutchConverter));
    EXPECT_EQ("10", vehicleEntry(entries, vehicle_spec::Efficiency));
    EXPECT_EQ((std::vector<std::string>{"2.48", "1.48", "1", "", "", ""}), ratiosOf(entries));
    EXPECT_EQ(rows({1, 2, 3}), shownGearRows(entries));
    EXPECT_TRUE(dialogs.done());
}

TEST(TransmissionChoice, NoToThePreviewKeepsThePreviousTransmissionAndRatios) {
    TransmissionList list = listWithExamples();
    ScriptedDialogs dialogs;
    dialogs.expect("Name = Close Ratio 4 Speed\n   Clutch/Converter = Clutch\n", Answer::No);
    const VehicleEntries before = gearbox("5", {"3", "2", "1.5", "1.2", "1"});
    VehicleEntries entries = before;
    // No returns false and leaves every entry exactly as before.
    EXPECT_FALSE(chooseTransmission(dialogs, list, kEfficiencies, entries, 8));
    EXPECT_EQ(before, entries);
    EXPECT_TRUE(dialogs.done());
}

TEST(TransmissionChoice, TheProgramsEntriesChangeOnlyTheType) {
    TransmissionList list = listWithExamples();
    ScriptedDialogs dialogs;
    VehicleEntries entries = gearbox("5", {"3", "2", "1.5", "1.2", "1"});
    // A program entry asks nothing and rewrites only the type: gear three keeps 1.5 while only two
    // rows now show.
    ASSERT_TRUE(chooseTransmission(dialogs, list, kEfficiencies, entries, 2));
    EXPECT_EQ("2", vehicleEntry(entries, vehicle_spec::Transmission));
    EXPECT_EQ("1.5", vehicleEntry(entries, vehicle_spec::FirstGear + 2));
    EXPECT_EQ(rows({1, 2}), shownGearRows(entries));
    // A position past the list is not taken.
    EXPECT_FALSE(chooseTransmission(dialogs, list, kEfficiencies, entries, 9));
    EXPECT_EQ("2", vehicleEntry(entries, vehicle_spec::Transmission));
}

TEST(GearRatioChange, ZeroInAGearboxAsksThenDropsThatGearAndTheHigherOnes) {
    TransmissionList list = listWithExamples();
    struct Case {
        const char* type;
        int gear;
        const char* named;
        const char* newType;
        std::vector<std::string> ratios;
        std::array<bool, kMaxGears> shown;
    };
    // The zeroed gear and all gears above it are blanked. The new type counts the gears below it,
    // and 0 means Direct Drive. The four-speed case carries a fifth ratio, and that one is blanked
    // too.
    const Case cases[] = {
        {"5", 3, "User Specified 2 Speed", "2", {"3", "2", "", "", "", ""}, rows({1, 2})},
        {"4", 1, "Direct Drive", "0", {"", "", "", "", "", ""}, rows({})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        ScriptedDialogs dialogs;
        dialogs.expectExactly(std::string("By setting this Gear Ratio to 0, the program will also "
                                          "zero out all gear ratios higher.  The transmission "
                                          "Type will be changed to:\n\n    ") +
                                  c.named + "\n\nDo you want to change this Gear Ratio anyway?",
                              Answer::Yes, "Change # Transmission Gears");
        VehicleEntries entries = gearbox(c.type, {"3", "2", "1.5", "1.2", "1"});
        ASSERT_TRUE(changeGearRatio(dialogs, list, entries, c.gear, "0"));
        EXPECT_EQ(c.newType, vehicleEntry(entries, vehicle_spec::Transmission));
        EXPECT_EQ(c.ratios, ratiosOf(entries));
        EXPECT_EQ(c.shown, shownGearRows(entries));
        EXPECT_TRUE(dialogs.done());
    }
}

TEST(GearRatioChange, NoKeepsThePreviousRatioAndType) {
    TransmissionList list = listWithExamples();
    struct Case {
        const char* type;
        const char* newText;
    };
    // A user box zeroed, an example zeroed and an example changed; each answered No returns false
    // and leaves the entries untouched.
    const Case cases[] = {{"5", "0"}, {"8", "0"}, {"8", "1.70"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.newText);
        ScriptedDialogs dialogs;
        dialogs.expect("Do you want to change this Gear Ratio anyway?", Answer::No);
        const VehicleEntries before = gearbox(c.type, {"2.20", "1.64", "1.28", "1"});
        VehicleEntries entries = before;
        EXPECT_FALSE(changeGearRatio(dialogs, list, entries, 2, c.newText));
        EXPECT_EQ(before, entries);
        EXPECT_TRUE(dialogs.done());
    }
}

TEST(GearRatioChange, ChangingAnExampleAsksAndRenamesItAUserGearbox) {
    TransmissionList list = listWithExamples();
    struct Case {
        int gear;
        const char* newText;
        const char* because;
        const char* named;
        const char* newType;
        std::vector<std::string> ratios;
    };
    // Position 8 is Close Ratio 4 Speed. A plain change keeps all four gears, so the box is
    // renamed a user four-speed. A zero adds a sentence about the eliminated gear, and the new
    // type counts the gears below it.
    const Case cases[] = {
        {2, "1.70", "The", "User Specified 4 Speed", "4", {"2.20", "1.70", "1.28", "1", "", ""}},
        {3,
         "0",
         "Because this ratio is 0, this gear will be eliminated from the transmission, and the",
         "User Specified 2 Speed",
         "2",
         {"2.20", "1.64", "", "", "", ""}},
        {1,
         "", // a cleared entry is a ratio of 0
         "Because this ratio is 0, this gear will be eliminated from the transmission, and the",
         "Direct Drive",
         "0",
         {"", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        ScriptedDialogs dialogs;
        dialogs.expectExactly(std::string("By changing this Gear Ratio, these specs no longer "
                                          "represent the example transmission:\n\n"
                                          "    Close Ratio 4 Speed\n\n") +
                                  c.because + " name will be changed to: \n\n    " + c.named +
                                  "\n\nDo you want to change this Gear Ratio anyway?",
                              Answer::Yes, "Example Transmission Will Be Changed");
        VehicleEntries entries = gearbox("8", {"2.20", "1.64", "1.28", "1"});
        ASSERT_TRUE(changeGearRatio(dialogs, list, entries, c.gear, c.newText));
        EXPECT_EQ(c.newType, vehicleEntry(entries, vehicle_spec::Transmission));
        EXPECT_EQ(c.ratios, ratiosOf(entries));
        EXPECT_TRUE(dialogs.done());
    }
}

TEST(GearRatioChange, ChangesThatRemoveNothingAreTakenWithoutAQuestion) {
    TransmissionList list = listWithExamples();
    // Nothing is queued, so any question fails the test.
    ScriptedDialogs dialogs; // any question fails the test
    VehicleEntries entries = gearbox("3", {"2.5", "1.5", "1"});
    ASSERT_TRUE(changeGearRatio(dialogs, list, entries, 2, "1.6"));
    EXPECT_EQ("1.6", vehicleEntry(entries, vehicle_spec::FirstGear + 1));
    EXPECT_EQ("3", vehicleEntry(entries, vehicle_spec::Transmission));
    // The same ratio written differently is no change to an example.
    VehicleEntries example = gearbox("8", {"2.20", "1.64", "1.28", "1"});
    // Ratios are compared as numbers: "1.00" equals the example's 1, so the type stays at example
    // 8.
    ASSERT_TRUE(changeGearRatio(dialogs, list, example, 4, "1.00"));
    EXPECT_EQ("8", vehicleEntry(example, vehicle_spec::Transmission));
}

} // namespace
} // namespace kvl
