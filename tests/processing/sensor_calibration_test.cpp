/*
 * Tests how sensor description texts become linear calibrations and converted values. convertOne
 * sends one raw count through GetAnalogSpecs the way a stored test converts a column, and it
 * requires no notices. interpret calls interpretSensor directly so coefficients and units can be
 * inspected. The catalogue table fixes the order of the rules by pairing texts that contain a
 * later rule's keyword with the value only the earlier rule gives. Further tests cover the
 * fourteen-row layout's weather channels, the "(corr: x)" suffix, thermocouple letters, user span
 * texts and their round trip, damaged texts and reserved data names.
 */
#include "processing/analog_specs.hpp"
#include "processing/sensor_calibration.hpp"
#include "support/notice_checks.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kvl {
namespace {

// One count through the whole column conversion, as a stored test converts it.
double convertOne(std::string_view text, int row, int layout, int16_t count,
                  bool allowCorrection = false, double sg = 0) {
    AnalogRequest request;
    // The request's channel is zero-based while rows are one-based, so row 6 is channel 5.
    request.channel = row - 1;
    request.dataName = "Ch";
    request.sensorText = std::string(text);
    SensorContext context;
    context.secondGenLayout = layout;
    context.allowCorrection = allowCorrection;
    context.fuelSpecificGravity = sg;
    // A one-sample column; the converted value is read back from values[0].
    int16_t counts[] = {count};
    const AnalogColumn column = GetAnalogSpecs(counts, request, context);
    // Any notice fails the test, so every text passed here must convert silently.
    EXPECT_EQ(Notices{}, column.notices) << text;
    return column.values[0];
}

SensorCalibration interpret(std::string_view text, int row, int layout = 0,
                            bool allowCorrection = false) {
    SensorContext context;
    // interpretSensor takes the row through the context rather than a channel number.
    context.dataRow = row;
    context.secondGenLayout = layout;
    context.allowCorrection = allowCorrection;
    return interpretSensor(text, context);
}

// Rows 1 to 5 of layout 0 and rows 1 to 2 of layout 1 use 1000 counts, later rows use 4096; layout
// 2 matches layout 0 at row 5.
TEST(CountScale, FirstFiveRowsOrFirstTwoOfTheFourteenRowLayoutAreThousandCount) {
    EXPECT_EQ(1000, countScale(5, 0));
    EXPECT_EQ(4096, countScale(6, 0));
    EXPECT_EQ(1000, countScale(2, 1));
    EXPECT_EQ(4096, countScale(3, 1));
    EXPECT_EQ(1000, countScale(5, 2));
}

// One expected conversion: text on the given row and layout must turn count into value.
struct CatalogueCase {
    const char* text;
    int row;
    int layout;
    int16_t count;
    double value;
};

// The catalogue in its order; several texts would also match a later rule and must not.
const CatalogueCase kCatalogue[] = {
    // user specs win over every keyword they contain
    {"Cstm 0.5-4.5(5)=0-100 PSI", 6, 0, 2048, 50},
    {"Cstm 100-900=0-50 inH2O", 3, 0, 500, 25},
    {"Cstm  -1-1(5)= -10-10 Gs", 6, 0, 0, 0},
    {"RF Shock 0-5(5)=0-4 in", 6, 0, 4096, 4},
    {"Steering 0-4096= -180-180 Deg", 6, 0, 2048, 0},
    {"Brake 0-1000=0-100 psi", 6, 0, 500, 50},
    {"DynoTq 0-4000=0-800 ft lbs", 6, 0, 1000, 200},
    {"Throttle", 7, 0, 2000, 0}, // never set up: a flat 0, not a switch
    // switches before "Switch"; box volts before "Volt"
    {"Recording Switch", 5, 1, 0, 0.5},
    {"WOT Switch", 5, 0, 7, 7},
    {"Box Power Volts", 21, 0, 1000, 1.4 + 1000 * 0.0048828125},
    {"Digital Input 2", 6, 0, 3, 3},
    // the MSI600 family before "PSI"
    {"25 PSI MSI600 Sensor", 3, 0, 100, 0},
    {"25 PSI MSI600 Sensor", 3, 0, 900, 25},
    {"5000 PSI MSI600 Sensor", 3, 0, 900, 5000},
    {"Fuel Flow RPM", 3, 0, 250, 250},
    {"Driveshaft RPM, 2 Magnets", 2, 0, 5000, 5000},
    {"Other RPM, 1 Magnet (x3)", 3, 0, 100, 300},
    {"Std Thermocouple", 3, 0, 100, 32 + 156.5},
    {"Std Thermocouple, Exh #1 [B]", 6, 0, 0, -42},
    {"Std Thermocouple, Exh #1 [D]", 6, 0, 4095, -20 + 2048},
    {"Std Thermocouple, Exh #1 [E]", 6, 0, 4095, 32 + 1800},
    {"Head Thermocouple [Z]", 6, 0, 4095, 36 + 2053},
    {"Std RTD 30 PSI", 6, 0, 0, -0.5},
    {"Std RTD 400 PSI", 6, 0, 0, 2.503},
    {"Std RTD 55 PSI", 6, 0, 2000, 0},
    {"Std RTD Air Temp", 6, 0, 0, 274},
    {"Std RTD Fluid Temp", 6, 0, 0, 306.2},
    {"Std Accel., Forward", 3, 0, 500, 0},
    {"F/B (long) Accel", 22, 0, 0, -5},
    {"L/R (lat) Accel (inverted)", 22, 0, 0, 5},
    {"L/R (lat) Accel (inverted)", 22, 0, 4096, -5},
    {"Std 150-230 Deg", 3, 0, 120, 248.2},
    {"Std 150-230 Deg", 3, 0, 119, 237},
    {"Std 150-230 Deg", 3, 0, 801, 0},
    {"Std ORV-CFM 1.2", 3, 0, 40, 0},
    {"MAP Sensor", 6, 0, 100, -21.014 + 26.42 - 3.186},
    {"Std 0-15 PSI", 3, 0, 100, 21.8 - 3.72 + 0.1663},
    {"Std 0-70 PSI", 3, 0, 100, 3.79 + 0.5094},
    {"Std 0-150 PSI", 3, 0, 1000, 81.21428571428572 + 109.15714285714285},
    {"Std 0-30 PSI", 3, 0, 500, 0},
    {"KV2-AFG A/F Gauge-Gas", 3, 0, 500, 15},
    {"KV2-AFG A/F Gauge-Gas", 6, 0, 2048, 15},
    {"Std 0-5 Volts", 3, 0, 1000, 5},
    {"Std 0-5 Volts", 6, 0, 4096, 5},
    {"Std 0-20 Volts", 6, 0, 2048, 10},
    {"Std Frequency (Hz)", 3, 0, 60, 60},
    {"Switch, Brake", 26, 0, 1, 1},
    {"Trans Brake", 26, 0, 1, 1},
    {"Lap Timer", 30, 0, 1, 1},
    {"Not Being Used", 6, 0, 2000, 0},
    {"", 6, 0, 2000, 0},
};

// Example: "Cstm 0.5-4.5(5)=0-100 PSI" on row 6 spreads 5 volts over 4096 counts, so count 2048 is
// 2.5 volts, halfway from 0.5 to 4.5, which gives 50.
TEST(SensorCatalogue, EachTextConvertsByTheFirstRuleThatMatches) {
    for (const CatalogueCase& c : kCatalogue) {
        // The 1e-9 tolerance means expected values written as sums must follow the rule's exact
        // arithmetic.
        EXPECT_NEAR(c.value, convertOne(c.text, c.row, c.layout, c.count), 1e-9)
            << c.text << " row " << c.row << " count " << c.count;
    }
}

TEST(SensorCatalogue, UnitsOfTheCatalogueEntries) {
    struct {
        const char* text;
        int row;
        const char* units;
    } cases[] = {
        {"Cstm 0.5-4.5(5)=0-100 PSI", 6, "PSI"},
        {"25 PSI MSI600 Sensor", 3, "psi"},
        {"Driveshaft RPM, 2 Magnets", 2, "RPM"},
        {"Other RPM, 1 Magnet (x2.5)", 3, "RPMx2.5"},
        {"Std Thermocouple, Exh #3", 6, "DegF"},
        {"Std Accel., Side", 3, "Gs"},
        {"Std 150-230 Deg", 3, "DegF"},
        {"Std ORV-CFM 1.0", 3, "ObsCFM"},
        {"MAP Sensor", 6, "PSIA"},
        {"Std 0-15 PSI", 3, "PSI"},
        {"Std 0-10 Volts", 6, "Volts"},
        {"Std Frequency (Hz)", 3, "Hz"},
        {"Switch, General", 26, "Swtch"},
        {"Fuel Flow (x2)", 3, "Fuel (sg .7)"},
    };
    // Units come from the text's rule. Other RPM appends its multiplier, and Fuel Flow shows the
    // default gravity of 0.7 written as .7.
    for (const auto& c : cases)
        EXPECT_EQ(c.units, interpret(c.text, c.row).units) << c.text;
}

TEST(SensorCatalogue, Msi600OnAFourThousandCountChannelSpansHalfToFourAndAHalfVolts) {
    // On row 6, 0.5 volts falls at count 409.6 and 4.5 volts at 3686.4, so the line must run from
    // 0 to the sensor's 25 psi between them.
    SensorCalibration cal = interpret("25 PSI MSI600 Sensor", 6);
    EXPECT_NEAR(0, cal.a0 + cal.a1 * 409.6, 1e-9);
    EXPECT_NEAR(25, cal.a0 + cal.a1 * 3686.4, 1e-9);
}

TEST(SensorCatalogue, RtdCoefficientsArePerCountPolynomialsInVolts) {
    // k is 5 volts over 4096 counts, so count 1500 is about 1.831 volts, and the polynomials are
    // evaluated in volts.
    const double k = 0.001220703125, c = 1500, v = k * c;
    EXPECT_NEAR(274 - 107.1 * v + 26.23 * v * v - 3.17 * v * v * v,
                convertOne("Std RTD Air Temp", 6, 0, 1500), 1e-9);
    EXPECT_NEAR(-1.44 + 5.507 * v + 11.2044 * v * v, convertOne("Std RTD 80 PSI", 6, 0, 1500),
                1e-9);
    EXPECT_NEAR(-0.568 + 11.427 * v + 20.137 * v * v, convertOne("Std RTD 150 PSI", 6, 0, 1500),
                1e-9);
}

TEST(SensorCatalogue, FlowSensorsUseTheSquareRootRule) {
    // The diameter of 1.2 comes from the text, and both coefficients scale with its area. Count
    // 140 gives 10 in each term, which matches the square root of 140 less 40, the count that
    // reads 0 in the catalogue.
    double d = 1.2, area = 3.1416 * (d / 2) * (d / 2);
    double a1 = 2.09 * area, a2 = -1.01 * area * (1.5 - d);
    EXPECT_NEAR(10 * a1 + 10 * a2, convertOne("Std ORV-CFM 1.2", 3, 0, 140), 1e-9);
    // A low count on the 0.8 sensor converts to exactly 0.
    EXPECT_EQ(0, convertOne("Std ORV-CFM 0.8", 3, 0, 12));
}

TEST(SensorCatalogue, FuelFlowUsesTheEngineSpecificGravity) {
    // A gravity of 0 falls back to 0.7, the same default the units show.
    EXPECT_NEAR(0.7 * 2.5 * 100, convertOne("Fuel Flow (x2.5)", 3, 0, 100, false, 0), 1e-9);
    EXPECT_NEAR(0.74 * 2.5 * 100, convertOne("Fuel Flow (x2.5)", 3, 0, 100, false, 0.74), 1e-9);
    SensorContext context;
    context.dataRow = 3;
    context.fuelSpecificGravity = 0.745;
    // The units carry the gravity without its leading zero.
    EXPECT_EQ("Fuel (sg .745)", interpretSensor("Fuel Flow (x1)", context).units);
}

TEST(WeatherChannels, FourteenRowLayoutTakesTheCalibrationOffsetsOrTheTextsOwnCorrection) {
    SensorContext context;
    context.secondGenLayout = 1;
    // The offsets as applied below: -3 to the barometer, 2 to air temperature and 1.5 to humidity.
    context.weather = {-3, 2, 1.5};
    context.dataRow = 14;
    SensorCalibration air = interpretSensor("Air Temp (corr: 1)", context);
    // Without allowCorrection, the calibration offset of 2 is added and the text's own 1 is
    // ignored.
    EXPECT_NEAR(22 + 2, air.a0, 1e-12);
    EXPECT_NEAR(0.1125, air.a1, 1e-12);

    context.dataRow = 12;
    SensorCalibration baro = interpretSensor("Barometer", context);
    EXPECT_NEAR(7.231657404071605 - 3, baro.a0, 1e-12);
    EXPECT_NEAR(0.0068014028059350294, baro.a1, 1e-15);
    // The expected base part differs from the one above, so the barometer offset is not a plain
    // addition to a fixed a0.
    context.weather.barometer = 0.5;
    baro = interpretSensor("Barometer", context);
    EXPECT_NEAR(3.115421187226478 + 0.5, baro.a0, 1e-12);

    context.dataRow = 13;
    SensorCalibration humidity = interpretSensor("Humidity", context);
    double a0 = -25.806451612903228;
    // Both of humidity's coefficients are scaled by 1.45, with 0.45 times (a0 - 8) added, and the
    // expected a0 then adds 2 and 1.5.
    EXPECT_NEAR(a0 + 0.45 * (a0 - 8) + 2 + 1.5, humidity.a0, 1e-12);
    EXPECT_NEAR(1.45 * 0.03937752016129032, humidity.a1, 1e-15);

    // Corrections allowed: the text's own correction replaces the offset, except while
    // downloading.
    context.allowCorrection = true;
    context.dataRow = 14;
    // With corrections allowed, the text's 1 replaces the offset, and a text without a correction
    // gets no offset at all.
    EXPECT_NEAR(22 + 1, interpretSensor("Air Temp (corr: 1)", context).a0, 1e-12);
    EXPECT_NEAR(22, interpretSensor("Air Temp", context).a0, 1e-12);
    context.downloading = true;
    EXPECT_NEAR(22 + 2, interpretSensor("Air Temp (corr: 1)", context).a0, 1e-12);
    // Rows 12-14 of other layouts are ordinary channels.
    context.secondGenLayout = 0;
    // On layout 0, row 14 gives a default-constructed calibration for this text.
    EXPECT_EQ(SensorCalibration{}, interpretSensor("Air Temp", context));
}

TEST(CorrectionSuffix, IsAddedOnlyUnderItsPreference) {
    const char* text = "Std Thermocouple, Exh #1 [B] (corr: 5)";
    // The [B] thermocouple reads -42 at count 0, and the suffix's 5 is added only when corrections
    // are allowed.
    EXPECT_NEAR(-37, convertOne(text, 6, 0, 0, true), 1e-9);
    EXPECT_NEAR(-42, convertOne(text, 6, 0, 0, false), 1e-9);
    // A thermocouple also takes a plain trailing number.
    EXPECT_NEAR(-37, convertOne("Std Thermocouple, Exh #1 [B] (5)", 6, 0, 0, true), 1e-9);
    // Other sensors do not: "(5)" is no correction there.
    EXPECT_NEAR(5, convertOne("Std 0-5 Volts (5)", 6, 0, 4096, true), 1e-9);
    // Count 500 of 1000 reads 50 psi, less 2.5 when corrections are allowed; the units end before
    // the suffix.
    EXPECT_NEAR(47.5, convertOne("Cstm 0-1000=0-100 psi (corr: -2.5)", 6, 0, 500, true), 1e-9);
    EXPECT_NEAR(50, convertOne("Cstm 0-1000=0-100 psi (corr: -2.5)", 6, 0, 500, false), 1e-9);
    EXPECT_EQ("psi", interpret("Cstm 0-1000=0-100 psi (corr: -2.5)", 6).units);
    EXPECT_NEAR(-5 + 0.25, convertOne("F/B (long) Accel (corr: .25)", 22, 0, 0, true), 1e-9);
    EXPECT_NEAR(5 + 0.1, convertOne("Std 0-5 Volts (corr: 0.1)", 6, 0, 4096, true), 1e-9);
}

TEST(CorrectionSuffix, SplitsAndReplacesTheTrailingCorrection) {
    CorrectionSplit split = splitCorrection("Std 0-15 PSI (corr: -1.25)");
    EXPECT_EQ("Std 0-15 PSI", split.text);
    ASSERT_TRUE(split.correction);
    EXPECT_DOUBLE_EQ(-1.25, *split.correction);
    EXPECT_FALSE(splitCorrection("Std 0-15 PSI").correction);
    // Even with the second argument true, a bracketed tail that is not a number is no correction,
    // and empty or lone-bracket texts yield none.
    EXPECT_FALSE(splitCorrection("Std Thermocouple (Misc)", true).correction);
    EXPECT_FALSE(splitCorrection("", true).correction);
    EXPECT_FALSE(splitCorrection(")", true).correction);

    EXPECT_EQ("Std 0-5 Volts (corr: -1.5)", withCorrection("Std 0-5 Volts (corr: 3)", -1.5));
    // The correction is written to three decimals, so 2.12549 becomes 2.125, and an existing
    // suffix is replaced rather than appended.
    EXPECT_EQ("Std 0-5 Volts (corr: 2.125)", withCorrection("Std 0-5 Volts", 2.12549));
    EXPECT_EQ("Std 0-5 Volts (corr: 0)", withCorrection("Std 0-5 Volts", 0));
}

TEST(ThermocoupleLetter, IsACapitalBetweenBracketsAfterABlank) {
    // The letter maps to its position in the alphabet, B to 2 and E to 5. A lowercase letter, two
    // letters or no blank before the bracket give 0.
    EXPECT_EQ(2, thermocoupleLetter("Std Thermocouple, Exh #1 [B]"));
    EXPECT_EQ(5, thermocoupleLetter("Std Thermocouple, Exh #1 [E] (corr: 2)"));
    EXPECT_EQ(0, thermocoupleLetter("Std Thermocouple, Exh #1 [b]"));
    EXPECT_EQ(0, thermocoupleLetter("Std Thermocouple, Exh #1 [BB]"));
    EXPECT_EQ(0, thermocoupleLetter("Std Thermocouple,[B]"));
    EXPECT_EQ(0, thermocoupleLetter("Std Thermocouple ["));
    // The display name drops the bracketed letter but keeps the correction.
    EXPECT_EQ("Std Thermocouple, Exh #1 (corr: 2)",
              sensorDisplayName("Std Thermocouple, Exh #1 [E] (corr: 2)"));
    EXPECT_EQ("Std 0-5 Volts", sensorDisplayName("Std 0-5 Volts"));
}

TEST(UserSpecs, TextRoundTripsWithAndWithoutFullScale) {
    // Fields in order: units, x1, x2, y1, y2 and an optional full scale, which is written in
    // brackets after the inputs.
    UserSpecs volts{"psi", 0.5, 4.5, 0, 100, 5.0};
    EXPECT_EQ("Cstm 0.5-4.5(5)=0-100 psi", userSpecsText("Cstm ", volts));
    UserSpecs counts{"in", -100, 900, -2.5, 4, std::nullopt};
    std::string text = userSpecsText("RF Shock ", counts);
    // Each negative number gains a leading blank, hence the double space after the prefix and the
    // " -2.5".
    EXPECT_EQ("RF Shock  -100-900= -2.5-4 in", text);

    for (const auto& [prefix, specs] :
         {std::pair{"Cstm ", volts}, std::pair{"RF Shock ", counts}, std::pair{"Brake ", counts},
          std::pair{"DynoTq ", volts}, std::pair{"Steering ", volts},
          std::pair{"Throttle ", counts}}) {
        // Every prefix must parse back to the same fields, including an absent full scale.
        UserSpecs back = parseUserSpecs(userSpecsText(prefix, specs));
        EXPECT_EQ(specs.units, back.units) << prefix;
        EXPECT_DOUBLE_EQ(specs.x1, back.x1) << prefix;
        EXPECT_DOUBLE_EQ(specs.x2, back.x2) << prefix;
        EXPECT_DOUBLE_EQ(specs.y1, back.y1) << prefix;
        EXPECT_DOUBLE_EQ(specs.y2, back.y2) << prefix;
        EXPECT_EQ(specs.fullScale, back.fullScale) << prefix;
    }
}

TEST(UserSpecs, InterpreterHandsTheFieldsToTheCalibrationPage) {
    SensorContext context;
    context.dataRow = 6;
    UserSpecs saved;
    SensorCalibration cal = interpretSensor("Cstm 1-4(10)=10-40 Gal", context, &saved);
    EXPECT_EQ("Gal", saved.units);
    EXPECT_EQ(1, saved.x1);
    EXPECT_EQ(4, saved.x2);
    EXPECT_EQ(10, saved.y1);
    EXPECT_EQ(40, saved.y2);
    EXPECT_EQ(10, saved.fullScale);
    // With a full scale of 10 volts on row 6, 1 volt is count 409.6 and 4 volts is 1638.4, so the
    // slope is 30 over 3 * 409.6 counts.
    EXPECT_NEAR(30 / (3 * 409.6), cal.a1, 1e-12);
    EXPECT_NEAR(40 - 4 * 409.6 * cal.a1, cal.a0, 1e-12);
}

TEST(UserSpecs, DamagedTextsGiveFiniteCoefficients) {
    const char* texts[] = {"Cstm ",
                           "Cstm 5-5=0-100 psi",
                           "Cstm 0.5-",
                           "Cstm 0-5(=",
                           "Cstm 0-5(0)=0-1 x",
                           "Cstm ((//))==--",
                           "RF Shock Travel",
                           "Brake",
                           "Cstm 0-1e999=0-1e999 x"};
    for (const char* text : texts) {
        // Every damaged text must still give finite coefficients, including equal inputs and
        // numbers that overflow as 1e999.
        SensorCalibration cal = interpret(text, 6);
        EXPECT_TRUE(std::isfinite(cal.a0) && std::isfinite(cal.a1)) << text;
    }
    // Equal inputs: a flat line at the second output instead of a division by zero.
    EXPECT_EQ(100, convertOne("Cstm 5-5=0-100 psi", 6, 0, 1234));
}

TEST(ReservedDataNames, AreFoundWithoutRegardToCase) {
    // Matching ignores case and finds the name inside a longer text, so "My Head Temp" matches
    // while "Exhaust 3" does not.
    EXPECT_TRUE(isReservedDataName("exh #3"));
    EXPECT_TRUE(isReservedDataName("My Head Temp"));
    EXPECT_TRUE(isReservedDataName("ENG INTAKE AIR"));
    EXPECT_FALSE(isReservedDataName("Exhaust 3"));
}

} // namespace
} // namespace kvl
