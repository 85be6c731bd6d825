/*
 * Tests run detection, first end to end and then detector by detector. The parameterised suite
 * opens each shipped example in its own application type, runs determineRuns and compares the runs
 * with the example's truth file of passes, pulls or laps. Made-up traces then drive findDragRuns,
 * lapsFromMarker, lapsFromTimer, customPieces, findPulls, FILTERFORLAP and lapsFromPeaks directly.
 * The remaining tests take determineRuns through scripted dialogs: a bad data type, beacon counts,
 * an unused lap timer, the fastest-lap question, the beacon prompt and recordings with nothing to
 * find. Traces keep a placeholder at index 0 so sample n is element n, lying at (n − 1) × period
 * seconds.
 */
#include "library/test_reading.hpp"
#include "processing/run_detection.hpp"

#include "base/text.hpp"
#include "formats/raw_data.hpp"
#include "formats/spec_numbers.hpp"
#include "library/config_file.hpp"
#include "support/examples.hpp"
#include "support/raw_fixtures.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace kvl {
namespace {

using testing::truthNumbers;

using testing::ScriptedDialogs;
using testing::WorkspaceFixture;

// --- The examples against their truth -------------------------------------------------------

// The numbers following "key": inside the array `section` of a truth file, in order.
struct Example {
    // The example to open, and the source determineRuns must report for it.
    const char* name;
    RunSource source;
};

// Each Example becomes its own instance of the test below.
class ExampleTruth : public ::testing::TestWithParam<Example> {};

TEST_P(ExampleTruth, DetectedRunsHoldTheTruePassesPullsAndLaps) {
    const std::string name = GetParam().name;
    const ApplicationType type = testing::exampleType(name);
    WorkspaceFixture f(type);
    f.dialogs.allowAny();
    const std::string json = testing::exampleTruth(name);
    const std::string cfg = testing::copyExample(f.home.path(), name);
    // The config is read from a copy in the fixture's home, so the LAP file written by detection
    // lands there for runCountOf to read back.
    ASSERT_TRUE(readConfigFile(f.ws, ConfigKind::Test, ReadPurpose::Open, cfg).ok());
    TestRecord& test = f.ws.current;
    ASSERT_TRUE(openRawHeader(test, f.dialogs, rawDataPath(test)));

    DetectOptions options;
    options.typicalLap = 0; // every example has its beacons
    DetectResult r = determineRuns(test, f.ws.preferences, type, f.dialogs, options);
    EXPECT_EQ(GetParam().source, r.source);
    // Written, with a LAP run count that matches, shows the runs were saved as well as found.
    EXPECT_TRUE(r.written);
    EXPECT_EQ(r.runCount, runCountOf(f.home.file(name + ".LAP")));
    const double rate = runSampleRate(test.rawHeader);
    const double T = 1 / rate;
    // Sample 1 is at 0 s; at 100 samples per second sample 301 lies at 3.0 s.
    auto timeOf = [&](int32_t sample) { return (sample - 1) * T; };
    const auto& runs = test.runs.runs;
    // Second-generation runs carry one begin column, first-generation ones one per recorded
    // channel.
    const std::size_t columns =
        test.rawHeader.secondGeneration ? 1 : static_cast<std::size_t>(test.rawHeader.v1.Channels);
    for (const RunSpan& run : runs)
        ASSERT_EQ(columns, run.beginSample.size());

    const std::vector<double> launches = truthNumbers(json, "passes", "launchTime");
    const std::vector<double> finishes = truthNumbers(json, "passes", "finishTime");
    const std::vector<double> pullStarts = truthNumbers(json, "pulls", "startTime");
    const std::vector<double> pullEnds = truthNumbers(json, "pulls", "endTime");
    const std::vector<double> lapTimes = truthNumbers(json, "laps", "lapTime");
    const std::vector<double> beacons = truthNumbers(json, "laps", "beaconTime");
    // Whichever truth array the example has decides the checks: passes first, then pulls, then
    // laps.
    if (!launches.empty()) {
        ASSERT_EQ(launches.size(), runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const double begin = timeOf(runs[i].beginSample[0]);
            const double end = timeOf(runs[i].endSample[0]);
            // The begin lies 2 s before the launch, later by at most the launch margin (0.5 s).
            EXPECT_GE(begin, launches[i] - 2 - T) << name << " run " << i + 1;
            EXPECT_LE(begin, launches[i] - 2 + 0.5 + T) << name << " run " << i + 1;
            EXPECT_GE(end, finishes[i]) << name << " run " << i + 1;
            // In memory the written duration has become the length from the start time.
            EXPECT_NEAR(end - begin - runs[i].startTime, runs[i].endTime, 1e-9);
        }
    } else if (!pullStarts.empty()) {
        ASSERT_EQ(pullStarts.size(), runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            // Pulls must start and end within 0.25 s of their truth.
            EXPECT_NEAR(pullStarts[i], timeOf(runs[i].beginSample[0]), 0.25) << name;
            EXPECT_NEAR(pullEnds[i], timeOf(runs[i].endSample[0]), 0.25) << name;
        }
    } else {
        ASSERT_EQ(lapTimes.size(), runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            // A lap's endTime is its lap time and its begin falls on the beacon, each within one
            // sample period.
            EXPECT_NEAR(lapTimes[i], runs[i].endTime, T) << name << " lap " << i + 1;
            EXPECT_NEAR(beacons[i], timeOf(runs[i].beginSample[0]), T) << name << " lap " << i + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleTruth,
                         ::testing::Values(Example{"KV1 Quarter Mile", RunSource::Drag},
                                           Example{"KV1 Three Passes", RunSource::TransBrake},
                                           Example{"KV1 Road Course", RunSource::LapMarker},
                                           Example{"KV2 Quarter Mile", RunSource::Drag},
                                           Example{"KV2 Road Course", RunSource::LapTimer},
                                           Example{"KV2 Accel Pull", RunSource::Pulls},
                                           Example{"QB2 Quarter Mile", RunSource::Drag},
                                           Example{"EZ Pull", RunSource::Pulls}),
                         [](const ::testing::TestParamInfo<Example>& info) {
                             // gtest parameter names may hold only letters, digits and
                             // underscores, so spaces become underscores, e.g. KV1_Quarter_Mile.
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

} // namespace
} // namespace kvl

namespace kvl {
namespace {

// --- Drag passes on made-up traces ----------------------------------------------------------

// A wheel at rest (`rest`, 0 or the first generation's -99) for `before` s, accelerating evenly
// to `top` RPM over `accel` s, then braking to rest over 4 s; `after` s at rest close it.
Trace dragTrace(double before, double accel, int32_t top, double after, int rate = 100,
                int32_t rest = 0) {
    // The placeholder element keeps sample n at index n.
    Trace t{0};
    auto add = [&](double seconds, auto value) {
        // Each segment has round(seconds × rate) samples with f running from 0 up to, but not
        // including, 1: 10 s at 100 per second is 1000 samples.
        const int n = static_cast<int>(std::lround(seconds * rate));
        for (int i = 0; i < n; ++i)
            t.push_back(value(static_cast<double>(i) / n));
    };
    add(before, [&](double) { return rest; });
    // The climb starts at 1 rather than 0 and stops just short of top. Braking starts at top and
    // ends near zero: 3000 / 400 = 7.5 → 7 for 4 s at 100.
    add(accel, [&](double f) { return static_cast<int32_t>(1 + (top - 1) * f); });
    add(4, [&](double f) { return static_cast<int32_t>(top * (1 - f)); });
    add(after, [&](double) { return rest; });
    return t;
}

TEST(DragRuns, APassIsFoundWithItsBeginTwoSecondsBeforeTheLaunchAndItsEndAfterTheSlowing) {
    for (int32_t rest : {0, -99}) {
        // 3 s rest, 10 s climb to 3000, 4 s braking and 3 s rest: 1 + 300 + 1000 + 400 + 300 =
        // 2001 elements.
        const Trace t = dragTrace(3, 10, 3000, 3, 100, rest);
        DragParams p;
        p.mphPerRpm = 0.04;
        std::vector<RunSpan> runs = findDragRuns(t, Trace{0}, p);
        ASSERT_EQ(1u, runs.size()) << rest;
        // The wheel turns from sample 302 on; the launch margin puts the launch after it.
        const int32_t begin = runs[0].beginSample[0];
        // The 2 s lead is 200 samples at 100 per second, so begin falls between 115 and 151, and
        // startTime reports that lead as −2.
        EXPECT_GE(begin, 301 - 200 + 14);
        EXPECT_LE(begin, 301 - 200 + 50);
        EXPECT_EQ(-2, runs[0].startTime);
        // Slowing is seen within 5 samples of the top (sample 1301), the end half a second on.
        const int32_t end = runs[0].endSample[0];
        // The end must land between samples 1331 and 1387.
        EXPECT_GE(end, 1301 + 30);
        EXPECT_LE(end, 1301 + 5 + 30 + 50 + 1);
        // endTime is the span from begin to end at 0.01 s per sample.
        EXPECT_NEAR((end - begin) * 0.01, runs[0].endTime, 1e-9);
    }
}

TEST(DragRuns, ABeginBeforeTheRecordingIsClippedToTheFirstSample) {
    // With only 0.5 s of rest the 2 s lead would reach before sample 1, so begin is clipped there.
    const Trace t = dragTrace(0.5, 10, 3000, 3);
    DragParams p;
    p.mphPerRpm = 0.04;
    std::vector<RunSpan> runs = findDragRuns(t, Trace{0}, p);
    ASSERT_EQ(1u, runs.size());
    EXPECT_EQ(1, runs[0].beginSample[0]);
    // Sample 1 lies as far before the launch as the data reach.
    EXPECT_GT(runs[0].startTime, -2);
    EXPECT_LT(runs[0].startTime, -0.5);
}

TEST(DragRuns, TheMinimumEtPreferenceDropsShortPassesAndSetsTheShortestRun) {
    // A preference of 1 or 14 gives itself plus 4.5 s, while 0 gives 1 s.
    EXPECT_EQ(1.0, minimumRunTime(0));
    EXPECT_EQ(5.5, minimumRunTime(1));
    EXPECT_EQ(18.5, minimumRunTime(14));
    const Trace t = dragTrace(3, 10, 3000, 3);
    DragParams p;
    p.mphPerRpm = 0.04;
    p.minRunTime = minimumRunTime(14); // the pass slows after 10 s
    // A minimum of 18.5 s is longer than this pass, so none is kept.
    EXPECT_TRUE(findDragRuns(t, Trace{0}, p).empty());
    p.minRunTime = minimumRunTime(5);
    EXPECT_EQ(1u, findDragRuns(t, Trace{0}, p).size());
}

TEST(DragRuns, SeveralPassesAreFoundInOrderWithoutOverlap) {
    Trace t = dragTrace(3, 10, 3000, 3);
    const Trace more = dragTrace(5, 9, 2800, 6);
    // Skipping the second trace's placeholder keeps the sample numbering continuous.
    t.insert(t.end(), more.begin() + 1, more.end());
    DragParams p;
    p.mphPerRpm = 0.04;
    std::vector<RunSpan> runs = findDragRuns(t, Trace{0}, p);
    ASSERT_EQ(2u, runs.size());
    // The first pass must end before the second begins.
    EXPECT_LT(runs[0].endSample[0], runs[1].beginSample[0]);
}

TEST(DragRuns, ATransBrakeMarkStartsThePassWithoutMargin) {
    Trace drive = dragTrace(3, 10, 3000, 3);
    Trace marker(drive.size(), 0);
    marker[301] = 50; // released within sample 301
    DragParams p;
    p.transBrake = true;
    std::vector<RunSpan> runs = findDragRuns(drive, marker, p);
    ASSERT_EQ(1u, runs.size());
    // The mark at 301 less the 200-sample lead gives 101, with no launch margin added.
    EXPECT_EQ(101, runs[0].beginSample[0]);
    // A second mark too soon after the first drops the first candidate, and the car was
    // already rolling at the second one.
    marker[350] = 50;
    EXPECT_TRUE(findDragRuns(drive, marker, p).empty());
}

TEST(DragRuns, AnEngineTraceEndsThePassWhenItHasFallenBelowHalfItsLevel) {
    // The engine idles at 900 and the mark comes from the trans brake.
    Trace engine = dragTrace(3, 10, 7000, 3);
    for (std::size_t i = 0; i < engine.size(); ++i)
        engine[i] = std::max(engine[i], i >= 250 && i <= 1301 ? 4000 : 900); // staged high
    // The loop raised the placeholder to 900; resetting it to 0 matches the other traces.
    engine[0] = 0;
    Trace marker(engine.size(), 0);
    marker[301] = 1;
    DragParams p;
    p.transBrake = true;
    p.engineTrace = true;
    std::vector<RunSpan> runs = findDragRuns(engine, marker, p);
    ASSERT_EQ(1u, runs.size());
    // Below 3500 from sample 1502 on, and one second earlier too from 1602 on.
    EXPECT_GE(runs[0].endSample[0], 1602 + 29);
    EXPECT_LE(runs[0].endSample[0], 1602 + 30 + 50 + 1);
}

TEST(DragRuns, BadRecordingsGiveNoPassAndNoHang) {
    DragParams p;
    p.mphPerRpm = 0.04;
    // Empty, placeholder only, two samples, all 0, all −99 and a constant 3000: none holds a pass
    // without a trans brake, and used as their own mark row they give at most one.
    const std::vector<Trace> traces = {Trace{},        Trace{0},         Trace{0, 5},
                                       Trace(5000, 0), Trace(5000, -99), Trace(5000, 3000)};
    for (const Trace& t : traces) {
        EXPECT_TRUE(findDragRuns(t, Trace{0}, p).empty()) << t.size();
        p.transBrake = true;
        EXPECT_TRUE(findDragRuns(t, t, p).size() <= 1) << t.size();
        p.transBrake = false;
    }
    // A trans-brake row of noise: at most one pass per mark, never more than the table holds.
    Trace drive = dragTrace(3, 10, 3000, 3);
    Trace noise(drive.size(), 0);
    // A mark of 7 on every third sample.
    for (std::size_t i = 1; i < noise.size(); i += 3)
        noise[i] = 7;
    p.transBrake = true;
    EXPECT_LE(findDragRuns(drive, noise, p).size(), static_cast<std::size_t>(kMaxRuns));
}

// --- Laps ------------------------------------------------------------------------------------

TEST(LapMarker, PassesMakeLapsWithTheirTimeInsideTheSample) {
    Trace m(10001, 0);
    m[1001] = 2500; // 0.25 s into sample 1001
    m[1250] = 10;   // 2.49 s later: the same pass
    m[8001] = 500;
    m[9501] = -99; // missing, no pass
    std::vector<RunSpan> laps = lapsFromMarker(m, 0.01);
    ASSERT_EQ(1u, laps.size());
    EXPECT_EQ(1001, laps[0].beginSample[0]);
    EXPECT_EQ(8001, laps[0].endSample[0]);
    // Each mark value adds value / 10000 s inside its sample: 7000 samples are 70 s, plus 0.05 for
    // the 500 at the finish, minus 0.25 for the 2500 at the start.
    EXPECT_NEAR(70.0 + 0.05 - 0.25, laps[0].endTime, 1e-9);
    // Laps start at time 0.
    EXPECT_EQ(0, laps[0].startTime);
}

TEST(LapMarker, TheMajorityPolarityIsUsedAndALoadStepIsScaledBack) {
    Trace m(4001, 0);
    m[100] = -1;
    m[1100] = -1;
    m[1500] = 3; // a positive pass of the other polarity
    m[2100] = -1;
    // The −1 marks outnumber the single +3, which is ignored. With the last argument 2, the marks
    // at 100 and 1100 come back as samples 199 and 2199 (2s − 1), and the lap lasts (2199 − 199) ×
    // 0.02 = 40 s.
    std::vector<RunSpan> laps = lapsFromMarker(m, 0.02, 2);
    ASSERT_EQ(2u, laps.size());
    EXPECT_EQ(199, laps[0].beginSample[0]);
    EXPECT_EQ(2199, laps[0].endSample[0]);
    EXPECT_NEAR(40.0, laps[0].endTime, 1e-9);
    // A row of −99 or no trace at all gives no lap.
    EXPECT_TRUE(lapsFromMarker(Trace(4001, -99), 0.02).empty());
    EXPECT_TRUE(lapsFromMarker(Trace{}, 0.02).empty());
}

TEST(LapTimer, StampsCloseLapsAndIntermediateBeaconsAreSkipped) {
    const std::vector<float> stamps = {10.0f, 40.0f, 70.5f, 100.0f, 131.0f};
    // With 0 as the third argument each pair of stamps is a lap: 10 s at 0.005 s per sample is
    // sample 10 / 0.005 + 1 = 2001, and 40 s is sample 8001.
    std::vector<RunSpan> laps = lapsFromTimer(stamps, 0.005, 0, 100000);
    ASSERT_EQ(4u, laps.size());
    EXPECT_EQ(2001, laps[0].beginSample[0]);
    EXPECT_EQ(8001, laps[0].endSample[0]);
    EXPECT_NEAR(30.0, laps[0].endTime, 1e-6);
    // With 2, every second stamp closes a lap: 10 → 70.5 and 70.5 → 131, each 60.5 s, the second
    // starting at 70.5 / 0.005 + 1 = 14101.
    laps = lapsFromTimer(stamps, 0.005, 2, 100000);
    ASSERT_EQ(2u, laps.size());
    EXPECT_NEAR(60.5, laps[0].endTime, 1e-5);
    EXPECT_NEAR(60.5, laps[1].endTime, 1e-5);
    EXPECT_EQ(14101, laps[1].beginSample[0]);
    // A stamp beyond the recording stays on its last sample; none or one stamp gives no lap.
    laps = lapsFromTimer({-1.0f, 1e9f}, 0.005, 0, 500);
    ASSERT_EQ(1u, laps.size());
    EXPECT_EQ(1, laps[0].beginSample[0]);
    EXPECT_EQ(500, laps[0].endSample[0]);
    EXPECT_TRUE(lapsFromTimer({5.0f}, 0.005, 0, 500).empty());
}

TEST(CustomPieces, LongRecordingsAreCutIntoFiveMinutePieces) {
    struct Case {
        int32_t samples;
        std::vector<double> ends;
    };
    const std::vector<Case> cases = {
        {70000, {300, 600, 700}}, {65000, {300, 650}}, {10000, {100}}, {60000, {600}}};
    for (const Case& c : cases) {
        // At 0.01 s per sample, 70000 samples are 700 s and come back as pieces ending at 300, 600
        // and 700 s. 65000 give 300 and 650, while 10000 and 60000 stay single pieces.
        std::vector<RunSpan> pieces = customPieces(c.samples, 0.01);
        ASSERT_EQ(c.ends.size(), pieces.size()) << c.samples;
        double start = 0;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(start, pieces[i].startTime);
            EXPECT_NEAR(c.ends[i], pieces[i].endTime, 1e-9);
            // A piece starting at t s begins at sample round(t × 100) + 1 and ends at round(end ×
            // 100), so 300 s ends at 30000 and the next begins at 30001.
            EXPECT_EQ(static_cast<int32_t>(std::lround(start * 100)) + 1, pieces[i].beginSample[0]);
            EXPECT_EQ(static_cast<int32_t>(std::lround(c.ends[i] * 100)), pieces[i].endSample[0]);
            start = c.ends[i];
        }
    }
    // No samples give no piece, a single sample one.
    EXPECT_TRUE(customPieces(0, 0.01).empty());
    EXPECT_EQ(1u, customPieces(1, 0.01).size());
}

TEST(Peaks, PullsRunFromTheStartOfTheAccelerationToTheirPeak) {
    // Two pulls at 100 samples per second: 2500 steady, rising 500 RPM/s for 7 s, dropping back.
    Trace t{0};
    for (int pull = 0; pull < 2; ++pull) {
        // Per pull: elements 1–300 steady near 2500, 301–1000 climbing 5 per sample, then 200
        // falling from 6000; the second pull is the same shifted by 1200.
        for (int i = 0; i < 300; ++i)
            t.push_back(2500 + i / 30);
        for (int i = 0; i < 700; ++i)
            t.push_back(2510 + 5 * i);
        for (int i = 0; i < 200; ++i)
            t.push_back(6000 - 17 * i);
    }
    std::vector<RunSpan> pulls = findPulls(t, Trace{}, 0.01);
    ASSERT_EQ(2u, pulls.size());
    EXPECT_NEAR(301, pulls[0].beginSample[0], 6);
    // Each pull ends on its last climbing sample, 1000 and 2200.
    EXPECT_EQ(1000, pulls[0].endSample[0]);
    EXPECT_NEAR(1501, pulls[1].beginSample[0], 6);
    EXPECT_EQ(2200, pulls[1].endSample[0]);
    // A WOT switch marks the start where it closed.
    Trace wot(t.size(), 0);
    // The switch is closed from 320 to 1000, so the first pull begins at 320 instead of near 301.
    for (int i = 320; i <= 1000; ++i)
        wot[static_cast<std::size_t>(i)] = 1;
    pulls = findPulls(t, wot, 0.01);
    ASSERT_EQ(2u, pulls.size());
    EXPECT_EQ(320, pulls[0].beginSample[0]);
    // A steady idle or an all-missing trace gives no pull.
    EXPECT_TRUE(findPulls(Trace(3000, 900), Trace{}, 0.01).empty());
    EXPECT_TRUE(findPulls(Trace(3000, -99), Trace{}, 0.01).empty());
}

TEST(LapFilter, HeldValuesAfterADropOutAreClearedAndTheTraceSmoothed) {
    Trace t = {5, 3000, 3000, 0, 2000, 2000, 2000, 3100, 3000, 3000, 3000, 3000};
    FILTERFORLAP(t);
    // The value 5 at index 0 is cleared to 0.
    EXPECT_EQ(0, t[0]);
    EXPECT_EQ(0, t[4]); // 2000 held after the drop to 0
    EXPECT_EQ(0, t[5]);
    EXPECT_EQ(0, t[6]);
    // Element 9 becomes the mean of elements 7–11: (3100 + 4 × 3000) / 5 = 3020.
    EXPECT_EQ((3100 + 3000 * 4) / 5, t[9]);
    Trace missing(20, 600);
    missing[10] = -99;
    FILTERFORLAP(missing);
    // A −99 marks its neighbours 9 and 11 missing too, while element 14 keeps 600.
    EXPECT_EQ(-99, missing[9]);
    EXPECT_EQ(-99, missing[11]);
    EXPECT_EQ(600, missing[14]);
}

TEST(LapPattern, PeaksSpacedLikeTheTypicalLapBecomeLaps) {
    // Each 60 s lap has one long straight (peak 6000) and one short one (peak 4500).
    Trace t{0};
    const int rate = 10;
    for (int lap = 0; lap < 6; ++lap)
        for (int i = 0; i < 60 * rate; ++i) {
            double s = static_cast<double>(i) / rate;
            // Each 60 s lap climbs from 3000 to 6000 in 20 s and falls back in 10 s, then climbs
            // to 4500 in 15 s and falls back in the last 15 s, at 10 samples per second.
            double v = s < 20   ? 3000 + 150 * s
                       : s < 30 ? 6000 - 300 * (s - 20)
                       : s < 45 ? 3000 + 100 * (s - 30)
                                : 4500 - 100 * (s - 45);
            t.push_back(static_cast<int32_t>(v));
        }
    std::vector<RunSpan> laps = lapsFromPeaks(t, 1.0 / rate, 60);
    // At least four of the six laps must be found, each within 0.2 s of 60 s.
    ASSERT_GE(laps.size(), 4u);
    for (const RunSpan& lap : laps)
        EXPECT_NEAR(60, lap.endTime, 0.2);
    // A flat trace has no peaks and so no laps.
    EXPECT_TRUE(lapsFromPeaks(Trace(6000, 3000), 0.1, 60).empty());
}

// --- The whole detection on a test ----------------------------------------------------------

// An example opened in the application type it was written by.
struct ExampleTest {
    // f comes before test in declaration order, so the workspace exists when test binds to its
    // current record.
    WorkspaceFixture f;
    TestRecord& test = f.ws.current;
    std::vector<double> lapTimes; // of its truth
    explicit ExampleTest(const std::string& name) : f(testing::exampleType(name)) {
        // The truth lap times are kept for the tests that compare timer laps.
        lapTimes = truthNumbers(testing::exampleTruth(name), "laps", "lapTime");
        readConfigFile(f.ws, ConfigKind::Test, ReadPurpose::Open,
                       testing::copyExample(f.home.path(), name));
        openRawHeader(test, f.dialogs, rawDataPath(test));
    }
};

TEST(DetermineRuns, AWrongDataTypeBecomesCustomWithItsMessage) {
    ExampleTest e("KV2 Quarter Mile");
    // Data type 9 is refused: determineRuns says so once, falls back to Custom with one run and
    // writes "4" into the spec.
    e.test.setSpecValue(section::TestConditions, 7, "9");
    e.f.dialogs.expectExactly("The CRITICAL 'Type of Run' spec was not set correctly, and will "
                              "therefore be set to 'Custom'.");
    DetectResult r =
        determineRuns(e.test, e.f.ws.preferences, ApplicationType::DragRacing, e.f.dialogs);
    EXPECT_EQ(RunSource::Custom, r.source);
    EXPECT_EQ(1, r.runCount);
    EXPECT_EQ("4", e.test.specValue(section::TestConditions, 7));
    EXPECT_TRUE(e.f.dialogs.done());
}

TEST(DetermineRuns, BeaconCountTwoHalvesTheTimerLaps) {
    ExampleTest e("KV2 Road Course");
    e.f.dialogs.allowAny();
    DetectOptions o;
    o.beaconCount = 2;
    // With two beacons a lap spans two beacon intervals, so the first run lasts the first two
    // truth laps together, within 0.01 s.
    DetectResult r =
        determineRuns(e.test, e.f.ws.preferences, ApplicationType::DragRacing, e.f.dialogs, o);
    EXPECT_EQ(RunSource::LapTimer, r.source);
    ASSERT_GE(r.runCount, 1);
    ASSERT_GE(e.lapTimes.size(), 2u);
    EXPECT_NEAR(e.lapTimes[0] + e.lapTimes[1], e.test.runs.runs[0].endTime, 0.01);
}

TEST(DetermineRuns, AnUnusedTimerLeadsToTheRpmPatternAndItsQuestion) {
    ExampleTest e("KV2 Road Course");
    // Marking timer channel 30 unused leaves no timer, so detection turns to the RPM pattern and
    // asks for a typical lap time.
    e.test.channels[30].sensorCalibration = "Not Being Used";
    e.test.channels[30].used = 0;
    // 9 s is outside 10–500 and is refused once; then 71 s is taken.
    e.f.dialogs.expect("No Lap Timer signals were found.")
        .expectInput("Enter the typical lap time for this data set.", "9")
        .expectExactly("Enter a typical lap time in seconds between 10 and 500 seconds.")
        .expectInput("Enter the typical lap time for this data set.", "71");
    DetectResult r =
        determineRuns(e.test, e.f.ws.preferences, ApplicationType::DragRacing, e.f.dialogs);
    EXPECT_TRUE(e.f.dialogs.done());
    EXPECT_EQ(RunSource::RpmPattern, r.source);
    ASSERT_GE(r.runCount, 2);
    for (const RunSpan& lap : e.test.runs.runs)
        EXPECT_NEAR(71.419, lap.endTime, 0.5);
}

TEST(DetermineRuns, AnEmptyLapAnswerLeavesOneCustomPiece) {
    ExampleTest e("KV2 Road Course");
    e.test.channels[30].used = 0;
    // With the answer empty, no lap pattern is searched for and the result is one Custom piece.
    e.f.dialogs.expect("No Lap Timer signals were found.")
        .expectInput("Enter the typical lap time for this data set.", "");
    DetectResult r =
        determineRuns(e.test, e.f.ws.preferences, ApplicationType::DragRacing, e.f.dialogs);
    EXPECT_EQ(RunSource::Custom, r.source);
    EXPECT_EQ(1, r.runCount); // 323 s: one piece
}

TEST(DetermineRuns, AUsedTimerWithoutLapsIsReported) {
    ExampleTest e("KV2 Road Course");
    // Channel 31 takes channel 30's settings and 30 is switched off, so the timer is looked for on
    // channel 31, named Timer Channel 2 in the message.
    e.test.channels[31] = e.test.channels[30];
    e.test.channels[30].used = 0;
    e.f.dialogs.expectExactly("You've asked for a Lap Timer to be used on Timer Channel 2, but "
                              "no laps have been recorded on that channel.");
    DetectOptions o;
    // With typicalLap 0 the script holds only the message, and done() confirms no lap-time
    // question followed.
    o.typicalLap = 0;
    DetectResult r =
        determineRuns(e.test, e.f.ws.preferences, ApplicationType::DragRacing, e.f.dialogs, o);
    EXPECT_TRUE(e.f.dialogs.done());
    EXPECT_EQ(RunSource::Custom, r.source);
}

} // namespace
} // namespace kvl

namespace kvl {
namespace {

TEST(FastestLap, TheRoadRaceBuildOffersTheFastestLapWhenItDiffers) {
    ExampleTest e("KV2 Road Course");
    ASSERT_FALSE(e.lapTimes.empty());
    // The expected text is the fastest truth lap formatted "####.##", as shown in the question.
    const std::string fastest =
        formatNumber(*std::min_element(e.lapTimes.begin(), e.lapTimes.end()), "####.##");
    e.f.dialogs.expectExactly("Do you want the 'Fastest Lap' time for this run in 'Test "
                              "Conditions' set to:\n\n    " +
                                  fastest + "\n\nIt is currently set to:\n\n    (blank)",
                              Answer::Yes, "Set 'Fastest Lap' Time to " + fastest + " ?");
    // Blanking the spec first makes the question show "(blank)" as its current value.
    e.test.setSpecValue(section::TestConditions, test_spec::FastestLap, "");
    determineRuns(e.test, e.f.ws.preferences, ApplicationType::RoadRacing, e.f.dialogs);
    EXPECT_TRUE(e.f.dialogs.done());
    EXPECT_EQ(fastest, e.test.specValue(section::TestConditions, test_spec::FastestLap));
    // The same time again asks nothing; the drag build never asks.
    determineRuns(e.test, e.f.ws.preferences, ApplicationType::RoadRacing, e.f.dialogs);
    // A value of 70 set by hand survives detection in the drag build.
    e.test.setSpecValue(section::TestConditions, test_spec::FastestLap, "70");
    determineRuns(e.test, e.f.ws.preferences, ApplicationType::DragRacing, e.f.dialogs);
    EXPECT_EQ("70", e.test.specValue(section::TestConditions, test_spec::FastestLap));
}

TEST(BeaconMenu, AskUntilTwoToSixOrCancelled) {
    ScriptedDialogs d;
    // "7" is out of range and "2.5" is refused too, each with the same message; " 4 " is read as 4
    // despite its spaces.
    d.expectInput("How many beacons were on the track (enter a number between 2 and 6)?", "7")
        .expectExactly("Enter a number from 2 to 6, or click on Cancel to stop this process.")
        .expectInput("How many beacons", "2.5")
        .expect("Enter a number from 2 to 6")
        .expectInput("How many beacons", " 4 ");
    EXPECT_EQ(4, askBeaconCount(d));
    // Cancelling, with no text, and an empty answer both return no value.
    d.expectInput("How many beacons", std::nullopt);
    EXPECT_FALSE(askBeaconCount(d).has_value());
    d.expectInput("How many beacons", "");
    EXPECT_FALSE(askBeaconCount(d).has_value());
    EXPECT_TRUE(d.done());
}

} // namespace
} // namespace kvl

namespace kvl {
namespace {

// Three data types meet four recordings with nothing to detect; each must end in one written
// Custom piece from sample 1 to the last sample.
TEST(DetermineRuns, BadRecordingsFallBackToOnePieceInEveryMode) {
    struct Case {
        const char* what;
        testing::Samples engine, shaft;
    };
    const std::vector<Case> cases = {
        {"all zeros", testing::Samples(3000, 0), testing::Samples(3000, 0)},
        {"a single sample", {3000}, {0}},
        {"-99 everywhere", testing::Samples(3000, -99), testing::Samples(3000, -99)},
        {"RPM stuck after a drop-out",
         [] {
             testing::Samples e(3000, 4000);
             for (std::size_t i = 100; i < 110; ++i)
                 e[i] = 0;
             return e;
         }(),
         testing::Samples(3000, 1200)},
    };
    for (int type : {data_type::DragRuns, data_type::CircleTrack, data_type::Accel}) {
        for (const Case& c : cases) {
            WorkspaceFixture f;
            TestRecord& t = f.ws.current;
            // The DAT is written beside Bad.CFG under the same name, where rawDataPath looks for
            // it.
            t.testPath = f.home.file("Bad.CFG");
            t.setSpecValue(section::Logger, 0, "2");
            t.setSpecValue(section::TestConditions, 7, std::to_string(type));
            t.channels[1] = {0, 1, "EngRPM", "8 Cylinder,  4 Stroke"};
            t.channels[2] = {1, 1, "Driveshaft", "Driveshaft RPM, 2 Magnets"};
            DatHeaderV2 h = testing::secondGenHeader(0, 100);
            testing::SecondGenSlots slots;
            // Engine and driveshaft go into the first two rpm slots of a second-generation file.
            slots.rpm = {c.engine, c.shaft};
            testing::writeBytes(f.home.file("Bad.DAT"), testing::secondGenFile(h, slots));
            ASSERT_TRUE(openRawHeader(t, f.dialogs, rawDataPath(t)));
            f.dialogs.allowAny();
            DetectOptions o;
            // A typical lap of 60 s is supplied for the modes that need one.
            o.typicalLap = 60;
            DetectResult r =
                determineRuns(t, f.ws.preferences, ApplicationType::DragRacing, f.dialogs, o);
            EXPECT_EQ(RunSource::Custom, r.source) << c.what << " type " << type;
            ASSERT_EQ(1, r.runCount) << c.what;
            EXPECT_EQ(1, t.runs.runs[0].beginSample[0]);
            // endSample equals the number of samples: 3000, or 1 for the single-sample case.
            EXPECT_EQ(static_cast<int32_t>(c.engine.size()), t.runs.runs[0].endSample[0]);
            EXPECT_TRUE(r.written);
        }
    }
}

} // namespace
} // namespace kvl
