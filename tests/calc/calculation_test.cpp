// The calculation engine on small hand-made tests whose every sample is known, and on the
// synthesized examples against the truth of the model that made them.

#include "calc/calculation.hpp"
#include "library/test_reading.hpp"

#include "calc/power_columns.hpp"
#include "calc/segment_times.hpp"
#include "calc/time_slip.hpp"

#include "base/text.hpp"
#include "formats/raw_data.hpp"
#include "formats/run_table.hpp"
#include "library/config_file.hpp"
#include "support/examples.hpp"
#include "support/raw_fixtures.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace kvl {
namespace {

using testing::WorkspaceFixture;

// Samples per second in the synthesized raw file: the default 300 samples last 3 s, and rows on a
// time graph are 0.01 s apart.
constexpr int kRate = 100;

// A Korvalog II test of constant readings: RPM rows 1-3 (engine, rear drive wheel, front wheel)
// and analog rows 6 and 7 (lateral and longitudinal accelerometers, 4096 counts, -5 + c/409.6 g).
struct MiniTest {
    // Holds the workspace, its home directory and the dialog expectations. The constructor fills
    // them and table() calculates from them.
    WorkspaceFixture f;
    // Path of the test configuration in the fixture home. The raw data and run table are written
    // beside it as Mini.DAT and Mini.LAP.
    std::string cfg;

    // The defaults describe a moving car: 3000 engine RPM, 2000 drive and 1800 front wheel RPM,
    // 0.6 g lateral and 0.8 g longitudinal, over 300 samples, with both wheel channels present.
    struct Readings {
        int16_t engine = 3000, drive = 2000, front = 1800;
        double lateralG = 0.6, longG = 0.8;
        bool hasFront = true, hasDrive = true;
        int samples = 300;
    };

    // Builds the test in the workspace's current record, then writes Mini.DAT, Mini.LAP and
    // Mini.CFG in that order, expecting each write to succeed. Radii are written with "0.###", so
    // 10.8 stays "10.8" and 0 becomes "0".
    explicit MiniTest(const Readings& r, double rearRadius = 10.8, double frontRadius = 12) {
        TestRecord& t = f.ws.current;
        cfg = f.home.file("Mini.CFG");
        t.testPath = cfg;
        t.setSpecValue(section::Logger, 0, std::to_string(logger_type::KorvalogII));
        // Vehicle slot 0 is the weight that a later test zeroes, and slot 1 is the drive ratio of
        // 1. Slots 2 and 3 are the rear and front tire radii.
        t.setSpecValue(section::Vehicle, 0, "3000");
        t.setSpecValue(section::Vehicle, 1, "1");
        t.setSpecValue(section::Vehicle, 2, formatNumber(rearRadius, "0.###"));
        t.setSpecValue(section::Vehicle, 3, formatNumber(frontRadius, "0.###"));
        // Fills the channel row at that index with its kind, the constant 1, a display name and a
        // sensor text.
        auto channel = [&t](int row, ChannelKind kind, std::string name, std::string sensor) {
            t.channels[static_cast<std::size_t>(row)] = {static_cast<int>(kind), 1, std::move(name),
                                                         std::move(sensor)};
        };
        channel(1, ChannelKind::EngineRpm, "Engine", "8 Cylinder, 4 Stroke");
        // Only the channel table is changed when a wheel is left out. Its RPM row is still written
        // to the raw file below.
        if (r.hasDrive)
            channel(2, ChannelKind::Frequency, "Rear Wheel", "Rear Wheel RPM, 1 Magnets");
        if (r.hasFront)
            channel(3, ChannelKind::Frequency, "Front Wheel", "Front Wheel RPM, 1 Magnets");
        channel(6, ChannelKind::Analog, "Lat Accel", "L/R (lat) Accel");
        channel(7, ChannelKind::Analog, "Long Accel", "F/B (long) Accel");

        // Turns g into analog counts by inverting -5 + c/409.6: 0.6 g gives lround(5.6 * 409.6) =
        // lround(2293.76) = 2294 counts.
        auto counts = [](double g) { return static_cast<int16_t>(std::lround((g + 5) * 409.6)); };
        const auto n = static_cast<std::size_t>(r.samples);
        RawHeader header;
        // Marks the raw header as second generation and fills its v2 part for the sample rate
        // kRate.
        header.secondGeneration = true;
        header.v2 = testing::secondGenHeader(0, kRate);
        RawChannelData data;
        // All three RPM rows and both analog rows hold the same value in every sample, so any row
        // away from the ends reads the plain constant.
        data.rpm = {std::vector<int16_t>(n, r.engine), std::vector<int16_t>(n, r.drive),
                    std::vector<int16_t>(n, r.front)};
        data.analog = {std::vector<int16_t>(n, counts(r.lateralG)),
                       std::vector<int16_t>(n, counts(r.longG))};
        EXPECT_TRUE(writeRawDataFile(f.home.file("Mini.DAT"), header, data));
        t.rawHeader = header;
        RunTable runs;
        // A single run covers the whole recording, lasting samples / kRate seconds, 3 s by
        // default.
        runs.runs.push_back({0, r.samples / double(kRate), {1}, {r.samples}});
        EXPECT_EQ(0, writeRunTable(runs, f.home.file("Mini.LAP")));
        EXPECT_TRUE(writeConfigFile(f.ws, ConfigKind::Test, WriteMode::ChosenPath, cfg));
    }

