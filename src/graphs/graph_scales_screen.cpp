/*
 * Runs the Graph Scales screen over twelve scale texts, in three groups of four items (x maximum
 * and minimum, then y maximum and minimum) for the RPM, time and distance bases. The constructor
 * raises x maxima that sit too close to their minimums, then copies the ScaleSettings items into
 * the texts. leaveField checks one text against scaleItems' bounds. ok checks the graph's group
 * ranges in user mode, then stores the texts back. save and clickSaved write and read the twelve
 * texts as lines of a named file in the Scales folder. openSavedList sets whether a click uses or
 * deletes a file; while the list is closed, clicks do nothing.
 */
#include "graphs/graph_scales_screen.hpp"

#include "base/lines.hpp"
#include "base/text.hpp"
#include "graphs/named_formats.hpp"
#include "graphs/number_field.hpp"
#include "library/workspace.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace kvl {
namespace {

// One check of a maximum item against a minimum item within a group. minimumText is quoted in the
// warning.
struct RangeCheck {
    int group;
    int maximum; // items
    int minimum;
    double margin;
    const char* minimumText;
};

// Each group has two checks, one for its x pair and one for its y pair. A check fails when minimum
// + margin > maximum. For example, a minimum of 1000 RPM and a maximum of 1400 RPM fail because
// 1500 > 1400; a maximum of exactly 1500 passes.
constexpr RangeCheck kRangeChecks[] = {
    {0, 0, 1, 500, "500 RPM"}, {0, 2, 3, 0.5, ".5 units of Y data"},
    {1, 4, 5, 1, "1 second"},  {1, 6, 7, 0.1, ".1 "},
    {2, 8, 9, 10, "10 feet"},  {2, 10, 11, 0.5, ".5 units of Y data"},
};

// The least gap each group's x maximum keeps above its minimum when the screen opens.
constexpr std::array<std::pair<int, double>, 4> kOpeningGaps{{{0, 0.1}, {2, 5}, {4, 0.5}, {8, 10}}};

std::filesystem::path scalesFolder(const Workspace& ws) {
    return ws.programFile(kScalesFolder);
}

std::string nameLines(const std::string& first, const std::string& name) {
    return first + "\n\n      " + name + "\n";
}

} // namespace

// Index k is item k of ScaleSettings and of the screen's texts. Maxima come before minimums, and
// groups of four run in the order RPM, time, distance, as kRangeChecks and kOpeningGaps assume.
const std::array<ScaleItem, kScaleItems>& scaleItems() {
    static const std::array<ScaleItem, kScaleItems> items{{
        {"Max RPM", 0, 30000},
        {"Min RPM", 0, 30000},
        {"Max Recorded (Y) Data", -100, 10000},
        {"Min Recorded (Y) Data", -100, 10000},
        {"Max Time, sec", -10000, 10000},
        {"Min Time, sec", -10000, 10000},
        {"Max Y Data", -30000, 30000},
        {"Min Y Data", -30000, 30000},
        {"Max Distance, ft", -10000, 100000},
        {"Min Distance, ft", -10000, 100000},
        {"Max Y Data", -30000, 30000},
        {"Min Y Data", -30000, 30000},
    }};
    return items;
}

// The dyno's distance axis and the KPH axis have no group.
std::optional<int> scaleGroup(XAxis axis, bool dyno) {
    if (axis == XAxis::Rpm) return 0;
    if (axis == XAxis::Time) return 1;
    if (axis == XAxis::Distance && !dyno) return 2;
    return std::nullopt;
}

GraphScalesScreen::GraphScalesScreen(Workspace& ws, ScaleSettings& scales, std::optional<int> group,
                                     bool dyno)
    : ws_(ws), scales_(scales), group_(group), dyno_(dyno),
      mode_(scales.userScales ? ScaleMode::User : ScaleMode::Automatic) {
    // User mode is chosen from the flag, and then the flag is cleared. Leaving the screen any way
    // other than through ok therefore leaves user scales off.
    scales_.userScales = false;
    auto& items = scales_.items;
    for (const auto& [maximum, gap] : kOpeningGaps) {
        const auto high = static_cast<std::size_t>(maximum);
        items[high] = std::max(items[high], items[high + 1] + gap);
    }
    // The texts are built from the items after the raise, so the fields show the adjusted values.
    for (std::size_t k = 0; k < texts_.size(); ++k)
        texts_[k] = plainNumber(items[k]);
}

void GraphScalesScreen::setText(int item, std::string text) {
    // An item outside 0..11 is ignored.
    if (item >= 0 && item < kScaleItems) texts_[static_cast<std::size_t>(item)] = std::move(text);
}

bool GraphScalesScreen::leaveField(int item) {
    // An item outside 0..11 always passes.
    if (item < 0 || item >= kScaleItems) return true;
    const ScaleItem& bounds = scaleItems()[static_cast<std::size_t>(item)];
    return checkNumberField(ws_.dialogs, bounds.label, texts_[static_cast<std::size_t>(item)],
                            bounds.lower, bounds.upper);
}

