#pragma once
// What each calculated-quantity code computes and its units, as the user is told them.

#include "formats/application_type.hpp"

#include <optional>
#include <string>
#include <vector>

namespace kvl {

struct QuantityCode {
    int code = 0;
    std::string name;
    std::string unit; // empty for a count or a ratio
};

// Every calculated quantity in code order, as the application type computes it; torque and power
// in the units of the "Torque/HP Output" preference.
std::vector<QuantityCode> quantityCodes(ApplicationType type, int torqueUnitsPreference);

// The quantity of a code; nothing when the code is none of them.
std::optional<QuantityCode> quantityCode(int code, ApplicationType type, int torqueUnitsPreference);

} // namespace kvl
