/*
 * Sizes and runs parallel work: coresFor caps the hardware thread count, and runInParallel gives
 * each part after the first its own thread, runs the rest on the caller, then joins.
 */
#include "base/parallel.hpp"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace kvl {

int coresFor(int most) {
    // hardware_concurrency may report 0; the clamp turns that into 1, and a `most` below 1 also
    // yields 1.
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::max(most, 1));
}

void runInParallel(int parts, const std::function<void(int part)>& work) {
    std::vector<std::thread> helpers;
    std::vector<int> leftOver;
    for (int part = 1; part < parts; ++part) {
        try {
            helpers.emplace_back(work, part);
        } catch (const std::system_error&) {
            // A thread that cannot be started throws system_error; its part waits here to run on
            // the calling thread after part 0.
            leftOver.push_back(part);
        }
    }
    if (parts > 0) work(0);
    for (int part : leftOver)
        work(part);
    for (std::thread& helper : helpers)
        helper.join();
}

} // namespace kvl
