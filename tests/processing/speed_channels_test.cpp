/*
 * Checks how assignChannelRoles picks the drive, other-wheel, accelerometer and dyno rows from a
 * TestRecord's channel table and specs, and which vehicle constants it derives from them. Each
 * test builds a record from dragCar or dynoTest, changes a few rows or specs, and calls
 * quietRoles, which also insists that no notice was raised. Only the missing-specs test calls
 * assignChannelRoles directly, so that it can inspect the notice.
 */
#include "processing/speed_channels.hpp"
#include "support/notice_checks.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

// Roles whose assignment has nothing to tell.
SpeedChannels quietRoles(const TestRecord& test, const Preferences& preferences,
                         ApplicationType type, const TimeSlipFactor& slip = {},
                         bool rolesOnly = false) {
    // The slip factor and rolesOnly flag are passed straight through, so tests that need them
    // still get the no-notice check.
    SpeedChannels s = assignChannelRoles(test, preferences, type, slip, rolesOnly);
    EXPECT_EQ(Notices{}, s.notices);
    return s;
}

// A first-generation drag car: driveshaft on row 2, front wheel on row 3.
TestRecord dragCar() {
    // Logger spec 0 decides which rows are examined, as UnusedAndNotOfferedRowsTakeNoRole shows;
    // Vehicle specs 1, 2 and 3 supply the ratio 3.5 and the tire radii 14 and 12 that the tests
    // below read back.
    TestRecord t;
    t.testPath = "/tests/Run 7.CFG";
    t.setSpecValue(section::Logger, 0, "1");
    t.channels[1] = {0, 1, "EngRPM", "8 Cylinder,  4 Stroke"};
    t.channels[2] = {1, 1, "Driveshaft", "Driveshaft RPM, 2 Magnets"};
    t.channels[3] = {1, 1, "Front Wheel", "Front Wheel RPM, 1 Magnet"};
    // Row 4 is marked not in use, so by default the record has no accelerometer row.
    t.channels[4] = {1, 0, "", "Not Being Used"};
    t.setSpecValue(section::Vehicle, 1, "3.5");
    t.setSpecValue(section::Vehicle, 2, "14");
    t.setSpecValue(section::Vehicle, 3, "12");
    return t;
}

TEST(ChannelRoles, RearWheelLayoutDrivesThroughTheDriveshaft) {
    TestRecord t = dragCar();
    // Vehicle spec 9 set to 1 shows up as automaticTrans = 1.
    t.setSpecValue(section::Vehicle, 9, "1");
    SpeedChannels s = quietRoles(t, {}, ApplicationType::DragRacing);
    EXPECT_EQ(2, s.driveRow);
    EXPECT_EQ(3, s.otherWheelRow);
    EXPECT_EQ(0, s.accelRow);
    EXPECT_EQ(3.5, s.driveRatio);
    EXPECT_EQ(12, s.undrivenTireRadius);
    EXPECT_EQ(14, s.drivenTireRadius);
    // Worked number: 2 × 3.1416 × 12 is the circumference in inches of the 12 undriven radius, /12
    // turns it into feet and /60 turns per minute into per second, giving about 0.1047 ft/s per
    // rpm.
    EXPECT_NEAR(2 * 3.1416 * 12 / 12 / 60, s.feetPerSecPerRpm, 1e-12);
    EXPECT_NEAR(0.68 * s.feetPerSecPerRpm, s.mphPerRpm, 1e-12);
    // 32.17 ft/s² per g divided by the ft/s per rpm gives rpm per second per g, about 307.
    EXPECT_NEAR(32.17 / s.feetPerSecPerRpm, s.rpmPerSecPerG, 1e-9);
    // 100 × 14 / (3.5 × 12) ≈ 33.33, which is the driven radius over the ratio times the undriven
    // radius.
    EXPECT_NEAR(100 * 14 / (3.5 * 12), s.noSlipPercent, 1e-9);
    EXPECT_EQ(1, s.automaticTrans);
    EXPECT_EQ(1, s.speedFactor);
}

