/*
 * Tests saving, loading and comparing the master logger and dyno specs, and reading the combo spec
 * lists. MasterFixture builds a Workspace over a temporary folder with a scripted dialog source,
 * writes the logger type list, and fills the current test with Korvalog II logger specs. Most
 * tests call saveMaster first, then change the current test and run Compare or a load against that
 * saved file. Each expected dialog text is queued on the ScriptedDialogs before the call that
 * shows it.
 */
#include "library/master_specs.hpp"
#include "library/spec_lists.hpp"
#include "library/workspace.hpp"

#include "support/scripted_dialogs.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace kvl {
namespace {

using testing::ScriptedDialogs;
using testing::TempFolder;

// Dialog texts shared by several tests; kDoNotMatch and kMatch are passed to expectExactly after
// Answer::Ok, alongside the message text.
constexpr const char* kSaved = "Master Korvalog Specs have been updated and saved.";
constexpr const char* kDoNotMatch = "Settings DO NOT Match the Master Korvalog Specs";
constexpr const char* kMatch = "Settings Match the Master Korvalog Specs";

// Members are initialised in declaration order, so dir and dialogs must stay above ws, whose
// initialiser uses both.
struct MasterFixture {
    TempFolder dir;
    ScriptedDialogs dialogs;
    Workspace ws{ApplicationType::DragRacing, dir.path(), dialogs};

    MasterFixture() {
        // Five logger type names followed by -9999; the SpecLists test shows the list stops at
        // that line, giving five items. The type names in the type-mismatch dialog are names from
        // this list.
        testing::writeBytes(dir.path() / "COMBO" / "CMB1-0",
                            "Korvalog 3 Chnl\r\nKorvalog 4 Chnl\r\nKorvalog II\r\nQuellbox II\r\n"
                            "Korvalog EZ\r\n-9999\r\n");
        // Only the file name, T1.CFG, appears in the compare dialogs.
        ws.current.testPath = "/lib/T1.CFG";
        setLogger(ws.current.specs, ws.current.channels, logger_type::KorvalogII);
    }

    // Fills logger entries 0 (the type), 1 and 5, and channel rows 1 to 49. Row 1 gets kind 0,
    // rows 2 to 5 kind 1 and the rest kind 2. Odd rows are used. Name and calibration carry the
    // row number, so every row differs, e.g. row 9 is used, "Chnl 9", "Cstm 0-4096=0-9 psi".
    static void setLogger(SpecStore& specs, ChannelTable& rows, int type) {
        specs.setValue(section::Logger, 0, std::to_string(type));
        specs.setValue(section::Logger, 1, "0");
        specs.setValue(section::Logger, 5, "100");
        for (int row = 1; row <= 49; ++row) {
            // Rows are filled from 1; row 0 is left as it was.
            ChannelSpec& c = rows[static_cast<std::size_t>(row)];
            c.kind = row == 1 ? 0 : (row <= 5 ? 1 : 2);
            c.used = row % 2;
            c.dataName = "Chnl " + std::to_string(row);
            c.sensorCalibration = "Cstm 0-4096=0-" + std::to_string(row) + " psi";
        }
    }

