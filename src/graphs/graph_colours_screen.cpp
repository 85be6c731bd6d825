/*
 * Lets the user keep a colour code for each curve under each of three back colours in the
 * preferences, and hands the graph those codes while the switch is on. The screen copies the
 * stored row of the chosen back colour into codes_ and edits only that copy. ok() writes the row
 * and the switch back, saves the preferences and sets the graph's back colour; closing without
 * ok() changes nothing stored.
 */
#include "graphs/graph_colours_screen.hpp"

#include "library/preferences.hpp"
#include "library/workspace.hpp"

#include <algorithm>

namespace kvl {
namespace {

constexpr std::array<BackColour, kBackColours> kBacks{BackColour::Black, BackColour::White,
                                                      BackColour::Grey};

// The position of `back` in kBacks is also its row in the preferences' table. A colour not in
// kBacks gives kBackColours, which chooseBack ignores, so the screen then stays on row 0.
int tableRow(BackColour back) {
    return static_cast<int>(std::find(kBacks.begin(), kBacks.end(), back) - kBacks.begin());
}

} // namespace

std::optional<CurveColourTable> userCurveColours(const Preferences& preferences, BackColour back) {
    if (preferences.useUserColours == 0) return std::nullopt;
    // The table holds the curves that can be drawn; the entries beyond keep the standard rule.
    CurveColourTable colours = curveColourTable(back);
    const auto& codes = preferences.userColourTable[static_cast<std::size_t>(tableRow(back))];
    // Only as many entries as a stored row holds are overwritten; the rest keep the standard
    // colours from curveColourTable.
    std::copy(codes.begin(), codes.end(), colours.begin());
    return colours;
}

GraphColoursScreen::GraphColoursScreen(Workspace& ws, BackColour& graphBack)
    : ws_(ws), graphBack_(graphBack), on_(ws.preferences.useUserColours != 0) {
    chooseBack(tableRow(graphBack));
}

void GraphColoursScreen::chooseBack(int choice) {
    if (choice < 0 || choice >= kBackColours) return;
    back_ = choice;
    codes_ = ws_.preferences.userColourTable[static_cast<std::size_t>(choice)];
}

int GraphColoursScreen::sampleBack() const {
    return static_cast<int>(kBacks[static_cast<std::size_t>(back_)]);
}

std::string GraphColoursScreen::fieldLabel(int field) {
    return "Line " + std::to_string(field + 1);
}

void GraphColoursScreen::setCode(int field, int code) {
    if (field < 0 || field >= kColourCurves || !on_) return;
    // An out-of-range code is pulled to the palette's nearest end (were kPaletteSize 16, a code of
    // 40 would become 15). Nothing changes while the switch is off.
    codes_[static_cast<std::size_t>(field)] = std::clamp(code, 0, kPaletteSize - 1);
}

void GraphColoursScreen::focusField(int field) {
    if (field >= 0 && field < kColourCurves) focused_ = field;
}

void GraphColoursScreen::clickSample(int code) {
    setCode(focused_, code);
}

void GraphColoursScreen::loadDefaults() {
    const CurveColourTable standard = curveColourTable(kBacks[static_cast<std::size_t>(back_)]);
    for (std::size_t k = 0; k < codes_.size(); ++k)
        codes_[k] = standard[k] % kPaletteSize;
}

void GraphColoursScreen::ok() {
    Preferences& p = ws_.preferences;
    p.userColourTable[static_cast<std::size_t>(back_)] = codes_;
    p.useUserColours = on_ ? 1 : 0;
    savePreferences(ws_);
    graphBack_ = kBacks[static_cast<std::size_t>(back_)];
}

} // namespace kvl
