/*
 * Holds the dyno section of the current test as editable text entries and keeps the derived wheel
 * inertia, RPM limit and coast-down losses in step with them. The constructor copies the section
 * from the current test. Each accepted edit calls markChanged and then recalculate, which reads
 * the entries back as numbers, writes computed weights into the weight entries and refreshes the
 * derived results. The test itself changes only when leave or saveMaster writes the entries out
 * through copyInto. The master dyno specs travel through the workspace's comparison copy. Three
 * flags track changes: changed_ for the test, changedSinceMaster_ for the master, and
 * runSpecsChanged_ for whether the run boundaries should be found again.
 */
#include "calc/dyno_specs_screen.hpp"

#include "base/text.hpp"
#include "calc/power_columns.hpp"
#include "formats/spec_numbers.hpp"
#include "library/config_file.hpp"
#include "library/master_specs.hpp"
#include "library/workspace.hpp"
#include "platform/show_notices.hpp"
#include "processing/speed_channels.hpp"

#include <algorithm>
#include <cmath>

namespace kvl {
namespace {

constexpr const char* kTitle = "Dyno Specs";

// True for the SectionRows entries of the per-row block that starts at first, one entry per wheel
// section row.
bool inBlock(int spec, int first) {
    return spec >= first && spec < first + dyno_spec::SectionRows;
}

// The six coast-down entries alternate RPM and time, starting with an RPM at CoastDown itself.
bool coastDownEntry(int spec) {
    return spec >= dyno_spec::CoastDown && spec < dyno_spec::CoastDown + 6;
}

// A stored list position; texts far outside any list read as an unknown position.
int position(double value) {
    // Values inside the bounds are truncated toward zero, so 2.9 reads as 2 and -0.5 as 0.
    return value >= -1000 && value <= 1000 ? static_cast<int>(value) : -1;
}

// The entry count comes from the section starts of the current test's layout. A layout with
// DynoEnd before Dyno gives 0 entries, so every index check below then fails.
int sectionLength(const Workspace& ws) {
    const auto& start = ws.current.specs.layout().sectionStart;
    return std::max(0, start[section::DynoEnd] - start[section::Dyno]);
}

} // namespace

DynoSpecsScreen::DynoSpecsScreen(Workspace& ws, Redetermine redetermine)
    : ws_(ws), redetermine_(std::move(redetermine)) {
    // Sized from the layout once, so entryCount stays fixed for the life of the screen.
    fields_.resize(static_cast<std::size_t>(sectionLength(ws)));
    for (int n = 0; n < entryCount(); ++n)
        fields_[static_cast<std::size_t>(n)] = ws.current.specValue(section::Dyno, n);
    engineInertia_ = kvl::engineInertiaCorrection(ws.current);
    // Fills the derived values at once, without coast-down notices when the screen opens.
    recalculate(false);
}

const std::vector<std::string>& DynoSpecsScreen::dynoTypeNames() {
    static const std::vector<std::string> names = {"Engine, direct drive", "Engine, with clutch",
                                                   "Engine, no clutch", "Chassis Dyno",
                                                   "Chs. Dyno, no eng RPM"};
    return names;
}

const std::vector<std::string>& DynoSpecsScreen::materialNames() {
    static const std::vector<std::string> names = {"Steel", "Alum.", "Use wt"};
    return names;
}

const std::vector<DynoSpecsScreen::TorqueChoice>& DynoSpecsScreen::torqueChoices() {
    static const std::vector<TorqueChoice> choices = {
        {torque_method::Inertia, "Inertia and Acceleration"},
        {torque_method::TorqueArm, "Torque Arm"},
        {torque_method::HydraulicPump, "Hydraulic Pump Pressure"}};
    return choices;
}

void DynoSpecsScreen::setEngineInertiaCorrection(bool on) {
    if (on == engineInertia_) return;
    engineInertia_ = on;
    // A test option: the master dyno specs describe the dyno, not how this test is computed.
    changed_ = true;
}

const std::string& DynoSpecsScreen::field(int spec) const {
    static const std::string empty;
    // Out-of-range specs get a shared static empty string, so the returned reference stays valid.
    if (spec < 0 || spec >= entryCount()) return empty;
    return fields_[static_cast<std::size_t>(spec)];
}

double DynoSpecsScreen::number(int spec) const {
    const double v = numberAtStart(field(spec));
    // Text that does not parse to a finite number counts as 0, which is also what an empty entry
    // gives every derived value.
    return std::isfinite(v) ? v : 0.0;
}

std::optional<DynoSpecsScreen::Range> DynoSpecsScreen::range(int spec) const {
    using namespace dyno_spec;
    if (spec < 0 || spec >= entryCount()) return std::nullopt;
    // Entries that get no range below, such as the list entries, cannot be typed through setField
    // at all.
    if (inBlock(spec, InnerDiameter) || inBlock(spec, OuterDiameter)) return Range{0, 120};
    if (inBlock(spec, Width)) return Range{0, 60};
    if (inBlock(spec, Weight)) return Range{0, 20000};
    if (spec == MainWheels) return Range{1, 5, true};
    if (coastDownEntry(spec)) return (spec - CoastDown) % 2 == 0 ? Range{0, 20000} : Range{0, 600};
    if (spec == GearRatio) return Range{0, 20};
    return std::nullopt;
}

bool DynoSpecsScreen::setField(int spec, const std::string& text) {
    // setNumberText dereferences range(spec) without checking, so this test is its precondition.
    if (!range(spec)) return false;
    if (!setNumberText(spec, text)) return false;
    // Coast-down notices appear only when a coast-down entry was typed, not on every edit that
    // changes the inertia.
    recalculate(coastDownEntry(spec));
    return true;
}

bool DynoSpecsScreen::setNumberText(int spec, const std::string& typed) {
    const Range r = *range(spec);
    std::string text = trim(typed);
    // An empty entry skips the range check and clears the value, which then reads as 0.
    if (!text.empty()) {
        double v = numberAtStart(text);
        if (!std::isfinite(v)) v = 0;
        // Whole entries round half up before the range check: 2.5 becomes 3, and 5.4 for the wheel
        // count becomes 5.
        if (r.whole) v = std::floor(v + 0.5);
        if (v < r.low || v > r.high) {
            ws_.dialogs.inform("Value must be between " + signedText(r.low) + " and " +
                                   signedText(r.high) + " .",
                               "Warning", Icon::Warning);
            return false;
        }
        // Whole entries, and text isNumberText does not accept, are stored as the parsed number
        // written by plainNumber, so the entry shows the value that was checked.
        if (r.whole || !isNumberText(text)) text = plainNumber(v);
    }
    // The first coast-down time is the start of the coast-down.
    if (spec == dyno_spec::CoastDown + 1 && !text.empty()) text = "0";
    std::string& f = fields_[static_cast<std::size_t>(spec)];
    // An unchanged entry still succeeds but marks nothing as changed.
    if (f == text) return true;
    f = std::move(text);
    markChanged();
    return true;
}

void DynoSpecsScreen::setMaterial(int row, int material) {
    if (row < 0 || row >= dyno_spec::SectionRows || dyno_spec::Material + row >= entryCount())
        return;
    if (material < wheel_material::Steel || material > wheel_material::UseWeight) return;
    std::string& f = fields_[static_cast<std::size_t>(dyno_spec::Material + row)];
    // Material is stored as its integer text; choosing the same material again changes nothing.
    if (f == std::to_string(material)) return;
    f = std::to_string(material);
    markChanged();
    recalculate(false);
}

int DynoSpecsScreen::dynoType() const {
    // A stored value outside ±1000 reads as -1.
    return position(number(dyno_spec::DynoType));
}

void DynoSpecsScreen::setDynoType(int type) {
    // Choosing the current type is a no-op, so it neither marks a change nor recalculates.
    if (type < dyno_type::DirectDrive || type > dyno_type::ChassisNoEngineRpm ||
        dyno_spec::DynoType >= entryCount() || type == dynoType())
        return;
    fields_[dyno_spec::DynoType] = std::to_string(type);
    markChanged();
    // The dyno type decides in recalculate whether the RPM limit is computed as a chassis limit.
    recalculate(false);
}

int DynoSpecsScreen::torqueMethod() const {
    return position(number(dyno_spec::TorqueMethod));
}

bool DynoSpecsScreen::setTorqueMethod(int method) {
    // False for an unchanged method and for a section too short to hold the entry.
    if (dyno_spec::TorqueMethod >= entryCount() || method == torqueMethod()) return false;
    if (method == torque_method::HydraulicPump) {
        ws_.dialogs.inform("This option not yet available", kTitle);
        return false;
    }
    // Any other value is refused silently.
    if (method != torque_method::Inertia && method != torque_method::TorqueArm) return false;
    // The question defaults to No, so only an explicit yes erases entries.
    if (!ws_.dialogs.askYesNo(
            "Changing the type of Torque Measurement will ERASE all current dyno specs.  This "
            "change can corrupt all future and possibly past data.  Only change this if you have "
            "completely changed your Dyno Design or are just setting up the program for your "
            "particular dyno.\n\nDo you want to erase most of the current Dyno specs and change "
            "the Dyno Torque Measurement type ?",
            kTitle, Answer::No, Icon::Warning))
        return false;
    // The wheel sections and the coast-down describe the old design; the dyno type and its gear
    // ratio describe how the engine is coupled, which the new method does not change.
    for (int n = 0; n < entryCount(); ++n) {
        if (n < dyno_spec::MainWheels || coastDownEntry(n))
            fields_[static_cast<std::size_t>(n)].clear();
    }
    // The wheel count is set to 1 rather than cleared, because an empty entry would read as 0
    // wheels.
    fields_[dyno_spec::MainWheels] = "1";
    fields_[dyno_spec::TorqueMethod] = std::to_string(method);
    // markChanged reads the method just stored, so it sets runSpecsChanged_ only when switching to
    // the torque arm. The next line covers switching away.
    markChanged();
    runSpecsChanged_ = true; // the torque arm came or went
    recalculate(false);
    return true;
}

void DynoSpecsScreen::recalculate(bool tellCoastDown) {
    using namespace dyno_spec;
    // One WheelSection per row, stopping early when the section is too short to hold that row's
    // material entry.
    std::vector<WheelSection> rows;
    for (int k = 0; k < SectionRows && Material + k < entryCount(); ++k) {
        WheelSection s;
        s.innerDiameter = number(InnerDiameter + k);
        s.outerDiameter = number(OuterDiameter + k);
        s.width = number(Width + k);
        // An unreadable material reads as -1 and clamps to 0, the first material; values above 2
        // clamp to 2.
        s.material = std::clamp(position(number(Material + k)), 0, 2);
        s.weight = number(Weight + k);
        rows.push_back(s);
    }
    // A section without a wheel-count entry counts one wheel.
    const int wheels = MainWheels < entryCount() ? position(number(MainWheels)) : 1;
    inertia_ = wheelInertia(rows, wheels);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // Weights are derived rather than typed for every material except Use wt, and only for
        // rows with an outer diameter. This write does not call markChanged.
        if (rows[k].material != wheel_material::UseWeight && rows[k].outerDiameter > 0)
            fields_[static_cast<std::size_t>(Weight) + k] = weightText(inertia_.weight[k]);
    }
    // The chassis flag holds for every dyno type from dyno_type::Chassis upward.
    limit_ = wheelLimit(inertia_.largestDiameter, number(RollDiameter),
                        dynoType() >= dyno_type::Chassis);
    if (CoastDown + 5 < entryCount()) {
        const double rpm[3] = {number(CoastDown), number(CoastDown + 2), number(CoastDown + 4)};
        // The first time is fixed at 0 whatever that entry holds, matching the 0 that
        // setNumberText stores there.
        const double time[3] = {0, number(CoastDown + 3), number(CoastDown + 5)};
        coast_ = coastDownLosses(rpm, time, inertia_.total);
        if (tellCoastDown) showNotices(ws_.dialogs, coast_.notices);
    }
}

