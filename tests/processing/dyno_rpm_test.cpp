/*
 * Checks ConvSingleDynoRPM, which works out a ratio from the dyno type and drive specs, along with
 * its inverse, its inverse square, an engine multiplier and a power constant. When asked to
 * convert, it also rewrites the engine row (row 1) from the dyno row through that ratio. Rows
 * built by rowsWith fill the engine row with 111, so any sample left alone shows as 111. `quietly`
 * adds the check that no notice came back. Bad row numbers and over-limit results arrive as
 * notices in the result, not as failures.
 */
#include "processing/dyno_rpm.hpp"
#include "support/notice_checks.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

// A conversion that has nothing to tell.
DynoRatio quietly(SampleRows& rows, bool convert, int dynoRow, int count,
                  const DynoRatioInputs& in) {
    DynoRatio r = ConvSingleDynoRPM(rows, convert, dynoRow, count, in);
    // Any notice fails the calling test, yet the result is still returned so its fields can be
    // checked.
    EXPECT_EQ(Notices{}, r.notices);
    return r;
}

// Eight rows; row 1 gets one 111 per dyno sample, and a dynoRow of 1 replaces that filler with the
// dyno values themselves.
SampleRows rowsWith(int dynoRow, std::vector<int16_t> dyno) {
    SampleRows rows(8);
    rows[1].assign(dyno.size(), 111);
    rows[static_cast<std::size_t>(dynoRow)] = std::move(dyno);
    return rows;
}

TEST(ConvSingleDynoRPM, EngineWithClutchRewritesTheEngineRowThroughTheGearRatio) {
    SampleRows rows = rowsWith(2, {3000, -99, 1500, 0});
    DynoRatioInputs in;
    in.dynoType = 1;
    in.dynoGearRatio = 2;
    DynoRatio r = quietly(rows, true, 2, 4, in);
    // Gear ratio 2 gives inverse 1/2, square 1/4 and power constant 5252 / 2 = 2626; the tests
    // below show 5252 at a ratio of 1.
    EXPECT_EQ(2, r.ratio);
    EXPECT_EQ(2, r.engineMultiplier);
    EXPECT_EQ(0.5, r.inverseRatio);
    EXPECT_EQ(0.25, r.inverseSquare);
    EXPECT_EQ(2626, r.powerConstant);
    EXPECT_TRUE(r.engineRewritten);
    // Each dyno sample is doubled: 3000 → 6000, 1500 → 3000, and 0 stays 0.
    EXPECT_EQ((std::vector<int16_t>{6000, 111, 3000, 0}),
              rows[1]); // -99 leaves the engine as it was
}

// The chassis cases give 3.5 × 1.5 × 20 / 25 = 4.2. A zero among those values or the trailing true
// gives 1, and a clutch type with no gear ratio gives 0.
TEST(ConvSingleDynoRPM, RatiosByDynoType) {
    const struct {
        const char* name;
        DynoRatioInputs in;
        double ratio;
    } cases[] = {
        {"direct drive", {0, 3}, 1},
        {"no clutch", {2, 1.5}, 1.5},
        {"chassis", {3, 0, 20, 25, 3.5, 1.5}, 3.5 * 1.5 * 20 / 25},
        {"chassis, no engine rpm", {4, 0, 20, 25, 3.5, 1.5}, 3.5 * 1.5 * 20 / 25},
        {"chassis, torque at the rollers", {3, 0, 20, 25, 3.5, 1.5, true}, 1},
        {"chassis, a spec missing", {3, 0, 20, 0, 3.5, 1.5}, 1},
        {"clutch, no gear ratio", {1, 0}, 0},
    };
    for (const auto& c : cases) {
        // No conversion and a count of 0, so empty rows are enough when only the ratio matters.
        SampleRows rows;
        EXPECT_NEAR(c.ratio, quietly(rows, false, 2, 0, c.in).ratio, 1e-12) << c.name;
    }
}

TEST(ConvSingleDynoRPM, ZeroRatioConvertsAsOne) {
    SampleRows rows = rowsWith(3, {2000});
    DynoRatioInputs in;
    in.dynoType = 1;
    DynoRatio r = quietly(rows, true, 3, 1, in);
    // The clutch type without a gear ratio yields 0 in the table above, but when converting it is
    // reported as 1 and 2000 stays 2000.
    EXPECT_EQ(1, r.ratio);
    EXPECT_EQ(5252, r.powerConstant);
    EXPECT_EQ(2000, rows[1][0]);
}

