/*
 * Tests the screen logic classes that the Qt dialogs sit on: SaveScreen, LibraryScreen,
 * FilterScreen, HistoryScreen and PreferencesScreen. Their methods are called directly, and the
 * tests check the returned outcomes, list and preview texts, and the text, title and answer of
 * every scripted message. The Screens fixture creates kvldata/EXAMPLES in every test. Its makeTest
 * writes a .CFG dated 07/04/02 with optional comments, together with a .DAT and a .LAP file. Tests
 * that open files go through openTestFile, so ws.current and ws.history change as in the program.
 */
#include "library/help_topics.hpp"
#include "library/history_screen.hpp"
#include "library/library_screen.hpp"
#include "library/preferences_screen.hpp"

#include "support/examples.hpp"
#include "support/raw_fixtures.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace kvl {
namespace {

namespace fs = std::filesystem;
using testing::writeBytes;

struct Screens : testing::WorkspaceFixture {
    // EXAMPLES always exists, so it appears among the customers of every test.
    Screens() { fs::create_directories(home.path() / "kvldata" / "EXAMPLES"); }
    std::string makeTest(const std::string& customer, const std::string& base,
                         const std::string& comments = {}) {
        fs::path folder = home.path() / "kvldata" / customer;
        fs::create_directories(folder);
        testing::ScriptedDialogs quiet;
        Workspace other(ApplicationType::DragRacing, home.path(), quiet);
        // A fixed date, so list entries and previews have a known date text.
        other.current.testDate = "07/04/02";
        other.current.texts.testComments = comments;
        std::string path = (folder / (base + ".CFG")).string();
        EXPECT_TRUE(writeConfigFile(other, ConfigKind::Test, WriteMode::ChosenPath, path));
        DatHeaderV1 header = testing::firstGenHeader(100, false);
        writeBytes(folder / (base + ".DAT"), testing::firstGenFile(header, {{1}, {2}, {3}}));
        writeBytes(folder / (base + ".LAP"), "0\r\n");
        return path;
    }
};

TEST(SaveScreen, ExistingNameAsksBeforeReplacing) {
    Screens f;
    std::string mine = f.makeTest("My-Tests", "Mine");
    f.makeTest("Shop", "Taken");
    ASSERT_EQ(OpenOutcome::Opened, openTestFile(f.ws, mine, "x"));

    SaveScreen screen(f.ws, ConfigKind::Test);
    EXPECT_EQ("Mine.CFG", screen.name);
    EXPECT_EQ("My-Tests", screen.customer());
    // Index 0 of the customer list is the add-new entry, so real customers start at index 1.
    EXPECT_EQ("<Add New Customer>", screen.customerList()[0]);

    // Spaces around the name and the lower-case extension still give the target
    // ".../Shop/Taken.CFG" checked below.
    screen.name = "  Taken.cfg ";
    // Index 3 after the add-new entry is Shop: EXAMPLES is 1 and My-Tests is 2.
    screen.chooseCustomer(3); // EXAMPLES, My-Tests, Shop
    ASSERT_EQ("Shop", screen.customer());
    const std::string question =
        "This Test file already exists.  Do you want to replace it with the current Test specs";
    // No keeps the screen open, Cancel closes it without a target, and Yes chooses the existing
    // file as the target.
    f.dialogs.expectExactly(question, Answer::No, "Test Name Already Exists");
    EXPECT_EQ(SaveScreen::Outcome::KeepOpen, screen.ok());
    f.dialogs.expectExactly(question, Answer::Cancel);
    EXPECT_EQ(SaveScreen::Outcome::Close, screen.ok());
    f.dialogs.expectExactly(question, Answer::Yes);
    EXPECT_EQ(SaveScreen::Outcome::Chosen, screen.ok());
    EXPECT_EQ((f.home.path() / "kvldata/Shop/Taken.CFG").string(), screen.target());

    // A name with "|" is refused with a message, and the screen stays open.
    screen.name = "bad|name";
    f.dialogs.expect("contains this character");
    EXPECT_EQ(SaveScreen::Outcome::KeepOpen, screen.ok());
}

TEST(SaveScreen, ACustomerMustBeChosenAndANewOneCanBeAdded) {
    Screens f;
    // The current test lies outside kvldata, so no customer is preselected.
    f.ws.current.testPath = "/elsewhere/T1.CFG";
    SaveScreen screen(f.ws, ConfigKind::Test);
    EXPECT_EQ("", screen.customer());
    f.dialogs.expectExactly("You must choose a Customer first.");
    EXPECT_EQ(SaveScreen::Outcome::KeepOpen, screen.ok());
    // Choosing index 0 asks for a name, adds the folder, and selects it. The target then joins
    // that folder with the current file name.
    f.dialogs.expectInput("Enter a New Customer Name", "Jones").expect("added to end of list");
    screen.chooseCustomer(0);
    EXPECT_EQ("Jones", screen.customer());
    EXPECT_EQ(SaveScreen::Outcome::Chosen, screen.ok());
    EXPECT_EQ((f.home.path() / "kvldata/Jones/T1.CFG").string(), screen.target());
}

TEST(LibraryScreen, ListsPreviewsOpensAndFilters) {
    Screens f;
    f.makeTest("Shop", "B", "new clutch");
    std::string a = f.makeTest("Shop", "A", "old clutch");
    f.makeTest("EXAMPLES", "Ex");
    // With no My-Tests folder, the screen starts on the first customer, EXAMPLES.
    LibraryScreen screen(f.ws);
    EXPECT_EQ("EXAMPLES", screen.customer()); // no My-Tests: the first folder
    // The lower-case name still selects Shop's list. Entries are sorted by file name, so A comes
    // before B although B was written first. Each entry is the file name, three spaces and the
    // date.
    screen.selectCustomer("shop");
    EXPECT_EQ((std::vector<std::string>{"A.CFG   07/04/02", "B.CFG   07/04/02"}),
              screen.testTexts());
    EXPECT_EQ(LibraryScreen::kNotFiltered, screen.filterStatus());

    // Opening with nothing selected is refused with a message, and nothing opens.
    f.dialogs.expectExactly("You must choose (click on) a Test File before you can open it.");
    EXPECT_FALSE(screen.open().opened);
    screen.selectTest(0);
    EXPECT_NE(std::string::npos, screen.preview().find("Test Date:  07/04/02"));
    EXPECT_NE(std::string::npos, screen.preview().find("old clutch"));
    EXPECT_TRUE(screen.open().opened);
    EXPECT_EQ(a, f.ws.current.testPath);

    // "Begins with NEW" matches "new clutch" but not "old clutch".
    TestFilter filter;
    filter.conditions[0].field = FilterField::TestComments;
    filter.conditions[0].kind = FieldKind::Text;
    filter.conditions[0].relation = 0; // begins with
    filter.conditions[0].value1 = "NEW";
    filter.active = true;
    screen.setFilter(filter);
    EXPECT_EQ(LibraryScreen::kFiltered, screen.filterStatus());
    EXPECT_EQ((std::vector<std::string>{"B.CFG   07/04/02"}), screen.testTexts());
    // With a list of customers, all their folders are searched, and each fitting entry is prefixed
    // with its folder and a backslash.
    screen.setFilter(filter, {"EXAMPLES", "Shop"});
    EXPECT_EQ((std::vector<std::string>{"Shop\\B.CFG   07/04/02"}), screen.testTexts());
}

// The filtered list says how many tests fit; the unfiltered one says only that it is whole.
TEST(LibraryScreen, FilterStatusLineCountsTheFittingTests) {
    Screens f;
    f.makeTest("Shop", "A", "new clutch");
    f.makeTest("Shop", "B", "new clutch");
    f.makeTest("Shop", "C", "old clutch");
    LibraryScreen screen(f.ws);
    screen.selectCustomer("Shop");
    EXPECT_EQ("Files Not Filtered (all files listed)", screen.filterStatusLine());
    TestFilter filter;
    filter.conditions[0].field = FilterField::TestComments;
    filter.conditions[0].kind = FieldKind::Text;
    filter.conditions[0].relation = 0; // begins with
    filter.conditions[0].value1 = "NEW";
    filter.active = true;
    // Two of the three comments begin with "new", giving the count 2.
    screen.setFilter(filter);
    EXPECT_EQ("Files Filtered (all files not listed)  Click on Filter to list all files.   2 "
              "tests fit the filter.",
              screen.filterStatusLine());
}

// The quarter-mile example stores its track length, 1320, in its own spec and no density
// altitude: the filter and the preview must each look at their own spec.
TEST(LibraryScreen, TrackLengthIsFilteredAndPreviewedFromItsOwnSpec) {
    Screens f;
    f.makeTest("Shop", "Blank");
    // The example and the blank test are both in Shop, and the list should show exactly these two.
    testing::copyExample(f.home.path() / "kvldata" / "Shop", "KV1 Quarter Mile");
    LibraryScreen screen(f.ws);
    screen.selectCustomer("Shop");
    ASSERT_EQ(2u, screen.testTexts().size());

    // Finds a field's index by its label. A missing label records a failure and falls back to
    // index 0.
    auto fieldNamed = [](const std::string& label) {
        const auto& fields = FilterScreen::fields();
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i].label == label) return static_cast<int>(i);
        ADD_FAILURE() << label;
        return 0;
    };
    struct Case {
        const char* field;
        const char* value;
        std::vector<std::string> fitting;
    };
    const Case cases[] = {
        {"Track Length", "1320", {"KV1 Quarter Mile.CFG"}},
        {"Density Altitude", "1320", {}},
        {"Track Length", "660", {}},
    };
    // Each case builds a fresh filter through the screen, so the previous case's filter does not
    // carry over. Only the example stores track length 1320, and neither test matches 1320 as
    // density altitude or 660 as track length.
    for (const Case& c : cases) {
        FilterScreen filter(f.ws);
        filter.chooseField(0, fieldNamed(c.field));
        filter.chooseRelation(0, 0); // equal to
        filter.setValues(0, c.value);
        ASSERT_TRUE(filter.show());
        screen.setFilter(filter.chosenFilter());
        std::vector<std::string> names;
        for (const LibraryTest& t : screen.tests())
            names.push_back(t.fileName);
        EXPECT_EQ(c.fitting, names) << c.field << " " << c.value;
    }

    // A default, inactive filter lists both tests again. In name order the example is at index 1.
    screen.setFilter(TestFilter{});
    screen.selectCustomer("Shop");
    ASSERT_EQ("KV1 Quarter Mile.CFG", screen.tests()[1].fileName);
    screen.selectTest(1);
    EXPECT_NE(std::string::npos, screen.preview().find("\nTrack Length:  1320\n"))
        << screen.preview();
    EXPECT_NE(std::string::npos, screen.preview().find("\nDensity Alt:  \n")) << screen.preview();
}

