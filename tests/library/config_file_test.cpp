/*
 * Tests reading and writing the test, engine and vehicle configuration files. A test file is a
 * magic line, then 1501 specs, then 149 channel rows of four lines each, then comment blocks each
 * closed by a -9999 line, all in CRLF lines and Windows-1252. readConfigFile checks the magic line
 * against the kind asked for and converts metric, short-format, older and other-application files,
 * asking the user where the code calls for it. Depending on the ReadPurpose, it fills either the
 * current test or only the comparison record, sometimes stopping early. WorkspaceFixture supplies
 * a temporary home folder and scripted dialogs, and each test queues its expected messages before
 * the call that shows them.
 */
#include "library/config_file.hpp"

#include "base/lines.hpp"
#include "base/paths.hpp"
#include "base/text.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

using testing::readBytes;
using testing::WorkspaceFixture;
using testing::writeBytes;

// A test with something in every part of the file.
void fillTest(TestRecord& t) {
    // Every seventh spec holds text naming its index, including specs 7 and 1498 that the layout
    // test looks for, so a shifted line shows up as a wrong number.
    for (int i = 0; i < kSpecCount; i += 7)
        t.specs.setAt(i, "v" + std::to_string(i));
    t.setSpecValue(section::Logger, 0, "2");
    t.setSpecValue(section::Vehicle, 0, "3150.5");
    // A non-ASCII character checks the conversion to Windows-1252 on write and back on read.
    t.setSpecValue(section::Engine, 6, "Heads 30\xC2\xB0 valve"); // a degree sign
    t.testTime = "3:15 pm";
    t.testDate = "06/21/2026";
    // Rows 1, 4, 7 and on get kind row % 5, used row % 2 and numbered texts; row 1 therefore has
    // kind 1 and used 1.
    for (int row = 1; row <= kChannelRows; row += 3)
        t.channels[static_cast<std::size_t>(row)] = {row % 5, row % 2,
                                                     "Name " + std::to_string(row),
                                                     "Sensor (" + std::to_string(row) + ")"};
    // Five comment blocks, each ending in CRLF; the first has two lines.
    t.texts = {"Good pass.\r\nTrack hot.\r\n", "Cam swap\r\n", "New tires\r\n", "28x10.5\r\n",
               "Chassis line\r\n"};
    // Paths in both slash styles; the round-trip test swaps them for files that exist.
    t.enginePath = "/data/Engine/E1";
    t.vehiclePath = "C:\\KV\\Vehicle\\Car 1";
}

// Returns line `number`, counted from 1, by reading that many lines in turn.
std::string lineOf(const std::string& text, int number) {
    LineReader r(text);
    std::string line;
    for (int i = 0; i < number; ++i)
        r.next(line);
    return line;
}

TEST(ConfigFile, ATestWrittenAndReadBackIsTheSame) {
    WorkspaceFixture f;
    fillTest(f.ws.current);
    // Paths are kept for files that are there.
    f.ws.current.enginePath = f.home.file("Engine/E1");
    f.ws.current.vehiclePath = f.home.file("Vehicle/Car 1");
    writeBytes(f.ws.current.enginePath, "engine");
    writeBytes(f.ws.current.vehiclePath, "vehicle");
    std::string path = f.home.file("T1.CFG");
    ASSERT_TRUE(writeConfigFile(f.ws, ConfigKind::Test, WriteMode::ChosenPath, path));
    // Writing to a chosen path also makes it the current test's path.
    EXPECT_EQ(path, f.ws.current.testPath);

    WorkspaceFixture g;
    // A fresh workspace reads the file, so nothing can carry over from the one that wrote it.
    ConfigReadResult r = readConfigFile(g.ws, ConfigKind::Test, ReadPurpose::Open, path);
    ASSERT_TRUE(r.ok());
    // The default fixture writes the magic line with no metric or kind suffix.
    EXPECT_EQ("KVL-ORV*2.01DR", r.magic);
    const TestRecord& a = f.ws.current;
    const TestRecord& b = g.ws.current;
    EXPECT_TRUE(a.specs == b.specs);
    EXPECT_EQ(a.channels, b.channels);
    EXPECT_EQ(a.texts, b.texts);
    EXPECT_EQ(a.enginePath, b.enginePath);
    EXPECT_EQ(a.vehiclePath, b.vehiclePath);
    EXPECT_EQ(path, b.testPath);
    EXPECT_EQ("3:15 pm", b.testTime);
    EXPECT_EQ("06/21/2026", b.testDate);
    // A test that has just been read is not marked changed.
    EXPECT_FALSE(b.testChanged);
}

