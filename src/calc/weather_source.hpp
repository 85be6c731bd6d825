#pragma once
// The weather of a test, or of what a weather screen shows, against the standard day the test
// is corrected to.

#include "calc/weather.hpp"
#include "formats/application_type.hpp"

#include <string>

namespace kvl {

class SpecStore;
struct Workspace;

enum class WeatherSource {
    CurrentTest,           // the current test's test conditions
    ComparisonTest,        // the comparison specs' test conditions
    TestConditionsScreen,  // the test conditions screen's fields while it is open
    WeatherStationScreen,  // barometer, temperature and dew point as shown
    CurrentReadingsScreen, // barometer, temperature and relative humidity as shown
};

// The readings a weather screen shows; they are taken at the track (elevation 0).
struct ShownWeather {
    double barometer = 29.92;
    double temperature = 60;
    double dewPoint = 0; // weather station screen
    double humidity = 0; // current readings screen
};

// The dry standard day, or in the Dyno type the wet one when 'Corr. To:' is not 0.
WeatherInputs standardDay(const SpecStore& specs, ApplicationType type);

// `screenFields` holds the test conditions screen's fields (section 3) for that source; without
// them the current test's are used. `shown` serves the two readings screens.
WeatherResults computeWeatherFrom(const Workspace& ws, WeatherSource source,
                                  const SpecStore* screenFields = nullptr,
                                  const ShownWeather& shown = {});

// A test's correction as its report keeps it and the graph's "Correction Factors" message shows
// it: the standard day and factor in the Dyno type ("Corr. To: 29.92/60 dry     Corr. Factor
// 1.023"), the dry density altitude in the others ("Dry Dens Altitude 1234 ft").
std::string testCorrectionText(const Workspace& ws);

} // namespace kvl
