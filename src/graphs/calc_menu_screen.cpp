/*
 * Runs the Calculation Menu for graphs and reports. The constructor loads the "graph" or "report"
 * definition (prefixed "ID" on Dyno) and turns each input into a CalcMenuField addressed by a
 * 1-based number. It then fills the run list and the selectable plot rows and restores the saved
 * GraphSettings or ReportSettings. choose, setText, leaveField and setSelected change one thing
 * and then call refresh, which re-enables inputs, relabels range inputs and rebuilds the summary.
 * makeGraph and makeReport validate the inputs, store the choices into graph_ or report_, set
 * closed_ so the screen acts once, and then call the hooks.
 */
#include "graphs/calc_menu_screen.hpp"

#include "base/text.hpp"
#include "calc/output_table.hpp"
#include "formats/spec_numbers.hpp"
#include "formats/spec_store.hpp"
#include "graphs/number_field.hpp"
#include "library/spec_lists.hpp"
#include "library/workspace.hpp"
#include "processing/text_match.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kvl {
namespace {

constexpr const char* kSelectAtLeastOne = "You must select at least 1 type of data to report.";
constexpr const char* kComparisonNote =
    "To obtain comparison reports of 2 or more files, click on 'History Log' or 'Multiple Tests' "
    "at the top of the upcoming Report Screen.";
constexpr const char* kAllDataGraph =
    "To do an RPM or MPH graph, you must select a particular run (or lap), not All Data.\n\nYou "
    "can NOT select to graph All Data for an RPM or MPH Graph.  That's because whenever a "
    "particular Engine RPM occurs (during acceleration, deceleration, closed throttle, etc), the "
    "data from that RPM is averaged in with other (probably very different) data which occured at "
    "the same RPM.  This can create a very confusing graph.";
constexpr const char* kAllDataReport =
    "To do an RPM report, you must select a particular run (or lap), not All Data.\n\nYou can NOT "
    "select to report All Data for an RPM Report.  That's because whenever a particular Engine "
    "RPM occurs (during acceleration, deceleration, closed throttle, etc), the data from that RPM "
    "is averaged in with other (probably very different) data which occured at the same RPM.  "
    "This can create a very confusing report.";
// These replace the last report type entry in lap-based report mode.
constexpr const char* kLapSummaryTypes[] = {"Lap Summary, Averages", "Lap Summary, Maximums",
                                            "Lap Summary, Minimums", "Lap Summary, Avg+Max+Min",
                                            "Segment Time Analysis"};

// A number of the menu as a whole number, kept well inside every integer range.
std::int64_t wholeNumber(double value) {
    // Non-finite values give 0. The clamp keeps the result inside int32 as well. Under the default
    // rounding mode, 2.5 gives 2 and 3.5 gives 4.
    if (!std::isfinite(value)) return 0;
    return static_cast<std::int64_t>(std::nearbyint(std::clamp(value, -2.0e9, 2.0e9)));
}

int toInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// A Dyno run 1 gives "Just Power Run # 1", and a Road Racing run 12 gives "Just Lap #12". Only run
// 1 has a space after the '#'.
std::string runEntry(ApplicationType type, int run) {
    std::string text = "Just ";
    if (type == ApplicationType::Dyno) text += "Power ";
    text += type == ApplicationType::RoadRacing ? "Lap" : "Run";
    return text + (run == 1 ? " # 1" : " #" + std::to_string(run));
}

// Choice lists take a stored index only when it names one of their entries.
void restoreIndex(CalcMenuField* f, int index) {
    // Missing fields and text fields are skipped. An out-of-range index falls back to the first
    // entry, so index 5 on a three-entry list gives 0.
    if (!f || !f->choiceList) return;
    f->index = index >= 0 && index < static_cast<int>(f->choices.size()) ? index : 0;
}

} // namespace