    // Runs one calculation on the built test with display multipliers off, so columns hold
    // unscaled values. A failed calculation fails the test through EXPECT_TRUE, and the table is
    // returned either way. Column 0 is the x axis, so the first requested type lands in column 1.
    OutputTable table(std::vector<DataTypeChoice> types, std::string run = "All",
                      RequestKind kind = RequestKind::Graph) {
        OutputRequest request;
        request.kind = kind;
        request.run = std::move(run);
        request.dataTypes = std::move(types);
        request.multipliersOff = true;
        OutputTable t;
        EXPECT_TRUE(calculateOutput(f.ws, request, t));
        return t;
    }
};

// The readings of a column away from its first and last rows.
double middle(const OutputTable& t, int column) {
    // at() throws on a column or row out of range instead of reading past it. With 300 rows this
    // reads row 150.
    return t.values.at(static_cast<std::size_t>(column))
        .at(static_cast<std::size_t>(t.rowCount / 2));
}

TEST(OutputTable, RowCapacityFollowsTheColumnCount) {
    // Nine columns and two columns give 60000 divided by the count (6666 and 30000), but a single
    // column stops at 20000.
    EXPECT_EQ(6666, maxRowsFor(9));
    EXPECT_EQ(30000, maxRowsFor(2));
    EXPECT_EQ(20000, maxRowsFor(1));
}

TEST(OutputTable, DisplayMultipliersAreRescaledUntilOneColumnReadsOne) {
    struct Case {
        std::vector<int> exponents;
        bool off;
        std::vector<double> expected;
    };
    // Each entry is a power of ten per column. With multipliers on, {1, 2} are divided down by 10
    // to {1, 10}, and {-1, -2} are scaled by the largest to {1, 0.1}. A set that already holds 0,
    // or that has one value above and one below, keeps its values. Turning multipliers off makes
    // every one 1.
    const std::vector<Case> cases = {
        {{1, 2}, false, {1, 10}},
        {{-1, -2}, false, {1, 0.1}}, // by the largest when all are below 1
        {{0, 2, -1}, false, {1, 100, 0.1}},
        {{1, 2}, true, {1, 1}},
        {{-2, 3}, false, {0.01, 1000}}, // one above and one below 1: left alone
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, displayMultipliers(c.exponents, c.off));
}

TEST(OutputTable, LabelsFollowTheUnitsAndTheReportAveraging) {
    MiniTest mini({});
    // Preference value 1 switches torque and power to metric, which shows in the labels as Nm and
    // kW.
    mini.f.ws.preferences.values[pref::TorqueOutput] = 1; // Nm and kW
    OutputRequest request;
    request.kind = RequestKind::Report;
    request.averaging = averaging::Maximum;
    request.increment = 1;
    // In a report the middle number sets the column multiplier: exponents 1, 0 and -3 give 10, 1
    // and 0.001, while the Time column gets 1.
    request.dataTypes = {{"Tq Corrected", 1, 16}, {"Corr HP", 0, 17}, {"Engine RPM", -3, 1}};
    OutputTable t;
    ASSERT_TRUE(PREPMAKEOUT(mini.f.ws, request, t));
    EXPECT_EQ(
        (std::vector<std::string>{"Time", "Nm Corrected, Max", "Corr kW, Max", "Engine RPM, Max"}),
        t.label);
    EXPECT_EQ((std::vector<double>{1, 10, 1, 0.001}), t.multiplier);
    // 15000 is 60000 divided by the four columns, time included, the same rule the capacity test
    // shows.
    EXPECT_EQ(15000, t.maxRows);
}

TEST(OutputTable, MissingOrEmptyFilesMakeNoOutput) {
    {
        MiniTest mini({});
        // Each block builds its own test, so a missing data file, a recording of zero samples and
        // a data file cut to 50 bytes are checked on their own.
        std::filesystem::remove(mini.f.home.file("Mini.DAT"));
        mini.f.dialogs.expect("Not Found.  Results not available.");
        OutputRequest request;
        request.dataTypes = {{"Engine RPM", 0, 1}};
        OutputTable t;
        EXPECT_FALSE(calculateOutput(mini.f.ws, request, t));
    }
    {
        MiniTest::Readings none;
        none.samples = 0;
        MiniTest mini(none);
        mini.f.dialogs.expect("Appears to be empty.  Results not available.");
        OutputRequest request;
        request.dataTypes = {{"Engine RPM", 0, 1}};
        OutputTable t;
        EXPECT_FALSE(calculateOutput(mini.f.ws, request, t));
    }
    {
        // Shorter than its own header: unreadable, and said so rather than failing silently.
        MiniTest mini({});
        std::filesystem::resize_file(mini.f.home.file("Mini.DAT"), 50);
        // A cut file gets the same message as a recording with no samples.
        mini.f.dialogs.expect("Appears to be empty.  Results not available.");
        OutputRequest request;
        request.dataTypes = {{"Engine RPM", 0, 1}};
        OutputTable t;
        EXPECT_FALSE(calculateOutput(mini.f.ws, request, t));
    }
}

TEST(OutputTable, AMissingRunFileIsMadeOnlyWhenTheUserSaysSo) {
    // Answering No leaves the run file absent and fails the calculation. Yes creates Mini.LAP and
    // lets the calculation go on.
    for (bool yes : {false, true}) {
        MiniTest mini({});
        std::filesystem::remove(mini.f.home.file("Mini.LAP"));
        mini.f.dialogs.expect("Mini's LAP File not found.  Should one be created for it",
                              yes ? Answer::Yes : Answer::No);
        if (yes) mini.f.dialogs.allowAny(); // what run detection tells about the readings
        OutputRequest request;
        request.dataTypes = {{"Engine RPM", 0, 1}};
        OutputTable t;
        EXPECT_EQ(yes, calculateOutput(mini.f.ws, request, t));
        EXPECT_EQ(yes, std::filesystem::exists(mini.f.home.file("Mini.LAP")));
    }
}

TEST(OutputTable, ARunNumberAboveTheRunCountIsReducedAndTold) {
    MiniTest mini({});
    // The request is rewritten in place, so run "5" becomes "1", the only run, and the table
    // reports run 1.
    mini.f.dialogs.expectExactly("5 Lap # reduced to 1.");
    OutputRequest request;
    request.run = "5";
    request.dataTypes = {{"Engine RPM", 0, 1}};
    OutputTable t;
    ASSERT_TRUE(calculateOutput(mini.f.ws, request, t));
    EXPECT_EQ("1", request.run);
    EXPECT_EQ(1, t.runNumber);
}

TEST(Calculation, WheelSlipColumns) {
    struct Case {
        int16_t drive, front;
        int code;
        double expected;
    };
    // No-slip percentage 90: rear tire 10.8 in, front 12 in, drive ratio 1.
    const std::vector<Case> cases = {
        {2000, 1800, 9, 0},  {2000, 1500, 9, 20},   {4000, 1000, 9, 100},  // at most 100
        {2000, 1800, 11, 0}, {2000, 1500, 11, -20}, {4000, 1000, 11, -30}, // at least -30
        {2000, 0, 9, 0},     {2000, 0, 11, 0}, // a stopped undriven wheel
    };
    for (const Case& c : cases) {
        MiniTest::Readings r;
        r.drive = c.drive;
        r.front = c.front;
        MiniTest mini(r);
        OutputTable t = mini.table({{"Slip", 0, c.code}});
        EXPECT_NEAR(c.expected, middle(t, 1), 1e-9)
            << c.drive << "/" << c.front << " code " << c.code;
    }
}

TEST(Calculation, ColumnsWithoutTheirChannelsAreZeroAndTold) {
    MiniTest::Readings r;
    // Without the drive channel, codes 3 and 9 each give their own message and a zero column,
    // while Engine RPM in column 3 still reads 3000.
    r.hasDrive = false;
    MiniTest mini(r);
    mini.f.dialogs.expect("No Drive RPM recorded.  Plot Type #3 not possible.");
    mini.f.dialogs.expect("Incorrect RPMs recorded for Plot Type #9.");
    mini.f.dialogs.allowAny(); // the missing-specs box of the channel roles
    OutputTable t = mini.table({{"Drive RPM", 0, 3}, {"Slip", 0, 9}, {"Engine RPM", 0, 1}});
    ASSERT_GT(t.rowCount, 0);
    EXPECT_EQ(0, middle(t, 1));
    EXPECT_EQ(0, middle(t, 2));
    EXPECT_EQ(3000, middle(t, 3)); // the other columns are still computed
}

// What the kernels hand back reaches the user once per computation, in the order it came up.
TEST(Calculation, KernelNoticesAreShownOnce) {
    {
        // A zero rear radius brings one critical-specs message for the test even though only one
        // of the two columns needs it. done() confirms that no other dialog came up.
        MiniTest mini({}, 0); // no rear tire radius
        mini.f.dialogs.expectExactly(criticalSpecsMessage("Mini.CFG", ApplicationType::DragRacing));
        OutputTable t = mini.table({{"Engine RPM", 0, 1}, {"Vehicle MPH", 0, 4}});
        EXPECT_EQ(3000, middle(t, 1));
        EXPECT_TRUE(mini.f.dialogs.done());
    }
    {
        MiniTest mini({});
        // A calibration whose range overflows a double makes the Lat Accel column zero and gives
        // its error once, and Engine RPM is unaffected.
        mini.f.ws.current.channels[6].sensorCalibration = "Cstm 0-1=0-1e308 x"; // overflows
        mini.f.dialogs.expectExactly("Error in GetAnalogSpecs Sub. Err = 6");
        OutputTable t = mini.table({{"Lat Accel", 0, -5}, {"Engine RPM", 0, 1}});
        EXPECT_EQ(0, middle(t, 1));
        EXPECT_EQ(3000, middle(t, 2));
        EXPECT_TRUE(mini.f.dialogs.done());
    }
    {
        // With neither wheel channel, the vehicle speed message comes first and then the one for
        // code 7, each exactly once.
        MiniTest::Readings r;
        r.hasDrive = false;
        r.hasFront = false;
        MiniTest mini(r);
        mini.f.dialogs.expectExactly(
            "No Undriven Wheel or Drive RPM recorded.  Vehicle Speed is not possible.");
        mini.f.dialogs.expectExactly("No Drive RPM recorded.  Plot Type #7 not possible.");
        OutputTable t = mini.table({{"HP", 0, 7}, {"Engine RPM", 0, 1}});
        EXPECT_EQ(0, middle(t, 1));
        EXPECT_EQ(3000, middle(t, 2));
        EXPECT_TRUE(mini.f.dialogs.done());
    }
}

TEST(Calculation, EveryCodeStaysFiniteWithoutWeightOrTires) {
    MiniTest::Readings r;
    // Weight and both radii are zero and the front wheel is stopped. Each code from 1 to 24 on
    // each of the three x axes, alongside Combined Gs and Slip Ang, must still give only finite
    // values.
    r.front = 0; // a stopped undriven wheel under a spinning drive wheel
    MiniTest mini(r, 0, 0);
    mini.f.ws.current.setSpecValue(section::Vehicle, 0, "0");
    mini.f.dialogs.allowAny();
    for (XAxis xAxis : {XAxis::Time, XAxis::Distance, XAxis::Rpm}) {
        OutputRequest request;
        request.xAxis = xAxis;
        request.run = "1";
        request.filtering = 2;
        for (int code = 1; code <= 24; ++code) {
            request.dataTypes = {{"Code", 0, code}, {"Combined Gs", 0, -5}, {"Slip Ang", 0, 4}};
            OutputTable t;
            ASSERT_TRUE(calculateOutput(mini.f.ws, request, t)) << code;
            for (const auto& column : t.values)
                for (double v : column)
                    ASSERT_TRUE(std::isfinite(v))
                        << "code " << code << " x axis " << static_cast<int>(xAxis);
        }
    }
}

TEST(Calculation, SegmentTimesNeedASegmentListAndARun) {
    MiniTest mini({});
    OutputRequest request;
    request.kind = RequestKind::SegmentTimes;
    request.run = "1";
    OutputTable t;
    // The first call fails for lack of a segment list. After a 60 ft segment is set, the second
    // still fails because the run is "All".
    mini.f.dialogs.expectExactly("No Segments have been set.");
    EXPECT_FALSE(calculateOutput(mini.f.ws, request, t));
    request.run = "All";
    request.segmentDistances = {60};
    mini.f.dialogs.expectExactly("You must select a particular Run (not All Data) for What To "
                                 "Report for a Segment Time Analysis report.");
    EXPECT_FALSE(calculateOutput(mini.f.ws, request, t));
}

TEST(Calculation, LabelDrivenColumns) {
    {
        MiniTest mini({});
        // Lateral (row 6, code -5) and, one code lower, longitudinal (row 7).
        OutputTable t = mini.table({{"Combined Gs", 0, -5}});
        // Counts of 2294 and 2376 read back as 0.6006 and 0.8008 g, whose combined magnitude is
        // about 1.001, within the 0.002 tolerance.
        EXPECT_NEAR(1.0, middle(t, 1), 0.002);
    }
    {
        MiniTest::Readings still;
        still.front = 0;
        still.drive = 0;
        MiniTest mini(still);
        // With both wheels stopped, every row of Ack Steer is checked for zero, not just the
        // middle one.
        OutputTable t = mini.table({{"Ack Steer", 0, 4}});
        for (double v : t.values[1])
            EXPECT_EQ(0, v);
    }
    {
        MiniTest mini({});
        // MiniTest names no channel Steering, so Slip Ang is zero and the message comes up exactly
        // once.
        mini.f.dialogs.expectExactly("No 'Steering' channel found for Slip Angle graph.");
        OutputTable t = mini.table({{"Slip Ang", 0, 4}});
        EXPECT_EQ(0, middle(t, 1));
    }
}

TEST(Calculation, TimeGraphsPlaceRowsOnTheSampleTimes) {
    MiniTest mini({});
    OutputTable t = mini.table({{"Engine RPM", 0, 1}, {"Vehicle MPH", 0, 4}});
    // There is one row per sample: 300 samples at 100 per second give 300 rows, 0.01 s apart.
    EXPECT_EQ(300, t.rowCount);
    EXPECT_DOUBLE_EQ(0.01, t.xIncrement);
    EXPECT_EQ(3000, middle(t, 1));
    // 1800 RPM on a 12-inch front tire.
    EXPECT_NEAR(1800 * 0.68 * 2 * 3.1416 * 12 / 12 / 60, middle(t, 2), 1e-9);
}

TEST(Calculation, ReportRowsAverageTheirIncrement) {
    MiniTest mini({});
    OutputRequest request;
    request.kind = RequestKind::Report;
    // Steps of 0.5 s from 0 to 4 s give 9 rows at 0, 0.5, ... 4. The row at 0.5 s averages
    // constant samples to 3000.
    request.increment = 0.5;
    request.start = 0;
    request.end = 4;
    request.dataTypes = {{"Engine RPM", 0, 1}};
    request.multipliersOff = true;
    OutputTable t;
    ASSERT_TRUE(calculateOutput(mini.f.ws, request, t));
    ASSERT_EQ(9, t.rowCount);
    EXPECT_EQ(3000, t.values[1][1]);
    EXPECT_EQ(0, t.values[1][8]); // 4 s lies past the 3 s recording: no samples
}

// --- The synthesized examples against their truth ---

TEST(CalculationExamples, DistanceOfAPassMatchesTheTrueSegmentTimes) {
    // Each example is copied into the fixture home and opened. Segment distances of 60, 330, 660,
    // 1000 and 1320 ft are then stored in race-details slot 48 before segment times are asked for
    // on run 1.
    for (const char* example : {"KV2 Quarter Mile", "KV1 Quarter Mile", "QB2 Quarter Mile"}) {
        WorkspaceFixture f;
        f.dialogs.allowAny();
        const std::string cfg = testing::copyExample(f.home.path(), example);
        ASSERT_TRUE(readConfigFile(f.ws, ConfigKind::Test, ReadPurpose::Open, cfg).ok());
        f.ws.current.setSpecValue(section::RaceDetails, 48,
                                  segmentListText(std::vector<double>{60, 330, 660, 1000, 1320}));
        OutputRequest request;
        request.kind = RequestKind::SegmentTimes;
        request.run = "1";
        OutputTable t;
        ASSERT_TRUE(calculateOutput(f.ws, request, t)) << example;
        const std::string truth = testing::exampleTruth(example);
        ASSERT_EQ(5, t.rowCount) << example;
        // Row r holds a distance in column 0 and that segment's time in column 1. The truth's pass
        // time at this distance, less the time at the previous one, must match within 0.01 s.
        // Distances are formatted with "0" so they match the truth's keys.
        for (int r = 1; r < 5; ++r) {
            const std::string here = formatNumber(t.values[0][r], "0");
            const std::string before = formatNumber(t.values[0][r - 1], "0");
            EXPECT_NEAR(testing::truthNumbers(truth, "passes", here).at(0) -
                            testing::truthNumbers(truth, "passes", before).at(0),
                        t.values[1][r], 0.01)
                << example << " to " << here << " ft";
        }
    }
}

// A car's acceleration run in Drag Racing and an engine on an inertia dyno in the Dyno type: each
// opened in its own type gives the engine's true curve, and without a message (a dyno without its
// inertia would say so).
TEST(CalculationExamples, AccelerationRunPowerFollowsTheTrueFlywheelCurve) {
    for (const char* example : {"KV2 Accel Pull", "EZ Pull"}) {
        SCOPED_TRACE(example);
        WorkspaceFixture f(testing::exampleType(example));
        const std::string cfg = testing::copyExample(f.home.path(), example);
        ASSERT_TRUE(readConfigFile(f.ws, ConfigKind::Test, ReadPurpose::Open, cfg).ok());
        OutputRequest request;
        request.run = "1";
        request.xAxis = XAxis::Rpm;
        request.multipliersOff = true;
        request.dataTypes = {{"Tq", 0, 6}, {"HP", 0, 7}};
        OutputTable t;
        ASSERT_TRUE(calculateOutput(f.ws, request, t));
        ASSERT_GT(t.rowCount, 20);
        // The truth lists [rpm, value] pairs every 250 RPM of the pull.
        const std::string truth = testing::exampleTruth(example);
        // Both keys are located first. pairs() then reads each list from its key onward.
        const std::size_t torqueAt = truth.find("\"flywheelTorque\"");
        const std::size_t powerAt = truth.find("\"flywheelPower\"");
        ASSERT_NE(std::string::npos, torqueAt);
        auto pairs = [&truth](std::size_t from) {
            std::vector<std::pair<double, double>> out;
            // The first '[' after the key opens the list and is skipped, and "]\n" ends it. Each
            // later '[' before that end begins one pair read by sscanf, and ++at steps past it so
            // the next find moves on.
            std::size_t at = truth.find('[', from) + 1;
            const std::size_t end = truth.find("]\n", at);
            while ((at = truth.find('[', at)) < end) {
                double rpm = 0, value = 0;
                std::sscanf(truth.c_str() + at, "[%lf, %lf]", &rpm, &value);
                out.emplace_back(rpm, value);
                ++at;
            }
            return out;
        };
        const auto torque = pairs(torqueAt), power = pairs(powerAt);
        ASSERT_GT(torque.size(), 8u);
        const double low = torque.front().first, high = torque.back().first;
        int compared = 0;
        for (std::size_t k = 0; k < torque.size(); ++k) {
            const double rpm = torque[k].first;
            // Only 20% to 95% of the truth's RPM span is compared. Each RPM is mapped to its table
            // row by rounding (rpm - xStart) / xIncrement, and the match must be within 2% of the
            // true value.
            if (rpm < low + 0.2 * (high - low) || rpm > low + 0.95 * (high - low)) continue;
            const int row = static_cast<int>(std::lround((rpm - t.xStart) / t.xIncrement));
            ASSERT_GE(row, 0);
            ASSERT_LT(row, t.rowCount);
            EXPECT_NEAR(torque[k].second, t.values[1][row], 0.02 * torque[k].second) << rpm;
            EXPECT_NEAR(power[k].second, t.values[2][row], 0.02 * power[k].second) << rpm;
            ++compared;
        }
        // More than eight compared points are required, so a pull that maps onto too few rows
        // fails instead of passing trivially.
        EXPECT_GT(compared, 8);
    }
}

// The test option kept with a dyno test: the engine's inertia, referred through the gear ratio,
// is added to the dyno's, so every torque sample grows by the ratio of the two inertia factors.
TEST(CalculationExamples, EngineInertiaTestOptionAddsTheEngineToTheDyno) {
    WorkspaceFixture f(ApplicationType::Dyno);
    const std::string cfg = testing::copyExample(f.home.path(), "EZ Pull");
    ASSERT_TRUE(readConfigFile(f.ws, ConfigKind::Test, ReadPurpose::Open, cfg).ok());
    TestRecord& test = f.ws.current;
    ASSERT_EQ(torque_method::Inertia, test.specNumber(section::Dyno, dyno_spec::TorqueMethod));
    // These engine specs give the engine a nonzero inertia, and a gear ratio of 1 is set before
    // the option is toggled.
    for (auto [spec, value] : {std::pair{engine_spec::Bore, "4"},
                               {engine_spec::Stroke, "3.48"},
                               {engine_spec::Cylinders, "8"},
                               {engine_spec::CrankWeight, "50"},
                               {engine_spec::FlywheelWeight, "30"},
                               {engine_spec::FlywheelDiameter, "14"}})
        test.setSpecValue(section::Engine, spec, value);
    test.setSpecValue(section::Dyno, dyno_spec::GearRatio, "1");
    auto torque = [&f](const char* option) {
        f.ws.current.setSpecValue(section::TestConditions, test_spec::EngineInertiaCorrection,
                                  option);
        OutputRequest request;
        request.run = "1";
        request.multipliersOff = true;
        request.dataTypes = {{"Tq", 0, 6}};
        OutputTable t;
        EXPECT_TRUE(calculateOutput(f.ws, request, t));
        return t.values[1];
    };
    // An empty option and a stored "0" must give identical torque, while "1" adds the engine's
    // inertia.
    const std::vector<double> without = torque(""), stored0 = torque("0"), with = torque("1");
    EXPECT_EQ(without, stored0);
    const double total = dynoWheelInertiaOf(test).total;
    // The expected ratio divides the inertia factor with the engine included by the factor of the
    // dyno alone. It must exceed 1.01 so the comparison can tell the two apart.
    const double ratio =
        dynoInertiaFactor(total, true, 1, engineInertiaSpecsOf(test)).value / inertiaFactor(total);
    ASSERT_GT(ratio, 1.01);
    ASSERT_EQ(without.size(), with.size());
    int compared = 0;
    for (std::size_t r = 0; r < with.size(); ++r) {
        // Rows under 10 are skipped, where a quotient of small torques would magnify rounding.
        if (without[r] < 10) continue;
        EXPECT_NEAR(ratio, with[r] / without[r], 1e-6) << r;
        ++compared;
    }
    EXPECT_GT(compared, 20);
}

TEST(CalculationExamples, LapSummaryHasARowPerLap) {
    WorkspaceFixture f(testing::exampleType("KV2 Road Course"));
    f.dialogs.allowAny();
    const std::string cfg = testing::copyExample(f.home.path(), "KV2 Road Course");
    ASSERT_TRUE(readConfigFile(f.ws, ConfigKind::Test, ReadPurpose::Open, cfg).ok());
    OutputRequest request;
    request.kind = RequestKind::LapSummary;
    // With run set to -999, the summary is expected to have one row for each of the example's
    // three laps.
    request.run = "-999";
    request.dataTypes = {{"Engine RPM", -2, 1}, {"Vehicle MPH", 0, 4}};
    OutputTable t;
    ASSERT_TRUE(calculateOutput(f.ws, request, t));
    // Each requested type expands into average, maximum and minimum columns, after the lap number
    // and lap time.
    EXPECT_EQ((std::vector<std::string>{"Lap", "Lap Time", "Engine RPM, avg", "Engine RPM, max",
                                        "Engine RPM, min", "Vehicle MPH, avg", "Vehicle MPH, max",
                                        "Vehicle MPH, min"}),
              t.label);
    ASSERT_EQ(3, t.rowCount);
    const double lapTime =
        testing::truthNumbers(testing::exampleTruth("KV2 Road Course"), "laps", "lapTime").at(0);
    for (int lap = 0; lap < 3; ++lap) {
        EXPECT_EQ(lap + 1, t.values[0][lap]);
        EXPECT_NEAR(lapTime, t.values[1][lap], 0.01);
        for (int c : {2, 5}) {
            // For a type whose average is in column c, the maximum in c + 1 must be at least the
            // average and the minimum in c + 2 at most the average.
            EXPECT_GE(t.values[c + 1][lap], t.values[c][lap]);
            EXPECT_LE(t.values[c + 2][lap], t.values[c][lap]);
            EXPECT_GT(t.values[c + 2][lap], 0); // the car never stops on a lap
        }
    }
}

} // namespace
} // namespace kvl