// Choosing mode serves a flow that opens the test itself: "Open" only picks the selected test,
// after the same data-file check and unsaved-changes question as opening, and never opens it.
TEST(LibraryScreen, ChoosingModePicksTheTestWithoutOpeningIt) {
    Screens f;
    std::string a = f.makeTest("Shop", "A");
    std::string current = f.makeTest("Shop", "Current");
    std::string noData = f.makeTest("Shop", "NoData");
    // Removing only the .DAT leaves a test that is listed but fails the data-file check.
    fs::remove(fs::path(noData).replace_extension(".DAT"));
    ASSERT_EQ(OpenOutcome::Opened, openTestFile(f.ws, current, "x"));
    // Choose mode starts on the customer of the open test, Shop.
    LibraryScreen screen(f.ws, LibraryScreen::Mode::Choose);
    ASSERT_EQ("Shop", screen.customer());

    f.dialogs.expectExactly("You must choose (click on) a Test File before you can open it.");
    EXPECT_FALSE(screen.open().closes());
    // In name order the list is A, Current, NoData, so index 2 is NoData.
    screen.selectTest(2);
    ASSERT_EQ(noData, screen.selectedPath());
    f.dialogs.expectExactly(kMissingDataFile);
    EXPECT_FALSE(screen.open().closes());

    // With no unsaved changes there is no question: A is chosen but not opened.
    screen.selectTest(0);
    LibraryScreen::OpenResult unchanged = screen.open(); // nothing to save: no question
    EXPECT_EQ(a, unchanged.chosen);
    EXPECT_FALSE(unchanged.opened);

    f.ws.current.testChanged = true;
    const struct {
        Answer answer;
        bool saveFirst;
        std::optional<std::string> chosen;
    } cases[] = {{Answer::Yes, true, std::nullopt},
                 {Answer::Cancel, false, std::nullopt},
                 {Answer::No, false, a}};
    // Yes asks the caller to save first and chooses nothing. Cancel does neither. No chooses A.
    // The screen closes only when a path is chosen.
    for (const auto& c : cases) {
        f.dialogs.expectExactly(
            "Save your changes to Current.CFG ?\n\nChanges you have made to Current.CFG since you "
            "Opened it will be lost unless you save them now by clicking on Yes.",
            c.answer, LibraryScreen::kUnsavedTitle);
        LibraryScreen::OpenResult r = screen.open();
        EXPECT_EQ(c.saveFirst, r.saveFirst);
        EXPECT_EQ(c.chosen, r.chosen);
        EXPECT_EQ(c.chosen.has_value(), r.closes());
    }
    // Choose mode never opens, so the current test and its changed flag stay as they were.
    EXPECT_EQ(current, f.ws.current.testPath);
    EXPECT_TRUE(f.ws.current.testChanged);
}

