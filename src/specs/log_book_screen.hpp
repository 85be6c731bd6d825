#pragma once
// The "Drag Racing Log Book" as a spec screen: the rules of log_book.hpp bound to its rows,
// buttons and menus, and the spec screens it leads to ("More Suspension" and the record screens,
// whose windows the view opens through `OpenScreen`).

#include "specs/log_book.hpp"
#include "specs/log_book_records.hpp"
#include "specs/spec_screen.hpp"

#include <functional>
#include <string>

namespace kvl {

enum class LogBookTarget { EngineSpecs, EngineDetails, MoreSuspension, ClutchRecords, UserRecords };

class LogBookScreen final : public SpecScreenHooks {
  public:
    using OpenScreen = std::function<void(LogBookTarget)>;

    // The menus beside Back.
    enum Menu {
        NewMenu = 1,
        EngineSpecsMenu,
        EngineDetailsMenu,
        SuspensionMenu,
        ClutchMenu,
        UserMenu
    };
    // The specs whose rows carry the buttons.
    static constexpr int kUserRecordsButton = 9, kSuspensionButton = 18, kEngineButton = 21,
                         kClutchRecordsButton = 25, kCalculateButton = race_spec::SlipFactor,
                         kUpdateButton = race_spec::Brakes;

    LogBookScreen(Workspace& ws, SpecScreenOptions options = {}, OpenScreen openScreen = {});

    static SpecScreenLayout layoutFor(const TestRecord& test);

    SpecScreen& screen() { return screen_; }
    void open() { screen_.open(); }
    // The note under the results when the track length limits the intervals; empty for none.
    const std::string& note() const { return note_; }
    // Before the screen closes: the run number question. False keeps the screen open.
    bool mayClose();
    // A free-text list (the track, the run type) typed into: the text leads its list.
    void typeRecent(int row, const std::string& text);

    void refreshLabels(SpecScreen& screen) override;
    void buttonClicked(SpecScreen& screen, int row) override;
    void menuChosen(SpecScreen& screen, int id) override;
    void closing(SpecScreen& screen) override;

  private:
    // Stores the entries as closing does, keeping the segment list under the corrected ET.
    void storeEntries();
    void reloadEntries();
    void redetermine(SegmentButton button);
    void erase();

    Workspace& ws_;
    SpecScreen screen_;
    OpenScreen openScreen_;
    std::string runAtOpening_;
    std::string segmentList_;
    std::string note_;
    bool listsFilled_ = false;
};

// A record screen: 14 free entries of section 9, some captioned with the user's titles.
class RecordsScreen final : public SpecScreenHooks {
  public:
    RecordsScreen(Workspace& ws, RecordScreen which, SpecScreenOptions options = {});

    static SpecScreenLayout layoutFor(const Workspace& ws, RecordScreen which,
                                      const RecordTitles& titles);

    SpecScreen& screen() { return screen_; }
    void open() { screen_.open(); }
    RecordScreen which() const { return which_; }
    // The right click on a row's title; true when the title changed.
    bool rename(int row);
    // The clutch and converter screens also edit the tire comments, kept with the test on closing.
    bool editsTireComments() const { return which_ != RecordScreen::UserDefined; }
    const std::string& tireComments() const { return tireComments_; }
    void setTireComments(std::string text);

    void refreshLabels(SpecScreen& screen) override;
    void closing(SpecScreen& screen) override;

  private:
    Workspace& ws_;
    RecordScreen which_;
    RecordTitles titles_;
    bool titlesChanged_ = false;
    std::string tireComments_;
    SpecScreen screen_;
};

// The "More Suspension" screen's rows: every entry of its screen text file, a list where the
// program folder has its list file, a number where the file gives limits, else free text.
// None in the Dyno type.
std::optional<SpecScreenLayout> moreSuspensionLayout(const Workspace& ws);

} // namespace kvl