TEST(ConfigFile, TheFileHasTheFixedLayout) {
    WorkspaceFixture f;
    fillTest(f.ws.current);
    std::string text = configFileText(f.ws, ConfigKind::Test);
    EXPECT_EQ("KVL-ORV*2.01DR", lineOf(text, 1));
    EXPECT_EQ("2", lineOf(text, 2));
    EXPECT_EQ("v7", lineOf(text, 9));
    EXPECT_EQ("v1498", lineOf(text, 1 + 1498 + 1));
    // Row 1 follows the 1501 specs: kind and used in the sign position.
    EXPECT_EQ(" 1", lineOf(text, 1503));
    EXPECT_EQ(" 1", lineOf(text, 1504));
    EXPECT_EQ("Name 1", lineOf(text, 1505));
    // One magic line, 1501 specs and 149 rows of four lines give 2098 lines before the first
    // comment block.
    const int afterRows = 1 + 1501 + 149 * 4;
    EXPECT_EQ("Good pass.", lineOf(text, afterRows + 1));
    // The two-line first block is followed by its -9999 end marker, on the third line after the
    // rows.
    EXPECT_EQ("-9999", lineOf(text, afterRows + 3));
    EXPECT_NE(std::string::npos, text.find("Heads 30\xB0 valve\r\n")); // Windows-1252 on disk
    // Blocks follow one another directly, each closed by a marker line.
    EXPECT_NE(std::string::npos,
              text.find("\r\nGood pass.\r\nTrack hot.\r\n-9999\r\nCam swap\r\n"));
    // The last block is closed by a marker too, and nothing follows it.
    EXPECT_TRUE(text.ends_with("Chassis line\r\n-9999\r\n"));
}

TEST(ConfigFile, MetricPreferenceMarksTheMagicLine) {
    WorkspaceFixture f;
    f.ws.preferences.values[pref::ProgramUnits] = 1;
    // ProgramUnits 1 appends -METRIC to the magic line, after any kind suffix.
    EXPECT_EQ("KVL-ORV*2.01DR-METRIC", lineOf(configFileText(f.ws, ConfigKind::Test), 1));
    EXPECT_EQ("KVL-ORV*2.01DR-ENGINE-METRIC", lineOf(configFileText(f.ws, ConfigKind::Engine), 1));
}

TEST(ConfigFile, AMetricFileIsConvertedToTheUnitsOfThePreferences) {
    WorkspaceFixture metric;
    metric.ws.preferences.values[pref::ProgramUnits] = 1;
    metric.ws.current.setSpecValue(section::TestConditions, 4, "100"); // elevation in metres
    metric.ws.current.setSpecValue(section::Vehicle, 0, "1000");       // weight in kilograms
    std::string path = metric.home.file("M.CFG");
    ASSERT_TRUE(writeConfigFile(metric.ws, ConfigKind::Test, WriteMode::ChosenPath, path));
    EXPECT_EQ("KVL-ORV*2.01DR-METRIC", lineOf(readBytes(path), 1));

    WorkspaceFixture english;
    // Reading the metric file into an English workspace shows this message first.
    english.dialogs.expect("Was saved with Metric units but the program is set to English units");
    ConfigReadResult r = readConfigFile(english.ws, ConfigKind::Test, ReadPurpose::Open, path);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.metric);
    // Converted on read: 100 m × 3.281 = 328.1 ft and 1000 kg × 2.2046 = 2204.6 lb.
    EXPECT_NEAR(328.1, english.ws.current.specNumber(section::TestConditions, 4), 0.05);
    EXPECT_NEAR(2204.6, english.ws.current.specNumber(section::Vehicle, 0), 0.05);

    // Read only to compare: converted the same, quietly.
    ASSERT_TRUE(readConfigFile(english.ws, ConfigKind::Test, ReadPurpose::Search, path).ok());
    EXPECT_NEAR(328.1, numberAtStart(english.ws.comparison.specs.value(section::TestConditions, 4)),
                0.05);
}

TEST(ConfigFile, ABlockLineOfTheEndMarkerEndsTheBlockWhenRead) {
    WorkspaceFixture f;
    std::string path = f.home.file("T.CFG");
    writeBytes(path, configFileText(f.ws, ConfigKind::Test));
    // Put a marker line inside the test comments by hand.
    std::string text = readBytes(path);
    const std::string first = "\r\n-9999\r\n";
    // The search starts after the magic line; the test relies on the first marker found being the
    // one that closes the test comments.
    std::size_t at = text.find(first, text.find("\r\n", 0));
    ASSERT_NE(std::string::npos, at);
    // Skip past the specs and rows to the first block end.
    text.insert(at + 2, "one\r\n-9999\r\ntwo\r\n");
    writeBytes(path, text);
    ASSERT_TRUE(readConfigFile(f.ws, ConfigKind::Test, ReadPurpose::Open, path).ok());
    EXPECT_EQ("one\r\n", f.ws.current.texts.testComments);
    EXPECT_EQ("two\r\n", f.ws.current.texts.engineComments);
}

