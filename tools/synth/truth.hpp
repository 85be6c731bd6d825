#pragma once
// What really happened in a synthesized recording, written beside the test as <name>.truth.json.

#include "drivers.hpp"

#include "formats/run_table.hpp"

#include <string>
#include <vector>

namespace kvl::synth {

struct Truth {
    int rate = 0;
    int sampleCount = 0;
    std::vector<PassTruth> passes;
    std::vector<PullTruth> pulls;
    std::vector<LapTruth> laps;
    std::vector<RunSpan> runs; // as written to the run/lap index
};

std::string truthJson(const Truth& truth, const std::string& scenario);

} // namespace kvl::synth
