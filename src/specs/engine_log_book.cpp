/*
 * Carries the Engine Log Book's rules on the workspace's current test. The constructor and
 * comparisonRunChanged look the comparison run up by its number and read its test into
 * ws_.comparison. They then copy its jets, power valve diameters and density altitudes into the
 * current test's entries, which are blanked when the run cannot be read, and keep the labels they
 * build in comparison_. suggestJets works from those copied entries and from the weather of both
 * tests, so it depends on comparisonRunChanged having run first. eraseAll blanks the section and
 * runs comparisonRunChanged again, so the copies and labels follow the now empty run number.
 */
#include "specs/engine_log_book.hpp"

#include "base/paths.hpp"
#include "base/text.hpp"
#include "formats/spec_numbers.hpp"
#include "library/config_file.hpp"
#include "library/library_folders.hpp"
#include "library/run_numbers.hpp"
#include "library/spec_lists.hpp"
#include "library/workspace.hpp"
#include "specs/engine_specs.hpp"

#include <algorithm>
#include <cmath>

namespace kvl {
namespace {

namespace fs = std::filesystem;

// Counted after the library folder and ".cfg" are taken off.
constexpr std::size_t kFileLabelChars = 25;
// comparisonRunChanged compares the path with this text to decide that nothing is read; the label
// then reads "File:  Not Found", with two spaces.
constexpr const char* kRunNotFound = " Not Found";

// The first table word found anywhere in the text wins, in table order: "Dual Quad" holds "Dual"
// and gives 2; a text with none of the words gives 0.
int carburetorCount(std::string_view text) {
    static constexpr std::pair<const char*, int> counts[] = {
        {"Single", 1}, {"Dual", 2}, {"Triple", 3}, {"Quad", 4}};
    for (auto [word, count] : counts)
        if (text.find(word) != std::string_view::npos) return count;
    return 0;
}

// Any "2 Barrel" gives 2; any other "Barrel", such as "4 Barrel", gives 4; a text without "Barrel"
// gives 0.
int barrelCount(std::string_view text) {
    if (text.find("2 Barrel") != std::string_view::npos) return 2;
    return text.find("Barrel") != std::string_view::npos ? 4 : 0;
}

// A run number as typed: a whole number above 0.
std::optional<int> runNumber(const std::string& text) {
    // The negated test also refuses a NaN; "12" gives 12, while "0" and "12.5" give nothing.
    double n = numberAtStart(text);
    if (!(n >= 1) || n > kMostRunRecords || n != std::floor(n)) return std::nullopt;
    return static_cast<int>(n);
}

// trim keeps stray spaces of the stored entry out of the label: "Density Alt: " and " 5200 " give
// "Density Alt: 5200 ft".
std::string altitudeLabel(const char* label, const std::string& feet) {
    return label + trim(feet) + " ft";
}

} // namespace

// Each shown row takes two units, capped at JetRows: "Dual 4 Barrel" is 2 × 4 = 8 units, "Single 2
// Barrel" is 1 × 2 = 2 units, so 1 row, and "Dual Quad" has no "Barrel", so 0 rows.
int jetRowsShown(std::string_view fuelSystemText) {
    int units = carburetorCount(fuelSystemText) * barrelCount(fuelSystemText);
    return std::min(engine_log_spec::JetRows, units / 2);
}

std::string comparisonFileLabel(const Workspace& ws, const std::string& path) {
    std::string shown = path;
    fs::path library = libraryFolder(ws);
    // Inside the library the path is shown relative to it; a path elsewhere stays whole.
    if (liesWithin(path, library)) shown = fs::path(path).lexically_relative(library).string();
    // The extension test ignores case, so ".CFG" is taken off as well.
    if (shown.size() >= 4 && equalsNoCase(std::string_view(shown).substr(shown.size() - 4), ".cfg"))
        shown.resize(shown.size() - 4);
    // The end of a long path names the test; "..." marks what was cut.
    if (shown.size() > kFileLabelChars)
        shown = "..." + shown.substr(shown.size() - kFileLabelChars);
    return "File: " + shown;
}

EngineLogBook::EngineLogBook(Workspace& ws, std::vector<std::string> fuelSystems)
    : ws_(ws), fuelSystems_(std::move(fuelSystems)) {
    // Reads the comparison run at once, so the labels and copied entries are current before the
    // screen shows them.
    comparisonRunChanged();
}

// The stored fuel system is a list position; listText turns it into the list's text, and the words
// of that text decide the rows.
int EngineLogBook::rowsShown() const {
    return jetRowsShown(listText(
        fuelSystems_, ws_.current.specValue(section::EngineLog, engine_log_spec::FuelSystem)));
}

void EngineLogBook::comparisonRunChanged() {
    using namespace engine_log_spec;
    TestRecord& t = ws_.current;
    // Starting from an empty ComparedRun sets read to false and drops every label and the weather
    // of the previous run.
    comparison_ = {};
    comparison_.number = trim(t.specValue(section::EngineLog, ComparisonRun));
    // This test's own density altitudes are labelled whether or not a comparison run is set.
    comparison_.densityAltitude = altitudeLabel(
        "Density Alt: ", t.specValue(section::TestConditions, test_spec::DensityAltitude));
    comparison_.dryDensityAltitude = altitudeLabel(
        "Dry Density Alt: ", t.specValue(section::TestConditions, test_spec::DryDensityAltitude));
    // Nothing of an earlier comparison may stand in for this one.
    ws_.comparison = ComparisonSpecs(ws_.appType);
    // An empty number skips the lookup: read stays false, so the copies below blank every
    // comparison entry.
    if (!comparison_.number.empty()) {
        comparison_.fromLabel = "From Seq # " + comparison_.number;
        std::string path = kRunNotFound;
        // A number that is not a whole run number in range keeps kRunNotFound, so no file is read.
        if (std::optional<int> n = runNumber(comparison_.number)) path = pathOfRun(ws_, *n);
        comparison_.fileLabel =
            path == kRunNotFound ? "File: " + path : comparisonFileLabel(ws_, path);
        comparison_.read =
            path != kRunNotFound &&
            readConfigFile(ws_, ConfigKind::Test, ReadPurpose::SearchRecords, path).ok();
        // The reset discards whatever a failed read may have left in ws_.comparison.
        if (!comparison_.read) ws_.comparison = ComparisonSpecs(ws_.appType);
    }

    const SpecStore& c = ws_.comparison.specs;
    const bool read = comparison_.read;
    // Each copy writes the comparison's value only when the run was read and blanks the entry
    // otherwise, so an unread run never leaves old jets behind.
    auto copy = [&](int to, const std::string& value) {
        t.setSpecValue(section::EngineLog, to, read ? value : std::string());
    };
    // Copies cell for cell: FirstJet + i of the comparison test goes to ComparisonJets + i of this
    // test.
    for (int i = 0; i < JetRows * JetColumns; ++i)
        copy(ComparisonJets + i, c.value(section::EngineLog, FirstJet + i));
    for (int r = 0; r < JetRows; ++r) {
        // Power valves are stored as list positions and copied as diameters: position 3 gives (3 +
        // 2) / 100 = 0.05 inches, and position 0 gives 0.
        int position = static_cast<int>(c.number(section::EngineLog, PowerValves + r));
        copy(ComparisonPowerValves + r, formatNumber(powerValveDiameter(position), "#.00"));
    }
    copy(ComparisonDensityAltitude, c.value(section::TestConditions, test_spec::DensityAltitude));
    copy(ComparisonDryDensityAltitude,
         c.value(section::TestConditions, test_spec::DryDensityAltitude));
    // Built after the copies, from the copied entries, so these labels carry blank values when the
    // run was not read.
    comparison_.comparisonDensityAltitude =
        altitudeLabel("Dns Alt: ", t.specValue(section::EngineLog, ComparisonDensityAltitude));
    comparison_.comparisonDryDensityAltitude =
        altitudeLabel("D Dns Alt: ", t.specValue(section::EngineLog, ComparisonDryDensityAltitude));
    // Only a read run sets the fuel system and weather that suggestJets compares; otherwise they
    // keep the values of the reset.
    if (read) {
        comparison_.fuelSystem = c.value(section::EngineLog, FuelSystem);
        comparison_.weather = computeWeather(weatherInputsOf(c));
    }
}

JetCells EngineLogBook::suggestJets() {
    using namespace engine_log_spec;
    TestRecord& t = ws_.current;
    auto spec = [&](int n) { return t.specNumber(section::EngineLog, n); };
    // The fuel systems are compared as numbers, the leading number of the comparison's stored text
    // against this test's entry; an unread run never counts as a mismatch.
    const bool mismatch =
        comparison_.read && numberAtStart(comparison_.fuelSystem) != spec(FuelSystem);
    // mismatchShown_ limits the message to one showing while the screen is open; eraseAll clears
    // it.
    if (mismatch && !mismatchShown_) {
        mismatchShown_ = true;
        ws_.dialogs.inform(
            "Suggested Jets are not possible because the Fuel System Type from Seq #" +
            comparison_.number + " is not the same as for this run.");
    }
    // This test's weather is worked out afresh from its current specs on each call.
    const std::optional<double> ratio =
        jetAreaRatio(computeWeather(weatherInputsOf(t.specs)), comparison_.weather);
    const int rows = rowsShown();
    JetCells cells;
    for (int i = 0; i < JetRows * JetColumns; ++i) {
        // Cells run column by column, so i % JetRows is the row: cell 5 is row 1 of the second
        // column.
        const int row = i % JetRows;
        std::string stored;
        // stored stays empty for a mismatch, for a row not shown and when there is no size, so the
        // SuggestedJets entries never hold "n/a".
        if (row < rows && mismatch) {
            cells[static_cast<std::size_t>(i)].text = "n/a";
        } else if (row < rows) {
            JetSuggestion s =
                suggestJet(spec(ComparisonJets + i), spec(ComparisonPowerValves + row),
                           powerValveDiameter(static_cast<int>(spec(PowerValves + row))), ratio,
                           spec(FirstJet + i));
            if (s.size) stored = std::to_string(*s.size);
            cells[static_cast<std::size_t>(i)] = {s.size ? stored : "n/a", s.colour};
        }
        // Every suggested entry is written on each call, which clears rows that are no longer
        // shown.
        t.setSpecValue(section::EngineLog, SuggestedJets + i, stored);
    }
    return cells;
}

bool EngineLogBook::eraseAll() {
    if (!ws_.dialogs.askYesNo(
            "Do you want to erase all these Engine specs in all 4 categories (the "
            "4 tabs shown at the top of the screen)?",
            "Erase All Specs", Answer::No))
        return false;
    // The blanked run number makes comparisonRunChanged blank the copied entries and labels;
    // clearing mismatchShown_ lets a later mismatch be reported again.
    blankSpecs(ws_.current, section::EngineLog, engine_log_spec::Entries);
    ws_.current.testChanged = true;
    comparisonRunChanged();
    mismatchShown_ = false;
    return true;
}

ValveLift EngineLogBook::askValveLift() const {
    Answer a =
        ws_.dialogs.ask({"Calculate Intake Max Valve Lift?\n\nClick on No to calculate "
                         "Exhaust Max Valve Lift.",
                         "Valve Lift Calculator", Buttons::YesNo, Icon::Question, Answer::Yes});
    // Any answer but No counts as the intake valve.
    return a == Answer::No ? ValveLift::Exhaust : ValveLift::Intake;
}

} // namespace kvl
