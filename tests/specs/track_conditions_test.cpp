/*
 * Tests the track conditions screen on a workspace whose program folder holds copies of the
 * supplied screen texts and lists. Each test fills test-condition specs through ConditionsFixture,
 * builds a TrackConditions on the workspace and calls open() before using its SpecScreen. It then
 * drives rows with choose, type, leave, clickButton or close and checks entries, captions, enabled
 * states and the dialogs the fixture was scripted to expect. The weather conversions are also
 * checked on their own against hand-worked values. Closing is where the time slip is copied to the
 * race details, a changed type of data is confirmed, and the test is saved to its own path.
 */
#include "specs/track_conditions.hpp"

#include "base/text.hpp"
#include "specs/track_conditions_weather.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace kvl {
namespace {

using namespace test_spec;
using testing::WorkspaceFixture;
namespace fs = std::filesystem;

// The supplied screen texts and lists on a program folder of its own, a test path to save to.
struct ConditionsFixture : WorkspaceFixture {
    // Drag racing is the default type. The TEXT and COMBO folders are copied whole, so the screen
    // finds its caption texts and list files in the fixture's home, not in the shared data folder.
    explicit ConditionsFixture(ApplicationType type = ApplicationType::DragRacing)
        : WorkspaceFixture(type) {
        for (const char* folder : {"TEXT", "COMBO"})
            fs::copy(fs::path(KORVALOG_DATA_DIR) / folder, home.path() / folder,
                     fs::copy_options::recursive);
        // Tests that close the screen check for a file at this path: it is written on an ordinary
        // close and left absent for a new test.
        ws.current.testPath = home.file("T1.CFG");
    }
    // Writes the raw text of a test-conditions spec. The screen picks these values up when open()
    // runs, so they must be set before it.
    void set(int spec, const std::string& text) {
        ws.current.setSpecValue(section::TestConditions, spec, text);
    }
    // Race details are where closing copies the time slip, so the slip tests read them back
    // through this.
    const std::string& race(int spec) const {
        return ws.current.specValue(section::RaceDetails, spec);
    }
    // The weather of a screen opened on `method` and the four entries.
    void weather(const char* method, const char* barometer, const char* temperature,
                 const char* moisture, const char* elevation) {
        set(WeatherInput, method);
        set(Barometer, barometer);
        set(AirTemperature, temperature);
        set(HumidityOrDewPoint, moisture);
        set(Elevation, elevation);
    }
};

// Gives the text shown on the screen for a spec, found through the row that rowOf assigns to it.
const std::string& entry(TrackConditions& c, int spec) {
    return c.screen().row(c.screen().rowOf(spec)).text;
}

// humidityFor takes the air temperature and then the dew point, so equal values give about 100 %.
// altimeterReading gives about 1000 ft for 28.85 inHg and 0 at 29.92. Both correctedBarometer
// pairs describe the same air, observed 28.85 at 1000 ft or 29.92 at sea level, so both give the
// same corrected reading.
TEST(TrackConditionsWeather, HumidityAndBarometerConversionsMatchHandValues) {
    EXPECT_NEAR(100, humidityFor(60, 60), 3) << "saturated air";
    EXPECT_EQ(0, humidityFor(0, 0));
    EXPECT_NEAR(50, humidityFor(60, 42.1), 2);
    EXPECT_NEAR(1000, altimeterReading(28.85), 2);
    EXPECT_NEAR(0, altimeterReading(29.92), 1e-9);
    EXPECT_DOUBLE_EQ(15 + 0.02 * 746, correctedBarometer(28.85, 1000)); // 29.92
    EXPECT_DOUBLE_EQ(15 + 0.02 * 746, correctedBarometer(29.92, 0));
}

// Each method change converts the entries already on screen instead of blanking them. The dew
// point of 60 at 60 °F becomes about 100 % humidity. A corrected 29.92 at 1000 ft becomes the
// observed 28.85, with the elevation set to 0 and disabled.
TEST(TrackConditions, MethodChangeConvertsTheEnteredAir) {
    ConditionsFixture f;
    f.weather("1", "29.92", "60", "60", "1000");
    TrackConditions c(f.ws);
    c.open();
    SpecScreen& s = c.screen();
    s.choose(s.rowOf(WeatherInput), 0); // dew point to humidity
    EXPECT_NEAR(100, numberAtStart(entry(c, HumidityOrDewPoint)), 3);
    EXPECT_EQ("Relative Humidity, %", s.row(s.rowOf(HumidityOrDewPoint)).caption);

    s.choose(s.rowOf(WeatherInput), 2); // corrected to observed
    EXPECT_EQ("28.85", entry(c, Barometer));
    EXPECT_EQ("0", entry(c, Elevation));
    EXPECT_EQ("Obs. Barometer, \"Hg", s.row(s.rowOf(Barometer)).caption);
    EXPECT_FALSE(s.row(s.rowOf(Elevation)).enabled);

    // Back to corrected: the elevation is asked until it is in range.
    f.dialogs.expectInput("What is this track's actual elevation in feet above sea level?",
                          "20000");
    // The 20000 answer is out of range, so the message is shown and the question is asked again.
    // The second question is matched on only part of its wording.
    f.dialogs.expectExactly("Elevation must be between -1000 and 10000 feet.  Try again.");
    f.dialogs.expectInput("actual elevation", "1000");
    // With the accepted 1000 ft, the observed 28.85 is corrected back to 29.92, the same pair the
    // conversion test uses.
    s.choose(s.rowOf(WeatherInput), 0);
    EXPECT_EQ("29.92", entry(c, Barometer));
    EXPECT_EQ("1000", entry(c, Elevation));
    EXPECT_TRUE(f.dialogs.done());

    // Position 5 converts two things at once: the humidity back to a dew point near 60, and the
    // corrected barometer to an altimeter reading of about 1000 ft (altimeterReading(28.85)). The
    // barometer row is disabled because the altimeter replaces it.
    s.choose(s.rowOf(WeatherInput), 5); // humidity to dew point, corrected to altimeter
    EXPECT_NEAR(60, numberAtStart(entry(c, HumidityOrDewPoint)), 1);
    EXPECT_NEAR(1000, numberAtStart(entry(c, Elevation)), 2);
    EXPECT_EQ("Altimeter, feet", s.row(s.rowOf(Elevation)).caption);
    EXPECT_FALSE(s.row(s.rowOf(Barometer)).enabled);
}

// expectInput with no value stands for cancelling the prompt. The method stays at position 3 and
// no entry is converted, so the observed barometer caption remains.
TEST(TrackConditions, CancelAtTheElevationPromptKeepsMethodAndValues) {
    ConditionsFixture f;
    f.weather("3", "28.85", "75", "50", "0");
    TrackConditions c(f.ws);
    c.open();
    SpecScreen& s = c.screen();
    f.dialogs.expectInput("actual elevation", std::nullopt);
    s.choose(s.rowOf(WeatherInput), 1);
    EXPECT_EQ("3", entry(c, WeatherInput));
    EXPECT_EQ("28.85", entry(c, Barometer));
    EXPECT_EQ("50", entry(c, HumidityOrDewPoint));
    EXPECT_EQ("Obs. Barometer, \"Hg", s.row(s.rowOf(Barometer)).caption);
}

// The stored method " 6" has a leading space and still selects position 6, the last of seven
// items. In that position the barometer, temperature and moisture rows are disabled, and the
// elevation row is left as it was.
TEST(TrackConditions, StationMethodIsOfferedAndLocksTheWeather) {
    ConditionsFixture f;
    f.weather(" 6", "29.1", "70", "40", "500");
    TrackConditions c(f.ws);
    c.open();
    SpecScreen& s = c.screen();
    const SpecRow& method = s.row(s.rowOf(WeatherInput));
    ASSERT_EQ(7u, method.items.size());
    EXPECT_EQ("Recorded by Weather Station", method.items[6]);
    EXPECT_EQ(6, s.position(s.rowOf(WeatherInput)));
    for (int spec : {Barometer, AirTemperature, HumidityOrDewPoint})
        EXPECT_FALSE(s.row(s.rowOf(spec)).enabled) << spec;
    EXPECT_TRUE(s.row(s.rowOf(Elevation)).enabled) << "entry 4 keeps its state";
}

TEST(TrackConditions, DensityAltitudesFollowTheWeatherEntries) {
    ConditionsFixture f;
    f.weather("1", "29.92", "59", "0", "0");
    TrackConditions c(f.ws);
    c.open();
    SpecScreen& s = c.screen();
    // By hand: sea level at 59 °F, dew point 0 (Pv 0.0365): Tv 288.57 K, sigma 0.99893, 35 ft.
    EXPECT_EQ("35", entry(c, DensityAltitude));
    // focus, type and leave stand for a user edit. leave returns true when the text is accepted,
    // and the density altitudes are then worked out again from the new elevation.
    s.focus(s.rowOf(Elevation));
    s.type(s.rowOf(Elevation), "5000");
    ASSERT_TRUE(s.leave(s.rowOf(Elevation)));
    // 24.991 inHg at the track, dry Tv 288.67 K, sigma 0.83252: 6087 ft.
    EXPECT_EQ("6087", entry(c, DryDensityAltitude));
    EXPECT_EQ(std::string::npos, entry(c, DensityAltitude).find('.')) << "whole feet";
    // Clicking a caption shows that row's help text.
    s.clickCaption(s.rowOf(DensityAltitude));
    EXPECT_NE(std::string::npos, s.helpText().find("Density altitude"));
}

// With TrackChoice at position 0 the wind speed row is disabled. Choosing position 2 enables it.
TEST(TrackConditions, WindSpeedOnlyWithAWind) {
    ConditionsFixture f;
    f.set(TrackChoice, "0");
    TrackConditions c(f.ws);
    c.open();
    SpecScreen& s = c.screen();
    EXPECT_FALSE(s.row(s.rowOf(WindSpeed)).enabled);
    s.choose(s.rowOf(TrackChoice), 2);
    EXPECT_TRUE(s.row(s.rowOf(WindSpeed)).enabled);
}

// While the method holds a dew point, the button asks for a humidity and stores the matching dew
// point: 50 % at 60 °F gives 42.1. The change marks the test as changed. An answer of 120 is
// refused with a message and the entry is kept.
TEST(TrackConditions, CalculatorButtonFillsTheMoistureEntry) {
    ConditionsFixture f;
    f.weather("1", "29.92", "60", "10", "0");
    TrackConditions c(f.ws);
    c.open();
    SpecScreen& s = c.screen();
    f.dialogs.expectInput("Relative Humidity in % at the air temperature of 60 deg F", "50");
    s.clickButton(s.rowOf(HumidityOrDewPoint));
    EXPECT_EQ("42.1", entry(c, HumidityOrDewPoint));
    EXPECT_TRUE(f.ws.current.testChanged);

    f.dialogs.expectInput("Relative Humidity", "120");
    f.dialogs.expectExactly("Relative Humidity must be a number from 0 to 100 %.");
    s.clickButton(s.rowOf(HumidityOrDewPoint));
    EXPECT_EQ("42.1", entry(c, HumidityOrDewPoint));

    // After switching to position 0, the 42.1 dew point is shown as a humidity. The button now
    // asks for a dew point instead, and a dew point of 60 at 60 °F turns back into about 100 %.
    s.choose(s.rowOf(WeatherInput), 0);
    f.dialogs.expectInput("Dew Point in deg F", "60");
    s.clickButton(s.rowOf(HumidityOrDewPoint));
    EXPECT_NEAR(100, numberAtStart(entry(c, HumidityOrDewPoint)), 3);
    EXPECT_TRUE(f.dialogs.done());
}

struct SlipCase {
    const char* length;
    // etPlace is the race detail that receives the ET, and mphPlace the one that receives the
    // average speed.
    int etPlace, mphPlace; // 0: nothing copied
};

// A 1320 ft track copies the ET to SlipTimes + 4 and the speed to QuarterMph. A 660 ft track uses
// SlipTimes + 2 and EighthMph. Whenever the ET is copied, the sixty-foot time goes to SlipTimes. A
// 1000 ft length copies nothing.
TEST(TrackConditions, ClosingCopiesTheTimeSlipByTrackLength) {
    const SlipCase cases[] = {
        {"1320", race_spec::SlipTimes + 4, race_spec::QuarterMph},
        {"660", race_spec::SlipTimes + 2, race_spec::EighthMph},
        {"1000", 0, 0},
    };
    for (const SlipCase& c : cases) {
        SCOPED_TRACE(c.length);
        ConditionsFixture f;
        f.set(DataType, "0");
        f.set(TrackLength, c.length);
        f.set(AverageMph, "185.5");
        f.set(SlipEt, "7.85");
        f.set(SlipSixtyFoot, "1.05");
        TrackConditions screen(f.ws);
        screen.open();
        screen.screen().close();
        // Every race detail from SlipTimes to QuarterMph is checked, so a value written to a wrong
        // place also fails, since all others must stay empty.
        for (int spec = race_spec::SlipTimes; spec <= race_spec::QuarterMph; ++spec) {
            std::string want;
            if (spec == c.etPlace) want = "7.85";
            if (c.etPlace && spec == race_spec::SlipTimes) want = "1.05";
            if (spec == c.mphPlace) want = "185.5";
            EXPECT_EQ(want, f.race(spec)) << "race detail " << spec;
        }
    }
}

// A sixty-foot time with trailing letters is refused when the row is left. The message names the
// caption and repeats the text as typed.
TEST(TrackConditions, SixtyFootTimeIsCheckedAsANumber) {
    ConditionsFixture f;
    TrackConditions c(f.ws);
    c.open();
    SpecScreen& s = c.screen();
    const int sixty = s.rowOf(SlipSixtyFoot);
    s.focus(sixty);
    s.type(sixty, "1.0x");
    f.dialogs.expect("60 ft Time, sec you entered = 1.0x.");
    EXPECT_FALSE(s.leave(sixty));
}

// The type of data at closing: the drag racing rule, the question and the redetermination.
struct TypeCase {
    const char* name;
    const char* before;
    // The list position chosen on the screen before it is closed.
    int chosen;
    Answer answer;        // Ok: no question
    bool critical;        // the "not set correctly" message
    const char* stored;   // the type stored afterwards
    int redeterminations; // runs found again
};

// Refusing keeps the old type and finds no runs again. In drag racing, position 1 (asked about as
// "Custom Run") is stored as 4. An unreadable stored type "9" is set to 4 with only the critical
// message and no question. Re-choosing the same type asks nothing and finds no runs again. Every
// case still saves the test.
TEST(TrackConditions, ChangedTypeOfDataIsConfirmedAndRunsAreFoundAgain) {
    const TypeCase cases[] = {
        {"kept", "0", 3, Answer::Yes, false, "3", 1},
        {"refused", "0", 3, Answer::No, false, "0", 0},
        {"lap types become custom in drag racing", "0", 1, Answer::Yes, false, "4", 1},
        {"a broken old type is set to custom", "9", 3, Answer::Ok, true, "4", 1},
        {"unchanged", "3", 3, Answer::Ok, false, "3", 0},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ConditionsFixture f;
        f.set(DataType, c.before);
        int redeterminations = 0;
        // The third argument is called each time runs are found again; the test counts the calls.
        TrackConditions screen(f.ws, {}, [&](Workspace&) { ++redeterminations; });
        screen.open();
        screen.screen().choose(screen.screen().rowOf(DataType), c.chosen);
        // The dialogs are queued after choose and before close, because the question and message
        // come at closing, not when the item is chosen.
        if (c.critical)
            f.dialogs.expectExactly(TrackConditions::kCriticalType);
        else if (c.answer != Answer::Ok)
            f.dialogs.expectExactly(
                typeChangeQuestion("Drag Race Runs",
                                   c.chosen == 1 ? "Custom Run" : "Accel to Measure Torque and HP"),
                c.answer, TrackConditions::kTypeChangeTitle);
        screen.screen().close();
        EXPECT_EQ(c.stored, f.ws.current.specValue(section::TestConditions, DataType));
        EXPECT_EQ(c.redeterminations, redeterminations);
        EXPECT_TRUE(fs::exists(f.ws.current.testPath)) << "saved to its own path";
        EXPECT_TRUE(f.dialogs.done());
    }
}

// The question is built as a letter: the old and new type names are each set on an indented line
// between blank lines.
TEST(TrackConditions, TypeChangeQuestionReadsAsALetter) {
    EXPECT_EQ(
        "You have changed the 'Type of Data' from:\n\n    Drag Race Runs\n\nTo:\n\n    Custom "
        "Run\n\nIf you keep this change, the program will redetermine how the data is "
        "divided up into Runs, changing how the data is analyzed.\n\nAre you sure you want "
        "to make this change?",
        typeChangeQuestion("Drag Race Runs", "Custom Run"));
}

// For a new test, the chosen type is stored, but nothing is asked, no runs are found again and
// nothing is written to the test path.
TEST(TrackConditions, ForANewTestTheTypeIsNotQuestionedNorSaved) {
    ConditionsFixture f;
    f.set(DataType, "0");
    int redeterminations = 0;
    SpecScreenOptions options;
    options.forNewTest = true;
    TrackConditions screen(f.ws, options, [&](Workspace&) { ++redeterminations; });
    screen.open();
    screen.screen().choose(screen.screen().rowOf(DataType), 3);
    screen.screen().close();
    EXPECT_EQ("3", f.ws.current.specValue(section::TestConditions, DataType));
    EXPECT_EQ(0, redeterminations);
    EXPECT_FALSE(fs::exists(f.ws.current.testPath));
}

struct TypeLayoutCase {
    ApplicationType type;
    int spec;
    // An empty caption means the type's screen has no row for the spec, and rowOf then returns -1.
    const char* caption; // as the type's screen text file gives it; empty: no such row
};

// Each application type builds its rows from its own screen text file. The same spec can carry a
// different caption, such as AverageMph shown as a lap speed in road racing. A spec can also be
// missing: drag racing has no CorrectionStandard row and Dyno has no TrackChoice row.
TEST(TrackConditions, EachApplicationTypeHasItsOwnRows) {
    const TypeLayoutCase cases[] = {
        {ApplicationType::DragRacing, SlipSixtyFoot, "60 ft Time, sec"},
        {ApplicationType::DragRacing, CorrectionStandard, ""},
        {ApplicationType::RoadRacing, FastestLap, "Fastest Lap, sec"},
        {ApplicationType::RoadRacing, AverageMph, "Best Lap Speed, MPH"},
        {ApplicationType::Dyno, WaterTemperature, "Coolant Temp, deg F"},
        {ApplicationType::Dyno, CorrectionStandard, "Corr. To"},
        {ApplicationType::Dyno, TrackChoice, ""},
    };
    for (const TypeLayoutCase& c : cases) {
        SCOPED_TRACE(c.caption);
        ConditionsFixture f(c.type);
        TrackConditions screen(f.ws);
        screen.open();
        const int row = screen.screen().rowOf(c.spec);
        if (!*c.caption) {
            EXPECT_EQ(-1, row);
            continue;
        }
        ASSERT_GE(row, 0);
        EXPECT_EQ(c.caption, screen.screen().row(row).caption);
        // No dialog is expected, so any complaint about a missing list file would fail the test.
        EXPECT_TRUE(f.dialogs.done()) << "every list file is there";
    }
}

// In road racing, position 2 is a lap type and is stored unchanged on closing, unlike the drag
// racing case where a lap type becomes 4.
TEST(TrackConditions, RoadRacingOffersItsLapTypes) {
    ConditionsFixture f(ApplicationType::RoadRacing);
    f.set(DataType, "2");
    TrackConditions c(f.ws);
    c.open();
    const SpecRow& type = c.screen().row(c.screen().rowOf(DataType));
    EXPECT_EQ("Road Coarse Laps", type.items.at(2));
    c.screen().close();
    EXPECT_EQ("2", f.ws.current.specValue(section::TestConditions, DataType))
        << "the drag racing rule does not apply";
}

} // namespace
} // namespace kvl