    // Kept as a void function so that ASSERT_TRUE can be used inside it.
    void saveMaster() {
        dialogs.expectExactly(kSaved);
        ASSERT_TRUE(masterLoggerSpecs(ws, master_action::Save).ok);
    }
};

// The saved file must round-trip into both the comparison copy and the current test.
TEST(MasterLoggerSpecs, SavesAndLoadsBackIntoTheComparisonCopyAndTheTest) {
    MasterFixture f;
    // A negative kind is written without the leading space that non-negative numbers get (see the
    // checks below).
    f.ws.current.channels[3].kind = -1;
    // Stored in the file as the single byte 0xE9, then read back as the UTF-8 form when loaded.
    f.ws.current.channels[4].dataName = "Caf\xC3\xA9"; // é
    f.saveMaster();
    EXPECT_TRUE(f.ws.masterLoggerExists);
    std::string bytes = testing::readBytes(f.dir.path() / kMasterLoggerFile);
    // The file opens with the logger entries one per line: type 2, entry 1 "0", entries 2 to 4
    // empty, entry 5 "100".
    EXPECT_EQ(0u, bytes.find("2\r\n0\r\n\r\n\r\n\r\n100\r\n"));
    // Each row takes four lines: kind, used, name, calibration. Non-negative numbers are written
    // with a leading space.
    EXPECT_NE(std::string::npos, bytes.find("\r\n 0\r\n 1\r\nChnl 1\r\nCstm 0-4096=0-1 psi\r\n"
                                            " 1\r\n 0\r\nChnl 2\r\n"));
    EXPECT_NE(std::string::npos, bytes.find("\r\n-1\r\n 1\r\nChnl 3\r\n"));
    EXPECT_NE(std::string::npos, bytes.find("Caf\xE9\r\n"));
    // 30 logger lines plus 49 rows of 4 lines gives 226 line ends.
    EXPECT_EQ(30 + 49 * 4, std::count(bytes.begin(), bytes.end(), '\n'));

    MasterFixture g;
    // A second fixture loads the file saved by the first, copied under the name STDKVL.ORV.
    std::filesystem::copy(f.dir.path() / kMasterLoggerFile, g.dir.path() / "STDKVL.ORV");
    // Row 50 lies past the 49 rows the master holds, so loading must leave it alone.
    g.ws.current.channels[50].dataName = "beyond the master";
    // LoadForEditing fills ws.comparison and LoadIntoTest fills ws.current; the loops below check
    // both.
    ASSERT_TRUE(masterLoggerSpecs(g.ws, master_action::LoadForEditing).ok);
    ASSERT_TRUE(masterLoggerSpecs(g.ws, master_action::LoadIntoTest).ok);
    EXPECT_TRUE(g.ws.masterLoggerExists);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(f.ws.current.specValue(section::Logger, i),
                  g.ws.current.specValue(section::Logger, i));
        EXPECT_EQ(f.ws.current.specValue(section::Logger, i),
                  g.ws.comparison.specs.value(section::Logger, i));
    }
    for (int row = 1; row <= 49; ++row) {
        EXPECT_EQ(f.ws.current.channels[row], g.ws.current.channels[row]) << row;
        EXPECT_EQ(f.ws.current.channels[row], g.ws.comparison.channels[row]) << row;
    }
    EXPECT_EQ("beyond the master", g.ws.current.channels[50].dataName);
}

// With the third argument true, Save writes the comparison copy, not the current test.
TEST(MasterLoggerSpecs, WhileEditingTheMasterItIsSavedFromTheComparisonCopy) {
    MasterFixture f;
    MasterFixture::setLogger(f.ws.comparison.specs, f.ws.comparison.channels, 1);
    f.ws.comparison.channels[2].dataName = "Edited";
    f.dialogs.expectExactly(kSaved);
    ASSERT_TRUE(masterLoggerSpecs(f.ws, master_action::Save, true).ok);
    ASSERT_TRUE(masterLoggerSpecs(f.ws, master_action::LoadIntoTest).ok);
    EXPECT_EQ("1", f.ws.current.specValue(section::Logger, 0));
    EXPECT_EQ("Edited", f.ws.current.channels[2].dataName);
    // Comparing the master with itself while it is edited reports nothing.
    EXPECT_EQ(0, masterLoggerSpecs(f.ws, master_action::Compare, true).differences);
}

// A file with only two lines replaces logger entries 0 and 1. Entry 5 and every row keep the
// fixture's values.
TEST(MasterLoggerSpecs, AShortFileLeavesTheEntriesItDoesNotHold) {
    MasterFixture f;
    testing::writeBytes(f.dir.path() / kMasterLoggerFile, "1\r\n2\r\n");
    ASSERT_TRUE(masterLoggerSpecs(f.ws, master_action::LoadIntoTest).ok);
    EXPECT_EQ("1", f.ws.current.specValue(section::Logger, 0));
    EXPECT_EQ("2", f.ws.current.specValue(section::Logger, 1));
    EXPECT_EQ("100", f.ws.current.specValue(section::Logger, 5));
    EXPECT_EQ("Chnl 1", f.ws.current.channels[1].dataName);
}

// Entry 1 and row 2 also differ from the master, but a type mismatch gives one difference and only
// the type message.
TEST(MasterLoggerSpecs, ADifferentTypeIsTheOnlyThingReported) {
    MasterFixture f;
    f.saveMaster();
    MasterFixture::setLogger(f.ws.current.specs, f.ws.current.channels, logger_type::FirstGen3);
    f.ws.current.specs.setValue(section::Logger, 1, "3");
    f.ws.current.channels[2].dataName = "Other";
    f.dialogs.expectExactly(
        "These Korvalog specs were used for the current test:\nT1.CFG\n\nThese specs are for a "
        "Korvalog 3 Chnl Type of Korvalog, but your current Master Korvalog Specs are for a "
        "Korvalog II Type of Korvalog.",
        Answer::Ok, kDoNotMatch);
    MasterSpecsResult r = masterLoggerSpecs(f.ws, master_action::Compare);
    EXPECT_TRUE(r.typeDiffers);
    EXPECT_EQ(1, r.differences);
}

