#pragma once
// The vehicle screen's File menu: vehicle files (the vehicle section and its comments) in the
// program's "Vehicle" folder, the supplied examples in "XVehicle". Each command works on the
// current test; the screen stores its entries before it and shows them again after it.

#include "formats/application_type.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace kvl {

struct TestRecord;
struct Workspace;

// File > New: after the user agreed (and saved the specs when asked to), the vehicle specs and
// comments are blanked and the vehicle is untitled. False when nothing was blanked.
bool newVehicle(Workspace& ws);

// File > Open and File > Open Example: a vehicle file chosen from "Vehicle" or "XVehicle" becomes
// the test's vehicle. Unsaved vehicle changes are asked about first; a file of another application
// type or a damaged one is refused and the choice offered again. True when a file was opened.
bool openVehicle(Workspace& ws);
bool openExampleVehicle(Workspace& ws);

// File > Save (under the vehicle's own name in "Vehicle", "UNTITLED" when it has none) and
// File > Save As. True when the file was written.
bool saveVehicle(Workspace& ws);
bool saveVehicleAs(Workspace& ws);

// "Vehicle Specs   [ Street Car ]".
std::string vehicleScreenTitle(const TestRecord& test);

// Why a vehicle file of this application type cannot be used (cut short, a number entry that is
// not a number, a list entry that is not a position), or nothing. Files that are not vehicle
// files of this type are left to the reader, which refuses them with its own message.
std::optional<std::string> vehicleFileDamage(std::string_view bytes, ApplicationType type);

} // namespace kvl