TEST(ChannelRoles, FrontWheelLayoutSwapsWheelsAndTires) {
    TestRecord t = dragCar();
    // Vehicle spec 4 set to 1 selects the front-wheel layout, so the front wheel on row 3 becomes
    // the drive row and the rear wheel on row 2 becomes the other wheel.
    t.setSpecValue(section::Vehicle, 4, "1");
    t.channels[2] = {1, 1, "Rear Wheel", "Rear Wheel RPM, 1 Magnet"};
    // Row 4 now holds a forward accelerometer, which is picked up as accelRow in road racing as
    // well.
    t.channels[4] = {1, 1, "Accel", "Std Accel., Forward"};
    SpeedChannels s = quietRoles(t, {}, ApplicationType::RoadRacing);
    EXPECT_EQ(3, s.driveRow);
    EXPECT_EQ(2, s.otherWheelRow);
    EXPECT_EQ(4, s.accelRow);
    EXPECT_EQ(1, s.driveRatio); // a wheel, not a driveshaft
    EXPECT_EQ(14, s.undrivenTireRadius);
    EXPECT_EQ(12, s.drivenTireRadius);
    // Vehicle spec 9 is left unset here, so automaticTrans is 0.
    EXPECT_EQ(0, s.automaticTrans);
}

TEST(ChannelRoles, UnusedAndNotOfferedRowsTakeNoRole) {
    TestRecord t = dragCar();
    // Row 3 is switched off and row 4 is offered with -1 in its first field, so neither becomes
    // the other wheel although both read as front wheels.
    t.channels[3].used = 0;
    t.channels[4] = {-1, 1, "", "Front Wheel RPM, 1 Magnet"};
    SpeedChannels s = quietRoles(t, {}, ApplicationType::DragRacing);
    EXPECT_EQ(0, s.otherWheelRow);
    // Rows beyond the logger type's channels are not looked at.
    t.setSpecValue(section::Logger, 0, "0");
    // Row 4 is now fully offered and used, so only the logger type keeps it out.
    t.channels[4] = {1, 1, "", "Front Wheel RPM, 1 Magnet"};
    EXPECT_EQ(0, quietRoles(t, {}, ApplicationType::DragRacing).otherWheelRow);
}

TEST(ChannelRoles, MissingCriticalSpecsAreReportedAndDefaulted) {
    // The same record is checked for both racing types because the message differs in its closing
    // phrase.
    for (ApplicationType type : {ApplicationType::DragRacing, ApplicationType::RoadRacing}) {
        TestRecord t = dragCar();
        // A blank drive ratio and a zero undriven radius both count as missing, while the driven
        // radius 14 stays set.
        t.setSpecValue(section::Vehicle, 1, "");
        t.setSpecValue(section::Vehicle, 3, "0");
        std::string expected = criticalSpecsMessage("Run 7.CFG", type);
        SpeedChannels s = assignChannelRoles(t, {}, type);
        EXPECT_EQ(Notices{{expected}}, s.notices);
        // The defaults ratio 4 and undriven radius 12 replace the missing values, and 14 is kept
        // from the specs.
        EXPECT_EQ(4, s.driveRatio);
        EXPECT_EQ(12, s.undrivenTireRadius);
        EXPECT_EQ(14, s.drivenTireRadius);
        EXPECT_GT(s.mphPerRpm, 0); // speeds still come out
        EXPECT_EQ(0, expected.find("Some critical Vehicle Specs may not have been set yet for the "
                                   "file:\n\n      Run 7.CFG\n\nThe calculations being performed "
                                   "are NOT accurate.\nTo double check for problems:  When"));
        std::string end =
            type == ApplicationType::RoadRacing ? " these Laps." : " these Drag Race Runs.";
        // The phrase's last occurrence starting at the size minus its length means the message
        // ends with it.
        EXPECT_EQ(expected.size() - end.size(), expected.rfind(end));
    }
}

