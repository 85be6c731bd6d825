/*
 * Keeps the workspace's history index of recent tests and evaluates the library's test filter.
 * updateHistory builds the top entry with historyEntryOf, moves older entries down one place and
 * asks the shell to save the program settings; clearHistory moves the entries marked "Save" to the
 * top. A filter runs fileFitsFilter → readConfigFile (search purpose, which fills the comparison
 * specs and text blocks) → testPassesFilter → conditionHolds, so a condition only means something
 * after that read. Numbers and dates are compared through compareNumbers, whose relation codes
 * follow FilterCondition::relation.
 */
#include "library/history.hpp"
#include "library/test_reading.hpp"

#include "base/paths.hpp"
#include "base/text.hpp"
#include "formats/run_table.hpp"
#include "formats/spec_numbers.hpp"
#include "library/config_file.hpp"
#include "library/workspace.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace kvl {
namespace {

// Titles are cut to this many characters, the same limit the history screen applies when a title
// is edited.
constexpr std::size_t kTitleLength = 16;

// Only reached for the comment and note fields; TestComments and any field not listed fall to the
// default and read the test comments.
const std::string& blockOf(FilterField field, const TextBlocks& texts) {
    switch (field) {
    case FilterField::EngineComments:
        return texts.engineComments;
    case FilterField::VehicleComments:
        return texts.vehicleComments;
    case FilterField::TireComments:
        return texts.tireComments;
    case FilterField::ChassisText:
        return texts.chassisText;
    default:
        return texts.testComments;
    }
}

// The number at the end of a text ("Dart 18" → 18); nothing when the text does not end in one.
std::optional<double> numberAtEnd(std::string_view text) {
    // Trimming first lets a trailing space pass, so "Dart 18 " still ends in 18. The scan backs
    // over digits and dots only, so "V8-355" gives 355, and "Dart" gives nothing because start
    // never moves.
    std::string trimmed = trim(text);
    std::size_t start = trimmed.size();
    while (start > 0 && (std::isdigit(static_cast<unsigned char>(trimmed[start - 1])) ||
                         trimmed[start - 1] == '.'))
        --start;
    if (start == trimmed.size()) return std::nullopt;
    return numberAtStart(std::string_view(trimmed).substr(start));
}

// Relation codes 0–4 as in FilterCondition; any other code fails. Equality is exact on doubles,
// and b is ignored for codes 0–3. For 4 the bounds may come in either order and are inclusive:
// value 5 with a = 10 and b = 1 passes.
bool compareNumbers(double value, int relation, double a, double b) {
    switch (relation) {
    case 0:
        return value == a;
    case 1:
        return value != a;
    case 2:
        return value <= a;
    case 3:
        return value >= a;
    case 4:
        return value >= std::min(a, b) && value <= std::max(a, b);
    default:
        return false;
    }
}

} // namespace

// Clamps the history-length preference to 25 through kHistoryEntries, so a preference of 0 still
// gives 25 entries and a large one never runs past the array.
int historyInUse(const Workspace& ws) {
    return std::clamp(ws.preferences.historyLength, 25, kHistoryEntries);
}

// Copies the display values out of the current test's specs, so the history row shows them as they
// were at this call. The run count comes from counting the run table beside the test, and the
// title is the base name cut to 16 characters.
HistoryEntry historyEntryOf(const Workspace& ws) {
    const TestRecord& t = ws.current;
    HistoryEntry top;
    top.path = t.testPath;
    top.title = t.testBaseName().substr(0, kTitleLength);
    top.date = t.testDate;
    top.time = t.testTime;
    top.runCount = std::to_string(runCountOf(runTablePath(t)));
    top.runSelection = std::string("1"); // a plain literal meets a false -Wrestrict of GCC 12
    top.logRun = t.specValue(section::RaceDetails, race_spec::LogBookRun);
    top.win = t.specValue(section::RaceDetails, race_spec::Win);
    top.trackEvent = t.specValue(section::RaceDetails, race_spec::TrackAndEvent);
    top.dataType = t.specValue(section::TestConditions, test_spec::DataType);
    top.densityAlt = t.specValue(section::TestConditions, test_spec::DensityAltitude);
    top.trackLength = t.specValue(section::TestConditions, test_spec::TrackLength);
    top.averageMph = t.specValue(section::TestConditions, test_spec::AverageMph);
    top.etAtMph = t.specValue(section::TestConditions, test_spec::SlipEt);
    top.sixtyFeet = t.specValue(section::TestConditions, test_spec::SlipSixtyFoot);
    return top;
}

