/*
 * Tests which vehicle entries carry a calculator button, the value each calculator works out from
 * its typed inputs in the units shown, and the single notice given when an input is not a positive
 * number.
 */
#include "specs/vehicle_calculators.hpp"

#include "formats/spec_numbers.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

// Both tire radius entries open the same calculator. Entries with no calculator give nullopt.
TEST(VehicleCalculators, EachButtonOpensItsCalculator) {
    using C = VehicleCalculator;
    const std::pair<int, std::optional<C>> cases[] = {
        {vehicle_spec::FinalDrive, C::FinalDrive},
        {vehicle_spec::RearTireRadius, C::TireRadius},
        {vehicle_spec::FrontTireRadius, C::TireRadius},
        {vehicle_spec::FrontalArea, C::FrontalArea},
        {vehicle_spec::Volume, C::FuelTank},
        {vehicle_spec::ExtraReduction, C::ExtraReduction},
        {vehicle_spec::Weight, std::nullopt},
        {vehicle_spec::DragCoefficient, std::nullopt},
        {vehicle_spec::FirstGear, std::nullopt},
    };
    for (const auto& [entry, calculator] : cases) {
        SCOPED_TRACE(entry);
        EXPECT_EQ(calculator, calculatorOfEntry(entry));
    }
}

// Gear ratios divide the first input by the second: 41 / 11 gives 3.727. The fuel tank turns 16 US
// gallons into 3696 cubic inches (16 × 231) and 60 litres into 60000 cubic centimetres, and the
// spaces around " 16 " are accepted. The frontal area of 21.6 sq ft is shown rounded to 22.
TEST(VehicleCalculators, ValuesAreWorkedInTheUnitsShown) {
    using C = VehicleCalculator;
    struct Case {
        C calculator;
        bool metric;
        std::vector<std::string> typed;
        const char* expected;
    };
    const Case cases[] = {
        {C::FinalDrive, false, {"41", "11"}, "3.727"},
        {C::ExtraReduction, false, {"30", "24"}, "1.25"},
        // 88 / (2 pi) = 14.0056 in; 2235 / (2 pi) = 355.711 mm.
        {C::TireRadius, false, {"88"}, "14.01"},
        {C::TireRadius, true, {"2235"}, "355.7"},
        // 72 x 54 x 0.8 / 144 = 21.6 sq ft; 1830 x 1370 x 0.8 / 10^6 = 2.00568 sq m.
        {C::FrontalArea, false, {"72", "54"}, "22"},
        {C::FrontalArea, true, {"1830", "1370"}, "2.006"},
        {C::FuelTank, false, {" 16 "}, "3696"},
        {C::FuelTank, true, {"60"}, "60000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        auto result = runCalculator(c.calculator, c.metric, c.typed);
        EXPECT_TRUE(result.notices.empty());
        EXPECT_EQ(c.expected, result.value.value_or("(none)"));
    }
}

// Only the first input that is not a number above 0 is named, in exactly one notice, and no value
// is returned. A missing second input counts against Pinion Teeth. When both inputs are empty,
// Ring Gear Teeth is named.
TEST(VehicleCalculators, AnInputThatIsNotAPositiveNumberIsNamedAndNothingIsWorked) {
    struct Case {
        std::vector<std::string> typed;
        const char* named;
    };
    const Case cases[] = {
        {{"abc", "11"}, "Ring Gear Teeth"}, {{"41", "0"}, "Pinion Teeth"}, // no division by zero
        {{"41"}, "Pinion Teeth"},           {{"41", "-9"}, "Pinion Teeth"},
        {{"41", "11x"}, "Pinion Teeth"},    {{"1e999", "11"}, "Ring Gear Teeth"}, // beyond a double
        {{"", ""}, "Ring Gear Teeth"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        auto result = runCalculator(VehicleCalculator::FinalDrive, false, c.typed);
        EXPECT_FALSE(result.value);
        ASSERT_EQ(1u, result.notices.size());
        EXPECT_EQ(std::string("Enter a number above 0 for ") + c.named + ".",
                  result.notices[0].text);
    }
}

} // namespace
} // namespace kvl
