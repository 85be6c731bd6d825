#pragma once
// The torque-and-power units preference ("Torque/HP Output"): the factor that turns a torque or
// power column from lb·ft and HP into the chosen units, and the label words that go with it.

#include "calc/quantity_codes.hpp"

#include <string>

namespace kvl {

// Values of the "Torque/HP Output" preference.
namespace torque_units {
inline constexpr int FtLbsHp = 0, NmKw = 1, NmHp = 2, OzInHp = 3;

// Calculated-quantity codes of the columns the units apply to.
inline bool torqueColumn(int code) {
    return code == calc_code::Torque || code == calc_code::CorrectedTorque ||
           code == calc_code::ReducedTorque || code == calc_code::ReducedCorrectedTorque;
}
inline bool powerColumn(int code) {
    return code == calc_code::Power || code == calc_code::CorrectedPower ||
           code == calc_code::ReducedPower || code == calc_code::ReducedCorrectedPower;
}
} // namespace torque_units

// Multiplies a column of `code` computed in lb·ft or HP; 1 for every other column and for an
// unknown preference value.
inline double torquePowerUnitFactor(int code, int unitsPreference) {
    if (torque_units::torqueColumn(code)) {
        if (unitsPreference == torque_units::NmKw || unitsPreference == torque_units::NmHp)
            return 1 / 0.7375;
        if (unitsPreference == torque_units::OzInHp) return 192;
    } else if (torque_units::powerColumn(code) && unitsPreference == torque_units::NmKw) {
        return 0.7457;
    }
    return 1;
}

// The units a column of `code` is shown in; empty for a column that is neither torque nor power.
inline std::string torquePowerUnit(int code, int unitsPreference) {
    if (torque_units::torqueColumn(code)) {
        if (unitsPreference == torque_units::NmKw || unitsPreference == torque_units::NmHp)
            return "Nm";
        return unitsPreference == torque_units::OzInHp ? "oz-in" : "lb-ft";
    }
    if (torque_units::powerColumn(code)) return unitsPreference == torque_units::NmKw ? "kW" : "HP";
    return "";
}

// The label with its first "Tq" and (for kW) its first "HP" replaced by the chosen units' words.
inline std::string unitsLabel(std::string label, int unitsPreference) {
    auto replaceFirst = [&label](const char* from, const char* to) {
        if (auto at = label.find(from); at != std::string::npos) label.replace(at, 2, to);
    };
    if (unitsPreference == torque_units::NmKw || unitsPreference == torque_units::NmHp)
        replaceFirst("Tq", "Nm");
    else if (unitsPreference == torque_units::OzInHp)
        replaceFirst("Tq", "OzIn");
    if (unitsPreference == torque_units::NmKw) replaceFirst("HP", "kW");
    return label;
}

} // namespace kvl
