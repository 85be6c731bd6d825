#pragma once
// The "Vehicle Specs" screen: the vehicle section on the spec screen, with the body types that
// fill in the aerodynamics, the transmission list with its examples and gear questions, the
// calculator buttons and the File menu of vehicle files. The same rows in every application type.

#include "specs/spec_screen.hpp"
#include "specs/vehicle_specs.hpp"

#include <optional>
#include <string>

namespace kvl {

struct TestRecord;

class VehicleScreen final : public SpecScreenHooks {
  public:
    enum MenuId { NewFile = 1, OpenFile, OpenExample, SaveFile, SaveFileAs };

    VehicleScreen(Workspace& ws, SpecScreenOptions options = {});

    // The rows, the same in every application type, under the title of the test's vehicle.
    static SpecScreenLayout layout(const TestRecord& test);

    SpecScreen& screen() { return screen_; }
    void open() { screen_.open(); }
    // "Vehicle Specs   [ name ]", following the vehicle file the commands open or save.
    std::string title() const;

    void refreshLabels(SpecScreen& screen) override;
    void entryLeft(SpecScreen& screen, int row) override;
    void listChanged(SpecScreen& screen, int row, const std::string& oldText) override;
    void buttonClicked(SpecScreen& screen, int row) override;
    void menuChosen(SpecScreen& screen, int id) override;

  private:
    VehicleEntries entries() const;
    // The entries the rules changed, put back on the rows.
    void show(const VehicleEntries& entries);
    bool metric() const;

    Workspace& ws_;
    SpecScreen screen_;
    // Read as the screen opens, once: a missing example file is told once.
    std::optional<TransmissionList> transmissions_;
    // The entries as last accepted: a gear question needs the ratio before the typing.
    VehicleEntries accepted_{};
};

} // namespace kvl