CalcMenuScreen::CalcMenuScreen(Workspace& ws, CalcMenuMode mode, GraphSettings& graph,
                               ReportSettings& report, CalcMenuHooks hooks)
    : ws_(ws), mode_(mode), graph_(graph), report_(report), hooks_(std::move(hooks)),
      formats_(
          ws, [this] { return currentReportSettings(); },
          [this](const ReportSettings& s) { applyReportSettings(s); },
          [this](const ReportSettings& s) { report_ = s; }) {
    // The run count is taken once here, and the run list built from it is not rebuilt later.
    runCount_ = ws_.current.runs.runCount();
    dynoType_ = dynoTypeOf(ws_);
    bool reportMode = mode_ == CalcMenuMode::Report;
    std::string word = std::string(dyno() ? "ID" : "") + (reportMode ? "report" : "graph");
    // When the definition cannot be read, definition_ keeps no inputs, so every field lookup
    // returns null and the screen has nothing to edit.
    if (auto read = readCalcMenuDefinition(ws_, word)) definition_ = std::move(*read);
    for (const CalcMenuInput& input : definition_.inputs) {
        CalcMenuField f;
        f.caption = input.caption;
        f.choiceList = input.choiceList;
        f.choices = input.choices;
        f.upperLimit = input.upperLimit;
        f.lowerLimit = input.lowerLimit;
        fields_.push_back(std::move(f));
    }
    // This must follow the field copy, because it overwrites the run input's choices from the file
    // with the test's runs.
    buildRunList();
    table_ = currentPlotTypes(ws_, reportMode ? PlotListKind::Report : PlotListKind::Graph);
    // Blank plot entries and those containing "End" are not offered. rows_ must be filled before
    // restoring settings, because fillSelection keeps only flags on listed rows.
    for (int p = 1; p <= std::min(kListedPlotPositions, table_.lastPosition); ++p) {
        const std::string& text = table_.listText[static_cast<std::size_t>(p)];
        if (trim(text).empty() || contains(text, "End")) continue;
        rows_.push_back({p, text});
    }
    if (reportMode)
        openReportMode();
    else
        openGraphMode();
    refresh();
}

std::string CalcMenuScreen::actionCaption() const {
    return mode_ == CalcMenuMode::Graph ? "Make Graph" : "Make Report";
}

// Numbers outside 1..fieldCount give null, and every caller checks for it.
const CalcMenuField* CalcMenuScreen::field(int n) const {
    if (n < 1 || n > fieldCount()) return nullptr;
    return &fields_[static_cast<std::size_t>(n - 1)];
}

CalcMenuField* CalcMenuScreen::at(int n) {
    return const_cast<CalcMenuField*>(field(n));
}

// A missing input or a text input reads as index 0, the same as the first choice.
int CalcMenuScreen::indexOf(int n) const {
    const CalcMenuField* f = field(n);
    return f && f->choiceList ? f->index : 0;
}

std::string CalcMenuScreen::choiceText(int n) const {
    const CalcMenuField* f = field(n);
    if (!f || !f->choiceList || f->index < 0 || f->index >= static_cast<int>(f->choices.size()))
        return {};
    return f->choices[static_cast<std::size_t>(f->index)];
}

// The leading number of the typed text. A missing input or a non-finite value reads as 0.
double CalcMenuScreen::valueOf(int n) const {
    const CalcMenuField* f = field(n);
    if (!f) return 0;
    double value = numberAtStart(f->text);
    return std::isfinite(value) ? value : 0;
}

void CalcMenuScreen::setEnabled(int n, bool on) {
    if (CalcMenuField* f = at(n)) f->enabled = on;
}

bool CalcMenuScreen::lapBased() const {
    return ws_.appType == ApplicationType::RoadRacing;
}
bool CalcMenuScreen::dyno() const {
    return ws_.appType == ApplicationType::Dyno;
}

// The Dyno graph menu has no graph type input, so its run list is input 2 rather than 3.
int CalcMenuScreen::runInput() const {
    return mode_ == CalcMenuMode::Graph && dyno() ? 2 : 3;
}

std::string CalcMenuScreen::note() const {
    return mode_ == CalcMenuMode::Report ? kComparisonNote : std::string();
}

bool CalcMenuScreen::showsPickButton() const {
    return mode_ == CalcMenuMode::Graph && lapBased();
}

// "All Data" is always index 0. Only with two or more runs is a "Just" entry added per run, so
// index k is run k. With 3 runs the list is "All Data", "Just Run # 1", "Just Run #2", "Just Run
// #3".
void CalcMenuScreen::buildRunList() {
    CalcMenuField* f = at(runInput());
    if (!f) return;
    f->choiceList = true;
    f->choices = {"All Data"};
    if (runCount_ >= 2)
        for (int run = 1; run <= runCount_; ++run)
            f->choices.push_back(runEntry(ws_.appType, run));
    f->index = 0;
}

