/*
 * Turns a few numbers the user measures into the text of one vehicle entry. calculatorOfEntry
 * picks the calculator for an entry number, calculatorInputs gives the captions to ask for, and
 * runCalculator checks the typed answers against those captions and works out the result. The
 * captions decide both the prompts and how many inputs runCalculator reads, so the two must stay
 * in step. The metric flag changes the captions, the units and the rounding together.
 */
#include "specs/vehicle_calculators.hpp"

#include "base/text.hpp"
#include "formats/spec_numbers.hpp"
#include "library/units.hpp"
#include "specs/vehicle_entries.hpp"

#include <cmath>
#include <numbers>

namespace kvl {
namespace {

// A body fills about this share of the rectangle of its width and height.
constexpr double kBodyShapeShare = 0.8;
// The fuel tank entry is a volume, so the capacity is multiplied by this (US gallons to cubic
// inches) or by the next constant (litres to cubic centimetres).
constexpr double kCubicInchesPerGallon = 231;
constexpr double kCubicCentimetresPerLitre = 1000;

} // namespace

// Both tire radius entries share one calculator. Every other number, including one out of range,
// gives nothing, and the screen then shows no Calc button for it.
std::optional<VehicleCalculator> calculatorOfEntry(int entry) {
    switch (entry) {
    case vehicle_spec::FinalDrive:
        return VehicleCalculator::FinalDrive;
    case vehicle_spec::RearTireRadius:
    case vehicle_spec::FrontTireRadius:
        return VehicleCalculator::TireRadius;
    case vehicle_spec::FrontalArea:
        return VehicleCalculator::FrontalArea;
    case vehicle_spec::Volume:
        return VehicleCalculator::FuelTank;
    case vehicle_spec::ExtraReduction:
        return VehicleCalculator::ExtraReduction;
    default:
        return std::nullopt;
    }
}

// Only measured lengths get a unit suffix; tooth counts and tank capacity have none. The trailing
// return covers a value outside the listed cases.
std::vector<std::string> calculatorInputs(VehicleCalculator calculator, bool metric) {
    const std::string length = metric ? ", mm" : ", in";
    switch (calculator) {
    case VehicleCalculator::FinalDrive:
        return {"Ring Gear Teeth", "Pinion Teeth"};
    case VehicleCalculator::TireRadius:
        return {"Rollout (distance for one turn of the loaded tire)" + length};
    case VehicleCalculator::FrontalArea:
        return {"Body Width" + length, "Body Height (ground to roof)" + length};
    case VehicleCalculator::FuelTank:
        return {metric ? "Tank Capacity, litres" : "Tank Capacity, US gallons"};
    case VehicleCalculator::ExtraReduction:
        return {"Driven Gear Teeth", "Drive Gear Teeth"};
    }
    return {};
}

WithNotices<std::optional<std::string>> runCalculator(VehicleCalculator calculator, bool metric,
                                                      const std::vector<std::string>& typed) {
    WithNotices<std::optional<std::string>> result;
    const std::vector<std::string> captions = calculatorInputs(calculator, metric);
    std::vector<double> in;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        // A missing answer is read as empty text. Empty or non-numeric text becomes 0, which the
        // check below refuses.
        const std::string text = i < typed.size() ? trim(typed[i]) : std::string();
        double value = isNumberText(text) ? numberAtStart(text) : 0;
        // Written as !(value > 0) so that a NaN, which fails every comparison, is refused along
        // with 0 and negatives. The first bad input ends the run with a warning and no value.
        if (!(value > 0)) {
            result.notices.emplace_back("Enter a number above 0 for " + captions[i] + ".",
                                        "Calculator", NoticeKind::Warning);
            return result;
        }
        in.push_back(value);
    }
    switch (calculator) {
    case VehicleCalculator::FinalDrive:
    case VehicleCalculator::ExtraReduction:
        // Driven teeth over driving teeth, rounded to three decimals; for example, 41 ring and 11
        // pinion teeth give 3.727.
        result.value = roundedNumber(in[0] / in[1], 3);
        break;
    case VehicleCalculator::TireRadius:
        // The radius is the rollout over 2π; for example, 82 in gives 13.05 in. Millimetres keep
        // one decimal.
        result.value = roundedNumber(in[0] / (2 * std::numbers::pi), metric ? 1 : 2);
        break;
    case VehicleCalculator::FrontalArea: {
        // Width and height in inches or millimetres; the entry in square feet or metres.
        const double unitsPerAreaUnit = metric ? 1000.0 * 1000.0 : 144.0;
        // Example: 70 in by 54 in is 3780 sq in; times 0.8 that is 3024, and over 144 it gives 21
        // sq ft.
        const double area = in[0] * in[1] * kBodyShapeShare / unitsPerAreaUnit;
        result.value = formatNumber(area, metric ? kAreaFormat : kFrontalAreaFormat);
        break;
    }
    case VehicleCalculator::FuelTank:
        // Rounded to whole units: 16 gallons give 3696 cubic inches, and 60 litres give 60000.
        result.value =
            roundedNumber(in[0] * (metric ? kCubicCentimetresPerLitre : kCubicInchesPerGallon), 0);
        break;
    }
    return result;
}

} // namespace kvl