TEST(ConfigFile, TheWriterKeepsAMarkerLineTypedIntoABlockFromEndingIt) {
    WorkspaceFixture f;
    f.ws.current.texts.testComments = "one\r\n-9999\r\ntwo\r\n";
    f.ws.current.texts.engineComments = "engine\r\n";
    std::string path = f.home.file("T.CFG");
    ASSERT_TRUE(writeConfigFile(f.ws, ConfigKind::Test, WriteMode::ChosenPath, path));
    WorkspaceFixture g;
    ASSERT_TRUE(readConfigFile(g.ws, ConfigKind::Test, ReadPurpose::Open, path).ok());
    // The writer appends a space to the typed marker line, so it no longer matches the marker and
    // the block reads back whole.
    EXPECT_EQ("one\r\n-9999 \r\ntwo\r\n", g.ws.current.texts.testComments);
    EXPECT_EQ("engine\r\n", g.ws.current.texts.engineComments);
}

TEST(ConfigFile, TheShortFormatFillsOnlyItsSpecsAndRows) {
    WorkspaceFixture f;
    LineWriter w;
    // A short-format file: the 2.00 magic line, 286 specs and 49 rows, with nothing after them.
    w.line("KVL-ORV*2.00");
    for (int i = 0; i < 286; ++i)
        w.line("s" + std::to_string(i));
    for (int row = 1; row <= 49; ++row) {
        // Each row is a kind number, a used number, a data name and a calibration line.
        w.number(2), w.number(1), w.line("n"), w.line("c");
    }
    std::string path = f.home.file("DYNO.CFG");
    writeBytes(path, w.bytes());
    f.ws.current.specs.setAt(300, "kept");
    f.ws.current.channels[50].dataName = "kept row";
    // The file is treated as a Dyno version's file and converted only after a Yes.
    f.dialogs.expect("saved by a Dyno version", Answer::Yes);
    ConfigReadResult r = readConfigFile(f.ws, ConfigKind::Test, ReadPurpose::Open, path);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.converted);
    EXPECT_EQ("s285", f.ws.current.specs.at(285));
    // Specs past 285 and rows past 49 keep their earlier values; they are not cleared.
    EXPECT_EQ("kept", f.ws.current.specs.at(300));
    EXPECT_EQ("n", f.ws.current.channels[49].dataName);
    EXPECT_EQ("kept row", f.ws.current.channels[50].dataName);
    // After conversion TestConditions 7 holds 4, though the file never contained that spec.
    EXPECT_EQ("4", f.ws.current.specValue(section::TestConditions, 7));
}

TEST(ConfigFile, AnotherApplicationTypesTestIsConvertedAndSavedWhenTheUserAgrees) {
    WorkspaceFixture road(ApplicationType::RoadRacing);
    fillTest(road.ws.current);
    // A road racing test with TestConditions 7 at 2, to be read by the default drag racing
    // fixture.
    road.ws.current.setSpecValue(section::TestConditions, 7, "2");
    std::string path = road.home.file("LAPS.CFG");
    ASSERT_TRUE(writeConfigFile(road.ws, ConfigKind::Test, WriteMode::ChosenPath, path));

    WorkspaceFixture f;
    const std::string question =
        "This file was saved by a Circle Track/Road Race version of Korvalog Analyzer.  It can "
        "NOT reliably be analyzed by this Drag Racing version of Korvalog Analyzer.\n\n"
        "The Test/Race type will be converted to:\n\n    Custom\n\nThe raw data will not be "
        "changed, but how the data is broken up into runs MAY be changed, which can completely "
        "change the way the data looks.\n\nDo you want to continue converting this file to "
        "this new data format?";
    // Answering Yes converts the test, and the reader writes the file back in this application's
    // format.
    f.dialogs.expectExactly(question, Answer::Yes,
                            "Program Can NOT Analyze as Circle Track/Road Race");
    ASSERT_TRUE(readConfigFile(f.ws, ConfigKind::Test, ReadPurpose::Open, path).ok());
    EXPECT_EQ("4", f.ws.current.specValue(section::TestConditions, 7));
    EXPECT_EQ("KVL-ORV*2.01DR", lineOf(readBytes(path), 1));
    EXPECT_EQ("4", lineOf(readBytes(path), 1 + 80 + 7 + 1));
}