void CalcMenuScreen::selectRunIndex(int saved) {
    CalcMenuField* f = at(runInput());
    if (!f) return;
    int size = static_cast<int>(f->choices.size());
    // An invalid saved index picks the first run when one is listed, otherwise All Data. With 4
    // entries, a saved 7 gives 1.
    f->index = saved >= 0 && saved < size ? saved : (size > 1 ? 1 : 0);
}

// Outside Dyno, input 1 is the graph type, 2 the x axis and 4 the filtering. On Dyno, 1 is the x
// axis, 3 the filtering and 4 the Dyno choice.
void CalcMenuScreen::openGraphMode() {
    int first = dyno() ? 1 : 2; // the x axis; the graph type comes before it
    if (!dyno()) restoreIndex(at(1), graph_.graphType);
    // MPH and KPH are added before the x axis index is restored, so a saved speed axis stays
    // within the list.
    if (dyno() && dynoType_ > 2)
        if (CalcMenuField* x = at(first)) {
            x->choices.push_back("MPH");
            x->choices.push_back("KPH");
        }
    restoreIndex(at(first), static_cast<int>(graph_.xAxis));
    restoreIndex(at(first + 2), graph_.filtering);
    if (dyno()) restoreIndex(at(4), graph_.dynoChoice);
    // A saved list of several laps is offered again as its own "Laps …" entry and selected.
    if (contains(graph_.lapList, ",")) {
        if (CalcMenuField* f = at(runInput())) {
            f->choices.push_back("Laps " + graph_.lapList);
            f->index = static_cast<int>(f->choices.size()) - 1;
        }
    } else {
        selectRunIndex(graph_.runOrLap);
    }
    // The increment index is kept as it is; the list it indexes follows the graph type.
    if (CalcMenuField* f = at(5)) f->index = std::max(graph_.histogramIncrement, 0);
    if (CalcMenuField* f = at(6)) f->text = std::to_string(graph_.histogramStart);
    if (CalcMenuField* f = at(7)) f->text = std::to_string(graph_.histogramEnd);
    fillSelection(graph_.selected);
}

void CalcMenuScreen::openReportMode() {
    if (lapBased())
        if (CalcMenuField* type = at(1); type && type->choiceList) {
            // The definition's last report type is dropped before the lap summaries are added.
            if (!type->choices.empty()) type->choices.pop_back();
            for (const char* added : kLapSummaryTypes)
                type->choices.push_back(added);
        }
    applyReportSettings(report_);
}

void CalcMenuScreen::applyReportSettings(const ReportSettings& settings) {
    // n never exceeds fieldCount here, so at(n) is never null in this loop.
    for (int n = 1; n <= std::min(fieldCount(), kReportInputs); ++n) {
        CalcMenuField* f = at(n);
        const std::string& value = settings.values[static_cast<std::size_t>(n - 1)];
        if (n == runInput()) {
            // Stored values are text. A choice index is read back from its leading number, so "2"
            // selects the third entry.
            selectRunIndex(toInt(wholeNumber(numberAtStart(value))));
        } else if (f->choiceList) {
            restoreIndex(f, toInt(wholeNumber(numberAtStart(value))));
        } else {
            f->text = value;
        }
    }
    fillSelection(settings.selected);
    refresh();
}

ReportSettings CalcMenuScreen::currentReportSettings() const {
    // Starting from report_ keeps any stored values beyond this menu's inputs.
    ReportSettings settings = report_;
    for (int n = 1; n <= std::min(fieldCount(), kReportInputs); ++n) {
        const CalcMenuField* f = field(n);
        // Choice lists store their index as text and text inputs store their text, which is the
        // form applyReportSettings reads back.
        settings.values[static_cast<std::size_t>(n - 1)] =
            f->choiceList ? std::to_string(f->index) : f->text;
    }
    settings.selected = selected_;
    return settings;
}

void CalcMenuScreen::fillSelection(const SelectionFlags& flags) {
    // Only what the list shows can be selected.
    selected_ = {};
    for (const SelectionRow& row : rows_)
        if (isFlagged(flags, row.position)) setFlag(selected_, row.position, true);
}

