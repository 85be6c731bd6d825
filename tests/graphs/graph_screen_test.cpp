// The Graph Screen's logic on the example tests, drawing into the recording chart.

#include "graphs/graph_screen.hpp"

#include "base/text.hpp"
#include "formats/test_files.hpp"
#include "library/config_file.hpp"
#include "library/test_reading.hpp"
#include "support/examples.hpp"
#include "support/recording_chart.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace kvl {
namespace {

namespace fs = std::filesystem;

// A quantity code, not a list position: select looks up the position whose entry has this code.
constexpr int kEngineRpm = 1; // the quantity code of the engine's RPM

// An example opened in its own application type, with the supplied plot-type lists.
struct GraphFixture {
    // Only the CALC folder is copied from the data directory, rather than seeding the whole
    // program folder as the overlay tests do.
    explicit GraphFixture(const char* example, ApplicationType type) : f(type), name(example) {
        f.dialogs.allowAny();
        fs::copy(fs::path(KORVALOG_DATA_DIR) / "CALC", f.home.path() / "CALC",
                 fs::copy_options::recursive);
        path = testing::copyExample(f.home.path(), example);
        open(f.ws, path);
        types = PLOTTYPES(f.ws, PlotListKind::Graph);
    }

    // ASSERT_* in a void helper returns only from this helper on failure; the constructor carries
    // on, and the test then fails on its own checks.
    static void open(Workspace& ws, const std::string& cfg) {
        ASSERT_TRUE(readConfigFile(ws, ConfigKind::Test, ReadPurpose::Open, cfg).ok());
        // The raw header and run table are read as well as the configuration, so runs, laps and
        // the raw data file are available to draw and to cut.
        ASSERT_TRUE(openRawHeader(ws.current, ws.dialogs, rawDataPath(ws.current)));
        readRunTable(ws.current, ws.dialogs);
        // Marks a test as open in the library state.
        ws.library.testOpen = true;
    }

    // Selects the list entry computing `code` (a quantity, or -k for channel row k + 1).
    void select(int code) {
        // Positions are 1-based up to lastPosition, and empty entries are skipped. If no entry
        // matches, ADD_FAILURE records a non-fatal failure and nothing is selected.
        for (int p = 1; p <= types.lastPosition; ++p)
            if (types.entries[static_cast<std::size_t>(p)] &&
                types.entries[static_cast<std::size_t>(p)]->code == code) {
                setFlag(settings.selected, p, true);
                return;
            }
        ADD_FAILURE() << "no entry computes " << code;
    }

    // The engine's RPM against time: of run 1, or of the laps of a list such as "1, 2".
    void engineByTime(const std::string& laps = {}) {
        // Both branches leave the earlier selection in place, so calling this adds engine RPM to
        // whatever was selected.
        settings.xAxis = XAxis::Time;
        if (laps.empty()) {
            settings.runOrLap = 1;
        } else {
            settings.lapList = laps;
            settings.severalLaps = true;
        }
        select(kEngineRpm);
    }

    GraphScreen& screen() {
        // The screen is built on first use, binding the fixture's workspace, settings, view,
        // chart, section row and hooks. Tests therefore change settings or sectionRow before the
        // first call to screen().
        if (!graph) graph.emplace(f.ws, settings, view, chart, sectionRow, hooks);
        return *graph;
    }

    // Counts shown messages containing the given part, so a test can check that a message appeared
    // exactly once.
    int messagesContaining(const std::string& part) const {
        return static_cast<int>(std::count_if(
            f.dialogs.shown().begin(), f.dialogs.shown().end(),
            [&](const Message& m) { return m.text.find(part) != std::string::npos; }));
    }