TEST(ConfigFile, DecliningTheConversionLeavesTheCurrentTestAlone) {
    WorkspaceFixture road(ApplicationType::RoadRacing);
    std::string path = road.home.file("LAPS.CFG");
    ASSERT_TRUE(writeConfigFile(road.ws, ConfigKind::Test, WriteMode::ChosenPath, path));
    WorkspaceFixture f;
    fillTest(f.ws.current);
    f.ws.current.testPath = "/lib/Open.CFG";
    TestRecord before = f.ws.current;
    f.dialogs.expect("Circle Track/Road Race version", Answer::No);
    ConfigReadResult r = readConfigFile(f.ws, ConfigKind::Test, ReadPurpose::Open, path);
    // No declines the read: the current test, its path and the file on disk stay as they were.
    EXPECT_TRUE(r.declined);
    EXPECT_TRUE(before.specs == f.ws.current.specs);
    EXPECT_EQ("/lib/Open.CFG", f.ws.current.testPath);
    // The file still carries the road racing magic line.
    EXPECT_EQ("KVL-ORV*2.01CT", lineOf(readBytes(path), 1));
}

struct RefusedCase {
    const char* name;
    ConfigKind kind;
    const char* magic;
};

TEST(ConfigFile, FilesOfAnotherKindAreRefusedAndChangeNothing) {
    // Another kind's or another application type's magic line, foreign text, an empty file and raw
    // bytes must each give only the not-our-file message.
    const RefusedCase cases[] = {
        {"road race engine file", ConfigKind::Engine, "KVL-ORV*2.01CT-ENGINE"},
        {"vehicle file as engine", ConfigKind::Engine, "KVL-ORV*2.01DR-VEHICLE"},
        {"engine file as test", ConfigKind::Test, "KVL-ORV*2.01DR-ENGINE"},
        {"foreign text", ConfigKind::Test, "Hello, world"},
        {"empty file", ConfigKind::Test, ""},
        {"binary", ConfigKind::Vehicle, "\x01\x02\x03"},
    };
    for (const auto& c : cases) {
        WorkspaceFixture f;
        f.ws.current.setSpecValue(section::Engine, 1, "4.030");
        std::string path = f.home.file("X.CFG");
        // Two lines follow the magic line, so only the magic line decides the outcome.
        writeBytes(path, std::string(c.magic) + "\r\n1\r\n2\r\n");
        f.dialogs.expectExactly(kNotOurFileMessage);
        ConfigReadResult r = readConfigFile(f.ws, c.kind, ReadPurpose::Open, path);
        EXPECT_NE(kFileRead, r.validFile) << c.name;
        // The spec set before reading survives every refusal.
        EXPECT_EQ("4.030", f.ws.current.specValue(section::Engine, 1)) << c.name;
    }
}

TEST(ConfigFile, SearchReadingsAreQuietAndStopWhereTheyShould) {
    WorkspaceFixture f;
    fillTest(f.ws.current);
    // Each spec holds its own index, so the last filled spec shows where a search stopped.
    for (int i = 0; i < kSpecCount; ++i)
        f.ws.current.specs.setAt(i, std::to_string(i));
    std::string path = f.home.file("T.CFG");
    ASSERT_TRUE(writeConfigFile(f.ws, ConfigKind::Test, WriteMode::ChosenPath, path));

    WorkspaceFixture g;
    readConfigFile(g.ws, ConfigKind::Test, ReadPurpose::SearchVehicle, path);
    // SearchVehicle fills the comparison record through spec 130 and stops there.
    EXPECT_EQ("130", g.ws.comparison.specs.at(130));
    EXPECT_EQ("", g.ws.comparison.specs.at(131));
    readConfigFile(g.ws, ConfigKind::Test, ReadPurpose::SearchRecords, path);
    // SearchRecords reads on through spec 440.
    EXPECT_EQ("440", g.ws.comparison.specs.at(440));
    EXPECT_EQ("", g.ws.comparison.specs.at(441));
    readConfigFile(g.ws, ConfigKind::Test, ReadPurpose::Search, path);
    // Search reads every spec through 1500 and the comment blocks, all into the comparison record;
    // the current test keeps its default specs.
    EXPECT_EQ("1500", g.ws.comparison.specs.at(1500));
    EXPECT_EQ(f.ws.current.texts, g.ws.comparison.texts);
    EXPECT_TRUE(g.ws.current.specs == TestRecord().specs);

    writeBytes(g.home.file("junk.CFG"), "junk\r\n");
    // With a Search purpose a foreign file gives kNotOurFile, and no message is queued for it.
    EXPECT_EQ(kNotOurFile,
              readConfigFile(g.ws, ConfigKind::Test, ReadPurpose::Search, g.home.file("junk.CFG"))
                  .validFile); // and no message
}