TEST(ChannelRoles, RolesOnlyStopsBeforeTheVehicleConstants) {
    // No notice even though the specs are missing.
    TestRecord t = dragCar();
    t.setSpecValue(section::Vehicle, 2, "");
    // With rolesOnly true, the row roles still come out exactly as in the full run.
    SpeedChannels s = quietRoles(t, {}, ApplicationType::DragRacing, {}, true);
    EXPECT_EQ(2, s.driveRow);
    EXPECT_EQ(3, s.otherWheelRow);
}

TEST(ChannelRoles, TimeSlipFactorGoesToTheUndrivenTireOrIsHeld) {
    Preferences useEt;
    useEt.values[pref::MatchTimeSlip] = 1;
    // Each case sets the MatchTimeSlip preference, the factor handed in as TimeSlipFactor, the
    // factor stored in RaceDetails spec 44, and whether rows 3 and 4 give a second wheel and an
    // accelerometer; radius and speedFactor are the expected results.
    const struct {
        const char* name;
        int matchPref;
        double factor;
        const char* stored;
        bool otherWheel;
        bool accel;
        double radius, speedFactor;
    } cases[] = {
        {"found factor on the tire", 1, 1.02, "", true, false, 12 * 1.02, 1},
        {"large found factor still applies", 1, 1.3, "", true, false, 12 * 1.3, 1},
        {"stored factor near 1", 1, 0, "1.05", true, false, 12 * 1.05, 1},
        {"stored factor far from 1", 2, 0, "1.3", true, false, 12, 1},
        {"no stored factor", 1, 0, "", true, false, 12, 1},
        {"while matching", 1, 1000, "1.05", true, false, 12, 1},
        {"preference off", 0, 1.02, "", true, false, 12, 1},
        {"accelerometer only: held", 1, 1.02, "", false, true, 12, 1.02},
        {"neither: on the tire", 1, 1.02, "", false, false, 12 * 1.02, 1},
    };
    // Read from the table: a handed-in factor, even 1.3, scales the undriven radius 12. With none
    // handed in, a stored 1.05 is used under preference 1, but a stored 1.3 under preference 2 is
    // not. A handed-in 1000 with a stored 1.05 leaves 12, and preference 0 leaves 12. With only an
    // accelerometer the factor goes to speedFactor instead, and with neither it goes back on the
    // tire.
    for (const auto& c : cases) {
        TestRecord t = dragCar();
        // Switching row 3 off removes the other wheel, and row 4 then becomes the accelerometer
        // when the case asks for one.
        if (!c.otherWheel) t.channels[3].used = 0;
        if (c.accel) t.channels[4] = {1, 1, "Accel", "F/B (long) Accel"};
        t.setSpecValue(section::RaceDetails, 44, c.stored);
        Preferences prefs;
        prefs.values[pref::MatchTimeSlip] = c.matchPref;
        SpeedChannels s =
            quietRoles(t, prefs, ApplicationType::DragRacing, TimeSlipFactor{c.factor});
        EXPECT_NEAR(c.radius, s.undrivenTireRadius, 1e-12) << c.name;
        EXPECT_NEAR(c.speedFactor, s.speedFactor, 1e-12) << c.name;
    }
    // Road racing never applies it.
    SpeedChannels s =
        quietRoles(dragCar(), useEt, ApplicationType::RoadRacing, TimeSlipFactor{1.02});
    // useEt is used only here: even with the preference on and a factor of 1.02, road racing keeps
    // the radius at 12.
    EXPECT_EQ(12, s.undrivenTireRadius);
}

