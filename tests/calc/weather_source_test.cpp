/*
 * Checks that computeWeatherFrom reads its conditions from the chosen source. The source can be
 * the current or comparison test's specs, a spec store from the conditions screen, or the values
 * shown on a readings screen. setConditions fills the five Test Conditions fields, and the tests
 * compare pressure, vapour pressure and relative power across the sources.
 */
#include "calc/weather_source.hpp"

#include "formats/spec_numbers.hpp"
#include "formats/spec_store.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

using testing::WorkspaceFixture;

// Field 0 is the input method, 1 the barometer, 2 the temperature in °F, 3 the humidity or dew
// point as the method decides, and 4 the elevation in feet.
void setConditions(SpecStore& s, const char* method, const char* baro, const char* temp,
                   const char* moisture, const char* height) {
    s.setValue(section::TestConditions, 0, method);
    s.setValue(section::TestConditions, 1, baro);
    s.setValue(section::TestConditions, 2, temp);
    s.setValue(section::TestConditions, 3, moisture);
    s.setValue(section::TestConditions, 4, height);
}

TEST(WeatherSource, TheWetStandardBelongsToTheDynoTypeOnly) {
    // The wet standard day itself, read at the track: 1.000 only where it is the standard.
    for (auto type : {ApplicationType::Dyno, ApplicationType::DragRacing}) {
        WorkspaceFixture f(type);
        // Method 3 reads field 3 as a dew point and ignores the elevation, so 29.60 in, 77 °F and
        // a 49 °F dew point are taken as given.
        setConditions(f.ws.current.specs, "3", "29.60", "77", "49", "0");
        // Standard choice 1 is the wet day. Only the Dyno type corrects to it, so under DragRacing
        // the same air comes out below 0.97.
        f.ws.current.setSpecValue(section::TestConditions, test_spec::CorrectionStandard, "1");
        const double r = computeWeatherFrom(f.ws, WeatherSource::CurrentTest).relativePower;
        if (type == ApplicationType::Dyno)
            EXPECT_NEAR(1.0, r, 1e-12);
        else
            EXPECT_LT(r, 0.97);
    }
    // "29.92/60 dry" (choice 0) in the Dyno type is the dry day.
    WorkspaceFixture f(ApplicationType::Dyno);
    // Method 1 reads the 0 as a dew point with no elevation, giving the dry day of 29.92 in and 60
    // °F.
    setConditions(f.ws.current.specs, "1", "29.92", "60", "0", "0");
    f.ws.current.setSpecValue(section::TestConditions, test_spec::CorrectionStandard, "0");
    EXPECT_NEAR(1.0, computeWeatherFrom(f.ws, WeatherSource::CurrentTest).relativePower, 1e-12);
}

TEST(WeatherSource, EachSourceReadsItsOwnValues) {
    WorkspaceFixture f;
    setConditions(f.ws.current.specs, "1", "29.92", "60", "0", "0");
    // The comparison test sits at 5000 ft, so its pressure falls to the 24.99 in that
    // pressureAtTrack gives.
    setConditions(f.ws.comparison.specs, "1", "29.92", "60", "0", "5000");
    EXPECT_NEAR(29.92, computeWeatherFrom(f.ws, WeatherSource::CurrentTest).pressure, 1e-9);
    EXPECT_NEAR(24.99, computeWeatherFrom(f.ws, WeatherSource::ComparisonTest).pressure, 0.01);

    // The conditions screen's fields are read by their method, elevation included.
    SpecStore fields;
    // Method 0 reads 50 as humidity, which at 60 °F is a 42.1 °F dew point; the 5000 ft elevation
    // is applied as for a test.
    setConditions(fields, "0", "29.92", "60", "50", "5000");
    WeatherResults screen = computeWeatherFrom(f.ws, WeatherSource::TestConditionsScreen, &fields);
    EXPECT_NEAR(24.99, screen.pressure, 0.01);
    EXPECT_NEAR(vaporPressure(42.1), screen.vaporPressure, 1e-9);

    // The readings screens are at the track; one shows the dew point, the other the humidity.
    ShownWeather shown{29.5, 60, 42.1, 50};
    // The four values are barometer, temperature, dew point and humidity as the screens show them.
    // The pressure is already the track's, so it is taken unchanged.
    WeatherResults station =
        computeWeatherFrom(f.ws, WeatherSource::WeatherStationScreen, nullptr, shown);
    WeatherResults readings =
        computeWeatherFrom(f.ws, WeatherSource::CurrentReadingsScreen, nullptr, shown);
    EXPECT_DOUBLE_EQ(29.5, station.pressure);
    EXPECT_NEAR(vaporPressure(42.1), station.vaporPressure, 1e-12);
    // 42.1 °F is the dew point of 50 % at 60 °F, so the humidity screen must land on the same air
    // as the dew-point screen.
    EXPECT_NEAR(station.vaporPressure, readings.vaporPressure, 1e-9);
    EXPECT_NEAR(station.relativePower, readings.relativePower, 1e-9);
}

} // namespace
} // namespace kvl