// "Advanced" in choosing mode hands any configuration file to the flow that asked, unchecked.
TEST(LibraryScreen, ChoosingModeAdvancedPicksAnyFile) {
    Screens f;
    LibraryScreen screen(f.ws, LibraryScreen::Mode::Choose);
    // A cancelled file dialog, given as nullopt, keeps the screen open.
    f.dialogs.expectFile("Open a File", std::nullopt);
    EXPECT_FALSE(screen.advanced().closes());
    // The picked path is returned unchecked and is not opened, and the library records no open
    // test.
    f.dialogs.expectFile("Open a File", "/elsewhere/Old.CFG");
    LibraryScreen::OpenResult r = screen.advanced();
    EXPECT_EQ("/elsewhere/Old.CFG", r.chosen);
    EXPECT_FALSE(r.opened);
    EXPECT_FALSE(f.ws.library.testOpen);
}

TEST(LibraryScreen, CustomerCommandsRunByTheirMenuEntries) {
    Screens f;
    f.makeTest("Shop", "A");
    LibraryScreen screen(f.ws);
    std::vector<std::string> captions;
    // kCustomerCommands holds the menu order, and caption gives each command's text.
    for (LibraryScreen::CustomerCommand c : LibraryScreen::kCustomerCommands)
        captions.push_back(LibraryScreen::caption(c));
    EXPECT_EQ((std::vector<std::string>{"Add New", "Make Copy", "Rename", "Delete"}), captions);

    using Command = LibraryScreen::CustomerCommand;
    // Each command acts on the selected customer, so the test reselects a customer before each
    // one.
    f.dialogs.expectInput("Enter a New Customer Name", "Jones").expect("added to end of list");
    screen.run(Command::AddNew);
    EXPECT_EQ("Jones", screen.customer());
    screen.selectCustomer("Shop");
    // The copy duplicates the folder's files, so Shop's A.CFG also appears under Shop2.
    f.dialogs.expectInput("Enter the name to call the copy of Shop.", "Shop2")
        .expectExactly("Copy of Shop named Shop2 added to end of list.");
    screen.run(Command::MakeCopy);
    EXPECT_TRUE(fs::exists(f.home.path() / "kvldata/Shop2/A.CFG"));
    screen.selectCustomer("Shop2");
    f.dialogs.expectInput("Enter the new name for Shop2.", "Garage").expect("Renamed as Garage");
    screen.run(Command::Rename);
    EXPECT_EQ("Garage", screen.customer());
    // After Yes the folder is removed, no customer is selected, and the remaining list is sorted.
    f.dialogs.expect("Permanently Delete the Customer Garage", Answer::Yes)
        .expectExactly("Garage deleted.");
    screen.run(Command::Delete);
    EXPECT_EQ("", screen.customer());
    EXPECT_FALSE(fs::exists(f.home.path() / "kvldata/Garage"));
    EXPECT_EQ((std::vector<std::string>{"EXAMPLES", "Jones", "Shop"}), screen.customers());
}