void updateHistory(Workspace& ws, bool /*afterSave*/) {
    HistoryIndex& h = ws.history;
    const TestRecord& t = ws.current;
    const int used = historyInUse(ws);
    int found = -1;
    // Looks for the current test by path, ignoring case, among the entries in use only; an entry
    // past historyInUse is never matched.
    for (int i = 0; i < used && found < 0; ++i)
        if (!h[static_cast<std::size_t>(i)].empty() &&
            equalsNoCase(h[static_cast<std::size_t>(i)].path, t.testPath))
            found = i;
    // A found entry keeps its Save mark; a new one starts unmarked.
    int keep = found >= 0 ? h[static_cast<std::size_t>(found)].keep : 0;
    if (found < 0) {
        // This default stays when no entry is empty and every entry is marked Save: then the last
        // entry in use is dropped even though it is kept.
        found = used - 1;
        // The oldest entry not marked "Save" makes room; an empty entry is the first taken.
        for (int i = 0; i < used; ++i)
            if (h[static_cast<std::size_t>(i)].empty()) {
                found = i;
                break;
            }
        // Runs only when no empty slot was found. It searches up from the bottom for the first
        // entry not marked Save, which is the oldest such entry because new entries enter at the
        // top.
        if (!h[static_cast<std::size_t>(found)].empty())
            for (int i = used - 1; i >= 0; --i)
                if (h[static_cast<std::size_t>(i)].keep == 0) {
                    found = i;
                    break;
                }
    }
    // Shifts entries 0 to found-1 down one place, overwriting slot found. With found = 3, entries
    // 0, 1 and 2 move to 1, 2 and 3 and slot 0 is free. Entries below found stay where they are.
    for (int i = found; i > 0; --i)
        h[static_cast<std::size_t>(i)] = h[static_cast<std::size_t>(i - 1)];

    HistoryEntry top = historyEntryOf(ws);
    top.keep = keep;
    // The history screen marks the top row itself when it opens, so the stored mark starts at 0.
    top.marked = 0;
    h[0] = std::move(top);
    // The settings writer is optional; where the shell installed none, the change stays in memory
    // only.
    if (ws.saveProgramSettings) ws.saveProgramSettings();
}

int clearHistory(Workspace& ws) {
    // Starts from an all-default index, so every slot after the kept entries is empty; the kept
    // entries keep their order from top to bottom.
    HistoryIndex cleared{};
    std::size_t kept = 0;
    for (const HistoryEntry& e : ws.history)
        if (e.keep != 0 && !e.empty()) cleared[kept++] = e;
    ws.history = cleared;
    if (ws.saveProgramSettings) ws.saveProgramSettings();
    return static_cast<int>(kept);
}

std::optional<TestDate> parseTestDate(UserDialogs& dialogs, std::string_view text, bool quiet,
                                      char separator) {
    // A valid date returns at once, and in quiet mode so does a failed one: quiet callers such as
    // the filter get nothing back for a bad date, with no message.
    const DateReading reading = readTestDate(text, separator);
    if (reading.date || quiet) return reading.date;
    switch (reading.fault) {
    case DateFault::Separators:
        dialogs.inform("This program is Y2K compliant and knows that 02 is a later year than "
                       "99.\n\nEnter test dates as the number of the month followed by a ' / ' "
                       "(not backslash ' \\ '), then day followed by a ' / ' and then last 2 "
                       "digits of the year.  For example, July 4, 2002 would be:\n\n"
                       "      07/04/02");
        break;
    case DateFault::MonthOrDay:
        dialogs.inform("Month numbers must be from 01 to 12.  Days must be from 01 to 31 "
                       "(01-30 for months 04, 06, 09 and 11 or 01-29 for month 02).");
        break;
    case DateFault::Year:
        dialogs.inform("Years must be from 00 to 99 (or 1970 to 2100 if you entered 4 digits).");
        break;
    }
    return std::nullopt;
}