// Entry 1 plus rows 2 to 7 make 7 differences. The dialog lists the first six, each with the
// master's value, so row 7 is counted but not shown. With a second-generation header, a Korvalog
// II match adds no header remark.
TEST(MasterLoggerSpecs, SevenDifferingRowsListSixAndCountSeven) {
    MasterFixture f;
    f.saveMaster();
    f.ws.current.specs.setValue(section::Logger, 1, "3");
    for (int row = 2; row <= 7; ++row)
        f.ws.current.channels[static_cast<std::size_t>(row)].sensorCalibration = "Changed";
    f.ws.current.rawHeader.secondGeneration = true;
    f.dialogs.expectExactly(
        "These Korvalog specs in the program were used for the current test:\nT1.CFG\n\nThere "
        "are 7 settings which do not match your current Master Korvalog Specs, the Korvalog you "
        "use to record your data.  Some of these include:\n"
        "  Master Spec Number  1 = 0\n"
        "  Master, row 2: Sensor/Cal = Cstm 0-4096=0-2 psi\n"
        "  Master, row 3: Sensor/Cal = Cstm 0-4096=0-3 psi\n"
        "  Master, row 4: Sensor/Cal = Cstm 0-4096=0-4 psi\n"
        "  Master, row 5: Sensor/Cal = Cstm 0-4096=0-5 psi\n"
        "  Master, row 6: Sensor/Cal = Cstm 0-4096=0-6 psi",
        Answer::Ok, kDoNotMatch);
    EXPECT_EQ(7, masterLoggerSpecs(f.ws, master_action::Compare).differences);
}

// Used, name and sensor each count separately. Row 31 is compared for a Korvalog II and row 32 is
// not.
TEST(MasterLoggerSpecs, UsedNameAndSensorAreReportedWithTheMastersValues) {
    MasterFixture f;
    f.saveMaster();
    f.ws.current.rawHeader.secondGeneration = true;
    f.ws.current.channels[9].used = 0; // master: used
    f.ws.current.channels[9].dataName = "Oil";
    f.ws.current.channels[31].sensorCalibration = "x"; // last row of a Korvalog II
    f.ws.current.channels[32].sensorCalibration = "y"; // not offered: not compared
    // Used 1 in the master is reported as "Y".
    f.dialogs.expect("  Master, row 9: Used = Y\n  Master, row 9: Name = Chnl 9\n  Master, row 31: "
                     "Sensor/Cal = Cstm 0-4096=0-31 psi");
    EXPECT_EQ(3, masterLoggerSpecs(f.ws, master_action::Compare).differences);
    // expect only queues part of the text, so the count sentence is checked on the last dialog
    // shown.
    EXPECT_NE(std::string::npos, f.dialogs.shown().back().text.find("There are 3 settings"));
}

// Name and calibration are compared without regard to case. Rows whose current name or calibration
// reads Power Volts are not counted.
TEST(MasterLoggerSpecs, CaseAndThePowerVoltsRowsAreNotDifferences) {
    MasterFixture f;
    f.saveMaster();
    f.ws.current.rawHeader.secondGeneration = true;
    f.ws.current.channels[4].sensorCalibration = "CSTM 0-4096=0-4 PSI";
    f.ws.current.channels[5].dataName = "chnl 5";
    f.ws.current.channels[6].dataName = "Power Volts";
    f.ws.current.channels[7].sensorCalibration = "BOX POWER VOLTS";
    f.dialogs.expectExactly("These Korvalog specs in the program were used for the current "
                            "test:\nT1.CFG\n\nThese Korvalog specs DO MATCH your current Master "
                            "Korvalog Specs, the Korvalog you use to record your data.",
                            Answer::Ok, kMatch);
    EXPECT_EQ(0, masterLoggerSpecs(f.ws, master_action::Compare).differences);
}

// With nothing changed after saving, the match message gains a remark when the header generation
// disagrees with the logger type, in either direction.
TEST(MasterLoggerSpecs, AMatchRemarksOnAHeaderOfTheOtherGeneration) {
    {
        MasterFixture f; // Korvalog II specs, first-generation header
        f.saveMaster();
        f.dialogs.expect("record your data.  (However, the file header says it was originally a "
                         "std Korvalog test, but the Korvalog specs in the program have 30 channel "
                         "Korvalog II specs.)");
        masterLoggerSpecs(f.ws, master_action::Compare);
    }
    MasterFixture g;
    MasterFixture::setLogger(g.ws.current.specs, g.ws.current.channels, logger_type::FirstGen4);
    g.saveMaster();
    g.ws.current.rawHeader.secondGeneration = true;
    g.dialogs.expect("  (However, the file header says it was originally a Korvalog II test, but "
                     "the Korvalog specs in the program have std Korvalog specs.)");
    masterLoggerSpecs(g.ws, master_action::Compare);
}

