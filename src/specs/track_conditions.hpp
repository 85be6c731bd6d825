#pragma once
// The "Track/Race Conditions" screen (the test conditions): the weather with its input methods
// and density altitudes, the type of data, the time slip and the wind; the dyno build shows the
// engine temperatures and the correction standard instead of the race summary.

#include "specs/spec_screen.hpp"

#include <functional>
#include <string>

namespace kvl {

struct TestRecord;

class TrackConditions final : public SpecScreenHooks {
  public:
    // Divides the recording into runs again after the type of data changed.
    using Redetermine = std::function<void(Workspace&)>;

    static constexpr const char* kCriticalType =
        "The CRITICAL 'Type of Run' spec was not set "
        "correctly, and will therefore be set to 'Custom'.";
    static constexpr const char* kTypeChangeTitle = "Keep This Change ?";

    TrackConditions(Workspace& ws, SpecScreenOptions options = {}, Redetermine redetermine = {});

    static SpecScreenLayout layoutFor(ApplicationType type);

    SpecScreen& screen() { return screen_; }
    void open() { screen_.open(); }

    void refreshLabels(SpecScreen& screen) override;
    void listChanged(SpecScreen& screen, int row, const std::string& oldText) override;
    void buttonClicked(SpecScreen& screen, int row) override;
    void closing(SpecScreen& screen) override;

  private:
    // What closing and the calculator button store besides the entries.
    void storeRules();
    void askTypeChange();
    void calculateMoisture();
    std::string typeName(int type) const;

    Workspace& ws_;
    SpecScreen screen_;
    Redetermine redetermine_;
    std::string typeAtOpening_;
};

// The time slip of the test conditions copied into the log book's race details by track length
// (1320 or 660 ft; other lengths copy nothing).
void copyTimeSlip(TestRecord& test);

// The question when the type of data changes.
std::string typeChangeQuestion(const std::string& oldType, const std::string& newType);

} // namespace kvl