    testing::WorkspaceFixture f;
    std::string name, path;
    PlotTypeTable types;
    GraphSettings settings;
    GraphViewSettings view;
    testing::RecordingChart chart;
    // A nonzero row puts the screen in section-keeping mode, as used by the section test.
    int sectionRow = 0;
    int beeps = 0;
    // The only hook supplied counts beeps, so a test can check that an impossible cursor step
    // beeps.
    GraphScreen::Hooks hooks{[this] { ++beeps; }};
    // Empty until screen() is first called.
    std::optional<GraphScreen> graph;
};

AxisSettings xAxis(const testing::RecordingChart& chart) {
    return chart.axis(ChartAxis::X);
}

TEST(GraphScreen, DrawsTheCurrentTestInEveryApplicationType) {
    for (const testing::TypedExample& example : testing::kExampleOfEachType) {
        SCOPED_TRACE(example.name);
        GraphFixture g(example.name, example.type);
        g.settings.xAxis = XAxis::Time;
        g.settings.runOrLap = 1;
        // Selecting engine RPM for run 1 alone gives one overlay of one curve.
        g.select(kEngineRpm);
        g.screen().build();
        const GraphData& data = g.screen().data();
        ASSERT_EQ(1, data.curveCount());
        EXPECT_EQ("   Time, sec", data.xTitle);
        const ChartState& state = g.chart.state();
        ASSERT_EQ(1u, state.curves.size());
        ASSERT_TRUE(state.curves[0].series);
        EXPECT_GT(state.curves[0].series->size(), 100);
        // Full view: axes of round numbers around all of the data.
        const AxisSettings x = xAxis(g.chart);
        // Full view still sets the X axis explicitly, rounding outward, so the axis contains
        // xMinimum..xMaximum.
        EXPECT_TRUE(x.userSet);
        EXPECT_LE(x.minimum, data.xMinimum);
        EXPECT_GE(x.maximum, data.xMaximum);
        const Legend legend = g.screen().legend();
        ASSERT_EQ(1u, legend.frames.size());
        // The run in lower case, then the test's name.
        EXPECT_NE(std::string::npos, legend.frames[0].lines[0].text.find(" 1   "));
        // Takes the text after the first three-space gap and compares it with the lower-cased file
        // name of the copied configuration.
        EXPECT_EQ(
            toLower(fs::path(g.path).filename().string()),
            legend.frames[0].lines[0].text.substr(legend.frames[0].lines[0].text.find("   ") + 3));
        EXPECT_EQ("   Time, sec", legend.footer.at(0));
        // The current test is never replaced by drawing it.
        EXPECT_EQ(g.path, g.f.ws.current.testPath);
    }
}

TEST(GraphScreen, CursorStepsFromPointToPointAndReadsRealUnits) {
    GraphFixture g("KV1 Quarter Mile", ApplicationType::DragRacing);
    g.engineByTime();
    g.screen().build();
    GraphScreen& s = g.screen();
    s.run(GraphCommand::CursorOn);
    ASSERT_EQ(CursorMode::One, s.cursorMode());
    const CurveSeries& series = *g.chart.state().curves[0].series;
    // Turning the cursor on places it at the first sample; CursorRight moves it exactly one
    // sample.
    EXPECT_DOUBLE_EQ(series.x(0), s.cursorX()[0]);
    s.run(GraphCommand::CursorRight);
    EXPECT_DOUBLE_EQ(series.x(1), s.cursorX()[0]);
    // Readouts are in real units, whatever the display multiplier drawn.
    const double baked = s.data().overlays[0].curves[0].baked;
    // The chart series holds values multiplied by baked, so dividing recovers the real reading
    // shown in the readout; the tolerance of 1.0 absorbs the readout's rounding.
    EXPECT_NEAR(series.y(1) / baked, std::stod(s.readout(0)), 1.0);
    // Shift moves a tenth of the view at once.
    const AxisSettings x = xAxis(g.chart);
    s.run(GraphCommand::CursorRight, true);
    // The shifted step is at least a tenth of the current X view past the previous point. The
    // small epsilon allows for floating-point rounding.
    EXPECT_GE(s.cursorX()[0], series.x(1) + (x.maximum - x.minimum) / 10 - 1e-9);
    // Turning it on twice says so.
    s.run(GraphCommand::CursorOn);
    EXPECT_EQ(1, g.messagesContaining("The cursor is already turned On"));
    // At the left edge a step left beeps.
    s.run(GraphCommand::CursorOff);
    // Turning the cursor off and on again returns it to the first sample, where a left step has
    // nowhere to go and beeps instead of moving.
    s.run(GraphCommand::CursorOn);
    s.run(GraphCommand::CursorLeft);
    EXPECT_EQ(1, g.beeps);
}

TEST(GraphScreen, DualCursorStatisticsMatchTheSamplesBetweenThem) {
    GraphFixture g("KV1 Quarter Mile", ApplicationType::DragRacing);
    g.engineByTime();
    g.screen().build();
    GraphScreen& s = g.screen();
    s.run(GraphCommand::DualCursors);
    ASSERT_EQ(CursorMode::Two, s.cursorMode());
    const std::vector<GraphToolButton> tools = s.toolbar();
    // In two-cursor mode the toolbar has 22 buttons and every one is visible.
    EXPECT_EQ(22u, tools.size());
    EXPECT_TRUE(std::all_of(tools.begin(), tools.end(), [](const auto& t) { return t.visible; }));
    s.run(GraphCommand::DualMaximum);
    const CurveSeries& series = *g.chart.state().curves[0].series;
    double highest = -1e300;
    // Only samples that are readings count toward the highest value, matching what DualMaximum
    // must find between the cursors.
    for (int i = 0; i < series.size(); ++i)
        if (series.isReading(i)) highest = std::max(highest, series.y(i));
    const double baked = s.data().overlays[0].curves[0].baked;
    EXPECT_NEAR(highest / baked, std::stod(s.readout(0)), 1.0);
    const Legend legend = s.legend();
    // The statistic chosen also appears in the last line of the legend footer.
    EXPECT_NE(std::string::npos, legend.footer.back().find("Max"));
    s.run(GraphCommand::DualCursors);
    EXPECT_EQ(1, g.messagesContaining("2 Cursors for Analyzing Data"));
}

TEST(GraphScreen, DraggedBoxZoomsAndFullViewReturns) {
    GraphFixture g("KV1 Quarter Mile", ApplicationType::DragRacing);
    g.engineByTime();
    g.screen().build();
    GraphScreen& s = g.screen();
    const AxisSettings full = xAxis(g.chart);
    const double middle = (full.minimum + full.maximum) / 2;
    const AxisSettings y = g.chart.axis(ChartAxis::Y);
    // Presses at the top of the Y axis and drags 1 unit right to the bottom, so the outline exists
    // only while the button is held.
    s.press(middle, y.maximum);
    s.drag(middle + 1, y.minimum);
    ASSERT_TRUE(s.outline());
    // Releasing at mid-height with X unchanged still zooms to the dragged box, spanning [middle,
    // middle + 1] in X.
    s.release(middle + 1, (y.minimum + y.maximum) / 2);
    EXPECT_FALSE(s.outline());
    const AxisSettings zoomed = xAxis(g.chart);
    EXPECT_LE(zoomed.minimum, middle);
    EXPECT_GE(zoomed.maximum, middle + 1);
    EXPECT_LT(zoomed.maximum - zoomed.minimum, (full.maximum - full.minimum) / 2);
    EXPECT_FALSE(g.view.fullView);
    // A click without a drag zooms nowhere; a box too thin to scale says so.
    s.press(middle, y.maximum);
    // A press and release at the same point leaves the axes unchanged; a width of 1e-9 is rejected
    // with a message.
    s.release(middle, y.maximum);
    EXPECT_EQ(zoomed, xAxis(g.chart));
    s.press(middle, y.maximum);
    s.release(middle + 1e-9, y.minimum);
    EXPECT_EQ(1, g.messagesContaining("too small to zoom"));
    // Pan and zoom steps move by the axis step.
    const double step = (zoomed.maximum - zoomed.minimum) / zoomed.divisions;
    s.run(GraphCommand::PanLeft);
    EXPECT_NEAR(zoomed.minimum + step, xAxis(g.chart).minimum, 1e-9);
    s.run(GraphCommand::ZoomOutX);
    EXPECT_LT(xAxis(g.chart).minimum, zoomed.minimum + step);
    // Full view restores the axis to its first state exactly.
    s.run(GraphCommand::FullView);
    EXPECT_EQ(full, xAxis(g.chart));
}

TEST(GraphScreen, OverlaysFromOtherTestsAndLaps) {
    GraphFixture g("KV1 Road Course", ApplicationType::RoadRacing);
    // Three laps give three overlays of one curve each.
    g.engineByTime("1, 2, 3");
    g.screen().build();
    EXPECT_EQ(3, g.screen().overlayCount());
    // Another test laid over it, and one that has moved away.
    const std::string other = testing::copyExample(g.f.home.path(), "KV2 Road Course");
    g.screen().addTest(other, {"1"});
    EXPECT_EQ(4, g.screen().overlayCount());
    const std::string gone = (g.f.home.path() / "Moved.CFG").string();
    // A path that does not exist adds no overlay and shows the not-found message once.
    g.screen().addTest(gone, {"1"});
    EXPECT_EQ(1, g.messagesContaining("This test was not found for graphing:"));
    EXPECT_EQ(4, g.screen().overlayCount());
    // The missing test is dropped from the tests to draw, the other kept.
    ASSERT_EQ(1u, g.view.addedTests.size());
    EXPECT_EQ(other, g.view.addedTests[0].path);
    EXPECT_EQ(g.path, g.f.ws.current.testPath);
    // Single Test draws the current test alone again.
    g.screen().run(GraphCommand::SingleTest);
    EXPECT_EQ(3, g.screen().overlayCount());
}

TEST(GraphScreen, AtMostEightOverlaysAndThirtyCurves) {
    GraphFixture g("KV1 Quarter Mile", ApplicationType::DragRacing);
    g.engineByTime();
    g.view.multipleTests = true;
    // Eight copies plus the current test make nine candidates, one more than the eight-overlay
    // limit.
    for (int k = 0; k < 8; ++k)
        g.view.addedTests.push_back(
            {testing::copyExample(g.f.home.path(), "KV1 Quarter Mile", "Copy" + std::to_string(k)),
             {"1"}});
    g.screen().build();
    EXPECT_EQ(8, g.screen().overlayCount());
    // The ninth test is no longer picked.
    EXPECT_EQ(7u, g.view.addedTests.size());
}

TEST(GraphScreen, TypedScalesHoldUntilFullViewAndTooSmallOnesFallBack) {
    GraphFixture g("KV1 Quarter Mile", ApplicationType::DragRacing);
    g.engineByTime();
    g.screen().build();
    GraphScreen& s = g.screen();
    const AxisSettings full = xAxis(g.chart);
    const double dataWidth = s.data().xMaximum - s.data().xMinimum;
    ASSERT_GT(dataWidth, 2);
    // SpecifyScales only asks the caller to show the scales screen; the scales are applied in
    // scalesClosed.
    EXPECT_EQ(GraphViewAction::ShowScales, s.run(GraphCommand::SpecifyScales));
    {
        GraphScalesScreen scales = s.scalesScreen();
        scales.setMode(ScaleMode::User);
        // Per the expectations below, items 4 and 5 are the X maximum and minimum, and 6 and 7 the
        // Y maximum and minimum.
        scales.setText(4, "2");
        scales.setText(5, "1");
        scales.setText(6, "9000");
        scales.setText(7, "-50");
        // The scales screen is scoped so its edits are complete before scalesClosed applies them.
        ASSERT_TRUE(scales.ok());
    }
    s.scalesClosed();
    EXPECT_DOUBLE_EQ(2, xAxis(g.chart).maximum);
    EXPECT_DOUBLE_EQ(1, xAxis(g.chart).minimum);
    EXPECT_DOUBLE_EQ(9000, g.chart.axis(ChartAxis::Y).maximum);
    EXPECT_DOUBLE_EQ(-50, g.chart.axis(ChartAxis::Y).minimum);
    // A range this small a part of the data shows the axis whole, and says so.
    g.view.scales.items[4] = 1 + dataWidth * 0.04;
    s.redraw();
    EXPECT_EQ(1, g.messagesContaining("Your X axis settings for this graph scales are too small "
                                      "for this data.  The graph will be displayed with the full X "
                                      "axis scales."));
    EXPECT_EQ(full, xAxis(g.chart));
    EXPECT_DOUBLE_EQ(9000, g.chart.axis(ChartAxis::Y).maximum);
    // Full view clears userScales, so later redraws stay automatic.
    s.run(GraphCommand::FullView);
    EXPECT_FALSE(g.view.scales.userScales);
    EXPECT_EQ(full, xAxis(g.chart));
    // Opening the scale screen alone leaves automatic scales.
    g.view.scales.userScales = true;
    // With userScales set but the scales screen closed without ok(), the axes remain the full
    // view.
    s.scalesScreen();
    s.scalesClosed();
    EXPECT_EQ(full, xAxis(g.chart));
}

TEST(GraphScreen, UserColoursAndEditedTitlesReachChartAndLegend) {
    GraphFixture g("KV1 Quarter Mile", ApplicationType::DragRacing);
    g.engineByTime("1, 2");
    g.view.back = BackColour::White;
    g.f.ws.preferences.useUserColours = 1;
    // A user colour entry of 4 at [1][1] is expected on the second curve of the chart and on the
    // second frame's curve line in the legend.
    g.f.ws.preferences.userColourTable[1][1] = 4;
    g.screen().build();
    GraphScreen& s = g.screen();
    ASSERT_EQ(2, s.data().curveCount());
    EXPECT_EQ(4, g.chart.state().curves[1].colour);
    EXPECT_EQ(4, s.legend().frames[1].lines[1].colour);
    EXPECT_EQ(GraphViewAction::ShowTitles, s.run(GraphCommand::EditTitles));
    {
        // Scoped so the titles screen applies its changes before the checks below. Two next()
        // calls move from the graph title to the first frame's curve line, which gets "engine".
        GraphTitlesScreen titles = s.titlesScreen({});
        EXPECT_EQ(s.data().yTitle, titles.standardText());
        titles.setNewText("My title");
        titles.next();
        titles.next();
        titles.setNewText("engine");
        titles.useNew();
    }
    EXPECT_EQ("My title", s.graphTitle());
    const Legend legend = s.legend();
    EXPECT_EQ(toLower(s.data().overlays[0].label), legend.frames[0].lines[0].text);
    EXPECT_EQ("engine", legend.frames[0].lines[1].text);
    EXPECT_NE("engine", legend.frames[1].lines[1].text); // an empty new text keeps the standard
    EXPECT_EQ(GraphViewAction::ShowComments, s.run(GraphCommand::EditComments));
    // The comments caption counts the graph's data sets, here the two laps.
    EXPECT_EQ(" 2 Graph Data Sets  ", s.commentsScreen().caption());
}

// Paper is white whatever the window shows, and black-and-white paper tells curves apart by their
// line patterns; the window draws as before once the printout is done.
TEST(GraphScreen, PrintingDrawsForPaperAndThenForTheScreenAgain) {
    GraphFixture g("KV1 Quarter Mile", ApplicationType::DragRacing);
    g.engineByTime("1, 2");
    g.screen().build();
    GraphScreen& s = g.screen();
    ASSERT_EQ(2, s.data().curveCount());
    const int screenColour = g.chart.state().curves[1].colour;
    // The command only returns the print action; the test then drives beginPrinting and
    // endPrinting itself, as the caller would.
    EXPECT_EQ(GraphViewAction::PrintBlackWhite, s.run(GraphCommand::PrintBlackWhite));
    s.beginPrinting(DrawTarget::BlackAndWhitePrint);
    EXPECT_EQ(static_cast<int>(BackColour::White), g.chart.state().back);
    EXPECT_TRUE(g.chart.state().patternsOn);
    EXPECT_NE(g.chart.state().curves[0].pattern, g.chart.state().curves[1].pattern);
    EXPECT_EQ(BackColour::White, g.view.back); // the legend is drawn for the same paper
    s.endPrinting();
    EXPECT_EQ(static_cast<int>(BackColour::Black), g.chart.state().back);
    EXPECT_FALSE(g.chart.state().patternsOn);
    // After printing, the curves get their screen colours back, not the print patterns.
    EXPECT_EQ(screenColour, g.chart.state().curves[1].colour);
    EXPECT_EQ(BackColour::Black, g.view.back);
}

TEST(GraphScreen, MultipleTestsWithNothingPickedSaysSo) {
    GraphFixture g("KV1 Quarter Mile", ApplicationType::DragRacing);
    g.settings.xAxis = XAxis::Time;
    g.select(kEngineRpm);
    // Multiple Tests with no added tests draws nothing and tells the user once.
    g.screen().run(GraphCommand::MultipleTests);
    EXPECT_EQ(1, g.messagesContaining("No tests picked to graph."));
    EXPECT_EQ(0, g.screen().overlayCount());
}

TEST(GraphScreen, TimeAlignmentMovesTheHighlightedOverlay) {
    GraphFixture g("KV1 Road Course", ApplicationType::RoadRacing);
    g.engineByTime("1, 2");
    g.screen().build();
    GraphScreen& s = g.screen();
    // Step 01 is read as 0.01 s: AlignRight moves the highlighted first overlay by -0.01. With
    // shift, AlignLeft moves ten steps, so -0.01 + 0.10 = 0.09. The legend shows this as ".090".
    s.run(GraphCommand::ShiftStep01);
    s.clickLegend({}, 990); // the first frame
    s.run(GraphCommand::AlignRight);
    EXPECT_TRUE(s.timingAdjusted());
    EXPECT_NEAR(-0.01, g.chart.state().curves[0].xShift, 1e-12);
    EXPECT_EQ(0, g.chart.state().curves[1].xShift);
    s.run(GraphCommand::AlignLeft, true);
    EXPECT_NEAR(0.09, g.chart.state().curves[0].xShift, 1e-12);
    EXPECT_NE(std::string::npos, s.legend().frames[0].lines[1].text.find(".090"));
    // OriginalTiming shows the unshifted curves; after ResetTiming, AdjustedTiming also shows zero
    // shift, as the adjustment was cleared.
    s.run(GraphCommand::OriginalTiming);
    EXPECT_EQ(0, g.chart.state().curves[0].xShift);
    s.run(GraphCommand::ResetTiming);
    s.run(GraphCommand::AdjustedTiming);
    EXPECT_EQ(0, g.chart.state().curves[0].xShift);
}

TEST(GraphScreen, MenusFollowTheApplicationTypeAndMode) {
    auto has = [](const std::vector<GraphMenuEntry>& menus, const std::string& caption) {
        return std::any_of(menus.begin(), menus.end(), [&](const GraphMenuEntry& e) {
            return e.caption == caption || e.menu == caption;
        });
    };
    for (const testing::TypedExample& example : testing::kExampleOfEachType) {
        GraphFixture g(example.name, example.type);
        // Menus are read before any build, so they depend only on the application type and mode.
        const std::vector<GraphMenuEntry> menus = g.screen().menus();
        EXPECT_EQ(example.type == ApplicationType::RoadRacing,
                  has(menus, "Track Map/Friction Circle/more"));
        EXPECT_EQ(example.type == ApplicationType::DragRacing, has(menus, "Log Book"));
        EXPECT_TRUE(has(menus, "&Multiple Tests"));
        EXPECT_FALSE(has(menus, "&Single Test"));
        EXPECT_TRUE(has(menus, "Turn Cursor On"));
    }
}

TEST(GraphScreen, SectionKeepingCutsTheRawDataToTheOutline) {
    GraphFixture g("KV1 Quarter Mile", ApplicationType::DragRacing);
    // Section row 1 puts the screen in section-keeping mode, whose first menu is the keep command.
    g.sectionRow = 1;
    GraphScreen& s = g.screen();
    EXPECT_EQ("OK (keep this section)", s.menus().front().menu);
    s.build();
    ASSERT_EQ(1, s.data().curveCount());
    EXPECT_EQ("   Time, sec", s.data().xTitle);
    const double start = s.data().xMinimum, end = s.data().xMaximum;
    const auto before = fs::file_size(rawDataPath(g.f.ws.current));
    // The outline runs from a quarter to half of the X range, about a quarter of the data, so the
    // cut raw file should end up well under two thirds of its size.
    s.press(start + (end - start) / 4, 0);
    s.release(start + (end - start) / 2, 1000);
    ASSERT_TRUE(s.section());
    // In section mode Back closes the screen after cutting the raw data to the outline.
    EXPECT_EQ(GraphViewAction::Close, s.run(GraphCommand::Back));
    EXPECT_LT(fs::file_size(rawDataPath(g.f.ws.current)), before * 2 / 3);
}

TEST(GraphScreen, SavedFormatIsUsedAgain) {
    GraphFixture g("KV1 Quarter Mile", ApplicationType::DragRacing);
    g.engineByTime();
    g.screen().build();
    GraphScreen& s = g.screen();
    EXPECT_EQ(GraphViewAction::ShowFormats, s.run(GraphCommand::Formats));
    s.formats().setName("Engine");
    ASSERT_TRUE(s.formats().save());
    EXPECT_EQ("Engine", g.settings.formatName);
    const SelectionFlags saved = g.settings.selected;
    // Changing the selection and then choosing saved format 0 must restore the selection saved
    // under "Engine" and redraw with one curve.
    g.settings.selected = {};
    setFlag(g.settings.selected, 2, true);
    setFlag(g.settings.selected, 3, true);
    s.formats().choose(0);
    ASSERT_TRUE(s.formats().ok());
    EXPECT_EQ(saved, g.settings.selected);
    EXPECT_EQ(1, s.data().curveCount());
}

TEST(GraphLegend, TextShrinksWithManyEntries) {
    GraphFixture g("KV1 Road Course", ApplicationType::RoadRacing);
    g.engineByTime("1, 2, 3");
    g.screen().build();
    testing::RecordingSurface few;
    g.screen().drawLegend(few, {});
    // With one curve per lap, the third drawing call sets the legend font at full size 100.
    EXPECT_NE(std::string::npos, few.calls.at(2).find("font 1 size 100"));
    // Three overlays of eight curves: 33 entries.
    for (int p = 1; p <= g.types.lastPosition; ++p)
        if (g.types.entries[static_cast<std::size_t>(p)]) setFlag(g.settings.selected, p, true);
    g.screen().build();
    testing::RecordingSurface many;
    g.screen().drawLegend(many, {});
    const bool shrunk = std::any_of(many.calls.begin(), many.calls.end(), [](const auto& c) {
        return c.find("size 85") != std::string::npos || c.find("size 70") != std::string::npos;
    });
    EXPECT_TRUE(shrunk);
}

} // namespace
} // namespace kvl

