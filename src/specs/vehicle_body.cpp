/*
 * Turns a body type's list text into aerodynamic defaults and writes them into the vehicle
 * entries. bodyAerodynamics picks a base row by keyword, scales the drag by a leading quality word
 * and lowers the lift for "good downforce". applyBodyType uses it only when aeroEntriesTyped finds
 * a listed body, and converts the area when metric units are shown.
 */
#include "specs/vehicle_body.hpp"

#include "base/text.hpp"
#include "library/spec_lists.hpp"
#include "library/units.hpp"

namespace kvl {
namespace {

// Values in the BodyAerodynamics field order: frontal area, drag coefficient, then lift
// coefficient.
struct BodyRow {
    std::string_view keyword;
    BodyAerodynamics aero;
};

// Tested in this order; the first keyword the text contains wins.
constexpr BodyRow kBodyRows[] = {
    {"Bomber", {23, 0.55, 0.3}},    {"Late Model", {20, 0.4, 0.1}},
    {"GoCart", {10, 0.8, 0.3}},     {"Winston Cup", {22, 0.38, -0.1}},
    {"Formula 1", {17, 0.9, -0.5}}, {"Race Truck", {29, 0.5, -0.1}},
};
// Used when the text contains none of the keywords.
constexpr BodyAerodynamics kOtherBody{22, 0.5, 0.3};

} // namespace

BodyAerodynamics bodyAerodynamics(std::string_view bodyText) {
    BodyAerodynamics aero = kOtherBody;
    for (const BodyRow& row : kBodyRows)
        if (bodyText.find(row.keyword) != std::string_view::npos) {
            aero = row.aero;
            break;
        }
    // "V Good" does not start with "Good", so the three prefixes never overlap. For example, a
    // "Good" Late Model gets a drag of 0.4 × 0.9 = 0.36.
    if (bodyText.starts_with("Good"))
        aero.dragCoefficient *= 0.9;
    else if (bodyText.starts_with("Poor"))
        aero.dragCoefficient *= 1.3;
    else if (bodyText.starts_with("V Good"))
        aero.dragCoefficient *= 0.8;
    if (bodyText.find("good downforce") != std::string_view::npos) aero.liftCoefficient -= 0.1;
    return aero;
}

bool aeroEntriesTyped(const VehicleEntries& entries, const std::vector<std::string>& bodyList) {
    const std::string& stored = vehicleEntry(entries, vehicle_spec::BodyType);
    // Position 0, text that reads below 1, or a position whose list text is empty all leave the
    // entries to the user.
    return numberAtStart(stored) < 1 || listText(bodyList, stored).empty();
}

void applyBodyType(VehicleEntries& entries, const std::vector<std::string>& bodyList, bool metric) {
    if (aeroEntriesTyped(entries, bodyList)) return;
    BodyAerodynamics aero =
        bodyAerodynamics(listText(bodyList, vehicleEntry(entries, vehicle_spec::BodyType)));
    vehicleEntry(entries, vehicle_spec::DragCoefficient) =
        formatNumber(aero.dragCoefficient, kDragCoefficientFormat);
    // The metric distance factor squared converts the table's square feet to the area shown.
    const double metre = UnitFactors::of(true).distance;
    const double toShown = metric ? metre * metre : 1.0;
    vehicleEntry(entries, vehicle_spec::FrontalArea) =
        formatNumber(aero.frontalArea * toShown, metric ? kAreaFormat : kFrontalAreaFormat);
}

} // namespace kvl
