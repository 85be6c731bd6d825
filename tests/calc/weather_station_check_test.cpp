/*
 * Checks what checkInternalWeatherStation does with a test recorded by the internal weather
 * station. Believable averages of barometer, humidity and temperature become the test's
 * conditions. Suspicious ones raise kQuestion, and the answer decides between keeping them and
 * turning the station off, which fills in typical weather and saves the test. The averages come
 * from weatherChannelAverages over the converted weather channels of the raw data file, checked
 * against hand-built and synthesized recordings.
 */
#include "calc/weather_station_check.hpp"
#include "library/test_reading.hpp"

#include "calc/weather.hpp"
#include "drivers.hpp"
#include "formats/raw_data.hpp"
#include "library/config_file.hpp"
#include "recording.hpp"
#include "support/raw_fixtures.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kvl {
namespace {

using testing::WorkspaceFixture;

// Must match the dialog word for word, double spaces included, since expectExactly compares the
// whole message.
constexpr const char* kQuestion = "Your weather readings are VERY unusual, as if you do not have "
                                  "the weather sensors installed correctly or installed at all.  "
                                  "Using these readings will produce VERY inaccurate results.\n\n"
                                  "Should the program turn off the Internal Weather Station now "
                                  "(strongly recommend answering 'Yes')?";

// A streaming-box test recorded with the internal weather station, saved in the program folder.
void quellboxTest(WorkspaceFixture& f) {
    // The test is placed in the fixture's program folder as Weather.CFG, so its raw data file is
    // Weather.DAT beside it. Rows 12 to 14 are the station's barometer, humidity and temperature
    // channels, all marked used; row 1 is the engine.
    TestRecord& t = f.ws.current;
    t.testPath = f.home.file("Weather.CFG");
    t.setSpecValue(section::Logger, 0, "3");
    t.setSpecValue(section::Logger, 1, std::to_string(kInternalWeatherStation));
    t.channels[1] = {0, 1, "EngRPM", "8 Cylinder,  4 Stroke"};
    t.channels[12] = {2, 1, "Barometer", "Weather Station Barometer"};
    t.channels[13] = {2, 1, "Humidity", "Weather Station Humidity"};
    t.channels[14] = {2, 1, "Air Temp", "Weather Station Temperature"};
    // Method 1 with 1200 ft of elevation, so the switch to method 6 shows whether the elevation
    // field is touched.
    t.setSpecValue(section::TestConditions, 0, "1");
    t.setSpecValue(section::TestConditions, 4, "1200");
}

TEST(WeatherStationCheck, OnlyTheInternalStationIsChecked) {
    TestRecord t;
    // Only Logger field 1 decides, and these values, the empty one included, all mean no internal
    // station.
    for (const char* station : {"0", "1", "2", ""}) {
        t.setSpecValue(section::Logger, 1, station);
        EXPECT_FALSE(recordedWithInternalWeatherStation(t)) << station;
    }
    t.setSpecValue(section::Logger, 1, "3");
    EXPECT_TRUE(recordedWithInternalWeatherStation(t));
}

TEST(WeatherStationCheck, TheRangesOfBelievableReadings) {
    struct Case {
        WeatherAverages a;
        bool suspicious;
    };
    // Readings are {barometer, humidity, temperature}. The believable ranges are 24 to 33 inHg, 0
    // to 130 % and 33 to 150 °F, ends included, and going just past any end is suspicious. NaN
    // fails the range check as well.
    const Case cases[] = {
        {{29.92, 50, 60}, false},   {{24, 0, 33}, false},      {{33, 130, 150}, false},
        {{23.99, 50, 60}, true},    {{33.01, 50, 60}, true},   {{29.92, -0.1, 60}, true},
        {{29.92, 130.1, 60}, true}, {{29.92, 50, 32.9}, true}, {{29.92, 50, 150.1}, true},
        {{0, 0, 0}, true}, // sensors not there at all
        {{NAN, 50, 60}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.suspicious, weatherReadingsSuspicious(c.a))
            << c.a.barometer << " " << c.a.humidity << " " << c.a.temperature;
}

TEST(WeatherStationCheck, BelievableReadingsBecomeTheTestsWeather) {
    WorkspaceFixture f;
    quellboxTest(f);
    // 60 °F and 50 % give a dew point of 42.1 °F; the method is "Recorded by Weather Station".
    EXPECT_EQ(WeatherCheck::ReadingsUsed, checkInternalWeatherStation(f.ws, {29.456, 50, 60}));
    const TestRecord& t = f.ws.current;
    // Method 6 is stored with a leading space, and the 29.456 barometer is rounded to two
    // decimals.
    EXPECT_EQ(" 6", t.specValue(section::TestConditions, 0));
    EXPECT_EQ("29.46", t.specValue(section::TestConditions, 1));
    EXPECT_EQ("60", t.specValue(section::TestConditions, 2));
    EXPECT_EQ("42.1", t.specValue(section::TestConditions, 3));
    EXPECT_EQ("1200", t.specValue(section::TestConditions, 4)); // not used by method 6
    // The test is marked changed but not saved, and the station's channels stay in use.
    EXPECT_TRUE(t.testChanged);
    EXPECT_EQ(1, t.channels[12].used);
}

TEST(WeatherStationCheck, KeepingSuspiciousReadingsUsesThemAnyway) {
    WorkspaceFixture f;
    quellboxTest(f);
    // The question must be shown exactly once, under this title, and is answered No.
    f.dialogs.expectExactly(kQuestion, Answer::No, "Weather Readings Look Incorrect");
    EXPECT_EQ(WeatherCheck::ReadingsKept, checkInternalWeatherStation(f.ws, {12.3, 50, 60}));
    const TestRecord& t = f.ws.current;
    // Declining still writes the 12.3 reading into the conditions under method 6.
    EXPECT_EQ(" 6", t.specValue(section::TestConditions, 0));
    EXPECT_EQ("12.3", t.specValue(section::TestConditions, 1));
    EXPECT_EQ(std::to_string(kInternalWeatherStation), t.specValue(section::Logger, 1));
    EXPECT_EQ(1, t.channels[13].used);
    EXPECT_FALSE(std::filesystem::exists(t.testPath)); // nothing saved
}

TEST(WeatherStationCheck, TurningTheStationOffFillsTypicalWeatherAndSavesTheTest) {
    WorkspaceFixture f;
    quellboxTest(f);
    // Answering Yes brings two further messages in this order. dialogs.done then proves nothing
    // else was asked.
    f.dialogs.expectExactly(kQuestion, Answer::Yes, "Weather Readings Look Incorrect")
        .expectExactly("The weather readings in the Test Conditions screen have been filled in "
                       "with typical readings.  You should go into this screen and enter true "
                       "readings for best accuracy.")
        .expectExactly("If this is a recent test from your Quellbox II, YOU should go into "
                       "Korvalog screen and manually set Weather Station to 'None', set all the "
                       "weather channels as Not being used, then save these changes as the "
                       "Master Korvalog Specs.");
    EXPECT_EQ(WeatherCheck::StationTurnedOff, checkInternalWeatherStation(f.ws, {0, 0, 0}));
    EXPECT_TRUE(f.dialogs.done());
    // Saving clears the changed flag, so false here shows the file was written.
    EXPECT_FALSE(f.ws.current.testChanged);

    // What the saved file holds.
    WorkspaceFixture g;
    // A second fixture reads the saved file fresh, so the checks see what reached disk.
    g.dialogs.allowAny(); // the test has no run file
    ASSERT_TRUE(
        readConfigFile(g.ws, ConfigKind::Test, ReadPurpose::Open, f.ws.current.testPath).ok());
    const TestRecord& t = g.ws.current;
    // The three weather rows are turned off, while the engine row stays used.
    for (int row : {12, 13, 14})
        EXPECT_EQ(0, t.channels[static_cast<std::size_t>(row)].used) << row;
    EXPECT_EQ(1, t.channels[1].used);
    EXPECT_EQ("0", t.specValue(section::Logger, 1));
    // Method 0 with 29 inHg, 70 °F and 45 % humidity is the typical day. Station field 0 makes the
    // recheck find no internal station.
    EXPECT_EQ("0", t.specValue(section::TestConditions, 0));
    EXPECT_EQ("29", t.specValue(section::TestConditions, 1));
    EXPECT_EQ("70", t.specValue(section::TestConditions, 2));
    EXPECT_EQ("45", t.specValue(section::TestConditions, 3));
    EXPECT_FALSE(recordedWithInternalWeatherStation(t));
}

TEST(WeatherStationCheck, AveragesComeFromTheConvertedChannelsWithoutMissingSamples) {
    WorkspaceFixture f;
    quellboxTest(f);
    // Rows 12, 13, 14 of the 14-row layout are analog slots 10, 11, 12.
    DatHeaderV2 h = testing::secondGenHeader(1, 50);
    testing::SecondGenSlots slots;
    slots.rpm = {testing::Samples(4, 3000)};
    // Twelve analog slots make slots 10 to 12 exist; the others stay empty.
    slots.analog.assign(12, {});
    // -99 marks a missing sample and is left out of each average. The barometer therefore averages
    // 3346 counts, and the temperature averages (400 + 480) / 2 = 440 counts.
    slots.analog[9] = {3346, -99, 3346, 3346};
    slots.analog[10] = {1471, 1471};
    slots.analog[11] = {400, -99, 480};
    testing::writeBytes(f.home.file("Weather.DAT"), testing::secondGenFile(h, slots));
    ASSERT_TRUE(openRawHeader(f.ws.current, f.dialogs, rawDataPath(f.ws.current)));

    WeatherAverages a = weatherChannelAverages(f.ws);
    // The box's own scales: 22 + 0.1125·c °F for the temperature, about 0.008 inHg per count.
    EXPECT_NEAR(22 + 0.1125 * 440, a.temperature, 1e-9);
    EXPECT_NEAR(29.92, a.barometer, 0.01);
    EXPECT_NEAR(45, a.humidity, 0.1);
    EXPECT_FALSE(weatherReadingsSuspicious(a));

    // A calibration offset shifts the reading.
    WeatherOffsets offsets;
    offsets.temperature = 2;
    // The offset is added to the average, so 2 °F moves the result by exactly 2.
    EXPECT_NEAR(a.temperature + 2, weatherChannelAverages(f.ws, offsets).temperature, 1e-9);

    // Weather rows that were not recorded average 0, which no barometer reads.
    slots.analog.resize(9);
    // With only nine analog slots the file holds no weather rows. The header is reopened so the
    // shorter file is the one read.
    h = testing::secondGenHeader(1, 50);
    testing::writeBytes(f.home.file("Weather.DAT"), testing::secondGenFile(h, slots));
    ASSERT_TRUE(openRawHeader(f.ws.current, f.dialogs, rawDataPath(f.ws.current)));
    a = weatherChannelAverages(f.ws);
    // A barometer of 0 lies below 24 inHg, so the check flags it.
    EXPECT_EQ(0, a.barometer);
    EXPECT_TRUE(weatherReadingsSuspicious(a));
}

TEST(WeatherStationCheck, ASynthesizedRecordingGivesBackItsWeather) {
    synth::Car car;
    car.weather.barometer = 29.5;
    car.weather.temperature = 84;
    synth::DragDriver driver{synth::DragPlan{}};
    synth::RecordingOptions o;
    o.layout = synth::Layout::QuellboxII;
    const int rate = synth::usualRate(o.layout);
    // A drag run simulated at the QuellboxII's usual rate and recorded in its layout. The weather
    // channels therefore carry the car's 29.5 inHg and 84 °F.
    synth::Recording recording = synth::record(car, synth::simulate(car, driver, rate, 8), o);

    WorkspaceFixture f;
    TestRecord& t = f.ws.current;
    t.testPath = f.home.file("QB.CFG");
    // The recording's channel table replaces the fixture's, so the weather rows sit where the
    // layout puts them.
    t.channels = recording.channels;
    t.setSpecValue(section::Logger, 0, "3");
    t.setSpecValue(section::Logger, 1, std::to_string(kInternalWeatherStation));
    ASSERT_TRUE(writeRawDataFile(f.home.file("QB.DAT"), recording.header, recording.data));
    ASSERT_TRUE(openRawHeader(t, f.dialogs, rawDataPath(t)));

    // Within a count of each sensor's scale; the synthesized box reads 45 % humidity.
    const WeatherAverages a = weatherChannelAverages(f.ws);
    // Each tolerance is about one count of that sensor's scale.
    EXPECT_NEAR(29.5, a.barometer, 0.01);
    EXPECT_NEAR(84, a.temperature, 0.12);
    EXPECT_NEAR(45, a.humidity, 0.06);
    EXPECT_EQ(WeatherCheck::ReadingsUsed, checkInternalWeatherStation(f.ws, a));
    // Readings that pass are written without trailing zeros. The dew point is derived from 84 °F
    // and the averaged humidity.
    EXPECT_EQ("29.5", t.specValue(section::TestConditions, 1));
    EXPECT_EQ("84", t.specValue(section::TestConditions, 2));
    EXPECT_NEAR(dewPointFromHumidity(84, 45, 0), t.specNumber(section::TestConditions, 3), 0.3);
}

} // namespace
} // namespace kvl