namespace kvl {
namespace {

TEST(GraphScreen, HistogramsAreDrawnAsBarsOnTheChartsOwnAxes) {
    GraphFixture g("KV1 Road Course", ApplicationType::RoadRacing);
    g.settings.graphType = 1;          // time at engine RPM, seconds
    // Per the comment, increment code 4 means 500 RPM bands, hence the spacing checked between the
    // first two bars.
    g.settings.histogramIncrement = 4; // 500 RPM bands
    g.settings.histogramStart = 0;
    g.settings.histogramEnd = 8000;
    g.settings.runOrLap = 1;
    g.screen().build();
    const GraphData& data = g.screen().data();
    EXPECT_TRUE(data.histogram);
    EXPECT_EQ("   RPM", data.xTitle);
    ASSERT_EQ(1, data.curveCount());
    EXPECT_EQ(ChartStyle::Bar, g.chart.state().style);
    // Bars keep the chart's own X axis, not a user-set one as line graphs get.
    EXPECT_FALSE(g.chart.axis(ChartAxis::X).userSet);
    const CurveSeries& bars = *g.chart.state().curves[0].series;
    ASSERT_GE(bars.size(), 4);
    EXPECT_DOUBLE_EQ(500, bars.x(1) - bars.x(0));
    double seconds = 0;
    for (int i = 0; i < bars.size(); ++i)
        seconds += bars.y(i);
    EXPECT_GT(seconds, 10); // a lap of the road course lasts over a minute
}

TEST(GraphScreen, LapsThatDoNotExistAreToldAndTheOthersDrawn) {
    GraphFixture g("KV1 Road Course", ApplicationType::RoadRacing);
    // Lap 9 does not exist in this test, so only lap 2 is drawn. At least two messages are shown,
    // the introduction and the missing lap, yet the overlay count is 2.
    g.engineByTime("2, 9");
    g.screen().build();
    EXPECT_EQ(2, g.screen().overlayCount());
    EXPECT_GE(static_cast<int>(g.f.dialogs.shown().size()), 2); // the introduction and the lap
}

} // namespace
} // namespace kvl
