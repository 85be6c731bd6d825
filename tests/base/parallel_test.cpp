/*
 * Checks that runInParallel runs each part exactly once with part 0 on the calling thread, and
 * that coresFor stays within its bounds.
 */
#include "base/parallel.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace kvl {
namespace {

// Zero parts runs nothing. coresFor(4) lies between 1 and 4, and coresFor(0) still gives 1.
TEST(RunInParallel, EveryPartRunsOnceAndPartZeroOnTheCaller) {
    for (int parts : {0, 1, 2, 7}) {
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(parts));
        std::thread::id zero;
        runInParallel(parts, [&](int part) {
            ++runs[static_cast<std::size_t>(part)];
            if (part == 0) zero = std::this_thread::get_id();
        });
        for (const std::atomic<int>& count : runs)
            EXPECT_EQ(1, count.load()) << parts;
        if (parts > 0) {
            EXPECT_EQ(std::this_thread::get_id(), zero);
        }
    }
    EXPECT_GE(coresFor(4), 1);
    EXPECT_LE(coresFor(4), 4);
    EXPECT_EQ(1, coresFor(0));
}

} // namespace
} // namespace kvl
