#pragma once
// The calculator buttons of the vehicle screen: each works a value for its entry out of what the
// user measures more easily, in the units the screen shows.

#include "base/notices.hpp"

#include <optional>
#include <string>
#include <vector>

namespace kvl {

enum class VehicleCalculator {
    FinalDrive,     // entry 1: ring gear and pinion teeth
    TireRadius,     // entries 2 and 3: the tire's rollout
    FrontalArea,    // entry 7: width and height of the body
    FuelTank,       // entry 17: the tank's capacity
    ExtraReduction, // entry 18: the drop box's gear teeth
};

// The calculator beside an entry; nothing for an entry without a button.
std::optional<VehicleCalculator> calculatorOfEntry(int entry);

// The captions of the numbers the calculator asks for, in order.
std::vector<std::string> calculatorInputs(VehicleCalculator calculator, bool metric);

// The entry's new text from the numbers typed for calculatorInputs; nothing, with a notice
// naming the input, when one is not a number above 0.
WithNotices<std::optional<std::string>> runCalculator(VehicleCalculator calculator, bool metric,
                                                      const std::vector<std::string>& typed);

} // namespace kvl
