// The Graph Screen's menus, toolbar and what each command does.

#include "graphs/graph_screen.hpp"

#include "library/workspace.hpp"
#include "platform/user_dialogs.hpp"

namespace kvl {

// The menus come back as one flat list; the view groups entries that share the same menu and
// submenu strings, and `checked` marks the alternative in force.
std::vector<GraphMenuEntry> GraphScreen::menus() const {
    using C = GraphCommand;
    const std::string file = "&File", format = "F&ormat", viewMenu = "&View";
    const std::string multipliers = "Data Multipliers", lines = "Line Style", grid = "Grid Style",
                      back = "Back Color", shift = "Timing Shift Size";
    const LineWeight w = view_.weight;
    const double step = view_.shiftStep;
    // The first entry is a top-level menu that acts when clicked and carries kSectionBackCaption
    // in the section-keeping edit; "&&" shows as one ampersand, while a single "&" marks a
    // shortcut letter. Shift steps are compared with == against the same literals run() stores.
    std::vector<GraphMenuEntry> m = {
        {sectionKeeping() ? kSectionBackCaption : "&Back", "", "", "", C::Back},
        {file, "", "Add Test to Graph", "", C::AddTest},
        {file, "", "Print Color (solid lines)", "", C::PrintColour},
        {file, "", "Print Black && White (dashed lines)", "", C::PrintBlackWhite},
        {file, "", "Windows Print Options", "", C::PrintOptions},
        {file, "", view_.dotMatrix ? "Not Using Dot Matrix Printer" : "Using Dot Matrix Printer",
         "", C::DotMatrix},
        {file, "", "Exit", "", C::Exit},
        {format, "", "Save/Open/Edit Current Format", "F3", C::Formats},
        {format, "", "Data To Graph (graph type)", "", C::DataToGraph},
        {format, "", "Which Tests to Graph (history log)", "", C::WhichTests},
        {format, multipliers, "Let Program Pick (easiest)", "", C::MultipliersAuto,
         view_.multipliers},
        {format, multipliers, "No Multipliers", "", C::MultipliersOff, !view_.multipliers},
        {format, lines, "Thin Lines", "", C::ThinLines, w == LineWeight::Thin},
        {format, lines, "Thick", "", C::Thick, w == LineWeight::Thick},
        {format, lines, "Thicker", "", C::Thicker, w == LineWeight::Thicker},
        {format, lines, "Thickest", "", C::Thickest, w == LineWeight::Thickest},
        {format, "", "Edit Titles/Legend", "", C::EditTitles},
        {format, "", "Edit Printed Comments and Data Output", "", C::EditComments},
        {format, grid, "Standard Grid", "", C::StandardGrid, view_.grid == GridKind::Standard},
        {format, grid, "Fine Grid", "", C::FineGrid, view_.grid == GridKind::Fine},
        {format, grid, "No Grid", "", C::NoGrid, view_.grid == GridKind::None},
        {format, back, "Black", "", C::BackBlack, view_.back == BackColour::Black},
        {format, back, "Grey", "", C::BackGrey, view_.back == BackColour::Grey},
        {format, back, "White", "", C::BackWhite, view_.back == BackColour::White},
        {viewMenu, "", "Zoom", "", C::Zoom},
        {viewMenu, "", "Full View", "", C::FullView},
        {viewMenu, "", "Specify Scales (axes)", "", C::SpecifyScales},
        {viewMenu, "", "Show Adjusted Timing", "", C::AdjustedTiming, timingAdjusted_},
        {viewMenu, "", "Show Original Timing", "", C::OriginalTiming, !timingAdjusted_},
        {viewMenu, "", "Reset Timing to Original Timing", "", C::ResetTiming},
        {viewMenu, shift, ".001 Seconds", "", C::ShiftStep001, step == 0.001},
        {viewMenu, shift, ".01 Seconds", "", C::ShiftStep01, step == 0.01},
        {viewMenu, shift, ".1 Seconds", "", C::ShiftStep1, step == 0.1},
        {viewMenu, shift, "1.0 Seconds", "", C::ShiftStep10, step == 1.0},
        {viewMenu, "", cursorMode_ == CursorMode::Off ? "Turn Cursor On" : "Turn Cursor Off", "",
         C::Cursor},
        {viewMenu, "", "Correction Factors", "", C::CorrectionFactors},
        {viewMenu, "", "Test Comments", "", C::TestComments},
    };
    // Each application type adds its own View entry; both of these fall through to the default
    // case in run().
    if (ws_.appType == ApplicationType::RoadRacing)
        m.push_back({viewMenu, "", "Track Map/Friction Circle/more", "", C::TrackMap});
    if (ws_.appType == ApplicationType::DragRacing)
        m.push_back({viewMenu, "", "Log Book", "", C::LogBook});
    // In the section-keeping edit the top-level shortcuts are left out, and run() also returns
    // None for DataToGraph and WhichTests in that mode.
    if (!sectionKeeping()) {
        m.push_back({"Graph &Type", "", "", "", C::DataToGraph});
        m.push_back({"&Add Test", "", "", "", C::AddTest});
        m.push_back({"&History Log", "", "", "", C::WhichTests});
        // The caption names the mode to switch to, not the one in force.
        m.push_back(view_.multipleTests
                        ? GraphMenuEntry{"&Single Test", "", "", "", C::SingleTest}
                        : GraphMenuEntry{"&Multiple Tests", "", "", "", C::MultipleTests});
    }
    // Help is always the last top-level entry.
    m.push_back({"H&elp", "", "", "F1", C::Help});
    return m;
}

std::vector<GraphToolButton> GraphScreen::toolbar() const {
    using C = GraphCommand;
    // The three statistic buttons are visible only while two cursors are shown; every other button
    // keeps the default visibility.
    const bool dual = cursorMode_ == CursorMode::Two;
    return {
        {C::AlignLeft, "Time Align.  Move test highlighted in Legend to left."},
        {C::AlignRight, "Time Align.  Move test highlighted in Legend to right."},
        {C::CursorOn, "Display cursor to find values on graph lines."},
        {C::CursorOff, "Turn Off cursor."},
        {C::CursorLeft, "Move cursor to left.  Hold down <Shift> key to move faster."},
        {C::CursorRight, "Move cursor to right.  Hold down <Shift> key to move faster."},
        {C::PanLeft, "Change graph scales to move graphed data to the left."},
        {C::PanRight, "Change graph scales to move graphed data to the right."},
        {C::PanUp, "Change graph scales to move graphed data to the up."},
        {C::PanDown, "Change graph scales to move graphed data to the down."},
        {C::ZoomOutX, "Shrink graph (zoom out) in horizontal direction."},
        {C::ZoomInX, "Enlarge graph (zoom in) in horizontal direction."},
        {C::ZoomOutY, "Shrink graph (zoom out) in vertical direction."},
        {C::ZoomInY, "Enlarge graph (zoom in) in vertical direction."},
        {C::AutoScale, "Let program autoscale graph to fill screen."},
        {C::SpecifyScales, "Display menu to let you set scales manually."},
        {C::PrintColour, "Print in Color.  Click on File for other Print Options."},
        {C::WhichTests, "Display History Log to pick which tests to overlay in graph."},
        {C::DualMaximum, "Display the Maximum values between the Dual cursors.", dual},
        {C::DualMinimum, "Display the Minimum values between the Dual cursors.", dual},
        {C::DualCursors, "Display dual cursors to bracket section of graph to be analyzed."},
        {C::DualAverage, "Display the Average values between the Dual cursors.", dual},
    };
}

// Each command changes this screen's state, then returns what the view must do next: repaint, open
// a screen and call back afterwards, or nothing.
GraphViewAction GraphScreen::run(GraphCommand command, bool shift) {
    using C = GraphCommand;
    using A = GraphViewAction;
    // Style changes only redraw with the current scales and do not compute the overlays again.
    auto restyle = [this](auto change) {
        change();
        redraw();
        return A::Repaint;
    };
    switch (command) {
    case C::Back:
    case C::Exit:
        // Back and Exit both go through back(); when it refuses, the window stays open and
        // repaints.
        return back() ? A::Close : A::Repaint;
    case C::AddTest:
        return A::PickTest;
    case C::Formats:
        // The panel is opened here, before the view shows it.
        formats_.open();
        return A::ShowFormats;
    case C::DataToGraph:
        return sectionKeeping() ? A::None : A::DataToGraph;
    case C::WhichTests:
        return sectionKeeping() ? A::None : A::ShowHistory;
    case C::MultipliersAuto:
    case C::MultipliersOff:
        // This is a full build() rather than redraw(), because the series hold the display
        // multiplier in their values.
        view_.multipliers = command == C::MultipliersAuto;
        build();
        return A::Repaint;
    case C::ThinLines:
        return restyle([this] { view_.weight = LineWeight::Thin; });
    case C::Thick:
        return restyle([this] { view_.weight = LineWeight::Thick; });
    case C::Thicker:
        return restyle([this] { view_.weight = LineWeight::Thicker; });
    case C::Thickest:
        return restyle([this] { view_.weight = LineWeight::Thickest; });
    case C::StandardGrid:
        return restyle([this] { view_.grid = GridKind::Standard; });
    case C::FineGrid:
        return restyle([this] { view_.grid = GridKind::Fine; });
    case C::NoGrid:
        return restyle([this] { view_.grid = GridKind::None; });
    case C::BackBlack:
    case C::BackGrey:
    case C::BackWhite:
        // A change of back colour also clears the cursors and any statistic.
        cursorsOff();
        return restyle([this, command] {
            view_.back = command == C::BackBlack  ? BackColour::Black
                         : command == C::BackGrey ? BackColour::Grey
                                                  : BackColour::White;
        });
    case C::Zoom:
        zoom();
        return A::Repaint;
    case C::FullView:
        fullView(false);
        return A::Repaint;
    case C::AutoScale:
        // AutoScale and Full View share fullView(); only AutoScale passes true to rebuild.
        fullView(true);
        return A::Repaint;
    case C::AdjustedTiming:
    case C::OriginalTiming:
        setTimingAdjusted(command == C::AdjustedTiming);
        return A::Repaint;
    case C::ResetTiming:
        resetTiming();
        return A::Repaint;
    case C::ShiftStep001:
        // The shift steps only store the size used by later alignment shifts, so nothing needs
        // drawing.
        view_.shiftStep = 0.001;
        return A::None;
    case C::ShiftStep01:
        view_.shiftStep = 0.01;
        return A::None;
    case C::ShiftStep1:
        view_.shiftStep = 0.1;
        return A::None;
    case C::ShiftStep10:
        view_.shiftStep = 1.0;
        return A::None;
    case C::Cursor:
        // The menu entry toggles; the separate toolbar buttons instead report when the cursor is
        // already in that state.
        if (cursorMode_ == CursorMode::Off)
            turnCursorOn();
        else
            turnCursorOff();
        return A::Repaint;
    case C::CursorOn:
        turnCursorOn();
        return A::Repaint;
    case C::CursorOff:
        turnCursorOff();
        return A::Repaint;
    case C::CursorLeft:
    case C::CursorRight:
        // The Shift flag turns a step into a tenth-of-view jump before the next reading.
        stepCursor(command == C::CursorLeft ? -1 : 1, shift);
        return A::Repaint;
    case C::DualCursors:
        dualCursors();
        return A::Repaint;
    case C::DualAverage:
        showStatistic(DualStatistic::Average);
        return A::Repaint;
    case C::DualMaximum:
        showStatistic(DualStatistic::Maximum);
        return A::Repaint;
    case C::DualMinimum:
        showStatistic(DualStatistic::Minimum);
        return A::Repaint;
    case C::PanLeft:
    case C::PanRight:
        // Moving the data left shows what lies to the right of it.
        panAxis(ChartAxis::X, command == C::PanLeft ? 1 : -1);
        return A::Repaint;
    case C::PanUp:
    case C::PanDown:
        // For Y, PanUp passes -1 and PanDown +1, mirroring the X mapping above.
        panAxis(ChartAxis::Y, command == C::PanUp ? -1 : 1);
        return A::Repaint;
    case C::ZoomOutX:
    case C::ZoomInX:
        // Zooming in passes +1 and zooming out -1.
        zoomAxis(ChartAxis::X, command == C::ZoomInX ? 1 : -1);
        return A::Repaint;
    case C::ZoomOutY:
    case C::ZoomInY:
        zoomAxis(ChartAxis::Y, command == C::ZoomInY ? 1 : -1);
        return A::Repaint;
    case C::AlignLeft:
    case C::AlignRight:
        // Shift makes the alignment move fast, as it does for the cursor.
        shiftHighlighted(command == C::AlignLeft ? -1 : 1, shift);
        return A::Repaint;
    case C::CorrectionFactors: {
        // One line per overlay: its label, then its correction factors.
        std::string text = "Correction Factors for Current Tests:";
        for (const GraphOverlay& o : data_.overlays)
            text += "\n" + o.label + "    " + o.correctionFactors;
        ws_.dialogs.inform(text);
        return A::None;
    }
    case C::TestComments: {
        std::string text;
        for (std::size_t k = 0; k < data_.overlays.size(); ++k) {
            const GraphOverlay& o = data_.overlays[k];
            // A row of 55 dashes separates the overlays' comments, with none before the first.
            if (k > 0) text += std::string(55, '-') + "\n";
            text += o.comments + "\nTest File:  " + o.label + "\n";
        }
        ws_.dialogs.showDocument("Test Comments", text);
        return A::None;
    }
    case C::SingleTest:
    case C::MultipleTests:
        setMultipleTests(command == C::MultipleTests);
        return A::Repaint;
    case C::SpecifyScales:
        // The cursors are cleared before the scale screen opens.
        cursorsOff();
        return A::ShowScales;
    case C::EditTitles:
        return A::ShowTitles;
    case C::EditComments:
        return A::ShowComments;
    case C::Help:
        return A::ShowHelp;
    case C::PrintColour:
        return A::PrintColour;
    case C::PrintBlackWhite:
        return A::PrintBlackWhite;
    case C::PrintOptions:
        return A::PageSetup;
    case C::DotMatrix:
        // Flipping the flag also flips the File menu caption on the next menus() call.
        view_.dotMatrix = !view_.dotMatrix;
        return A::None;
    // Of the commands, only TrackMap and LogBook reach this point.
    default:
        // The track map and the log book come with their own screens.
        ws_.dialogs.inform(kNotYetAvailable);
        return A::None;
    }
}

} // namespace kvl