// The filter screen's closing buttons: the built filter, or none at all when turned off.
TEST(FilterScreen, ShowKeepsTheBuiltFilterAndTurnOffClearsIt) {
    Screens f;
    FilterScreen screen(f.ws);
    screen.chooseRelation(0, 1);
    screen.setValues(0, "clutch");
    ASSERT_TRUE(screen.show());
    EXPECT_FALSE(screen.turnedOff());
    EXPECT_TRUE(screen.chosenFilter().active);
    EXPECT_EQ("clutch", screen.chosenFilter().conditions[0].value1);
    // Turning off after show keeps the screen's filter but makes it inactive.
    screen.turnOff();
    EXPECT_TRUE(screen.turnedOff());
    EXPECT_FALSE(screen.chosenFilter().active);
    f.dialogs.expectExactly("Option not yet available");
    screen.notYetAvailable();
}

TEST(HistoryScreen, MarksAreLimitedAndOpeningOnlyFromTheMainScreen) {
    Screens f;
    std::vector<std::string> paths;
    for (int i = 0; i < 12; ++i)
        paths.push_back(f.makeTest("Shop", "T" + std::to_string(i)));
    for (const auto& p : paths)
        ASSERT_EQ(OpenOutcome::Opened, openTestFile(f.ws, p, "x"));
    // Twelve tests opened in order put paths[11 - i] in row i. For a report, the current test in
    // row 0 starts marked "Yes".
    HistoryScreen screen(f.ws, HistoryScreen::Purpose::Report, "Main");
    EXPECT_EQ(12, screen.rowCount());
    EXPECT_EQ("Yes", screen.row(0)[HistoryScreen::Select]);
    EXPECT_EQ("Report Tests Marked 'Yes'", screen.markedCaption());

    // Clicking the current test's mark shows an explanation. It is queued once, so a second click
    // must show nothing.
    f.dialogs.expect("The current test is always included.");
    screen.clickSelect(0);
    screen.clickSelect(0); // explained once
    // Rows 0 to 5 make six marks, the limit for a report. Row 6 is refused until row 5 is
    // unmarked.
    for (int row = 1; row <= 5; ++row)
        screen.clickSelect(row);
    f.dialogs.expectExactly("Only up to 6 tests can be selected to be Reported.\n\nDe-select one "
                            "first (click on its 'Yes' to remove it) before selecting another.");
    screen.clickSelect(6);
    EXPECT_EQ("", screen.row(6)[HistoryScreen::Select]);
    screen.clickSelect(5);
    screen.clickSelect(6);
    EXPECT_EQ("Yes", screen.row(6)[HistoryScreen::Select]);

    // Save marks go on rows 0 to 9, and the eleventh is refused.
    for (int row = 0; row < 10; ++row)
        screen.clickSave(row);
    f.dialogs.expect("Only up to 10 tests can be selected to be saved.");
    screen.clickSave(10);
    EXPECT_EQ("Save", screen.row(9)[HistoryScreen::Save]);

    // Row 0 is the test already open, so opening it is refused.
    f.dialogs.expectExactly("The file:\n" + paths[11] +
                            "\nIs already opened as your current Test File.");
    bool saveFirst = false;
    EXPECT_FALSE(screen.openRow(0, saveFirst));
    // Row 3 holds paths[11 - 3], which is paths[8]. After Yes it becomes the current test.
    f.dialogs.expectExactly("Open this file ?", Answer::Yes, "Open Test ?");
    EXPECT_TRUE(screen.openRow(3, saveFirst));
    EXPECT_EQ(paths[8], f.ws.current.testPath);

    // Opening from the log is refused when the owner screen is Graph rather than Main.
    HistoryScreen fromGraph(f.ws, HistoryScreen::Purpose::Graph, "Graph");
    f.dialogs.expectExactly("Can only Open a file from the History Log from the Main Screen, not "
                            "from this Graph Screen.");
    EXPECT_FALSE(fromGraph.openRow(2, saveFirst));

    // The question states the log length of 25. All ten rows marked Save survive the clearing, and
    // the count appears in the message.
    f.dialogs
        .expectExactly("Clear out the History Log of the last 25 tests?\n\nIf you think you "
                       "might want to review the results or recall any of the specs which "
                       "produced these last 25 runs, answer No.  (Tests marked 'Save' are "
                       "not erased.)",
                       Answer::Yes, "Clear Out the History Log")
        .expectExactly("10 Tests were marked 'Save' and were moved to the top of the History Log "
                       "list.");
    screen.clear();
    EXPECT_EQ(10, screen.rowCount());
}

