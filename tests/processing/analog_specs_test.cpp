/*
 * Tests GetAnalogSpecs, which turns a channel's signed 16-bit sample counts into an AnalogColumn
 * of values, a label, calibration coefficients and notices. It is driven by the sensor text, the
 * row, an optional column request such as "Shock Velocity  <step>", a display multiplier and a
 * SensorContext. Across the tests, -99 is a missing sample and stays -99 through the conversion
 * rules these tests exercise. Most tests go through quietly, which also requires that no notice is
 * produced. analogRequestForRow and switchStates are tested as well.
 */
#include "processing/analog_specs.hpp"
#include "support/notice_checks.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kvl {
namespace {

// The row is 1-based and the channel is 0-based, so row 6 becomes channel 6 - 1 = 5.
AnalogRequest request(int row, std::string sensor, std::string name = "Ch") {
    AnalogRequest r;
    r.channel = row - 1;
    r.dataName = std::move(name);
    r.sensorText = std::move(sensor);
    return r;
}

// The column of a conversion that has nothing to tell.
AnalogColumn quietly(std::span<const int16_t> counts, const AnalogRequest& r,
                     SensorContext context) {
    AnalogColumn col = GetAnalogSpecs(counts, r, context);
    // Any notice fails the test, so only conversions meant to succeed silently should go through
    // this helper.
    EXPECT_EQ(Notices{}, col.notices) << r.sensorText;
    return col;
}

TEST(GetAnalogSpecs, MissingSampleStaysMissingInEveryRule) {
    const char* sensors[] = {"Std 0-5 Volts",
                             "Std 0-15 PSI",
                             "Std RTD Air Temp",
                             "Std ORV-CFM 1.2",
                             "Std 150-230 Deg",
                             "Cstm 0-1=0-1 x",
                             "Cstm Table (5v) 1/10 4/40 ",
                             "KV2-AFx A/F Sensor-Gas",
                             "Std Thermocouple [B] (corr: 3)",
                             "Unknown sensor"};
    // The missing markers sit at both ends and in the middle, so each position kind is checked.
    // The counts 500 and 700 must convert to something other than -99.
    const int16_t counts[] = {-99, 500, -99, 700, -99};
    for (const char* sensor : sensors) {
        SensorContext context;
        context.allowCorrection = true;
        AnalogColumn col = quietly(counts, request(6, sensor), context);
        ASSERT_EQ(5u, col.values.size());
        EXPECT_EQ(-99, col.values[0]) << sensor;
        EXPECT_EQ(-99, col.values[2]) << sensor;
        EXPECT_EQ(-99, col.values[4]) << sensor;
        EXPECT_NE(-99, col.values[1]) << sensor;
    }
}

TEST(GetAnalogSpecs, LabelIsTheDataNameAndTheUnits) {
    const int16_t counts[] = {100};
    EXPECT_EQ("Oil PSI", quietly(counts, request(3, "Std 0-70 PSI", "Oil"), {}).label);
    AnalogColumn table = quietly(counts, request(6, "Cstm Table (5v) 1/10 4/40 ", "Fuel"), {});
    EXPECT_TRUE(table.table);
    // A table sensor has no units text, so the label is the data name followed by a blank.
    EXPECT_EQ("Fuel ", table.label);
    ASSERT_EQ(2u, table.tableX.size());
    // The 5 V scale turns the first point, 1 volt, into counts: 1 × 4096 / 5 = 819.2.
    EXPECT_NEAR(819.2, table.tableX[0], 1e-9);
}

TEST(GetAnalogSpecs, DisplayMultiplierScalesTheCoefficientsButNotTheClampMarker) {
    AnalogRequest volts = request(6, "Std 0-5 Volts");
    volts.displayMultiplier = 2;
    const int16_t full[] = {4096};
    AnalogColumn col = quietly(full, volts, {});
    // A full-scale 4096 converts to 5 V, and the multiplier of 2 gives 10. a1 is scaled the same
    // way, to 2 × 5 / 4096.
    EXPECT_NEAR(10, col.values[0], 1e-12);
    EXPECT_NEAR(2 * 5.0 / 4096, col.calibration.a1, 1e-15);

    AnalogRequest sender = request(3, "Std 150-230 Deg");
    sender.displayMultiplier = 2;
    const int16_t counts[] = {119, 120, 801, 2000};
    col = quietly(counts, sender, {});
    // With the multiplier of 2, these values are 2 × 237 and 2 × 248.2. Counts 801 and 2000 give
    // 0, and a2 keeps kClampedSenderMarker unscaled.
    EXPECT_NEAR(474, col.values[0], 1e-9);
    EXPECT_NEAR(496.4, col.values[1], 1e-9);
    EXPECT_EQ(0, col.values[2]);
    EXPECT_EQ(0, col.values[3]);
    EXPECT_EQ(kClampedSenderMarker, col.calibration.a2);

    AnalogRequest table = request(6, "Cstm Table (4096) 0/0 1000/10 ");
    table.displayMultiplier = 3;
    const int16_t mid[] = {500};
    // On the 4096 scale, count 500 lies halfway from 0/0 to 1000/10, giving 5, and the multiplier
    // of 3 makes it 15.
    EXPECT_NEAR(15, quietly(mid, table, {}).values[0], 1e-12);
}

TEST(ShockVelocity, CentralDifferencesWithTheNeighboursOfAMissingSample) {
    AnalogRequest r = request(6, "RF Shock 0-4096=0-2048 in", "RF");
    r.columnRequest = "Shock Velocity  0.01";
    const int16_t counts[] = {100, 110, 130, -99, 170, 200, 240, 250};
    AnalogColumn col = quietly(counts, r, {});
    // The sensor maps 0 to 4096 counts onto 0 to 2048 in, so a1 = 2048 / 4096 = 0.5.
    const double a1 = 0.5;
    // Index 1 uses both neighbours: (130 - 100) / (2 × 0.01) = 1500. Index 4 has a missing sample
    // before it, so it uses only the next one: (200 - 170) / 0.01 = 3000. Index 5 gives (240 -
    // 170) / 0.02 = 3500. The end values repeat their neighbour's value.
    const double expected[] = {a1 * 1500, a1 * 1500, a1 * 1500, -99,
                               a1 * 3000, a1 * 3500, a1 * 2500, a1 * 2500};
    ASSERT_EQ(8u, col.values.size());
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(expected[i], col.values[i], 1e-9) << i;
    EXPECT_EQ("RF in Vel", col.label);
}

// The step here is 0.5 and a1 is 1. Index 4 has a missing sample before it, so it gives (30 - 20)
// / 0.5 = 20. The pair {5, 7} gives (7 - 5) / 0.5 = 4 at both ends, and a single sample gives 0.
TEST(ShockVelocity, MissingRunsAndEndsInventNoVelocity) {
    AnalogRequest r = request(6, "RF Shock 0-4096=0-4096 in");
    r.columnRequest = "Shock Velocity  0.5";
    const int16_t counts[] = {-99, 10, -99, -99, 20, 30, -99};
    AnalogColumn col = quietly(counts, r, {});
    EXPECT_EQ(-99, col.values[0]);
    EXPECT_EQ(-99, col.values[2]);
    EXPECT_EQ(-99, col.values[3]);
    EXPECT_EQ(-99, col.values[6]);
    EXPECT_EQ(-99, col.values[1]); // both neighbours missing: no velocity
    EXPECT_NEAR(20, col.values[4], 1e-12);
    for (double v : col.values)
        EXPECT_TRUE(std::isfinite(v));

    const int16_t single[] = {5};
    EXPECT_EQ(0, quietly(single, r, {}).values[0]);
    const int16_t two[] = {5, 7};
    AnalogColumn pair = quietly(two, r, {});
    EXPECT_NEAR(4, pair.values[0], 1e-12);
    EXPECT_NEAR(4, pair.values[1], 1e-12);
}

TEST(ShockVelocity, OnlyForLinearSensors) {
    AnalogRequest r = request(3, "Std 0-15 PSI");
    r.columnRequest = "Shock Velocity  0.01";
    const int16_t counts[] = {100, 200, 300};
    AnalogColumn col = quietly(counts, r, {});
    // The pressure sensor ignores the velocity request: the value is its plain conversion, and the
    // label has no "Vel".
    EXPECT_NEAR(21.8 - 3.72 + 0.1663, col.values[0], 1e-9);
    EXPECT_EQ("Ch PSI", col.label);
}

TEST(GetAnalogSpecs, ReportsItsFirstFailureWithItsTaggedNotice) {
    AnalogRequest r = request(6, "RF Shock 0-4096=0-4096 in");
    // With a single blank before the step, the request is rejected with error 11, and every value
    // becomes 0.
    r.columnRequest = "Shock Velocity 0.01"; // no period after a double blank
    const int16_t counts[] = {1, 2, 3};
    AnalogColumn col = GetAnalogSpecs(counts, r, {});
    for (double v : col.values)
        EXPECT_EQ(0, v);
    EXPECT_EQ(Notices{{"Error in GetAnalogSpecs Sub. Err = 11"}}, col.notices);

    const int16_t big[] = {0, 2, 3};
    // A span up to 1e308 overflows on conversion and reports error 6, with all values set to 0.
    col = GetAnalogSpecs(big, request(6, "Cstm 0-1=0-1e308 x"), {});
    EXPECT_EQ(0, col.values[0]);
    EXPECT_EQ(0, col.values[1]);
    EXPECT_EQ(0, col.values[2]);
    EXPECT_EQ(Notices{{"Error in GetAnalogSpecs Sub. Err = 6"}}, col.notices);
}

TEST(SwitchState, PositiveOpensNegativeClosesZeroHolds) {
    const struct {
        std::vector<int16_t> counts;
        std::vector<double> states;
    } cases[] = {
        {{0, 0, 5, 0, 0, -3, 0, -99, 0, 4, 0}, {100, 100, 0, 0, 0, 100, 100, 100, 100, 0, 0}},
        {{0, -1, 0, 2}, {0, 100, 100, 0}},
        {{0, 0, 0}, {0, 0, 0}},
        {{-99, 0, -2, 0, -99}, {0, 0, 100, 100, 0}},
        {{}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.states, switchStates(c.counts));

    AnalogRequest r = request(3, "Trans Brake");
    r.switchState = true;
    const int16_t counts[] = {0, 1, 0, -1};
    AnalogColumn col = quietly(counts, r, {});
    EXPECT_TRUE(col.switchColumn);
    // The counts 0, 1, 0, -1 give 100 before the opening, 0 through the opening and the following
    // 0, and 100 after the closing.
    EXPECT_EQ((std::vector<double>{100, 0, 0, 100}), col.values);
}

TEST(GetAnalogSpecs, DataRowFourIsBlankForLowKindCodes) {
    const int16_t counts[] = {500, -99};
    AnalogRequest r = request(4, "Std 0-5 Volts");
    EXPECT_NEAR(2.5, quietly(counts, r, {}).values[0], 1e-12);
    r.kindCode = 4;
    EXPECT_NEAR(2.5, quietly(counts, r, {}).values[0], 1e-12);
    r.kindCode = 3;
    // Kind code 3 on row 4 blanks the whole column to 0, including the missing sample.
    EXPECT_EQ((std::vector<double>{0, 0}), quietly(counts, r, {}).values);
    r.channel = -4; // the sign of the channel number does not matter
    r.kindCode = 4;
    EXPECT_EQ(-99, quietly(counts, r, {}).values[1]);
}

// channels[7] belongs to row 7, and so to channel 6. A row with no table entry gives an empty
// sensor text.
TEST(GetAnalogSpecs, TakesTheRowsTextsFromTheChannelTable) {
    TestRecord test;
    test.channels[7] = {2, 1, "Oil Press", "Std 0-5 Volts"};
    AnalogRequest r = analogRequestForRow(test, 7);
    EXPECT_EQ(6, r.channel);
    EXPECT_EQ(7, r.dataRow());
    EXPECT_EQ("Oil Press", r.dataName);
    EXPECT_EQ("Std 0-5 Volts", r.sensorText);
    EXPECT_EQ("", analogRequestForRow(test, 400).sensorText);
}

} // namespace
} // namespace kvl

