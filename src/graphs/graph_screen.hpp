#pragma once
// The Graph Screen's logic: the overlays drawn, the legend, cursors and their readouts, zoom and
// pan, time alignment, saved formats, its menus and toolbar, and the section-keeping edit. The
// Qt view frmGraph binds a chart, a legend surface and the mouse to it; `kvl graph` drives it
// without a display.

#include "graphs/chart_area.hpp"
#include "graphs/chart_scale.hpp"
#include "graphs/chart_style.hpp"
#include "graphs/graph_comments_screen.hpp"
#include "graphs/graph_formats.hpp"
#include "graphs/graph_legend.hpp"
#include "graphs/graph_overlays.hpp"
#include "graphs/graph_scales_screen.hpp"
#include "graphs/graph_settings.hpp"
#include "graphs/graph_titles_screen.hpp"
#include "graphs/graph_user_settings.hpp"
#include "graphs/plot_types.hpp"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kvl {

struct Workspace;

// What the graph window keeps while the program runs.
struct GraphViewSettings {
    bool fullView = true;
    AxisScale xZoom, yZoom; // the last zoomed scales; a step of 0 when there are none yet
    LineWeight weight = LineWeight::Thin;
    GridKind grid = GridKind::Standard;
    BackColour back = BackColour::Black;
    bool multipliers = true;
    double shiftStep = 0.1;
    bool zoomExplained = false; // the zoom instructions are shown once a run
    bool dotMatrix = false;
    bool multipleTests = false;
    // Tests added with "Add Test", drawn after the history's marked tests; without runs of
    // their own they show the graph's run.
    std::vector<OverlayTest> addedTests;
    // The user's scales (in force while `scales.userScales`), titles and printed comments.
    ScaleSettings scales;
    EditedTitles titles;
    PrintedGraphOptions printed;
};

enum class GraphCommand {
    Back,
    AddTest,
    PrintColour,
    PrintBlackWhite,
    PrintOptions,
    DotMatrix,
    Exit,
    Formats,
    DataToGraph,
    WhichTests,
    MultipliersAuto,
    MultipliersOff,
    ThinLines,
    Thick,
    Thicker,
    Thickest,
    EditTitles,
    EditComments,
    StandardGrid,
    FineGrid,
    NoGrid,
    BackBlack,
    BackGrey,
    BackWhite,
    Zoom,
    FullView,
    SpecifyScales,
    AdjustedTiming,
    OriginalTiming,
    ResetTiming,
    ShiftStep001,
    ShiftStep01,
    ShiftStep1,
    ShiftStep10,
    Cursor,
    CorrectionFactors,
    TestComments,
    TrackMap,
    LogBook,
    SingleTest,
    MultipleTests,
    Help,
    // The toolbar's own.
    AlignLeft,
    AlignRight,
    CursorOn,
    CursorOff,
    CursorLeft,
    CursorRight,
    PanLeft,
    PanRight,
    PanUp,
    PanDown,
    ZoomOutX,
    ZoomInX,
    ZoomOutY,
    ZoomInY,
    AutoScale,
    DualMaximum,
    DualMinimum,
    DualCursors,
    DualAverage
};

// A menu entry: the top-level caption, the sub-menu it sits in (or empty), its caption and
// shortcut. A top-level entry with an empty caption is a menu that acts when clicked.
struct GraphMenuEntry {
    std::string menu;
    std::string submenu;
    std::string caption;
    std::string shortcut;
    GraphCommand command;
    bool checked = false; // the setting in use, among its alternatives
};

struct GraphToolButton {
    GraphCommand command;
    std::string toolTip;
    bool visible = true;
};

// What the view is to do after a command.
enum class GraphViewAction {
    None,
    Repaint,      // chart and legend
    ShowFormats,  // the format panel (formats())
    PickTest,     // Add Test: the test picker, then addTest()
    ShowHistory,  // the history log, then build()
    DataToGraph,  // the Calculation Menu in graph mode, then build() after Make Graph
    ShowScales,   // the scale screen (scalesScreen()), then scalesClosed()
    ShowTitles,   // the title editor (titlesScreen()), then repaint
    ShowComments, // the comments screen (commentsScreen()), then repaint
    ShowHelp,
    PrintColour,     // the graph printout (beginPrinting / endPrinting around it)
    PrintBlackWhite, // the same with line patterns
    PageSetup,       // the page setup with the remembered orientation
    Close
};

enum class CursorMode { Off, One, Two };
enum class DualStatistic { None, Average, Maximum, Minimum };

// A rectangle in data units.
struct DataBox {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct GraphScreenHooks {
    std::function<void()> beep;
    bool introductions = true; // the one-time tips; a picture for a script has none
};

class GraphScreen {
  public:
    static constexpr const char* kSectionBackCaption = "OK (keep this section)";

    using Hooks = GraphScreenHooks;

    // `sectionRow` > 0 opens the section-keeping edit with that channel row as the guide.
    GraphScreen(Workspace& ws, GraphSettings& settings, GraphViewSettings& view, ChartArea& chart,
                int sectionRow = 0, Hooks hooks = {});

    std::string caption() const;
    std::vector<GraphMenuEntry> menus() const;
    std::vector<GraphToolButton> toolbar() const;
    GraphViewAction run(GraphCommand command, bool shift = false);