TEST(ConfigFile, ComparingTakesOnlyTheTestComments) {
    WorkspaceFixture f;
    fillTest(f.ws.current);
    std::string path = f.home.file("T.CFG");
    ASSERT_TRUE(writeConfigFile(f.ws, ConfigKind::Test, WriteMode::ChosenPath, path));
    WorkspaceFixture g;
    g.ws.current.texts.engineComments = "mine";
    // Compare fills the comparison specs and only the test comments block; the other blocks and
    // the current test's channels and comments are left alone.
    ASSERT_TRUE(readConfigFile(g.ws, ConfigKind::Test, ReadPurpose::Compare, path).ok());
    EXPECT_TRUE(g.ws.comparison.specs == f.ws.current.specs);
    EXPECT_EQ(f.ws.current.texts.testComments, g.ws.comparison.texts.testComments);
    EXPECT_EQ("", g.ws.comparison.texts.engineComments);
    EXPECT_EQ("mine", g.ws.current.texts.engineComments);
    EXPECT_EQ(ChannelTable{}, g.ws.current.channels);
}

TEST(ConfigFile, EngineAndVehicleFilesCarryTheirSectionOnly) {
    WorkspaceFixture f;
    fillTest(f.ws.current);
    f.ws.current.enginePath = "C:\\Old\\Engine\\BigBlock";
    // OwnPath writes the engine file into the home folder's Engine folder under the old path's
    // last part, split at backslashes, and stores that new path.
    ASSERT_TRUE(writeConfigFile(f.ws, ConfigKind::Engine, WriteMode::OwnPath));
    std::string saved = (f.home.path() / "Engine" / "BigBlock").string();
    EXPECT_EQ(saved, f.ws.current.enginePath);
    std::string text = readBytes(saved);
    EXPECT_EQ("KVL-ORV*2.01DR-ENGINE", lineOf(text, 1));
    EXPECT_EQ(f.ws.current.specs.at(30), lineOf(text, 2));
    EXPECT_EQ("Cam swap", lineOf(text, 52));

    WorkspaceFixture g;
    g.ws.current.specs.setAt(80, "not engine");
    ASSERT_TRUE(readConfigFile(g.ws, ConfigKind::Engine, ReadPurpose::Open, saved).ok());
    for (int i = 30; i < 80; ++i)
        EXPECT_EQ(f.ws.current.specs.at(i), g.ws.current.specs.at(i));
    // Reading an engine file touches only specs 30 to 79, so spec 80 keeps its value.
    EXPECT_EQ("not engine", g.ws.current.specs.at(80));
    EXPECT_EQ("Cam swap\r\n", g.ws.current.texts.engineComments);
    EXPECT_EQ(saved, g.ws.current.enginePath);
    // Loading an engine into the current test marks the test changed.
    EXPECT_TRUE(g.ws.current.testChanged);
}

TEST(ConfigFile, EmptyPathsStayEmptyButAnUntitledTestLiesInTheLibrary) {
    WorkspaceFixture f;
    std::string path = f.home.file("T.CFG");
    LineWriter w;
    w.line("KVL-ORV*2.01DR");
    writeBytes(path, w.bytes());
    ASSERT_TRUE(readConfigFile(f.ws, ConfigKind::Test, ReadPurpose::CurrentData, path).ok());
    // A file with only the magic line still reads; with CurrentData the test path becomes Untitled
    // in kvldata under the home folder, not the path read.
    EXPECT_EQ(joinPath(f.home.path().string(), "kvldata/Untitled"), f.ws.current.testPath);
    EXPECT_EQ("", f.ws.current.enginePath);
    EXPECT_EQ("", f.ws.current.vehiclePath);
}

