/*
 * Tests CalcMenuScreen in its graph and report modes. MenuFixture supplies the workspace, the
 * stored GraphSettings and ReportSettings, and a scripted dialog queue. Inputs are addressed by
 * 1-based field number through field, choose and setText, and channels by list position through
 * setSelected. makeGraph and makeReport check the inputs, show refusals through the dialogs, store
 * the settings and then call the hooks that open the graph or compute and open the report. Each
 * expected dialog must be queued before the call that shows it, and a dialog with no queued
 * expectation fails the test.
 */
#include "graphs/calc_menu_screen.hpp"

#include "graphs/menu_fixture.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace kvl {
namespace {

using testing::graphHooks;
using testing::MenuFixture;
using testing::reportHooks;

// The refusal shared by graph and report mode when no channel is selected.
constexpr const char* kSelectAtLeastOne = "You must select at least 1 type of data to report.";
// List positions of channels in the fixture's channel list. Position 9 is a heading and is never
// listed as a channel.
constexpr int kEngineRpm = 1, kVehicleMph = 4, kAccel = 5, kFeet = 6, kRfShock = 7, kLfShock = 8,
              kTorque = 10;

// Collects the numbers of the enabled fields from 1 to fieldCount, so a case can compare the whole
// enabled set at once.
std::vector<int> enabledInputs(const CalcMenuScreen& menu) {
    std::vector<int> on;
    for (int n = 1; n <= menu.fieldCount(); ++n)
        if (menu.field(n)->enabled) on.push_back(n);
    return on;
}

// ---------------------------------------------------------------- opening

struct RunListCase {
    ApplicationType type;
    CalcMenuMode mode;
    // Number of runs or laps in the fixture's test.
    int runs;
    // The field that holds the run or lap list: field 3, except in the Dyno graph menu, where it
    // is field 2.
    int input;
    std::vector<std::string> entries;
};

// The list always begins with "All Data" and adds one entry per run, worded by application type.
// The first entry has a space after "#" and the later ones do not. With zero or one run, only "All
// Data" is listed.
TEST(CalcMenuScreen, RunLapListByApplicationType) {
    const RunListCase cases[] = {
        {ApplicationType::DragRacing, CalcMenuMode::Graph, 1, 3, {"All Data"}},
        {ApplicationType::DragRacing, CalcMenuMode::Graph, 0, 3, {"All Data"}},
        {ApplicationType::DragRacing,
         CalcMenuMode::Graph,
         3,
         3,
         {"All Data", "Just Run # 1", "Just Run #2", "Just Run #3"}},
        {ApplicationType::RoadRacing,
         CalcMenuMode::Report,
         2,
         3,
         {"All Data", "Just Lap # 1", "Just Lap #2"}},
        {ApplicationType::Dyno,
         CalcMenuMode::Graph,
         2,
         2,
         {"All Data", "Just Power Run # 1", "Just Power Run #2"}},
        {ApplicationType::Dyno,
         CalcMenuMode::Report,
         12,
         3,
         {"All Data", "Just Power Run # 1", "Just Power Run #2", "Just Power Run #3",
          "Just Power Run #4", "Just Power Run #5", "Just Power Run #6", "Just Power Run #7",
          "Just Power Run #8", "Just Power Run #9", "Just Power Run #10", "Just Power Run #11",
          "Just Power Run #12"}},
    };
    for (const RunListCase& c : cases) {
        MenuFixture f(c.type, c.runs);
        CalcMenuScreen menu(f.ws, c.mode, f.graph, f.report);
        ASSERT_NE(nullptr, menu.field(c.input));
        EXPECT_EQ(c.entries, menu.field(c.input)->choices) << c.runs << " runs";
    }
}

TEST(CalcMenuScreen, OneRunTestRefusesEveryRpmGraph) {
    MenuFixture f(ApplicationType::DragRacing, 1);
    // A saved run index that is not in this one-run list falls back to "All Data", at index 0.
    f.graph.runOrLap = 1; // the run's entry of an earlier test
    setFlag(f.graph.selected, kVehicleMph, true);
    auto menu = f.graphMenu();
    EXPECT_EQ(0, menu.field(3)->index);
    // With the x axis at its first choice and "All Data" the only run, an MPH channel makes this
    // an RPM-style graph of all the data, which is refused and leaves the menu open.
    f.dialogs.expectExactly(
        "To do an RPM or MPH graph, you must select a particular run (or lap), not All Data.\n\n"
        "You can NOT select to graph All Data for an RPM or MPH Graph.  That's because whenever "
        "a particular Engine RPM occurs (during acceleration, deceleration, closed throttle, "
        "etc), the data from that RPM is averaged in with other (probably very different) data "
        "which occured at the same RPM.  This can create a very confusing graph.");
    EXPECT_FALSE(menu.makeGraph());
    EXPECT_FALSE(menu.closed());
    // A time graph of all the data is fine.
    bool opened = false;
    CalcMenuScreen again(f.ws, CalcMenuMode::Graph, f.graph, f.report,
                         graphHooks([&](bool) { opened = true; }));
    // Index 1 of field 2 is a time axis, and a time graph of "All Data" is allowed.
    again.choose(2, 1);
    EXPECT_TRUE(again.makeGraph());
    EXPECT_TRUE(opened);
}

TEST(CalcMenuScreen, RestoresGraphSettingsAndFallsBackToRunOne) {
    MenuFixture f(ApplicationType::DragRacing, 3);
    f.graph.graphType = 0;
    f.graph.xAxis = XAxis::Time;
    f.graph.filtering = 2;
    // A run number outside the three-run list makes the menu fall back to "Just Run # 1" rather
    // than "All Data".
    f.graph.runOrLap = 9; // not in this test's list
    setFlag(f.graph.selected, kFeet, true);
    // Stored flags for a heading or for a position past the list are dropped when the menu
    // restores the selection.
    setFlag(f.graph.selected, 9, true);  // a heading: not listed, so not selected
    setFlag(f.graph.selected, 77, true); // past the list
    auto menu = f.graphMenu();
    EXPECT_EQ(1, menu.field(2)->index);
    EXPECT_EQ(2, menu.field(4)->index);
    EXPECT_EQ(1, menu.field(3)->index); // "Just Run # 1"
    EXPECT_TRUE(menu.isSelected(kFeet));
    EXPECT_FALSE(menu.isSelected(9));
    EXPECT_FALSE(menu.isSelected(77));
    std::vector<int> positions;
    for (const SelectionRow& row : menu.rows())
        positions.push_back(row.position);
    // Heading position 9 is skipped, so 13 rows cover positions 1 to 14.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14}), positions);
    EXPECT_EQ("Channel 2", menu.rows()[1].text);
}

TEST(CalcMenuScreen, DynoSpeedAxesAndFiltering) {
    MenuFixture f(ApplicationType::Dyno, 2);
    f.ws.current.setSpecValue(section::Dyno, 61, "3");
    // Set before the menu is built, so it shows up in the inputs the menu opens with.
    f.ws.preferences.values[21] = 1; // graph filtering follows the main screen
    auto menu = f.graphMenu();
    // In the Dyno menu, field 1 is the speed axis and there is no graph type field.
    EXPECT_EQ((std::vector<std::string>{"Engine RPM", "Time, sec", "MPH", "KPH"}),
              menu.field(1)->choices);
    // Field 3 is enabled only for axes other than Engine RPM.
    EXPECT_FALSE(menu.field(3)->enabled);
    menu.choose(1, 1);
    EXPECT_TRUE(menu.field(3)->enabled);
    // An MPH graph of all the data is refused like an RPM graph.
    menu.choose(1, 2);
    menu.setSelected(kVehicleMph, true);
    f.dialogs.expect("To do an RPM or MPH graph, you must select a particular run");
    EXPECT_FALSE(menu.makeGraph());
}

// ---------------------------------------------------------------- graph type and histograms

TEST(CalcMenuScreen, GraphTypeDecidesInputsListAndHistogramKind) {
    // Graph type 0 is an ordinary graph. Types 1 to 4 are RPM histograms, and types 5 and 6 are
    // velocity histograms with their own captions, increments and limits. Only types 0 and 5 keep
    // the channel list open, since a type 5 histogram needs a shock velocity selected.
    struct Case {
        int type;
        std::vector<int> enabled;
        bool list;
        std::string incrementCaption, startCaption, endCaption;
        std::string firstIncrement;
        double startLow, startHigh, endLow, endHigh;
    };
    const Case cases[] = {
        {0,
         {1, 2, 3, 4},
         true,
         "Histogram RPM Increment",
         "Histogram, Starting RPM",
         "Histogram, Ending RPM",
         "100",
         0,
         20000,
         3000,
         30000},
        {1,
         {1, 3, 5, 6, 7},
         false,
         "Histogram RPM Increment",
         "Histogram, Starting RPM",
         "Histogram, Ending RPM",
         "100",
         0,
         20000,
         3000,
         30000},
        {4,
         {1, 3, 5, 6, 7},
         false,
         "Histogram RPM Increment",
         "Histogram, Starting RPM",
         "Histogram, Ending RPM",
         "100",
         0,
         20000,
         3000,
         30000},
        {5,
         {1, 3, 5, 6, 7},
         true,
         "Histogram Velocity Increment",
         "Histogram, Starting Velocity",
         "Histogram, Ending Velocity",
         "1",
         -50,
         0,
         0,
         50},
        {6,
         {1, 3, 5, 6, 7},
         false,
         "Histogram Velocity Increment",
         "Histogram, Starting Velocity",
         "Histogram, Ending Velocity",
         "1",
         -50,
         0,
         0,
         50},
    };
    MenuFixture f;
    // The stored increment index is applied once on opening. Changing the type swaps the increment
    // list, "100" first for RPM and "1" first for velocity, but keeps index 3.
    f.graph.histogramIncrement = 3;
    auto menu = f.graphMenu();
    for (const Case& c : cases) {
        menu.choose(1, c.type);
        EXPECT_EQ(c.enabled, enabledInputs(menu)) << "graph type " << c.type;
        EXPECT_EQ(c.list, menu.listEnabled()) << "graph type " << c.type;
        EXPECT_EQ(c.incrementCaption, menu.field(5)->caption);
        EXPECT_EQ(c.startCaption, menu.field(6)->caption);
        EXPECT_EQ(c.endCaption, menu.field(7)->caption);
        EXPECT_EQ(c.firstIncrement, menu.field(5)->choices.front());
        EXPECT_EQ(3, menu.field(5)->index) << "the increment index stays chosen";
        EXPECT_EQ(c.startLow, menu.field(6)->lowerLimit);
        EXPECT_EQ(c.startHigh, menu.field(6)->upperLimit);
        EXPECT_EQ(c.endLow, menu.field(7)->lowerLimit);
        EXPECT_EQ(c.endHigh, menu.field(7)->upperLimit);
    }
}

TEST(CalcMenuScreen, HistogramRangeAndPointCount) {
    // Point count is the range divided by the chosen increment. For example, 0 to 8000 in steps of
    // 100 gives 80 points, above the 50 allowed, and 3000 to 3200 gives 2 points, below the 4
    // required.
    struct Case {
        int type;
        std::string start, end;
        int increment; // index
        std::string message;
        int storedStart, storedEnd;
    };
    const std::string many =
        "Your combination of Histogram Specs may result in more than 50 points on the graph, "
        "which is rather unuseable.  Either increase the size of the Increments, increase the "
        "Minimum RPM, or reduce the Maximum RPM.";
    const std::string few =
        "Your combination of Histogram Specs may result in less than 4 points on the graph, "
        "which is rather unuseable.  Either reduce the size of the Increments, reduce the "
        "Minimum Velocity, or increase the Maximum Velocity.";
    const std::string fewRpm =
        "Your combination of Histogram Specs may result in less than 4 points on the graph, "
        "which is rather unuseable.  Either reduce the size of the Increments, reduce the "
        "Minimum RPM, or increase the Maximum RPM.";
    const Case cases[] = {
        {1, "500", "500", 0, "", 500, 1500},    // 10 points
        {1, "0", "8000", 0, many, 0, 8000},     // 80 points
        {2, "8000", "3000", 4, "", 3000, 8000}, // swapped, 10 points
        {3, "3000", "3200", 0, fewRpm, 0, 0},   // 2 points
        {5, "-20", "60", 1, "", -10, 10},       // 40 points, then the fixed range
        {5, "-2", "2", 1, few, -2, 2},          // 2 points
        {5, "-12", "12", 2, "", -12, 12},       // 6 points
    };
    for (const Case& c : cases) {
        MenuFixture f;
        auto menu = f.graphMenu();
        menu.choose(1, c.type);
        menu.choose(5, c.increment);
        menu.setText(6, c.start);
        menu.setText(7, c.end);
        // Shock histograms need a shock velocity; it is selected while the list is open.
        menu.choose(1, 5);
        menu.setSelected(kRfShock, true);
        menu.choose(1, c.type);
        // Only refused cases queue a dialog, so an accepted case that showed one would fail.
        if (!c.message.empty()) f.dialogs.expectExactly(c.message);
        bool made = menu.makeGraph();
        EXPECT_EQ(c.message.empty(), made) << c.start << " to " << c.end;
        if (made) {
            EXPECT_EQ(c.storedStart, f.graph.histogramStart);
            EXPECT_EQ(c.storedEnd, f.graph.histogramEnd);
            // The graph type is stored only when the graph is made.
            EXPECT_EQ(c.type, f.graph.graphType);
        }
    }
}

TEST(CalcMenuScreen, ShockHistogramTurnsOtherChannelsOff) {
    MenuFixture f;
    bool opened = false;
    auto menu = f.graphMenu(graphHooks([&](bool) { opened = true; }));
    // The non-shock channels Accel and Torque are selected. Without a shock velocity, the
    // histogram is refused and nothing is opened.
    menu.setSelected(kAccel, true);
    menu.setSelected(kTorque, true);
    menu.choose(1, 5);
    menu.setText(6, "-20");
    menu.setText(7, "20");
    menu.choose(5, 1);
    f.dialogs.expectExactly("You must select at least 1 Shock Velocity from the list of "
                            "channels if you do a Shock Velocity Histogram.");
    EXPECT_FALSE(menu.makeGraph());
    EXPECT_FALSE(opened);

    // Once a shock velocity is selected, the graph is made after one notice, and the stored
    // selection keeps only the shock channel.
    menu.setSelected(kLfShock, true);
    f.dialogs.expectExactly("Graph Channels that are not Shock Velocities have been turned off "
                            "for this Shock Velocity Histogram graph.");
    EXPECT_TRUE(menu.makeGraph());
    EXPECT_TRUE(opened);
    SelectionFlags expected{};
    setFlag(expected, kLfShock, true);
    EXPECT_EQ(expected, f.graph.selected);
}

TEST(CalcMenuScreen, RpmHistogramNeedsNoSelection) {
    MenuFixture f;
    auto menu = f.graphMenu();
    // RPM histogram type 1 from 3000 to 8000 at increment index 4 gives 10 points. It needs no
    // channel and shows no dialog.
    menu.choose(1, 1);
    menu.setText(6, "3000");
    menu.setText(7, "8000");
    menu.choose(5, 4);
    EXPECT_TRUE(menu.makeGraph());
}

// ---------------------------------------------------------------- ordinary graphs

TEST(CalcMenuScreen, NothingSelectedIsRefused) {
    MenuFixture f;
    auto menu = f.graphMenu();
    // A time axis avoids the All Data refusal, so the only refusal left is the empty selection.
    menu.choose(3, 2);
    f.dialogs.expectExactly(kSelectAtLeastOne);
    EXPECT_FALSE(menu.makeGraph());
    EXPECT_FALSE(menu.closed());
    EXPECT_EQ(2, menu.field(3)->index) << "the inputs stay as entered";
}

TEST(CalcMenuScreen, SummaryListsTheFirstEightSelected) {
    MenuFixture f;
    auto menu = f.graphMenu();
    // Ten channels are selected out of list order. The summary names them in list order and stops
    // after eight, dropping positions 13 and 14.
    for (int p : {14, 13, 12, 11, 10, 8, 7, 6, 5, 4})
        menu.setSelected(p, true);
    EXPECT_EQ("Data Selected to Graph (8 types max):\n"
              "      - Vehicle Speed, MPH\n"
              "      - Acceleration, g's\n"
              "      - Distance, feet\n"
              "      - RF Shock Velocity, in/sec\n"
              "      - LF Shock Velocity, in/sec\n"
              "      - Torque (from Accel)\n"
              "      - HP (from Accel)\n"
              "      - Corr. Torque (from Accel)",
              menu.summary());
    int count = 0;
    // A time axis, so that making the graph is not refused for "All Data".
    menu.choose(3, 1);
    ASSERT_TRUE(menu.makeGraph());
    // The first eight flagged positions of the stored selection run from 4 to 12.
    auto drawn = firstFlagged(f.graph.selected, count);
    EXPECT_EQ(8, count);
    EXPECT_EQ(4, drawn.front());
    EXPECT_EQ(12, drawn.back());
}

TEST(CalcMenuScreen, FormatNameClearedOnlyByChanges) {
    struct Case {
        const char* what;
        int input, index;
        bool select; // also change the selection
        bool cleared, fullView;
    };
    // Each case changes one thing away from the stored settings. Changing the x axis also asks the
    // open hook for a full view, while changing the run, the filtering or the selection only
    // clears the saved format name.
    const Case cases[] = {
        {"nothing", 0, 0, false, false, false}, {"x axis", 2, 2, false, true, true},
        {"run", 3, 2, false, true, false},      {"filtering", 4, 3, false, true, false},
        {"selection", 0, 0, true, true, false},
    };
    for (const Case& c : cases) {
        MenuFixture f;
        f.graph.xAxis = XAxis::Time;
        f.graph.runOrLap = 1;
        f.graph.filtering = 0;
        setFlag(f.graph.selected, kAccel, true);
        f.graph.formatName = "Launch";
        bool fullView = false;
        auto menu = f.graphMenu(graphHooks([&](bool full) { fullView = full; }));
        // Input 0 marks a case that chooses nothing.
        if (c.input) menu.choose(c.input, c.index);
        if (c.select) menu.setSelected(kTorque, true);
        ASSERT_TRUE(menu.makeGraph()) << c.what;
        EXPECT_EQ(c.cleared ? "" : "Launch", f.graph.formatName) << c.what;
        EXPECT_EQ(c.fullView, fullView) << c.what;
    }
}

// The main screen's "Histograms" asks for a histogram: an ordinary graph type gives way to the
// first histogram type, a histogram type already chosen stays, and the Dyno menu has no type.
TEST(CalcMenuScreen, PreferHistogramChoosesTheFirstHistogramOnlyOverAnOrdinaryGraph) {
    // The saved graph type and the field 1 index expected after preferHistogram. The Dyno has no
    // type field, so its index stays 0.
    struct Case {
        ApplicationType type;
        int saved;
        int field1;
    };
    for (Case c : {Case{ApplicationType::DragRacing, 0, 1}, Case{ApplicationType::RoadRacing, 0, 1},
                   Case{ApplicationType::DragRacing, 3, 3}, Case{ApplicationType::Dyno, 0, 0}}) {
        MenuFixture f(c.type);
        f.graph.graphType = c.saved;
        auto menu = f.graphMenu();
        menu.preferHistogram();
        EXPECT_EQ(c.field1, menu.field(1)->index) << static_cast<int>(c.type) << " " << c.saved;
        if (c.type != ApplicationType::Dyno) {
            // Choosing a histogram type turns on the increment field.
            EXPECT_TRUE(menu.field(5)->enabled);
        }
        EXPECT_EQ(c.saved, f.graph.graphType); // stored only by Make Graph
    }
}

TEST(CalcMenuScreen, NumberFieldIsRewrittenAndWarned) {
    MenuFixture f;
    auto menu = f.graphMenu();
    menu.choose(1, 1);
    // A histogram type, so that field 6 is the Starting RPM with limits 0 to 20000.
    menu.setText(6, " 25000abc");
    f.dialogs.expectExactly(
        "Histogram, Starting RPM you entered = 25000.  Value must be between  0 and  20000 .",
        Answer::Ok, "Warning");
    // Leaving the field rewrites it as the leading number, here 25000. An out-of-limit value only
    // brings a warning and is kept as typed.
    menu.leaveField(6);
    EXPECT_EQ("25000", menu.field(6)->text);
    menu.setText(7, "4500.50");
    menu.leaveField(7); // inside its limits: no word
    // Trailing zeros are dropped when the number is rewritten: 4500.50 becomes 4500.5.
    EXPECT_EQ("4500.5", menu.field(7)->text);
    menu.setText(7, "");
    menu.leaveField(7);
    // An empty field stays empty and brings no warning.
    EXPECT_EQ("", menu.field(7)->text);
}

TEST(CalcMenuScreen, OutOfLimitResultAsksBeforeClosing) {
    for (Answer answer : {Answer::No, Answer::Cancel, Answer::Yes}) {
        MenuFixture f;
        // A definition whose normal range leaves out the result's 0.
        std::string menuText = testing::kGraphMenu;
        const std::string limits = "Result\r\n1\r\n-1\r\n";
        // In the definition, the line after "Result" is the upper limit and the next is the lower,
        // so 10 then 5 gives the range 5 to 10, which the result of 0 falls outside.
        menuText.replace(menuText.find(limits), limits.size(), "Result\r\n10\r\n5\r\n");
        // Written before the menu is built, so the menu reads the changed definition when it
        // opens.
        testing::writeBytes(f.home.path() / "CALC" / "graph.CLC", menuText);
        auto menu = f.graphMenu();
        menu.choose(2, 1);
        menu.setSelected(kAccel, true);
        f.dialogs.expectExactly(
            "Calculated Result is outside normal limit of  5 to  10.  Check your inputs as this "
            "combination seems quite unusual.\n\nDo you still want to close this menu?  (If you "
            "answer Yes, you will have to re-enter these numbers again.)",
            answer);
        // Only Yes makes the graph and closes the menu. No and Cancel leave it open.
        EXPECT_EQ(answer == Answer::Yes, menu.makeGraph());
        EXPECT_EQ(answer == Answer::Yes, menu.closed());
    }
}

TEST(CalcMenuScreen, MissingFilesStillOpenTheMenu) {
    testing::WorkspaceFixture f;
    GraphSettings graph;
    ReportSettings report;
    // The missing-file error is shown once while the menu opens, not when a graph is made.
    f.dialogs.expectExactly("PLOTTYPESEr: 53  File not found");
    CalcMenuScreen menu(f.ws, CalcMenuMode::Graph, graph, report);
    // With no definitions the menu has no fields but still opens with its caption.
    EXPECT_EQ(0, menu.fieldCount());
    EXPECT_EQ("Make Graph", menu.actionCaption());
    // With no inputs the choices read as an RPM graph of all the data.
    f.dialogs.expect("To do an RPM or MPH graph");
    EXPECT_FALSE(menu.makeGraph());
}

// ---------------------------------------------------------------- lap picker

TEST(CalcMenuScreen, LapPickerKeepsLapsOfTheTest) {
    struct Case {
        // An empty optional is a cancelled input box.
        std::optional<std::string> answer;
        bool tooMany;
        std::string selected;
    };
    const Case cases[] = {
        {"3, 0, 9, 2", false, "Laps 3, 2"},
        {"4", false, "Just Lap #4"},
        {"1,2,3,4,5,1", true, "Laps 1, 2, 3, 4, 5"},
        {"x, 7", false, "All Data"}, // nothing taken: unchanged
        {"", false, "All Data"},
        {std::nullopt, false, "All Data"},
    };
    for (const Case& c : cases) {
        MenuFixture f(ApplicationType::RoadRacing, 5);
        f.graph.runOrLap = 0;
        auto menu = f.graphMenu();
        ASSERT_TRUE(menu.showsPickButton());
        f.dialogs.expectInput("Enter the run #s to be Graphed, separated by a comma (up to 4 "
                              "max).  For example, to Graph runs 1 and 3, enter:\n\n    1, 3",
                              c.answer);
        if (c.tooMany) f.dialogs.expectExactly("Only 5 segments allowed.");
        menu.pickLaps();
        EXPECT_EQ(c.selected,
                  menu.field(3)->choices[static_cast<std::size_t>(menu.field(3)->index)])
            << c.answer.value_or("(cancelled)");
    }
}

TEST(CalcMenuScreen, PickedLapsReplaceEarlierOnesAndReturnWithTheMenu) {
    MenuFixture f(ApplicationType::RoadRacing, 5);
    auto menu = f.graphMenu();
    f.dialogs.expectInput("Enter the run #s", "3, 0, 9, 2");
    menu.pickLaps();
    f.dialogs.expectInput("Enter the run #s", "5, 1");
    menu.pickLaps();
    const auto& choices = menu.field(3)->choices;
    // "All Data", five laps and one Laps entry make 7. A second pick replaces the Laps entry
    // instead of adding another.
    EXPECT_EQ(7u, choices.size()) << "one Laps entry only";
    EXPECT_EQ("Laps 5, 1", choices.back());
    // A time axis and a selected channel, so that making the graph is not refused.
    menu.choose(2, 1);
    menu.setSelected(kAccel, true);
    ASSERT_TRUE(menu.makeGraph());
    EXPECT_EQ("5, 1", f.graph.lapList);
    // A picked list stores its text and the severalLaps flag.
    EXPECT_TRUE(f.graph.severalLaps);

    auto reopened = f.graphMenu();
    EXPECT_EQ("Laps 5, 1", reopened.field(3)->choices.back());
    // A stored lap list is rebuilt as the last entry and chosen again when the menu reopens.
    EXPECT_EQ(6, reopened.field(3)->index);

    // A single lap chosen from the list replaces the lap list.
    reopened.choose(3, 2);
    ASSERT_TRUE(reopened.makeGraph());
    EXPECT_EQ("2", f.graph.lapList);
    EXPECT_FALSE(f.graph.severalLaps);
}

TEST(CalcMenuScreen, DragMenuHasNoLapPicker) {
    MenuFixture f;
    auto menu = f.graphMenu();
    EXPECT_FALSE(menu.showsPickButton());
    // Without the button, pickLaps asks nothing.
    menu.pickLaps(); // no question
    EXPECT_TRUE(f.dialogs.shown().empty());
}

// ---------------------------------------------------------------- report mode

TEST(CalcMenuScreen, ReportCaptionsFollowTheBasis) {
    struct Case {
        // Application type, the report type and basis chosen in fields 1 and 2, then the captions
        // of fields 5 to 7 and the note the summary should end with.
        ApplicationType type;
        int reportType, basis;
        std::string start, end, step, note;
    };
    const std::string averaged = "Data averaged over each increment.";
    // Bases averaged over each increment, here RPM and time, share one note. Distance, MPH and KPH
    // report at each increment instead.
    const Case cases[] = {
        {ApplicationType::DragRacing, 0, 0, "Starting RPM", "Ending RPM", "RPM Increment",
         averaged},
        {ApplicationType::DragRacing, 0, 1, "Starting Time, sec", "Ending Time, sec",
         "Time Increment, sec", averaged},
        {ApplicationType::DragRacing, 0, 3, "Starting Distance, ft", "Ending Distance, ft",
         "Distance Increment, ft",
         "Data reported at each distance increment, not averaged over the increment."},
        {ApplicationType::Dyno, 0, 2, "Starting MPH", "Ending MPH", "MPH Increment",
         "Data reported at each MPH increment, not averaged over the increment."},
        {ApplicationType::Dyno, 0, 3, "Starting KPH", "Ending KPH", "KPH Increment",
         "Data reported at each KPH increment, not averaged over the increment."},
        {ApplicationType::Dyno, 3, 1, "Starting RPM", "Ending RPM", "RPM Increment", averaged},
    };
    for (const Case& c : cases) {
        MenuFixture f(c.type, 3);
        auto menu = f.reportMenu();
        menu.choose(1, c.reportType);
        menu.choose(2, c.basis);
        EXPECT_EQ(c.start, menu.field(5)->caption);
        EXPECT_EQ(c.end, menu.field(6)->caption);
        EXPECT_EQ(c.step, menu.field(7)->caption);
        EXPECT_EQ("Data to Report (8 types max):\n" + c.note, menu.summary());
    }
}

TEST(CalcMenuScreen, ChangingTheBasisClearsTheRanges) {
    struct Case {
        int setting, basis;
        std::string increment;
    };
    const Case cases[] = {{2, 0, "250"}, {0, 0, "100"}, {3, 0, "400"}, {3, 1, ""}};
    for (const Case& c : cases) {
        MenuFixture f;
        // The stored basis is 2, so choosing basis 0 or 1 is a change. Preference 10 and the new
        // basis set the default increment in field 7, and setting 3 with basis 1 leaves it empty.
        f.ws.preferences.values[10] = c.setting;
        f.report.values = {"0", "2", "1", "0", "10", "20", "5", "0", "0", "1", "2"};
        auto menu = f.reportMenu();
        menu.choose(2, c.basis);
        // Start, end and both range fields are cleared on a basis change.
        for (int n : {5, 6, 10, 11})
            EXPECT_EQ("", menu.field(n)->text) << n;
        EXPECT_EQ(c.increment, menu.field(7)->text);
    }
    // Choosing the same basis again is no change.
    MenuFixture f;
    f.report.values = {"0", "1", "1", "0", "10", "20", "5", "0", "0", "1", "2"};
    auto menu = f.reportMenu();
    menu.choose(2, 1);
    // Re-choosing the stored basis keeps every field as it was.
    EXPECT_EQ("20", menu.field(6)->text);
}

TEST(CalcMenuScreen, ReportEnabling) {
    struct Case {
        // Stored report values, taken as fields 1 onward, and the inputs and list the menu should
        // enable from them.
        ApplicationType type;
        std::vector<std::string> values;
        std::vector<int> enabled;
        bool list;
    };
    const Case cases[] = {
        {ApplicationType::DragRacing,
         {"0", "1", "0", "0", "", "", "", "0", "0"},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         true},
        {ApplicationType::DragRacing,
         {"0", "0", "0", "0", "", "", "", "0", "1"},
         {1, 2, 3, 4, 7, 9},
         true},
        {ApplicationType::DragRacing,
         {"0", "0", "2", "0", "", "", "", "0", "0"},
         {1, 2, 3, 4, 5, 6, 7, 9, 10, 11},
         true},
        {ApplicationType::DragRacing, {"1", "1", "2"}, {1, 3}, false},
        {ApplicationType::RoadRacing, {"5", "1", "2"}, {1}, true},  // a lap summary
        {ApplicationType::RoadRacing, {"7", "1", "2"}, {1}, false}, // its segment report
        {ApplicationType::Dyno, {"3", "1", "2"}, {1, 5, 6, 7}, false},
    };
    for (const Case& c : cases) {
        MenuFixture f(c.type, 3);
        // Copies over the front of the fixed eleven-entry values array, so later entries keep the
        // fixture's values.
        std::copy(c.values.begin(), c.values.end(), f.report.values.begin());
        auto menu = f.reportMenu();
        EXPECT_EQ(c.enabled, enabledInputs(menu)) << c.values[0] << "/" << c.values[1];
        EXPECT_EQ(c.list, menu.listEnabled()) << c.values[0] << "/" << c.values[1];
    }
}

TEST(CalcMenuScreen, LapBasedReportTypesReplaceTheLastOne) {
    MenuFixture f(ApplicationType::RoadRacing, 3);
    auto menu = f.reportMenu();
    // The road racing list adds the lap summaries, and "Segment Time Analysis" appears again in
    // the last slot, index 7, which the lap-based segment tests choose.
    EXPECT_EQ((std::vector<std::string>{
                  "Standard Report (Time, RPM or Distance)", "Segment Time Analysis",
                  "Comparison Report", "Lap Summary, Averages", "Lap Summary, Maximums",
                  "Lap Summary, Minimums", "Lap Summary, Avg+Max+Min", "Segment Time Analysis"}),
              menu.field(1)->choices);
    EXPECT_TRUE(menu.showsFormatsButton());
    EXPECT_EQ("To obtain comparison reports of 2 or more files, click on 'History Log' or "
              "'Multiple Tests' at the top of the upcoming Report Screen.",
              menu.note());
}

// Builds the data type refusal: the stored type's name, the limit that applies and the advice,
// with a blank line between each.
std::string dataTypeMessage(const std::string& name, const std::string& only,
                            const std::string& advice) {
    return "The Data Type for this file is set to:\n\n    " + name + "\n\n" + only + "\n\n" +
           advice;
}

TEST(CalcMenuScreen, MakeReportRefusals) {
    const std::string rpmOnly = "RPM reports are only possible for data files of 'Measure Tq/HP "
                                "from Accel' Data Type (set in the Track Conds menu).";
    const std::string rpmAdvice = "You must set 'Time or RPM Report' to 'Time' or 'Distance'.";
    const std::string segmentOnly =
        "Segment Time Analysis reports are only possible for data files of 'Drag Race Runs' Data "
        "Type (set in the Track Conds menu).";
    const std::string segmentAdvice = "You must choose a different Report 'Type' or change the "
                                      "Data Type in the Track Specs menu.";
    struct Case {
        const char* what;
        int dataType;
        std::vector<std::string> values;
        bool select;
        std::string message;
    };
    // A baseline time report that passes every check. Each case changes one field of it, so only
    // one refusal can fire.
    const std::vector<std::string> goodTime = {"0",   "1", "1", "0", "0", "5",
                                               "0.1", "0", "0", "0", "2"};
    // Returns the baseline with field n, counted from 1, replaced.
    auto with = [&](int n, std::string value) {
        std::vector<std::string> v = goodTime;
        v[static_cast<std::size_t>(n - 1)] = std::move(value);
        return v;
    };
    const Case cases[] = {
        {"rpm of a drag pass", 0, with(2, "0"), true,
         dataTypeMessage("Drag Race Runs", rpmOnly, rpmAdvice)},
        {"rpm of a custom run", 4, with(2, "0"), true,
         dataTypeMessage("Custom Run", rpmOnly, rpmAdvice)},
        {"rpm of all data",
         3,
         {"0", "0", "0", "0", "0", "5", "100", "0", "1"},
         true,
         "To do an RPM report, you must select a particular run (or lap), not All Data.\n\nYou "
         "can NOT select to report All Data for an RPM Report.  That's because whenever a "
         "particular Engine RPM occurs (during acceleration, deceleration, closed throttle, etc), "
         "the data from that RPM is averaged in with other (probably very different) data which "
         "occured at the same RPM.  This can create a very confusing report."},
        {"segments of an accel", 3, with(1, "1"), true,
         dataTypeMessage("Accel to Measure Torque and HP", segmentOnly, segmentAdvice)},
        {"segments of all data",
         0,
         {"1", "1", "0"},
         true,
         "You must select a particular Run (not All Data) for What To Report for a Segment Time "
         "Analysis report."},
        {"range reversed", 0, with(10, "3"), true,
         "Range End must be set higher than Range Start ."},
        {"start after end", 0, with(5, "6"), true,
         "Ending Time, sec must be set higher than Starting Time, sec ."},
        {"no end", 0, with(6, "0"), true, "Ending Time, sec must be set higher than 0."},
        {"no increment", 0, with(7, ""), true, "Time Increment, sec must be set higher than 0."},
        {"no range end", 0, with(11, "0"), true, "Range End must be set higher than 0."},
        {"nothing selected", 0, goodTime, false, kSelectAtLeastOne},
    };
    for (const Case& c : cases) {
        MenuFixture f;
        f.setDataType(c.dataType);
        std::copy(c.values.begin(), c.values.end(), f.report.values.begin());
        if (c.select) setFlag(f.report.selected, kAccel, true);
        bool computed = false;
        auto menu = f.reportMenu(reportHooks([&](const ReportRequest&) {
            computed = true;
            return std::optional<int>(1);
        }));
        // Exactly one dialog is queued. done() afterwards shows it was shown and no other
        // followed.
        f.dialogs.expectExactly(c.message);
        EXPECT_FALSE(menu.makeReport()) << c.what;
        // A refusal never reaches the compute hook and never closes the menu.
        EXPECT_FALSE(computed) << c.what;
        EXPECT_FALSE(menu.closed()) << c.what;
        EXPECT_TRUE(f.dialogs.done()) << c.what;
    }
}

TEST(CalcMenuScreen, RangeChecksThatDoNotApply) {
    struct Case {
        const char* what;
        ApplicationType type;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        // The range is not shown: its values are not checked.
        {"range off",
         ApplicationType::DragRacing,
         {"0", "1", "1", "0", "0", "5", "0.1", "0", "1", "9", "0"}},
        // A drag segment report takes no end or increment.
        {"drag segments",
         ApplicationType::DragRacing,
         {"1", "1", "1", "0", "0", "0", "0", "0", "1"}},
        // An accel report keeps its range but does not compare it.
        {"dyno accel",
         ApplicationType::Dyno,
         {"3", "1", "1", "0", "0", "5", "100", "0", "0", "9", "3"}},
    };
    for (const Case& c : cases) {
        MenuFixture f(c.type, 3);
        std::copy(c.values.begin(), c.values.end(), f.report.values.begin());
        setFlag(f.report.selected, kAccel, true);
        auto menu =
            f.reportMenu(reportHooks([](const ReportRequest&) { return std::optional<int>(2); }));
        EXPECT_TRUE(menu.makeReport()) << c.what;
    }
}

TEST(CalcMenuScreen, MakeReportHandsOverTheStoredSettings) {
    MenuFixture f;
    // The report settings as stored before the menu opens. The test then enters 250 in field 7 and
    // checks that makeReport stores it with the rest.
    f.report.values = {"0", "0", "2", "1", "3000", "7000", "", "0", "1", "", ""};
    f.setDataType(3);
    std::vector<std::string> steps;
    std::optional<ReportRequest> handed;
    int handedColumns = 0;
    CalcMenuHooks hooks = reportHooks(
        [&](const ReportRequest& r) {
            steps.push_back("compute");
            // Settings must already be stored when compute runs, since the request is built from
            // them.
            EXPECT_EQ(r.settings, f.report) << "settings are stored before computing";
            return std::optional<int>(3);
        },
        [&](const ReportRequest& r, int columns) {
            steps.push_back("open");
            handed = r;
            handedColumns = columns;
        });
    hooks.busy = [&](bool on) { steps.push_back(on ? "busy" : "idle"); };
    CalcMenuScreen made(f.ws, CalcMenuMode::Report, f.graph, f.report, hooks);
    made.setText(7, "250");
    made.setSelected(kTorque, true);
    made.setSelected(kEngineRpm, true);
    ASSERT_TRUE(made.makeReport());
    EXPECT_TRUE(made.closed());
    // The busy indicator wraps only the computation, and the report opens after it ends.
    EXPECT_EQ((std::vector<std::string>{"busy", "compute", "idle", "open"}), steps);
    ASSERT_TRUE(handed);
    EXPECT_EQ("Standard Report (Time, RPM or Distance)", handed->reportName);
    ASSERT_TRUE(handed->record);
    EXPECT_EQ(8, handed->record->values[2]);
    // The column count returned by compute is passed on to the open hook.
    EXPECT_EQ(3, handedColumns);
    EXPECT_EQ(
        (std::array<std::string, 11>{"0", "0", "2", "1", "3000", "7000", "250", "0", "1", "", ""}),
        f.report.values);
    EXPECT_TRUE(isFlagged(f.report.selected, kTorque));
    EXPECT_TRUE(isFlagged(f.report.selected, kEngineRpm));
}

TEST(CalcMenuScreen, AbandonedReportKeepsTheMenuOpen) {
    MenuFixture f;
    f.report.values = {"0", "1", "1", "0", "0", "5", "0.1", "0", "1"};
    setFlag(f.report.selected, kAccel, true);
    bool opened = false;
    // An empty optional from compute is an abandoned report: nothing opens and the menu stays up.
    auto menu = f.reportMenu(reportHooks([](const ReportRequest&) { return std::optional<int>(); },
                                         [&](const ReportRequest&, int) { opened = true; }));
    EXPECT_FALSE(menu.makeReport());
    EXPECT_FALSE(opened);
    EXPECT_FALSE(menu.closed());
}

TEST(CalcMenuScreen, LapBasedSegmentReportAssignsSegmentsWhenTheTestHasNone) {
    for (int existing : {0, 6}) {
        MenuFixture f(ApplicationType::RoadRacing, 3);
        // Report type 7 is the lap-based segment report, and field 3 holds run 2.
        f.report.values = {"7", "1", "2", "0", "0", "5", "0.1", "0", "1"};
        setFlag(f.report.selected, kAccel, true);
        int assignedFor = -1, computed = 0;
        CalcMenuHooks hooks = reportHooks([&](const ReportRequest& r) {
            ++computed;
            EXPECT_EQ("Segment Time Analysis", r.reportName);
            return std::optional<int>(0);
        });
        // With no segments in the test, the hook assigns them for the chosen run and the count is
        // reported. When segments already exist, nothing is assigned.
        hooks.segmentCount = [&] { return existing; };
        hooks.assignSegments = [&](int run) {
            assignedFor = run;
            return 4;
        };
        auto menu = f.reportMenu(hooks);
        if (existing == 0)
            f.dialogs.expectExactly("Program has automatically assigned 4 segments.");
        EXPECT_TRUE(menu.makeReport());
        EXPECT_EQ(existing == 0 ? 2 : -1, assignedFor);
        EXPECT_EQ(1, computed);
    }
}

TEST(CalcMenuScreen, DataTypeNameFallsBackToTheStoredValue) {
    MenuFixture f;
    // Removing this file makes the data type name unreadable.
    std::filesystem::remove(f.home.path() / "COMBO" / "CMB3-7");
    f.setDataType(1);
    // An RPM basis (field 2 at 0) with data type 1, so the data type refusal is shown.
    f.report.values = {"0", "0", "1", "0", "1", "5", "100"};
    setFlag(f.report.selected, kAccel, true);
    auto menu = f.reportMenu();
    f.dialogs.expect("is not readable");
    // With no readable name, the refusal shows the stored number "1" in its place.
    f.dialogs.expect("The Data Type for this file is set to:\n\n    1\n\n");
    EXPECT_FALSE(menu.makeReport());
}

} // namespace
} // namespace kvl
