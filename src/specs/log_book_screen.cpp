/*
 * Builds the log book screen and the screens it leads to, and answers the hooks that SpecScreen
 * calls. LogBookScreen records the run number and segment list at construction. On each
 * refreshLabels it fills the recent lists once, sets row visibility and enabled state from
 * logBookLayout, and writes the computed results. Buttons and menus either re-determine segment
 * times or ask the view through openScreen_ to open another screen. mayClose runs the run-number
 * question, and closing stores the entries and updates the recent-entry files. RecordsScreen reads
 * its titles before its layout is built, and saves them on closing only if one was renamed.
 * moreSuspensionLayout builds its rows from a screen text file.
 */
#include "specs/log_book_screen.hpp"

#include "formats/spec_store.hpp"
#include "formats/test_record.hpp"
#include "library/spec_lists.hpp"
#include "library/workspace.hpp"
#include "platform/show_notices.hpp"
#include "processing/speed_channels.hpp"
#include "specs/log_book_lists.hpp"
#include "specs/screen_text.hpp"

#include <filesystem>

namespace kvl {
namespace {

using namespace race_spec;

SpecRowLayout recentList(int spec, const char* caption) {
    SpecRowLayout row = specRow(spec, RowInput::List, "Race", caption);
    // typeRecent accepts only rows flagged with storesText; the row keeps its typed text.
    row.storesText = true;
    return row;
}

// The time-slip distances' captions, by the heading's index.
constexpr std::array<const char*, 5> kDistanceCaptions = {"60", "330", "660", "1000", "1320"};

} // namespace

SpecScreenLayout LogBookScreen::layoutFor(const TestRecord& test) {
    const LogBookMenuCaptions captions = logBookMenuCaptions(test);
    SpecScreenLayout l;
    l.title = kLogBookTitle;
    l.section = section::RaceDetails;
    l.textFile = kLogBookScreenText;
    const auto N = RowInput::Number, L = RowInput::List, C = RowInput::Computed;
    const std::string race = "Race", opponent = "Opponent", setUp = "Set Up",
                      launch = captions.clutch;
    l.rows = {
        recentList(TrackAndEvent, "Track && Event"),
        specRow(LogBookRun, N, race, "Run #"),
        recentList(RunType, "Run Type"),
        specRow(3, L, race, "Lane"),
        specRow(Win, L, race, "Win ?"),
        specRow(5, L, race, "Traction"),
        specRow(6, N, race, "Track Temp"),
        specRow(7, N, race, "My R/T"),
        specRow(8, N, race, "My Dial In"),
        specRow(kUserRecordsButton, L, race, "Tree", "See Records"),
        specRow(10, L, opponent, "Opponent"),
        specRow(11, N, opponent, "R/T"),
        specRow(12, N, opponent, "Dial In"),
        specRow(13, N, opponent, "ET"),
        specRow(14, RowInput::Text, opponent, "Name"),
        specRow(15, L, setUp, "Cross Over"),
        specRow(16, N, setUp, "Setting"),
        specRow(17, N, setUp, "LR PSI"),
        specRow(kSuspensionButton, N, setUp, "RR PSI", "More"),
        specRow(19, N, launch, "Th Stop On"),
        specRow(20, N, launch, "Off"),
        specRow(kEngineButton, N, launch, "Start RPM", "More"),
        specRow(22, N, launch, "Stall"),
        specRow(23, N, launch, "Shift"),
        specRow(24, L, launch, "Method"),
        specRow(kClutchRecordsButton, N, launch, "R/T", "See Records"),
    };
    // Five actual slip times, SlipTimes to SlipTimes + 4, one for each distance caption.
    for (int k = 0; k < 5; ++k)
        l.rows.push_back(specRow(SlipTimes + k, N, "Actual", kDistanceCaptions[k]));
    l.rows.push_back(specRow(EighthMph, N, "Actual", "1/8 Mi MPH"));
    l.rows.push_back(specRow(QuarterMph, N, "Actual", "1/4 Mi MPH"));
    for (int k = 0; k < 5; ++k)
        l.rows.push_back(specRow(MeasuredTimes + k, C, "Korvalog", kDistanceCaptions[k]));
    // Four segment differences: one for each pair of neighbouring distances.
    for (int k = 0; k < 4; ++k)
        l.rows.push_back(
            specRow(ActualDifferences + k, C, "Actual Seg.", kDistanceCaptions[k + 1]));
    for (int k = 0; k < 4; ++k)
        l.rows.push_back(
            specRow(MeasuredDifferences + k, C, "Korvalog Seg", kDistanceCaptions[k + 1]));
    // The "Clc" and "Update" buttons sit on the SlipFactor and Brakes rows, which are
    // kCalculateButton and kUpdateButton.
    l.rows.push_back(specRow(SlipFactor, N, "Results", "Est Tire Grwth %", "Clc"));
    l.rows.push_back(specRow(Brakes, L, "Results", "On Brks", "Update"));
    l.rows.push_back(specRow(CorrectedEt, C, "Results", "Corr ET"));
    l.rows.push_back(specRow(CorrectedMph, C, "Results", "MPH"));
    l.rows.push_back(specRow(Horsepower, C, "Results", "HP"));

    const std::string others = "&Other Specs";
    // The menu ids are the Menu values, which menuChosen maps back to targets.
    l.menus = {{"&File", "&New", NewMenu},
               {others, captions.engineSpecs, EngineSpecsMenu},
               {others, captions.engineDetails, EngineDetailsMenu},
               {others, captions.moreSuspension, SuspensionMenu},
               {others, captions.clutch, ClutchMenu},
               {others, captions.userDefined, UserMenu}};
    return l;
}

// The run number is kept as text at opening so mayClose can compare it. The segment list is kept
// so storeEntries can write it back after the screen's own store.
LogBookScreen::LogBookScreen(Workspace& ws, SpecScreenOptions options, OpenScreen openScreen)
    : ws_(ws), screen_(ws, layoutFor(ws.current), options, this),
      openScreen_(std::move(openScreen)),
      runAtOpening_(ws.current.specValue(section::RaceDetails, LogBookRun)),
      segmentList_(ws.current.specValue(section::RaceDetails, SegmentList)) {}

void LogBookScreen::refreshLabels(SpecScreen& s) {
    // refreshLabels also runs after erase. The flag fills the lists only on the first call, so
    // later calls keep the items added by typeRecent.
    if (!listsFilled_) {
        listsFilled_ = true;
        for (RecentList list : {RecentList::Tracks, RecentList::RunTypes}) {
            const int row = s.rowOf(recentListEntry(list));
            // The row's current text becomes the list's first entry.
            s.setItems(row, recentEntries(ws_, list, s.row(row).text));
        }
    }
    // A caption's "&" marks a shortcut in the window; the text file's single one is meant as
    // written.
    const int track = s.rowOf(TrackAndEvent);
    // A caption already holding "&&" is left as it is. Otherwise every single "&" is doubled. For
    // example, "Track & Event" has "&" at 6 and becomes "Track && Event", and the next search
    // starts at 8, past the pair.
    if (std::string caption = s.row(track).caption; caption.find("&&") == std::string::npos) {
        for (std::size_t at = caption.find('&'); at != std::string::npos;
             at = caption.find('&', at + 2))
            caption.insert(at, "&");
        s.setCaption(track, caption);
    }

    const LogBookLayout layout = logBookLayout(ws_);
    note_ = layout.note;
    // Every spec from SlipTimes to QuarterMph follows intervalsEnabled. SlipFactor and Brakes are
    // skipped because they get their own state below.
    for (int spec = SlipTimes; spec <= QuarterMph; ++spec)
        if (spec != SlipFactor && spec != Brakes)
            s.setEnabled(s.rowOf(spec), layout.intervalsEnabled);
    for (int k = 0; k < 5; ++k) {
        // With no log book track, all headings are shown whatever the layout says.
        const bool shown = layout.headingShown[static_cast<std::size_t>(k)] ||
                           logBookTrack(ws_.current) == LogBookTrack::None;
        s.setVisible(s.rowOf(SlipTimes + k), shown);
        s.setVisible(s.rowOf(MeasuredTimes + k), shown);
        // Distance 0 has no segment ending at it. The segment ending at distance k is row k - 1.
        if (k == 0) continue;
        s.setVisible(s.rowOf(ActualDifferences + k - 1), shown);
        s.setVisible(s.rowOf(MeasuredDifferences + k - 1), shown);
    }
    // QuarterMph belongs to heading 4 (the 1320 distance).
    s.setVisible(s.rowOf(QuarterMph),
                 layout.headingShown[4] || logBookTrack(ws_.current) == LogBookTrack::None);
    s.setVisible(s.rowOf(SlipFactor), layout.factorShown);
    // 'Update' stands beside entry 45 and shares its state.
    s.setEnabled(s.rowOf(Brakes), layout.brakesEnabled);
    for (int spec : {CorrectedEt, CorrectedMph, Horsepower})
        s.setEnabled(s.rowOf(spec), !layout.resultsGreyed);

    // The results are computed from the screen's current fields, not the stored specs, so they
    // follow entries that have not been saved yet.
    const LogBookResults results = logBookResults(ws_, s.fields());
    for (int k = 0; k < 4; ++k) {
        const auto i = static_cast<std::size_t>(k);
        s.setText(s.rowOf(ActualDifferences + k), results.actualDifferences[i]);
        s.setText(s.rowOf(MeasuredDifferences + k), results.measuredDifferences[i]);
    }
    s.setText(s.rowOf(CorrectedEt), results.correctedEt);
    s.setText(s.rowOf(CorrectedMph), results.correctedMph);
    s.setText(s.rowOf(Horsepower), results.horsepower);
}

void LogBookScreen::typeRecent(int row, const std::string& text) {
    SpecScreen& s = screen_;
    if (row < 0 || row >= s.rowCount() || !s.row(row).layout.storesText) return;
    // The list leads with the entry's own value, which the typing replaces; a blank value has
    // no place in it, so the typed text goes before the recent entries.
    std::vector<std::string> items = s.row(row).items;
    // If the list starts with the row's value, that entry is replaced; otherwise the text is
    // inserted first. For example, text "Bristol" with items ["Bristol","Indy"] typed as "Bris"
    // gives ["Bris","Indy"], and a blank text with ["Indy"] gives ["Bris","Indy"].
    if (items.empty() || items.front() != s.row(row).text)
        items.insert(items.begin(), text);
    else
        items.front() = text;
    s.setItems(row, std::move(items));
    // The items are set before typing, so the comparison above saw the text as it was before this
    // keystroke.
    s.type(row, text);
}

void LogBookScreen::storeEntries() {
    // The fields are stored first, then the kept segment list is written back, and the differences
    // are computed from the stored specs.
    screen_.store();
    SpecStore& specs = ws_.current.specs;
    specs.setValue(section::RaceDetails, SegmentList, segmentList_);
    storeSegmentDifferences(specs, logBookResults(ws_, specs));
}

void LogBookScreen::reloadEntries() {
    segmentList_ = ws_.current.specValue(section::RaceDetails, SegmentList);
    // Computed rows are skipped here; refreshLabels recomputes them.
    for (int r = 0; r < screen_.rowCount(); ++r)
        if (screen_.row(r).layout.input != RowInput::Computed)
            screen_.setText(
                r, ws_.current.specValue(section::RaceDetails, screen_.row(r).layout.spec));
}

void LogBookScreen::redetermine(SegmentButton button) {
    // If the user declines, nothing is stored or changed.
    if (!askRedetermineSegments(ws_, button)) return;
    storeEntries();
    // The log book describes the test's pass, its first run.
    TimeSlipFactor held;
    redetermineSegmentTimes(ws_, 1, held);
    // Re-determining changes the stored specs, so the rows are reloaded from the test.
    reloadEntries();
}

void LogBookScreen::buttonClicked(SpecScreen& s, int row) {
    const int spec = s.row(row).layout.spec;
    switch (spec) {
    case kUpdateButton:
        redetermine(SegmentButton::Update);
        return;
    case kCalculateButton:
        redetermine(SegmentButton::Calculate);
        return;
    case kUserRecordsButton:
        // With no openScreen_ callback, the buttons that open screens do nothing.
        if (openScreen_) openScreen_(LogBookTarget::UserRecords);
        return;
    case kClutchRecordsButton:
        if (openScreen_) openScreen_(LogBookTarget::ClutchRecords);
        return;
    case kSuspensionButton:
        if (openScreen_) openScreen_(LogBookTarget::MoreSuspension);
        return;
    case kEngineButton:
        if (openScreen_) openScreen_(LogBookTarget::EngineDetails);
        return;
    default:
        return;
    }
}

void LogBookScreen::erase() {
    if (!askEraseLogBook(ws_.dialogs)) return;
    // The erase works on a copy of the fields, which is copied back into the non-computed rows;
    // the test itself is only changed when entries are stored.
    SpecStore specs = screen_.fields();
    eraseLogBook(specs);
    for (int r = 0; r < screen_.rowCount(); ++r)
        if (screen_.row(r).layout.input != RowInput::Computed)
            screen_.setText(r, specs.value(section::RaceDetails, screen_.row(r).layout.spec));
    // Marking the screen changed makes closing store the erased entries; refreshLabels then
    // recomputes the results.
    screen_.markChanged();
    refreshLabels(screen_);
}

void LogBookScreen::menuChosen(SpecScreen&, int id) {
    static constexpr std::array<std::pair<int, LogBookTarget>, 5> kTargets = {{
        {EngineSpecsMenu, LogBookTarget::EngineSpecs},
        {EngineDetailsMenu, LogBookTarget::EngineDetails},
        {SuspensionMenu, LogBookTarget::MoreSuspension},
        {ClutchMenu, LogBookTarget::ClutchRecords},
        {UserMenu, LogBookTarget::UserRecords},
    }};
    // An id that is neither New nor in the table does nothing.
    if (id == NewMenu) return erase();
    for (const auto& [menu, target] : kTargets)
        if (menu == id && openScreen_) openScreen_(target);
}

bool LogBookScreen::mayClose() {
    SpecScreen& s = screen_;
    // Leaving the focused row first lets the run number just typed count in the comparison.
    if (s.focused() >= 0) s.leave(s.focused());
    const int run = s.rowOf(LogBookRun);
    const std::string now = s.row(run).text;
    switch (confirmRunNumberChange(ws_.dialogs, runAtOpening_, now)) {
    case RunNumberAnswer::StayOpen:
        return false;
    case RunNumberAnswer::Restore:
        // Restore puts the opening run number back, and the screen still closes.
        s.setText(run, runAtOpening_);
        break;
    case RunNumberAnswer::Change:
        break;
    }
    // Asked once: the close that follows must not ask again.
    runAtOpening_ = s.row(run).text;
    return true;
}

void LogBookScreen::closing(SpecScreen&) {
    // Entries are stored first, so each list remembers the spec value just stored. Each list's
    // save failure is shown separately.
    storeEntries();
    for (RecentList list : {RecentList::Tracks, RecentList::RunTypes})
        showNotices(ws_.dialogs, rememberRecentEntry(ws_, list,
                                                     ws_.current.specValue(section::RaceDetails,
                                                                           recentListEntry(list))));
}

// ---- Record screens ----

SpecScreenLayout RecordsScreen::layoutFor(const Workspace& ws, RecordScreen which,
                                          const RecordTitles& titles) {
    SpecScreenLayout l;
    l.title = recordScreenTitle(which);
    l.section = section::Records;
    // Captions come from the titles and the record screen text, whose rows start at 0.
    const std::vector<std::string> captions = recordCaptions(ws, which, titles);
    for (int r = 0; r < record_spec::RecordRows; ++r) {
        SpecRowLayout row;
        // Row r edits spec recordFirstSpec + r of section 9.
        row.spec = recordFirstSpec(which) + r;
        // A row is free text unless recordRowList gives it choices.
        row.input = recordRowList(which, r).empty() ? RowInput::Text : RowInput::List;
        row.caption = captions[static_cast<std::size_t>(r)];
        l.rows.push_back(std::move(row));
    }
    return l;
}

// titles_ is declared before screen_, so it is filled before layoutFor reads it. tireComments_ is
// an edited copy, written back to the test only on closing.
RecordsScreen::RecordsScreen(Workspace& ws, RecordScreen which, SpecScreenOptions options)
    : ws_(ws), which_(which), titles_(readRecordTitles(ws, which)),
      tireComments_(ws.current.texts.tireComments),
      screen_(ws, layoutFor(ws, which, titles_), options, this) {}

void RecordsScreen::refreshLabels(SpecScreen& s) {
    for (int r = 0; r < s.rowCount(); ++r) {
        s.setHelpText(r, kRecordHelp);
        // Every row gets the help text, but only list rows get items.
        if (std::vector<std::string> items = recordRowList(which_, r); !items.empty())
            s.setItems(r, std::move(items));
    }
}

bool RecordsScreen::rename(int row) {
    if (!renameRecordTitle(ws_.dialogs, titles_, which_, row)) return false;
    // The caption updates at once; titlesChanged_ makes closing save the titles file.
    screen_.setCaption(row, titles_[static_cast<std::size_t>(row)]);
    titlesChanged_ = true;
    return true;
}

void RecordsScreen::setTireComments(std::string text) {
    // The user-defined screen ignores this call, and unchanged text does not mark the screen
    // changed.
    if (!editsTireComments() || text == tireComments_) return;
    tireComments_ = std::move(text);
    screen_.markChanged();
}

void RecordsScreen::closing(SpecScreen&) {
    // The copy is written back even when it is unchanged.
    ws_.current.texts.tireComments = tireComments_;
    if (titlesChanged_) showNotices(ws_.dialogs, saveRecordTitles(ws_, which_, titles_));
}

// ---- More Suspension ----

std::optional<SpecScreenLayout> moreSuspensionLayout(const Workspace& ws) {
    // There are no rows when this application type has no More Suspension screen.
    const std::optional<SpecScreenPlace> place = moreSuspensionScreen(ws.appType);
    if (!place) return std::nullopt;
    SpecScreenLayout l;
    l.title = place->title;
    l.section = place->section;
    l.textFile = place->screenText;
    const std::vector<ScreenTextEntry> texts =
        readScreenText(ws, place->screenText).value_or(std::vector<ScreenTextEntry>{});
    // There is one row for each screen text entry, and the entry's index is its spec number.
    for (std::size_t spec = 0; spec < texts.size(); ++spec) {
        SpecRowLayout row;
        row.spec = static_cast<int>(spec);
        row.caption = texts[spec].caption;
        const bool hasList =
            std::filesystem::exists(ws.programFile(specListFile(ws, place->section, row.spec)));
        // If either limit is nonzero the row takes numbers; if both are zero it takes free text.
        const bool hasLimits = texts[spec].upperLimit != 0 || texts[spec].lowerLimit != 0;
        row.input = hasList ? RowInput::List : hasLimits ? RowInput::Number : RowInput::Text;
        l.rows.push_back(std::move(row));
    }
    return l;
}

} // namespace kvl
