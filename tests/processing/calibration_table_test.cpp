/*
 * Tests custom calibration tables. They have a text form "Cstm Table (scale) x/y x/y " with up to
 * ten points kept as typed strings, and TableConverter turns counts into values by linear
 * interpolation between the points, clamped at the table's ends. The scale tag decides how point x
 * values map to counts: 5v multiplies volts by 4096 / 5 = 819.2. One converter keeps its current
 * segment between calls, and its results must match a fresh converter's. The KV2 air/fuel sensor
 * gets a built-in table whose scale depends on the data name.
 */
#include "processing/calibration_table.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kvl {
namespace {

TEST(CalibrationTableText, RoundTripsTheTagAndThePointsAsTyped) {
    CalibrationTable table{TableScale::Volts5, {{"0.5", "0"}, {"4.5", "100"}}};
    // Each point is followed by a blank, including the last one.
    EXPECT_EQ("Cstm Table (5v) 0.5/0 4.5/100 ", calibrationTableText(table));
    EXPECT_EQ(table, parseCalibrationTable(calibrationTableText(table)));

    for (TableScale scale : {TableScale::Volts10, TableScale::Counts1000, TableScale::Counts4096}) {
        CalibrationTable t{scale, {{"-1", "-20.5"}, {"2", "3e2"}, {"3.25", "7"}}};
        EXPECT_EQ(t, parseCalibrationTable(calibrationTableText(t)));
    }
}

TEST(CalibrationTableText, StopsAtTheFirstEmptyEntryAndAtTenPoints) {
    // Writing stops at the first point with an empty x, so the point 3/4 after the gap is dropped.
    CalibrationTable gap{TableScale::Volts10, {{"1", "2"}, {"", "5"}, {"3", "4"}}};
    EXPECT_EQ("Cstm Table (10v) 1/2 ", calibrationTableText(gap));

    std::string text = "Cstm Table (4096) ";
    for (int i = 0; i < 12; ++i)
        text += std::to_string(i * 100) + "/" + std::to_string(i) + " ";
    // Twelve points are written, but only the first ten are read, so the last one kept is 900/9.
    CalibrationTable read = parseCalibrationTable(text);
    ASSERT_EQ(10u, read.points.size());
    EXPECT_EQ("900", read.points[9].x);
    EXPECT_EQ(TableScale::Counts4096, read.scale);
}

TEST(CalibrationTableText, WithoutBothParenthesesTheTableIsInCounts) {
    CalibrationTable read = parseCalibrationTable("Cstm Table 100/0 900/50");
    EXPECT_EQ(TableScale::Counts, read.scale);
    ASSERT_EQ(2u, read.points.size());
    EXPECT_EQ("50", read.points[1].y);
    // An opening parenthesis that is never closed yields no points.
    EXPECT_TRUE(parseCalibrationTable("Cstm Table (5v").points.empty());
    EXPECT_TRUE(parseCalibrationTable("").points.empty());
}

TEST(TableConverter, FiveVoltTableInterpolatesAndClampsAtBothEnds) {
    TableConverter t = TableConverter::forSensor("Cstm Table (5v) 1/10 4/40 ", "Oil");
    const struct {
        int16_t count;
        double value;
    } cases[] = {{0, 10},
                 {819, 10},
                 {-5, 10},
                 {2048, 25},
                 {1638, 10 + 818.8 * 30 / 2457.6},
                 {3276, 39.990234375},
                 {3277, 40},
                 {4095, 40},
                 {32767, 40},
                 {-32768, 10}};
    for (const auto& c : cases)
        EXPECT_NEAR(c.value, t.convert(c.count), 1e-9) << c.count;
    EXPECT_EQ(-99, t.convert(-99));
}

TEST(TableConverter, KeepingTheSegmentGivesTheSameValuesAsAFreshConverter) {
    const char* text = "Cstm Table (4096) 0/0 100/50 200/60 400/100 1000/0 ";
    TableConverter running = TableConverter::forSensor(text, "X");
    // The samples jump back and forth across segments, including -99 and values outside the table,
    // so any stale segment kept by the running converter would show as a mismatch.
    const int16_t samples[] = {50, 950, 150, 5, 999, 1000, 300, -99, 210, 0, 2000, 150, -3};
    for (int16_t c : samples) {
        TableConverter fresh = TableConverter::forSensor(text, "X");
        EXPECT_DOUBLE_EQ(fresh.convert(c), running.convert(c)) << c;
    }
}

TEST(TableConverter, DegenerateTablesGiveDefinedValues) {
    TableConverter one = TableConverter::forSensor("Cstm Table (4096) 500/7 ", "X");
    EXPECT_EQ(7, one.convert(0));
    EXPECT_EQ(7, one.convert(4000));
    EXPECT_EQ(-99, one.convert(-99));
    TableConverter none = TableConverter::forSensor("Cstm Table (4096) ", "X");
    EXPECT_EQ(0, none.convert(100));
    // Equal x values: a step, never a division by zero.
    TableConverter step =
        TableConverter::forSensor("Cstm Table (4096) 0/0 100/10 100/20 200/30 ", "X");
    for (int16_t c : {int16_t(0), int16_t(99), int16_t(100), int16_t(101), int16_t(250)})
        EXPECT_TRUE(std::isfinite(step.convert(c))) << c;
    // With two points at x = 100, the value there is 20, that of the later point.
    EXPECT_NEAR(20, step.convert(100), 1e-12);
    // Unsorted points end the walk too.
    TableConverter unsorted =
        TableConverter::forSensor("Cstm Table (4096) 500/5 0/0 900/9 100/1 ", "X");
    for (int16_t c : {int16_t(50), int16_t(600), int16_t(-10), int16_t(5000), int16_t(300)})
        EXPECT_TRUE(std::isfinite(unsorted.convert(c))) << c;
}

TEST(TableConverter, MultipliesEveryOutputOnce) {
    // Count 500 on the 1000-count scale interpolates to 5, and 2.5 × 5 = 12.5.
    TableConverter t = TableConverter::forSensor("Cstm Table (1000) 0/0 1000/10 ", "X", 2.5);
    EXPECT_NEAR(12.5, t.convert(500), 1e-12);
    EXPECT_NEAR(25, t.convert(1000), 1e-12);
}

TEST(TableConverter, WideBandAirFuelTableFollowsTheChannelScale) {
    TableConverter kv2 = TableConverter::forSensor("KV2-AFx A/F Sensor-Gas", "AFR");
    EXPECT_NEAR(8.5, kv2.convert(0), 1e-12);
    EXPECT_NEAR(14.35, kv2.convert(static_cast<int16_t>(std::lround(1.95 * 819.2))), 0.01);
    EXPECT_NEAR(25, kv2.convert(4096), 1e-12);
    // Count 3000 lies in the segment from 2048 to 4096 and gives 20.5 + 4.5 × (3000 - 2048) /
    // 2048.
    EXPECT_NEAR(20.5 + 4.5 * (3000 - 2048) / 2048.0, kv2.convert(3000), 1e-9);

    // A data name other than "AFR" selects a different scale, where count 1000 already reaches 25.
    TableConverter first = TableConverter::forSensor("KV2-AFx A/F Sensor-Gas", "Analog 2");
    EXPECT_NEAR(13, first.convert(320), 1e-12);
    EXPECT_NEAR(25, first.convert(1000), 1e-12);
    EXPECT_TRUE(isTableSensor("KV2-AFx A/F Sensor-Gas"));
    EXPECT_FALSE(isTableSensor("KV2-AFG A/F Gauge-Gas"));
    EXPECT_TRUE(isTableSensor("Cstm Table (5v) 1/2 "));
}

} // namespace
} // namespace kvl
