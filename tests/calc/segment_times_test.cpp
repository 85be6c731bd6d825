/*
 * Checks the segment list text, the distance a wheel's RPM trace covers, the segment-time analysis
 * with its relative-power correction, the distance-report targets and the table of readings taken
 * where the run crosses each distance. Distances come in as a cumulative feet trace sampled at a
 * fixed period. Times at a target are interpolated between the two samples around it. Anything
 * that cannot be found reads -99 rather than NaN, and allFinite and quietly are the two helpers
 * the tests share.
 */
#include "calc/segment_times.hpp"
#include "calc/wheel_distance.hpp"

#include "formats/spec_numbers.hpp"
#include "formats/test_record.hpp"
#include "support/notice_checks.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kvl {
namespace {

// Stops at the first NaN or infinite value among the five numeric fields of any row; an empty
// vector of rows passes.
bool allFinite(const std::vector<SegmentTimeRow>& rows) {
    for (const SegmentTimeRow& r : rows)
        for (double v : {r.distance, r.observedDifference, r.observedTotal, r.correctedDifference,
                         r.correctedTotal})
            if (!std::isfinite(v)) return false;
    return true;
}

// The distances of a list that has nothing to tell.
std::vector<double> quietly(std::string_view text) {
    // Fails the current test, naming the text, if reading produced any notice; the parsed
    // distances are returned either way.
    WithNotices<std::vector<double>> list = readSegmentList(text);
    EXPECT_EQ(Notices{}, list.notices) << text;
    return list.value;
}

TEST(SegmentList, ReadsAndWritesTheStoredText) {
    const std::vector<double> feet = {60, 330, 660};
    const std::string text = segmentListText(feet);
    // The stored form puts two spaces before each number and joins the numbers with "  ~  ".
    EXPECT_EQ("  60  ~  330  ~  660", text);
    EXPECT_EQ(feet, quietly(text));
    // Leading blanks, decimal distances, empty fields between tildes and trailing blanks are all
    // accepted, and the empty fields give no distance.
    EXPECT_EQ(std::vector<double>{60.5}, quietly("  60.5"));
    EXPECT_EQ(std::vector<double>({60, 1000}), quietly("60~ ~1000 "));

    // Storing writes the same text under RaceDetails SegmentList and flags the test as changed.
    TestRecord test;
    storeSegmentList(test, feet);
    EXPECT_EQ(text, test.specs.value(section::RaceDetails, race_spec::SegmentList));
    EXPECT_TRUE(test.testChanged);
}

TEST(SegmentList, AnEmptyListSaysSoAndGivesNoSegments) {
    // Blank text, spaces only and a lone separator all count as an empty list.
    for (const char* text : {"", "   ", "  ~  "}) {
        const WithNotices<std::vector<double>> list = readSegmentList(text);
        EXPECT_TRUE(list.value.empty()) << '"' << text << '"';
        EXPECT_EQ(Notices{{"No Segments have been set."}}, list.notices) << '"' << text << '"';
    }
}

TEST(WheelDistance, TrapezoidsOfTheWheelsRevolutions) {
    // 600 RPM on a tire of 12/π·… : 10 revolutions per second of 2·3.1416 ft each.
    const std::vector<int16_t> rpm = {-99, 600, 600, 600};
    // With this radius each revolution is 2·3.1416 ft, so a step of 0.1 s at 600 RPM covers
    // 0.62832 ft.
    std::vector<double> feet = wheelDistance(rpm, 12, 0.1);
    const double perStep = 2 * 3.1416 * 10 * 0.1;
    ASSERT_EQ(4u, feet.size());
    EXPECT_DOUBLE_EQ(0, feet[0]);
    // Trapezoids: the first step averages 0 (the -99) and 600, giving half a step; three steps
    // give 0.5 + 1 + 1 = 2.5 steps.
    EXPECT_NEAR(perStep / 2, feet[1], 1e-12); // from rest: the no-pulse sample reads 0
    EXPECT_NEAR(2.5 * perStep, feet[3], 1e-12);
    // A zero, negative or NaN radius, and a zero period, give a trace of zeros rather than
    // garbage.
    for (double radius : {0.0, -3.0, std::nan("")})
        for (double f : wheelDistance(rpm, radius, 0.1))
            EXPECT_EQ(0, f) << radius;
    for (double f : wheelDistance(rpm, 12, 0.0))
        EXPECT_EQ(0, f);
}

TEST(SegmentTimes, TimesAreInterpolatedAndCorrectedByTheRelativePower) {
    // 10 ft per sample at 0.1 s: 100 ft/s.
    std::vector<double> distance;
    for (int i = 0; i <= 2000; ++i)
        distance.push_back(10.0 * i);
    const std::vector<double> targets = {60, 335, 1000};
    // Worked: 60 ft is sample 6 (0.6 s) and 335 ft falls at 3.35 s, 2.75 s after it. 1000 ft comes
    // at 10 s, which 0.97 corrects to 9.7.
    std::vector<SegmentTimeRow> rows = segmentTimeAnalysis(distance, 0.1, targets, 0.97);
    ASSERT_EQ(3u, rows.size());
    EXPECT_NEAR(0.6, rows[0].observedTotal, 1e-12);
    EXPECT_NEAR(0.6, rows[0].observedDifference, 1e-12);
    EXPECT_NEAR(3.35, rows[1].observedTotal, 1e-12);
    EXPECT_NEAR(2.75, rows[1].observedDifference, 1e-12);
    EXPECT_NEAR(10.0, rows[2].observedTotal, 1e-12);
    EXPECT_NEAR(9.7, rows[2].correctedTotal, 1e-12);
    EXPECT_NEAR(9.7 - 0.97 * 3.35, rows[2].correctedDifference, 1e-12);

    // Staged at the line: the clock starts when the car starts to roll.
    const std::vector<double> staged = {0, 0, 0, 10, 20, 30};
    // The clock starts at the last standing sample, 0.2 s, so 10 ft at 0.3 s reads 0.1 s.
    EXPECT_NEAR(0.2, startOfMovement(staged, 0.1), 1e-12);
    EXPECT_NEAR(0.1, segmentTimeAnalysis(staged, 0.1, std::vector<double>{10}, 1)[0].observedTotal,
                1e-12);

    // One distance, one row.
    EXPECT_EQ(1u, segmentTimeAnalysis(distance, 0.1, std::vector<double>{60}, 1).size());
    EXPECT_TRUE(segmentTimeAnalysis(distance, 0.1, std::vector<double>{}, 1).empty());
}

TEST(SegmentTimes, BadInputGivesMissingRowsNeverNaN) {
    std::vector<double> distance = {0, 10, 20, 30};
    // The targets are out of order: 25 ft comes after 60 ft, so each difference is taken from the
    // row before it in the list.
    const std::vector<double> targets = {20, 60, 25};
    // A target the run never reaches reads -99, and so does the difference after it.
    std::vector<SegmentTimeRow> rows = segmentTimeAnalysis(distance, 0.1, targets, 1);
    ASSERT_EQ(3u, rows.size());
    EXPECT_NEAR(0.2, rows[0].observedTotal, 1e-12);
    EXPECT_EQ(-99, rows[1].observedTotal);
    EXPECT_EQ(-99, rows[1].correctedDifference);
    EXPECT_NEAR(0.25, rows[2].observedTotal, 1e-12);
    EXPECT_EQ(-99, rows[2].observedDifference);
    // No distance at all (a zero tire radius), no period, a relative power that is no number.
    std::vector<double> still(50, 0.0);
    // A wheel that never moves, a zero period and an empty trace each still give one row per
    // target, all finite, with -99 totals.
    for (const auto& r :
         {segmentTimeAnalysis(still, 0.1, targets, 1), segmentTimeAnalysis(distance, 0, targets, 1),
          segmentTimeAnalysis({}, 0.1, targets, 1)}) {
        ASSERT_EQ(3u, r.size());
        EXPECT_TRUE(allFinite(r));
        EXPECT_EQ(-99, r[0].observedTotal);
    }
    // A relative power that is zero, negative, NaN or infinite leaves the corrected total equal to
    // the observed 0.2 s.
    for (double badR : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
        auto r = segmentTimeAnalysis(distance, 0.1, targets, badR);
        EXPECT_TRUE(allFinite(r));
        EXPECT_NEAR(0.2, r[0].correctedTotal, 1e-12) << badR;
    }
    // A stalled wheel: equal distances on both sides of the target.
    std::vector<double> flat = {0, 20, 20, 30};
    // The first sample reaching 20 ft is the one taken, so the flat stretch after it causes no
    // division by zero.
    EXPECT_NEAR(0.1, timeAtDistance(flat, 0.1, 20), 1e-12);
}

TEST(SegmentTimes, DistanceReportTargetsAreBounded) {
    // Targets run from the start to the end inclusive; a zero or negative step gives none, and
    // their count never exceeds kMaxSegmentRows.
    EXPECT_EQ(std::vector<double>({0, 100, 200, 300}), distanceTargets(0, 100, 300));
    EXPECT_TRUE(distanceTargets(0, 0, 300).empty());
    EXPECT_TRUE(distanceTargets(0, -5, 300).empty());
    EXPECT_EQ(static_cast<std::size_t>(kMaxSegmentRows), distanceTargets(0, 1e-3, 1e9).size());
}

TEST(SegmentTable, ReadingsAreTakenAtTheCrossing) {
    std::vector<double> distance = {0, 10, 30, 60, 100};
    std::vector<double> rpm = {3000, 3500, 4000, -99, 5000};
    std::vector<double> mph = {0, 10, 20, 30, 40};
    std::vector<double> gs = {1.0, 1.0, 0.8, 0.6};
    // Worked: 20 ft is halfway from sample 1 to 2, so 1.5·0.5 = 0.75 s, with readings of 3750 RPM,
    // 15 mph and 0.9 g. 80 ft is halfway from 60 to 100, which gives 1.75 s.
    std::vector<SegmentTableRow> rows =
        segmentTable(distance, 0.5, std::vector<double>{20, 80}, rpm, mph, gs);
    ASSERT_EQ(2u, rows.size());
    EXPECT_NEAR(0.75, rows[0].elapsedTime, 1e-12);
    EXPECT_NEAR(3750, rows[0].engineRpm, 1e-9);
    EXPECT_NEAR(15, rows[0].vehicleMph, 1e-9);
    EXPECT_NEAR(0.9, rows[0].accelGs, 1e-12);
    EXPECT_NEAR(1.75, rows[1].elapsedTime, 1e-12);
    EXPECT_NEAR(1.0, rows[1].segmentTime, 1e-12);
    EXPECT_EQ(5000, rows[1].engineRpm); // the -99 neighbour is passed over
    EXPECT_NEAR(35, rows[1].vehicleMph, 1e-9);
    EXPECT_NEAR(0.6, rows[1].accelGs, 1e-12); // the column ends at its last reading
    EXPECT_EQ(std::string("Accel Gs"), kSegmentTableLabels[4]);
}

} // namespace
} // namespace kvl
