// The segment times of a synthesized quarter-mile pass, from the front wheel as a first-generation
// logger records it, against the times the model really took.

#include "calc/segment_times.hpp"
#include "calc/wheel_distance.hpp"

#include "drivers.hpp"
#include "recording.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kvl {
namespace {

TEST(SegmentTimesSynth, TheFrontWheelGivesTheTrueSegmentTimes) {
    synth::Car car;
    synth::DragDriver driver{synth::DragPlan{}};
    synth::RecordingOptions o;
    o.layout = synth::Layout::FirstGen3;
    const int rate = synth::usualRate(o.layout);
    std::vector<synth::State> states = synth::simulate(car, driver, rate, 25);
    synth::Recording recording = synth::record(car, states, o);
    const synth::PassTruth& truth = driver.truth().at(0);
    ASSERT_EQ(5u, truth.distanceTimes.size());

    // The run opens half a second before the car moves.
    const auto& wheel = recording.data.blocks.at(2);
    const auto begin = static_cast<std::size_t>(std::floor((truth.firstMovementTime - 0.5) * rate));
    const std::vector<double> feet = wheelDistance(std::span<const int16_t>(wheel).subspan(begin),
                                                   car.vehicle.undrivenTireRadiusIn, 1.0 / rate);

    const std::vector<double> targets = {60, 330, 660, 1000, 1320};
    std::vector<SegmentTimeRow> rows = segmentTimeAnalysis(feet, 1.0 / rate, targets, 0.97);
    ASSERT_EQ(targets.size(), rows.size());
    for (std::size_t k = 1; k < rows.size(); ++k) {
        const double truthDifference =
            truth.distanceTimes[k].second - truth.distanceTimes[k - 1].second;
        EXPECT_NEAR(truthDifference, rows[k].observedDifference, 0.01) << targets[k] << " ft";
        EXPECT_NEAR(0.97 * rows[k].observedDifference, rows[k].correctedDifference, 1e-9);
    }
    // Totals count from the moment the car starts to roll, not from the run's first sample.
    for (std::size_t k = 0; k < rows.size(); ++k)
        EXPECT_NEAR(truth.distanceTimes[k].second, rows[k].observedTotal, 0.02) << targets[k];
}

} // namespace
} // namespace kvl