DynoSpecsScreen::SectionRow DynoSpecsScreen::sectionRow(int k) const {
    SectionRow row;
    // Rows beyond those recalculate built come back with empty texts and the default Steel
    // material.
    if (k < 0 || static_cast<std::size_t>(k) >= inertia_.inertia.size()) return row;
    const auto i = static_cast<std::size_t>(k);
    row.weight = field(dyno_spec::Weight + k);
    row.material = std::clamp(position(number(dyno_spec::Material + k)), 0, 2);
    row.weightComputed = row.material != wheel_material::UseWeight;
    if (number(dyno_spec::OuterDiameter + k) > 0) {
        row.inertia = inertiaText(inertia_.inertia[i]);
        row.share = shareText(inertia_.share[i]);
    }
    return row;
}

std::string DynoSpecsScreen::hpLossText(int i) const {
    // Empty for an invalid coast-down result or a pair index outside 0 to 2.
    if (!coast_.valid || i < 0 || i > 2) return {};
    return formatNumber(coast_.hpLoss[i], "###0.00");
}

void DynoSpecsScreen::copyInto(SpecStore& specs) const {
    // Every entry is written, empty ones included, so cleared entries are cleared in the target
    // too.
    for (int n = 0; n < entryCount(); ++n)
        specs.setValue(section::Dyno, n, fields_[static_cast<std::size_t>(n)]);
}

