#include "calc/weather_source.hpp"

#include "base/text.hpp"
#include "formats/spec_numbers.hpp"
#include "formats/spec_store.hpp"
#include "library/workspace.hpp"

namespace kvl {

WeatherInputs standardDay(const SpecStore& specs, ApplicationType type) {
    if (type == ApplicationType::Dyno &&
        specs.number(section::TestConditions, test_spec::CorrectionStandard) != 0)
        return {29.60, 77, 49, 0};
    return {};
}

WeatherResults computeWeatherFrom(const Workspace& ws, WeatherSource source,
                                  const SpecStore* screenFields, const ShownWeather& shown) {
    const SpecStore* specs = &ws.current.specs;
    if (source == WeatherSource::ComparisonTest) specs = &ws.comparison.specs;
    if (source == WeatherSource::TestConditionsScreen && screenFields) specs = screenFields;
    const WeatherInputs standard = standardDay(*specs, ws.appType);

    switch (source) {
    case WeatherSource::WeatherStationScreen:
        return computeWeather({shown.barometer, shown.temperature, shown.dewPoint, 0}, standard);
    case WeatherSource::CurrentReadingsScreen:
        return computeWeather({shown.barometer, shown.temperature,
                               dewPointFromHumidity(shown.temperature, shown.humidity, 0), 0},
                              standard);
    default:
        // The conditions screen shows the same entries the test stores, so its fields are read
        // by their method like the test's; taking its elevation as 0 would store a density
        // altitude that disagrees with every later computation of the same test.
        return computeWeather(weatherInputsOf(*specs), standard);
    }
}

std::string testCorrectionText(const Workspace& ws) {
    const WeatherResults air = computeWeatherFrom(ws, WeatherSource::CurrentTest);
    if (ws.appType != ApplicationType::Dyno)
        return "Dry Dens Altitude " + formatNumber(air.dryDensityAltitude, "######0") + " ft";
    const bool wet =
        ws.current.specs.number(section::TestConditions, test_spec::CorrectionStandard) != 0;
    return std::string("Corr. To: ") + (wet ? "29.60/77 wet" : "29.92/60 dry") + "     " +
           correctionFactorText(air);
}

} // namespace kvl