// The note points at the title's column; a click elsewhere acts on the row (title, "Save?",
// selection) or explains the column under the column's own heading.
TEST(HistoryScreen, ClicksActOnTheRowOrDefineTheColumn) {
    // Both tests are in the log, so row 1 (A) is a real entry whose state can be compared.
    Screens f;
    for (const char* base : {"A", "B"})
        ASSERT_EQ(OpenOutcome::Opened, openTestFile(f.ws, f.makeTest("Shop", base), "x"));
    HistoryScreen screen(f.ws, HistoryScreen::Purpose::Graph, "Main");
    const auto headings = HistoryScreen::headings();
    EXPECT_EQ("Test Title", headings[HistoryScreen::Title]);
    EXPECT_EQ(0u, std::string(HistoryScreen::kNote).find("Click on Test Title (2nd column) "));

    struct Case {
        HistoryScreen::Column column;
        const char* says;
    };
    const Case defined[] = {
        {HistoryScreen::Path, "configuration file (.CFG)"},
        {HistoryScreen::Date, "date the test was recorded"},
        {HistoryScreen::RunNumber, "Log Book"},
        {HistoryScreen::RunType, "type of data recorded"},
        {HistoryScreen::Position, "finish position"},
        {HistoryScreen::Win, "won"},
        {HistoryScreen::TrackLength, "length of the track"},
        {HistoryScreen::DensityAlt, "density altitude"},
        {HistoryScreen::AverageMph, "trap speed"},
        {HistoryScreen::EtAtMph, "elapsed time"},
        {HistoryScreen::SixtyFeet, "60 foot time"},
    };
    // Copies the log, so the test can show that the explaining clicks change no entry.
    const std::vector<HistoryEntry> before(f.ws.history.begin(), f.ws.history.end());
    // Each click returns false and shows a message titled with the column heading. The text starts
    // with the heading and ": ", and contains words that explain the column.
    for (const Case& c : defined) {
        const std::string& heading = headings[static_cast<std::size_t>(c.column)];
        f.dialogs.expect(c.says);
        EXPECT_FALSE(screen.click(1, c.column)) << heading;
        ASSERT_FALSE(f.dialogs.shown().empty());
        EXPECT_EQ(heading, f.dialogs.shown().back().title);
        EXPECT_EQ(0u, f.dialogs.shown().back().text.find(heading + ": ")) << heading;
    }
    EXPECT_TRUE(std::equal(before.begin(), before.end(), f.ws.history.begin()));

    // The acting columns ask nothing here and change the row.
    EXPECT_TRUE(HistoryScreen::definition(HistoryScreen::Save).empty());
    // The acting columns return true and change row 1's keep, marked and title fields.
    EXPECT_TRUE(screen.click(1, HistoryScreen::Save));
    EXPECT_EQ(1, f.ws.history[1].keep);
    EXPECT_TRUE(screen.click(1, HistoryScreen::Select));
    EXPECT_EQ(1, f.ws.history[1].marked);
    f.dialogs.expectInput("Enter a Test Title.", "Renamed");
    EXPECT_TRUE(screen.click(1, HistoryScreen::Title));
    EXPECT_EQ("Renamed", f.ws.history[1].title);
}

