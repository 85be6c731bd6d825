/*
 * Checks the weather formulas. Relative power and air density come from barometer, temperature,
 * dew point and elevation. Also checked are the dew-point and vapour-pressure helpers, the
 * pressure drop with elevation, and how weatherInputsOf reads the Test Conditions fields by their
 * input method.
 */
#include "calc/weather.hpp"

#include "formats/spec_store.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

TEST(Weather, StandardDayGivesACorrectionOfOne) {
    // Inputs are barometer in inHg, temperature in °F, dew point in °F and elevation in feet.
    // 29.92 in at 60 °F with a 0 dew point is the standard day, with about 0.0765 lb/ft³ of air.
    WeatherResults r = computeWeather({29.92, 60, 0, 0});
    EXPECT_NEAR(1.0, r.relativePower, 1e-12);
    EXPECT_NEAR(0.0765, r.airDensity, 0.0005);
    // A hot, humid day at altitude is thinner air: higher density altitude, less power.
    WeatherResults hot = computeWeather({29.92, 95, 70, 3000});
    EXPECT_GT(hot.densityAltitude, r.densityAltitude + 5000);
    EXPECT_LT(hot.relativePower, 0.85);
}

TEST(Weather, TheKnownPointsOfTheFormulas) {
    EXPECT_NEAR(42.1, dewPointFromHumidity(60, 50, 0), 1e-9);
    // At 0 % humidity the third argument is returned as the dew point.
    EXPECT_DOUBLE_EQ(17.0, dewPointFromHumidity(60, 0, 17.0));
    EXPECT_NEAR(0.3473, vaporPressure(49), 0.00005);
    // 5000 ft lowers 29.92 in to about 24.99 in, and 0 ft leaves it exactly unchanged.
    EXPECT_NEAR(24.99, pressureAtTrack(29.92, 5000), 0.01);
    EXPECT_DOUBLE_EQ(29.92, pressureAtTrack(29.92, 0));
}

TEST(Weather, RelativePowerIsLimited) {
    // Relative power is clamped to 0.1 at the low end and 3.0 at the high end. A barometer of 0
    // gives zero density.
    EXPECT_DOUBLE_EQ(0.1, computeWeather({5, 150, 100, 0}).relativePower);
    EXPECT_DOUBLE_EQ(3.0, computeWeather({100, -40, 0, 0}).relativePower);
    EXPECT_DOUBLE_EQ(0.0, computeWeather({0, 60, 0, 0}).airDensity);
}

// Expected barometer, dew point and elevation for one method code, given the same five fields.
struct InputCase {
    const char* type;
    const char* humidityOrDewPoint;
    double barometer, dewPoint, elevation;
};

TEST(Weather, TheInputTypeDecidesHowTheConditionsAreRead) {
    // Barometer 29.5, 60 °F, spec 3 = 50 (humidity or dew point), spec 4 = 2000 ft.
    const InputCase cases[] = {
        {"0", "50", 29.5, 42.1, 2000}, {"1", "50", 29.5, 50, 2000},    {"2", "50", 29.5, 42.1, 0},
        {"3", "50", 29.5, 50, 0},      {"4", "50", 29.92, 42.1, 2000}, {"5", "50", 29.92, 50, 2000},
        {"6", "50", 29.5, 50, 0},
    };
    // Methods 0, 2 and 4 read field 3 as humidity, while 1, 3, 5 and 6 read it as a dew point.
    // Methods 2, 3 and 6 set the elevation to 0, and 4 and 5 replace the barometer with 29.92. The
    // temperature is read as given every time.
    for (const auto& c : cases) {
        SpecStore specs;
        specs.setValue(section::TestConditions, 0, c.type);
        specs.setValue(section::TestConditions, 1, "29.5");
        specs.setValue(section::TestConditions, 2, "60");
        specs.setValue(section::TestConditions, 3, c.humidityOrDewPoint);
        specs.setValue(section::TestConditions, 4, "2000");
        WeatherInputs in = weatherInputsOf(specs);
        EXPECT_DOUBLE_EQ(c.barometer, in.barometer) << c.type;
        EXPECT_NEAR(c.dewPoint, in.dewPoint, 1e-9) << c.type;
        EXPECT_DOUBLE_EQ(c.elevation, in.elevation) << c.type;
        EXPECT_DOUBLE_EQ(60, in.temperature) << c.type;
    }
}

} // namespace
} // namespace kvl
