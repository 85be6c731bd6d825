/*
 * Puts the vehicle section on the spec screen and answers its hooks. layout builds the rows from
 * the test. refreshLabels copies the rows into accepted_, reads the transmission list on its first
 * call and sets which rows are enabled and shown. The other hooks work on a copy of the entries,
 * pass it to the rules in vehicle_specs and put back only what those rules accept. entryLeft and
 * listChanged use transmissions_, so refreshLabels must have run before them.
 */
#include "specs/vehicle_screen.hpp"

#include "library/workspace.hpp"
#include "platform/show_notices.hpp"

namespace kvl {
namespace {

using namespace vehicle_spec;

constexpr const char* kCalculatorButton = "Calc";
constexpr const char* kCalculatorTitle = "Calculator";

// Every row whose entry has a calculator gets the Calc button; the rest get none.
SpecRowLayout entry(int spec, RowInput input, const char* frame, std::string caption) {
    return specRow(spec, input, frame, std::move(caption),
                   calculatorOfEntry(spec) ? kCalculatorButton : "");
}

int gearOf(int spec) {
    // Gear number 1 to GearEntries for a gear-ratio entry, and 0 for any other entry.
    return spec >= FirstGear && spec < FirstGear + GearEntries ? spec - FirstGear + 1 : 0;
}

} // namespace

SpecScreenLayout VehicleScreen::layout(const TestRecord& test) {
    SpecScreenLayout l;
    l.title = vehicleScreenTitle(test);
    l.section = section::Vehicle;
    l.textFile = screenTextFile(section::Vehicle);
    // Both "Type" rows need their frame to tell the body from the transmission.
    const char* body = "Body";
    const char* transmission = "Transmission";
    const char* other = "Other";
    l.rows = {
        entry(Weight, RowInput::Number, "", "Wt"),
        entry(FinalDrive, RowInput::Number, "", "Final Drive"),
        entry(RearTireRadius, RowInput::Number, "", "Rear Tire Rad"),
        entry(FrontTireRadius, RowInput::Number, "", "Fron Tire Rad"),
        entry(DriveLayout, RowInput::List, "", "Drive Layout"),
        entry(BodyType, RowInput::List, body, "Type"),
        entry(DragCoefficient, RowInput::Number, body, "Drag Coefficient"),
        entry(FrontalArea, RowInput::Number, body, "Frontal Area, sq ft"),
        entry(Transmission, RowInput::List, transmission, "Type"),
        entry(ClutchConverter, RowInput::List, transmission, "Clutch/Converter"),
        entry(Efficiency, RowInput::List, transmission, "Efficiency, %"),
    };
    // Gear rows follow the fixed rows, one per gear in order, all in the transmission frame.
    for (int gear = 1; gear <= GearEntries; ++gear)
        l.rows.push_back(entry(FirstGear + gear - 1, RowInput::Number, transmission,
                               "Gear " + std::to_string(gear)));
    l.rows.push_back(entry(Volume, RowInput::Number, other, "Fuel Tank"));
    l.rows.push_back(entry(ExtraReduction, RowInput::Number, other, "Extra Reduction"));
    // The ids are the MenuId values that menuChosen switches on.
    l.menus = {{"&File", "&New", NewFile},
               {"&File", "&Open", OpenFile},
               {"&File", "Open &Example", OpenExample},
               {"&File", "&Save", SaveFile},
               {"&File", "Save &As", SaveFileAs}};
    return l;
}

VehicleScreen::VehicleScreen(Workspace& ws, SpecScreenOptions options)
    : ws_(ws), screen_(ws, layout(ws.current), options, this) {}

std::string VehicleScreen::title() const {
    return vehicleScreenTitle(ws_.current);
}

bool VehicleScreen::metric() const {
    return ws_.preferences.metric();
}

VehicleEntries VehicleScreen::entries() const {
    // Reads what the rows hold now, not the specs stored in the test.
    const SpecStore fields = screen_.fields();
    VehicleEntries e;
    for (int number = 0; number < kVehicleEntries; ++number)
        vehicleEntry(e, number) = fields.value(section::Vehicle, number);
    return e;
}

void VehicleScreen::show(const VehicleEntries& e) {
    // Entries without a row, where rowOf is negative, are skipped.
    for (int number = 0; number < kVehicleEntries; ++number)
        if (const int r = screen_.rowOf(number); r >= 0)
            screen_.setText(r, vehicleEntry(e, number));
}

void VehicleScreen::refreshLabels(SpecScreen& s) {
    // Read on the first refresh only; later refreshes reuse the same list.
    if (!transmissions_) transmissions_ = readTransmissionList(ws_);
    s.setItems(s.rowOf(Transmission), transmissions_->names);

    accepted_ = entries();
    // The drag and frontal area rows are enabled or disabled together, following the body type
    // row's items.
    const bool typed = aeroEntriesTyped(accepted_, s.row(s.rowOf(BodyType)).items);
    s.setEnabled(s.rowOf(DragCoefficient), typed);
    s.setEnabled(s.rowOf(FrontalArea), typed);
    const auto shown = shownGearRows(accepted_);
    for (int gear = 1; gear <= GearEntries; ++gear)
        s.setVisible(s.rowOf(FirstGear + gear - 1), shown[static_cast<std::size_t>(gear - 1)]);
}

void VehicleScreen::entryLeft(SpecScreen& s, int row) {
    // Only gear rows are handled. A typed ratio equal to the accepted text asks nothing.
    const int gear = gearOf(s.row(row).layout.spec);
    if (gear == 0) return;
    const std::string typed = s.row(row).text;
    const std::string before = vehicleEntry(accepted_, FirstGear + gear - 1);
    if (typed == before) return;
    VehicleEntries e = accepted_;
    // The rules work on a copy of accepted_. On a refusal the row gets the accepted ratio back.
    // Otherwise every entry is shown, because higher gears and the type may have changed too.
    if (!changeGearRatio(ws_.dialogs, *transmissions_, e, gear, typed)) {
        s.setText(row, before);
        return;
    }
    show(e);
}

void VehicleScreen::listChanged(SpecScreen& s, int row, const std::string& oldText) {
    const int spec = s.row(row).layout.spec;
    if (spec == BodyType) {
        VehicleEntries e = entries();
        // The body type may fill other entries, so all the entries are shown again.
        applyBodyType(e, s.row(row).items, metric());
        show(e);
    } else if (spec == Transmission) {
        VehicleEntries e = entries();
        const int position = s.position(row);
        // The copy gets the previous choice back so chooseTransmission sees the entries as they
        // were before the pick. A refused example puts the old text back on the row.
        vehicleEntry(e, Transmission) = oldText;
        if (chooseTransmission(ws_.dialogs, *transmissions_, s.row(s.rowOf(Efficiency)).items, e,
                               position))
            show(e);
        else
            s.setText(row, oldText);
    }
}

void VehicleScreen::buttonClicked(SpecScreen& s, int row) {
    const std::optional<VehicleCalculator> calculator = calculatorOfEntry(s.row(row).layout.spec);
    // A disabled row's button does nothing.
    if (!calculator || !s.row(row).enabled) return;
    std::vector<std::string> typed;
    for (const std::string& caption : calculatorInputs(*calculator, metric())) {
        // The inputs are asked in turn, and cancelling any one abandons the calculator without
        // touching the row.
        std::optional<std::string> answer = ws_.dialogs.input(caption + ":", kCalculatorTitle, "");
        if (!answer) return;
        typed.push_back(std::move(*answer));
    }
    const auto result = runCalculator(*calculator, metric(), typed);
    // Notices are shown before the value is checked, so a refused input is explained.
    showNotices(ws_.dialogs, result.notices);
    if (!result.value) return;
    // The new value may change what is enabled or shown, so the labels are refreshed after the row
    // is marked changed.
    s.setText(row, *result.value);
    s.markChanged();
    refreshLabels(s);
}

void VehicleScreen::menuChosen(SpecScreen& s, int id) {
    // A value typed but not yet checked is checked first; a refused one stops the command.
    if (s.focused() >= 0 && !s.leave(s.focused())) return;
    // The rows are stored into the test so that the file commands act on what is shown.
    s.store();
    switch (id) {
    case NewFile:
        newVehicle(ws_);
        break;
    case OpenFile:
        openVehicle(ws_);
        break;
    case OpenExample:
        openExampleVehicle(ws_);
        break;
    case SaveFile:
        saveVehicle(ws_);
        break;
    case SaveFileAs:
        saveVehicleAs(ws_);
        break;
    default:
        // An unknown id returns before the rows are reloaded.
        return;
    }
    // Every row is reloaded from the test after each known command, even one the user cancelled.
    for (int r = 0; r < s.rowCount(); ++r)
        s.setText(r, ws_.current.specValue(section::Vehicle, s.row(r).layout.spec));
    refreshLabels(s);
    // A refused value goes back to what the command left, not to what the screen opened with.
    if (s.focused() >= 0) s.focus(s.focused());
}

} // namespace kvl
