/*
 * Checks matchTimeSlip, which calls a pass analysis with a tire factor, compares the measured ET
 * (or the time after 60 ft) with the slip, and answers through dialogs whose text and replies each
 * test scripts. Depending on the size of the difference it keeps the factor after asking, refuses
 * it, or retries and asks whether to go on. The factor and the measured times go into the
 * RaceDetails specs, and the sixty-foot method also yields a shift in samples. FakePass gives
 * times that shrink with the factor and records every factor asked for. The last test runs the
 * same matching on a synthesized pass through wheelDistance.
 */
#include "calc/time_slip.hpp"
#include "calc/wheel_distance.hpp"

#include "base/text.hpp"
#include "drivers.hpp"
#include "formats/spec_store.hpp"
#include "formats/test_record.hpp"
#include "recording.hpp"
#include "support/scripted_dialogs.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kvl {
namespace {

using testing::ScriptedDialogs;

// A pass whose times shrink as the tire radius grows, as a wheel's distance does.
struct FakePass {
    // The unscaled totals at 1320 ft and at 60 ft.
    double et = 10.2, sixty = 1.5;
    // When false, every call returns the unscaled times, so no factor ever changes the result.
    bool followsFactor = true;
    std::vector<double> factors; // as asked
    std::vector<SegmentTimeRow> operator()(double factor) {
        factors.push_back(factor);
        // A factor of 1000 is taken as 1. The tests show it is the first factor asked for, the one
        // that gives the uncorrected times.
        const double f = factor == 1000 || !followsFactor ? 1 : factor;
        std::vector<SegmentTimeRow> rows;
        double previous = 0;
        for (double feet : kMatchDistances) {
            SegmentTimeRow r;
            r.distance = feet;
            // Totals rise linearly from sixty toward et at 1320 ft: 330 ft gives 1.5 +
            // 8.7·330/1320 = 3.675 s.
            r.observedTotal = (feet == 60 ? sixty : sixty + (et - sixty) * feet / 1320) / f;
            // The first difference counts from zero.
            r.observedDifference = r.observedTotal - previous;
            previous = r.observedTotal;
            rows.push_back(r);
        }
        return rows;
    }
};

const std::string& factorSpec(const TestRecord& t) {
    // RaceDetails field 44 holds the kept factor as text, and it is cleared when none is kept.
    return t.specs.value(section::RaceDetails, 44);
}

TEST(TimeSlip, ALongerMeasuredEtConvergesToANormalFactor) {
    TestRecord test;
    FakePass pass;
    ScriptedDialogs dialogs;
    dialogs.expectExactly(
        "The program will make a2 % Correction Factor (shown in the Log Book as 1.020) to get the "
        "Korvalog measurements to more closely match your time slip data of ET =10 sec.  This is "
        "normal and indicates generally good data, Korvalog Settings and Vehicle Specs.\n\n"
        "Should the program keep the correction determined by the Korvalog program?",
        Answer::Yes, "Keep Correction Determined by Korvalog ?");
    TimeSlipRequest request;
    request.slipEt = 10.0;
    request.sampleRate = 100;
    // Worked: 10.2 against 10.0 is a factor of 1.02, shown as 2 %. The pass is asked once at 1000
    // for raw times and once at 1.02.
    TimeSlipResult r = matchTimeSlip(test, request, std::ref(pass), dialogs);
    EXPECT_TRUE(dialogs.done());
    EXPECT_TRUE(r.matched);
    EXPECT_EQ("normal", r.grade);
    EXPECT_NEAR(1.02, r.factor, 1e-9);
    EXPECT_EQ(std::vector<double>({1000, 1.02}), pass.factors);
    EXPECT_EQ("1.020", factorSpec(test));
    // Field 35 holds the ET text, "10.000".
    EXPECT_EQ(" 10.000", " " + test.specs.value(section::RaceDetails, 35));
    EXPECT_EQ(0, r.sampleShift);
}

TEST(TimeSlip, TheSixtyFootMethodMatchesTheTimeAfterSixtyFeet) {
    TestRecord test;
    // Times after 60 ft are 10.2 − 1.5 = 8.7 and 10.0 − 1.5 = 8.5, so the factor is 8.7/8.5 ≈
    // 1.0235.
    FakePass pass; // 8.7 s after 60 ft against the slip's 8.5
    ScriptedDialogs dialogs;
    dialogs.expect("Correction Factor (shown in the Log Book as 1.024)", Answer::Yes);
    TimeSlipRequest request;
    request.method = match_method::EtAndSixtyFoot;
    request.slipEt = 10.0, request.slipSixtyFoot = 1.5;
    request.sampleRate = 100;
    TimeSlipResult r = matchTimeSlip(test, request, std::ref(pass), dialogs);
    EXPECT_TRUE(dialogs.done());
    EXPECT_NEAR(8.7 / 8.5, r.factor, 1e-9);
    // The run moves by the remaining 60-foot difference: 1.5/1.0235 - 1.5 s at 100 per second.
    EXPECT_EQ(-static_cast<int32_t>(std::floor(0.5 + (1.5 / (8.7 / 8.5) - 1.5) * 100)),
              r.sampleShift);
}

TEST(TimeSlip, LargeDifferencesAreRefusedOrAsked) {
    { // 20 %: extremely high, nothing kept.
        TestRecord test;
        test.specs.setValue(section::RaceDetails, 44, "1.010");
        FakePass pass;
        pass.et = 12.0;
        ScriptedDialogs dialogs;
        // A 20 % gap gets only the warning, with no question, a zero factor and the stored 1.010
        // cleared.
        dialogs.expectExactly(
            "There is an Extremely Large difference between the E.T. entered in the Track Conds "
            "screen and that which the Korvalog program calculates.  This indicates MAJOR "
            "PROBLEMS with  the recorded data, your E.T. entered in the Track Conds screen, "
            "Korvalog channel settings, or Vehicle Specs.  Check these specs.");
        TimeSlipResult r = matchTimeSlip(test, {.slipEt = 10.0}, std::ref(pass), dialogs);
        EXPECT_TRUE(dialogs.done());
        EXPECT_FALSE(r.matched);
        EXPECT_EQ(0, r.factor);
        EXPECT_EQ("", factorSpec(test));
    }
    { // A pass that does not follow the factor: five attempts, then the question.
        TestRecord test;
        FakePass pass;
        pass.et = 10.1, pass.followsFactor = false;
        ScriptedDialogs dialogs;
        // The times never follow the factor, so after five attempts the user is asked. A Yes runs
        // five more, and declining the 10 % and very-high questions leaves nothing kept.
        dialogs.expectExactly("In 5 attempts, the program has found a match within 5 % of your "
                              "entered ET.\nShould the program keep trying to find a better match?",
                              Answer::Yes, "Keep Trying to Match Your ET Data ?");
        dialogs.expect("within 10 % of your entered ET", Answer::No);
        dialogs.expect("This is Very high and indicates problems with  the recorded data",
                       Answer::No);
        TimeSlipResult r = matchTimeSlip(test, {.slipEt = 10.0}, std::ref(pass), dialogs);
        EXPECT_TRUE(dialogs.done());
        EXPECT_EQ(10, r.attempts);
        EXPECT_FALSE(r.matched);
        EXPECT_EQ("", factorSpec(test));
    }
    { // Beyond 30 % after the attempts: the message, nothing kept.
        TestRecord test;
        FakePass pass;
        pass.et = 10.6, pass.followsFactor = false;
        ScriptedDialogs dialogs;
        dialogs.expect("could not find a match within 30% of the ET you have entered");
        EXPECT_FALSE(matchTimeSlip(test, {.slipEt = 10.0}, std::ref(pass), dialogs).matched);
        EXPECT_TRUE(dialogs.done());
    }
}

TEST(TimeSlip, WhatIsNotMatched) {
    FakePass pass;
    TestRecord test;
    {
        ScriptedDialogs dialogs;
        dialogs.expect("This file does NOT have a Front Wheel RPM sensor or an Accelerometer.");
        matchTimeSlip(test, {.hasWheelOrAccel = false, .slipEt = 10}, std::ref(pass), dialogs);
        EXPECT_TRUE(dialogs.done());
    }
    {
        ScriptedDialogs dialogs;
        dialogs.expect("E.T. is blank, so the program can not try correct the recorded Korvalog "
                       "data to better match your Time Slip data currently entered in the Track "
                       "Conds screen.\nFor best accuracy");
        matchTimeSlip(test, {.slipEt = 0}, std::ref(pass), dialogs);
        EXPECT_TRUE(dialogs.done());
    }
    ScriptedDialogs silent;
    // With a track of 1000 ft the pass is never analysed.
    matchTimeSlip(test, {.trackFeet = 1000, .slipEt = 10}, std::ref(pass), silent);
    EXPECT_TRUE(pass.factors.empty());
    // No correction: the measured times are stored, the factor cleared.
    test.specs.setValue(section::RaceDetails, 44, "1.010");
    // With no method there is a single attempt, and field 31 gets the 60 ft time; 40 and 43 get
    // consecutive differences.
    TimeSlipResult r = matchTimeSlip(test, {.method = match_method::None}, std::ref(pass), silent);
    EXPECT_EQ(1, r.attempts);
    EXPECT_EQ("", factorSpec(test));
    EXPECT_EQ("1.500", test.specs.value(section::RaceDetails, 31));
    // The differences are of consecutive times (3.675 - 1.500, 10.200 - 8.091); the factor's
    // place is none of them.
    EXPECT_EQ("2.175", test.specs.value(section::RaceDetails, 40));
    EXPECT_EQ("2.109", test.specs.value(section::RaceDetails, 43));
    // A pass that never reaches the line gives no factor, not a division by zero.
    ScriptedDialogs dialogs;
    dialogs.expect("could not find a match within 30%");
    TimeSlipResult none = matchTimeSlip(
        test, {.slipEt = 10}, [](double) { return std::vector<SegmentTimeRow>{}; }, dialogs);
    EXPECT_FALSE(none.matched);
    EXPECT_TRUE(dialogs.done());
}

TEST(TimeSlip, ShiftingARunKeepsItInsideTheFile) {
    RunSpan run;
    run.beginSample = {10, 6010}, run.endSample = {900, 6900};
    // A shift of −20 would put the first begin at −10; it stops at 1, and the other sample
    // positions move by the full 20.
    shiftRun(run, -20);
    EXPECT_EQ(std::vector<int32_t>({1, 5990}), run.beginSample);
    EXPECT_EQ(std::vector<int32_t>({880, 6880}), run.endSample);
}

TEST(TimeSlipSynth, TheSynthesizedPassMatchesItsSlipWithANormalFactor) {
    synth::Car car;
    synth::DragDriver driver{synth::DragPlan{}};
    synth::RecordingOptions o;
    o.layout = synth::Layout::FirstGen3;
    const int rate = synth::usualRate(o.layout);
    synth::Recording recording = synth::record(car, synth::simulate(car, driver, rate, 25), o);
    const synth::PassTruth& truth = driver.truth().at(0);
    const auto& wheel = recording.data.blocks.at(2);
    const auto begin = static_cast<std::size_t>(std::floor((truth.firstMovementTime - 0.5) * rate));
    auto analyse = [&](double factor) {
        // The radius is scaled by the factor, 1000 again meaning 1, so a larger factor gives more
        // feet and shorter times.
        const double f = factor == 1000 ? 1 : factor;
        const std::vector<double> feet =
            wheelDistance(std::span<const int16_t>(wheel).subspan(begin),
                          car.vehicle.undrivenTireRadiusIn * f, 1.0 / rate);
        return segmentTimeAnalysis(feet, 1.0 / rate, kMatchDistances, 1);
    };

    // The slip's clock starts after the rollout, the logger's when the car starts to roll: the
    // time after 60 feet is what both see alike.
    TestRecord test;
    ScriptedDialogs dialogs;
    dialogs.expect("This is normal and indicates generally good data", Answer::Yes);
    TimeSlipRequest request;
    request.method = match_method::EtAndSixtyFoot;
    request.slipEt = truth.slipEt;
    request.slipSixtyFoot = truth.slipSixtyFoot;
    request.sampleRate = rate;
    TimeSlipResult r = matchTimeSlip(test, request, analyse, dialogs);
    EXPECT_TRUE(dialogs.done());
    ASSERT_TRUE(r.matched);
    EXPECT_EQ("normal", r.grade);
    EXPECT_NEAR(1.0, r.factor, 0.01);
    // The measured time after 60 ft must land within 0.6 % of the slip's ET.
    EXPECT_NEAR(truth.slipEt - truth.slipSixtyFoot, r.measuredEt - r.measuredSixty,
                0.006 * truth.slipEt);
    EXPECT_EQ(formatNumber(r.factor, "#.000"), test.specs.value(section::RaceDetails, 44));
}

} // namespace
} // namespace kvl
