/*
 * Tests conversion between English and metric units for a test's spec values and channel
 * calibration texts. A fixture fills a drag-racing workspace with the English texts from two
 * tables. The whole test is then converted to metric and back, and the scripted dialogs check the
 * notice naming the converted file. Other tests cover convertSensorText on torque and thermocouple
 * calibrations, the dew point under each weather method, engine and vehicle files converting only
 * their own section, temperature conversion and the factor pairs.
 */
#include "base/text.hpp"
#include "library/units.hpp"
#include "library/workspace.hpp"

#include "support/scripted_dialogs.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace kvl {
namespace {

using testing::ScriptedDialogs;

// One spec entry, identified by its section and number, with its text before and after conversion
// to metric.
struct SpecCase {
    int section, number;
    const char* english; // as stored in English units
    // For example, 4.030 in × 25.4 gives 102.36, 45 lb × 0.453597 gives 20.4119 and 77 °F gives 25
    // °C. The number of decimals differs from entry to entry, so the expected strings are exact.
    const char* metric;  // after converting to metric
};

// One entry of every converted group, plus entries that must stay as they are.
const SpecCase kSpecs[] = {
    // engine: lengths and weights
    {section::Engine, 1, "4.030", "102.36"},
    {section::Engine, 3, "3.75", "95.25"},
    {section::Engine, 8, "45", "20.4119"},
    {section::Engine, 4, "", ""},        // empty stays empty
    {section::Engine, 11, "   ", "   "}, // blank stays blank
    {section::Engine, 2, "8", "8"},      // not a length
    // test conditions
    {section::TestConditions, 0, "1", "1"}, // weather method (list choice)
    {section::TestConditions, 1, "29.92", "434"},
    {section::TestConditions, 2, "77", "25"},
    {section::TestConditions, 3, "50", "10"},
    {section::TestConditions, 4, "1000", "304.8"},
    {section::TestConditions, 9, "180", "82.2"},
    {section::TestConditions, 15, "28", "711.2"},
    // a list choice of drag racing holds a position, not a temperature
    {section::TestConditions, 8, "2", "2"},
    // vehicle
    {section::Vehicle, 0, "3200", "1451.5105"},
    {section::Vehicle, 2, "108", "2743.2"},
    {section::Vehicle, 3, "28.5", "723.9"},
    {section::Vehicle, 7, "20", "1.858"},
    {section::Vehicle, 17, "350", "5735.5"},
    {section::Vehicle, 1, "4.10", "4.10"},
    // dyno specs: lengths 0-29, weights 30-39
    {section::Dyno, 0, "12", "304.8"},
    {section::Dyno, 3, "1.5", "38.1"},
    {section::Dyno, 30, "100", "45.3597"},
    {section::Dyno, 1, "Coil over", "Coil over"}, // a name is not a number
    {section::Dyno, 40, "7", "7"},
};

// A calibration text on a channel row, before and after conversion to metric.
struct ChannelCase {
    int row;
    const char* english;
    const char* metric;
};

// For torque, 500 ft lbs × about 1.35593 gives 677.9661, and the correction 1.25 becomes 1.695.
// The thermocouple correction 9 is a temperature difference, so 9 / 1.8 gives 5. The pressure text
// is expected to stay unchanged.
const ChannelCase kChannels[] = {
    {6, "DynoTq 0-4096=0-500 ft lbs (corr: 1.25)", "DynoTq 0-4096=0-677.9661 ft lbs (corr: 1.695)"},
    {7, "Thermocouple, deg F (corr: 9)", "Thermocouple, deg F (corr: 5)"},
    {8, "Pressure 0-100 psi (corr: 2)", "Pressure 0-100 psi (corr: 2)"},
    {9, "", ""},
    {50, "DynoTq 0-4096=0-500 ft lbs", "DynoTq 0-4096=0-500 ft lbs"}, // rows 1-49 only
};

struct UnitsFixture {
    testing::TempFolder dir;
    ScriptedDialogs dialogs;
    // The workspace is declared after dir and dialogs because it takes both, and members are
    // initialised in declaration order.
    Workspace ws{ApplicationType::DragRacing, dir.path(), dialogs};

