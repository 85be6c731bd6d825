#pragma once

#include <algorithm>
#include <chrono>
#include <functional>

namespace kvl {

// Seconds of the fastest of `runs` runs, so that a busy machine spoils as few figures as it can.
inline double fastest(int runs, const std::function<void()>& work) {
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

} // namespace kvl