TEST(HistoryScreen, ALongTitleIsCutAndConfirmed) {
    Screens f;
    ASSERT_EQ(OpenOutcome::Opened, openTestFile(f.ws, f.makeTest("Shop", "T"), "x"));
    HistoryScreen screen(f.ws, HistoryScreen::Purpose::Graph, "Main");
    // The title is cut to its first 16 characters, "A title far too ", and the cut text is put to
    // the user before it is stored.
    f.dialogs.expectInput("Enter a Test Title.", "A title far too long for it")
        .expectExactly("A title far too \n\nIs this name OK?", Answer::Yes);
    screen.clickTitle(0);
    EXPECT_EQ("A title far too", f.ws.history[0].title.substr(0, 15));
    EXPECT_EQ(16u, f.ws.history[0].title.size());
}

TEST(FilterScreen, BuildsTheConditionsAndChecksDates) {
    Screens f;
    FilterScreen screen(f.ws);
    int dateField = -1;
    // Looks up the date field by the condition field it fills rather than by position.
    for (std::size_t i = 0; i < FilterScreen::fields().size(); ++i)
        if (FilterScreen::fields()[i].condition.field == FilterField::TestDate)
            dateField = static_cast<int>(i);
    ASSERT_GE(dateField, 0);
    screen.chooseField(0, dateField);
    // Equal to takes one value, and Between, relation 4, takes two. A text field's relation 3
    // takes one.
    EXPECT_FALSE(screen.takesSecondValue(0)); // "Equal to"
    screen.chooseRelation(0, 4);
    EXPECT_TRUE(screen.takesSecondValue(0)); // "Between"
    screen.chooseField(0, 0);                // a text field: no "Between"
    screen.chooseRelation(0, 3);
    EXPECT_FALSE(screen.takesSecondValue(0));
    screen.chooseField(0, dateField);
    screen.chooseRelation(0, 4);
    // Two dates joined by "+" in the first box are checked one by one. Because February 30 is
    // refused, build fails with the date message.
    screen.setValues(0, "7/1/02+2/30/02");
    TestFilter filter;
    f.dialogs.expect("Month numbers must be from 01 to 12.");
    EXPECT_FALSE(screen.build(filter));
    // The same range given in the two boxes builds an active date condition.
    screen.setValues(0, "7/1/02", "7/31/02");
    ASSERT_TRUE(screen.build(filter));
    EXPECT_TRUE(filter.active);
    EXPECT_EQ(FilterField::TestDate, filter.conditions[0].field);
    EXPECT_EQ(5u, FilterScreen::relations(FieldKind::Date).size());
}