void CalcMenuScreen::refresh() {
    if (mode_ == CalcMenuMode::Graph)
        refreshGraph();
    else
        refreshReport();
    // The summary comes last because it reads the selection and the basis chosen above.
    refreshSummary();
}

void CalcMenuScreen::refreshGraph() {
    for (CalcMenuField& f : fields_)
        f.enabled = true;
    listEnabled_ = true;
    // Graph type 0 uses the x axis and filter inputs. Every other type is a histogram using inputs
    // 5–7. The plot list stays open only for types 0 and 5.
    if (!dyno()) {
        int type = indexOf(1);
        bool ordinary = type == 0;
        setEnabled(2, ordinary);
        setEnabled(4, ordinary);
        for (int n = 5; n <= 7; ++n)
            setEnabled(n, !ordinary);
        listEnabled_ = type == 0 || type == 5;
    } else if (indexOf(1) == 0 && ws_.preferences[pref::RpmSpecsFollowMain] == 1) {
        setEnabled(3, false);
    }

    // Dyno has no graph type text, so its histogram inputs are always labelled for RPM.
    std::string type = dyno() ? std::string() : choiceText(1);
    bool shock = contains(type, "Shock") && contains(type, "Vel") && contains(type, "Hist");
    std::string kind = shock ? "Velocity" : "RPM";
    if (CalcMenuField* f = at(5)) {
        f->caption = "Histogram " + kind + " Increment";
        f->choiceList = true;
        f->choices = shock ? std::vector<std::string>{"1", "2", "4", "6", "12", "24"}
                           : std::vector<std::string>{"100", "200", "250", "400", "500", "1000"};
        // Switching between the RPM and velocity lists keeps the index when it still fits,
        // otherwise resets it to the first increment.
        if (f->index < 0 || f->index >= static_cast<int>(f->choices.size())) f->index = 0;
    }
    if (CalcMenuField* f = at(6)) {
        f->caption = "Histogram, Starting " + kind;
        // Shock histograms range from −50..0 to 0..50. RPM histograms start within 0..20000 and
        // end within 3000..30000.
        f->lowerLimit = shock ? -50 : 0;
        f->upperLimit = shock ? 0 : 20000;
    }
    if (CalcMenuField* f = at(7)) {
        f->caption = "Histogram, Ending " + kind;
        f->lowerLimit = shock ? 0 : 3000;
        f->upperLimit = shock ? 50 : 30000;
    }
}

void CalcMenuScreen::refreshReport() {
    int basis = indexOf(2);
    std::string type = choiceText(1);
    std::string start = "Starting RPM", end = "Ending RPM", step = "RPM Increment";
    // Accel reports keep the RPM captions whatever the basis. Otherwise basis 1 means time, and 2
    // or 3 mean MPH or KPH on Dyno and distance elsewhere.
    if (!contains(type, "Accel")) {
        if (basis == 1) {
            start = "Starting Time, sec", end = "Ending Time, sec", step = "Time Increment, sec";
        } else if ((basis == 2 || basis == 3) && dyno()) {
            std::string unit = basis == 2 ? "M" : "K";
            start = "Starting " + unit + "PH", end = "Ending " + unit + "PH";
            step = unit + "PH Increment";
        } else if (basis == 2 || basis == 3) {
            start = "Starting Distance, ft", end = "Ending Distance, ft";
            step = "Distance Increment, ft";
        }
    }
    if (CalcMenuField* f = at(5)) f->caption = start;
    if (CalcMenuField* f = at(6)) f->caption = end;
    if (CalcMenuField* f = at(7)) f->caption = step;

    for (CalcMenuField& f : fields_)
        f.enabled = true;
    listEnabled_ = true;
    // Input 8 is used only for a time basis.
    setEnabled(8, basis == 1);
    // An RPM basis over All Data closes the start and end inputs.
    if (basis == 0 && indexOf(runInput()) == 0) {
        setEnabled(5, false);
        setEnabled(6, false);
    }
    // Inputs 10 and 11 are open only while input 9 is on its first choice.
    bool rangeShown = indexOf(9) == 0;
    setEnabled(10, rangeShown);
    setEnabled(11, rangeShown);
    if (contains(type, "Accel") || contains(type, "Segment") || contains(type, "Lap Summary")) {
        // These reports take their own ranges: only what they still use stays open.
        for (int n = 2; n <= kReportInputs; ++n) {
            // Dyno keeps inputs 5–7 open, other non-lap modes keep input 3, and lap-based mode
            // closes all of 2 and up.
            bool on = dyno() ? (n >= 5 && n <= 7) : (!lapBased() && n == 3);
            setEnabled(n, on);
        }
        listEnabled_ = lapBased() && !contains(type, "Segment");
    }
}

