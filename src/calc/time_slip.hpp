#pragma once
// Matching a drag pass to its time slip: the undriven tire radius factor that makes the logger's
// elapsed time (and possibly 60-foot time) agree with the timing system's, found by repeating the
// segment time analysis.

#include "calc/segment_times.hpp"
#include "formats/run_table.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kvl {

class UserDialogs;
struct TestRecord;
struct Workspace;
struct TimeSlipFactor;

// The 'Match Time Slip' preference.
namespace match_method {
inline constexpr int None = 0, Et = 1, EtAndSixtyFoot = 2;
}

struct TimeSlipRequest {
    int method = match_method::Et;
    bool hasWheelOrAccel = true; // an undriven-wheel row or a longitudinal accelerometer
    double trackFeet = 1320;     // test condition 8
    double slipEt = 0;           // test condition 10
    double slipSixtyFoot = 0;    // test condition 11
    double sampleRate = 0;       // samples per second of the run's distance
};

// The segment time analysis of the run with the undriven tire radius multiplied by `factor`;
// 1000 means no factor applied.
using SegmentAnalysis = std::function<std::vector<SegmentTimeRow>(double factor)>;

// The distances whose times the race details keep (specs 31… and 40…).
inline const std::vector<double> kMatchDistances = {60, 330, 660, 1000, 1320};

struct TimeSlipResult {
    bool matched = false; // a factor was found and kept
    double factor = 0;    // the factor held for later calculations: 0 when none is kept
    int attempts = 0;
    std::string grade;        // "normal", "somewhat high ", "Very high", "EXTREMELY HIGH"
    double measuredEt = 0;    // of the last analysis
    double measuredSixty = 0; // of the last analysis
    int32_t sampleShift = 0;  // added to the run's begin and end samples when kept
};

// The grade of a cumulative factor and the phrase that explains it.
std::string slipGrade(double factor);
std::string slipGradePhrase(double factor);

// Runs the match: stores the measured times (race details 31…, 40…) and the factor (44, "#.000",
// empty when none is kept) in the test, asks and tells as it goes.
TimeSlipResult matchTimeSlip(TestRecord& test, const TimeSlipRequest& request,
                             const SegmentAnalysis& analyse, UserDialogs& dialogs);

// Matches run `runNumber` of the current test (drag build) to the time slip of its test
// conditions as the 'Match Time Slip' preference says, the analysis made by the calculation
// engine. A kept match moves the run in the run table (rewritten) and saves the test. `held`
// receives the factor later calculations use.
TimeSlipResult matchRunToTimeSlip(Workspace& ws, int runNumber, TimeSlipFactor& held);

// Moves the run's begin and end samples in every column by `shift`, never below sample 1.
void shiftRun(RunSpan& run, int32_t shift);

} // namespace kvl