// A test names its engine and vehicle files only while they are there; the file being written
// names itself. Old files that name missing ones are still read as they are.
TEST(ConfigFile, EngineAndVehiclePathsAreStoredOnlyForFilesThatExist) {
    WorkspaceFixture f;
    // Only the engine file exists; the vehicle file is never written.
    const std::string engine = f.home.file("Engine/Big.CFG");
    const std::string vehicle = f.home.file("Vehicle/Car.CFG");
    writeBytes(engine, "engine");
    f.ws.current.testPath = f.home.file("kvldata/A/T1.CFG");
    struct Case {
        ConfigKind kind;
        const char* engineStored;
        const char* vehicleStored;
    };
    // paths[0] is the test path in each case; the vehicle path is stored only when a vehicle file
    // is written, and the engine path whenever its file exists.
    const Case cases[] = {
        {ConfigKind::Test, "Big.CFG", ""},
        {ConfigKind::Engine, "Big.CFG", ""},
        {ConfigKind::Vehicle, "Big.CFG", "Car.CFG"},
    };
    for (const Case& c : cases) {
        f.ws.current.enginePath = engine;
        f.ws.current.vehiclePath = vehicle; // not written yet
        // parseConfig reads the text back with the current spec layout, so the stored path lines
        // can be inspected.
        const ConfigFile file =
            parseConfig(configFileText(f.ws, c.kind), c.kind, f.ws.current.specs.layout());
        EXPECT_EQ(f.ws.current.testPath, file.paths[0]);
        EXPECT_EQ(c.vehicleStored, splitPath(file.paths[1]).fileName) << static_cast<int>(c.kind);
        EXPECT_EQ(c.engineStored, splitPath(file.paths[2]).fileName) << static_cast<int>(c.kind);
    }

    // Read back, a missing file's path is what the file held: nothing is made up for it.
    std::string old = f.home.file("kvldata/A/Old.CFG");
    // The old file names a vehicle file that does not exist; reading must keep that path as the
    // file held it.
    f.ws.current.vehiclePath = "C:\\KV\\Vehicle\\Gone";
    writeBytes(old, encodeConfig(f.ws.current, ConfigKind::Test, f.ws.appType, false));
    WorkspaceFixture g;
    ASSERT_TRUE(readConfigFile(g.ws, ConfigKind::Test, ReadPurpose::Open, old).ok());
    EXPECT_EQ("C:\\KV\\Vehicle\\Gone", g.ws.current.vehiclePath);
    EXPECT_EQ(engine, g.ws.current.enginePath);
}

TEST(ConfigFile, SavingUnderANewNameTakesTheDataAndLapFilesAlong) {
    WorkspaceFixture f;
    std::string old = f.home.file("kvldata/A/Run1.CFG");
    writeBytes(old, "");
    // A data file with a lower-case name still counts as the test's; it is carried to the new
    // folder as Run2.DAT, and the .LAP file is carried along too.
    writeBytes(f.home.file("kvldata/A/run1.dat"), "samples");
    writeBytes(f.home.file("kvldata/A/Run1.LAP"), " 0 \r\n");
    f.ws.current.testPath = old;
    std::filesystem::create_directories(f.home.path() / "kvldata" / "B");
    std::string target = f.home.file("kvldata/B/Run2.CFG");
    ASSERT_TRUE(writeConfigFile(f.ws, ConfigKind::Test, WriteMode::ChosenPath, target));
    EXPECT_EQ("samples", readBytes(f.home.file("kvldata/B/Run2.DAT")));
    EXPECT_EQ(" 0 \r\n", readBytes(f.home.file("kvldata/B/Run2.LAP")));
    EXPECT_EQ(target, f.ws.current.testPath);
    // The new path is stored inside the written file, not only in the workspace.
    EXPECT_EQ(target, lineOf(readBytes(target), 1 + 1501 + 149 * 4 + 3 * 2 + 1));
}

TEST(ConfigFile, AWriteThatFailsReportsTheFolderAndTheErrorNumber) {
    WorkspaceFixture f;
    f.ws.current.testPath = f.home.file("kept.CFG");
    std::string target = f.home.file("no-such-folder/T.CFG");
    // A missing target folder gives the folder message, then a second message with the error
    // number, and the current test keeps its old path.
    f.dialogs.expect("Can't find this folder (directory):\n" + f.home.file("no-such-folder"));
    f.dialogs.expect("Error number: ");
    EXPECT_FALSE(writeConfigFile(f.ws, ConfigKind::Test, WriteMode::ChosenPath, target));
    EXPECT_EQ(f.home.file("kept.CFG"), f.ws.current.testPath);
}

TEST(ConfigFile, ATestThatCannotGoIntoTheExamplesGoesToMyTests) {
    WorkspaceFixture f;
    // A file where the folder should be makes the examples folder unwritable even for root.
    writeBytes(f.home.file("kvldata/EXAMPLES"), "");
    // A write aimed at the examples folder that cannot be made there lands in My-Tests under
    // kvldata instead, and the test path follows it.
    ASSERT_TRUE(writeConfigFile(f.ws, ConfigKind::Test, WriteMode::ChosenPath,
                                f.home.file("kvldata/EXAMPLES/T.CFG")));
    EXPECT_EQ(f.home.file("kvldata/My-Tests/T.CFG"), f.ws.current.testPath);
    EXPECT_FALSE(readBytes(f.home.file("kvldata/My-Tests/T.CFG")).empty());
}

