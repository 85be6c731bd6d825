/*
 * Tests the log book's pure calculations and the layout they drive. correctedRun turns weight,
 * trap speed, ET and a weather power factor into horsepower, corrected speed and corrected ET.
 * logBookResults reads track length and weight from the workspace's current test and the race
 * entries from a separate store, then returns the formatted screen texts. storeSegmentDifferences
 * writes those texts back into entries, and logBookLayout chooses headings, enabled controls and a
 * note from the track length and the matching preference. Expected values are hand computed; the
 * comments show the arithmetic.
 */
#include "specs/log_book.hpp"

#include "formats/preferences.hpp"
#include "formats/spec_store.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kvl {
namespace {

using testing::WorkspaceFixture;

// Writes into the store it is given rather than into the current test, so a test can fill a copy
// and pass it to logBookResults beside the workspace.
void setRace(SpecStore& s, int spec, const char* text) {
    s.setValue(section::RaceDetails, spec, text);
}

// Observed barometer 28.50 inHg, 85 °F, dew point 50 °F: vapour pressure 0.360595 inHg, so
// R = 1.176 × (28.139405 / 29.8835) × √(520 / 545) − 0.176 = 0.905669.
constexpr double kWarmDayPower = 0.9056685;

// Gives the conditions worked out above kWarmDayPower, so a run on this day is expected to correct
// by that factor.
void warmDay(TestRecord& t) {
    t.setSpecValue(section::TestConditions, test_spec::WeatherInput, "3");
    t.setSpecValue(section::TestConditions, test_spec::Barometer, "28.50");
    t.setSpecValue(section::TestConditions, test_spec::AirTemperature, "85");
    t.setSpecValue(section::TestConditions, test_spec::HumidityOrDewPoint, "50");
}

// Standard barometer and temperature with a dew point of 0; the cases expect these to give R = 1,
// with each corrected ET equal to the ET entered.
void standardDay(TestRecord& t) {
    t.setSpecValue(section::TestConditions, test_spec::WeatherInput, "3");
    t.setSpecValue(section::TestConditions, test_spec::Barometer, "29.92");
    t.setSpecValue(section::TestConditions, test_spec::AirTemperature, "60");
    t.setSpecValue(section::TestConditions, test_spec::HumidityOrDewPoint, "0");
}

// Each case gives raw inputs and the optional results; a missing input blanks only the results
// that depend on it, as the "no ET" and "no weight" rows show.
TEST(LogBookResults, CorrectedRunAgainstHandComputedValues) {
    struct Case {
        const char* what;
        double weight, mph, et, power;
        LogBookTrack track;
        std::optional<double> hp, correctedMph, correctedEt;
    };
    const Case cases[] = {
        // 3000 × (120/225)^3.125 = 420.719; at R = 1 the speed and ET come back unchanged.
        {"standard day", 3000, 120, 11.0, 1, LogBookTrack::Quarter, 420.719, 120, 11.0},
        // 3200 × (130/225)^3.125 / R = 636.331; Mc = 130 × R^-0.32 = 134.188;
        // ET × R^0.32 = 10.1723.
        {"warm day", 3200, 130, 10.5, kWarmDayPower, LogBookTrack::Quarter, 636.331, 134.188,
         10.1723},
        // An eighth-mile 96 mph counts as 120 over the quarter; the speed shown is the eighth's.
        {"eighth mile", 3000, 120, 7.0, 1, LogBookTrack::Eighth, 420.719, 96, std::nullopt},
        {"no weight", 0, 120, 11.0, 1, LogBookTrack::Quarter, std::nullopt, std::nullopt,
         std::nullopt},
        {"no trap speed", 3000, 0, 11.0, 1, LogBookTrack::Quarter, std::nullopt, std::nullopt,
         std::nullopt},
        {"no ET", 3000, 120, 0, 1, LogBookTrack::Quarter, 420.719, 120, std::nullopt},
        {"no track", 3000, 120, 11.0, 1, LogBookTrack::None, std::nullopt, std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CorrectedRun r = correctedRun(c.weight, c.mph, c.et, c.power, c.track);
        // Present and absent must match before values are compared. ASSERT_EQ inside a lambda
        // returns only from the lambda, so the remaining fields of the case are still checked.
        auto near = [](std::optional<double> want, std::optional<double> got, double tolerance) {
            ASSERT_EQ(want.has_value(), got.has_value());
            if (want) {
                EXPECT_NEAR(*want, *got, tolerance);
            }
        };
        near(c.hp, r.horsepower, 0.001);
        near(c.correctedMph, r.mph, 0.001);
        // The ET tolerance is tighter because the expected ETs are given to four decimals.
        near(c.correctedEt, r.et, 0.0001);
    }
}

// The corrected texts' formats depend on the brakes and the horsepower. The foot brake ("0") shows
// mph to two decimals and horsepower to one, as in 420.7. Above 500 HP the horsepower shows whole
// (636). Below 50 HP it gains a decimal (26.02) and the corrected ET goes blank. A trans brake
// ("1" or "2") shows one decimal fewer: 120, 421 and 26.0.
TEST(LogBookResults, ScreenTextsFollowTrackWeatherAndBrakes) {
    struct Case {
        const char* what;
        const char* track;
        bool warm;
        const char* weight;
        const char* brakes;
        const char* eighthMph;
        const char* quarterMph;
        const char* et; // the 1/4 mile's, or the 1/8 mile's on a 660 ft track
        const char* correctedEt;
        const char* correctedMph;
        const char* hp;
    };
    const Case cases[] = {
        {"foot brake", "1320", false, "3000", "0", "", "120", "11.000", "11.000", "120.00",
         "420.7"},
        {"trans brake", "1320", false, "3000", "1", "", "120", "11.000", "11.000", "120", "421"},
        {"above 500 HP", "1320", true, "3200", "0", "", "130", "10.500", "10.172", "134.19", "636"},
        // 1000 × (70/225)^3.125 = 26.023
        {"below 50 HP, foot brake", "1320", false, "1000", "0", "", "70", "", "", "70.00", "26.02"},
        {"below 50 HP, trans brake", "1320", false, "1000", "2", "", "70", "", "", "70", "26.0"},
        {"eighth mile", "660", false, "3000", "0", "96", "", "7.000", "na", "96.00", "420.7"},
        {"no weight", "1320", false, "0", "0", "", "120", "11.000", "", "", ""},
        {"eighth mile, no weight", "660", false, "", "0", "96", "", "7.000", "na", "", ""},
        {"no track length", "1000", false, "3000", "0", "", "120", "11.000", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkspaceFixture f;
        TestRecord& t = f.ws.current;
        // Sets the weather first, because the results take R from these conditions.
        c.warm ? warmDay(t) : standardDay(t);
        t.setSpecValue(section::TestConditions, test_spec::TrackLength, c.track);
        t.setSpecValue(section::Vehicle, vehicle_spec::Weight, c.weight);
        // Track and weight stay in the current test; the race entries go into this copy, which
        // logBookResults reads as the shown entries.
        SpecStore shown = t.specs;
        setRace(shown, race_spec::Brakes, c.brakes);
        setRace(shown, race_spec::EighthMph, c.eighthMph);
        setRace(shown, race_spec::QuarterMph, c.quarterMph);
        // The ET goes into the slot that holds the track's finishing time: slip time 2 for the
        // eighth on a 660 ft track, slip time 4 for the quarter otherwise.
        setRace(shown, race_spec::SlipTimes + (std::string(c.track) == "660" ? 2 : 4), c.et);
        const LogBookResults r = logBookResults(f.ws, shown);
        EXPECT_EQ(c.correctedEt, r.correctedEt);
        EXPECT_EQ(c.correctedMph, r.correctedMph);
        EXPECT_EQ(c.hp, r.horsepower);
    }
}

TEST(LogBookResults, SegmentDifferencesAreThoseOfConsecutiveTimes) {
    WorkspaceFixture f;
    SpecStore shown = f.ws.current.specs;
    const char* slip[] = {"1.500", "4.300", "6.700", "", "10.500"};
    const char* measured[] = {"1.620", "4.410", "6.790", "8.990", "10.580"};
    for (int k = 0; k < 5; ++k) {
        setRace(shown, race_spec::SlipTimes + k, slip[k]);
        setRace(shown, race_spec::MeasuredTimes + k, measured[k]);
    }
    const LogBookResults r = logBookResults(f.ws, shown);
    // A blank 1000 ft time blanks both differences it takes part in, never a negative number.
    EXPECT_EQ((std::array<std::string, 4>{"2.800", "2.400", "", ""}), r.actualDifferences);
    EXPECT_EQ((std::array<std::string, 4>{"2.790", "2.380", "2.200", "1.590"}),
              r.measuredDifferences);

    // Stored into their entries; the segment list in the corrected ET's place is left alone.
    setRace(shown, race_spec::SegmentList, "  60  ~  330");
    storeSegmentDifferences(shown, r);
    // By these checks, the actual differences land in entries 36 to 39 and the measured ones in 40
    // to 43, blanks included.
    EXPECT_EQ("2.800", shown.value(section::RaceDetails, 36));
    EXPECT_EQ("", shown.value(section::RaceDetails, 39));
    EXPECT_EQ("2.790", shown.value(section::RaceDetails, 40));
    EXPECT_EQ("1.590", shown.value(section::RaceDetails, 43));
    EXPECT_EQ("  60  ~  330", shown.value(section::RaceDetails, race_spec::SegmentList));
}

// Per case: 1320 shows all five headings, 660 only the first three, and any other length none.
// Only 1320 and 660 enable the intervals, update and brakes. The factor and Calculate show
// whenever the matching preference is not 0, whatever the length.
TEST(LogBookResults, LayoutFollowsTrackLengthAndMatchingPreference) {
    struct Case {
        const char* track;
        int match;
        std::array<bool, 5> headings;
        bool enabled, factor;
        const char* notePart;
    };
    const Case cases[] = {
        {"1320", 1, {true, true, true, true, true}, true, true, ""},
        {"660", 0, {true, true, true, false, false}, true, false, "1/4 Mile intervals"},
        {"1000", 2, {false, false, false, false, false}, false, true, "Section not available."},
        {"", 0, {false, false, false, false, false}, false, false, "Section not available."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track);
        WorkspaceFixture f;
        f.ws.current.setSpecValue(section::TestConditions, test_spec::TrackLength, c.track);
        f.ws.preferences.values[pref::MatchTimeSlip] = c.match;
        const LogBookLayout l = logBookLayout(f.ws);
        EXPECT_EQ(c.headings, l.headingShown);
        EXPECT_EQ(c.enabled, l.intervalsEnabled);
        EXPECT_EQ(c.enabled, l.updateEnabled);
        EXPECT_EQ(c.enabled, l.brakesEnabled);
        EXPECT_EQ(!c.enabled, l.resultsGreyed);
        EXPECT_EQ(c.factor, l.factorShown);
        EXPECT_EQ(c.factor, l.calculateShown);
        // find("") matches any note, so for an empty notePart the next line is the check that does
        // the work: the note must be empty.
        EXPECT_NE(std::string::npos, l.note.find(c.notePart));
        EXPECT_EQ(std::string(c.notePart).empty(), l.note.empty());
    }
}

} // namespace
} // namespace kvl
