#include "app/program.hpp"
#include "app/program_config.hpp"
#include "formats/spec_numbers.hpp"
#include "library/history.hpp"
#include "library/history_screen.hpp"

#include "support/program_fixture.hpp"
#include "support/scripted_dialogs.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

using testing::readBytes;
using testing::writeBytes;

using Home = testing::ProgramFixture;

void fill(Home& h) {
    h.program.config.reserved = {"", ""};
    h.program.config.beginnerLevel = 0;
    h.program.config.firstSettings[3] = -7;
    h.program.config.thirdSettings[8] = 9;
    h.program.config.graphView.printed.graphCommentText = "Line one\r\n-9999\r\nLine three";
    h.program.config.windowHeight = 700;
    h.program.config.graphView.scales.items[0] = 7500.5;
    h.program.config.graphView.scales.items[7] = -12;
    h.program.config.graphView.printed.testComments = true;
    h.program.config.print.orientation = PageOrientation::Landscape;
    h.program.config.print.report.switches[print_switch::UserDefined] = true;
    h.program.config.windowTop = 12;
    h.ws.history[0].path = "/lib/My-Tests/Pass 1.CFG";
    h.ws.history[0].title = "Pass 1";
    h.ws.history[0].keep = 1;
    h.ws.history[99].path = "C:\\Korv\\kvldata\\Shop\\Old.CFG";
    h.ws.history[99].sixtyFeet = "1.234";
    h.ws.history[99].marked = 1;
    h.ws.messageFlags[0] = 2;
    h.ws.messageFlags[39] = 1;
    h.ws.library.systemSaveDialog = 1;
    h.ws.library.lastTestFolder = "Shop";
    h.ws.library.driveFolders[3] = "/media/stick";
    h.ws.preferences.suspensionPaths = {"/opt/susp", "/opt/four"};
}

TEST(programConfig, RoundTripKeepsEveryValue) {
    Home a;
    fill(a);
    ASSERT_TRUE(saveProgramSettings(a.program));
    EXPECT_EQ("Shutdown OK\r\n", readBytes(a.home.path() / kShutdownMarker));
    std::string bytes = readBytes(a.home.path() / kConfigFileName);
    // Reserved values first, written empty.
    EXPECT_EQ(0u, bytes.find("\r\n\r\n0\r\n0\r\n0\r\n-7\r\n"));

    Home b;
    writeBytes(b.home.path() / kConfigFileName, bytes);
    ASSERT_TRUE(readProgramConfig(b.ws, b.program.config));
    EXPECT_EQ(a.ws.history, b.ws.history);
    EXPECT_EQ(a.ws.messageFlags, b.ws.messageFlags);
    EXPECT_EQ(1, b.ws.library.systemSaveDialog);
    EXPECT_EQ("Shop", b.ws.library.lastTestFolder);
    EXPECT_EQ(a.ws.library.driveFolders, b.ws.library.driveFolders);
    EXPECT_EQ(a.ws.preferences.suspensionPaths, b.ws.preferences.suspensionPaths);
    EXPECT_EQ(0, b.program.config.beginnerLevel);
    EXPECT_EQ(-7, b.program.config.firstSettings[3]);
    EXPECT_EQ(9, b.program.config.thirdSettings[8]);
    EXPECT_EQ(25, b.program.config.historyKept);
    EXPECT_EQ(700, b.program.config.windowHeight);
    EXPECT_EQ(12, b.program.config.windowTop);
    // The block keeps its lines; a line "-9999" inside it does not end it early.
    EXPECT_EQ("Line one\r\n-9999 \r\nLine three\r\n",
              b.program.config.graphView.printed.graphCommentText);
    EXPECT_EQ(a.program.config.graphView.scales, b.program.config.graphView.scales);
    EXPECT_TRUE(b.program.config.graphView.printed.testComments);
    EXPECT_FALSE(b.program.config.graphView.printed.testSummaries);
    EXPECT_EQ(a.program.config.print, b.program.config.print);
    EXPECT_EQ(bytes, programConfigText(b.ws, b.program.config));
}

// The file keeps a history entry's copy of the density altitude before that of the track length;
// files written by earlier versions hold them there too, so each must come back under its caption.
TEST(programConfig, HistoryKeepsTrackLengthAndDensityAltitudeApart) {
    Home a;
    a.ws.current.testPath = (a.home.path() / "Pass.CFG").string();
    a.ws.current.setSpecValue(section::TestConditions, test_spec::DensityAltitude, "2500");
    a.ws.current.setSpecValue(section::TestConditions, test_spec::TrackLength, "1320");
    updateHistory(a.ws, false);
    ASSERT_TRUE(saveProgramSettings(a.program));
    std::string bytes = readBytes(a.home.path() / kConfigFileName);
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(bytes.substr(at, end - at));
    // 12 settings, then the first entry's path, title, date, time, run count, run selection,
    // log-book run, win, track and event, data type, density altitude, track length.
    ASSERT_GT(lines.size(), 23u);
    EXPECT_EQ(a.ws.current.testPath, lines[12]);
    EXPECT_EQ("2500", lines[22]);
    EXPECT_EQ("1320", lines[23]);

    Home b;
    writeBytes(b.home.path() / kConfigFileName, bytes);
    ASSERT_TRUE(readProgramConfig(b.ws, b.program.config));
    HistoryScreen screen(b.ws, HistoryScreen::Purpose::Graph, "Main");
    const auto headings = HistoryScreen::headings();
    const auto row = screen.row(0);
    EXPECT_EQ("Trk Len", headings[HistoryScreen::TrackLength]);
    EXPECT_EQ("1320", row[HistoryScreen::TrackLength]);
    EXPECT_EQ("Dens Alt", headings[HistoryScreen::DensityAlt]);
    EXPECT_EQ("2500", row[HistoryScreen::DensityAlt]);
}

