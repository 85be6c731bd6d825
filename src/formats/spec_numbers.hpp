#pragma once
// The numbers of the specs other code reads or writes, one namespace per section of the spec
// store (section::...). A spec is addressed as (section::Vehicle, vehicle_spec::FinalDrive).
// The screens that edit a whole section go by their screen text files instead.

namespace kvl {

namespace logger_spec {
inline constexpr int LoggerType = 0;
inline constexpr int WeatherStation = 1; // 0 none; 2 the second-generation box's own sensors
inline constexpr int LoggerPort = 2;     // the port number less one
inline constexpr int RateChoice = 5;     // second generation: 0 to 4, every 1st to 20th tick
inline constexpr int RecordingSegments = 6;
} // namespace logger_spec

namespace engine_spec {
inline constexpr int Bore = 1, Cylinders = 2, Stroke = 3, CrankWeight = 8, FlywheelWeight = 10,
                     FlywheelDiameter = 11, EngineNumber = 24, Customer = 40;
}

// Test conditions. Some entries mean different things in the application types; the name says
// which one reads it.
namespace test_spec {
inline constexpr int WeatherInput = 0, Barometer = 1, AirTemperature = 2, HumidityOrDewPoint = 3,
                     Elevation = 4;
inline constexpr int DensityAltitude = 5, DryDensityAltitude = 6;
inline constexpr int DataType = 7;
inline constexpr int TrackLength = 8, AverageMph = 9, SlipEt = 10, SlipSixtyFoot = 11;
inline constexpr int FastestLap = 11;                          // road-race build
inline constexpr int WaterTemperature = 8, OilTemperature = 9; // dyno build
inline constexpr int WindSpeed = 12;          // used while the wind choice is not "No Wind"
inline constexpr int TrackChoice = 13;        // the other test condition with its own racing lists
inline constexpr int CorrectionStandard = 14; // dyno: 0 "29.92/60 dry", else "29.60/77 wet"
inline constexpr int DriveTire = 15;          // dyno build: the drive tire's diameter
inline constexpr int TestTime = 24, TestDate = 25;
} // namespace test_spec

namespace vehicle_spec {
inline constexpr int Weight = 0, FinalDrive = 1, RearTireRadius = 2, FrontTireRadius = 3,
                     DriveLayout = 4, BodyType = 5, DragCoefficient = 6, FrontalArea = 7;
// Transmission: 0 direct drive, 1 to 6 a user-defined gearbox of that many gears, then the
// example transmissions. ClutchConverter: 0 clutch, 1 converter.
inline constexpr int Transmission = 8, ClutchConverter = 9, Efficiency = 10;
inline constexpr int Volume = 17, ExtraReduction = 18;
// Gear k (0 to GearEntries - 1) keeps its ratio at FirstGear + k.
inline constexpr int FirstGear = 11, GearEntries = 6;
} // namespace vehicle_spec

// Log book and race details.
namespace race_spec {
inline constexpr int TrackAndEvent = 0, LogBookRun = 1, LogBookRun2 = 2, Win = 4;
// The time slip's elapsed times at 60, 330, 660, 1000 and 1320 ft from SlipTimes + k, and its
// trap speeds at the 1/8 and the 1/4 mile.
inline constexpr int SlipTimes = 26, EighthMph = 46, QuarterMph = 47;
// Time-slip matching: the measured times and their differences from MeasuredTimes + k and
// MeasuredDifferences + k, and the factor that scales the drive-wheel speed.
inline constexpr int MeasuredTimes = 31, MeasuredDifferences = 40, SlipFactor = 44;
inline constexpr int SegmentList = 48;
} // namespace race_spec

// Dyno specs. Wheel section k (0 to 9) keeps its inner diameter at InnerDiameter + k, and so on;
// section 1's outer diameter is the roll the tire rides on.
namespace dyno_spec {
inline constexpr int InnerDiameter = 0, OuterDiameter = 10, Width = 20, Weight = 30, Material = 40,
                     MainWheels = 50, TorqueMethod = 54, CoastDown = 55, DynoType = 61,
                     GearRatio = 62;
inline constexpr int RollDiameter = OuterDiameter;
inline constexpr int SectionRows = 10;
} // namespace dyno_spec

} // namespace kvl
