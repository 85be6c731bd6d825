#pragma once
// "User Specified Graph Colors": the colour of each curve per back colour, kept in the
// preferences, and the graph's curve colours while the user's colours are on.

#include "formats/preferences.hpp"
#include "graphs/chart_style.hpp"

#include <array>
#include <optional>
#include <string>

namespace kvl {

struct Workspace;

// The user's colours for curves on `back`, or nothing while they are off.
std::optional<CurveColourTable> userCurveColours(const Preferences& preferences, BackColour back);

class GraphColoursScreen {
  public:
    static constexpr const char* kTitle = "User Specified Graph Colors";
    static constexpr const char* kSwitchCaption = "Use User Specified Colors";
    // In the order of the preferences' table.
    static constexpr std::array<const char*, kBackColours> kBackNames{"Black", "White",
                                                                      "Light Gray"};

    // Opens on the graph's back colour with the stored codes.
    GraphColoursScreen(Workspace& ws, BackColour& graphBack);

    int backChoice() const { return back_; }
    // Shows the stored codes of that back colour.
    void chooseBack(int choice);
    // The palette code the samples are shown on.
    int sampleBack() const;

    bool userColours() const { return on_; }
    void setUserColours(bool on) { on_ = on; }
    bool fieldsEnabled() const { return on_; }

    // "Line 1" ... "Line 48".
    static std::string fieldLabel(int field);
    // The field's code, also its text colour.
    int code(int field) const { return codes_.at(static_cast<std::size_t>(field)); }
    void setCode(int field, int code);
    void focusField(int field);
    // A click on a sample sets the last focused field to that code.
    void clickSample(int code);
    // The standard colours of the chosen back colour, not stored.
    void loadDefaults();

    // OK: the codes of the chosen back colour and the switch into the preferences files, and the
    // graph takes the chosen back colour. Cancel is only closing.
    void ok();

  private:
    Workspace& ws_;
    BackColour& graphBack_;
    int back_ = 0;
    bool on_ = false;
    std::array<int, kColourCurves> codes_{};
    int focused_ = 0;
};

} // namespace kvl
