#pragma once

#include "cli/options.hpp"
#include "library/workspace.hpp"

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace kvl {

class JsonWriter;
struct WeatherResults;

// What `kvl weather` was asked for: test conditions 0 to 4 as the test conditions screen would
// store them, and the 'Corr. To:' standard.
struct WeatherQuery {
    SpecStore conditions{ApplicationType::Dyno};
    bool wet = false;
    bool observed = false;
    std::map<std::string, double> given; // the readings by option name
};

// The options of `kvl weather`, parsed into `query`.
CommandSyntax weatherSyntax(WeatherQuery& query);

// Parses "[--barometer B] [--temperature T] [--dew-point D | --humidity H]
// [--elevation E | --altimeter A | --observed] [--standard dry|wet]"; unset values are those of
// the dry standard day. False with `error` set when they are wrong.
bool parseWeatherArgs(const std::vector<std::string>& args, WeatherQuery& query,
                      std::string& error);

// The results' fields, as `kvl weather` and `kvl info` print them.
void weatherResultFields(JsonWriter& j, const WeatherResults& r);

std::string weatherJson(const WeatherQuery& query);

// `kvl weather`: the weather results of the given conditions as JSON; the exit status.
int runWeatherCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace kvl
