/*
 * Turns a test's entries into the four text blocks above a report's grid. reportHeaderFacts
 * gathers texts, a few numbers and the report's peaks from the workspace's current test, its
 * weather results and the preferences. reportHeaderBlocks then lays those facts out without
 * needing the workspace: dyno tests get their own layout, and the other types get drag or lap
 * wording chosen by application type.
 */
#include "reports/report_header.hpp"

#include "base/text.hpp"
#include "calc/weather.hpp"
#include "calc/weather_source.hpp"
#include "formats/spec_numbers.hpp"
#include "library/spec_lists.hpp"
#include "library/workspace.hpp"

#include <cctype>

namespace kvl {
namespace {

// Takes a copy so it can upper-case in place, so "Measured" and "MEASURE" both match; such names
// are shown without the "Type: " caption.
bool containsMeas(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text.find("MEAS") != std::string::npos;
}

// Long entries would run into the next block.
std::string shortEntry(const std::string& caption, const std::string& entry) {
    // An overlong entry is dropped whole, caption included, not cut: a 25-character event prints
    // as "Event: " plus the entry, while a 26-character one gives an empty line.
    return entry.size() >= 26 ? std::string() : caption + entry;
}

// Wet-corrected peaks are shown back on the dry standard's footing.
constexpr double kWetToDry = 1.045;

// With no peak the line is just "Pk" and the word. A heading holding "Cor" takes the preference
// word, any other the observed word. Under wet correction the value is recomputed from the peak's
// number: 500 / 1.045 = 478.47, printed with the torque format "######0" as 478. Both peaks use
// that format.
std::string peakLine(const std::optional<ReportPeak>& peak, const std::string& word,
                     const std::string& observedWord, const ReportHeaderFacts& f) {
    if (!peak) return "Pk " + word;
    const bool corrected = peak->heading.find("Cor") != std::string::npos;
    const std::string value =
        f.wetCorrection ? formatNumber(peak->number / kWetToDry, f.torqueFormat) : peak->value;
    return "Pk " + (corrected ? word : observedWord) + " " + value + " @ " + peak->x;
}

// Compares each element's address with the first to leave out the leading newline; an empty list
// gives an empty string.
std::string join(std::initializer_list<std::string> lines) {
    std::string out;
    for (const std::string& line : lines)
        out += (&line == lines.begin() ? "" : "\n") + line;
    return out;
}

ReportHeaderBlocks dynoBlocks(const ReportHeaderFacts& f) {
    // 0.7854 × bore² × stroke × cylinders: bore 4, stroke 3.5 and 8 cylinders give 351.86 cid. The
    // cycle figure is 4 − 2 × cycleCode, so 4 for code 0 and 2 for code 1.
    const double cid = 0.7854 * f.bore * f.bore * f.stroke * f.cylinders;
    return {
        join(
            {"Operator: " + f.operatorName, "Eng #: " + f.engineNumber, "Customer: " + f.customer}),
        join({f.testTime + " " + f.testDate,
              std::string("Corr. To: ") + (f.wetCorrection ? "29.60/77 wet" : "29.92/60 dry"),
              f.correctionFactor}),
        join(
            {peakLine(f.torquePeak, f.torqueWord, "ObsTq", f),
             peakLine(f.powerPeak, f.powerWord, "ObsHP", f),
             formatNumber(cid, "#####.00") + " cid " + signedText(4 - 2 * f.cycleCode) + " Cycle"}),
        join({roundedNumber(f.bore) + "\" Bore", roundedNumber(f.stroke) + "\" Stroke",
              roundedNumber(f.cylinders) + " Cylinders"}),
    };
}

} // namespace

ReportHeaderBlocks reportHeaderBlocks(const ReportHeaderFacts& f) {
    if (f.appType == ApplicationType::Dyno) return dynoBlocks(f);
    const bool laps = f.appType == ApplicationType::RoadRacing;
    const std::string type =
        containsMeas(f.dataTypeName) ? f.dataTypeName : "Type: " + f.dataTypeName;
    const std::string track =
        laps ? f.trackLength.substr(0, f.trackLength.find(' ')) : f.trackLength;
    const std::string which =
        laps
            ? "Lap #: " + (f.lapSummary ? std::string("Summary") : f.runNumber) + " of" + f.runCount
            : "Run # " + f.runNumber + " of" + f.runCount;
    const std::string results =
        laps ? join({"Time: " + f.lapTime, "MPH: " + f.trapSpeed, "Position: " + f.position})
             : join({"E.T.: " + f.elapsedTime, "MPH: " + f.trapSpeed, "60 ft: " + f.sixtyFoot});
    return {
        join({type, "Trk Len: " + track, which}),
        join({f.testTime + " " + f.testDate, "Dnsty Altitude: " + f.densityAltitude,
              "Air Temp: " + f.airTemperature}),
        results,
        join({shortEntry("Event: ", f.event), "Run #: " + f.logBookRun,
              shortEntry("Desc: ", f.description)}),
    };
}

ReportHeaderFacts reportHeaderFacts(const Workspace& ws, int runNumber,
                                    const SingleTestReport& report, bool lapSummary) {
    const TestRecord& t = ws.current;
    auto spec = [&t](int section, int number) { return trim(t.specValue(section, number)); };
    ReportHeaderFacts f;
    f.appType = ws.appType;
    f.lapSummary = lapSummary;
    if (auto list = readSpecList(ws, section::TestConditions, test_spec::DataType))
        f.dataTypeName = listText(*list, t.specValue(section::TestConditions, test_spec::DataType));
    f.trackLength = spec(section::TestConditions, test_spec::TrackLength);
    f.runNumber = signedText(runNumber);
    f.runCount = signedText(static_cast<double>(t.runs.runs.size()));
    f.testTime = trim(t.testTime);
    f.testDate = trim(t.testDate);
    const WeatherResults air = computeWeatherFrom(ws, WeatherSource::CurrentTest);
    f.densityAltitude = formatNumber(air.densityAltitude, "######0");
    f.correctionFactor = correctionFactorText(air);
    f.airTemperature = spec(section::TestConditions, test_spec::AirTemperature);
    f.trapSpeed = spec(section::TestConditions, test_spec::AverageMph);
    f.elapsedTime = spec(section::TestConditions, test_spec::SlipEt);
    f.sixtyFoot = spec(section::TestConditions, test_spec::SlipSixtyFoot);
    f.position = spec(section::TestConditions, test_spec::FastestLap);
    // Run 0 (all data), or a number beyond the run table, leaves the lap time blank. Lap 3
    // spanning 12.000 to 95.345 s reads "83.345".
    if (runNumber >= 1 && runNumber <= static_cast<int>(t.runs.runs.size())) {
        const RunSpan& lap = t.runs.runs[static_cast<std::size_t>(runNumber - 1)];
        f.lapTime = formatNumber(lap.endTime - lap.startTime, "###0.000");
    }
    f.event = spec(section::RaceDetails, race_spec::TrackAndEvent);
    f.logBookRun = spec(section::RaceDetails, race_spec::LogBookRun);
    f.engineNumber = spec(section::Engine, engine_spec::EngineNumber);
    f.customer = spec(section::Engine, engine_spec::Customer);
    // Any nonzero correction-standard number selects the wet standard, which also rescales the
    // peak values in dynoBlocks.
    f.wetCorrection = t.specNumber(section::TestConditions, test_spec::CorrectionStandard) != 0;
    f.bore = t.specNumber(section::Engine, engine_spec::Bore);
    f.stroke = t.specNumber(section::Engine, engine_spec::Stroke);
    f.cylinders = t.specNumber(section::Engine, engine_spec::Cylinders);
    f.torqueWord = ws.preferences.torqueWord;
    f.powerWord = ws.preferences.powerWord;
    f.torqueFormat = ws.preferences.torqueFormat;
    f.torquePeak = report.torquePeak;
    f.powerPeak = report.powerPeak;
    return f;
}

} // namespace kvl
