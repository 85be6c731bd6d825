/*
 * Converts a test's specs and sensor texts between English and metric units. convertUnits picks
 * the file to name, shows unitsNotice, then passes the current test's specs and channels to
 * convertSpecUnits, which runs the section converters chosen by `what`. Every spec goes through
 * convertSpec, which leaves empty, non-numeric and list-choice entries alone and stores the scaled
 * number formatted. Temperatures use convertTemperature instead of a factor, and both directions
 * share the UnitFactors layout chosen by UnitFactors::of.
 */
#include "library/units.hpp"

#include "base/text.hpp"
#include "formats/spec_numbers.hpp"
#include "library/workspace.hpp"

#include <string_view>

namespace kvl {
namespace {

// The weight factors are inverse to four digits only; stored files were converted with exactly
// these values, so they stay as they are.
constexpr UnitFactors kToMetric = {25.4,
                                   0.3048,
                                   6.4516,
                                   5.0 / 9.0,
                                   0.4535970244035199,
                                   4.45,
                                   2.54 * 2.54 * 2.54,
                                   1.3559322033898304,
                                   14.503774389728312,
                                   "####.0#",
                                   "####.0###",
                                   "######0.#"};
// The English direction, field for field in the same order as kToMetric.
constexpr UnitFactors kToEnglish = {0.03937007874015748,
                                    3.280839895013124,
                                    0.15500031000062,
                                    1.8,
                                    2.2046,
                                    0.2247191011235955,
                                    1.0 / (2.54 * 2.54 * 2.54),
                                    0.7375,
                                    0.06894757,
                                    "####.000",
                                    "####.0###",
                                    "######.0#"};

// Used for the barometer as well as the temperatures.
constexpr const char* kTemperatureFormat = "###0.#";

// Length of the number that starts at `pos`; 0 when none.
std::size_t numberSpan(std::string_view text, std::size_t pos) {
    // A start at or past the end has no number, so substr is never asked for a position beyond the
    // text.
    return pos < text.size() ? numberTextLength(text.substr(pos)) : 0;
}

// Only spaces and tabs count as blanks.
std::size_t skipBlanks(std::string_view text, std::size_t pos) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    return pos;
}

// The "(corr: k)" of a sensor text with k scaled: one decimal more than k had, at least one.
std::string convertCorrection(const std::string& text, double factor) {
    // Only the first "(corr:" is read, and its number may follow blanks; a text without either
    // comes back unchanged. The format gains one '#' per decimal of k: "(corr: 1.25)" gives
    // "#######0.###", so 1.25 × 5/9 can keep three places.
    std::size_t mark = text.find("(corr:");
    if (mark == std::string::npos) return text;
    std::size_t begin = skipBlanks(text, mark + 6);
    std::size_t length = numberSpan(text, begin);
    if (length == 0) return text;
    std::string_view number = std::string_view(text).substr(begin, length);
    std::size_t point = number.find('.');
    // Decimals are the digits after the point; "2" has none, so its format allows one.
    std::size_t decimals = point == std::string_view::npos ? 0 : number.size() - point - 1;
    std::string format = "#######0.#" + std::string(decimals, '#');
    return text.substr(0, begin) + formatNumber(numberAtStart(number) * factor, format) +
           text.substr(begin + length);
}

// "DynoTq x1-x2=y1-y2 units (corr: k)": the two outputs and the correction are torques. Only the
// numbers themselves are replaced, so the blanks and signs around them stay as they were.
std::string convertDynoTorque(const std::string& text, double factor) {
    // Each failed step in reading "= y1 - y2" falls back to converting only the correction and
    // leaves both outputs as they were. The x1-x2 before the '=' is never touched. For "DynoTq
    // 0-5=0-100 ..." converted to metric, y2 becomes 100 × 1.3559 ≈ 135.59, and the text between
    // the two outputs is copied unchanged.
    constexpr const char* kTorqueFormat = "######0.####";
    std::size_t equals = text.find('=');
    if (equals == std::string::npos) return convertCorrection(text, factor);
    std::size_t first = skipBlanks(text, equals + 1);
    std::size_t firstLength = numberSpan(text, first);
    if (firstLength == 0) return convertCorrection(text, factor);
    std::size_t dash = skipBlanks(text, first + firstLength);
    if (dash >= text.size() || text[dash] != '-') return convertCorrection(text, factor);
    std::size_t second = skipBlanks(text, dash + 1);
    std::size_t secondLength = numberSpan(text, second);
    if (secondLength == 0) return convertCorrection(text, factor);

    double y1 = numberAtStart(std::string_view(text).substr(first, firstLength));
    double y2 = numberAtStart(std::string_view(text).substr(second, secondLength));
    // Only the text after y2 is searched for the correction, so a "(corr:" placed before the '='
    // would not be converted.
    return text.substr(0, first) + formatNumber(y1 * factor, kTorqueFormat) +
           text.substr(first + firstLength, second - first - firstLength) +
           formatNumber(y2 * factor, kTorqueFormat) +
           convertCorrection(text.substr(second + secondLength), factor);
}

// One spec scaled into a format. Empty entries stay empty; a list choice holds a position, not a
// quantity, and a text without a number at its start (a free-text entry holding a name) would be
// lost as "0", so both stay as they are.
template <typename Convert>
void convertSpec(SpecStore& specs, int section, int number, const char* format, Convert convert) {
    // The number is read from the trimmed text, so leading blanks do not hide it. The list-choice
    // check looks up the spec's kind through the layout's index for this section and number.
    const std::string& text = specs.value(section, number);
    std::string trimmed = trim(text);
    if (trimmed.empty() || numberSpan(trimmed, 0) == 0) return;
    if (specs.layout().kind[static_cast<std::size_t>(specs.layout().index(section, number))] ==
        SpecKind::ListChoice)
        return;
    // The stored text is replaced by the formatted number alone, so anything that followed the
    // number is dropped.
    specs.setValue(section, number, formatNumber(convert(numberAtStart(trimmed)), format));
}

void scale(SpecStore& specs, int section, int number, double factor, const char* format) {
    // The linear case: each value is multiplied by a single factor.
    convertSpec(specs, section, number, format, [factor](double v) { return v * factor; });
}

void convertEngine(SpecStore& specs, const UnitFactors& f) {
    // The engine specs listed here take the length factor, and 8 and 10 take the weight factor;
    // all other engine specs stay as stored.
    for (int n : {1, 3, 4, 11, 23, 26, 27, 30})
        scale(specs, section::Engine, n, f.length, f.lengthFormat);
    for (int n : {8, 10})
        scale(specs, section::Engine, n, f.weight, f.weightFormat);
}

void convertVehicle(SpecStore& specs, const UnitFactors& f) {
    scale(specs, section::Vehicle, vehicle_spec::Weight, f.weight, f.weightFormat);
    for (int n : {vehicle_spec::RearTireRadius, vehicle_spec::FrontTireRadius})
        scale(specs, section::Vehicle, n, f.length, f.lengthFormat);
    // The frontal area takes the square of the ft/m factor rather than the area factor: 20 ×
    // 0.3048² ≈ 1.858 going to metric.
    scale(specs, section::Vehicle, vehicle_spec::FrontalArea, f.distance * f.distance, kAreaFormat);
    scale(specs, section::Vehicle, vehicle_spec::Volume, f.volume, f.volumeFormat);
}

void convertTestConditions(SpecStore& specs, const UnitFactors& f, bool toMetric) {
    // Temperatures need an offset as well as a scale, so they take convertTemperature instead of
    // scale.
    auto temperature = [toMetric](double v) { return convertTemperature(v, toMetric); };
    scale(specs, section::TestConditions, test_spec::Barometer, f.pressure, kTemperatureFormat);
    for (int n :
         {test_spec::AirTemperature, test_spec::WaterTemperature, test_spec::OilTemperature})
        convertSpec(specs, section::TestConditions, n, kTemperatureFormat, temperature);
    // The dew point is a reading only for the weather methods that measure it.
    double method = specs.number(section::TestConditions, test_spec::WeatherInput);
    // Any other weather-input value leaves this spec as stored.
    if (method == 1 || method == 3 || method == 5)
        convertSpec(specs, section::TestConditions, test_spec::HumidityOrDewPoint,
                    kTemperatureFormat, temperature);
    scale(specs, section::TestConditions, test_spec::Elevation, f.distance, "#######0.#");
    scale(specs, section::TestConditions, test_spec::DriveTire, f.length, f.lengthFormat);
}

void convertDyno(SpecStore& specs, const UnitFactors& f) {
    // Dyno specs 0-29 take the length factor and 30-39 the weight factor; specs after 39 are not
    // touched.
    for (int n = 0; n <= 29; ++n)
        scale(specs, section::Dyno, n, f.length, f.lengthFormat);
    for (int n = 30; n <= 39; ++n)
        scale(specs, section::Dyno, n, f.weight, f.weightFormat);
}

} // namespace

