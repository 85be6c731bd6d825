#pragma once
// The "Engine Log Book" screen: the engine log book section on the spec-screen framework, its
// four categories as frames, the jet rows the fuel system has, the comparison run with its jets
// and the suggested jets, File > New and the valve-lift calculator.

#include "specs/engine_log_book.hpp"
#include "specs/spec_screen.hpp"

namespace kvl {

class EngineLogBookScreen final : public SpecScreenHooks {
  public:
    // Lines the screen shows but does not store; a suggested jet k (0 to 7) is
    // FirstSuggestion - k, as its cell reads ("n/a" included).
    enum Shown : int {
        FromLabel = -1,
        FileLabel = -2,
        DensityAltitude = -3,
        DryDensityAltitude = -4,
        ComparisonDensityAltitude = -5,
        ComparisonDryDensityAltitude = -6,
        FirstSuggestion = -10,
    };
    enum Menu : int { New = 1 };

    static constexpr const char* kValveLiftButton = "Valve Lift";

    explicit EngineLogBookScreen(Workspace& ws, SpecScreenOptions options = {});

    static SpecScreenLayout layoutFor(ApplicationType type);

    SpecScreen& screen() { return screen_; }
    EngineLogBook& book() { return book_; }
    void open() { screen_.open(); }

    void refreshLabels(SpecScreen& screen) override;
    void entryLeft(SpecScreen& screen, int row) override;
    void buttonClicked(SpecScreen& screen, int row) override;
    void menuChosen(SpecScreen& screen, int id) override;

  private:
    Workspace& ws_;
    SpecScreen screen_;
    EngineLogBook book_;
};

// The valve-lift calculator: the cam's lobe lift times the rocker ratio of the engine specs, less
// the lash of the log book, for the valve asked about; shown, not stored.
void calculateValveLift(Workspace& ws, ValveLift valve);

} // namespace kvl
