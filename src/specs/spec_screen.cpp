/*
 * Holds the logic every spec screen shares, with no widgets. open() builds the rows from the
 * layout, the screen text file, the list files and the current test's spec store. As the user
 * acts, the view calls focus, type, choose, leave and move, and it calls close() at the end.
 * leave() checks numbers against the text file's limits, puts the remembered value back on a
 * refusal, and tells the hooks about accepted entries; list picks, buttons and menus also reach
 * the hooks. close() writes the rows into the spec store and saves the test unless the screen is
 * for a new test or the test has no path.
 */
#include "specs/spec_screen.hpp"

#include "base/text.hpp"
#include "library/info_tips.hpp"
#include "library/library.hpp"
#include "library/spec_lists.hpp"
#include "library/workspace.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kvl {
namespace {

// A limit as its single-precision value reads, with the blank a non-negative number leads with.
std::string limitText(float value) {
    char buffer[32];
    // Never in exponent form: "1000000", not "1e+06".
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
    std::string text(buffer, end);
    return value >= 0 ? " " + text : text;
}

bool keepsText(const SpecRowLayout& row) {
    return row.storesText || row.editable;
}

int listPosition(const SpecRow& row) {
    // Lists that keep text find the item equal to the text, both trimmed; the first match wins.
    if (keepsText(row.layout)) {
        for (std::size_t i = 0; i < row.items.size(); ++i)
            if (trim(row.items[i]) == trim(row.text)) return static_cast<int>(i);
        return -1;
    }
    // The others store a position: "2" picks item 2, while "-1", "1.5" or a number past the last
    // item shows none.
    if (!isNumberText(row.text)) return -1;
    const double position = numberAtStart(row.text);
    if (position < 0 || position != std::floor(position) ||
        position >= static_cast<double>(row.items.size()))
        return -1;
    return static_cast<int>(position);
}

} // namespace

std::string rangeWarning(const std::string& caption, const std::string& typed,
                         const ScreenTextEntry& limits) {
    std::string upper = limitText(limits.upperLimit);
    // An upper limit written as "10.001" shows as " 10" in the warning.
    if (wantsWholeNumber(limits) && limits.upperText.ends_with(".001"))
        upper = limitText(std::trunc(limits.upperLimit));
    // e.g. "Weight you entered = 12.  Value must be between  0 and  10 ."
    return caption + " you entered = " + typed + ".  Value must be between " +
           limitText(limits.lowerLimit) + " and " + upper + " .";
}

SpecScreen::SpecScreen(Workspace& ws, SpecScreenLayout layout, SpecScreenOptions options,
                       SpecScreenHooks* hooks)
    : ws_(ws), layout_(std::move(layout)), options_(options), hooks_(hooks) {}

void SpecScreen::open() {
    // A missing or short file leaves the screen's own captions, no help and limits of 0.
    const std::vector<ScreenTextEntry> texts =
        readScreenText(ws_, layout_.textFile).value_or(std::vector<ScreenTextEntry>{});
    rows_.clear();
    for (const SpecRowLayout& l : layout_.rows) {
        SpecRow row;
        row.layout = l;
        row.caption = l.caption;
        // The entry index is the spec number: spec 3 takes the file's fourth entry, and negative
        // specs or specs past the end take none.
        if (l.spec >= 0 && static_cast<std::size_t>(l.spec) < texts.size()) {
            row.limits = texts[static_cast<std::size_t>(l.spec)];
            row.caption = row.limits.caption;
            row.helpText = row.limits.helpText;
        }
        // A list the store does not keep gets its items from the hooks.
        if (l.input == RowInput::List && l.spec >= 0)
            row.items =
                readSpecList(ws_, layout_.section, l.spec).value_or(std::vector<std::string>{});
        // Lists included, so a stored position or text the items do not offer is kept until the
        // user picks.
        if (l.spec >= 0) row.text = ws_.current.specValue(layout_.section, l.spec);
        rows_.push_back(std::move(row));
    }
    // The hooks run once the rows hold their stored values; focus(0) then sets the first row's
    // help and remembered value.
    if (hooks_) hooks_->refreshLabels(*this);
    if (!rows_.empty()) focus(0);
}

void SpecScreen::introduce() {
    if (options_.beginner)
        showInfoTip(ws_, message_flag::SpecScreens, {kIntroduction, "Help", false});
}

int SpecScreen::rowOf(int spec) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].layout.spec == spec) return static_cast<int>(i);
    return -1;
}

int SpecScreen::position(int r) const {
    return listPosition(row(r));
}

int SpecScreen::focus(int r) {
    // Out of range: returns 0 and keeps the previous focus.
    if (r < 0 || r >= rowCount()) return 0;
    focused_ = r;
    remembered_ = row(r).text;
    checkFailed_ = false;
    help_ = row(r).helpText;
    // e.g. a 45-character text selects 30 characters, and "12.5" selects 4.
    return static_cast<int>(std::min<std::size_t>(30, row(r).text.size()));
}

void SpecScreen::clickCaption(int r) {
    if (r >= 0 && r < rowCount()) help_ = row(r).helpText;
}

