#pragma once
// What the "Dyno Specs" screen decides: its entries (the dyno section of the current test), the
// inertia of the wheel sections and the safe RPM limit recalculated on every change, the
// coast-down losses, the torque measurement method, the master dyno specs and the questions on
// leaving, with the test options kept with the test (not with the master dyno specs). A view
// shows the entries and the derived texts and forwards the user's edits here. The dyno section
// exists whole only in the Dyno application type.

#include "calc/dyno_power.hpp"
#include "formats/spec_numbers.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kvl {

struct Workspace;

class DynoSpecsScreen {
  public:
    // Finds the start and stop of the dyno runs again after the specs changed.
    using Redetermine = std::function<void(Workspace&)>;

    struct Range {
        double low = 0, high = 0;
        bool whole = false; // the entry holds a whole number
    };

    struct SectionRow {
        std::string weight;  // the weight entry: computed unless the material is "Use wt"
        std::string inertia; // lb·ft², empty for a row without an outer diameter
        std::string share;   // % of the total
        bool weightComputed = true;
        int material = wheel_material::Steel;
    };

    struct TorqueChoice {
        int method; // torque_method::
        const char* caption;
    };

    DynoSpecsScreen(Workspace& ws, Redetermine redetermine = {});

    // The choices the screen offers: dyno types and materials in stored order, torque methods
    // with their stored values.
    static const std::vector<std::string>& dynoTypeNames();
    static const std::vector<std::string>& materialNames();
    static const std::vector<TorqueChoice>& torqueChoices();

    // ---- Entries ----
    int entryCount() const { return static_cast<int>(fields_.size()); }
    const std::string& field(int spec) const;
    // The range checked when a number entry is typed; none for list and spare entries.
    std::optional<Range> range(int spec) const;
    // A typed number entry. A value outside its range is refused with a warning and the old
    // value stays; false then (and for an entry that is not a number entry).
    bool setField(int spec, const std::string& text);
    void setMaterial(int row, int material);
    void setDynoType(int type);
    int dynoType() const;
    // The "Torque Measurement" menu: asks before erasing the specs; false when not changed.
    bool setTorqueMethod(int method);
    int torqueMethod() const;

    // ---- Test options ----
    bool engineInertiaCorrection() const { return engineInertia_; }
    void setEngineInertiaCorrection(bool on);

    // ---- Derived, current after every change ----
    SectionRow sectionRow(int k) const;
    std::string totalInertiaText() const { return inertiaText(inertia_.total); }
    double totalInertia() const { return inertia_.total; }
    const WheelLimit& limit() const { return limit_; }
    std::string limitText() const { return wheelLimitText(limit_); }
    const CoastDownResult& coastDown() const { return coast_; }
    // The HP loss beside coast-down pair i (0 to 2), empty when cleared.
    std::string hpLossText(int i) const;

    // ---- Menus and buttons ----
    bool openMasterDynoSpecs();
    bool saveAsMasterDynoSpecs();
    // Tells how the specs as shown differ from the master dyno specs (the view calls it when it
    // opens on a test).
    void compareWithMaster();
    // "More Info on RPM Limit": the inertia-wheel safety text with this dyno's values.
    void showRpmLimitInfo();
    // Leaving: the save questions after changes, then the offer to redetermine the runs.
    void leave();

    bool changed() const { return changed_; }

  private:
    double number(int spec) const;
    void recalculate(bool tellCoastDown);
    void copyInto(class SpecStore& specs) const;
    bool setNumberText(int spec, const std::string& text);
    bool saveMaster();
    void markChanged();

    Workspace& ws_;
    Redetermine redetermine_;
    std::vector<std::string> fields_;
    WheelInertia inertia_;
    WheelLimit limit_;
    CoastDownResult coast_;
    bool engineInertia_ = false;
    bool changed_ = false;
    bool changedSinceMaster_ = false;
    bool runSpecsChanged_ = false; // absorber specs changed: the runs may begin and end elsewhere
};

} // namespace kvl