// A missing file clears masterLoggerExists even when it was set, and Compare shows the matching
// dyno or logger message.
TEST(MasterSpecs, MissingFilesAreReported) {
    MasterFixture f;
    f.ws.masterLoggerExists = true;
    f.dialogs.expectExactly(
        "Currently, there are no Master Korvalog specs saved for your particular Korvalog.  You "
        "will be asked to enter these when you start a New Test.\nTo start a New Test, click on "
        "'File' at the top left of the Main Screen, then select 'New Test'.");
    EXPECT_FALSE(masterLoggerSpecs(f.ws, master_action::Compare).ok);
    EXPECT_FALSE(f.ws.masterLoggerExists);
    f.dialogs.expectExactly(
        "Currently, there are no Master Dyno specs saved for your particular Dyno.  You will be "
        "asked to enter these when you start a New Test.\nTo start a New Test, click on 'File' at "
        "the top left of the Main Screen, then select 'New Test'.");
    EXPECT_FALSE(masterDynoSpecs(f.ws, master_action::Compare).ok);
    // Loading a missing master changes nothing and says nothing.
    TestRecord before = f.ws.current;
    EXPECT_FALSE(masterLoggerSpecs(f.ws, master_action::LoadIntoTest).ok);
    EXPECT_FALSE(masterDynoSpecs(f.ws, master_action::LoadIntoTest).ok);
    EXPECT_EQ(before.specs, f.ws.current.specs);
}

// The folder does not exist, so the save fails with no dialog queued, and masterLoggerExists stays
// false.
TEST(MasterSpecs, ASaveThatCannotWriteReportsNothing) {
    ScriptedDialogs dialogs;
    Workspace ws(ApplicationType::DragRacing, "/nonexistent/korvalog/folder", dialogs);
    EXPECT_FALSE(masterLoggerSpecs(ws, master_action::Save).ok);
    EXPECT_FALSE(ws.masterLoggerExists);
    EXPECT_FALSE(masterDynoSpecs(ws, master_action::Save).ok);
}

// The dyno master file holds 56 lines. Dyno entry 0 is the first line, entries 1 and 2 are empty
// lines, entry 3 follows, and raw spec 275 is the last line.
TEST(MasterDynoSpecs, SavesFiftySixLinesAndComparesNumbers) {
    MasterFixture f;
    TestRecord& t = f.ws.current;
    t.setSpecValue(section::Dyno, 0, "Big Roller"); // text
    t.setSpecValue(section::Dyno, 3, "12.5");       // number
    t.setSpecValue(section::Dyno, 46, "2");         // list choice
    t.specs.setAt(275, "end");
    f.dialogs.expectExactly("Master Dyno Specs have been updated and saved.");
    ASSERT_TRUE(masterDynoSpecs(f.ws, master_action::Save).ok);
    std::string bytes = testing::readBytes(f.dir.path() / kMasterDynoFile);
    EXPECT_EQ(56, std::count(bytes.begin(), bytes.end(), '\n'));
    EXPECT_EQ(0u, bytes.find("Big Roller\r\n\r\n\r\n12.5\r\n"));
    EXPECT_TRUE(bytes.ends_with("end\r\n"));

    // Texts that are not numbers read as 0 and never differ; the same number written otherwise
    // does not differ either.
    t.setSpecValue(section::Dyno, 0, "Small Roller");
    // Entry 0 stays different from the master ("Small" against "Big" Roller) but reads as 0 on
    // both sides. 12.50 equals 12.5, so the count is 0.
    t.setSpecValue(section::Dyno, 3, "12.50");
    f.dialogs.expectExactly("These Dyno specs were used for the current test:\nT1.CFG\n\nThese "
                            "Dyno specs DO MATCH your current Master Dyno Specs, the Dyno you use "
                            "to record your data.",
                            Answer::Ok, "Settings Match the Master Dyno Specs");
    EXPECT_EQ(0, masterDynoSpecs(f.ws, master_action::Compare).differences);

    // 13 against 12.5, list choice 1 against 2, and 7 against the master's empty entry 10 (read as
    // 0) give 3 differences. The dyno dialog lists none of them.
    t.setSpecValue(section::Dyno, 3, "13");
    t.setSpecValue(section::Dyno, 46, "1");
    t.setSpecValue(section::Dyno, 10, "7");
    f.dialogs.expectExactly("These Dyno specs were used for the current test:\nT1.CFG\n\nThere "
                            "are 3 settings which do not match your current Master Dyno Specs, "
                            "the Dyno you use to record your data.",
                            Answer::Ok, "Settings DO NOT Match the Master Dyno Specs");
    EXPECT_EQ(3, masterDynoSpecs(f.ws, master_action::Compare).differences);

    // Loading restores the master values, including the empty entry 10.
    ASSERT_TRUE(masterDynoSpecs(f.ws, master_action::LoadIntoTest).ok);
    EXPECT_EQ("Big Roller", t.specValue(section::Dyno, 0));
    EXPECT_EQ("2", t.specValue(section::Dyno, 46));
    EXPECT_EQ("", t.specValue(section::Dyno, 10));
}