const UnitFactors& UnitFactors::of(bool toMetric) {
    // Both tables are constexpr statics, so the returned reference stays valid for the whole run.
    return toMetric ? kToMetric : kToEnglish;
}

double convertTemperature(double value, bool toMetric) {
    // For example, 212 becomes 100 going to metric, and 100 becomes 212 coming back.
    return toMetric ? (value - 32.0) * 5.0 / 9.0 : value * 9.0 / 5.0 + 32.0;
}

std::string unitsNotice(bool toMetric, const std::string& path) {
    // The file's old units are always the opposite of the target units.
    std::string oldUnits = toMetric ? "English" : "Metric";
    std::string newUnits = toMetric ? "Metric" : "English";
    return "This file:\n\n    " + path + "\n\nWas saved with " + oldUnits +
           " units but the program is set to " + newUnits +
           " units in the Preferences menu.  All the numbers in this file will be converted to " +
           newUnits + " units.";
}

std::string convertSensorText(const std::string& text, bool toMetric) {
    const UnitFactors& f = UnitFactors::of(toMetric);
    // The first six characters are compared without regard to case, and substr caps shorter texts
    // at their own length. Torque texts use the torque factor for both outputs and for the
    // correction.
    if (toUpper(std::string_view(text).substr(0, 6)) == "DYNOTQ")
        return convertDynoTorque(text, f.torque);
    // Both markers are matched with case. A thermocouple correction is a temperature difference,
    // so it takes the step factor with no 32° offset.
    if (text.find("(corr:") != std::string::npos && text.find("Thermocou") != std::string::npos)
        return convertCorrection(text, f.temperatureStep);
    return text;
}

