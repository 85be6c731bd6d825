// Detection and spike editing on recordings made by the synthesizer, with noise the examples do
// not carry.

#include "processing/noise_edit.hpp"
#include "processing/run_detection.hpp"

#include "drivers.hpp"
#include "recording.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kvl {
namespace {

using namespace synth;

// Element 0 is a placeholder so sample numbers, which start at 1, index the trace directly.
Trace traceOf(const std::vector<int16_t>& samples) {
    Trace t{0};
    t.insert(t.end(), samples.begin(), samples.end());
    return t;
}

TEST(SynthRecordings, NoisyPassesAreFoundWithTheirLaunchAndFinish) {
    // Each layout records three passes at its usual rate for 150 s, with 0.2 % spikes and dropouts
    // and a fixed seed, and then the driveshaft trace is searched.
    for (Layout layout : {Layout::FirstGen3, Layout::KorvalogII}) {
        Car car;
        DragPlan plan;
        plan.passes = 3;
        DragDriver driver(plan);
        const int rate = usualRate(layout);
        std::vector<State> states = simulate(car, driver, rate, 150);
        RecordingOptions o;
        o.layout = layout;
        o.spikeRate = 0.002;
        o.dropoutRate = 0.002;
        o.seed = 7;
        Recording r = record(car, states, o);
        // The driveshaft is rpm slot 1 in the second-generation layout and block 1 in the first.
        const std::vector<int16_t>& shaft =
            layout == Layout::KorvalogII ? r.data.rpm.at(1) : r.data.blocks.at(1);
        DragParams p;
        p.period = 1.0 / rate;
        // Wheel circumference in feet (2π × radius / 12) times RPM / 60 gives feet per second, ×
        // 0.68 gives mph, and dividing by the final drive refers it to shaft RPM.
        p.mphPerRpm =
            0.68 * 2 * 3.1416 * car.vehicle.driveTireRadiusIn / 12 / 60 / car.vehicle.finalDrive;
        std::vector<RunSpan> runs = findDragRuns(traceOf(shaft), Trace{0}, p);
        const std::vector<PassTruth>& truth = driver.truth();
        ASSERT_EQ(truth.size(), runs.size()) << static_cast<int>(layout);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const double begin = (runs[i].beginSample[0] - 1) * p.period;
            const double end = (runs[i].endSample[0] - 1) * p.period;
            // Each begin lies 2 s before the true launch, up to 0.5 s later, with one sample
            // period of slack either way; each end is at or after the finish.
            EXPECT_GE(begin, truth[i].launchTime - 2 - p.period);
            EXPECT_LE(begin, truth[i].launchTime - 2 + 0.5 + p.period);
            EXPECT_GE(end, truth[i].finishTime);
        }
    }
}

TEST(SynthRecordings, SpikeEditingRestoresTheCleanTrace) {
    Car car;
    DragDriver driver(DragPlan{});
    std::vector<State> states = simulate(car, driver, 200, 25);
    RecordingOptions clean;
    clean.layout = Layout::KorvalogII;
    RecordingOptions noisy = clean;
    noisy.spikeRate = 0.003;
    noisy.dropoutRate = 0.003;
    noisy.seed = 3;
    // Samples that differ between the clean and noisy recordings of the same states are counted as
    // injected.
    const std::vector<int16_t> truth = record(car, states, clean).data.rpm.at(0);
    std::vector<int16_t> engine = record(car, states, noisy).data.rpm.at(0);
    int injected = 0;
    for (std::size_t i = 0; i < truth.size(); ++i)
        injected += engine[i] != truth[i];
    ASSERT_GT(injected, 10);
    const int spikes = despikeSamples(engine, false);
    // Despiking must catch at least 90 % of the injected samples and no more than were injected.
    EXPECT_GE(spikes, injected * 9 / 10);
    EXPECT_LE(spikes, injected);
    // A sample counts as off when it misses the clean value by more than 3 % plus 2 RPM, e.g. 62
    // RPM at 2000; at most a tenth of the injected count may stay off.
    int off = 0;
    for (std::size_t i = 0; i < truth.size(); ++i)
        if (std::abs(engine[i] - truth[i]) > 0.03 * truth[i] + 2) ++off;
    EXPECT_LE(off, injected / 10);
}

} // namespace
} // namespace kvl

namespace kvl {
namespace {

using namespace synth;

TEST(SynthRecordings, ANoisyPullRunsFromItsStartToItsTrueEnd) {
    Car car;
    PullDriver driver(car, 3, 2500, 6800, 3.0);
    std::vector<State> states = simulate(car, driver, 200, 20, 0.0005);
    RecordingOptions o;
    o.layout = Layout::KorvalogII;
    o.spikeRate = 0.003;
    o.dropoutRate = 0.003;
    o.seed = 11;
    Recording r = record(car, states, o);
    Trace engine{0};
    // Same placeholder layout as traceOf.
    engine.insert(engine.end(), r.data.rpm.at(0).begin(), r.data.rpm.at(0).end());
    std::vector<RunSpan> pulls = findPulls(engine, Trace{}, 1.0 / 200);
    ASSERT_EQ(1u, pulls.size());
    // The single pull found must start and end within 0.25 s of the driver's own record.
    EXPECT_NEAR(driver.truth().startTime, pulls[0].startTime, 0.25);
    EXPECT_NEAR(driver.truth().endTime, pulls[0].endTime, 0.25);
}

} // namespace
} // namespace kvl
