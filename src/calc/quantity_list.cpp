/*
 * Builds the table of calculated quantities the user sees: one entry per code with its name and
 * unit. The names and the acceleration unit depend on whether the application type is the dyno
 * build. Torque and power units come from torquePowerUnit for the torque-units preference.
 * quantityCode finds one code by building that whole table and scanning it.
 */
#include "calc/quantity_list.hpp"

#include "calc/quantity_codes.hpp"
#include "calc/torque_power_units.hpp"

namespace kvl {

std::vector<QuantityCode> quantityCodes(ApplicationType type, int torqueUnitsPreference) {
    const bool dyno = type == ApplicationType::Dyno;
    // Every torque and power variant, the corrected and reduced ones included, gets its unit from
    // the same preference through this lambda.
    auto power = [torqueUnitsPreference](int code, const char* name) {
        return QuantityCode{code, name, torquePowerUnit(code, torqueUnitsPreference)};
    };
    using namespace calc_code;
    // Entries run in ascending code order and skip 22, so a lookup of code 22 finds nothing.
    return {
        {EngineRpm, "Engine RPM", "RPM"},
        {UndrivenRpm, dyno ? "Dyno wheel RPM" : "Undriven wheel RPM", "RPM"},
        {DriveRpm, "Drive (driveshaft) RPM", "RPM"},
        {VehicleMph, "Vehicle speed", "mph"},
        // The dyno measures the engine's acceleration, not the car's.
        dyno ? QuantityCode{AccelGs, "Engine acceleration", "RPM/s"}
             : QuantityCode{AccelGs, "Acceleration", "g"},
        power(Torque, "Torque"),
        power(Power, "Power"),
        {MeasuredRatio, "Measured overall ratio", ""},
        {WheelSlip, "Wheel slip", "%"},
        {RatioSlip, "Drivetrain slip", "%"},
        {NegativeSlip, "Negative wheel slip", "%"},
        {Distance, "Distance", "ft"},
        {RunNumber, dyno ? "Pull number" : "Run or lap number", ""},
        {Gear, "Gear number", ""},
        {RunTime, dyno ? "Pull time" : "Run or lap time", "s"},
        power(CorrectedTorque, "Corrected torque"),
        power(CorrectedPower, "Corrected power"),
        power(ReducedTorque, "Torque, weight and aero only"),
        power(ReducedPower, "Power, weight and aero only"),
        power(ReducedCorrectedTorque, "Corrected torque, weight and aero only"),
        power(ReducedCorrectedPower, "Corrected power, weight and aero only"),
        {BrakeSpecificFuel, "Brake specific fuel consumption", "lb/HP/h"},
        {FuelFlow, "Fuel flow", "lb/h"},
    };
}

std::optional<QuantityCode> quantityCode(int code, ApplicationType type,
                                         int torqueUnitsPreference) {
    // The whole table is rebuilt on every call, and the matching entry is moved out of the
    // temporary vector.
    for (QuantityCode& q : quantityCodes(type, torqueUnitsPreference))
        if (q.code == code) return std::move(q);
    return std::nullopt;
}

} // namespace kvl
