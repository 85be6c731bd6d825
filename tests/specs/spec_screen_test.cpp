/*
 * Tests SpecScreen, the general screen that shows one section's specs as rows of numbers, lists,
 * free text, computed values and blocks. ScreenFixture writes its own screen text with four lines
 * per row: caption, help, upper limit and lower limit. It also writes two list files, each ending
 * with -9999, and builds a six-row layout over them. The tests go from open() through focus, type
 * and leave to store() or close(). They check the rows' texts, the stored specs, the range
 * warnings, focus movement, the testChanged flag, the save to the test's path and the order in
 * which hooks are called.
 */
#include "specs/spec_screen.hpp"

#include "base/lines.hpp"
#include "library/info_tips.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kvl {
namespace {

using testing::WorkspaceFixture;

constexpr int kSection = section::RaceDetails;

// Creates the folders first; binary mode writes the CRLF line ends exactly as given.
void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A screen of six rows over a screen text file and two list files of its own.
struct ScreenFixture : WorkspaceFixture {
    ScreenFixture() {
        // Only Count (upper limit 100.001, lower 0) and Barometer (15 to 32) have real limits. The
        // other rows' 0 and 0 go unchecked because those rows are lists, text or computed.
        writeFile(home.path() / "TEXT" / "helpT.txt", "Count\r\nHow many.\r\n100.001\r\n0\r\n"
                                                      "Barometer\r\nInches.\r\n32\r\n15\r\n"
                                                      "Side\r\nWhich side.\r\n0\r\n0\r\n"
                                                      "Note\r\nAnything.\r\n0\r\n0\r\n"
                                                      "Result\r\nComputed.\r\n0\r\n0\r\n"
                                                      "Length\r\nFeet.\r\n0\r\n0\r\n");
        // The list files are named by menu and spec number, matching the "Menu # 5, Spec # 2"
        // message shown when one is missing; the -9999 line closes each list.
        writeFile(home.path() / "COMBO" / "CMB5-2", "Left\r\nRight\r\n-9999\r\n");
        writeFile(home.path() / "COMBO" / "CMB5-5", "1320\r\n660\r\n-9999\r\n");
        layout.title = "Test Screen";
        layout.section = kSection;
        // The backslash separator is kept as the layout gives it; the screen finds the file under
        // the fixture's home.
        layout.textFile = "TEXT\\helpT.txt";
        layout.rows = {row(0, RowInput::Number),   row(1, RowInput::Number),
                       row(2, RowInput::List),     row(3, RowInput::Text),
                       row(4, RowInput::Computed), row(5, RowInput::List)};
        // Row 3 stores at most five characters, so typed text is clipped when stored (see "long
        // ").
        layout.rows[3].maxLength = 5;
        // Row 5 saves the chosen item's text, such as "660", instead of its position.
        layout.rows[5].storesText = true;
        // Gives close() a file to save to; tests that must not save use forNewTest.
        ws.current.testPath = home.file("T1.CFG");
    }
    // The "Own n" caption stays on screen when no screen text is found.
    static SpecRowLayout row(int spec, RowInput input) {
        SpecRowLayout r;
        r.spec = spec;
        r.input = input;
        r.caption = "Own " + std::to_string(spec);
        return r;
    }
    void set(int spec, const std::string& text) { ws.current.setSpecValue(kSection, spec, text); }
    const std::string& stored(int spec) const { return ws.current.specValue(kSection, spec); }