void CalcMenuScreen::refreshSummary() {
    bool graph = mode_ == CalcMenuMode::Graph;
    summary_ = graph ? "Data Selected to Graph (8 types max):" : "Data to Report (8 types max):";
    int lines = 0;
    for (const SelectionRow& row : rows_) {
        // At most kGraphedTypesLimit selected rows are listed, in plot list order.
        if (lines == kGraphedTypesLimit) break;
        if (!isSelected(row.position)) continue;
        summary_ += "\n      - " + row.text;
        ++lines;
    }
    if (graph) return;
    int basis = indexOf(2);
    // Bases 0 and 1 average over each increment. Bases 2 and 3 report a sample at each speed or
    // distance increment.
    if (basis == 0 || basis == 1)
        summary_ += "\nData averaged over each increment.";
    else if (dyno() && (basis == 2 || basis == 3))
        summary_ += std::string("\nData reported at each ") + (basis == 2 ? "M" : "K") +
                    "PH increment, not averaged over the increment.";
    else if (basis == 2 || basis == 3)
        summary_ += "\nData reported at each distance increment, not averaged over the increment.";
}

void CalcMenuScreen::choose(int input, int index) {
    CalcMenuField* f = at(input);
    // A disabled input, a text input or an out-of-range index is ignored without any refresh.
    if (!f || !f->choiceList || !f->enabled || index < 0 ||
        index >= static_cast<int>(f->choices.size()))
        return;
    bool changed = f->index != index;
    f->index = index;
    // Only a real change of report basis clears the typed ranges, so choosing the same basis again
    // keeps them.
    if (changed && mode_ == CalcMenuMode::Report && input == 2) reportBasisChanged();
    refresh();
}

void CalcMenuScreen::reportBasisChanged() {
    // The old start, end, step and range values are cleared, since they were in the units of the
    // old basis.
    for (int n : {5, 6, 7, 10, 11})
        if (CalcMenuField* f = at(n); f && !f->choiceList) f->text.clear();
    // A basis named with "RPM" gets the main screen increment as its step.
    if (contains(choiceText(2), "RPM"))
        if (CalcMenuField* f = at(7); f && !f->choiceList) {
            f->text = std::to_string(static_cast<int>(
                mainScreenIncrement(true, ws_.preferences[pref::MainScreenIncrement])));
        }
}

void CalcMenuScreen::setText(int input, std::string text) {
    CalcMenuField* f = at(input);
    // Text cannot be typed into a choice list or a disabled input.
    if (!f || f->choiceList || !f->enabled) return;
    f->text = std::move(text);
    refresh();
}

void CalcMenuScreen::leaveField(int input) {
    CalcMenuField* f = at(input);
    if (!f || f->choiceList) return;
    // The typed text is checked against the field's own limits, which refreshGraph may have
    // changed for histograms.
    checkNumberField(ws_.dialogs, f->caption, f->text, f->lowerLimit, f->upperLimit);
    refresh();
}

void CalcMenuScreen::setSelected(int position, bool on) {
    if (!listEnabled_) return;
    bool listed = std::any_of(rows_.begin(), rows_.end(),
                              [&](const SelectionRow& row) { return row.position == position; });
    if (!listed) return;
    setFlag(selected_, position, on);
    refresh();
}

