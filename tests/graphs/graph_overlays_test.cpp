/*
 * Tests the graph overlay pipeline end to end. First the pure steps: planning which test and run
 * pairs become overlays under the overlay and curve limits, choosing display multipliers for small
 * data types, and building curve labels. Then computeGraph on copied example tests, with
 * ExampleGraph opening a test in a seeded workspace and selecting its engine RPM entry. The later
 * tests check full-resolution curves against capped report tables, distance and histogram axes,
 * other tests read without disturbing the current one, and the X-axis titles per application type.
 */
#include "graphs/graph_overlays.hpp"

#include "app/program_folder.hpp"
#include "calc/calculation.hpp"
#include "graphs/output_requests.hpp"
#include "library/config_file.hpp"
#include "support/examples.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace kvl {
namespace {

using Plan = std::vector<std::pair<std::string, std::string>>;

// Builds a test whose runs are numbered "1" to "runs"; with runs of zero or less the list stays
// empty.
OverlayTest testWithRuns(const std::string& path, int runs) {
    OverlayTest t{path, {}};
    for (int r = 1; r <= runs; ++r)
        t.runs.push_back(std::to_string(r));
    return t;
}

TEST(GraphOverlays, PlanKeepsWithinEightOverlaysAndThirtyCurves) {
    struct Case {
        const char* what;
        int dataTypes, tests, runsPerTest;
        std::size_t overlays;
        int taken;
    } cases[] = {
        {"one type, nine tests: the ninth is left out", 1, 9, 1, 8, 8},
        {"four types, five laps each: 28 curves", 4, 3, 5, 7, 2},
        {"a test's laps stop at five", 1, 1, 7, 5, 1},
        {"eight types fit three overlays", 8, 2, 2, 3, 2},
    };
    // Each test here has the same run count, so the expected overlay count follows from the caps.
    // In the second case, four types at 30 curves allow 7 overlays (28 curves): five come from the
    // first test and two from the second, so 2 tests are taken. In the fourth case, eight types
    // allow 3 overlays (24 curves, as 4 would be 32), so both tests contribute.
    for (const Case& c : cases) {
        std::vector<OverlayTest> tests;
        for (int t = 0; t < c.tests; ++t)
            tests.push_back(testWithRuns("T" + std::to_string(t) + ".CFG", c.runsPerTest));
        Plan plan;
        // The return value is the number of tests that contributed at least one overlay. It is not
        // the overlay count, as the first case (8 of 9) and the second (2 of 3) show.
        EXPECT_EQ(c.taken, planOverlays(tests, c.dataTypes, plan)) << c.what;
        EXPECT_EQ(c.overlays, plan.size()) << c.what;
    }

    Plan plan;
    // The first test has no runs, and the second lists " 3" with a leading space; the expected
    // plan shows that space is trimmed.
    planOverlays({{"", {}}, {"B.CFG", {" 3", "5"}}}, 2, plan);
    // No runs: the graph settings' run.
    EXPECT_EQ((Plan{{"", ""}, {"B.CFG", "3"}, {"B.CFG", "5"}}), plan);
}

// An overlay of two curves: engine RPM 0..rpmMax, and a small type min..max, both with a row
// without a reading.
GraphData twoTypes(double rpmMax, double typeMin, double typeMax, std::string xTitle = "   Time",
                   std::string yTitle = "Engine RPM, Oil") {
    // The Y range spans both curves and includes 0, as applyAutomaticMultipliers reads these
    // bounds rather than recomputing them.
    GraphData data;
    data.xTitle = std::move(xTitle);
    data.yTitle = std::move(yTitle);
    data.dataTypes = 2;
    GraphOverlay o;
    auto curve = [](std::string name, double low, double high) {
        GraphCurve c;
        c.name = std::move(name);
        c.minimum = low;
        c.maximum = high;
        // The middle value -99 is the row without a reading, so the tests also check that it does
        // not count as the curve's minimum or maximum.
        c.series = std::make_shared<const CurveSeries>(SeriesX(0, 1, 3),
                                                       std::vector<double>{low, -99, high});
        return c;
    };
    o.curves = {curve("Engine RPM", 0, rpmMax), curve("Oil", typeMin, typeMax)};
    // Two identical overlays make each EXPECT below check that every overlay gets the same
    // multiplier, not just the first.
    data.overlays = {o, o};
    data.yMinimum = std::min(0.0, typeMin);
    data.yMaximum = std::max(rpmMax, typeMax);
    return data;
}

TEST(GraphOverlays, AutomaticMultipliersBringSmallTypesUp) {
    struct Case {
        const char* what;
        double rpmMax, typeMin, typeMax;
        const char* xTitle;
        const char* yTitle;
        double multiplier;
    } cases[] = {
        {"1000 is too much for 0..5 against 3000: 100", 3000, 0, 5, "   Time", "RPM, Oil", 100},
        {"0..5 against 8000 keeps 1000 (5000 is within 1.5 x 8000)", 8000, 0, 5, "   Time",
         "RPM, Oil", 1000},
        {"a tiny type starts at 10000", 8000, 0, 0.5, "   Time", "RPM, Oil", 10000},
        {"a type spanning a fifth of the range gets none", 8000, 0, 2000, "   Time", "RPM, Oil", 1},
        {"a type far above 0 gets none", 8000, 3000, 3005, "   Time", "RPM, Oil", 1},
        {"below 2 stops without one", 10, 0, 1.9, "   Time", "RPM, Oil", 1},
        {"torque in OzIn and HP by RPM may reach 4 x the maximum", 1000, 0, 40, "   RPM",
         "OzIn, HP", 100},
        {"else only 1.5 x", 1000, 0, 40, "   RPM", "Nm, kW", 10},
    };
    // Example: 0..5 against 3000 RPM. A factor of 1000 would lift it to 5000, over 1.5 x 3000 =
    // 4500, so 100 is chosen (500). Against 8000, 5000 fits within 12000, so 1000 stays. With
    // "RPM" on X and "OzIn, HP" in the Y title the limit becomes 4 x 1000 = 4000, so 40 x 100 =
    // 4000 fits; with "Nm, kW" only 1500 is allowed, so 40 x 10 = 400.
    for (const Case& c : cases) {
        GraphData data = twoTypes(c.rpmMax, c.typeMin, c.typeMax, c.xTitle, c.yTitle);
        applyAutomaticMultipliers(data);
        for (const GraphOverlay& o : data.overlays) {
            // The largest curve, engine RPM, is never scaled.
            EXPECT_EQ(1, o.curves[0].multiplier) << c.what;
            EXPECT_EQ(c.multiplier, o.curves[1].multiplier) << c.what;
            // The series keeps its values; the drawing multiplies them.
            EXPECT_DOUBLE_EQ(c.typeMax, o.curves[1].series->y(2)) << c.what;
            EXPECT_DOUBLE_EQ(c.multiplier, o.curves[1].drawFactor()) << c.what;
        }
        // After scaling, yMaximum covers the multiplied curve. For example max(3000, 5 x 100 =
        // 500) stays 3000, and max(8000, 0.5 x 10000 = 5000) stays 8000.
        EXPECT_DOUBLE_EQ(std::max(c.rpmMax, c.typeMax * c.multiplier), data.yMaximum) << c.what;
    }
}

TEST(GraphOverlays, MultiplierLabelsAndLimits) {
    GraphData data = twoTypes(3000, 0, 5);
    applyAutomaticMultipliers(data);
    // The second argument chooses between the multiplied label for the legend and the plain name
    // shown while the cursor reads real values.
    EXPECT_EQ("Oil x 100", curveLabel(data.overlays[0].curves[1], true));
    EXPECT_EQ("Oil", curveLabel(data.overlays[0].curves[1], false)); // while the cursor reads
    EXPECT_EQ("Engine RPM", curveLabel(data.overlays[0].curves[0], true));

    // A curve already multiplied is not taken beyond 10000 in all.
    data = twoTypes(8000, 0, 0.05);
    // Presetting a multiplier of 10 shows the automatic step combining with an existing factor;
    // the expected total is capped at 10000, and drawFactor reports that total.
    for (GraphOverlay& o : data.overlays)
        o.curves[1].multiplier = 10;
    applyAutomaticMultipliers(data);
    EXPECT_EQ(10000, data.overlays[0].curves[1].multiplier);
    EXPECT_DOUBLE_EQ(10000, data.overlays[0].curves[1].drawFactor());
    EXPECT_EQ("Oil x 10000", curveLabel(data.overlays[0].curves[1], true));

    // A minimum only just below 0 puts the axis at 0; a real one stays.
    for (const auto& [low, expected] : {std::pair{-5.0, 0.0}, std::pair{-500.0, -500.0}}) {
        data = twoTypes(8000, low, 4000);
        applyAutomaticMultipliers(data);
        EXPECT_EQ(expected, data.yMinimum) << low;
    }
}

// A program folder with the supplied lists and an example test open.
struct ExampleGraph : testing::WorkspaceFixture {
    // Each step only EXPECTs, so a failed seed or read still builds the fixture and the later
    // assertions report the fault.
    ExampleGraph(ApplicationType type, const std::string& example)
        : testing::WorkspaceFixture(type) {
        dialogs.allowAny();
        std::string error;
        // Copies the supplied data lists into the temporary home so that PLOTTYPES below can find
        // a graph list.
        EXPECT_TRUE(seedProgramFolder(home.path(), KORVALOG_DATA_DIR, error)) << error;
        cfg = testing::copyExample(home.path(), example);
        EXPECT_TRUE(readConfigFile(ws, ConfigKind::Test, ReadPurpose::Open, cfg).ok());
        types = PLOTTYPES(ws, PlotListKind::Graph);
        settings.xAxis = XAxis::Time;
        // Selects only the first list position whose entry computes engine RPM; the break keeps a
        // second such entry unselected, so graphs have one curve.
        for (int p = 1; p <= kPlotTypePositions; ++p)
            if (types.entries[static_cast<std::size_t>(p)] &&
                types.entries[static_cast<std::size_t>(p)]->code == calc_code::EngineRpm) {
                setFlag(settings.selected, p, true);
                break;
            }
    }
    // Rows of an engine RPM table of all data with or without every sample.
    int engineRows(bool everySample) {
        // Uses the same request the graph builds, so the row count can be compared with the curve
        // size; only everySample is changed.
        OutputRequest r = graphOutputRequest(settings, types);
        r.everySample = everySample;
        OutputTable t;
        EXPECT_TRUE(calculateOutput(ws, r, t));
        return t.rowCount;
    }
    std::string cfg;
    PlotTypeTable types;
    GraphSettings settings;
};

// Draws run "All" of the open test (empty path) for each application type's example, and checks
// the curve is neither thinned nor capped.
TEST(GraphOverlays, EachApplicationTypeDrawsTheCurrentTestAtFullResolution) {
    for (const auto& example : testing::kExampleOfEachType) {
        ExampleGraph f(example.type, example.name);
        const GraphData data = computeGraph(f.ws, f.settings, f.types, {{"", {"All"}}});
        ASSERT_EQ(1u, data.overlays.size()) << example.name;
        const GraphOverlay& o = data.overlays[0];
        ASSERT_EQ(1u, o.curves.size()) << example.name;
        EXPECT_EQ(1, data.dataTypes);
        EXPECT_EQ(f.engineRows(true), o.curves[0].series->size()) << example.name;
        EXPECT_EQ("All Data   " + std::string(example.name) + ".CFG", o.label);
        // rfind at position 0 checks a prefix: Dyno tests report their correction standard, and
        // the others start with the dry density altitude.
        EXPECT_EQ(
            0u, o.correctionFactors.rfind(
                    f.ws.appType == ApplicationType::Dyno ? "Corr. To: " : "Dry Dens Altitude ", 0))
            << o.correctionFactors;
        EXPECT_EQ("   Time, sec", data.xTitle);
        EXPECT_EQ(0u, data.yTitle.rfind("Engine RPM", 0)) << data.yTitle;
        EXPECT_LT(o.curves[0].minimum, o.curves[0].maximum) << example.name;
        // The X range encloses the first and last samples, so no point is clipped.
        EXPECT_LE(data.xMinimum, o.curves[0].series->x(0));
        EXPECT_GE(data.xMaximum, o.curves[0].series->x(o.curves[0].series->size() - 1));
        EXPECT_TRUE(data.missing.empty());
    }
}

// A report capped at maxRowsFor(2) would thin this recording; the graph must keep every sample.
TEST(GraphOverlays, ALongRecordingIsGraphedSampleBySampleWhileAReportStaysCapped) {
    ExampleGraph f(ApplicationType::RoadRacing, "KV2 Road Course");
    const int capped = f.engineRows(false);
    EXPECT_LE(capped, maxRowsFor(2));
    const int full = f.engineRows(true);
    EXPECT_GT(full, maxRowsFor(2));
    const GraphData data = computeGraph(f.ws, f.settings, f.types, {{"", {"All"}}});
    ASSERT_EQ(1u, data.overlays.size());
    EXPECT_EQ(full, data.overlays[0].curves.at(0).series->size());

    // A report asking for a row every millisecond still gets no more than the cap.
    OutputRequest report = graphOutputRequest(f.settings, f.types);
    report.kind = RequestKind::Report;
    // A one-millisecond increment on a long recording would give far more rows than the cap, which
    // makes the cap the only limit on the row count.
    report.increment = 0.001;
    report.everySample = true; // a report never goes uncapped
    OutputTable t;
    ASSERT_TRUE(calculateOutput(f.ws, report, t));
    EXPECT_EQ(maxRowsFor(2), t.rowCount);
}

TEST(GraphOverlays, ADistanceGraphTakesTheTablesXColumn) {
    ExampleGraph f(ApplicationType::DragRacing, "KV1 Quarter Mile");
    // Run "1" by distance: the series X must be the table's distance column in feet, and xMaximum
    // must be its last value.
    f.settings.xAxis = XAxis::Distance;
    const GraphData data = computeGraph(f.ws, f.settings, f.types, {{"", {"1"}}});
    ASSERT_EQ(1u, data.overlays.size());
    EXPECT_EQ("   Feet", data.xTitle);
    const CurveSeries& s = *data.overlays[0].curves.at(0).series;
    ASSERT_GT(s.size(), 10);
    EXPECT_GT(s.x(s.size() - 1), 1000); // the pass runs a quarter mile
    EXPECT_EQ(s.x(s.size() - 1), data.xMaximum);
}

TEST(GraphOverlays, AnotherTestIsReadAsideAndAMissingOneIsSkipped) {
    ExampleGraph f(ApplicationType::DragRacing, "KV1 Quarter Mile");
    // The same example copied under the name "Other", so its path differs from the open test and
    // the label shows the new file name.
    const std::string other = testing::copyExample(f.home.path(), "KV1 Three Passes", "Other");
    const std::string gone = (f.home.path() / "Gone.CFG").string();
    const TestRecord before = f.ws.current;
    // The missing test asks for two runs, but it must be reported once and listed once in missing;
    // its overlays are dropped, leaving 2.
    const GraphData data = computeGraph(f.ws, f.settings, f.types,
                                        {{"", {"All"}}, {gone, {"1", "2"}}, {other, {"2"}}});
    ASSERT_EQ(2u, data.overlays.size());
    EXPECT_EQ("", data.overlays[0].path);
    EXPECT_EQ(other, data.overlays[1].path);
    EXPECT_EQ("2", data.overlays[1].run);
    EXPECT_EQ("Run 2   Other.CFG", data.overlays[1].label);
    EXPECT_FALSE(data.overlays[1].curves.empty());
    EXPECT_EQ(std::vector<std::string>{gone}, data.missing);
    const auto& shown = f.dialogs.shown();
    EXPECT_EQ(1, std::count_if(shown.begin(), shown.end(), [&](const Message& m) {
                  return m.text == "This test was not found for graphing:\n\n    " + gone;
              })); // once for both its laps
    // Reading another test must not replace the open one: its path, specs and texts must match the
    // snapshot taken before.
    EXPECT_EQ(before.testPath, f.ws.current.testPath);
    EXPECT_TRUE(before.specs == f.ws.current.specs);
    EXPECT_EQ(before.texts, f.ws.current.texts);
}

TEST(GraphOverlays, AnRpmHistogramGivesBarsPerOverlay) {
    ExampleGraph f(ApplicationType::DragRacing, "KV1 Quarter Mile");
    // Per the comments, graph type 1 plots seconds at engine RPM and increment code 5 means 1000
    // RPM bands, so 0 to 9000 gives ten bars, at 0, 1000 … 9000.
    f.settings.graphType = 1;          // seconds at engine RPM
    f.settings.histogramIncrement = 5; // 1000 RPM bands
    f.settings.histogramStart = 0;
    f.settings.histogramEnd = 9000;
    const GraphData data = computeGraph(f.ws, f.settings, f.types, {{"", {"All"}}});
    EXPECT_TRUE(data.histogram);
    EXPECT_EQ("   RPM", data.xTitle);
    EXPECT_EQ("Time, sec", data.yTitle);
    ASSERT_EQ(1u, data.overlays.size());
    ASSERT_EQ(1u, data.overlays[0].curves.size());
    const CurveSeries& bars = *data.overlays[0].curves[0].series;
    ASSERT_EQ(10, bars.size());
    EXPECT_EQ(0, bars.x(0));
    EXPECT_EQ(9000, bars.x(9));
    double seconds = 0;
    // The bar heights are seconds spent in each band, so their sum is the time covered by the
    // data.
    for (int i = 0; i < bars.size(); ++i)
        seconds += bars.y(i);
    EXPECT_GT(seconds, 1); // a quarter-mile pass spends seconds at speed
    EXPECT_EQ(0, data.xMinimum);
    EXPECT_EQ(9000, data.xMaximum);
}

TEST(GraphOverlays, XAxisTitles) {
    struct Case {
        ApplicationType type;
        int graphType;
        XAxis axis;
        const char* title;
    } cases[] = {
        {ApplicationType::DragRacing, 5, XAxis::Time, "   Vel"},
        {ApplicationType::DragRacing, 3, XAxis::Time, "   RPM"},
        {ApplicationType::DragRacing, 0, XAxis::Time, "   Time, sec"},
        {ApplicationType::DragRacing, 0, XAxis::Distance, "   Feet"},
        {ApplicationType::DragRacing, 0, XAxis::Rpm, "   RPM"},
        {ApplicationType::Dyno, 0, XAxis::Mph, "   MPH"},
        {ApplicationType::Dyno, 0, XAxis::Kph, "   KPH"},
    };
    // Each case gets a fresh workspace of its application type, since the title depends on both
    // that type and the graph settings.
    for (const Case& c : cases) {
        testing::WorkspaceFixture f(c.type);
        GraphSettings s;
        s.graphType = c.graphType;
        s.xAxis = c.axis;
        // Graph types 3 and 5 set the title themselves ("   RPM", "   Vel") whatever axis is
        // chosen; graph type 0 follows the chosen axis.
        EXPECT_EQ(c.title, graphXTitle(f.ws, s));
    }
}

} // namespace
} // namespace kvl
