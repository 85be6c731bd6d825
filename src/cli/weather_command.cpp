/*
 * Computes air density, density altitude and the correction factor from readings given on the
 * command line, without reading a test. Each reading option records its value in query.given under
 * its option name and refuses a repeat. After parsing, conditionsOf checks how the readings
 * combine and writes a method number and the readings into query.conditions as test-condition
 * values; a reading not given takes its dry standard day value. weatherJson reads those values
 * back through weatherInputsOf and computes against the dry or wet standard day. That is why
 * weatherJson depends on the check having run.
 */
#include "cli/weather_command.hpp"

#include "base/json_writer.hpp"
#include "base/text.hpp"
#include "calc/weather.hpp"
#include "calc/weather_source.hpp"
#include "cli/arguments.hpp"
#include "cli/options.hpp"
#include "formats/spec_numbers.hpp"

#include <cmath>
#include <map>
#include <ostream>

namespace kvl {
namespace {

// Weather input methods: moisture by humidity (even) or dew point (odd); pressure corrected to
// sea level (0, 1), observed at the track (2, 3) or an altimeter reading (4, 5).
enum Pressure { Corrected = 0, Observed = 2, Altimeter = 4 };

// Checks the readings given together and stores them as the test conditions screen would; the
// error, or empty.
std::string conditionsOf(WeatherQuery& query) {
    // Every `given[...]` read below follows a count() test, so it never inserts a key.
    std::map<std::string, double>& given = query.given;
    const bool observed = query.observed;
    if (given.count("--dew-point") && given.count("--humidity"))
        return "give --dew-point or --humidity, not both";
    // map::count is 0 or 1, so the sum counts how many of the three were given; at most one is
    // allowed.
    if (given.count("--elevation") + given.count("--altimeter") + (observed ? 1 : 0) > 1)
        return "give one of --elevation, --altimeter and --observed";
    if (given.count("--altimeter") && given.count("--barometer"))
        return "an altimeter reading takes no --barometer";
    // -460 itself is refused, as is anything below it.
    if (given.count("--temperature") && !(given["--temperature"] > -460))
        return "--temperature must be above -460 (absolute zero)";
    if (given.count("--humidity") && !(given["--humidity"] >= 0 && given["--humidity"] <= 100))
        return "--humidity must be 0 to 100";
    // Returns the given reading or the fallback as plainNumber text for setValue.
    auto value = [&](const char* name, double fallback) {
        auto it = given.find(name);
        return plainNumber(it == given.end() ? fallback : it->second);
    };
    // The method number is this base plus 1 when moisture is a dew point. For example --altimeter
    // with --humidity gives 4, --observed alone gives 3, and no readings give 1.
    const Pressure pressure = given.count("--altimeter") ? Altimeter
                              : observed                 ? Observed
                                                         : Corrected;
    const bool humidity = given.count("--humidity") > 0;
    SpecStore& c = query.conditions;
    c.setValue(section::TestConditions, test_spec::WeatherInput,
               std::to_string(pressure + (humidity ? 0 : 1)));
    // With --altimeter the barometer keeps its 29.92 default, since the two cannot be given
    // together.
    c.setValue(section::TestConditions, test_spec::Barometer, value("--barometer", 29.92));
    c.setValue(section::TestConditions, test_spec::AirTemperature, value("--temperature", 60));
    // One field holds either value: the humidity when given, otherwise the dew point, which
    // defaults to 0.
    c.setValue(section::TestConditions, test_spec::HumidityOrDewPoint,
               humidity ? value("--humidity", 0) : value("--dew-point", 0));
    // The elevation field carries the altimeter reading when the method is Altimeter.
    c.setValue(section::TestConditions, test_spec::Elevation,
               pressure == Altimeter ? value("--altimeter", 0) : value("--elevation", 0));
    // The correction standard is stored as "1" for wet and "0" for dry.
    c.setValue(section::TestConditions, test_spec::CorrectionStandard, query.wet ? "1" : "0");
    return {};
}

} // namespace

CommandSyntax weatherSyntax(WeatherQuery& query) {
    CommandSyntax s;
    s.name = "weather";
    s.summary = "air density, density altitude and correction factor as JSON";
    s.notes = "Values not given are those of the dry standard day (29.92 inches, 60 degrees F, "
              "dew point 0).";
    // Each reading accepts a number from -1e6 to 1e6.
    auto reading = [&query](std::string name, std::string values, std::string help) {
        Option o = valueOption(name, std::move(values), std::move(help), "a number",
                               [&query, name](const std::string& v) {
                                   double value = 0;
                                   if (!numberArgument(v, -1e6, 1e6, value)) return false;
                                   query.given[name] = value;
                                   return true;
                               });
        // The duplicate test runs before parsing, so `--barometer 29 --barometer 30` fails with
        // "--barometer given twice".
        o.take = [&query, name, take = std::move(o.take)](OptionValues& v) {
            return query.given.count(name) ? name + " given twice" : take(v);
        };
        return o;
    };
    s.options = {
        reading("--barometer", "B", "the barometer in inches of mercury"),
        reading("--temperature", "T", "the air temperature in degrees F"),
        reading("--dew-point", "D", "the dew point in degrees F"),
        reading("--humidity", "H", "the relative humidity in percent (instead of --dew-point)"),
        reading("--elevation", "E", "the track's elevation in feet"),
        reading("--altimeter", "A", "an altimeter reading in feet (instead of --barometer)"),
        switchOption("--observed",
                     "the barometer as observed at the track, not corrected to sea "
                     "level",
                     query.observed),
        valueOption("--standard", "dry|wet", "the standard day to correct to", "dry or wet",
                    [&query](const std::string& v) {
                        // Only "dry" and "wet" are accepted; any other word leaves wet false and
                        // is refused.
                        query.wet = v == "wet";
                        return v == "dry" || v == "wet";
                    }),
    };
    // This check is the only place query.conditions gets filled.
    s.check = [&query] { return conditionsOf(query); };
    return s;
}

bool parseWeatherArgs(const std::vector<std::string>& args, WeatherQuery& query,
                      std::string& error) {
    return parseArguments(weatherSyntax(query), args, error) == Parsed::Run;
}

void weatherResultFields(JsonWriter& j, const WeatherResults& r) {
    // The correction factor is the inverse of relative power; relative power 0.95, for example,
    // gives about 1.0526.
    j.field("pressure", r.pressure)
        .field("vaporPressure", r.vaporPressure)
        .field("airDensity", r.airDensity)
        .field("relativePower", r.relativePower)
        .field("correctionFactor", 1 / r.relativePower)
        .field("correctionFactorText", formatNumber(1 / r.relativePower, "##.000"))
        .field("densityAltitude", r.densityAltitude)
        .field("dryDensityAltitude", r.dryDensityAltitude);
}

std::string weatherJson(const WeatherQuery& query) {
    const SpecStore& c = query.conditions;
    const WeatherInputs in = weatherInputsOf(c);
    const WeatherResults r = computeWeather(in, standardDay(c, ApplicationType::Dyno));
    JsonWriter j;
    j.beginObject();
    // Echoes the method number stored by conditionsOf as an integer.
    j.field("method", static_cast<int>(c.number(section::TestConditions, test_spec::WeatherInput)));
    j.key("inputs")
        .beginObject()
        .field("barometer", in.barometer)
        .field("temperature", in.temperature)
        .field("dewPoint", in.dewPoint)
        .field("elevation", in.elevation)
        .endObject();
    j.field("standard", query.wet ? "29.60/77 wet" : "29.92/60 dry");
    weatherResultFields(j, r);
    j.endObject();
    return j.text() + "\n";
}

int runWeatherCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    WeatherQuery query;
    if (const auto status = readCommandLine(weatherSyntax(query), args, out, err)) return *status;
    // Reaching this line means the syntax's check ran, so the conditions are filled.
    out << weatherJson(query);
    return 0;
}

} // namespace kvl