bool conditionHolds(const FilterCondition& c, const SpecStore& specs, const TextBlocks& texts,
                    UserDialogs& dialogs) {
    // The text comes from the chosen block for the comment fields and from the spec value for
    // FilterField::Spec; dates and the computed values take their own branches below and never use
    // it.
    std::string fieldText;
    switch (c.field) {
    case FilterField::Spec:
    case FilterField::Computed1:
    case FilterField::Computed2:
    case FilterField::TestDate:
        break;
    default:
        fieldText = blockOf(c.field, texts);
        break;
    }
    if (c.field == FilterField::Spec) fieldText = specs.value(c.section, c.number);

    if (c.field == FilterField::TestDate) {
        auto date =
            parseTestDate(dialogs, specs.value(section::TestConditions, test_spec::TestDate), true);
        if (!date) return false;
        // A date range may be typed as one value, "01/01/02+12/31/02": the part after '+' replaces
        // value2.
        std::string entered = c.value1;
        std::string second = c.value2;
        if (std::size_t plus = entered.find('+'); plus != std::string::npos) {
            second = entered.substr(plus + 1);
            entered = entered.substr(0, plus);
        }
        auto a = parseTestDate(dialogs, entered, true);
        if (!a) return false;
        // For every relation but Between the second bound is the first date, so compareNumbers
        // always receives a valid b, even where it ignores it.
        auto b = c.relation == 4 ? parseTestDate(dialogs, second, true) : a;
        if (!b) return false;
        // Dates compare by their ordinals, so Between works across a change of year.
        return compareNumbers(date->ordinal(), c.relation, a->ordinal(), b->ordinal());
    }
    if (c.field == FilterField::Computed1 || c.field == FilterField::Computed2) {
        // Uses the dry density altitude in thousands of feet in a fixed quadratic. For 2000 ft, x
        // = 2 and 1.00978 + 0.04386 + 0.0047592 ≈ 1.0584; Computed2 subtracts 0.045 to give ≈
        // 1.0134.
        double x = specs.number(section::TestConditions, test_spec::DryDensityAltitude) / 1000.0;
        double value = 1.00978 + 0.02193 * x + 0.0011898 * x * x;
        if (c.field == FilterField::Computed2) value -= 0.045;
        return compareNumbers(value, c.relation, numberAtStart(c.value1), numberAtStart(c.value2));
    }

    switch (c.kind) {
    case FieldKind::Text: {
        // Both sides are upper-cased, so matching ignores case. Only the stored text is trimmed,
        // so a value typed with a trailing space must match that space too, and an empty value
        // "begins" every text.
        std::string have = toUpper(trim(fieldText));
        std::string want = toUpper(c.value1);
        switch (c.relation) {
        case 0:
            return have.starts_with(want);
        case 1:
            return have.find(want) != std::string::npos;
        case 2:
            return have.empty();
        case 3:
            return !have.empty();
        default:
            return false;
        }
    }
    case FieldKind::ListChoice: {
        // An empty list spec holds no choice: it is none of the entries.
        bool same = !trim(fieldText).empty() && static_cast<long long>(numberAtStart(fieldText)) ==
                                                    static_cast<long long>(numberAtStart(c.value1));
        // Choices compare as whole numbers after truncation, so a stored "3" and an entered "3.0"
        // are the same choice. Relation 1 inverts the result, so a blank spec is "not" every
        // choice.
        return c.relation == 1 ? !same : same;
    }
    case FieldKind::Number:
    case FieldKind::Date: {
        double value = 0;
        // Engine numbers are matched on their trailing number, "Dart 18" as 18. A blank engine
        // number, or one without a trailing number, fails every relation, including Not equal.
        if (c.field == FilterField::Spec && c.section == section::Engine &&
            c.number == engine_spec::EngineNumber) {
            auto atEnd = numberAtEnd(fieldText);
            if (trim(fieldText).empty() || !atEnd) return false;
            value = *atEnd;
        } else {
            // Other numbers and dates are read from the start of the text.
            value = numberAtStart(fieldText);
        }
        return compareNumbers(value, c.relation, numberAtStart(c.value1), numberAtStart(c.value2));
    }
    }
    // Reached only for a FieldKind outside the switch.
    return false;
}

bool testPassesFilter(const TestFilter& filter, Workspace& ws) {
    // Each condition reads the comparison specs, which must already hold the test being judged.
    auto holds = [&](int i) {
        return conditionHolds(filter.conditions[static_cast<std::size_t>(i)], ws.comparison.specs,
                              ws.comparison.texts, ws.dialogs);
    };
    // Terms of And-joined conditions, joined by Or.
    bool result = false;
    // term holds the current run of And-joined conditions, and result the Or of the finished runs.
    // For "1 or 2 and 3": term = c1; the Or moves it into result and starts term = c2; the And
    // makes term = c2 && c3; the answer is c1 || (c2 && c3).
    bool term = holds(0);
    auto add = [&](Join join, int i) {
        if (join == Join::And) {
            term = term && holds(i);
        } else {
            result = result || term;
            term = holds(i);
        }
    };
    // Row 3 can be included without row 2; it then joins directly to row 1.
    if (filter.include2) add(filter.join2, 1);
    if (filter.include3) add(filter.join3, 2);
    return result || term;
}

bool fileFitsFilter(const TestFilter& filter, Workspace& ws, const std::string& path) {
    // The search purpose reads quietly into the comparison specs and every text block. A file that
    // fails to read, or whose conversion was declined, makes ok() false, and the test does not
    // pass.
    if (!readConfigFile(ws, ConfigKind::Test, ReadPurpose::Search, path).ok()) return false;
    return testPassesFilter(filter, ws);
}

} // namespace kvl