TEST(SpecLists, ReadUpToTheEndMarkerAndAtMost41Items) {
    MasterFixture f;
    auto types = readSpecList(f.ws, 1, 0);
    ASSERT_TRUE(types);
    EXPECT_EQ(5u, types->size());
    EXPECT_EQ("Korvalog EZ", types->back());

    std::string many;
    for (int i = 0; i < 50; ++i)
        many += "Item " + std::to_string(i) + "\r\n";
    // The lowercase name is still found for menu 2. Fifty lines with no -9999 give only the first
    // 41 items, Item 0 to Item 40.
    testing::writeBytes(f.dir.path() / "COMBO" / "cmb2-0", many);
    auto items = readSpecList(f.ws, 2, 0);
    ASSERT_TRUE(items);
    EXPECT_EQ(41u, items->size());
    EXPECT_EQ("Item 40", items->back());
}

// For spec 8, drag racing reads the .DR file, road racing the .RR file and dyno the plain file.
// For spec 7, only road racing has a file of its own here; the others read CMB3-7.
TEST(SpecLists, TestConditionsHaveListsOfTheirOwnPerApplicationType) {
    TempFolder dir;
    testing::writeBytes(dir.path() / "COMBO" / "CMB3-8", "plain\r\n");
    testing::writeBytes(dir.path() / "COMBO" / "CMB3-8.DR", "drag\r\n");
    testing::writeBytes(dir.path() / "COMBO" / "cmb3-8.rr", "road\r\n");
    testing::writeBytes(dir.path() / "COMBO" / "CMB3-7", "seven\r\n");
    testing::writeBytes(dir.path() / "COMBO" / "CMB3-7.RR", "laps\r\n");
    struct Case {
        ApplicationType type;
        const char* length; // spec 8
        const char* types;  // spec 7: road racing has its lap types
    };
    const Case cases[] = {
        {ApplicationType::DragRacing, "drag", "seven"},
        {ApplicationType::RoadRacing, "road", "laps"},
        {ApplicationType::Dyno, "plain", "seven"},
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        Workspace ws(c.type, dir.path(), dialogs);
        auto items = readSpecList(ws, 3, 8);
        ASSERT_TRUE(items);
        EXPECT_EQ(std::vector<std::string>{c.length}, *items);
        auto types = readSpecList(ws, 3, 7);
        ASSERT_TRUE(types);
        EXPECT_EQ(std::vector<std::string>{c.types}, *types);
    }
}

// With no CMB3-8.DR, drag racing does not fall back to the plain file: the list is reported
// unreadable and nothing is returned.
TEST(SpecLists, AnUnreadableListIsReportedAndGivesNothing) {
    TempFolder dir;
    testing::writeBytes(dir.path() / "COMBO" / "CMB3-8", "not the drag list\r\n");
    ScriptedDialogs dialogs;
    Workspace ws(ApplicationType::DragRacing, dir.path(), dialogs);
    dialogs.expectExactly("Combo Data for Menu # 3, Spec # 8 is not readable.  You may need to "
                          "reinstall this program.");
    EXPECT_FALSE(readSpecList(ws, 3, 8));
}

// The stored text is a position in the list, and a leading space is accepted. Empty, negative or
// out-of-range positions, or an empty list, give an empty string.
TEST(SpecLists, AStoredPositionSelectsItsText) {
    const std::vector<std::string> list = {"Drag Race Runs", "Type Not Used", "Type Not Used",
                                           "Accel to Measure Torque and HP", "Custom Run"};
    EXPECT_EQ("Custom Run", listText(list, "4"));
    EXPECT_EQ("Drag Race Runs", listText(list, " 0"));
    EXPECT_EQ("", listText(list, ""));
    EXPECT_EQ("", listText(list, "-1"));
    EXPECT_EQ("", listText(list, "5"));
    EXPECT_EQ("", listText({}, "0"));
}

} // namespace
} // namespace kvl
