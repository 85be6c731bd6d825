/*
 * Lays out the Engine Log Book section on the spec-screen framework and answers the framework's
 * hooks. layoutFor builds the rows frame by frame. Typed entries take their input from the
 * section's spec kinds, while the computed lines for the comparison run, its jets and valves and
 * the suggested jets get negative ids that are never stored. refreshLabels stores the typed
 * entries, asks the EngineLogBook for suggestions, shows or hides jet rows and fills the computed
 * lines. entryLeft, buttonClicked and menuChosen each store the entries first and then hand off to
 * the book or to the valve-lift calculator.
 */
#include "specs/engine_log_book_screen.hpp"

#include "base/text.hpp"
#include "formats/spec_numbers.hpp"
#include "library/spec_lists.hpp"
#include "library/workspace.hpp"

#include <utility>

namespace kvl {
namespace {

using namespace engine_log_spec;

constexpr const char* kFuelFrame = "Fuel Metering";
constexpr const char* kComparisonFrame = "Comparison Run and Suggested Jets";
constexpr const char* kMechanicalFrame = "Mechanical Checks";
constexpr const char* kOtherFrame = "Other Checks";
constexpr const char* kRevsFrame = "RPMS && Revs";
// Entry numbers that bound the last three frames; each frame takes a contiguous run, and the revs
// frame runs through kLastRevs inclusive.
constexpr int kFirstMechanical = 47, kFirstOther = 90, kFirstRevs = 121, kLastRevs = 139;
// Only the jet table's row notes are limited to this length.
constexpr std::size_t kRowNoteLength = 30;
constexpr int kJetCells = JetRows * JetColumns;

// Comparison jets count down from -20 and comparison valves from -30, one id per cell or row, away
// from the labels at -1 to -6 and the suggestions counting down from FirstSuggestion.
constexpr int kFirstComparisonJet = -20, kFirstComparisonValve = -30;
constexpr const char* kJetRowNames[] = {"Front Pri.", "Front Sec.", "Rear Pri.", "Rear Sec."};

// Cells of the second column get " 2" added: cell 5 with "Comp " gives "Comp Front Sec. 2".
std::string jetName(const char* prefix, int cell) {
    std::string name = std::string(prefix) + kJetRowNames[cell % JetRows];
    return cell >= JetRows ? name + " 2" : name;
}

// Computed rows are not typed into; refreshLabels sets their text.
SpecRowLayout shown(int id, const char* frame, std::string caption) {
    SpecRowLayout row;
    row.spec = id;
    row.input = RowInput::Computed;
    row.frame = frame;
    row.caption = std::move(caption);
    return row;
}

// An entry as the section's kind of spec makes it.
SpecRowLayout entry(const SpecLayout& kinds, int spec, const char* frame) {
    SpecRowLayout row;
    row.spec = spec;
    row.frame = frame;
    // The input follows the kind this spec has in the section's layout for the application type.
    switch (kinds.kind[static_cast<std::size_t>(kinds.index(section::EngineLog, spec))]) {
    case SpecKind::ListChoice:
        row.input = RowInput::List;
        break;
    case SpecKind::FreeText:
        row.input = RowInput::Text;
        if (spec >= RowNotes && spec < RowNotes + JetRows) row.maxLength = kRowNoteLength;
        break;
    case SpecKind::Number:
        row.input = RowInput::Number;
        break;
    }
    return row;
}

// The entries of the fuel metering frame that belong to the jet table's row `r`.
bool inJetRow(int spec, int r) {
    // Matches the row's typed jets in both columns, its power valve and note, and its computed
    // comparison valve, comparison jets and suggestions, so hiding a row hides all of them
    // together.
    return spec == FirstJet + r || spec == FirstJet + JetRows + r || spec == PowerValves + r ||
           spec == RowNotes + r || spec == kFirstComparisonValve - r ||
           spec == kFirstComparisonJet - r || spec == kFirstComparisonJet - JetRows - r ||
           spec == EngineLogBookScreen::FirstSuggestion - r ||
           spec == EngineLogBookScreen::FirstSuggestion - JetRows - r;
}

} // namespace

SpecScreenLayout EngineLogBookScreen::layoutFor(ApplicationType type) {
    const SpecLayout& kinds = SpecLayout::of(type);
    SpecScreenLayout l;
    l.title = kEngineLogBookTitle;
    l.section = section::EngineLog;
    l.textFile = specScreenTextFile(type, section::EngineLog);
    // Adds the entries from..to inclusive, in order, all to one frame.
    auto add = [&](int from, int to, const char* frame) {
        for (int n = from; n <= to; ++n)
            l.rows.push_back(entry(kinds, n, frame));
    };
    // The fuel frame runs from the fuel system through the last row note, then takes entries 17 to
    // 19 and 39 to 42.
    add(FuelSystem, RowNotes + JetRows - 1, kFuelFrame);
    add(17, 19, kFuelFrame);
    add(39, 42, kFuelFrame);

    add(ComparisonRun, ComparisonRun, kComparisonFrame);
    // The label rows start with empty captions; their text comes from ComparedRun in
    // refreshLabels.
    l.rows.push_back(shown(FromLabel, kComparisonFrame, ""));
    l.rows.push_back(shown(FileLabel, kComparisonFrame, ""));
    l.rows.push_back(shown(DensityAltitude, kComparisonFrame, "This Run"));
    l.rows.push_back(shown(DryDensityAltitude, kComparisonFrame, ""));
    l.rows.push_back(shown(ComparisonDensityAltitude, kComparisonFrame, "Comparison Run"));
    l.rows.push_back(shown(ComparisonDryDensityAltitude, kComparisonFrame, ""));
    for (int k = 0; k < kJetCells; ++k)
        l.rows.push_back(shown(kFirstComparisonJet - k, kComparisonFrame, jetName("Comp ", k)));
    for (int r = 0; r < JetRows; ++r)
        l.rows.push_back(shown(kFirstComparisonValve - r, kComparisonFrame,
                               std::string("Comp P Vlv ") + kJetRowNames[r]));
    for (int k = 0; k < kJetCells; ++k)
        l.rows.push_back(shown(FirstSuggestion - k, kComparisonFrame, jetName("Sugg ", k)));

    add(kFirstMechanical, kFirstOther - 1, kMechanicalFrame);
    // The calculator sits beside the lash it takes off.
    for (SpecRowLayout& row : l.rows)
        if (row.spec == IntakeLash) row.button = kValveLiftButton;
    add(kFirstOther, kFirstRevs - 1, kOtherFrame);
    add(kFirstRevs, kLastRevs, kRevsFrame);
    l.menus = {{"&File", "&New", New}};
    return l;
}

// screen_ is declared, and so built, before book_; a fuel system list that cannot be read is
// passed as an empty list.
EngineLogBookScreen::EngineLogBookScreen(Workspace& ws, SpecScreenOptions options)
    : ws_(ws), screen_(ws, layoutFor(ws.appType), options, this),
      book_(ws,
            readSpecList(ws, section::EngineLog, FuelSystem).value_or(std::vector<std::string>{})) {
}

void EngineLogBookScreen::refreshLabels(SpecScreen& s) {
    // The rules work on the test: the typed entries go there first.
    s.store();
    // Suggestions come before the visibility pass so that their stored entries match the fuel
    // system just stored.
    const JetCells cells = book_.suggestJets();
    const int rows = book_.rowsShown();
    // Every row is checked against every jet row; a row belonging to a jet row at or beyond
    // rowsShown is hidden, and the others are shown again.
    for (int r = 0; r < s.rowCount(); ++r)
        for (int jetRow = 0; jetRow < JetRows; ++jetRow)
            if (inJetRow(s.row(r).layout.spec, jetRow)) s.setVisible(r, jetRow < rows);

    const TestRecord& t = ws_.current;
    auto stored = [&](int spec) { return t.specValue(section::EngineLog, spec); };
    for (int k = 0; k < kJetCells; ++k) {
        // The comparison jet lines read the entries that comparisonRunChanged copied, which are
        // blank when no run was read.
        s.setText(s.rowOf(kFirstComparisonJet - k), stored(ComparisonJets + k));
        const JetCell& cell = cells[static_cast<std::size_t>(k)];
        s.setText(s.rowOf(FirstSuggestion - k), cell.text);
        // The JetColour value is passed as its palette number.
        s.setColour(s.rowOf(FirstSuggestion - k), static_cast<int>(cell.colour));
    }
    for (int r = 0; r < JetRows; ++r)
        s.setText(s.rowOf(kFirstComparisonValve - r), stored(ComparisonPowerValves + r));

    const ComparedRun& c = book_.comparison();
    const std::pair<Shown, const std::string*> labels[] = {
        {FromLabel, &c.fromLabel},
        {FileLabel, &c.fileLabel},
        {DensityAltitude, &c.densityAltitude},
        {DryDensityAltitude, &c.dryDensityAltitude},
        {ComparisonDensityAltitude, &c.comparisonDensityAltitude},
        {ComparisonDryDensityAltitude, &c.comparisonDryDensityAltitude}};
    for (auto [id, text] : labels)
        s.setText(s.rowOf(id), *text);
}

void EngineLogBookScreen::entryLeft(SpecScreen& s, int row) {
    // Only leaving the comparison run number starts a new lookup; other entries are handled when
    // refreshLabels runs.
    if (s.row(row).layout.spec != ComparisonRun) return;
    s.store();
    book_.comparisonRunChanged();
}

void EngineLogBookScreen::buttonClicked(SpecScreen& s, int row) {
    if (s.row(row).layout.spec != IntakeLash) return;
    s.store();
    calculateValveLift(ws_, book_.askValveLift());
}

void EngineLogBookScreen::menuChosen(SpecScreen& s, int id) {
    if (id != New) return;
    s.store();
    // The screen is opened again only when the entries were blanked, so that it shows the cleared
    // values.
    if (book_.eraseAll()) s.open();
}

void calculateValveLift(Workspace& ws, ValveLift valve) {
    const bool intake = valve == ValveLift::Intake;
    const char* which = intake ? "Intake" : "Exhaust";
    const std::string title = std::string(which) + " Max Valve Lift";
    const auto typed =
        ws.dialogs.input(std::string("Cam lobe lift of the ") + which + " valve, in:", title, "");
    // A cancelled input ends without a message.
    if (!typed) return;
    // A lift that is negative or not a number is refused before the rocker ratio is looked at.
    if (!isNumberText(*typed) || numberAtStart(*typed) < 0) {
        ws.dialogs.inform("The lobe lift must be a number of inches, 0 or more.", title);
        return;
    }
    // "1.6 / .022": the rocker ratio leads the engine specs' entry.
    const TestRecord& t = ws.current;
    const double ratio = numberAtStart(t.specValue(
        section::Engine, intake ? engine_spec::IntakeRocker : engine_spec::ExhaustRocker));
    // A missing or zero ratio stops here, with no result shown.
    if (!(ratio > 0)) {
        ws.dialogs.inform(std::string("Enter the ") + which +
                              " rocker ratio on the Engine Specs screen first.",
                          title);
        return;
    }
    const double lash = t.specNumber(section::EngineLog, intake ? IntakeLash : ExhaustLash);
    // Lobe lift .300 with ratio 1.6 and lash .022 gives .300 × 1.6 − .022 = .458 in.
    const double lift = numberAtStart(*typed) * ratio - lash;
    ws.dialogs.inform(title + " = " + trim(formatNumber(lift, "##0.000")) + " in", title);
}

} // namespace kvl
