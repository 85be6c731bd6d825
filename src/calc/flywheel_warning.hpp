#pragma once
// The inertia-wheel safety text behind "More Info on RPM Limit": the supplied file
// "FlywheelWarning.txt" with the dyno's values filled in. The file marks the places of the
// values with <D> (largest diameter, inches), <LIMIT> (recommended RPM limit), <HIGH> and <LOW>
// (1.5 and 0.75 times the limit) and <MPH> (roll speed at the limit); a line beginning <CHASSIS>
// is shown only for chassis dynos.

#include <optional>
#include <string>

namespace kvl {

struct Workspace;

struct WheelLimit {
    double largestDiameter = 0; // inches
    double rpmLimit = 0;
    bool chassisDyno = false;
    double rollSpeedMph = 0; // at the limit, chassis dynos
};

std::string fillFlywheelWarning(const std::string& text, const WheelLimit& limit);

// The filled text of the program folder's file; empty when the file cannot be read.
std::optional<std::string> flywheelWarning(const Workspace& ws, const WheelLimit& limit);

} // namespace kvl