TEST(ConfigFile, EveryTruncationOfATestIsReadWithoutHarm) {
    WorkspaceFixture f;
    fillTest(f.ws.current);
    std::string whole = configFileText(f.ws, ConfigKind::Test);
    std::string path = f.home.file("T.CFG");
    WorkspaceFixture g;
    // Any message may appear while damaged files are read.
    g.dialogs.allowAny();
    // Every cut inside the first line and the blocks; a step through the long spec area.
    for (std::size_t cut = 0; cut <= whole.size();
         cut += (cut < 40 || cut > whole.size() - 400) ? 1 : 13) {
        writeBytes(path, whole.substr(0, cut));
        ConfigReadResult r = readConfigFile(g.ws, ConfigKind::Test, ReadPurpose::Open, path);
        // A cut file may fail to read; when a read succeeds, the test path must be the file just
        // read.
        if (r.ok()) {
            EXPECT_EQ(path, g.ws.current.testPath);
        }
    }
    // After all the cuts, the whole file still reads and gives back every comment block.
    writeBytes(path, whole);
    ASSERT_TRUE(readConfigFile(g.ws, ConfigKind::Test, ReadPurpose::Open, path).ok());
    EXPECT_EQ(f.ws.current.texts, g.ws.current.texts);
}

// Lines 2..37 of an older test; `v` 1 for a 3-channel logger, 2 for a 4-channel one.
std::string olderFile(int v, const std::string& dataType) {
    LineWriter w;
    // The older format's magic line; seven comment lines follow it.
    w.line("KVL1100CFG-ORV");
    const char* comments[] = {"First line", "", "Second line", "", "", "", ""};
    for (const char* c : comments)
        w.line(c);
    w.line("3200"); // 9 weight
    w.line("7.5");  // 10 -> vehicle 7
    w.line("0.38"); // 11 -> vehicle 6
    w.line("105");  // 12
    w.line("13.2"); // 13
    w.line("14.0"); // 14
    w.line("C");    // 15 clutch
    w.line("");     // 16
    w.line("F");    // 17 front drive
    for (const char* g : {"2.6", "1.9", "1.5", "0", "0", "0"})
        w.line(g);                   // 18..23
    w.line("");                      // 24
    w.line(dataType);                // 25
    w.line("8");                     // 26 cylinders
    w.line("4");                     // 27 stroke
    w.line("Driveshaft, 2 Magnets"); // 28
    w.line("Not Being Used");        // 29
    if (v == 1)
        w.line("Y");
    else
        w.line("Wheel, 1 Magnet"); // 30
    std::vector<std::string> weather = {"N", "29.92", "75", "50", "600"};
    // The 4-channel file has one blank line before the weather values, which moves them down one
    // line.
    for (int i = 0; i < v - 1; ++i)
        w.line("");
    for (const auto& x : weather)
        w.line(x);
    // Blank lines pad the file until it has 37 lines.
    while (LineReader(w.bytes()).list(100).size() < 37)
        w.line("");
    return w.bytes();
}

TEST(ConfigFile, EveryTruncationOfAnEngineVehicleOrOlderFileIsReadWithoutHarm) {
    WorkspaceFixture f;
    fillTest(f.ws.current);
    const std::string files[] = {configFileText(f.ws, ConfigKind::Engine),
                                 configFileText(f.ws, ConfigKind::Vehicle),
                                 olderFile(2, "Drag Race")};
    const ConfigKind kinds[] = {ConfigKind::Engine, ConfigKind::Vehicle, ConfigKind::Test};
    std::string path = f.home.file("CUT");
    for (int k = 0; k < 3; ++k) {
        WorkspaceFixture g;
        g.dialogs.allowAny();
        // Every prefix of the file, from empty to whole, is read; only the whole file must
        // succeed.
        for (std::size_t cut = 0; cut <= files[k].size(); ++cut) {
            writeBytes(path, files[k].substr(0, cut));
            readConfigFile(g.ws, kinds[k], ReadPurpose::Open, path);
        }
        ASSERT_TRUE(readConfigFile(g.ws, kinds[k], ReadPurpose::Open, path).ok()) << k;
    }
}