bool GraphScalesScreen::groupEnabled(int group) const {
    // The distance group is never editable on the dyno. Otherwise only the graph's own group is
    // editable, and only in user mode.
    if (group == 2 && dyno_) return false;
    return mode_ == ScaleMode::User && group_ == group;
}

bool GraphScalesScreen::rangesPass() {
    auto value = [this](int item) { return numberAtStart(text(item)); };
    for (const RangeCheck& check : kRangeChecks) {
        if (group_ != check.group) continue;
        // For example, in group 1 a maximum time of 10 against a minimum of 9.5 fails, because 9.5
        // + 1 > 10.
        if (!(value(check.minimum) + check.margin > value(check.maximum))) continue;
        const std::string high = scaleItems()[static_cast<std::size_t>(check.maximum)].label;
        const std::string low = scaleItems()[static_cast<std::size_t>(check.minimum)].label;
        ws_.dialogs.inform(high + " = " + text(check.maximum) + "\n" + low + " = " +
                           text(check.minimum) + "\n\n" + high + " must be at least " +
                           check.minimumText + " greater than " + low);
        // Only the first failing check is reported, and the screen stays open.
        return false;
    }
    return true;
}

bool GraphScalesScreen::ok() {
    if (mode_ == ScaleMode::User) {
        if (!rangesPass()) return false;
        // A basis without a group has no scales to be held to.
        scales_.userScales = group_.has_value();
    }
    // In automatic mode the values are stored without checks, and userScales stays false from the
    // constructor.
    store();
    return true;
}

void GraphScalesScreen::store() {
    for (std::size_t k = 0; k < texts_.size(); ++k) {
        const double value = numberAtStart(texts_[k]);
        // A blank or non-numeric text keeps the item's previous value.
        if (!trim(texts_[k]).empty() && std::isfinite(value)) scales_.items[k] = value;
    }
}

// --- saved settings

void GraphScalesScreen::save() {
    LineWriter out;
    // One line per text, in item order: the order clickSaved reads them back in.
    for (const std::string& text : texts_)
        out.line(text);
    const std::string bytes = out.bytes();
    // Asks again after a refused overwrite or a failed write. A blank name or a cancelled dialog
    // ends without saving.
    while (true) {
        const std::optional<std::string> typed =
            ws_.dialogs.input("Under what name should these current Scale Settings be saved?",
                              "Name for Scale Settings", " ");
        const std::string name = typed ? trim(*typed) : std::string();
        if (name.empty()) return;
        if (findFormatFile(scalesFolder(ws_), name) &&
            !ws_.dialogs.askYesNo(nameLines("This name:", name) +
                                      "\nAlready exists.  Do you want to use this name anyway "
                                      "and overwrite the current Scale Settings saved to this "
                                      "name?",
                                  "Name Already Exists", Answer::No)) {
            ws_.dialogs.inform("Try entering a different name.");
            continue;
        }
        // A failed write tells the user and loops back for another name.
        if (writeFormatFile(scalesFolder(ws_), name, bytes)) return;
        ws_.dialogs.inform(kFormatNameRefused);
    }
}

void GraphScalesScreen::openSavedList(SavedListUse use) {
    std::error_code ec;
    // The folder is created so that the list has somewhere to look. Failure is ignored through the
    // error code.
    std::filesystem::create_directories(scalesFolder(ws_), ec);
    listUse_ = use;
}

std::vector<std::string> GraphScalesScreen::savedNames() const {
    return listFormatFiles(scalesFolder(ws_));
}

void GraphScalesScreen::clickSaved(const std::string& name) {
    if (listUse_ == SavedListUse::None) return;
    const bool use = listUse_ == SavedListUse::Use;
    const std::string verb = use ? "Use" : "Delete";
    std::string question = nameLines(verb + " the scales saved under the name:", name);
    if (use)
        question +=
            "\nAnswer Yes and the current scale settings will be overwritten by these saved "
            "settings.";
    if (!ws_.dialogs.askYesNo(question, verb + " Settings From " + name + "?", Answer::No)) return;
    if (!use) {
        deleteFormatFile(scalesFolder(ws_), name);
        return;
    }
    std::string bytes;
    std::array<std::string, kScaleItems> loaded;
    // The file is taken only when it reads, has twelve lines, and every line is blank or a number.
    // Otherwise nothing is loaded.
    bool whole = readFormatFile(scalesFolder(ws_), name, bytes);
    LineReader in(std::move(bytes));
    for (std::string& line : loaded) {
        whole = whole && in.next(line);
        line = trim(line);
        whole = whole && (line.empty() || isNumberText(line));
    }
    if (!whole) {
        ws_.dialogs.inform("Scales saved to '" + name +
                           "' seem to be corrupted and can not be Opened.");
        return;
    }
    // Only the fields change. scales_ takes the values when ok stores them.
    texts_ = loaded;
}

} // namespace kvl
