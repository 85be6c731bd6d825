#pragma once
// Finding the drag passes, pulls or laps of a recording and writing them to the test's run table.
//
// The finders work on traces indexed by sample number: element 0 holds 0 and element s the
// sample s (counted from 1, as the run table counts them), so a trace of N samples has N + 1
// elements. Their runs carry one sample column; addBlockColumns() adds the other blocks of a
// first-generation file.

#include "formats/application_type.hpp"
#include "formats/run_table.hpp"
#include "formats/test_record.hpp"
#include "library/preferences.hpp"
#include "platform/user_dialogs.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvl {

using Trace = std::vector<int32_t>;

inline constexpr double kBeaconLockout = 3.0; // s: a second pass this soon is the same pass

// The preference "Approx. Minimum ET" as the shortest drag pass: 1 s for "Don't Use" (0), else
// 4.5 s plus its list position.
double minimumRunTime(int listPosition);

struct DragParams {
    double period = 0.01;     // s per sample
    double minRunTime = 1.0;  // s
    bool transBrake = false;  // `second` is the trans-brake marker row
    bool engineTrace = false; // the drive trace is the engine row
    bool undrivenRow = false; // `second` is the undriven wheel
    double mphPerRpm = 0;     // of the drive trace
    double noSlipPercent = 100;
};

// The drag passes: begin 2 s before the launch, start time −2 (less when the recording starts
// later), end time the pass duration (end − begin) × period. Drop-outs of up to three samples and
// one- or two-sample jumps inside motion are bridged first, so a lost or extra pulse neither
// stops nor ends a pass.
std::vector<RunSpan> findDragRuns(const Trace& drive, const Trace& second, const DragParams& p);

// Laps between the passes of a lap-marker row (value = pass time within the sample in 0.1 ms,
// its sign the polarity, −99 missing). `step` is the load step of the trace; sample numbers are
// given back in full samples. Start time 0, end time the lap time.
std::vector<RunSpan> lapsFromMarker(const Trace& marker, double period, int step = 1);

// Laps from the logger's lap-timer stamps (s from the start of the recording). With 2 to 6
// beacons only every beacons-th stamp closes a lap. `samples` bounds the sample numbers.
std::vector<RunSpan> lapsFromTimer(const std::vector<float>& stamps, double period, int beacons,
                                   int32_t samples);

// The recording cut into pieces of 300 s when it is longer than 600 s, else one piece; a last
// piece shorter than 60 s joins the one before. Times from the start of the recording.
std::vector<RunSpan> customPieces(int32_t samples, double period);

struct Peak {
    int32_t sample = 0;
    int32_t value = 0;
    double sumBefore = 0; // running sum of the trace up to the peak
};

// RPM peaks with half window w (see the .cpp for the rule), at most 100.
std::vector<Peak> findPeaks(const Trace& trace, int halfWindow);

// Acceleration pulls: from the start of the acceleration to each RPM peak, found on a despiked
// copy of the trace. `wot`, when not empty, is the full-throttle switch row. Times from the start
// of the recording.
std::vector<RunSpan> findPulls(const Trace& rpm, const Trace& wot, double period, int step = 1);

// The statistic FILTERFORLAP hands back: share of noisy steps and their mean change.
struct LapFilterStats {
    double noisyFraction = 0;
    double meanChange = 0;
};
// Cleans and smooths an RPM trace in place for the lap-pattern search. Nothing here can fail:
// every index is checked.
LapFilterStats FILTERFORLAP(Trace& trace);

// Laps from the RPM pattern: the peak boundaries spaced like `typicalLap` seconds. Empty when
// fewer than four peaks stand out.
std::vector<RunSpan> lapsFromPeaks(const Trace& smoothed, double period, double typicalLap,
                                   int step = 1);

// First generation: the other blocks' columns from column 1 (block k's pair scaled by its rate
// and offset by the earlier blocks' counts). Second generation: unchanged.
void addBlockColumns(std::vector<RunSpan>& runs, const RawHeader& header);

// How the detection went.
struct DetectOptions {
    int beaconCount = 0;    // 0, or 2 to 6 from the multiple-beacons menu
    double typicalLap = -1; // s; < 0 asks the user, 0 takes no RPM-pattern laps
    bool writeFile = true;
};

enum class RunSource { None, Drag, TransBrake, LapMarker, LapTimer, RpmPattern, Pulls, Custom };

struct DetectResult {
    int runCount = 0;
    int selectedRun = 1;
    RunSource source = RunSource::None;
    bool written = false;
    // The raw data held no usable samples: nothing was determined or written.
    bool unusable = false;
};

const char* runSourceName(RunSource source);

// Determines the runs of the current test (its raw header must be read), stores them in
// test.runs and writes the ".LAP" beside it.
DetectResult determineRuns(TestRecord& test, const Preferences& preferences, ApplicationType type,
                           UserDialogs& dialogs, const DetectOptions& options = {});

// The road-race build's question whether the fastest lap of the run table (written, so that
// shortestRun holds it) becomes the test conditions' 'Fastest Lap'.
void offerFastestLap(TestRecord& test, UserDialogs& dialogs);

// The multiple-beacons menu's question: 2 to 6, nothing when cancelled or left empty.
std::optional<int> askBeaconCount(UserDialogs& dialogs);

// Samples per second of the test's run columns (RPM slot 1 or FreqHz1); 0 when unknown.
int runSampleRate(const RawHeader& header);

} // namespace kvl