// Entries whose test was deleted or moved since: listed as they were, refused on opening with a
// message, and neither the entry nor the open test is lost.
TEST(HistoryScreen, EntriesOfMissingTestsAreRefusedAndKept) {
    Screens f;
    std::string gone = f.makeTest("Shop", "Gone");
    std::string noData = f.makeTest("Shop", "NoData");
    std::string open = f.makeTest("Shop", "Open");
    // Log order becomes Open, NoData, Gone. Removing Gone's .CFG and NoData's .DAT leaves both
    // entries listed.
    for (const auto& p : {gone, noData, open})
        ASSERT_EQ(OpenOutcome::Opened, openTestFile(f.ws, p, "x"));
    fs::remove(gone);
    fs::remove(fs::path(noData).replace_extension(".DAT"));
    HistoryScreen screen(f.ws, HistoryScreen::Purpose::Graph, "Main");
    ASSERT_EQ(3, screen.rowCount());
    bool saveFirst = false;
    // Both rows are refused with the missing-data-file message and do not ask to save first.
    for (int row : {1, 2}) {
        f.dialogs.expectExactly(kMissingDataFile);
        EXPECT_FALSE(screen.openRow(row, saveFirst)) << row;
        EXPECT_FALSE(saveFirst);
    }
    // The open test, both entries and the remaining .CFG all stay as they were.
    EXPECT_EQ(open, f.ws.current.testPath);
    EXPECT_EQ(noData, f.ws.history[1].path);
    EXPECT_EQ(gone, f.ws.history[2].path);
    EXPECT_TRUE(fs::exists(noData));
    // Rows beyond the list are no entry at all.
    EXPECT_FALSE(screen.openRow(3, saveFirst));
    EXPECT_FALSE(screen.openRow(-1, saveFirst));
}

} // namespace
} // namespace kvl

