// The screens where the user sets the graph's scales, colours, titles and printed comments.

#include "graphs/graph_colours_screen.hpp"
#include "graphs/graph_comments_screen.hpp"
#include "graphs/graph_scales_screen.hpp"
#include "graphs/graph_titles_screen.hpp"

#include "base/lines.hpp"
#include "base/text.hpp"
#include "library/preferences.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kvl {
namespace {

namespace fs = std::filesystem;

// Members are initialised in declaration order, so f and scales exist before screen is built from
// f.ws and scales. With no arguments, the screen opens for group 0 without dyno.
struct ScalesFixture {
    explicit ScalesFixture(std::optional<int> group = 0, bool dyno = false)
        : screen(f.ws, scales, group, dyno) {}
    testing::WorkspaceFixture f;
    ScaleSettings scales;
    GraphScalesScreen screen;
};

// Typing and then leaving a field keeps only the number: "  6500rpm" shows as "6500". leaveField
// returns true only when no warning was raised. An empty field passes without a warning, and so
// does -10000 in item 5.
TEST(GraphScales, FieldCheckRewritesTheNumberAndWarnsOutsideTheBounds) {
    struct Case {
        int item;
        std::string typed;
        std::string shown;   // the field afterwards
        std::string warning; // empty: none
    };
    const Case cases[] = {
        {0, "31000", "31000",
         "Max RPM you entered = 31000.  Value must be between  0 and  30000 ."},
        {3, "-101", "-101",
         "Min Recorded (Y) Data you entered = -101.  Value must be between -100 and  10000 ."},
        {8, "100001", "100001",
         "Max Distance, ft you entered = 100001.  Value must be between -10000 and  100000 ."},
        {0, "  6500rpm", "6500", ""},
        {5, "-10000", "-10000", ""},
        {1, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ScalesFixture s;
        // expectExactly queues the single warning, titled "Warning" and answered Ok. dialogs.done
        // then proves the warning was used, and for the cases with no warning it proves that
        // nothing popped up.
        if (!c.warning.empty()) s.f.dialogs.expectExactly(c.warning, Answer::Ok, "Warning");
        s.screen.setText(c.item, c.typed);
        EXPECT_EQ(c.warning.empty(), s.screen.leaveField(c.item));
        EXPECT_EQ(c.shown, s.screen.text(c.item));
        EXPECT_TRUE(s.f.dialogs.done());
    }
}

// Opening clears userScales on the settings, yet the screen still starts in User mode. Some maxima
// are raised: a maximum of 5.25 over a minimum of 5 shows as 5.5, and 100 over 95 shows as 105.
TEST(GraphScales, OpeningRaisesMaximaTooCloseAndClearsTheUserScales) {
    testing::WorkspaceFixture f;
    ScaleSettings scales;
    scales.userScales = true;
    scales.items = {2000, 2000, 3, 1, 5.25, 5, 9, 0, 100, 95, 7, 1};
    GraphScalesScreen screen(f.ws, scales, 1, false);
    EXPECT_FALSE(scales.userScales);
    EXPECT_EQ(ScaleMode::User, screen.mode()); // as the graph had it
    EXPECT_EQ("2000.1", screen.text(0));
    EXPECT_EQ("6", screen.text(2));
    EXPECT_EQ("5.5", screen.text(4));
    EXPECT_EQ("9", screen.text(6)); // the y groups keep theirs
    EXPECT_EQ("105", screen.text(8));
    // Only the group passed in, group 1 here, is enabled while in User mode, and switching to
    // Automatic disables it as well.
    EXPECT_TRUE(screen.groupEnabled(1));
    EXPECT_FALSE(screen.groupEnabled(0));
    screen.setMode(ScaleMode::Automatic);
    EXPECT_FALSE(screen.groupEnabled(1));
}

// Each expected message is either the full dialog text or its leading part. A failing check makes
// ok return false and leaves userScales false. The required gaps, as the messages give them, are
// 500 RPM, .5 and .1 units of Y data, 1 second and 10 feet.
TEST(GraphScales, OkInUserModeChecksOnlyTheGraphsGroup) {
    struct Case {
        std::optional<int> group;
        std::vector<std::pair<int, std::string>> typed;
        std::string message; // empty: the checks pass
    };
    const Case cases[] = {
        {0,
         {{0, "3000"}, {1, "2800"}},
         "Max RPM = 3000\nMin RPM = 2800\n\nMax RPM must be at least 500 RPM greater than Min RPM"},
        {0,
         {{2, "10"}, {3, "9.8"}},
         "Max Recorded (Y) Data = 10\nMin Recorded (Y) Data = 9.8\n\nMax Recorded (Y) Data must "
         "be at least .5 units of Y data greater than Min Recorded (Y) Data"},
        {1,
         {{4, "5"}, {5, "4.5"}},
         "Max Time, sec = 5\nMin Time, sec = 4.5\n\nMax Time, sec must be at least 1 second "
         "greater than Min Time, sec"},
        {1,
         {{6, "1"}, {7, "0.95"}},
         "Max Y Data = 1\nMin Y Data = 0.95\n\nMax Y Data must be at least .1  greater than Min Y "
         "Data"},
        {2,
         {{8, "100"}, {9, "95"}},
         "Max Distance, ft = 100\nMin Distance, ft = 95\n\nMax Distance, ft must be at least 10 "
         "feet greater than Min Distance, ft"},
        // The first failing check is the one told.
        {0, {{0, "3000"}, {1, "2800"}, {2, "1"}, {3, "1"}}, "must be at least 500 RPM"},
        // A time graph ignores the other groups however wrong they are.
        {1, {{0, "100"}, {1, "2800"}, {8, "0"}, {9, "500"}, {4, "20"}, {5, "2"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ScalesFixture s(c.group);
        s.screen.setMode(ScaleMode::User);
        for (const auto& [item, text] : c.typed)
            s.screen.setText(item, text);
        if (!c.message.empty()) s.f.dialogs.expect(c.message);
        // For the time-graph case, items 0, 1, 8 and 9 break their rules, yet ok still passes,
        // because only group 1's items are checked.
        EXPECT_EQ(c.message.empty(), s.screen.ok());
        EXPECT_EQ(c.message.empty(), s.scales.userScales);
        EXPECT_TRUE(s.f.dialogs.done());
        // Only the passing case types 20 into item 4, so the stored value is checked just there,
        // which shows that ok writes the fields back into scales.
        if (c.message.empty()) {
            EXPECT_DOUBLE_EQ(20, s.scales.items[4]);
        }
    }
}

// Here the minimum RPM is typed above the maximum, yet ok succeeds, because Automatic mode skips
// the spacing checks.
TEST(GraphScales, AutomaticModeClosesWithoutChecksAndStoresTheFields) {
    ScalesFixture s(0);
    s.screen.setText(0, "1000");
    s.screen.setText(1, "2000");
    s.screen.setText(10, "");
    EXPECT_TRUE(s.screen.ok());
    EXPECT_FALSE(s.scales.userScales);
    EXPECT_DOUBLE_EQ(1000, s.scales.items[0]);
    EXPECT_DOUBLE_EQ(1000, s.scales.items[10]); // an empty field keeps its value
}

// scaleGroup maps an x axis and the dyno switch to a scale group; the speed axes on a dyno map to
// none. With no group, User mode has nothing to check, so ok passes while userScales stays false.
TEST(GraphScales, DynoHidesTheDistanceGroupAndItsSpeedAxesHaveNone) {
    EXPECT_EQ(2, scaleGroup(XAxis::Distance, false));
    EXPECT_EQ(std::nullopt, scaleGroup(XAxis::Mph, true));
    EXPECT_EQ(std::nullopt, scaleGroup(XAxis::Kph, true));
    EXPECT_EQ(0, scaleGroup(XAxis::Rpm, true));
    ScalesFixture s(std::nullopt, true);
    EXPECT_FALSE(s.screen.showsDistance());
    s.screen.setMode(ScaleMode::User);
    EXPECT_TRUE(s.screen.ok());
    EXPECT_FALSE(s.scales.userScales);
}

TEST(GraphScales, SavedSettingsRoundTripAndOverwriteAsks) {
    ScalesFixture s;
    s.screen.setText(0, "7500");
    s.f.dialogs.expectInput("Under what name should these current Scale Settings be saved?",
                            "Track A");
    // The typed name becomes the file name inside the Scales folder of the home directory.
    s.screen.save();
    const fs::path file = s.f.home.path() / "Scales" / "Track A";
    ASSERT_TRUE(fs::exists(file));
    // An existing name: No asks again, a refused name asks again, empty gives up.
    s.f.dialogs.expectInput("Under what name", "track a")
        .expectExactly("This name:\n\n      track a\n\nAlready exists.  Do you want to use this "
                       "name anyway and overwrite the current Scale Settings saved to this name?",
                       Answer::No, "Name Already Exists")
        .expectExactly("Try entering a different name.")
        .expectInput("Under what name", "a/b")
        .expect("The program can not use this name.")
        .expectInput("Under what name", " ");
    s.screen.save();
    EXPECT_TRUE(s.f.dialogs.done());

    // Field 0 is changed first, so restoring 7500 is visible. Field 1 comes back as 2000, the
    // value it held when the settings were saved.
    s.screen.setText(0, "9000");
    s.screen.openSavedList(SavedListUse::Use);
    EXPECT_EQ(std::vector<std::string>{"Track A"}, s.screen.savedNames());
    s.f.dialogs.expectExactly(
        "Use the scales saved under the name:\n\n      Track A\n\nAnswer Yes and the current "
        "scale settings will be overwritten by these saved settings.",
        Answer::Yes, "Use Settings From Track A?");
    s.screen.clickSaved("Track A");
    EXPECT_EQ("7500", s.screen.text(0));
    EXPECT_EQ("2000", s.screen.text(1));

    // Each click in Delete mode asks for confirmation. No keeps the file and Yes removes it.
    s.screen.openSavedList(SavedListUse::Delete);
    s.f.dialogs.expectExactly("Delete the scales saved under the name:\n\n      Track A\n",
                              Answer::No, "Delete Settings From Track A?");
    s.screen.clickSaved("Track A");
    EXPECT_TRUE(fs::exists(file));
    s.f.dialogs.expect("Delete the scales", Answer::Yes);
    s.screen.clickSaved("Track A");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(s.f.dialogs.done());
}

TEST(GraphScales, DamagedSavedFileIsToldAndLeavesTheFields) {
    // There are two damaged contents: three short CRLF lines, and eleven bare newlines followed by
    // "x". Either one produces the corruption message and leaves field 0 at its default 8000.
    for (const std::string& bytes : {std::string("1\r\n2\r\n3\r\n"), std::string(11, '\n') + "x"}) {
        ScalesFixture s;
        fs::create_directories(s.f.home.path() / "Scales");
        std::ofstream(s.f.home.path() / "Scales" / "Bad", std::ios::binary) << bytes;
        s.screen.openSavedList(SavedListUse::Use);
        s.f.dialogs.expect("Use the scales", Answer::Yes)
            .expectExactly("Scales saved to 'Bad' seem to be corrupted and can not be Opened.");
        s.screen.clickSaved("Bad");
        EXPECT_EQ("8000", s.screen.text(0));
        EXPECT_TRUE(s.f.dialogs.done());
    }
}

// --- colours

TEST(GraphColours, UserColoursReplaceTheStandardRuleWhileSwitchedOn) {
    Preferences p;
    // The table is indexed by column and then by curve. The checks below show that column 0 serves
    // Black, column 1 White and column 2 Grey. Column 1 holds k % 16, so curve 3 reads its third
    // code, 2.
    for (int k = 0; k < kColourCurves; ++k) {
        p.userColourTable[0][static_cast<std::size_t>(k)] = 1;
        p.userColourTable[1][static_cast<std::size_t>(k)] = k % 16;
        p.userColourTable[2][static_cast<std::size_t>(k)] = 2;
    }
    // With useUserColours off, userCurveColours gives nothing, and the standard colour rule
    // applies.
    EXPECT_EQ(std::nullopt, userCurveColours(p, BackColour::White));
    p.useUserColours = 1;
    const auto white = userCurveColours(p, BackColour::White);
    ASSERT_TRUE(white);
    EXPECT_EQ(2, curveColour(3, BackColour::White, &*white)); // the White column's third code
    EXPECT_EQ(2, (*userCurveColours(p, BackColour::Grey))[0]);
    EXPECT_EQ(1, (*userCurveColours(p, BackColour::Black))[29]);
}

// backChoice 1 is White and chooseBack(0) picks Black. The codes shown are always those of the
// chosen back colour's column in the preferences.
TEST(GraphColours, ScreenShowsEachBackColoursCodesAndOkStoresThem) {
    testing::WorkspaceFixture f;
    f.ws.preferences.userColourTable[0][2] = 4;
    f.ws.preferences.userColourTable[1][2] = 5;
    BackColour back = BackColour::White;
    GraphColoursScreen screen(f.ws, back);
    EXPECT_EQ(1, screen.backChoice());
    EXPECT_EQ(15, screen.sampleBack());
    EXPECT_EQ(5, screen.code(2));
    EXPECT_EQ("Line 1", GraphColoursScreen::fieldLabel(0));
    // Fields take codes only while the user's colours are on.
    screen.focusField(2);
    // Clicking a sample while user colours are off leaves the focused field at 5.
    screen.clickSample(9);
    EXPECT_EQ(5, screen.code(2));
    screen.setUserColours(true);
    screen.clickSample(9);
    EXPECT_EQ(9, screen.code(2));
    screen.chooseBack(0);
    EXPECT_EQ(0, screen.sampleBack());
    EXPECT_EQ(4, screen.code(2)); // the Black column, the unsaved edit gone
    // loadDefaults fills the fields from curveColourTable for the current back colour, and nothing
    // reaches the preferences until ok is called.
    screen.loadDefaults();
    EXPECT_EQ(curveColourTable(BackColour::Black)[2], screen.code(2));
    EXPECT_EQ(4, f.ws.preferences.userColourTable[0][2]); // not stored yet
    screen.setCode(2, 12);
    // ok stores the back colour, the column's codes, and useUserColours set to 1.
    screen.ok();
    EXPECT_EQ(BackColour::Black, back);
    EXPECT_EQ(12, f.ws.preferences.userColourTable[0][2]);
    EXPECT_EQ(1, f.ws.preferences.useUserColours);
    // Written as the preferences screen writes them.
    testing::WorkspaceFixture reread;
    reread.ws.programFolder = f.ws.programFolder;
    readPreferences(reread.ws);
    EXPECT_EQ(1, reread.ws.preferences.useUserColours);
    EXPECT_EQ(12, reread.ws.preferences.userColourTable[0][2]);
}

// --- titles

StandardTitles twoOverlays() {
    return {"Engine RPM, Oil Press (psi)",
            {"Run 1   TEST1", "Lap 2   A Rather Long Test Name"},
            {{"RPM", "Oil Press x 10"}, {"RPM", "Oil Press x 10"}}};
}

// The list has one line for the title, one for each group and one for each item; here that makes
// seven. Standard text that is too long is cut and ends in "...". The new text sits in its own
// column, and every line is padded to 51 characters. choose(4) selects the Grp 2 line.
TEST(GraphTitles, ListLinesArePaddedColumns) {
    EditedTitles titles;
    GraphTitlesScreen screen(titles, twoOverlays(), {});
    screen.choose(4);
    screen.setNewText("second test");
    const std::vector<std::string> lines = screen.lines();
    ASSERT_EQ(7u, lines.size());
    const std::vector<std::string> expected = {
        "Title:   Engine RPM, Oil ...                       ",
        "Grp 1:   Run 1   TEST1                             ",
        " Itm 1:  RPM                                       ",
        " Itm 2:  Oil Press x 10                            ",
        "Grp 2:   Lap 2   A Rather...  second test          ",
        " Itm 1:  RPM                                       ",
        " Itm 2:  Oil Press x 10                            ",
    };
    EXPECT_EQ(expected, lines);
    for (const std::string& line : lines)
        EXPECT_EQ(51u, line.size());
}

// The new title text is cut to 40 characters and an overlay label to 22. Stepping before the first
// entry or past the last one beeps instead of moving.
TEST(GraphTitles, EditingMovesWithBeepsAndCancelRestoresEverything) {
    EditedTitles titles;
    titles.title = "Old title";
    int beeps = 0;
    GraphTitlesScreen screen(titles, twoOverlays(), [&beeps] { ++beeps; });
    EXPECT_EQ("Engine RPM, Oil Press (psi)", screen.standardText());
    EXPECT_EQ("Old title", screen.newText());
    screen.setNewText(std::string(50, 'T'));
    EXPECT_EQ(40u, screen.newText().size());
    screen.previous();
    EXPECT_EQ(1, beeps);
    screen.next();
    screen.setNewText(std::string(30, 'g'));
    EXPECT_EQ(22u, titles.overlayLabels[0].size());
    screen.next();
    screen.copyStandard();
    EXPECT_EQ("RPM", titles.curveLabels[0][0]);
    // Starting from entry 2, four of the five nexts reach entry 6, and the fifth beeps, which
    // brings the beep count to 2.
    for (int k = 0; k < 5; ++k)
        screen.next();
    EXPECT_EQ(6, screen.current());
    EXPECT_EQ(2, beeps);
    screen.blankNew();
    screen.copyAllStandard();
    // The standard overlay text is cut to 22 characters, which gives "Lap 2   A Rather Long ".
    EXPECT_EQ("Lap 2   A Rather Long ", titles.overlayLabels[1]);
    // cancel puts titles back as they were when the screen opened: the old title, empty labels and
    // on false. Later edits still act on titles.
    screen.cancel();
    EXPECT_EQ("Old title", titles.title);
    EXPECT_EQ((std::vector<std::string>{"", ""}), titles.overlayLabels);
    EXPECT_EQ("", titles.curveLabels[0][0]);
    EXPECT_FALSE(titles.on);
    screen.blankAll();
    EXPECT_EQ("", titles.title);
    screen.useNew();
    EXPECT_TRUE(titles.on);
    screen.useStandard();
    EXPECT_FALSE(titles.on);
}

// --- printed comments

TEST(GraphComments, OverlaysTitlesAndCommentsOfThePrintedGraph) {
    testing::WorkspaceFixture f;
    f.ws.current.texts.testComments = "current test";
    PrintedGraphOptions printed;
    printed.dataTable = true;
    printed.testComments = true;
    EditedTitles titles;
    // Opening clears printed.dataTable. The caption counts the overlays passed in.
    GraphCommentsScreen screen(f.ws, printed, titles, {"Run 1   TEST1", "Run 2   OTHER"},
                               {"current test", "other test"});
    EXPECT_FALSE(printed.dataTable);
    EXPECT_EQ(" 2 Graph Data Sets  ", screen.caption());
    // Standard titles: lower case and fixed.
    EXPECT_EQ("run 1   test1", screen.titleText());
    f.dialogs.expectExactly(GraphCommentsScreen::kStandardTitlesFixed);
    // Clicking a standard title only shows the fixed notice. Text typed afterwards is ignored
    // until the alternative titles are switched on, and switching them on also sets titles.on.
    screen.clickTitle();
    screen.setTitleText("changed");
    EXPECT_EQ("run 1   test1", screen.titleText());
    screen.setAltTitles(true);
    EXPECT_TRUE(titles.on);
    screen.setTitleText("My run");
    EXPECT_EQ("My run", titles.overlayLabels[0]);
    // The first overlay's comment is the current test's; the first edit introduces it.
    f.dialogs.expect("current test's own comment");
    screen.setComment("edited here");
    EXPECT_EQ("edited here", f.ws.current.texts.testComments);
    EXPECT_TRUE(f.ws.current.testChanged);
    screen.chooseOverlay(1);
    EXPECT_EQ("other test", screen.comment());
    screen.setComment("second");
    // A later overlay's comment goes into printed.overlayComments, where it is the only entry
    // here.
    EXPECT_EQ((std::vector<std::string>{"second"}), printed.overlayComments);
    EXPECT_EQ("run 2   other", screen.titleText());
    EXPECT_TRUE(f.dialogs.done());
}

TEST(GraphComments, SwitchedOffItemsAreGreyAndFixed) {
    testing::WorkspaceFixture f;
    PrintedGraphOptions printed;
    EditedTitles titles;
    GraphCommentsScreen screen(f.ws, printed, titles, {"Run 1   T"}, {""});
    int saved = 0;
    f.ws.saveProgramSettings = [&saved] { ++saved; };
    // All three items start switched off in default options, which makes them grey and not
    // editable.
    for (PrintedItem item :
         {PrintedItem::TestSummaries, PrintedItem::TestComments, PrintedItem::GraphComment}) {
        EXPECT_FALSE(screen.editable(item));
        EXPECT_EQ(8, screen.labelColour(item));
    }
    EXPECT_EQ(8, screen.textColour(PrintedItem::TestSummaries));
    EXPECT_EQ(7, screen.textColour(PrintedItem::GraphComment));
    // The graph comment text is taken only after the item is included.
    screen.setGraphComment("ignored");
    EXPECT_EQ("", printed.graphCommentText);
    screen.setIncluded(PrintedItem::GraphComment, true);
    EXPECT_TRUE(printed.graphComment);
    EXPECT_EQ(0, screen.textColour(PrintedItem::GraphComment));
    screen.setGraphComment("on the graph");
    EXPECT_EQ("on the graph", printed.graphCommentText);
    // ok saves through the workspace's saveProgramSettings callback, and it does so exactly once
    // here.
    screen.ok();
    EXPECT_EQ(1, saved);
}

} // namespace
} // namespace kvl