namespace kvl {
namespace {

// Each damaged text is tried on rows 3, 6 and 13, and row 13 uses the second-generation layout.
// Extreme counts must give finite values, -99 must stay -99, and no notice may be produced.
TEST(GetAnalogSpecs, DamagedSensorTextsGiveFiniteValuesWithoutAMessage) {
    const char* texts[] = {"",
                           "(",
                           ")",
                           "((//))",
                           "Cstm",
                           "Cstm 1-",
                           "Cstm -",
                           "Cstm 1-2(",
                           "Cstm 1-2()=",
                           "Cstm 1-2(5)=3",
                           "/",
                           "Cstm Table (",
                           "Cstm Table ()",
                           "Cstm Table (5v) /",
                           "Cstm Table (5v) 1/",
                           "Cstm Table (5v) /1 ",
                           "Cstm Table (10v) 1/1 1/2 1/3 ",
                           "Std 0-",
                           "Std RTD ",
                           "Std RTD PSI",
                           "Fuel Flow (x",
                           "Other RPM (x)",
                           "KV2-AFx ",
                           " [",
                           "[A]",
                           "Std Thermocouple [A",
                           "Std Thermocouple ()",
                           ") Accel",
                           ") Accel (inver",
                           "Std ORV-CFM",
                           "Std ORV-CFM 9e9",
                           "PSI MSI600",
                           " PSI MSI600",
                           "Std 0-99999999 Volts",
                           "x (corr: ",
                           "x (corr: )",
                           "RF Shock"};
    const int16_t counts[] = {-32768, -99, 0, 1, 819, 4095, 32767};
    for (const char* text : texts)
        for (int row : {3, 6, 13}) {
            AnalogRequest r = request(row, text, "Analog 1");
            SensorContext context;
            context.allowCorrection = true;
            context.secondGenLayout = row == 13 ? 1 : 0;
            AnalogColumn col = quietly(counts, r, context);
            for (double v : col.values)
                EXPECT_TRUE(std::isfinite(v)) << text << " row " << row;
            EXPECT_EQ(-99, col.values[1]) << text << " row " << row;
        }
}

} // namespace
} // namespace kvl