bool DynoSpecsScreen::openMasterDynoSpecs() {
    if (!ws_.dialogs.askYesNo(
            "Do you want to fill in the Inertia Dyno Specs for the current test with your "
            "current Master Dyno Specs, the ones describing the dyno you are currently using?",
            "Open Master Dyno Specs", Answer::Yes))
        return false;
    // Read into the comparison copy, so the test changes only when the user keeps the changes.
    if (!masterDynoSpecs(ws_, master_action::LoadForEditing).ok) {
        ws_.dialogs.inform("Currently, there are no Master Dyno specs saved for your particular "
                           "Dyno.  You will be asked to enter these when you start a New Test.");
        return false;
    }
    bool differs = false;
    for (int n = 0; n < entryCount(); ++n) {
        std::string value = ws_.comparison.specs.value(section::Dyno, n);
        std::string& f = fields_[static_cast<std::size_t>(n)];
        // differs is gathered over all entries before markChanged, so loading master specs equal
        // to the screen's leaves the screen unchanged.
        differs = differs || f != value;
        f = std::move(value);
    }
    if (differs) markChanged();
    // Reset after markChanged, because the entries now equal the master just loaded.
    changedSinceMaster_ = false;
    recalculate(false);
    return true;
}

bool DynoSpecsScreen::saveAsMasterDynoSpecs() {
    if (!ws_.dialogs.askYesNo(
            "Do you want to save these current specs as the Master Dyno Specs, the ones "
            "describing the InertiaDyno you are currently using?",
            "Save As Master Dyno Specs", Answer::Yes))
        return false;
    return saveMaster();
}

