#include "cli/weather_command.hpp"

#include "base/json_writer.hpp"
#include "base/text.hpp"
#include "calc/weather.hpp"
#include "calc/weather_source.hpp"
#include "cli/arguments.hpp"
#include "formats/spec_numbers.hpp"

#include <cmath>
#include <map>
#include <ostream>

namespace kvl {
namespace {

// Weather input methods: moisture by humidity (even) or dew point (odd); pressure corrected to
// sea level (0, 1), observed at the track (2, 3) or an altimeter reading (4, 5).
enum Pressure { Corrected = 0, Observed = 2, Altimeter = 4 };

} // namespace

bool parseWeatherArgs(const std::vector<std::string>& args, WeatherQuery& query,
                      std::string& error) {
    std::map<std::string, double> given;
    bool observed = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--observed") {
            observed = true;
            continue;
        }
        if (a == "--standard") {
            if (i + 1 >= args.size() || (args[i + 1] != "dry" && args[i + 1] != "wet")) {
                error = "--standard needs dry or wet";
                return false;
            }
            query.wet = args[++i] == "wet";
            continue;
        }
        if (a != "--barometer" && a != "--temperature" && a != "--dew-point" && a != "--humidity" &&
            a != "--elevation" && a != "--altimeter") {
            error = "unexpected argument " + a;
            return false;
        }
        double v = 0;
        if (i + 1 >= args.size() || !numberArgument(args[i + 1], -1e6, 1e6, v)) {
            error = a + " needs a number";
            return false;
        }
        if (given.count(a)) {
            error = a + " given twice";
            return false;
        }
        given[a] = v;
        ++i;
    }
    if (given.count("--dew-point") && given.count("--humidity")) {
        error = "give --dew-point or --humidity, not both";
        return false;
    }
    if (given.count("--elevation") + given.count("--altimeter") + (observed ? 1 : 0) > 1) {
        error = "give one of --elevation, --altimeter and --observed";
        return false;
    }
    if (given.count("--altimeter") && given.count("--barometer")) {
        error = "an altimeter reading takes no --barometer";
        return false;
    }
    if (given.count("--temperature") && !(given["--temperature"] > -460)) {
        error = "--temperature must be above -460 (absolute zero)";
        return false;
    }
    if (given.count("--humidity") && !(given["--humidity"] >= 0 && given["--humidity"] <= 100)) {
        error = "--humidity must be 0 to 100";
        return false;
    }
    auto value = [&](const char* name, double fallback) {
        auto it = given.find(name);
        return plainNumber(it == given.end() ? fallback : it->second);
    };
    const Pressure pressure = given.count("--altimeter") ? Altimeter
                              : observed                 ? Observed
                                                         : Corrected;
    const bool humidity = given.count("--humidity") > 0;
    SpecStore& c = query.conditions;
    c.setValue(section::TestConditions, test_spec::WeatherInput,
               std::to_string(pressure + (humidity ? 0 : 1)));
    c.setValue(section::TestConditions, test_spec::Barometer, value("--barometer", 29.92));
    c.setValue(section::TestConditions, test_spec::AirTemperature, value("--temperature", 60));
    c.setValue(section::TestConditions, test_spec::HumidityOrDewPoint,
               humidity ? value("--humidity", 0) : value("--dew-point", 0));
    c.setValue(section::TestConditions, test_spec::Elevation,
               pressure == Altimeter ? value("--altimeter", 0) : value("--elevation", 0));
    c.setValue(section::TestConditions, test_spec::CorrectionStandard, query.wet ? "1" : "0");
    return true;
}

void weatherResultFields(JsonWriter& j, const WeatherResults& r) {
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
    std::string error;
    if (!parseWeatherArgs(args, query, error)) {
        err << "kvl: " << error << "\n";
        return 2;
    }
    out << weatherJson(query);
    return 0;
}

} // namespace kvl
