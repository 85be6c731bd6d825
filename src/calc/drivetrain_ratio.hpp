#pragma once
// The drivetrain ratio columns that compare engine RPM with drive RPM: the measured overall
// ratio, the slip against the gear's expected ratio, and the gear the car is in.

#include <span>
#include <vector>

namespace kvl {

struct DrivetrainSpecs {
    std::vector<double> gearRatios; // vehicle specs 11, 12, … up to the number of gears
    // Engine revolutions per drive-channel revolution in a gear of ratio 1: the final drive for a
    // wheel pickup, 1 for a driveshaft pickup (the drive RPM is then the gearbox output).
    double driveConversion = 1;
    // The drive channel's own ratio (1 for a wheel, the final drive for a driveshaft): the
    // measured ratio times this is the overall ratio.
    double driveRatio = 1;
    double extraReduction = 1; // vehicle spec 18 when spec 4 is 4; 0 or less counts as 1
    bool automatic = false;    // vehicle spec 9: the converter lets the engine run 4 % ahead
    bool halfRateIgnition = false;
    bool dynoBuild = false; // the conversion alone, no gears
};

// Expected overall (engine / drive) ratio of each gear, in gear order.
std::vector<double> expectedRatios(const DrivetrainSpecs& specs);

// Samples d apart that the gear finder compares: whole part of 0.5 + 0.2 s / period, at least 1.
int gearWindow(double samplePeriod);

struct DrivetrainColumns {
    std::vector<double> overallRatio; // code 8, 0 … 40
    std::vector<double> slipPercent;  // code 10, -50 … 100
    std::vector<double> gear;         // code 14
};

// Per sample of the two rows (same rate). A drive sample of 0 reads ratio 0 and -99 reads -99;
// a -99 on either row gives -99 in all three columns. Each column is multiplied by its factor.
DrivetrainColumns drivetrainRatios(std::span<const double> engineRpm,
                                   std::span<const double> driveRpm, double samplePeriod,
                                   const DrivetrainSpecs& specs, double ratioFactor = 1,
                                   double slipFactor = 1, double gearFactor = 1);

} // namespace kvl
