/*
 * Decides what the Drag Racing Log Book shows and asks, apart from the screen itself.
 * logBookLayout and logBookResults both depend on the track length; the results use the fields as
 * shown, together with the current test's weight and weather. The remaining functions store the
 * segment differences, run the segment redetermination after a save, and hold the erase and
 * run-number dialogs. No state is kept between calls: each reads the Workspace or the SpecStore it
 * is given.
 */
#include "specs/log_book.hpp"

#include "base/text.hpp"
#include "calc/weather_source.hpp"
#include "formats/preferences.hpp"
#include "formats/spec_store.hpp"
#include "formats/test_record.hpp"
#include "library/config_file.hpp"
#include "library/test_reading.hpp"
#include "library/workspace.hpp"
#include "processing/speed_channels.hpp"
#include "specs/log_book_records.hpp"
#include "specs/screen_text.hpp"

#include <cmath>

namespace kvl {
namespace {

// A time or speed the user (or the matching) has entered; a blank, a word or a zero is none.
std::optional<double> entered(const std::string& text) {
    // A zero, a negative, an infinite or a NaN value all count as not entered.
    if (!isNumberText(text)) return std::nullopt;
    const double value = numberAtStart(text);
    return value > 0 && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

// Later minus earlier: 1.000 at `from` and 1.650 at `to` give 0.65, formatted "###.000"; a blank
// or zero on either side gives "".
std::string difference(const SpecStore& specs, int from, int to) {
    const auto a = entered(specs.value(section::RaceDetails, from));
    const auto b = entered(specs.value(section::RaceDetails, to));
    return a && b ? formatNumber(*b - *a, "###.000") : std::string();
}

// Any 'Match Time Slip' method other than None counts as correcting.
bool correcting(const Workspace& ws) {
    return ws.preferences[pref::MatchTimeSlip] != match_method::None;
}

std::string horsepowerText(double hp, bool footBrake) {
    // Precision follows size. With a foot brake: above 500 hp no decimals, below 50 hp two,
    // otherwise one. Without one: below 50 hp one decimal, otherwise none.
    if (footBrake) return formatNumber(hp, hp > 500 ? "####0" : hp < 50 ? "####.00" : "####.0");
    return formatNumber(hp, hp < 50 ? "####.0" : "####0");
}

} // namespace

LogBookTrack logBookTrack(const TestRecord& test) {
    const double feet = test.specNumber(section::TestConditions, test_spec::TrackLength);
    // An exact comparison: any other length, 1000 included, gives None.
    if (feet == 1320) return LogBookTrack::Quarter;
    if (feet == 660) return LogBookTrack::Eighth;
    return LogBookTrack::None;
}

LogBookLayout logBookLayout(const Workspace& ws) {
    LogBookLayout layout;
    layout.factorShown = layout.calculateShown = correcting(ws);
    switch (logBookTrack(ws.current)) {
    case LogBookTrack::None:
        layout.note =
            "Section not available.  Must set 'Track Length' in Track Conds to 660 or 1320";
        // Returns with the defaults: no headings, intervals and buttons disabled, results greyed.
        return layout;
    case LogBookTrack::Eighth:
        // An eighth-mile track shows the first three headings, 60, 330 and 660 ft.
        layout.headingShown = {true, true, true, false, false};
        layout.note = "1/4 Mile intervals and segments not available unless 'Track Length' set to "
                      "1320 ft in Track Conds menu.";
        break;
    case LogBookTrack::Quarter:
        layout.headingShown.fill(true);
        break;
    }
    layout.intervalsEnabled = layout.updateEnabled = layout.brakesEnabled = true;
    layout.resultsGreyed = false;
    return layout;
}

CorrectedRun correctedRun(double weight, double quarterMph, double et, double relativePower,
                          LogBookTrack track) {
    CorrectedRun run;
    // The negated tests also reject NaN inputs.
    if (track == LogBookTrack::None || !(weight > 0) || !(quarterMph > 0) || !(relativePower > 0))
        return run;
    // hp = weight·(mph/225)^3.125 / R, and corrected mph = 225·(hp/weight)^0.32 / k. For example,
    // 3000 lb at 225 mph with R = 1.1 gives hp ≈ 2727 and mph ≈ 218.3. On an eighth-mile track k =
    // 1.25 undoes the 1.25 the caller applied to the eighth-mile speed.
    const double hp = weight * std::pow(quarterMph / 225, 3.125) / relativePower;
    const double k = track == LogBookTrack::Quarter ? 1 : 1.25;
    const double mph = 225 * std::pow(hp / weight, 0.32) / k;
    if (!std::isfinite(hp) || !std::isfinite(mph) || !(mph > 0)) return run;
    run.horsepower = hp, run.mph = mph;
    // The ET scales by the speed ratio: 8.000 s × 225 / 218.3 ≈ 8.246 s.
    if (track == LogBookTrack::Quarter && et > 0) run.et = et * quarterMph / mph;
    return run;
}

LogBookResults logBookResults(const Workspace& ws, const SpecStore& shown) {
    LogBookResults r;
    // The differences do not depend on the track length, so they are filled even when the results
    // stay blank.
    for (int k = 0; k < 4; ++k) {
        r.actualDifferences[k] =
            difference(shown, race_spec::SlipTimes + k, race_spec::SlipTimes + k + 1);
        r.measuredDifferences[k] =
            difference(shown, race_spec::MeasuredTimes + k, race_spec::MeasuredTimes + k + 1);
    }
    const LogBookTrack track = logBookTrack(ws.current);
    if (track == LogBookTrack::None) return r;
    const bool quarter = track == LogBookTrack::Quarter;
    auto race = [&](int spec) { return entered(shown.value(section::RaceDetails, spec)); };
    const double mph = quarter ? race(race_spec::QuarterMph).value_or(0)
                               : 1.25 * race(race_spec::EighthMph).value_or(0);
    // The ET is slip time 4 on a quarter-mile track and slip time 2 on an eighth-mile track.
    const double et = race(race_spec::SlipTimes + (quarter ? 4 : 2)).value_or(0);
    const double weight = ws.current.specNumber(section::Vehicle, vehicle_spec::Weight);
    const double R = computeWeatherFrom(ws, WeatherSource::CurrentTest).relativePower;
    const CorrectedRun run = correctedRun(weight, mph, et, R, track);
    // A brakes entry whose whole part is 0 counts as a foot brake, which only changes the
    // precision shown.
    const bool footBrake = std::floor(shown.number(section::RaceDetails, race_spec::Brakes)) == 0;
    if (run.horsepower) r.horsepower = horsepowerText(*run.horsepower, footBrake);
    if (run.mph) r.correctedMph = formatNumber(*run.mph, footBrake ? "####.00" : "####0");
    if (!quarter)
        r.correctedEt = "na";
    else if (run.et)
        r.correctedEt = formatNumber(*run.et, "###.000");
    return r;
}

void storeSegmentDifferences(SpecStore& specs, const LogBookResults& results) {
    for (int k = 0; k < 4; ++k) {
        specs.setValue(section::RaceDetails, race_spec::ActualDifferences + k,
                       results.actualDifferences[k]);
        specs.setValue(section::RaceDetails, race_spec::MeasuredDifferences + k,
                       results.measuredDifferences[k]);
    }
}

bool askRedetermineSegments(const Workspace& ws, SegmentButton button) {
    // 'Clc' always mentions the factor; 'Update' mentions it only when time-slip matching is on.
    // The default answer is Yes.
    const bool withFactor = button == SegmentButton::Calculate || correcting(ws);
    return ws.dialogs.askYesNo(
        std::string("Do you want the Korvalog program to redetermine the segment times") +
            (withFactor ? " and Correction Factor (Corr Fctr)" : "") + " ?",
        "Redetermine Segment Times and Correction Factor ?", Answer::Yes);
}

std::optional<TimeSlipResult> redetermineSegmentTimes(Workspace& ws, int run,
                                                      TimeSlipFactor& held) {
    if (!writeConfigFile(ws, ConfigKind::Test, WriteMode::OwnPath)) return std::nullopt;
    // The run table is read only when no runs are loaded; a failed read stops the matching.
    if (ws.current.runs.runCount() == 0 && !readRunTable(ws.current, ws.dialogs))
        return std::nullopt;
    return matchRunToTimeSlip(ws, run, held);
}

bool askEraseLogBook(UserDialogs& dialogs) {
    return dialogs.askYesNo(std::string("Do you want to erase all these ") + "Log Book entries" +
                                "?\nIf you answer Yes, all specs in this menu will be blanked "
                                "out.  ",
                            "Erase All Specs", Answer::No);
}

void eraseLogBook(SpecStore& specs) {
    // LogBookEntries bounds the screen's entries; SegmentList is skipped because the segment
    // analysis keeps it.
    for (int spec = 0; spec < race_spec::LogBookEntries; ++spec)
        if (spec != race_spec::SegmentList) specs.setValue(section::RaceDetails, spec, "");
}

RunNumberAnswer confirmRunNumberChange(UserDialogs& dialogs, const std::string& atOpening,
                                       const std::string& now) {
    // Run numbers equal after trimming need no question.
    if (trim(atOpening) == trim(now)) return RunNumberAnswer::Change;
    const std::string old =
        isNumberText(atOpening) ? signedText(numberAtStart(atOpening)) : trim(atOpening);
    const Answer answer = dialogs.ask(
        {"You have changed the Run # from" + old + " to " + trim(now) +
             " .  In this version there are No checks to see if there is already a Run with this "
             "# or other checks.  It is strongly recommended you don't change the Run #.\n\n"
             "Do you still want to change the Run #?",
         "Change Run # ?", Buttons::YesNoCancel, Icon::Question, Answer::No});
    // Yes changes the number, No restores it, and any other answer (Cancel) keeps the screen open.
    // The default is No.
    if (answer == Answer::Yes) return RunNumberAnswer::Change;
    return answer == Answer::No ? RunNumberAnswer::Restore : RunNumberAnswer::StayOpen;
}

LogBookMenuCaptions logBookMenuCaptions(const TestRecord& test) {
    LogBookMenuCaptions captions;
    captions.clutch = vehicleHasConverter(test) ? "Converter" : "Clutch";
    return captions;
}

std::optional<SpecScreenPlace> moreSuspensionScreen(ApplicationType type) {
    // Section 6 holds the dyno specs in the Dyno type, so that type has no such screen.
    if (type == ApplicationType::Dyno) return std::nullopt;
    return SpecScreenPlace{"More Suspension", section::Dyno,
                           specScreenTextFile(type, section::Dyno)};
}

} // namespace kvl
