#pragma once
// Channel roles: which channel drives the vehicle speed, which is the undriven wheel, the
// accelerometer and the dyno channels, with the vehicle constants the calculations need.

#include "base/notices.hpp"
#include "formats/application_type.hpp"
#include "formats/test_record.hpp"
#include "library/preferences.hpp"

#include <string>

namespace kvl {

// The hand-over from time-slip matching. Matching owns the value while the test is open and
// passes it to every role assignment: 1000 while matching runs (nothing is applied), the factor
// found by the last match, 0 when no match is kept (the factor stored in the race details is then
// used when it is near 1).
struct TimeSlipFactor {
    double factor = 0;
};

// Dyno types of the dyno specs.
namespace dyno_type {
inline constexpr int DirectDrive = 0, WithClutch = 1, NoClutch = 2, Chassis = 3,
                     ChassisNoEngineRpm = 4;
}
// Torque methods of the dyno specs.
namespace torque_method {
inline constexpr int Inertia = 0, TorqueArm = -97, HydraulicPump = -98;
}

struct SpeedChannels {
    int driveRow = 0;      // driven wheels or driveshaft; dyno build: the dyno wheel RPM row
    int otherWheelRow = 0; // undriven wheels
    int accelRow = 0;      // longitudinal accelerometer
    int dynoTorqueRow = 0; // dyno build
    bool dynoRpmOnEngine = false;
    int dynoType = 0;
    double undrivenTireRadius = 0, drivenTireRadius = 0; // inches
    double driveRatio = 1;
    double feetPerSecPerRpm = 0, mphPerRpm = 0, rpmPerSecPerG = 0, noSlipPercent = 0;
    int automaticTrans = 0;
    double speedFactor = 1; // time-slip factor held for the speed when the tire cannot take it
    // The engine text the engine parse is to read: a dyno pickup on the engine channel reads as
    // "<magnets> Cylinder, 2 Stroke". The test's own text is never changed.
    std::string engineText;
    Notices notices; // what the assignment has to tell the user
};

// Assigns the roles for the application type. `rolesOnly` stops a drag or road build before
// the vehicle constants (no time-slip factor, no notice). Missing critical vehicle specs give one
// notice and are replaced (ratio 4, tire radius 12 inches).
SpeedChannels assignChannelRoles(const TestRecord& test, const Preferences& preferences,
                                 ApplicationType type, const TimeSlipFactor& slip = {},
                                 bool rolesOnly = false);

// The box shown when critical vehicle specs are missing.
std::string criticalSpecsMessage(const std::string& fileName, ApplicationType type);

} // namespace kvl