TEST(ConvSingleDynoRPM, EngineOrAnalogDynoRowRewritesNothing) {
    DynoRatioInputs in;
    in.dynoType = 2;
    in.dynoGearRatio = 2;
    // For a dyno row of 1, 6 or 7 the inverse values still follow gear ratio 2, while the
    // multiplier stays 1, the constant 5252, and row 1 keeps its 1000.
    for (int row : {1, 6, 7}) {
        SampleRows rows = rowsWith(row, {1000});
        // rowsWith leaves 111 in row 1 for rows 6 and 7; setting 1000 makes the three cases start
        // alike.
        rows[1] = {1000};
        DynoRatio r = quietly(rows, true, row, 1, in);
        EXPECT_EQ(1, r.engineMultiplier) << row;
        EXPECT_EQ(0.5, r.inverseRatio) << row;
        EXPECT_EQ(0.25, r.inverseSquare) << row;
        EXPECT_EQ(5252, r.powerConstant) << row;
        EXPECT_FALSE(r.engineRewritten) << row;
        EXPECT_EQ(1000, rows[1][0]) << row;
    }
    // Flagged on the engine channel: the engine row is rewritten from itself.
    in.dynoRpmOnEngine = true;
    SampleRows rows = rowsWith(1, {1000});
    DynoRatio r = quietly(rows, true, 1, 1, in);
    // The sample doubles to 2000, yet the reported multiplier stays 1 and the constant 5252.
    EXPECT_EQ(1, r.engineMultiplier);
    EXPECT_EQ(5252, r.powerConstant);
    EXPECT_EQ(2000, rows[1][0]);
}

TEST(ConvSingleDynoRPM, LimitsTheRewrittenRpmAndWarnsOnce) {
    SampleRows rows = rowsWith(2, {20000, 16000, 30000, -99});
    DynoRatioInputs in;
    in.dynoType = 1;
    in.dynoGearRatio = 2;
    const DynoRatio r = ConvSingleDynoRPM(rows, true, 2, 4, in);
    // Doubling gives 40000, 32000 and 60000: the two above the limit become kMaxConvertedRpm,
    // 32000 is kept, and -99 leaves 111.
    EXPECT_EQ((std::vector<int16_t>{kMaxConvertedRpm, 32000, kMaxConvertedRpm, 111}), rows[1]);
    // Two samples over the limit, one notice.
    EXPECT_TRUE(testing::noticesContain(
        r.notices, {"has produced calculated Engine RPMs greater than 32,000"}));
}

TEST(ConvSingleDynoRPM, HalfRateAndAlreadyConverted) {
    DynoRatioInputs in;
    in.dynoType = 1;
    in.dynoGearRatio = 3;
    in.halfRateRewrite = true;
    SampleRows rows = rowsWith(2, {1000});
    // 1000 × 3 = 3000, halved by halfRateRewrite to 1500.
    quietly(rows, true, 2, 1, in);
    EXPECT_EQ(1500, rows[1][0]);
    in.engineAlreadyConverted = true;
    rows = rowsWith(2, {1000});
    DynoRatio r = quietly(rows, true, 2, 1, in);
    // With engineAlreadyConverted the row stays at 111, but the multiplier is still reported as 3.
    EXPECT_EQ(111, rows[1][0]);
    EXPECT_EQ(3, r.engineMultiplier);
}

TEST(ConvSingleDynoRPM, MissingDynoRowAndShortRowsAreReported) {
    DynoRatioInputs in;
    in.dynoType = 1;
    in.dynoGearRatio = 2;
    const Notices shortRows{{"Error in ConvSingleDynoRPM 9 Subscript out of range"}};
    {
        // A dynoRow of 0 adds a hint about the Dyno Wheel RPM channel to the error and leaves the
        // engine row untouched.
        SampleRows rows = rowsWith(2, {1000});
        EXPECT_EQ(Notices{{"Error in ConvSingleDynoRPM 9 Subscript out of range\n\nYou have "
                           "requested that Engine RPM be calculated from Dyno Wheel RPM, but it "
                           "appears you have not set one of the Korvalog channels to a Dyno "
                           "Wheel RPM."}},
                  ConvSingleDynoRPM(rows, true, 0, 1, in).notices);
        EXPECT_EQ(111, rows[1][0]);
    }
    {
        SampleRows rows = rowsWith(2, {1000, 1000});
        // A count of 5 over two samples still converts both, to 2000 each, and reports the short
        // rows.
        EXPECT_EQ(shortRows, ConvSingleDynoRPM(rows, true, 2, 5, in).notices);
        EXPECT_EQ((std::vector<int16_t>{2000, 2000}), rows[1]);
    }
    {
        SampleRows rows(2);
        // Only two rows exist, so dynoRow 3 is out of range.
        EXPECT_EQ(shortRows, ConvSingleDynoRPM(rows, true, 3, 5, in).notices);
    }
}

} // namespace
} // namespace kvl