namespace kvl {
namespace {

// The graph window acts on "Graph Tests Marked 'Yes'"; the other screens have no use for it yet.
TEST(HistoryScreen, TheGraphWindowLearnsWhichTestsToGraph) {
    // Only a graph-purpose log owned by the Graph screen accepts a choice and records it.
    Screens f;
    HistoryScreen fromGraph(f.ws, HistoryScreen::Purpose::Graph, "Graph");
    EXPECT_TRUE(fromGraph.choose(HistoryScreen::Choice::Marked));
    EXPECT_EQ(HistoryScreen::Choice::Marked, fromGraph.choice());
    // Owned by Main, the choice shows the not-available message and stays None.
    HistoryScreen fromMain(f.ws, HistoryScreen::Purpose::Graph, "Main");
    f.dialogs.expectExactly("Option not yet available");
    EXPECT_FALSE(fromMain.choose(HistoryScreen::Choice::CurrentOnly));
    EXPECT_EQ(HistoryScreen::Choice::None, fromMain.choice());
}

} // namespace
} // namespace kvl

namespace kvl {
namespace {

// The Help of the history log, its filter and the preferences opens the desktop's help window on
// the screen's own topic; where there is none (the command line) the user is told.
TEST(ScreenHelp, OpensTheScreensTopicOrSaysItIsNotAvailable) {
    struct Case {
        const char* screen;
        std::function<void(Workspace&)> help;
        int topic;
    };
    const Case cases[] = {
        {"history",
         [](Workspace& ws) { HistoryScreen(ws, HistoryScreen::Purpose::Graph, "Main").help(); },
         help_topic::HistoryLog},
        {"filter", [](Workspace& ws) { FilterScreen(ws).help(); }, help_topic::Filter},
        {"preferences", [](Workspace& ws) { PreferencesScreen(ws).help(); },
         help_topic::Preferences},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // A fresh fixture for each case keeps one screen's queued messages from reaching the next.
        testing::WorkspaceFixture f;
        f.dialogs.expectExactly(kNotYetAvailable);
        c.help(f.ws);
        EXPECT_TRUE(f.dialogs.done());
        int shown = 0;
        // Once showHelp is set, help passes the screen's own topic number instead of showing the
        // message.
        f.ws.showHelp = [&shown](int topic) { shown = topic; };
        c.help(f.ws);
        EXPECT_EQ(c.topic, shown);
    }
}

} // namespace
} // namespace kvl