TEST(OlderConfigFile, ConvertsTheFixedLinesIntoTheCurrentTest) {
    for (int v : {1, 2}) {
        WorkspaceFixture f;
        // A row left from the test open before; the older-file reader must clear it.
        f.ws.current.channels[6].dataName = "from the test open before";
        std::string path = f.home.file("OLD.CFG");
        writeBytes(path, olderFile(v, "Drag Race"));
        ASSERT_TRUE(readConfigFile(f.ws, ConfigKind::Test, ReadPurpose::Open, path).ok()) << v;
        const TestRecord& t = f.ws.current;
        // Empty comment lines are dropped and the rest are joined with CRLF, with no CRLF after
        // the last.
        EXPECT_EQ("First line\r\nSecond line", t.texts.testComments);
        EXPECT_EQ("3200", t.specValue(section::Vehicle, 0));
        EXPECT_EQ("7.5", t.specValue(section::Vehicle, 7));
        EXPECT_EQ("0.38", t.specValue(section::Vehicle, 6));
        EXPECT_EQ("1", t.specValue(section::Vehicle, 4)); // front drive
        EXPECT_EQ("0", t.specValue(section::Vehicle, 9)); // clutch
        EXPECT_EQ("3", t.specValue(section::Vehicle, 8)); // three gears above 0
        EXPECT_EQ("2.6", t.specValue(section::Vehicle, 11));
        EXPECT_EQ("3", t.specValue(section::TestConditions, 0)); // weather not read
        EXPECT_EQ("29.92", t.specValue(section::TestConditions, 1));
        EXPECT_EQ("600", t.specValue(section::TestConditions, 4));
        EXPECT_EQ("0", t.specValue(section::TestConditions, 7));
        // The logger setting follows the file's layout: 0 for the 3-channel file, 1 for the
        // 4-channel one.
        EXPECT_EQ(v == 1 ? "0" : "1", t.specValue(section::Logger, 0));
        EXPECT_EQ("-1", t.specValue(section::Engine, 0)); // a list choice not in the file
        EXPECT_EQ("8 Cylinder,  4 Stroke", t.channels[1].sensorCalibration);
        EXPECT_EQ("Chnl #2", t.channels[2].dataName);
        EXPECT_EQ(1, t.channels[2].used);
        EXPECT_EQ(0, t.channels[3].used);
        EXPECT_EQ(v == 2 ? "Wheel, 1 Magnet" : "", t.channels[4].sensorCalibration);
        EXPECT_EQ("", t.channels[6].dataName);
        EXPECT_EQ(path, t.testPath);
    }
}

TEST(OlderConfigFile, ARoadCourseFileAsksFirstAndBecomesACustomRun) {
    WorkspaceFixture f;
    std::string path = f.home.file("OLD.CFG");
    writeBytes(path, olderFile(1, "Road Course"));
    // A Road Course data type is asked about before conversion; Yes makes TestConditions 7 hold 4,
    // while No declines and leaves the open test's path alone.
    f.dialogs.expect("This version of Korvalog Analyzer can NOT reliably analyze this type of "
                     "file:\n\n    Road Course\n\nThe Test/Race type will be converted to:",
                     Answer::Yes);
    ASSERT_TRUE(readConfigFile(f.ws, ConfigKind::Test, ReadPurpose::Open, path).ok());
    EXPECT_EQ("4", f.ws.current.specValue(section::TestConditions, 7));

    WorkspaceFixture g;
    g.ws.current.testPath = "/open.CFG";
    g.dialogs.expect("Road Course", Answer::No);
    EXPECT_TRUE(readConfigFile(g.ws, ConfigKind::Test, ReadPurpose::Open, path).declined);
    EXPECT_EQ("/open.CFG", g.ws.current.testPath);
}

TEST(OlderConfigFile, ACutShortOrUnknownOlderFileIsNotUsed) {
    WorkspaceFixture f;
    std::string path = f.home.file("OLD.CFG");
    std::string whole = olderFile(1, "Drag");
    // Half an older file is refused as not ours, with the same message a foreign file gets.
    writeBytes(path, whole.substr(0, whole.size() / 2));
    f.dialogs.expectExactly(kNotOurFileMessage);
    EXPECT_EQ(kNotOurFile,
              readConfigFile(f.ws, ConfigKind::Test, ReadPurpose::Open, path).validFile);
    // A different older magic line on its own is refused with kOlderFileRefused, yet shows the
    // same message.
    writeBytes(path, "KVL0900CFG-ORV\r\n");
    f.dialogs.expectExactly(kNotOurFileMessage);
    EXPECT_EQ(kOlderFileRefused,
              readConfigFile(f.ws, ConfigKind::Test, ReadPurpose::Open, path).validFile);
}

} // namespace
} // namespace kvl