    SpecScreenLayout layout;
};

TEST(SpecScreen, OpensWithTheFilesCaptionsHelpAndListsAndFocusOnTheFirstEntry) {
    ScreenFixture f;
    f.set(2, "1");
    f.set(5, "660");
    SpecScreen screen(f.ws, f.layout);
    screen.open();
    EXPECT_EQ("Count", screen.row(0).caption);
    EXPECT_EQ("Inches.", screen.row(1).helpText);
    EXPECT_EQ(0, screen.focused());
    EXPECT_EQ("How many.", screen.helpText());
    // Row 2 stores a position, so "1" picks the second item; row 5 finds "660" by its text.
    EXPECT_EQ(1, screen.position(2));
    EXPECT_EQ(1, screen.position(5)) << "a list that stores its text finds the item by text";
    // The help text follows the focus, and clicking a caption also shows that row's help.
    screen.clickCaption(4);
    EXPECT_EQ("Computed.", screen.helpText());
    EXPECT_TRUE(f.dialogs.done());
}

TEST(SpecScreen, MissingFilesLeaveOwnCaptionsAndRefuseEveryNumber) {
    ScreenFixture f;
    std::filesystem::remove_all(f.home.path() / "TEXT");
    std::filesystem::remove(f.home.path() / "COMBO" / "CMB5-2");
    // Only the missing CMB5-2 is reported, once, on opening; CMB5-5 still loads for row 5.
    f.dialogs.expectExactly("Combo Data for Menu # 5, Spec # 2 is not readable.  You may need to "
                            "reinstall this program.");
    SpecScreen screen(f.ws, f.layout);
    screen.open();
    EXPECT_EQ("Own 1", screen.row(1).caption);
    EXPECT_TRUE(screen.row(2).items.empty());
    screen.focus(1);
    screen.type(1, "3");
    // With no screen text every limit is 0 and 0, so any nonzero number is refused when the entry
    // is left.
    f.dialogs.expectExactly("Own 1 you entered = 3.  Value must be between  0 and  0 .", Answer::Ok,
                            "Warning");
    EXPECT_FALSE(screen.leave(1));
    EXPECT_TRUE(f.dialogs.done());
}

struct NumberCase {
    int row;
    const char* typed;
    bool accepted;
    const char* text;    // the entry's text afterwards
    const char* warning; // the warning shown; empty when none
};

TEST(SpecScreen, NumberCheckRoundsRewritesAndRefuses) {
    // A refused value puts back the entry's earlier text, "7". A value is rounded before the range
    // check: 100.6 becomes 101 and is then refused, and the warning shows the rounded number.
    const NumberCase cases[] = {
        {0, "12.6", true, "13", ""}, // an upper limit with ".001" asks for whole numbers
        {0, "12.4", true, "12", ""},
        {0, " 100.4", true, "100", ""},
        {0, "100.6", false, "7", "Count you entered = 101.  Value must be between  0 and  100 ."},
        {1, "29.920", true, "29.92", ""}, // rewritten in its plain form
        {1, "32", true, "32", ""},
        {1, "14.99", false, "7",
         "Barometer you entered = 14.99.  Value must be between  15 and  32 ."},
        {1, "abc", false, "7", "Barometer you entered = abc.  Value must be between  15 and  32 ."},
        {1, "", true, "", ""},       // an empty box is not checked
        {3, "abc", true, "abc", ""}, // free text is not checked
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in row " + std::to_string(c.row));
        ScreenFixture f;
        f.set(c.row, "7");
        SpecScreen screen(f.ws, f.layout);
        screen.open();
        screen.focus(c.row);
        screen.type(c.row, c.typed);
        if (*c.warning) f.dialogs.expectExactly(c.warning, Answer::Ok, "Warning");
        EXPECT_EQ(c.accepted, screen.leave(c.row));
        EXPECT_EQ(c.text, screen.row(c.row).text);
        EXPECT_TRUE(f.dialogs.done());
        if (*c.warning) {
            EXPECT_EQ(Icon::Warning, f.dialogs.shown().back().icon);
        }
    }
}

// Limits are printed in their plain form, with a space in place of the sign for non-negative
// numbers. An upper text ending in ".001" is shown whole, so 8.001 appears as 8.
TEST(SpecScreen, WarningShowsLimitsInTheirPlainForm) {
    ScreenTextEntry limits;
    limits.upperLimit = 1000000;
    limits.upperText = "1000000";
    limits.lowerLimit = -0.25f;
    EXPECT_EQ("Weight you entered = 2000000.  Value must be between -0.25 and  1000000 .",
              rangeWarning("Weight", "2000000", limits));
    limits.upperLimit = 8.001f;
    limits.upperText = "8.001";
    limits.lowerLimit = 1;
    EXPECT_EQ("Cylinders you entered = 9.  Value must be between  1 and  8 .",
              rangeWarning("Cylinders", "9", limits));
}

// After a refusal the entry shows the last accepted "29". Further leaves return false without a
// warning until focus() arms the check again.
TEST(SpecScreen, RefusedCheckIsNotRepeatedUntilTheEntryIsFocusedAgain) {
    ScreenFixture f;
    f.set(1, "29");
    SpecScreen screen(f.ws, f.layout);
    screen.open();
    screen.focus(1);
    screen.type(1, "99");
    f.dialogs.expect("Barometer you entered = 99.");
    EXPECT_FALSE(screen.leave(1));
    EXPECT_EQ("29", screen.row(1).text);
    screen.type(1, "98");
    EXPECT_FALSE(screen.leave(1)) << "no second warning while the focus has not come back";
    EXPECT_EQ(1u, f.dialogs.shown().size());
    screen.focus(1);
    f.dialogs.expect("Barometer you entered = 98.");
    EXPECT_FALSE(screen.leave(1));
    EXPECT_TRUE(f.dialogs.done());
}

// move returns the row that now has the focus. Row 4 is computed and row 3 is disabled here, so
// Down from row 2 lands on row 5, and nothing lies below row 5.
TEST(SpecScreen, EnterAndArrowsMoveBetweenTypeableEntries) {
    ScreenFixture f;
    SpecScreen screen(f.ws, f.layout);
    screen.open();
    EXPECT_EQ(1, screen.move(0, MoveKey::Enter));
    EXPECT_EQ(2, screen.move(1, MoveKey::Down)) << "a list is an entry like the others";
    EXPECT_EQ(1, screen.move(2, MoveKey::Up));
    EXPECT_EQ(0, screen.move(0, MoveKey::Up)) << "nothing above the first entry";
    screen.setEnabled(3, false);
    EXPECT_EQ(5, screen.move(2, MoveKey::Down)) << "disabled and computed rows are passed over";
    EXPECT_EQ(5, screen.move(5, MoveKey::Down));
    EXPECT_EQ(5, screen.focused());

    // A refused value keeps the focus where it is.
    screen.focus(1);
    screen.type(1, "50");
    f.dialogs.expect("Barometer you entered = 50.");
    // 50 is above Barometer's 32, so Enter is refused and the focus stays on row 1.
    EXPECT_EQ(1, screen.move(1, MoveKey::Enter));
    // focus returns how many characters it selected, and an empty entry selects none.
    EXPECT_EQ(0, screen.focus(0)) << "an empty entry selects nothing";
    EXPECT_TRUE(f.dialogs.done());
}

TEST(SpecScreen, FocusSelectsAtMostThirtyCharacters) {
    ScreenFixture f;
    f.set(3, std::string(40, 'x'));
    f.set(1, "29.9");
    SpecScreen screen(f.ws, f.layout);
    screen.open();
    EXPECT_EQ(30, screen.focus(3));
    EXPECT_EQ(4, screen.focus(1));
}

// Typing the same empty text or choosing the same item leaves testChanged false; only a real
// change sets it. close() first checks the focused entry (4.4 rounds to 4), then stores every row,
// saves to testPath and clears the flag.
TEST(SpecScreen, ChangesSetTheFlagAndClosingStoresAndSaves) {
    ScreenFixture f;
    f.set(2, "0");
    // 990 is not in row 5's list, so the list shows no choice and the stored text is kept.
    f.set(5, "990"); // a length the list does not offer
    f.set(4, "old");
    SpecScreen screen(f.ws, f.layout);
    screen.open();
    EXPECT_FALSE(f.ws.current.testChanged) << "opening changes nothing";
    screen.type(0, ""); // no change
    EXPECT_FALSE(f.ws.current.testChanged);
    screen.choose(2, 0); // the same choice
    EXPECT_FALSE(f.ws.current.testChanged);

    screen.type(3, "long text");
    EXPECT_TRUE(f.ws.current.testChanged);
    screen.choose(2, 1);
    screen.setText(4, "1234");
    screen.focus(0);
    screen.type(0, "4.4");
    screen.close(); // the focused entry is checked before storing
    EXPECT_EQ("4", f.stored(0));
    EXPECT_EQ("long ", f.stored(3)) << "clipped to the entry's length";
    EXPECT_EQ("1", f.stored(2)) << "lists store their position";
    EXPECT_EQ("1234", f.stored(4));
    EXPECT_EQ("990", f.stored(5)) << "a value the list lacks survives the screen";

    std::string saved;
    ASSERT_TRUE(readFileBytes(f.ws.current.testPath, saved));
    EXPECT_NE(std::string::npos, saved.find("long ")) << "saved to the test's own path";
    EXPECT_FALSE(f.ws.current.testChanged);
}

TEST(SpecScreen, ListThatStoresTextStoresTheChosenItem) {
    ScreenFixture f;
    SpecScreen screen(f.ws, f.layout);
    screen.open();
    // Nothing stored means no position; -1 marks no choice.
    EXPECT_EQ(-1, screen.position(5)) << "an empty spec shows no choice";
    screen.choose(5, 1);
    screen.store();
    EXPECT_EQ("660", f.stored(5));
}

// Row 5 becomes an editable list that stores a position: stored text that matches an item selects
// it, while typed text that matches none is stored as typed. The rows added after it get negative
// spec numbers (-7, -8 and -9 for rows 6 to 8). Every spec other than row 5's is compared, showing
// that those rows store nothing.
TEST(SpecScreen, ATypedListKeepsItsTextAndShownOnlyRowsAreNeverStored) {
    ScreenFixture f;
    f.layout.rows[5].storesText = false;
    f.layout.rows[5].editable = true;
    for (RowInput input : {RowInput::Computed, RowInput::List, RowInput::Block})
        f.layout.rows.push_back(
            ScreenFixture::row(-1 - static_cast<int>(f.layout.rows.size()), input));
    f.set(5, "1320");
    SpecScreen screen(f.ws, f.layout);
    screen.open();
    EXPECT_EQ(0, screen.position(5)) << "found by its text";
    EXPECT_TRUE(screen.row(7).items.empty()) << "no list file is looked for";
    screen.type(5, "1000");
    EXPECT_EQ(-1, screen.position(5));
    for (int r = 6; r < screen.rowCount(); ++r)
        screen.setText(r, "shown");
    // Row 8 is a block, which takes typed text with line breaks.
    screen.type(8, "typed\r\nlines");
    const SpecStore before = f.ws.current.specs;
    screen.store();
    EXPECT_EQ("1000", f.stored(5)) << "the typed text, not a position";
    const int typedList = before.layout().index(kSection, 5);
    for (int i = 0; i < kSpecCount; ++i) {
        if (i == typedList) continue;
        EXPECT_EQ(before.at(i), f.ws.current.specs.at(i)) << i;
    }
    screen.choose(5, 1);
    screen.store();
    EXPECT_EQ("660", f.stored(5));
    EXPECT_TRUE(f.dialogs.done());
}

// forNewTest stores into the current test but writes no file, so testPath still does not exist.
TEST(SpecScreen, ForANewTestClosingStoresWithoutSaving) {
    ScreenFixture f;
    SpecScreenOptions options;
    options.forNewTest = true;
    SpecScreen screen(f.ws, f.layout, options);
    screen.open();
    screen.type(3, "x");
    screen.close();
    EXPECT_EQ("x", f.stored(3));
    EXPECT_FALSE(std::filesystem::exists(f.ws.current.testPath));
}

// A beginner's introduction waits for introduce(), not open(). Once the message flag is set,
// neither a beginner screen nor a screen without the option shows it again.
TEST(SpecScreen, BeginnerSeesTheIntroductionWhileItsFlagIsClear) {
    ScreenFixture f;
    SpecScreenOptions options;
    options.beginner = true;
    SpecScreen beginner(f.ws, f.layout, options);
    beginner.open();
    EXPECT_TRUE(f.dialogs.shown().empty()) << "not before the screen shows";
    f.dialogs.expect("starting with the first one at the top");
    beginner.introduce();
    EXPECT_TRUE(f.dialogs.done());

    f.ws.messageFlags[message_flag::SpecScreens] = 2;
    beginner.introduce();
    SpecScreen(f.ws, f.layout).introduce();
    EXPECT_EQ(1u, f.dialogs.shown().size());
}

// The hooks are called where a screen needs them.
struct RecordingHooks : SpecScreenHooks {
    std::vector<std::string> calls;
    void refreshLabels(SpecScreen&) override { calls.push_back("refresh"); }
    void entryLeft(SpecScreen&, int row) override {
        calls.push_back("left " + std::to_string(row));
    }
    void listChanged(SpecScreen& s, int row, const std::string& oldText) override {
        calls.push_back("list " + std::to_string(row) + " from " + oldText);
        s.setText(row, oldText); // refused
    }
    void buttonClicked(SpecScreen&, int row) override {
        calls.push_back("button " + std::to_string(row));
    }
    void menuChosen(SpecScreen&, int id) override { calls.push_back("menu " + std::to_string(id)); }
    void closing(SpecScreen&) override { calls.push_back("closing"); }
};

// open() refreshes the labels once. Leaving an entry and choosing an item each call their hook and
// then refresh, while buttons and menus are not followed by a refresh. close() first leaves the
// focused row 0, refreshes, then calls closing. The refused choice leaves "0" stored.
TEST(SpecScreen, HooksRunAfterEachEventAndCanRefuseAChoice) {
    ScreenFixture f;
    f.set(2, "0");
    RecordingHooks hooks;
    SpecScreenOptions options;
    options.forNewTest = true;
    SpecScreen screen(f.ws, f.layout, options, &hooks);
    screen.open();
    screen.type(1, "20");
    screen.leave(1);
    screen.choose(2, 1);
    screen.clickButton(3);
    screen.chooseMenu(7);
    screen.close();
    EXPECT_EQ((std::vector<std::string>{"refresh", "left 1", "refresh", "list 2 from 0", "refresh",
                                        "button 3", "menu 7", "left 0", "refresh", "closing"}),
              hooks.calls);
    EXPECT_EQ("0", f.stored(2));
}

} // namespace
} // namespace kvl
