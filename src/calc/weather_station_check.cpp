/*
 * Turns the weather channels a test recorded into its weather conditions. weatherChannelAverages
 * reads the current test's raw data once and averages the barometer, humidity and temperature
 * rows, each converted with its row's analog specs. checkInternalWeatherStation judges the
 * averages with weatherReadingsSuspicious. With the user's consent it turns the station off and
 * fills in typical weather; otherwise it writes the averages into the test conditions. Both work
 * on ws.current and mark it changed when they alter it.
 */
#include "calc/weather_station_check.hpp"
#include "library/test_reading.hpp"

#include "base/text.hpp"
#include "calc/weather.hpp"
#include "formats/raw_data.hpp"
#include "formats/spec_numbers.hpp"
#include "library/config_file.hpp"
#include "library/workspace.hpp"
#include "platform/show_notices.hpp"
#include "processing/analog_specs.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvl {
namespace {

double rowAverage(Workspace& ws, const RawData& data, int row, const SensorContext& base) {
    const TestRecord& test = ws.current;
    std::vector<int16_t> counts = data.samples(row, 0, data.sampleCount(row));
    // An empty row averages 0 without converting. Samples converted to -99 or to a non-finite
    // value are skipped, and a row with none left also averages 0.
    if (counts.empty()) return 0;
    SensorContext context = base;
    context.dataRow = row;
    const AnalogColumn column = GetAnalogSpecs(counts, analogRequestForRow(test, row), context);
    // Conversion notices reach the user once for each row averaged.
    showNotices(ws.dialogs, column.notices);
    double sum = 0;
    long long n = 0;
    for (double v : column.values) {
        if (v == -99 || !std::isfinite(v)) continue;
        sum += v;
        ++n;
    }
    return n > 0 ? sum / static_cast<double>(n) : 0.0;
}

// A stored list position; texts far outside any list read as an unknown position.
int position(double value) {
    // NaN fails both comparisons and reads as -1, as does 1500; 3.7 truncates to 3.
    return value >= -1000 && value <= 1000 ? static_cast<int>(value) : -1;
}

bool dewPointMethod(int method) {
    // The weather input types whose humidity-or-dew-point entry already holds a dew point.
    return method == 1 || method == 3 || method == 5 || method == 6;
}

void setCondition(TestRecord& test, int number, std::string text) {
    // Writing only a differing text keeps a check that changes nothing from marking the test as
    // changed.
    if (test.specValue(section::TestConditions, number) == text) return;
    test.setSpecValue(section::TestConditions, number, std::move(text));
    test.testChanged = true;
}

} // namespace

bool recordedWithInternalWeatherStation(const TestRecord& test) {
    return position(test.specNumber(section::Logger, logger_spec::WeatherStation)) ==
           kInternalWeatherStation;
}

WeatherAverages weatherChannelAverages(Workspace& ws, const WeatherOffsets& offsets) {
    SensorContext context;
    context.secondGenLayout = ws.current.rawHeader.secondGenLayout;
    // Every row is converted with the same correction preference and weather offsets; the raw data
    // are read once for all three rows.
    context.allowCorrection = ws.preferences[pref::AllowCorrection] == 1;
    context.weather = offsets;
    const RawData data = rawDataOf(ws.current);
    WeatherAverages a;
    a.barometer = rowAverage(ws, data, weather_row::Barometer, context);
    a.humidity = rowAverage(ws, data, weather_row::Humidity, context);
    a.temperature = rowAverage(ws, data, weather_row::Temperature, context);
    return a;
}

bool weatherReadingsSuspicious(const WeatherAverages& a) {
    // The range test is negated so that a NaN average counts as outside.
    auto outside = [](double v, double low, double high) { return !(v >= low && v <= high); };
    return outside(a.barometer, 24, 33) || outside(a.humidity, 0, 130) ||
           outside(a.temperature, 33, 150);
}

WeatherCheck checkInternalWeatherStation(Workspace& ws, const WeatherAverages& a) {
    TestRecord& test = ws.current;
    const bool suspicious = weatherReadingsSuspicious(a);
    // A 'No' leaves suspicious readings to the path below, which writes them and reports
    // ReadingsKept.
    if (suspicious &&
        ws.dialogs.askYesNo(
            "Your weather readings are VERY unusual, as if you do not have the weather sensors "
            "installed correctly or installed at all.  Using these readings will produce VERY "
            "inaccurate results.\n\nShould the program turn off the Internal Weather Station now "
            "(strongly recommend answering 'Yes')?",
            "Weather Readings Look Incorrect", Answer::Yes, Icon::Warning)) {
        for (int row : {weather_row::Barometer, weather_row::Humidity, weather_row::Temperature})
            test.channels[static_cast<std::size_t>(row)].used = 0;
        // Weather input 0 reads the entries as a sea-level barometer with relative humidity, so
        // the typical 45 is taken as a humidity.
        test.setSpecValue(section::TestConditions, test_spec::WeatherInput, "0");
        test.setSpecValue(section::TestConditions, test_spec::Barometer, "29");
        test.setSpecValue(section::TestConditions, test_spec::AirTemperature, "70");
        test.setSpecValue(section::TestConditions, test_spec::HumidityOrDewPoint, "45");
        test.setSpecValue(section::Logger, logger_spec::WeatherStation, "0");
        test.testChanged = true;
        ws.dialogs.inform("The weather readings in the Test Conditions screen have been filled in "
                          "with typical readings.  You should go into this screen and enter true "
                          "readings for best accuracy.");
        ws.dialogs.inform("If this is a recent test from your Quellbox II, YOU should go into "
                          "Korvalog screen and manually set Weather Station to 'None', set all "
                          "the weather channels as Not being used, then save these changes as the "
                          "Master Korvalog Specs.");
        // The test is rewritten to its own path; only a successful write clears the changed flag,
        // so a failed one leaves the test marked changed.
        if (writeConfigFile(ws, ConfigKind::Test, WriteMode::OwnPath)) test.testChanged = false;
        return WeatherCheck::StationTurnedOff;
    }

    // A humidity of 0 keeps the dew point the test already holds, when it holds one.
    const int method = position(test.specNumber(section::TestConditions, test_spec::WeatherInput));
    // For a dew-point method the stored value is the fallback, so a humidity average of 0 keeps
    // it; for a humidity method the fallback is 0.
    const double previous = dewPointMethod(method) ? test.specNumber(section::TestConditions,
                                                                     test_spec::HumidityOrDewPoint)
                                                   : 0.0;
    double dewPoint = dewPointFromHumidity(a.temperature, a.humidity, previous);
    if (!std::isfinite(dewPoint)) dewPoint = previous; // kept readings far outside any weather
    setCondition(test, 0, signedText(6));
    // The averages are written as text in their formats: the barometer to two decimals, the
    // temperature whole and the dew point to one decimal. Each goes through setCondition, so an
    // unchanged one leaves the flag alone.
    setCondition(test, 1, formatNumber(a.barometer, "##0.##"));
    setCondition(test, 2, formatNumber(a.temperature, "##0"));
    setCondition(test, 3, formatNumber(dewPoint, "##0.#"));
    // ReadingsKept tells the caller that out-of-range readings were written at the user's choice.
    return suspicious ? WeatherCheck::ReadingsKept : WeatherCheck::ReadingsUsed;
}

} // namespace kvl
