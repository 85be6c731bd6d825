#pragma once
// The curves of a graph: which tests, runs and laps are laid over each other, each computed by the
// calculation engine at full resolution into its own curves, their extents and the automatic data
// multipliers. Every overlay test is read into its own workspace, so drawing a graph never
// replaces or reloads the current test.

#include "graphs/curve_series.hpp"
#include "graphs/graph_settings.hpp"
#include "graphs/plot_types.hpp"

#include <memory>
#include <string>
#include <vector>

namespace kvl {

struct Workspace;

inline constexpr int kOverlayLimit = 8;
inline constexpr int kCurveLimit = 30;
inline constexpr int kLapsPerTest = 5;

// One test to draw: the current test or another one, with its runs or laps.
struct OverlayTest {
    std::string path; // the test's configuration file; empty for the current test
    // "All" or run/lap numbers as text; one overlay each. None: one overlay of the graph
    // settings' run.
    std::vector<std::string> runs;
};

struct GraphCurve {
    std::shared_ptr<const CurveSeries> series;
    std::string name; // the data type's short name
    // The series holds the values times `baked` (the data type's display multiplier); drawn,
    // they are the values times `multiplier` (with the automatic multiplier). Readouts divide by
    // `baked`, so they are always in real units.
    double baked = 1;
    double multiplier = 1;
    // Of the readings strictly between the 1 % and 99 % positions of the rows, before the
    // multiplier; minimum > maximum when there were none.
    double maximum = -100000, minimum = 100000;

    // What the series' values are multiplied by to be drawn.
    double drawFactor() const { return multiplier / baked; }
};

struct GraphOverlay {
    std::string path; // as in OverlayTest
    std::string run;  // "All" or a run or lap number
    // The run description ("All Data", "Run 2", "Lap 3", "Power Run 1"), three blanks and the
    // test's name.
    std::string label;
    std::string comments;           // the test's comment text
    std::string correctionFactors;  // testCorrectionText
    double shift = 0;               // seconds, for time alignment
    std::vector<GraphCurve> curves; // one per data type, in list order
};

struct GraphData {
    std::vector<GraphOverlay> overlays;
    std::string xTitle; // such as "   Time, sec"
    std::string yTitle; // the data types' names and units, such as "Engine RPM, Oil Press (psi)"
    bool histogram = false;
    int dataTypes = 0; // curves per overlay
    // Of every point: x of all rows, y of the curves' extents after the multipliers.
    double xMinimum = 10000, xMaximum = -10000;
    double yMinimum = 100000, yMaximum = -100000;
    // Tests that could not be read ("This test was not found for graphing:" has been shown for
    // each); their history flags are for the caller to clear. A test the calculations refuse has
    // been explained by them and simply draws no overlay.
    std::vector<std::string> missing;

    int curveCount() const { return static_cast<int>(overlays.size()) * dataTypes; }
};

// The overlays of the tests in order: one per run of each test, taken while fewer than eight
// overlays are counted, then as many as keep overlays x data types within thirty curves. The
// number of tests taken (later ones were left out).
int planOverlays(const std::vector<OverlayTest>& tests, int dataTypes,
                 std::vector<std::pair<std::string, std::string>>& overlays);

// The x axis title of a graph (also for the section-keeping graph, against time).
std::string graphXTitle(const Workspace& ws, const GraphSettings& settings);

// Computes every overlay of `tests` for the graph settings through the calculation engine, at
// full resolution, and its extents; tells the user about tests that cannot be read. Without
// `multipliers` the values are real, with them each data type's display multiplier is in them.
// `types` is the graph's plot-type list (histograms bring their own columns). No multipliers yet.
GraphData computeGraph(Workspace& ws, const GraphSettings& settings, const PlotTypeTable& types,
                       const std::vector<OverlayTest>& tests, bool multipliers = true);

// The automatic data multipliers ("Let Program Pick"), applied to every overlay's curve of each
// data type, and the y extent recomputed.
void applyAutomaticMultipliers(GraphData& data);

// A curve's legend label: its name, and " x " and the multiplier when it is not 1.
std::string curveLabel(const GraphCurve& curve, bool withMultiplier);

// Reads another test at `path` into `other` (a copy of the workspace) for drawing or reporting
// beside the current one; false when it or its raw data cannot be read.
bool readOverlayTest(Workspace& other, const std::string& path);

} // namespace kvl
