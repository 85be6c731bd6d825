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
inline constexpr int Bore = 1, Cylinders = 2, Stroke = 3, CompressionRatio = 5, CrankWeight = 8,
                     FlywheelWeight = 10, FlywheelDiameter = 11, EngineNumber = 24, Customer = 40;
// Ignition entries the engine log book keeps a copy of (engine_log_spec::SparkPlugs on).
inline constexpr int SparkPlugs = 15, IgnitionEntries = 3;
// The port size entries of the intake and the exhaust head, labelled by the port shape.
inline constexpr int IntakePortSize = 41, ExhaustPortSize = 25;
// FuelDelivery is a list (carburetors, electronic or mechanical injection); FuelDeliveryNote is
// the free text describing what it names.
inline constexpr int FuelDelivery = 33, FuelDeliveryNote = 34;
// Free text led by the rocker ratio, then the lash ("1.6 / .022").
inline constexpr int IntakeRocker = 37, ExhaustRocker = 38;
} // namespace engine_spec

// The engine log book. Jets sit in two columns of four rows (front primary, front secondary, rear
// primary, rear secondary): column c, row r at FirstJet + c * JetRows + r, and likewise for the
// comparison run's and the suggested jets. Power valves are one per row.
namespace engine_log_spec {
inline constexpr int FuelSystem = 0, FirstJet = 1, PowerValves = 9, RowNotes = 13;
inline constexpr int ComparisonRun = 20, ComparisonJets = 21, SuggestedJets = 29;
inline constexpr int ComparisonDensityAltitude = 37, ComparisonDryDensityAltitude = 38;
inline constexpr int ComparisonPowerValves = 43; // diameters in inches, "#.00"
inline constexpr int SparkPlugs = 114;           // engine_spec::IgnitionEntries entries
inline constexpr int IntakeLash = 79, ExhaustLash = 80;
inline constexpr int JetRows = 4, JetColumns = 2;
inline constexpr int Entries = 155; // the section runs up to the records
} // namespace engine_log_spec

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
// Dyno build, a test option set on the Dyno Specs screen: "1" adds the engine's inertia to the
// dyno's ('Correct for Eng Inertia Effects'); anything else, and older tests, leave it out.
inline constexpr int EngineInertiaCorrection = 19;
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
// The log book's entry 2 holds the run type; the run numbers read it as a second run number.
inline constexpr int RunType = LogBookRun2;
// The time slip's elapsed times at 60, 330, 660, 1000 and 1320 ft from SlipTimes + k, and its
// trap speeds at the 1/8 and the 1/4 mile.
inline constexpr int SlipTimes = 26, EighthMph = 46, QuarterMph = 47;
// Time-slip matching: the measured times and their differences from MeasuredTimes + k and
// MeasuredDifferences + k, and the factor that scales the drive-wheel speed.
inline constexpr int MeasuredTimes = 31, MeasuredDifferences = 40, SlipFactor = 44;
inline constexpr int SegmentList = 48;
// The differences of consecutive slip times, from ActualDifferences + k.
inline constexpr int ActualDifferences = 36;
// Its position picks the result formats; 0 is the foot brake.
inline constexpr int Brakes = 45;
// The log book shows its corrected ET over the segment list's place, never stored there, and
// its corrected trap speed and horsepower beside it.
inline constexpr int CorrectedEt = SegmentList, CorrectedMph = 49, Horsepower = 50;
inline constexpr int LogBookEntries = 51;
} // namespace race_spec

// Records: the user-defined ones from UserRecords + r, the clutch's or converter's from
// ClutchRecords + r, RecordRows of each.
namespace record_spec {
inline constexpr int UserRecords = 0, ClutchRecords = 14, RecordRows = 14;
}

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