    // Collects the overlays, computes them, loads the chart and draws: the one-time introduction
    // of the first graph comes first.
    void build();
    // Draws again with the current scales and styles, without computing.
    void redraw();
    // The printout draws on white paper (with line patterns on black and white); ending it draws
    // for the screen again with the window's own back colour.
    void beginPrinting(DrawTarget target);
    void endPrinting();

    const GraphData& data() const { return data_; }
    int overlayCount() const;
    bool sectionKeeping() const { return sectionRow_ > 0; }
    const std::string& yTitle() const { return data_.yTitle; }
    bool timingAdjusted() const { return timingAdjusted_; }

    // The legend as it reads now, and drawn on a surface with the size rules.
    Legend legend() const;
    void drawLegend(DrawingSurface& surface, const LegendStyle& style) const;
    // The vertical y title on the chart's own surface.
    void drawYTitle(DrawingSurface& surface, bool printing) const;
    // A click on the legend (surface units) picks the overlay to move for time alignment.
    void clickLegend(const LegendStyle& style, double y);
    int highlightedOverlay() const { return highlighted_; }

    // --- cursors
    CursorMode cursorMode() const { return cursorMode_; }
    // The cursors' x (one or two), as drawn, and which one the buttons and clicks move.
    const std::vector<double>& cursorX() const { return cursorX_; }
    int activeCursor() const { return activeCursor_; }
    void switchActiveCursor();
    // The readout of a curve at the active cursor, or the dual-cursor statistic when one is shown:
    // a formatted number in real units, or "no reading"; empty with the cursor off.
    std::string readout(int curve) const;
    DualStatistic statistic() const { return statistic_; }

    // --- mouse, in data units of the chart
    // With the cursor on, a click moves the active cursor to the nearest point's x. With it off,
    // a drag outlines a box: the zoom, or the section to keep.
    void press(double x, double y);
    void drag(double x, double y);
    void release(double x, double y);
    // The outline being dragged, for the view to draw in exclusive-or.
    std::optional<DataBox> outline() const { return outline_; }
    // The section outlined to keep (section-keeping edit).
    std::optional<DataBox> section() const { return section_; }

    // --- tests
    // Lays a test over the graph (Multiple Tests), with its own runs or laps, or the graph's.
    void addTest(const std::string& path, std::vector<std::string> runs = {});
    GraphFormatsPanel& formats() { return formats_; }

    // --- the user's scales, titles and comments
    // The scale screen for this graph's x-axis basis; opening it clears the user scales.
    GraphScalesScreen scalesScreen();
    // Draws with the scales the screen left in force.
    void scalesClosed();
    StandardTitles standardTitles() const;
    GraphTitlesScreen titlesScreen(std::function<void()> beep);
    GraphCommentsScreen commentsScreen();
    // The graph title: the y title, or the user's while edited titles are on.
    std::string graphTitle() const;

    // Back: in the section-keeping edit the test's raw data is cut to the outlined span and the
    // runs are found again. True when the window may close.
    bool back();

  private:
    GraphSettings drawnSettings() const;
    std::vector<OverlayTest> overlayTests() const;
    void dropLeftOutTests(const std::vector<OverlayTest>& tests);
    const GraphCurve* curveAt(int curve, double* shift) const;
    void loadChart();
    void applyScales();
    AxisScale fullScale(ChartAxis axis) const;
    std::optional<int> userScaleGroup() const;
    AxisScale userScale(ChartAxis axis, int group);
    int colourOf(int curve) const;
    std::string overlayTitle(int overlay) const;
    std::string curveTitle(int overlay, int type, bool withMultiplier) const;
    std::pair<double, double> visibleX() const;
    std::pair<double, double> visibleY() const;

    void cursorsOff();
    std::optional<double> nearestReading(double from, int direction, double low, double high) const;
    bool placeCursor(int which);
    void turnCursorOn();
    void turnCursorOff();
    void dualCursors();
    void stepCursor(int direction, bool fast);
    void moveCursorTo(double x);
    void showStatistic(DualStatistic statistic);

    void zoom();
    void fullView(bool rebuild);
    void panAxis(ChartAxis axis, int direction);
    void zoomAxis(ChartAxis axis, int direction);
    void setZoom(ChartAxis axis, const AxisScale& scale);

    void setTimingAdjusted(bool on);
    void resetTiming();
    void shiftHighlighted(int direction, bool fast);
    void setMultipleTests(bool on);

    GraphFormat currentFormat() const;
    void applyFormat(const GraphFormat& format);
    void introduce(int flag, const std::string& text);

    Workspace& ws_;
    GraphSettings& settings_;
    GraphViewSettings& view_;
    ChartArea& chart_;
    int sectionRow_;
    Hooks hooks_;
    DrawTarget target_ = DrawTarget::Screen;
    BackColour screenBack_ = BackColour::Black; // while printing
    PlotTypeTable types_;
    GraphData data_;
    bool built_ = false;
    AxisScale xScale_, yScale_; // as drawn now
    bool timingAdjusted_ = false;
    int highlighted_ = 0;
    CursorMode cursorMode_ = CursorMode::Off;
    std::vector<double> cursorX_;
    int activeCursor_ = 0;
    DualStatistic statistic_ = DualStatistic::None;
    std::optional<DataBox> outline_;
    std::optional<DataBox> section_;
    GraphFormatsPanel formats_;
};

} // namespace kvl
