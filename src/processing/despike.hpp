#pragma once
// Noise spikes and drops in one row of samples.

#include <cstdint>
#include <vector>

namespace kvl {

// The longest run of samples taken for one spike; a longer excursion is a real change of level.
inline constexpr int kMaxSpikeLength = 10;

// Walks one row, replacing each spike in place by a straight line from the last good value to
// the sample that ends it. Returns the number of spikes replaced. -99 samples are left as they
// are and are never a good value; an excursion that runs into one (a wheel stopping) is kept.
int despikeSamples(std::vector<int16_t>& samples, bool analog);

} // namespace kvl