// Dyno spec 61 holds the dyno type and spec 54 the torque method; row 3 carries the dyno wheel
// pickup and row 6 a torque sensor.
TestRecord dynoTest(int type, int method) {
    TestRecord t(ApplicationType::Dyno);
    t.setSpecValue(section::Logger, 0, "2");
    t.setSpecValue(section::Dyno, 61, std::to_string(type));
    t.setSpecValue(section::Dyno, 54, std::to_string(method));
    t.channels[1] = {0, 1, "EngRPM", "8 Cylinder,  4 Stroke"};
    t.channels[2] = {1, 1, "Fuel", "Fuel Flow (x2)"};
    t.channels[3] = {1, 1, "Dyno", "Dyno Wheel RPM, 4 Magnets"};
    t.channels[6] = {2, 1, "Torque", "DynoTq 0-4096=0-500 ft lbs"};
    return t;
}

TEST(ChannelRoles, DynoWheelAndTorqueRows) {
    const struct {
        int type, method;
        int drive, torque;
    } cases[] = {
        {dyno_type::WithClutch, torque_method::Inertia, 3, 0},
        {dyno_type::WithClutch, torque_method::TorqueArm, 3, 6},
        {dyno_type::Chassis, torque_method::Inertia, 3, 0},
        {dyno_type::Chassis, torque_method::HydraulicPump, 3, 6},
        {dyno_type::DirectDrive, torque_method::HydraulicPump, 3, 0},
    };
    // Of these cases, only the torque-arm dyno with clutch and the hydraulic-pump chassis dyno
    // take row 6 as the torque row, while the dyno wheel on row 3 drives in every case.
    for (const auto& c : cases) {
        SpeedChannels s = quietRoles(dynoTest(c.type, c.method), {}, ApplicationType::Dyno);
        EXPECT_EQ(c.drive, s.driveRow) << c.type << " " << c.method;
        EXPECT_EQ(c.torque, s.dynoTorqueRow) << c.type << " " << c.method;
        EXPECT_FALSE(s.dynoRpmOnEngine);
        EXPECT_EQ(c.type, s.dynoType);
    }
}

TEST(ChannelRoles, DynoOnTheEngineChannel) {
    // Type 2 with a dyno pickup on the engine channel: the flag, row 1.
    TestRecord t = dynoTest(dyno_type::NoClutch, torque_method::Inertia);
    // With the wheel row switched off, the engine row's calibration text is what carries the dyno
    // pickup.
    t.channels[3].used = 0;
    t.channels[1].sensorCalibration = "Dyno, 4 Magnets (7000)";
    SpeedChannels s = quietRoles(t, {}, ApplicationType::Dyno);
    EXPECT_TRUE(s.dynoRpmOnEngine);
    EXPECT_EQ(1, s.driveRow);
    EXPECT_EQ("Dyno, 4 Magnets (7000)", s.engineText);

    // Direct drive without a wheel row: the engine row drives, its pickup read as pulses.
    t.setSpecValue(section::Dyno, 61, "0");
    // The magnet count in the pickup text becomes the cylinder count of engineText, while the
    // record itself keeps its text.
    s = quietRoles(t, {}, ApplicationType::Dyno);
    EXPECT_FALSE(s.dynoRpmOnEngine);
    EXPECT_EQ(1, s.driveRow);
    EXPECT_EQ("4 Cylinder, 2 Stroke", s.engineText);
    EXPECT_EQ("Dyno, 4 Magnets (7000)", t.channels[1].sensorCalibration); // test untouched

    // With no magnet count in the text, one cylinder is assumed.
    t.channels[1].sensorCalibration = "Dyno";
    EXPECT_EQ("1 Cylinder, 2 Stroke", quietRoles(t, {}, ApplicationType::Dyno).engineText);

    // A chassis dyno never takes the engine row, nor does a type-1 dyno.
    for (int type : {dyno_type::WithClutch, dyno_type::ChassisNoEngineRpm}) {
        // The record still has no wheel row, so driveRow 0 means the engine row was refused for
        // each type.
        t.setSpecValue(section::Dyno, 61, std::to_string(type));
        EXPECT_EQ(0, quietRoles(t, {}, ApplicationType::Dyno).driveRow) << type;
    }
}

} // namespace
} // namespace kvl