void CalcMenuScreen::pickLaps() {
    if (!showsPickButton()) return;
    CalcMenuField* f = at(runInput());
    if (!f) return;
    std::string word = "Graph";
    auto answer = ws_.dialogs.input("Enter the run #s to be " + word +
                                        "ed, separated by a comma (up to 4 max).  For example, "
                                        "to " +
                                        word + " runs 1 and 3, enter:\n\n    1, 3",
                                    "Enter Run #s", graph_.lapList);
    if (!answer || trim(*answer).empty()) return;
    std::vector<int> laps;
    // Items that are not numbers or lie outside 1..runCount_ are skipped. With 4 runs, "1, 3, x,
    // 9" gives laps 1 and 3. Reading stops when kLapPickerLimit laps are already held.
    std::string_view rest = *answer;
    while (true) {
        std::size_t comma = rest.find(',');
        std::string item = trim(rest.substr(0, comma));
        if (isNumberText(item)) {
            std::int64_t lap = wholeNumber(numberAtStart(item));
            if (lap >= 1 && lap <= runCount_) {
                if (static_cast<int>(laps.size()) == kLapPickerLimit) {
                    ws_.dialogs.inform("Only 5 segments allowed.");
                    break;
                }
                laps.push_back(static_cast<int>(lap));
            }
        }
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (laps.empty()) return;

    std::string list;
    for (int lap : laps)
        list += (list.empty() ? "" : ", ") + std::to_string(lap);
    // A new pick replaces any earlier "Laps" entry rather than adding a second one.
    std::erase_if(f->choices, [](const std::string& c) { return c.starts_with("Laps"); });
    // Several laps get a new "Laps 1, 3" entry. A single lap selects the "Just" entry whose index
    // equals its number.
    if (laps.size() > 1) {
        f->choices.push_back("Laps " + list);
        f->index = static_cast<int>(f->choices.size()) - 1;
    } else {
        // A one-run test lists no "Just" entries; its only lap is all of its data.
        f->index = laps.front() < static_cast<int>(f->choices.size()) ? laps.front() : 0;
    }
    refresh();
}

void CalcMenuScreen::preferHistogram() {
    // The Dyno menu has no graph type.
    if (mode_ != CalcMenuMode::Graph || dyno()) return;
    const CalcMenuField* type = field(1);
    // Going through choose lets the histogram inputs open through the normal refresh.
    if (type && type->choiceList && type->index == 0 && type->choices.size() > 1) choose(1, 1);
}

bool CalcMenuScreen::resultAccepted() {
    // The graph and report modes have no result field: the result reads as 0.
    double result = 0;
    // The result is fixed at 0, so the question appears only when the definition's limits exclude
    // 0, such as 1 to 10. Only Yes accepts, and the default button is No.
    if (result >= definition_.lowerLimit && result <= definition_.upperLimit) return true;
    Answer answer = ws_.dialogs.ask(
        {"Calculated " + definition_.resultName + " is outside normal limit of " +
             signedText(definition_.lowerLimit) + " to " + signedText(definition_.upperLimit) +
             ".  Check your inputs as this combination seems quite unusual.\n\nDo you still want "
             "to close this menu?  (If you answer Yes, you will have to re-enter these numbers "
             "again.)",
         "", Buttons::YesNoCancel, Icon::Question, Answer::No});
    return answer == Answer::Yes;
}

bool CalcMenuScreen::makeGraph() {
    if (mode_ != CalcMenuMode::Graph || closed_) return false;
    if (!resultAccepted()) return false;

    // Record the choices.
    int xInput = dyno() ? 1 : 2;
    int filterInput = xInput + 2;
    int type = dyno() ? 0 : indexOf(1);
    const auto xAxis = static_cast<XAxis>(indexOf(xInput));
    int run = indexOf(runInput()), filtering = indexOf(filterInput);
    bool xChanged = xAxis != graph_.xAxis;
    // A stored graph format name is cleared when the x axis, run or filtering changes.
    if (xChanged || run != graph_.runOrLap || filtering != graph_.filtering)
        graph_.formatName.clear();
    // The choices are stored before validation, so a refused graph still keeps them for the next
    // opening.
    graph_.graphType = type;
    graph_.xAxis = xAxis;
    graph_.runOrLap = run;
    graph_.filtering = filtering;
    if (dyno()) graph_.dynoChoice = indexOf(4);
    graph_.histogramIncrement = indexOf(5);
    graph_.histogramStart = toInt(wholeNumber(valueOf(6)));
    graph_.histogramEnd = toInt(wholeNumber(valueOf(7)));

    if (lapBased()) {
        std::string text = choiceText(runInput());
        // "Just Lap #3" stores "3". "Laps 1, 3" stores "1, 3" and marks several laps. "All Data"
        // leaves lapList as it was.
        if (text.starts_with("Just")) {
            std::size_t sign = text.find('#');
            graph_.lapList =
                sign == std::string::npos ? std::string() : trim(text.substr(sign + 1));
            graph_.severalLaps = false;
        } else if (text.starts_with("Laps")) {
            graph_.lapList = trim(text.substr(4));
            graph_.severalLaps = contains(graph_.lapList, ",");
        }
    }

    // Graph types above 0 are histograms, and types above 4 are shock velocity histograms.
    bool histogram = type > 0;
    bool shock = type > 4;
    if (histogram) {
        std::int64_t start = wholeNumber(valueOf(6)), end = wholeNumber(valueOf(7));
        // A reversed range is swapped, and an empty range gets 1000 added to its end.
        if (end < start) std::swap(start, end);
        if (end == start) end = start + 1000;
        if (shock && std::none_of(rows_.begin(), rows_.end(), [&](const SelectionRow& row) {
                return isSelected(row.position) && contains(row.text, "Shock Velocity");
            })) {
            ws_.dialogs.inform("You must select at least 1 Shock Velocity from the list of "
                               "channels if you do a Shock Velocity Histogram.");
            return false;
        }
        double increment = numberAtStart(choiceText(5));
        // The point count is the span over the increment. From 2000 to 8000 by 500 gives 12 points
        // and passes, while by 100 it gives 60 and is refused. A non-positive increment counts as
        // too many.
        double points =
            increment > 0 ? std::nearbyint(static_cast<double>(end - start) / increment) : 1e9;
        if (points < 4 || points > 50) {
            bool many = points > 50;
            std::string verb = many ? "increase" : "reduce", other = many ? "reduce" : "increase";
            std::string kind = shock ? "Velocity" : "RPM";
            ws_.dialogs.inform("Your combination of Histogram Specs may result in " +
                               std::string(many ? "more than 50" : "less than 4") +
                               " points on the graph, which is rather unuseable.  Either " + verb +
                               " the size of the Increments, " + verb + " the Minimum " + kind +
                               ", or " + other + " the Maximum " + kind + ".");
            return false;
        }
        // A shock range still ending above 50 is reset to −10..10.
        if (shock && end > 50) start = -10, end = 10;
        graph_.histogramStart = toInt(start);
        graph_.histogramEnd = toInt(end);
        if (CalcMenuField* f = at(6)) f->text = std::to_string(graph_.histogramStart);
        if (CalcMenuField* f = at(7)) f->text = std::to_string(graph_.histogramEnd);
    }

    bool speedAxis = dyno() && (xAxis == XAxis::Mph || xAxis == XAxis::Kph);
    // RPM and Dyno speed axes need one run, since All Data would average different passes at the
    // same x value.
    if (!histogram && (xAxis == XAxis::Rpm || speedAxis) && run == 0) {
        ws_.dialogs.inform(kAllDataGraph);
        return false;
    }

    SelectionFlags flags = selected_;
    bool turnedOff = false;
    // Shock histograms drop every selected row that is not a Shock Velocity, and the user is told
    // after the refresh.
    if (shock)
        for (const SelectionRow& row : rows_)
            if (isFlagged(flags, row.position) && !contains(row.text, "Shock Velocity")) {
                setFlag(flags, row.position, false);
                turnedOff = true;
            }
    if (flags != graph_.selected) graph_.formatName.clear();
    graph_.selected = flags;
    selected_ = flags;
    refresh();
    if (turnedOff)
        ws_.dialogs.inform("Graph Channels that are not Shock Velocities have been turned off for "
                           "this Shock Velocity Histogram graph.");
    bool any = std::any_of(flags.begin(), flags.end(), [](int flag) { return flag != 0; });
    // Histograms may go ahead with nothing selected.
    if (!any && !histogram) {
        ws_.dialogs.inform(kSelectAtLeastOne);
        return false;
    }
    closed_ = true;
    if (hooks_.openGraph) hooks_.openGraph(xChanged);
    return true;
}

bool CalcMenuScreen::refuseDataType(const std::string& only, const std::string& advice) {
    // The stored value is shown as its spec list text when the list has one, and trimmed as it is
    // otherwise. The function always returns false so callers can return its result.
    std::string stored = ws_.current.specValue(section::TestConditions, test_spec::DataType);
    std::string name = trim(stored);
    if (auto list = readSpecList(ws_, section::TestConditions, test_spec::DataType)) {
        std::string text = listText(*list, stored);
        if (!text.empty()) name = text;
    }
    ws_.dialogs.inform("The Data Type for this file is set to:\n\n    " + name + "\n\n" + only +
                       "\n\n" + advice);
    return false;
}

bool CalcMenuScreen::makeReport() {
    if (mode_ != CalcMenuMode::Report || closed_) return false;
    if (!resultAccepted()) return false;

    int type = indexOf(1), basis = indexOf(2), run = indexOf(runInput());
    std::string typeText = choiceText(1);
    double dataType = ws_.current.specNumber(section::TestConditions, test_spec::DataType);
    // An RPM report (type 0, basis 0) needs the Accel data type and one particular run.
    if (type == 0 && basis == 0) {
        if (dataType != data_type::Accel)
            return refuseDataType("RPM reports are only possible for data files of 'Measure "
                                  "Tq/HP from Accel' Data Type (set in the Track Conds menu).",
                                  "You must set 'Time or RPM Report' to 'Time' or 'Distance'.");
        if (run == 0) {
            ws_.dialogs.inform(kAllDataReport);
            return false;
        }
    }
    // In drag racing, report type 1 needs data type 0 and one particular run.
    if (ws_.appType == ApplicationType::DragRacing && type == 1) {
        if (dataType != 0)
            return refuseDataType(
                "Segment Time Analysis reports are only possible for data files of 'Drag Race "
                "Runs' Data Type (set in the Track Conds menu).",
                "You must choose a different Report 'Type' or change the Data Type in the Track "
                "Specs menu.");
        if (run == 0) {
            ws_.dialogs.inform("You must select a particular Run (not All Data) for What To "
                               "Report for a Segment Time Analysis report.");
            return false;
        }
    }
    bool segment = contains(typeText, "Segment");
    // A lap-based Segment report with no segments has them assigned for the chosen run, and the
    // count is shown.
    if (lapBased() && segment && hooks_.segmentCount && hooks_.assignSegments &&
        hooks_.segmentCount() == 0) {
        int assigned = hooks_.assignSegments(run);
        ws_.dialogs.inform("Program has automatically assigned" + signedText(assigned) +
                           " segments.");
    }

    auto higher = [&](int high, int low) {
        const CalcMenuField* h = field(high);
        const CalcMenuField* l = field(low);
        // A missing input passes, and equal values pass too.
        if (!h || !l || valueOf(low) <= valueOf(high)) return true;
        ws_.dialogs.inform(h->caption + " must be set higher than " + l->caption + " .");
        return false;
    };
    if (indexOf(9) == 0 && !contains(typeText, "Accel") && !higher(11, 10)) return false;
    if (!higher(6, 5)) return false;
    // Non-lap Segment reports skip the zero checks. Input 11 is checked only while it is open.
    if (!(segment && !lapBased())) {
        for (int n : {6, 7, 11}) {
            const CalcMenuField* f = field(n);
            if (!f || (n == 11 && !f->enabled)) continue;
            if (valueOf(n) == 0) {
                ws_.dialogs.inform(f->caption + " must be set higher than 0.");
                return false;
            }
        }
    }

    // report_ is stored before the selection check, so a refused report keeps its settings.
    report_ = currentReportSettings();
    if (std::none_of(report_.selected.begin(), report_.selected.end(),
                     [](int flag) { return flag != 0; })) {
        ws_.dialogs.inform(kSelectAtLeastOne);
        return false;
    }

    // busy is cleared whatever computeReport returns. A missing hook or an empty result keeps the
    // screen open.
    if (hooks_.busy) hooks_.busy(true);
    ReportRequest request;
    request.settings = report_;
    request.reportName = trim(typeText);
    if (auto records = readReportTypeRecords(ws_))
        if (const ReportTypeRecord* record = findReportType(*records, request.reportName))
            request.record = *record;
    std::optional<int> columns =
        hooks_.computeReport ? hooks_.computeReport(request) : std::optional<int>();
    if (hooks_.busy) hooks_.busy(false);
    if (!columns) return false;
    closed_ = true;
    if (hooks_.openReport) hooks_.openReport(request, *columns);
    return true;
}

void CalcMenuScreen::openFormats() {
    if (mode_ != CalcMenuMode::Report) return;
    // The formats are looked up by the trimmed report type text.
    formats_.open(trim(choiceText(1)));
}

} // namespace kvl
