#pragma once
// Breaking a test of several drag passes into one test per pass.

#include "library/workspace.hpp"

#include <string>
#include <vector>

namespace kvl {

// "2nd", "3rd", then the number + "th".
std::string runOrdinal(int run);

struct SplitResult {
    bool brokenUp = false;               // the original now holds run 1 only
    bool failed = false;                 // a test could not be saved: every file is as it was
    std::vector<std::string> savedPaths; // the new tests, in run order
};

// Offers to break the current test (its runs determined and its raw header read) into one test
// per run: the new tests are saved beside it with the raw data of their run, a run/lap index of
// that one run numbered from 1 and a run number; the original keeps run 1. Asks every question
// through the workspace's dialogs; a stop keeps the tests saved so far and leaves the original
// with all its runs. A test that cannot be saved fails the whole split: what it wrote is removed,
// files it was to replace come back, and the original is cut down only once every run has its
// own test, so no run is lost or left in two tests. Only the Drag Racing type with more than one
// run offers it. The saves made here never redetermine runs, so a break-up cannot start another.
SplitResult breakUpTest(Workspace& ws);

} // namespace kvl