TEST(programConfig, AFileEndingEarlyKeepsTheRestAtTheirDefaults) {
    Home a;
    fill(a);
    ASSERT_TRUE(saveProgramSettings(a.program));
    std::string bytes = readBytes(a.home.path() / kConfigFileName);
    // Cut inside the history: after entry 0 and half of entry 1.
    std::size_t cut = 0;
    for (int line = 0; line < 12 + 17 + 8; ++line)
        cut = bytes.find("\r\n", cut) + 2;
    Home b;
    b.ws.messageFlags[5] = 1;
    b.ws.library.lastTestFolder = "kept";
    writeBytes(b.home.path() / kConfigFileName, bytes.substr(0, cut));
    ASSERT_TRUE(readProgramConfig(b.ws, b.program.config));
    EXPECT_EQ(a.ws.history[0], b.ws.history[0]);
    EXPECT_TRUE(b.ws.history[99].empty());
    EXPECT_EQ(1, b.ws.messageFlags[5]);
    EXPECT_EQ("kept", b.ws.library.lastTestFolder);
    EXPECT_EQ(0, b.program.config.beginnerLevel);
}

TEST(programConfig, DamagedValuesAreReportedOnceAndPassedOver) {
    Home h;
    std::string text = "\r\n\r\nx\r\n2\r\nzz\r\n";
    writeBytes(h.home.path() / kConfigFileName, text);
    h.dialogs.expectExactly(std::string(kConfigReadError) + "  13");
    ASSERT_TRUE(readProgramConfig(h.ws, h.program.config));
    EXPECT_EQ(0, h.program.config.firstSettings[0]);
    EXPECT_EQ(2, h.program.config.firstSettings[1]);

    Home none;
    EXPECT_FALSE(readProgramConfig(none.ws, none.program.config)); // a first start: no message
}

// Damage of any kind: the reader stays within the file, keeps every value in its range and
// reports the first fault once.
TEST(programConfig, AWildlyDamagedFileIsReadWithoutHarm) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    Home fresh;
    const std::string written = programConfigText(fresh.ws, fresh.program.config);
    const std::string beforeBlock = written.substr(0, written.find("\r\n-9999\r\n") + 2);
    std::string huge(3, '\n');
    for (int i = 0; i < 400; ++i)
        huge += "1e300\r\n-1e300\r\n";
    const Case cases[] = {
        {"zeros", std::string(5000, '\0')},
        {"huge numbers", huge},
        {"no line ends", std::string(20000, '7')},
        {"block never ended", std::string(1700, '\n') + "text\r\nmore\r\n"},
        // The block's last line is a lone CR: once written back as a blank line, then dropped.
        {"block ended by a lone carriage return", beforeBlock + "text\r\n\r\r\n"},
    };
    for (const Case& c : cases) {
        Home h;
        writeBytes(h.home.path() / kConfigFileName, c.bytes);
        h.dialogs.allowAny();
        EXPECT_TRUE(readProgramConfig(h.ws, h.program.config)) << c.name;
        for (int flag : h.ws.messageFlags)
            EXPECT_TRUE(flag >= 0 && flag <= 2) << c.name;
        for (const HistoryEntry& e : h.ws.history) {
            EXPECT_TRUE(e.keep == 0 || e.keep == 1) << c.name;
            EXPECT_TRUE(e.marked == 0 || e.marked == 1) << c.name;
        }
        // Written back, it reads the same: the damage does not spread.
        ASSERT_TRUE(writeProgramConfig(h.ws, h.program.config)) << c.name;
        std::string once = readBytes(h.home.path() / kConfigFileName);
        Home again;
        writeBytes(again.home.path() / kConfigFileName, once);
        EXPECT_TRUE(readProgramConfig(again.ws, again.program.config)) << c.name;
        ASSERT_TRUE(writeProgramConfig(again.ws, again.program.config)) << c.name;
        EXPECT_EQ(once, readBytes(again.home.path() / kConfigFileName)) << c.name;
    }
    // A folder in the file's place is no configuration: reported, nothing read, nothing removed.
    Home h;
    std::filesystem::create_directories(h.home.path() / kConfigFileName / "keep");
    h.dialogs.expect(kConfigReadError);
    EXPECT_FALSE(readProgramConfig(h.ws, h.program.config));
    EXPECT_TRUE(std::filesystem::exists(h.home.path() / kConfigFileName / "keep"));
}

} // namespace
} // namespace kvl
