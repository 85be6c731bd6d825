/*
 * Tests the weather command, which takes only its arguments and needs no workspace. It prints
 * JSON, and numberOf reads single fields back out of it. Wrong arguments must return status 2 with
 * nothing on out and a message on err. Known inputs must give known values for the relative power,
 * dew point, vapor pressure and pressure. The printed correction factor, standard and method
 * number are checked, including the 0.1 limit on relative power in very thin air.
 */
#include "cli/weather_command.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace kvl {
namespace {

// Holds the exit status and both captured streams of one call.
struct Output {
    int status;
    std::string out, err;
};

Output run(const std::vector<std::string>& args) {
    std::ostringstream o, e;
    int status = runWeatherCommand(args, o, e);
    return {status, o.str(), e.str()};
}

// The number printed after "name": in the JSON text.
double numberOf(const std::string& json, const std::string& name) {
    std::size_t at = json.find("\"" + name + "\": ");
    // No case expects -12345, so a missing field fails the comparison instead of matching.
    if (at == std::string::npos) return -12345;
    // Skips the two quotes, the colon and the space around the name. For "dewPoint" (8
    // characters), that is 12 characters.
    return std::strtod(json.c_str() + at + name.size() + 4, nullptr);
}

TEST(WeatherCommand, RefusesWrongArguments) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // An elevation of 2e6 is refused even though it is a number. Dew point and humidity exclude
    // each other, an elevation excludes both --altimeter and --observed, and an altimeter reading
    // takes no barometer.
    const std::vector<Case> cases = {
        {{"--barometer"}, "--barometer needs a number"},
        {{"--temperature", "hot"}, "--temperature needs a number"},
        {{"--elevation", "2e6"}, "--elevation needs a number"},
        {{"--dew-point", "40", "--humidity", "50"}, "not both"},
        {{"--elevation", "10", "--altimeter", "20"}, "give one of"},
        {{"--elevation", "10", "--observed"}, "give one of"},
        {{"--altimeter", "20", "--barometer", "29"}, "takes no --barometer"},
        {{"--humidity", "101"}, "--humidity must be 0 to 100"},
        {{"--temperature", "-460"}, "above -460"},
        {{"--standard", "damp"}, "--standard needs dry or wet"},
        {{"--barometer", "29", "--barometer", "30"}, "given twice"},
        {{"TEST.cfg"}, "unexpected argument TEST.cfg"},
    };
    for (const Case& c : cases) {
        Output o = run(c.args);
        EXPECT_EQ(2, o.status) << c.error;
        // A refused call writes nothing to out.
        EXPECT_TRUE(o.out.empty());
        EXPECT_NE(std::string::npos, o.err.find(c.error)) << o.err;
    }
}

TEST(WeatherCommand, TheKnownPointsOfTheWeather) {
    struct Case {
        std::vector<std::string> args;
        const char* field;
        double value, tolerance;
    };
    // With no arguments, the result is the standard day's relative power of exactly 1. An
    // elevation of 5000 and an altimeter reading of 5000 give the same pressure of 24.99. An
    // observed barometer is reported unchanged. The final inputs give a relative power of 1
    // against the wet standard.
    const std::vector<Case> cases = {
        {{}, "relativePower", 1, 1e-12}, // the standard day
        {{"--humidity", "50", "--temperature", "60"}, "dewPoint", 42.1, 1e-9},
        {{"--dew-point", "49"}, "vaporPressure", 0.3473, 0.00005},
        {{"--elevation", "5000"}, "pressure", 24.99, 0.01},
        {{"--altimeter", "5000"}, "pressure", 24.99, 0.01},
        {{"--barometer", "28.5", "--observed"}, "pressure", 28.5, 1e-12},
        {{"--barometer", "29.6", "--temperature", "77", "--dew-point", "49", "--observed",
          "--standard", "wet"},
         "relativePower",
         1,
         1e-12},
    };
    for (const Case& c : cases) {
        Output o = run(c.args);
        ASSERT_EQ(0, o.status) << o.err;
        EXPECT_TRUE(o.err.empty()) << o.err;
        EXPECT_NEAR(c.value, numberOf(o.out, c.field), c.tolerance) << c.field << "\n" << o.out;
    }
}

TEST(WeatherCommand, PrintsTheCorrectionFactorAsShown) {
    Output standard = run({});
    // The factor is printed with three decimals. With no inputs, the command uses the dry standard
    // at 29.92 and 60, and method 1.
    EXPECT_NE(std::string::npos, standard.out.find("\"correctionFactorText\": \"1.000\""))
        << standard.out;
    EXPECT_NE(std::string::npos, standard.out.find("\"standard\": \"29.92/60 dry\""));
    EXPECT_NE(std::string::npos, standard.out.find("\"method\": 1"));
    // Air too thin for any engine: the relative power stops at 0.1, a factor of 10.
    Output thin = run({"--barometer", "5", "--temperature", "150", "--dew-point", "100"});
    EXPECT_NEAR(0.1, numberOf(thin.out, "relativePower"), 1e-12);
    // The factor is printed as the reciprocal of the relative power, so 1 / 0.1 gives 10.000.
    EXPECT_NE(std::string::npos, thin.out.find("\"correctionFactorText\": \"10.000\"")) << thin.out;
    // Humidity with an altimeter reading is method 4; the barometer is then 29.92.
    Output altimeter = run({"--humidity", "40", "--altimeter", "1000"});
    EXPECT_NE(std::string::npos, altimeter.out.find("\"method\": 4")) << altimeter.out;
    EXPECT_NEAR(29.92, numberOf(altimeter.out, "barometer"), 1e-12);
    // The altimeter value is reported in the elevation field.
    EXPECT_NEAR(1000, numberOf(altimeter.out, "elevation"), 1e-12);
}

} // namespace
} // namespace kvl
