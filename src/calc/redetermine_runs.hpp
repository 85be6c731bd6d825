#pragma once
// Finding the runs of the current test again: the Edit menu's "Redetermine Beg./End of Runs",
// the Dyno Specs screen after the absorber specs changed, and `kvl runs --redetermine`.

#include "processing/run_detection.hpp"

namespace kvl {

struct Workspace;

struct RedeterminedRuns {
    DetectResult detect;
    bool headerRead = false; // the recording could be read; nothing was done without it
    bool saved = true;       // false: the detection reset the data type and the test was not saved
};

// Reads the recording's header, finds the runs and writes the run/lap index file; saves the test
// when the detection changed it; in drag racing matches the selected pass to its time slip.
RedeterminedRuns redetermineRuns(Workspace& ws, const DetectOptions& options = {});

} // namespace kvl