    // The test path is set so that the conversion notice has a file to name.
    UnitsFixture() {
        for (const auto& c : kSpecs)
            ws.current.setSpecValue(c.section, c.number, c.english);
        for (const auto& c : kChannels)
            ws.current.channels[static_cast<std::size_t>(c.row)].sensorCalibration = c.english;
        ws.current.testPath = "/tests/T1.CFG";
    }
};

TEST(ConvertUnits, ConvertsEveryGroupOfAWholeTestToMetricAndBack) {
    UnitsFixture f;
    // The expectation is registered before the call because the notice is shown during
    // convertUnits.
    f.dialogs.expect("Was saved with English units");
    convertUnits(f.ws, true, units_what::WholeTest, "");
    for (const auto& c : kSpecs)
        EXPECT_EQ(c.metric, f.ws.current.specValue(c.section, c.number))
            << c.section << "," << c.number;
    for (const auto& c : kChannels)
        EXPECT_EQ(c.metric,
                  f.ws.current.channels[static_cast<std::size_t>(c.row)].sensorCalibration)
            << c.row;

    f.dialogs.expect("Was saved with Metric units");
    // Passing false converts back to English, and a notice with the opposite wording is expected.
    convertUnits(f.ws, false, units_what::WholeTest, "");
    for (const auto& c : kSpecs) {
        const std::string& back = f.ws.current.specValue(c.section, c.number);
        // Non-numeric texts, including the empty and blank ones, must come back exactly as stored.
        if (!isNumberText(c.english)) {
            EXPECT_EQ(c.english, back) << c.section << "," << c.number;
            continue;
        }
        // The formats round, and the weight factors are inverse only to four digits.
        double expected = numberAtStart(c.english);
        // The tolerance is 0.2% of the value, or 0.002 below 1. For example, 3200 lb may return
        // anywhere within 6.4 of 3200.
        EXPECT_NEAR(expected, numberAtStart(back), 0.002 * std::max(1.0, expected))
            << c.section << "," << c.number << " -> " << back;
    }
    // The formatted value keeps its trailing zero: 102.36 / 25.4 = 4.02992, which is written back
    // as 4.030.
    EXPECT_EQ("4.030", f.ws.current.specValue(section::Engine, 1));
    // The correction returns as 1.2501 rather than 1.25 because 1.695 was rounded: 1.695 / 1.35593
    // gives about 1.25006, which at four decimals is 1.2501.
    EXPECT_EQ("DynoTq 0-4096=0-500 ft lbs (corr: 1.2501)",
              f.ws.current.channels[6].sensorCalibration);
    EXPECT_EQ("Thermocouple, deg F (corr: 9)", f.ws.current.channels[7].sensorCalibration);
}

TEST(ConvertUnits, DynoTorqueTextsConvertTheirOutputsAndKeepTheirCorrectionDecimals) {
    const std::pair<const char*, const char*> toMetric[] = {
        {"DynoTq 0-4096=0-500 ft lbs", "DynoTq 0-4096=0-677.9661 ft lbs"},
        {"DYNOTQ 0.5-4.5(5)= -100-250 ftlb (corr: 1.5)",
         "DYNOTQ 0.5-4.5(5)= -135.5932-338.9831 ftlb (corr: 2.03)"},
        {"dynotq 0-4096=0-100 Nm (corr: -3)", "dynotq 0-4096=0-135.5932 Nm (corr: -4.1)"},
        {"DynoTq 0-4096=0-500", "DynoTq 0-4096=0-677.9661"},
        {"DynoTq 0-1000=0-10 lbs (corr: .5)", "DynoTq 0-1000=0-13.5593 lbs (corr: 0.68)"},
        // Not a torque calibration: stays.
        {"Dyno Wheel RPM (corr: 5)", "Dyno Wheel RPM (corr: 5)"},
        {"DynoTq broken", "DynoTq broken"},
    };
    // Both ends of the output range are multiplied, for example -100 becomes -135.5932. The
    // correction gains one decimal: 1.5 becomes 2.03, -3 becomes -4.1 and .5 becomes 0.68.
    // Matching ignores case and the unit word.
    for (auto [before, after] : toMetric)
        EXPECT_EQ(after, convertSensorText(before, true)) << before;
    // Going back, 677.9661 becomes 500 again, while 1.695 is written with four decimals as 1.2501.
    EXPECT_EQ("DynoTq 0-4096=0-500 Nm (corr: 1.2501)",
              convertSensorText("DynoTq 0-4096=0-677.9661 Nm (corr: 1.695)", false));
}

TEST(ConvertUnits, ThermocoupleCorrectionsUseTheTemperatureDifference) {
    // -1.8 / 1.8 gives -1, with no zero decimals written, and 1.5 / 1.8 gives 0.8333, which is
    // written as 0.83.
    EXPECT_EQ("Thermocouple (corr: -1)", convertSensorText("Thermocouple (corr: -1.8)", true));
    EXPECT_EQ("Thermocouple [K] EGT (corr: 0.83)",
              convertSensorText("Thermocouple [K] EGT (corr: 1.5)", true));
    EXPECT_EQ("Thermocouple (corr: 9)", convertSensorText("Thermocouple (corr: 5)", false));
    // A text without a correction part stays unchanged.
    EXPECT_EQ("Thermocouple, deg F", convertSensorText("Thermocouple, deg F", true));
}

TEST(ConvertUnits, TheDewPointIsConvertedOnlyForTheMeasuringWeatherMethods) {
    // Each method uses a fresh fixture, so every conversion starts from the English values.
    for (int method = 0; method <= 6; ++method) {
        UnitsFixture f;
        f.dialogs.allowAny();
        f.ws.current.setSpecValue(section::TestConditions, 0, std::to_string(method));
        convertUnits(f.ws, true, units_what::WholeTest, "");
        // Only methods 1, 3 and 5 convert entry 3 (50 °F to 10 °C). Entry 2 (77 °F to 25 °C) is
        // converted under every method.
        bool measured = method == 1 || method == 3 || method == 5;
        EXPECT_EQ(measured ? "10" : "50", f.ws.current.specValue(section::TestConditions, 3))
            << method;
        EXPECT_EQ("25", f.ws.current.specValue(section::TestConditions, 2)) << method;
    }
}

TEST(ConvertUnits, EngineAndVehicleFilesConvertOnlyTheirOwnSection) {
    UnitsFixture f;
    // The engine path differs from the path passed in, and the notice is expected to name the
    // passed path, /lib/Engine/E1.
    f.ws.current.enginePath = "/lib/Engine/Old";
    f.dialogs.expectExactly("This file:\n\n    /lib/Engine/E1\n\nWas saved with English units but "
                            "the program is set to Metric units in the Preferences menu.  All the "
                            "numbers in this file will be converted to Metric units.");
    // Only the Engine section changes. The vehicle, test-condition and channel texts keep their
    // English values.
    convertUnits(f.ws, true, units_what::EngineFile, "/lib/Engine/E1");
    EXPECT_EQ("102.36", f.ws.current.specValue(section::Engine, 1));
    EXPECT_EQ("3200", f.ws.current.specValue(section::Vehicle, 0));
    EXPECT_EQ("77", f.ws.current.specValue(section::TestConditions, 2));
    EXPECT_EQ(kChannels[0].english, f.ws.current.channels[6].sensorCalibration);

    f.ws.current.vehiclePath = "/lib/Vehicle/V1";
    f.dialogs.expect("    /lib/Vehicle/V1\n\n");
    // With an empty path the notice names vehiclePath. The engine value already converted is not
    // converted again, and the Dyno section is left alone.
    convertUnits(f.ws, true, units_what::VehicleFile, "");
    EXPECT_EQ("1451.5105", f.ws.current.specValue(section::Vehicle, 0));
    EXPECT_EQ("102.36", f.ws.current.specValue(section::Engine, 1));
    EXPECT_EQ("12", f.ws.current.specValue(section::Dyno, 0));
}

TEST(ConvertUnits, TheNoticeNamesTheTestOrThePathGivenWhenTheTestHasNone) {
    UnitsFixture f;
    f.dialogs.expectExactly("This file:\n\n    /tests/T1.CFG\n\nWas saved with Metric units but "
                            "the program is set to English units in the Preferences menu.  All the "
                            "numbers in this file will be converted to English units.");
    // The test's own path is named even though another path is passed in.
    convertUnits(f.ws, false, units_what::WholeTest, "/other.CFG");
    f.ws.current.testPath.clear();
    f.dialogs.expect("    /other.CFG\n\nWas saved with");
    // Once the test has no path, the notice names the path passed in.
    convertUnits(f.ws, false, units_what::WholeTest, "/other.CFG");
}

TEST(ConvertTemperature, ConvertsBothWays) {
    // The conversion is (F − 32) / 1.8: 212 gives 100, and -40 is the same on both scales.
    EXPECT_DOUBLE_EQ(100.0, convertTemperature(212.0, true));
    EXPECT_DOUBLE_EQ(-40.0, convertTemperature(-40.0, true));
    EXPECT_DOUBLE_EQ(212.0, convertTemperature(100.0, false));
    EXPECT_DOUBLE_EQ(32.0, convertTemperature(0.0, false));
}

TEST(UnitFactors, KeepTheStoredValuesAndTheBarometerPair) {
    const UnitFactors& m = UnitFactors::of(true);
    const UnitFactors& e = UnitFactors::of(false);
    // Weight is left out of the product check below. Only the pressure pair is checked, to 1e-6,
    // and the remaining pairs to 1e-12.
    EXPECT_DOUBLE_EQ(0.4535970244035199, m.weight);
    EXPECT_DOUBLE_EQ(2.2046, e.weight);
    EXPECT_DOUBLE_EQ(14.503774389728312, m.pressure);
    EXPECT_DOUBLE_EQ(0.06894757, e.pressure);
    EXPECT_NEAR(1.0, m.pressure * e.pressure, 1e-6);
    for (double product :
         {m.length * e.length, m.distance * e.distance, m.area * e.area,
          m.temperatureStep * e.temperatureStep, m.force * e.force, m.volume * e.volume})
        EXPECT_NEAR(1.0, product, 1e-12);
}

} // namespace
} // namespace kvl
