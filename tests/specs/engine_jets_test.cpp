/*
 * Checks the jet-sizing maths: the curve from orifice diameter to jet size and its inverse, the
 * air ratio between two weather results, power-valve diameters by list position, and suggestJet.
 * suggestJet combines these into a rounded jet number, plus a colour for how far the current jet
 * is off. Input with no defined result gives an empty optional rather than a number.
 */
#include "specs/engine_jets.hpp"

#include "calc/weather.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kvl {
namespace {

TEST(jetSize, CurveAgainstHandComputedPoints) {
    EXPECT_NEAR(86.067, jetSizeOfDiameter(0.1), 1e-9);
    EXPECT_NEAR(74.05617, jetSizeOfDiameter(0.08), 1e-9);
    EXPECT_EQ(0, jetSizeOfDiameter(0));
    EXPECT_EQ(0, jetSizeOfDiameter(-0.1)) << "a diameter below 0 has no jet, not 1.6363/d";
}

TEST(jetDiameter, InverseReachesTheSizeWithinATenthOfAPercent) {
    // Sizes over the whole working range, up to just under the top of the curve (about 116.5).
    for (double size : {30.0, 60.0, 75.0, 86.067, 100.0, 110.0, 116.0}) {
        SCOPED_TRACE(size);
        std::optional<double> d = jetDiameter(size);
        ASSERT_TRUE(d);
        EXPECT_GT(*d, 0);
        EXPECT_LT(std::abs(1 - jetSizeOfDiameter(*d) / size), 0.001);
    }
    EXPECT_NEAR(0.1, *jetDiameter(86.067), 0.0005);
    EXPECT_EQ(0.0, jetDiameter(0));
}

TEST(jetDiameter, SizesTheCurveCannotGiveAreNotAvailable) {
    // Sizes above the top of the curve, negative sizes, a size below the curve's range (1.0), NaN
    // and infinity all give no diameter.
    for (double size : {117.0, 130.0, 400.0, -5.0, 1.0, std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(jetDiameter(size));
    }
}

WeatherResults air(double density, double pressure, double vapour) {
    WeatherResults w;
    w.airDensity = density;
    w.pressure = pressure;
    w.vaporPressure = vapour;
    return w;
}

TEST(jetAreaRatio, HandComputedAndUndefinedCases) {
    // sqrt(0.075 / 0.0725) x (29.5 - 0.378 x 0.3) x (29 - 0.5) / ((29.5 - 0.3) x (29 - 0.378 x
    // 0.5))
    EXPECT_NEAR(1.0125457, *jetAreaRatio(air(0.075, 29, 0.5), air(0.0725, 29.5, 0.3)), 1e-6);
    // Identical air gives exactly 1, because both the square-root factor and the pressure factors
    // cancel.
    EXPECT_NEAR(1.0, *jetAreaRatio(air(0.0764, 29.92, 0.2), air(0.0764, 29.92, 0.2)), 1e-12);
    EXPECT_FALSE(jetAreaRatio(air(0.075, 29, 0.5), WeatherResults{})) << "blank comparison run";
    EXPECT_FALSE(jetAreaRatio(WeatherResults{}, air(0.075, 29, 0.5))) << "blank weather here";
    // The comparison run's pressure equals its vapour pressure, which makes the Pc - ec factor in
    // the denominator zero.
    EXPECT_FALSE(jetAreaRatio(air(0.075, 29, 0.5), air(0.07, 0.3, 0.3))) << "Pc equal to ec";
}

TEST(powerValveDiameter, ListPositionsGiveTheirDiameters) {
    EXPECT_EQ(0, powerValveDiameter(0));
    EXPECT_EQ(0, powerValveDiameter(-1)) << "nothing chosen";
    EXPECT_DOUBLE_EQ(0.03, powerValveDiameter(1));
    EXPECT_DOUBLE_EQ(0.12, powerValveDiameter(10));
}

TEST(suggestJet, SameAirAndValvesKeepTheComparisonJet) {
    for (int jet = 40; jet <= 112; ++jet) {
        // With equal valves and a ratio of 1, the valve terms cancel inside the square root,
        // leaving the comparison jet's own diameter.
        JetSuggestion s = suggestJet(jet, 0.05, 0.05, 1.0, jet);
        ASSERT_TRUE(s.size) << jet;
        EXPECT_EQ(jet, *s.size);
        EXPECT_EQ(JetColour::Plain, s.colour);
    }
}

TEST(suggestJet, HandComputedSuggestions) {
    struct Case {
        double comparisonJet, comparisonValve, valve, ratio;
        int expected; // floor(0.5 + J(sqrt(R (0.4 cv^2 + d^2) - 0.4 v^2)))
    } cases[] = {
        {86, 0, 0, 1.1, 89},        // 88.65
        {86, 0.05, 0.06, 1.05, 86}, // 86.26
        {72, 0.05, 0.05, 0.9, 69},  // 68.85
        {86, 0, 0.12, 1.0, 64},     // 63.56: the bigger valve takes fuel from the jet
    };
    // In the first case the 86 jet is near 0.1 inch; sqrt(1.1 x 0.01) is about 0.1049 inch, which
    // the curve turns into 88.65, and rounding gives 89. The current jet passed is 0, and each
    // case expects Plain for it.
    for (const Case& c : cases) {
        JetSuggestion s = suggestJet(c.comparisonJet, c.comparisonValve, c.valve, c.ratio, 0);
        ASSERT_TRUE(s.size) << c.comparisonJet << " " << c.ratio;
        EXPECT_EQ(c.expected, *s.size);
        EXPECT_EQ(JetColour::Plain, s.colour) << "no jet here to compare with";
    }
}

TEST(suggestJet, ColourByHowFarTheCurrentJetIsOff) {
    // The suggestion is 89 (see above).
    struct Case {
        double current;
        JetColour colour;
    } cases[] = {
        {89, JetColour::Plain},       {88.5, JetColour::Plain},
        {87.5, JetColour::Changed},   {87, JetColour::Changed}, // 2.3 %
        {86, JetColour::ChangedMuch}, {95, JetColour::ChangedMuch},
    };
    // Against the suggestion of 89, 88.5 stays Plain, 87.5 and 87 are Changed, and 86 and 95 are
    // ChangedMuch, so the colour bounds lie between these offsets.
    for (const Case& c : cases)
        EXPECT_EQ(c.colour, suggestJet(86, 0, 0, 1.1, c.current).colour) << c.current;
}

TEST(suggestJet, NotAvailableInsteadOfNonsense) {
    EXPECT_FALSE(suggestJet(86, 0, 0, std::nullopt, 86).size) << "no weather ratio";
    EXPECT_FALSE(suggestJet(130, 0, 0, 1.0, 86).size) << "a comparison jet off the curve";
    // 0.4 x 0.157^2 leaves about 0.0001 square inches of the 86 jet: below the smallest jet.
    EXPECT_FALSE(suggestJet(86, 0, 0.157, 1.0, 86).size) << "an area no jet is that small";
    // 0.4 x 0.5 squared is 0.1, more than the squared diameter of a 60 jet, so the expression
    // under the root goes negative; the result is a size of 0, not an empty optional.
    JetSuggestion none = suggestJet(60, 0, 0.5, 1.0, 0);
    ASSERT_TRUE(none.size) << "a valve that takes all the fuel leaves no jet";
    EXPECT_EQ(0, *none.size);
}

} // namespace
} // namespace kvl
