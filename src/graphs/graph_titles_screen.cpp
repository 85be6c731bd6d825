/*
 * Runs the title and legend editor over one EditedTitles, with a slot for each item in order: the
 * graph title, then each overlay followed by its curves. The constructor sizes the edited vectors
 * to the standard ones and keeps a copy, so cancel can restore it. current_ indexes slots_, and
 * the choose, step and text calls all read or write through the chosen slot. Because the titles
 * are held by reference, each edit reaches the caller's EditedTitles at once.
 */
#include "graphs/graph_titles_screen.hpp"

#include "base/text.hpp"

#include <algorithm>

namespace kvl {
namespace {

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// A long standard text keeps its start and shows that it goes on.
std::string shortened(const std::string& text) {
    // Texts over 18 characters are cut to 16 and given "...", so a shortened text is 19 characters
    // wide.
    return text.size() > 18 ? text.substr(0, 16) + "..." : text;
}

// The new text of an item, writable or not as the titles are.
template <typename Titles> auto& newTextIn(Titles& titles, int overlay, int type) {
    // An overlay of -1 means the graph title, and a type of -1 means the overlay label; indexes
    // are not checked, because the constructor's resizing keeps every slot in range.
    if (overlay < 0) return titles.title;
    const auto k = static_cast<std::size_t>(overlay);
    if (type < 0) return titles.overlayLabels[k];
    return titles.curveLabels[k][static_cast<std::size_t>(type)];
}

} // namespace

GraphTitlesScreen::GraphTitlesScreen(EditedTitles& titles, StandardTitles standard,
                                     std::function<void()> beep)
    : titles_(titles), standard_(std::move(standard)), beep_(std::move(beep)) {
    const std::size_t overlays = standard_.overlays.size();
    // The standard curves are resized to the overlay count, so each overlay slot has a curve list
    // to read.
    standard_.curves.resize(overlays);
    titles_.overlayLabels.resize(overlays);
    titles_.curveLabels.resize(overlays);
    slots_.push_back({-1, -1});
    for (std::size_t k = 0; k < overlays; ++k) {
        titles_.curveLabels[k].resize(standard_.curves[k].size());
        slots_.push_back({static_cast<int>(k), -1});
        for (std::size_t j = 0; j < standard_.curves[k].size(); ++j)
            slots_.push_back({static_cast<int>(k), static_cast<int>(j)});
    }
    // The copy is taken after the resizing, so cancel restores the resized shape and not the
    // caller's original vectors.
    opened_ = titles_;
}

std::vector<std::string> GraphTitlesScreen::lines() const {
    std::vector<std::string> lines;
    for (const Slot& slot : slots_) {
        const std::string tag = slot.overlay < 0 ? std::string("Title:")
                                : slot.type < 0  ? "Grp" + signedText(slot.overlay + 1) + ":"
                                                 : " Itm" + signedText(slot.type + 1) + ":";
        lines.push_back(
            padded(padded(padded(tag, 9) + shortened(standardAt(slot)), 30) + newTextAt(slot), 51));
    }
    return lines;
}

void GraphTitlesScreen::choose(int line) {
    // A line outside the list leaves the choice unchanged.
    if (line >= 0 && line < static_cast<int>(slots_.size())) current_ = line;
}

std::string& GraphTitlesScreen::newTextAt(const Slot& slot) {
    return newTextIn(titles_, slot.overlay, slot.type);
}

const std::string& GraphTitlesScreen::newTextAt(const Slot& slot) const {
    return newTextIn(titles_, slot.overlay, slot.type);
}

const std::string& GraphTitlesScreen::standardAt(const Slot& slot) const {
    if (slot.overlay < 0) return standard_.title;
    const auto k = static_cast<std::size_t>(slot.overlay);
    if (slot.type < 0) return standard_.overlays[k];
    return standard_.curves[k][static_cast<std::size_t>(slot.type)];
}

std::string GraphTitlesScreen::standardText() const {
    return standardAt(slots_[static_cast<std::size_t>(current_)]);
}

const std::string& GraphTitlesScreen::newText() const {
    return newTextAt(slots_[static_cast<std::size_t>(current_)]);
}

void GraphTitlesScreen::setNewText(const std::string& text) {
    // The limit depends on current_: slot 0 is the title (40 characters) and every other slot is a
    // label (22 characters).
    newTextAt(slots_[static_cast<std::size_t>(current_)]) = clipChars(text, limit());
}

void GraphTitlesScreen::step(int direction) {
    const int next = current_ + direction;
    // Stepping does not wrap; it beeps at either end.
    if (next < 0 || next >= static_cast<int>(slots_.size())) {
        if (beep_) beep_();
        return;
    }
    current_ = next;
}

void GraphTitlesScreen::next() {
    step(1);
}

void GraphTitlesScreen::previous() {
    step(-1);
}

void GraphTitlesScreen::copyAllStandard() {
    for (const Slot& slot : slots_)
        newTextAt(slot) = clipChars(standardAt(slot), slot.overlay < 0 ? kTitleLimit : kLabelLimit);
}

void GraphTitlesScreen::blankAll() {
    for (const Slot& slot : slots_)
        newTextAt(slot).clear();
}

void GraphTitlesScreen::copyStandard() {
    setNewText(standardText());
}

void GraphTitlesScreen::blankNew() {
    setNewText({});
}

} // namespace kvl
