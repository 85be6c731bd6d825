/*
 * Works out which channels of a test play the speed roles, and the vehicle constants derived from
 * them. assignChannelRoles scans rows 2 up to the logger layout's role rows (capped at
 * kChannelRows); row 1 is the engine channel. A dyno build goes through assignDyno. Any other
 * build goes through assignVehicle, then applyTimeSlip for drag racing, then the final drive and
 * the defaults for missing specs. deriveConstants runs last in both paths because it reads the
 * radii and ratio the earlier steps settle.
 */
#include "processing/speed_channels.hpp"

#include "base/text.hpp"
#include "formats/logger_layout.hpp"
#include "formats/spec_numbers.hpp"
#include "processing/text_match.hpp"

#include <cmath>

namespace kvl {
namespace {

// A row counts only when its used flag is exactly 1 and its kind is not NotOffered; channels are
// indexed by row number directly, so row 1 is channels[1].
bool usedRow(const TestRecord& test, int row) {
    const ChannelSpec& spec = test.channels[static_cast<std::size_t>(row)];
    return spec.used == 1 && spec.kind != static_cast<int>(ChannelKind::NotOffered);
}

const std::string& textOf(const TestRecord& test, int row) {
    return test.channels[static_cast<std::size_t>(row)].sensorCalibration;
}

// The dyno pickup's magnets read as ignition pulses: "<magnets> Cylinder, 2 Stroke".
std::string dynoAsIgnition(const std::string& text) {
    // The magnet count is the trimmed text between the first comma and the first "MAG" in any
    // case: "Dyno, 4 Magnets" gives "4 Cylinder, 2 Stroke". Without a comma, or with "MAG" before
    // it, one magnet is assumed.
    std::size_t comma = text.find(',');
    std::size_t mag = toUpper(text).find("MAG");
    if (comma == std::string::npos || mag == std::string::npos || mag < comma)
        return "1 Cylinder, 2 Stroke";
    return trim(std::string_view(text).substr(comma + 1, mag - comma - 1)) + " Cylinder, 2 Stroke";
}

void deriveConstants(SpeedChannels& s) {
    // Tire circumference in feet (2π·r/12) over 60 gives feet per second per RPM. With r = 12
    // inches that is 0.10472, so 0.0712 mph per RPM, and 32.17/0.10472 ≈ 307 RPM per second for
    // one g.
    s.feetPerSecPerRpm = 2 * 3.1416 * s.undrivenTireRadius / 12 / 60;
    s.mphPerRpm = 0.68 * s.feetPerSecPerRpm;
    s.rpmPerSecPerG = s.feetPerSecPerRpm != 0 ? 32.17 / s.feetPerSecPerRpm : 0.0;
    double wheel = s.driveRatio * s.undrivenTireRadius;
    // The zero guards give 0 instead of a division by zero. The dyno path arrives with both radii
    // still 0, so all four constants come out 0. Driven radius 13, ratio 4 and undriven radius 12
    // give 100·13/48 ≈ 27.1.
    s.noSlipPercent = wheel != 0 ? 100 * s.drivenTireRadius / wheel : 0.0;
}

void assignDyno(const TestRecord& test, int count, SpeedChannels& s) {
    int type = static_cast<int>(test.specNumber(section::Dyno, dyno_spec::DynoType));
    int method = static_cast<int>(test.specNumber(section::Dyno, dyno_spec::TorqueMethod));
    s.dynoType = type;
    // The engine may serve as the drive for direct-drive, no-clutch and chassis-without-engine-RPM
    // dynos. The torque row survives a wheel-RPM row only with a torque arm or a chassis type (3
    // or more).
    bool engineMayServe = type == dyno_type::DirectDrive || type == dyno_type::NoClutch ||
                          type == dyno_type::ChassisNoEngineRpm;
    bool keepTorque = method == torque_method::TorqueArm || type >= dyno_type::Chassis;
    // The first "Dyno Wheel RPM" row becomes the drive row. Unless torque is kept, the torque row
    // is cleared and the scan stops there, so a DynoTq row found earlier is dropped and later rows
    // are never looked at. Otherwise the last DynoTq row wins, and none is taken with the inertia
    // method.
    for (int row = 2; row <= count; ++row) {
        if (!usedRow(test, row)) continue;
        const std::string& text = textOf(test, row);
        if (contains(text, "Dyno Wheel RPM") && s.driveRow == 0) {
            s.driveRow = row;
            if (!keepTorque) {
                s.dynoTorqueRow = 0;
                break;
            }
        }
        if (contains(text, "DynoTq") && method != torque_method::Inertia) s.dynoTorqueRow = row;
    }
    bool engineUsed = usedRow(test, 1);
    const std::string& engine = textOf(test, 1);
    // The engine channel stands in only when no wheel row was found; together with type < Chassis
    // this admits only DirectDrive and NoClutch.
    if (s.driveRow == 0 && engineMayServe && type < dyno_type::Chassis && engineUsed)
        s.driveRow = 1;
    // A no-clutch dyno whose used engine text names the dyno reads dyno RPM off the engine
    // channel. This overrides any wheel row and leaves the engine text unrewritten.
    if (type == dyno_type::NoClutch && engineUsed && contains(engine, "Dyno")) {
        s.dynoRpmOnEngine = true;
        s.driveRow = 1;
        return;
    }
    // Otherwise an engine text naming the dyno is rewritten for the engine parse, whether or not
    // the engine row is used.
    if (contains(engine, "Dyno")) s.engineText = dynoAsIgnition(engine);
}

void assignVehicle(const TestRecord& test, int count, SpeedChannels& s) {
    bool frontDrive = test.specNumber(section::Vehicle, vehicle_spec::DriveLayout) == 1;
    // "Rear" or "Driv" marks a rear channel and "Front" a front one. The first of each fills the
    // drive or other-wheel slot according to the drive layout (1 is front drive), and one text can
    // fill both slots.
    for (int row = 2; row <= count; ++row) {
        if (!usedRow(test, row)) continue;
        const std::string& text = textOf(test, row);
        bool rear = contains(text, "Rear") || contains(text, "Driv");
        bool front = contains(text, "Front");
        int& driveSlot = s.driveRow;
        int& otherSlot = s.otherWheelRow;
        if (frontDrive) {
            if (front && driveSlot == 0) driveSlot = row;
            if (rear && otherSlot == 0) otherSlot = row;
        } else {
            if (rear && driveSlot == 0) driveSlot = row;
            if (front && otherSlot == 0) otherSlot = row;
        }
        if (s.accelRow == 0 &&
            (contains(text, "Accel., Forward") || contains(text, "F/B (long) Accel")))
            s.accelRow = row;
    }
    double rear = test.specNumber(section::Vehicle, vehicle_spec::RearTireRadius);
    double front = test.specNumber(section::Vehicle, vehicle_spec::FrontTireRadius);
    // The undriven radius belongs to the axle opposite the drive: the rear for front drive, the
    // front otherwise.
    s.undrivenTireRadius = frontDrive ? rear : front;
    s.drivenTireRadius = frontDrive ? front : rear;
}

void applyTimeSlip(const TestRecord& test, const Preferences& preferences,
                   const TimeSlipFactor& slip, SpeedChannels& s) {
    // Nothing is applied with the preference off, or with a factor of 10 or more (1000 while
    // matching runs).
    if (preferences[pref::MatchTimeSlip] == 0 || !(slip.factor < 10)) return;
    double factor = slip.factor != 0 ? slip.factor
                                     : test.specNumber(section::RaceDetails, race_spec::SlipFactor);
    // A stored factor is used only within 0.151 of 1, so 1.12 is applied and 1.2 is not; a nonzero
    // matched factor always is.
    if (!(slip.factor != 0 || std::fabs(factor - 1) <= 0.151)) return;
    // The factor scales the undriven radius when an other-wheel channel exists or there is no
    // accelerometer. With an accelerometer but no other wheel it is held as speedFactor instead.
    if (s.otherWheelRow != 0 || s.accelRow == 0)
        s.undrivenTireRadius *= factor;
    else
        s.speedFactor = factor;
}

} // namespace

std::string criticalSpecsMessage(const std::string& fileName, ApplicationType type) {
    return "Some critical Vehicle Specs may not have been set yet for the file:\n\n      " +
           fileName +
           "\n\nThe calculations being performed are NOT accurate.\nTo double check for "
           "problems:  When this process is done, click on Vehicle at the top of the Main "
           "Screen and check that all specs Vehicle Specs are correct.  Then click on Back to "
           "return to the Main Screen.  If you found problems or made changes in the Vehicle "
           "Specs, click on Edit at the top of the Main Screen. Then select Redetermine Beg/End "
           "of Runs to have the program repeat this process of finding the start and end of "
           "these " +
           std::string(type == ApplicationType::RoadRacing ? "Laps" : "Drag Race Runs") + ".";
}

SpeedChannels assignChannelRoles(const TestRecord& test, const Preferences& preferences,
                                 ApplicationType type, const TimeSlipFactor& slip, bool rolesOnly) {
    SpeedChannels s;
    s.engineText = test.channels[1].sensorCalibration;
    s.automaticTrans =
        test.specNumber(section::Vehicle, vehicle_spec::ClutchConverter) != 0 ? 1 : 0;
    int count = std::min(loggerLayout(test.loggerType()).roleRows, kChannelRows);
    if (type == ApplicationType::Dyno) {
        assignDyno(test, count, s);
        deriveConstants(s);
        return s;
    }
    assignVehicle(test, count, s);
    // rolesOnly returns before time slip, final drive and defaults, so the radii stay as read and
    // the constants stay 0.
    if (rolesOnly) return s;
    if (type == ApplicationType::DragRacing) applyTimeSlip(test, preferences, slip, s);
    // The final drive is read only when the drive row's text contains "Driv"; otherwise the ratio
    // stays 1, so only a zero stored final drive brings in the ratio default.
    if (s.driveRow != 0 && contains(textOf(test, s.driveRow), "Driv"))
        s.driveRatio = test.specNumber(section::Vehicle, vehicle_spec::FinalDrive);
    // All missing specs together give one notice, then each zero is replaced. Time slip ran before
    // this, so a zero undriven radius ends at 12 unscaled.
    if (s.driveRatio == 0 || s.drivenTireRadius == 0 || s.undrivenTireRadius == 0) {
        s.notices.push_back({criticalSpecsMessage(test.testFileName(), type)});
        if (s.driveRatio == 0) s.driveRatio = 4;
        if (s.drivenTireRadius == 0) s.drivenTireRadius = 12;
        if (s.undrivenTireRadius == 0) s.undrivenTireRadius = 12;
    }
    deriveConstants(s);
    return s;
}

} // namespace kvl