void DynoSpecsScreen::compareWithMaster() {
    // The comparison reads the current test; it is shown the screen's values for the moment.
    const SpecStore kept = ws_.current.specs;
    copyInto(ws_.current.specs);
    masterDynoSpecs(ws_, master_action::Compare);
    // Restoring the kept copy puts the current test's specs back as they were before the
    // comparison.
    ws_.current.specs = kept;
}

void DynoSpecsScreen::showRpmLimitInfo() {
    // A zero diameter, or NaN (which fails > 0), gets only the short limit text instead of the
    // file.
    if (!(limit_.largestDiameter > 0)) {
        ws_.dialogs.inform(wheelLimitText(limit_), kTitle);
        return;
    }
    if (std::optional<std::string> text = flywheelWarning(ws_, limit_))
        ws_.dialogs.inform(*text, "More Info on RPM Limit");
    else
        ws_.dialogs.inform("The file \"FlywheelWarning.txt\" of the program folder can not be "
                           "read.",
                           "More Info on RPM Limit");
}

bool DynoSpecsScreen::saveMaster() {
    // Written from the comparison copy, so the master can take changes the test did not keep.
    // The file ends with the entry after the section; that one is the test's.
    SpecStore& copy = ws_.comparison.specs;
    copyInto(copy);
    const int end = copy.layout().sectionStart[section::DynoEnd];
    copy.setAt(end, ws_.current.specs.at(end));
    // On failure changedSinceMaster_ stays set, so a later leave can offer the master save again.
    if (!masterDynoSpecs(ws_, master_action::Save, true).ok) return false;
    changedSinceMaster_ = false;
    return true;
}

void DynoSpecsScreen::markChanged() {
    changed_ = changedSinceMaster_ = true;
    // Entry edits mark the runs for redetermination only while the torque arm method is stored.
    if (torqueMethod() == torque_method::TorqueArm) runSpecsChanged_ = true;
}

void DynoSpecsScreen::leave() {
    // Without a test change nothing is asked, even when changedSinceMaster_ is still set.
    if (!changed_) return;
    bool keptForTest = false;
    if (ws_.dialogs.askYesNo("Save Changes to Dyno Specs ?", kTitle, Answer::Yes)) {
        copyInto(ws_.current.specs);
        // The engine inertia option goes into the test conditions section, which copyInto does not
        // touch.
        ws_.current.setSpecValue(section::TestConditions, test_spec::EngineInertiaCorrection,
                                 engineInertiaCorrectionText(engineInertia_));
        ws_.current.testChanged = true;
        writeConfigFile(ws_, ConfigKind::Test, WriteMode::OwnPath);
        keptForTest = true;
    }
    // The master question comes whether or not the test was saved, and it defaults to No.
    if (changedSinceMaster_ &&
        ws_.dialogs.askYesNo("Save Changes as the Master Dyno Specs ?", kTitle, Answer::No))
        saveMaster();
    // Redetermination is offered only when the changes went into the test and a callback was
    // given.
    if (keptForTest && runSpecsChanged_ &&
        ws_.dialogs.askYesNo("Redetermine Start and Stop of Dyno Run ?", kTitle, Answer::Yes) &&
        redetermine_)
        redetermine_(ws_);
    // changedSinceMaster_ is not reset here, so it stays set when the master was not saved.
    changed_ = false;
    runSpecsChanged_ = false;
}

} // namespace kvl
