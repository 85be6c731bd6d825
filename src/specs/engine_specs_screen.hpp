#pragma once
// The "Engine Specs" screen: the engine section on the spec-screen framework, with the engine's
// volumes, the captions that follow the fuel delivery and port shapes, the engine number, the
// recent customers and the engine file commands.

#include "specs/engine_specs.hpp"
#include "specs/spec_screen.hpp"

#include <functional>
#include <string>
#include <vector>

namespace kvl {

class EngineSpecsScreen final : public SpecScreenHooks {
  public:
    // Opens the Engine Log Book over this screen (its calculator buttons).
    using OpenLogBook = std::function<void(Workspace&)>;

    // Lines the screen shows but does not store.
    enum Shown : int {
        Displacement = -1,
        MetricDisplacement = -2,
        Chamber = -3,
        IntakePortShape = -4,
        ExhaustPortShape = -5,
        Comments = -6, // the engine's comments, kept with the test's texts
    };
    enum Menu : int { New = 1, Open, OpenExample, Save, SaveAs };

    static constexpr const char* kEngineNumberButton = "Change";
    static constexpr const char* kCalculatorButton = "Calc";

    EngineSpecsScreen(Workspace& ws, SpecScreenOptions options = {}, OpenLogBook openLogBook = {},
                      EngineNumberScreen engineNumberScreen = {});

    static SpecScreenLayout layoutFor(ApplicationType type);

    SpecScreen& screen() { return screen_; }
    void open() { screen_.open(); }

    void refreshLabels(SpecScreen& screen) override;
    void buttonClicked(SpecScreen& screen, int row) override;
    void menuChosen(SpecScreen& screen, int id) override;
    void closing(SpecScreen& screen) override;

  private:
    void storeComments(SpecScreen& screen);

    Workspace& ws_;
    SpecScreen screen_;
    OpenLogBook openLogBook_;
    EngineNumberScreen engineNumberScreen_;
    std::vector<std::string> customers_;
    // The comments are put on the screen once per reading of the engine.
    bool commentsShown_ = false;
};

// The engine-number screen of our own: the number typed over the current one.
std::optional<std::string> askEngineNumber(Workspace& ws, const std::string& current);

} // namespace kvl
