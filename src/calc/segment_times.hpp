#pragma once
// Drag-race segment times (time to each chosen distance, observed and weather-corrected), the
// segment table and the lap summary, computed on the columns of one run.

#include "base/notices.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kvl {

struct TestRecord;

inline constexpr int kMaxSegmentRows = 32759;

// Segment distances (feet) from the stored text: values separated by "~". An empty list gives
// none and the notice "No Segments have been set.".
WithNotices<std::vector<double>> readSegmentList(std::string_view text);

// Two blanks, then the distances separated by "  ~  ".
std::string segmentListText(std::span<const double> feet);

// Stores the list in the test's race details and marks the test changed, for the next save.
void storeSegmentList(TestRecord& test, std::span<const double> feet);

// Distance targets of a distance report: start, start + increment, … up to end, at most
// kMaxSegmentRows; none for an increment that is not positive.
std::vector<double> distanceTargets(double start, double increment, double end);

// When the car starts to roll (s from the first sample): the last sample before the distance
// first grows; 0 when it never does.
double startOfMovement(std::span<const double> distance, double samplePeriod);

// The time (s, from the first sample) at which `distance` first reaches `target`, interpolated
// between the two bracketing samples; -99 when it never does.
double timeAtDistance(std::span<const double> distance, double samplePeriod, double target);

// One row per segment distance. Rows the run never reaches read -99 throughout.
struct SegmentTimeRow {
    double distance = 0;
    double observedDifference = 0;  // "Obs Time Dif"
    double observedTotal = 0;       // "Obs Total Time"
    double correctedDifference = 0; // "Corr Time Dif"
    double correctedTotal = 0;      // "Corr Total Time"
};
inline constexpr const char* kSegmentTimeLabels[4] = {"Obs Time Dif", "Obs Total Time",
                                                      "Corr Time Dif", "Corr Total Time"};

// `distance` is the run's distance column (feet), from the run's first sample. Elapsed times count
// from the start of movement, as a timing system counts a pass. `relativePower` R corrects the
// totals (R × observed); an R that is not a positive number counts as 1. The difference of the
// first row is taken from the start (the zero row).
std::vector<SegmentTimeRow> segmentTimeAnalysis(std::span<const double> distance,
                                                double samplePeriod,
                                                std::span<const double> targets,
                                                double relativePower);

// The segment table: time and the run's readings at each segment distance.
struct SegmentTableRow {
    double segmentTime = 0, elapsedTime = 0, engineRpm = 0, vehicleMph = 0, accelGs = 0;
};
inline constexpr const char* kSegmentTableLabels[5] = {"Segment Times", "Elapsed Times",
                                                       "Engine RPM", "Vehicle MPH", "Accel Gs"};

// Columns sample for sample with `distance`; an empty or short column reads -99. A reading is
// interpolated at the crossing; a -99 neighbour gives the other one.
std::vector<SegmentTableRow> segmentTable(std::span<const double> distance, double samplePeriod,
                                          std::span<const double> targets,
                                          std::span<const double> engineRpm,
                                          std::span<const double> vehicleMph,
                                          std::span<const double> accelGs);

} // namespace kvl