void convertSpecUnits(SpecStore& specs, ChannelTable* channels, bool toMetric, int what) {
    const UnitFactors& f = UnitFactors::of(toMetric);
    switch (what) {
    case units_what::WholeTest:
        // Rows start at 1, so row 0 of the table is never converted; blank texts are skipped.
        if (channels != nullptr)
            for (int row = 1; row <= kOlderFormatRows; ++row) {
                std::string& text = (*channels)[static_cast<std::size_t>(row)].sensorCalibration;
                if (!trim(text).empty()) text = convertSensorText(text, toMetric);
            }
        convertDyno(specs, f);
        convertEngine(specs, f);
        convertTestConditions(specs, f, toMetric);
        convertVehicle(specs, f);
        break;
    case units_what::EngineFile:
        convertEngine(specs, f);
        break;
    case units_what::VehicleFile:
        convertVehicle(specs, f);
        break;
    // Any other `what`, such as 2, converts nothing.
    default:
        break;
    }
}

void convertUnits(Workspace& ws, bool toMetric, int what, const std::string& pathText) {
    TestRecord& test = ws.current;
    // An engine or vehicle file is named by the path being read, which the reader passes before
    // it makes that path the test's own.
    std::string path;
    // An engine or vehicle file prefers the passed path and a whole test prefers its own path;
    // each falls back to the other when its first choice is empty.
    if (what == units_what::EngineFile)
        path = pathText.empty() ? test.enginePath : pathText;
    else if (what == units_what::VehicleFile)
        path = pathText.empty() ? test.vehiclePath : pathText;
    else
        path = test.testPath.empty() ? pathText : test.testPath;
    ws.dialogs.inform(unitsNotice(toMetric, path));
    // The notice is shown before any spec changes. The channels are always passed, but only a
    // whole test touches them.
    convertSpecUnits(test.specs, &test.channels, toMetric, what);
}

} // namespace kvl
