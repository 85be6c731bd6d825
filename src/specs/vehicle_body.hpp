#pragma once
// The body type (entry 5) and the aerodynamics it stands for: a listed body fills in the drag
// coefficient (entry 6) and frontal area (entry 7); "User Specified" at position 0 lets the user
// type them.

#include "specs/vehicle_entries.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace kvl {

struct BodyAerodynamics {
    double frontalArea = 0; // sq ft
    double dragCoefficient = 0;
    double liftCoefficient = 0; // not on the screen; negative is downforce
};

// The aerodynamics of a body type's list text.
BodyAerodynamics bodyAerodynamics(std::string_view bodyText);

// Whether entries 6 and 7 (and 7's calculator) are typed by the user for the body type the
// entries hold: position 0, no choice, or a position the list does not have (a stored guess
// would overwrite what the user typed).
bool aeroEntriesTyped(const VehicleEntries& entries, const std::vector<std::string>& bodyList);

// Entry 5 chosen: for a listed body, entries 6 and 7 are set from its list text, the area in the
// units shown.
void applyBodyType(VehicleEntries& entries, const std::vector<std::string>& bodyList, bool metric);

} // namespace kvl