void SpecScreen::markChanged() {
    TestRecord& t = ws_.current;
    t.testChanged = true;
    // The engine and vehicle specs are also kept in files of their own.
    if (layout_.section == section::Engine || layout_.section == section::EngineLog)
        t.engineChanged = true;
    if (layout_.section == section::Vehicle) t.vehicleChanged = true;
}

void SpecScreen::type(int r, const std::string& text) {
    // Hidden, disabled and computed rows take no typing.
    if (r < 0 || r >= rowCount() || !typeable(r)) return;
    SpecRow& row = at(r);
    std::string kept = row.layout.maxLength ? clipChars(text, row.layout.maxLength) : text;
    // An unchanged text after clipping sets no change flag.
    if (kept == row.text) return;
    row.text = std::move(kept);
    markChanged();
}

void SpecScreen::choose(int r, int pos) {
    if (r < 0 || r >= rowCount() || row(r).layout.input != RowInput::List) return;
    // Picking the shown position again, or an index outside the items, changes nothing and runs no
    // hook.
    if (pos < 0 || pos >= static_cast<int>(row(r).items.size()) || pos == position(r)) return;
    const std::string oldText = row(r).text;
    // Lists that keep text store the item's text; the others store its position as digits, e.g.
    // "3".
    at(r).text = keepsText(row(r).layout) ? row(r).items[static_cast<std::size_t>(pos)]
                                          : std::to_string(pos);
    markChanged();
    if (hooks_) {
        hooks_->listChanged(*this, r, oldText);
        hooks_->refreshLabels(*this);
    }
}

bool SpecScreen::checkNumber(int r) {
    SpecRow& row = at(r);
    // Not a number at all is refused like a number out of range, as typed.
    std::string shown = trim(row.text);
    if (isNumberText(shown)) {
        double value = numberAtStart(shown);
        // Whole-number entries round half up before the range check: 7.5 becomes 8, 7.4 becomes 7.
        if (wantsWholeNumber(row.limits)) value = std::floor(value + 0.5);
        // The text is rewritten in plain form even when the check then fails, and the warning
        // quotes that form.
        row.text = shown = plainNumber(value);
        if (value <= row.limits.upperLimit && value >= row.limits.lowerLimit) return true;
    }
    ws_.dialogs.ask({rangeWarning(row.caption, shown, row.limits), kWarningTitle, Buttons::Ok,
                     Icon::Warning, Answer::Ok});
    // The value the entry had when it was focused comes back; checkFailed_ holds off a second
    // warning until focus(r) clears it.
    row.text = remembered_;
    checkFailed_ = true;
    focused_ = r;
    return false;
}

bool SpecScreen::leave(int r) {
    if (r < 0 || r >= rowCount()) return true;
    const SpecRow& current = row(r);
    const RowInput input = current.layout.input;
    // Lists, computed values and blocks are never checked and run no entryLeft hook.
    if (input != RowInput::Number && input != RowInput::Text) return true;
    // An empty number entry is accepted without a check.
    if (input == RowInput::Number && !trim(current.text).empty()) {
        // Already refused since its last focus: it is refused again without a new warning.
        if (checkFailed_ && focused_ == r) return false;
        if (!checkNumber(r)) return false;
    }
    if (hooks_) {
        hooks_->entryLeft(*this, r);
        hooks_->refreshLabels(*this);
    }
    return true;
}

bool SpecScreen::typeable(int r) const {
    const SpecRow& current = row(r);
    return current.enabled && current.visible && current.layout.input != RowInput::Computed;
}

int SpecScreen::move(int r, MoveKey key) {
    if (!leave(r)) return r;
    const int step = key == MoveKey::Up ? -1 : 1;
    // Hidden, disabled and computed rows are skipped; with no typeable row that way, the focus
    // stays on r.
    for (int next = r + step; next >= 0 && next < rowCount(); next += step)
        if (typeable(next)) {
            focus(next);
            return next;
        }
    return r;
}

void SpecScreen::clickButton(int r) {
    if (hooks_ && r >= 0 && r < rowCount()) hooks_->buttonClicked(*this, r);
}

void SpecScreen::chooseMenu(int id) {
    if (hooks_) hooks_->menuChosen(*this, id);
}

void SpecScreen::storeInto(SpecStore& specs) const {
    // Rows with negative spec numbers are not written.
    for (const SpecRow& r : rows_)
        if (r.layout.spec >= 0) specs.setValue(layout_.section, r.layout.spec, r.text);
}

void SpecScreen::store() {
    storeInto(ws_.current.specs);
}

SpecStore SpecScreen::fields() const {
    // A copy of the test's specs, so hooks can compute from the entries without changing the test.
    SpecStore specs = ws_.current.specs;
    storeInto(specs);
    return specs;
}

void SpecScreen::close() {
    // A value typed but not yet checked is checked as the entry is left.
    if (focused_ >= 0) leave(focused_);
    store();
    if (hooks_) hooks_->closing(*this);
    // A new test's screen stops after the closing hook, leaving the save to the new-test flow.
    if (options_.forNewTest) return;
    // A test not yet saved anywhere keeps the edits in memory until it is.
    if (!ws_.current.testPath.empty()) saveTest(ws_);
}

} // namespace kvl
