#pragma once
// Dividing the current test's recording into runs again after a spec that decides it changed.

namespace kvl {

struct Workspace;

// Reads the raw data anew, finds the runs and writes the run/lap index file, saves the test when
// the detection changed its specs and, in drag racing, matches the selected run to its time slip
// as the 'Match Time Slip' preference says. A test without a path or raw data is left alone; each
// failure has been told to the user.
void redetermineRuns(Workspace& ws);

} // namespace kvl