namespace kvl {
namespace {

// The slip's times count from the end of a 0.96 ft rollout, the logger's from the first
// movement; matching ET less the 60-foot time takes the rollout out of the comparison.
TEST(TimeSlipExamples, APassMatchesItsTimeSlipWithANormalFactor) {
    // The loop covers only the ET and 60-foot matching method.
    for (int method : {match_method::EtAndSixtyFoot}) {
        WorkspaceFixture f;
        const std::string cfg = testing::copyExample(f.home.path(), "KV2 Quarter Mile");
        ASSERT_TRUE(readConfigFile(f.ws, ConfigKind::Test, ReadPurpose::Open, cfg).ok());
        f.ws.preferences.values[pref::MatchTimeSlip] = method;
        ASSERT_TRUE(readRunTable(f.ws.current, f.dialogs));
        // The first run's begin sample is kept so the shift can be checked after the match.
        const int32_t begin = f.ws.current.runs.runs.at(0).beginSample.at(0);
        // Answering Yes keeps the correction. The factor is then stored in race-details slot 44
        // with "#.000", and the run's begin sample moves by sampleShift.
        f.dialogs.expect("Should the program keep the correction", Answer::Yes);
        TimeSlipFactor held;
        const TimeSlipResult r = matchRunToTimeSlip(f.ws, 1, held);
        ASSERT_TRUE(r.matched) << method;
        EXPECT_EQ("normal", r.grade) << method;
        EXPECT_NEAR(1, r.factor, 0.03) << method;
        EXPECT_EQ(r.factor, held.factor);
        // The shifted run and the stored factor are what the next calculations see.
        EXPECT_EQ(formatNumber(r.factor, "#.000"),
                  f.ws.current.specValue(section::RaceDetails, 44));
        ASSERT_TRUE(readRunTable(f.ws.current, f.dialogs));
        // Rereading the run table shows the begin sample moved by exactly sampleShift, and the
        // shift must be nonzero.
        EXPECT_EQ(begin + r.sampleShift, f.ws.current.runs.runs.at(0).beginSample.at(0));
        EXPECT_NE(0, r.sampleShift);
    }
}

} // namespace
} // namespace kvl
