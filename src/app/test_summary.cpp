/*
 * Builds the main screen's summary lines for the open test. They start with the date and the
 * weather computed from the current test. Then, by application type, come either the dyno
 * conditions or the track length plus the drag results. Each spec value passes through entered(),
 * which drops blanks and negative numbers, so a value the racer never filled in leaves no line at
 * all. runLines lists the test's run spans on their own, timing laps for road racing and giving
 * start and end times otherwise.
 */
#include "app/test_summary.hpp"

#include "base/text.hpp"
#include "calc/weather_source.hpp"
#include "formats/spec_numbers.hpp"
#include "library/spec_lists.hpp"
#include "library/workspace.hpp"

#include <algorithm>
#include <optional>

namespace kvl {
namespace {

// An entry the racer made. A new test blanks the numbers it does not keep to "-1", and no time,
// speed or length is negative, so those count as not entered.
std::optional<std::string> entered(const TestRecord& t, int section, int number) {
    std::string text = trim(t.specValue(section, number));
    // Only numeric text is checked for its sign: "-1" is dropped, while "12.3" and non-numeric
    // text such as a list entry are kept as typed.
    if (text.empty() || (isNumberText(text) && numberAtStart(text) < 0)) return std::nullopt;
    return text;
}

std::string seconds(double value) {
    return formatNumber(value, "####0.00") + " s";
}

// The time slip's results, then the log book's times of the marks short of the finish line.
void addDragResults(const Workspace& ws, std::vector<std::string>& lines) {
    const TestRecord& t = ws.current;
    const auto et = entered(t, section::TestConditions, test_spec::SlipEt);
    const auto mph = entered(t, section::TestConditions, test_spec::AverageMph);
    // ET "10.52" with MPH "128" gives "ET: 10.52 @ 128 MPH"; MPH alone gives "MPH: 128"; with
    // neither there is no line.
    if (et)
        lines.push_back("ET: " + *et + (mph ? " @ " + *mph + " MPH" : ""));
    else if (mph)
        lines.push_back("MPH: " + *mph);
    if (auto sixty = entered(t, section::TestConditions, test_spec::SlipSixtyFoot))
        lines.push_back("60 ft: " + *sixty);

    struct Mark {
        double feet;
        int time;
        const char* caption;
        std::optional<int> speed;
    };
    const double track = t.specNumber(section::TestConditions, test_spec::TrackLength);
    for (const Mark& mark : {Mark{330, race_spec::SlipTimes + 1, "330 ft", std::nullopt},
                             Mark{660, race_spec::SlipTimes + 2, "1/8 Mile", race_spec::EighthMph},
                             Mark{1000, race_spec::SlipTimes + 3, "1000 ft", std::nullopt}}) {
        const auto time = entered(t, section::RaceDetails, mark.time);
        // A mark at or past the track length is skipped. With a 660 ft track the 330 ft time is
        // shown, but the 1/8 Mile and 1000 ft times are not.
        if (!time || mark.feet >= track) continue;
        // Only the 1/8 Mile mark has a speed entry.
        const auto speed =
            mark.speed ? entered(t, section::RaceDetails, *mark.speed) : std::nullopt;
        lines.push_back(std::string(mark.caption) + ": " + *time +
                        (speed ? " @ " + *speed + " MPH" : ""));
    }
    // The stored Win value is turned into its list text. A missing list or empty text gives no
    // line.
    if (entered(t, section::RaceDetails, race_spec::Win)) {
        if (auto list = readSpecList(ws, section::RaceDetails, race_spec::Win)) {
            std::string won = listText(*list, t.specValue(section::RaceDetails, race_spec::Win));
            if (!won.empty()) lines.push_back("Win ?: " + won);
        }
    }
}

void addDynoConditions(const TestRecord& t, std::vector<std::string>& lines) {
    // Any nonzero standard selects the wet correction.
    const bool wet = t.specNumber(section::TestConditions, test_spec::CorrectionStandard) != 0;
    lines.push_back(std::string("Corr. To: ") + (wet ? "29.60/77 wet" : "29.92/60 dry"));
    if (auto water = entered(t, section::TestConditions, test_spec::WaterTemperature))
        lines.push_back("Water Temp: " + *water);
    if (auto oil = entered(t, section::TestConditions, test_spec::OilTemperature))
        lines.push_back("Oil Temp: " + *oil);
}

} // namespace

std::vector<std::string> testSummaryLines(const Workspace& ws) {
    if (!ws.library.testOpen) return {};
    const TestRecord& t = ws.current;
    const WeatherResults air = computeWeatherFrom(ws, WeatherSource::CurrentTest);
    std::vector<std::string> lines = {
        "Test Date: " + trim(t.testDate) + "     Time: " + trim(t.testTime),
        correctionFactorText(air),
        "Density Alt: " + formatNumber(air.densityAltitude, "######0"),
        "Dry Dnsty Alt: " + formatNumber(air.dryDensityAltitude, "#####0"),
    };
    // Dyno tests end here without a track length. Road Racing gets the track line but no time-slip
    // results.
    if (ws.appType == ApplicationType::Dyno) {
        addDynoConditions(t, lines);
        return lines;
    }
    // The track length is stored as the list's text, in feet.
    if (auto track = entered(t, section::TestConditions, test_spec::TrackLength))
        lines.push_back("Track Length: " + *track + (isNumberText(*track) ? " ft" : ""));
    if (ws.appType == ApplicationType::DragRacing) addDragResults(ws, lines);
    return lines;
}

std::vector<std::string> runLines(const Workspace& ws) {
    std::vector<std::string> lines;
    if (!ws.library.testOpen) return lines;
    const std::vector<RunSpan>& runs = ws.current.runs.runs;
    if (ws.appType == ApplicationType::RoadRacing) {
        auto duration = [](const RunSpan& lap) { return lap.endTime - lap.startTime; };
        // With no runs, best is 0 and no lines follow, so front() is never read on an empty
        // vector.
        double best = runs.empty() ? 0 : duration(runs.front());
        for (const RunSpan& lap : runs)
            best = std::min(best, duration(lap));
        // Marked only when one lap beats the others; a tie names no fastest lap.
        const bool oneFastest = std::count_if(runs.begin(), runs.end(), [&](const RunSpan& lap) {
                                    return duration(lap) == best;
                                }) == 1;
        for (std::size_t i = 0; i < runs.size(); ++i)
            lines.push_back(
                "Lap " + std::to_string(i + 1) + ":  " + seconds(duration(runs[i])) +
                (oneFastest && runs.size() > 1 && duration(runs[i]) == best ? "  (fastest)" : ""));
        return lines;
    }
    // Drag Racing and every other non-dyno type say "Run".
    const std::string word = ws.appType == ApplicationType::Dyno ? "Pull " : "Run ";
    for (std::size_t i = 0; i < runs.size(); ++i)
        lines.push_back(word + std::to_string(i + 1) + ":  start " + seconds(runs[i].startTime) +
                        "  end " + seconds(runs[i].endTime));
    return lines;
}

} // namespace kvl
