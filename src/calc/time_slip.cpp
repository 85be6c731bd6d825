/*
 * Finds a factor that makes a run's measured ET, or ET less 60-foot time, match the time slip by
 * rerunning the segment analysis with the factor found so far. matchTimeSlip multiplies each
 * measured/entered ratio into a cumulative factor, stores each try's times and factor in the race
 * details, asks through UserDialogs whether to keep trying and whether to keep the result, and
 * clears the stored factor whenever a tried match is given up. matchRunToTimeSlip builds the
 * request from the workspace, holds the factor at 1000 while matching, and on success shifts the
 * run's sample bounds and writes the run table and test config.
 */
#include "calc/time_slip.hpp"
#include "library/test_reading.hpp"

#include "base/text.hpp"
#include "calc/calculation.hpp"
#include "formats/run_table.hpp"
#include "formats/spec_numbers.hpp"
#include "formats/spec_store.hpp"
#include "formats/test_record.hpp"
#include "library/config_file.hpp"
#include "library/workspace.hpp"
#include "platform/show_notices.hpp"
#include "processing/run_detection.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvl {

namespace {

constexpr const char* kNoMatchMessage =
    "The program could not find a match within 30% of the ET you have entered.  Either the "
    "recorded data is not what the program expected (noisy data, more than 1 run found, etc), your "
    "Korvalog or Vehicle specs are not correct, or you have entered the incorrect ET in the Track "
    "Conds screen.\nIf you don't want the program to adjust its data based on the ET (and "
    "possibly 60 ft time) you enter, disable this option in the Preferences menu.";

constexpr const char* kEtWhere = "E.T. entered in the Track Conds screen";

int wholePercent(double factor) {
    // Percent away from 1, rounded half up: 1.047 gives floor(0.5 + 4.7) = 5. Huge or non-finite
    // values end at 1000000000.
    const double v = std::floor(0.5 + 100 * std::abs(factor - 1));
    return std::isfinite(v) ? static_cast<int>(std::min(v, 1e9)) : 1000000000;
}

// The differences are those of consecutive distances (330 less 60 feet first) of the times as
// stored, so they agree with what the log book shows; four of them, so the factor after them
// stays its own.
void storeMeasured(TestRecord& test, const std::vector<SegmentTimeRow>& rows) {
    std::vector<std::string> totals;
    for (std::size_t k = 0; k < kMatchDistances.size(); ++k) {
        // An absent or -99 row stores an empty text, and any difference with an empty end stores
        // an empty text too.
        const bool have = k < rows.size() && rows[k].observedTotal != -99;
        totals.push_back(have ? formatNumber(rows[k].observedTotal, "###.000") : "");
        const auto n = static_cast<int>(k);
        test.specs.setValue(section::RaceDetails, race_spec::MeasuredTimes + n, totals[k]);
        if (k == 0) continue;
        const bool both = !totals[k - 1].empty() && !totals[k].empty();
        const double difference = numberAtStart(totals[k]) - numberAtStart(totals[k - 1]);
        test.specs.setValue(section::RaceDetails, race_spec::MeasuredDifferences + n - 1,
                            both ? formatNumber(difference, "###.000") : "");
    }
    test.testChanged = true;
}

double totalAt(const std::vector<SegmentTimeRow>& rows, std::size_t k) {
    // An absent or unreached row reads 0, which later yields a ratio of 0 and the no-match
    // message.
    return k < rows.size() && rows[k].observedTotal != -99 ? rows[k].observedTotal : 0;
}

} // namespace

std::string slipGrade(double factor) {
    const double off = std::abs(factor - 1);
    // Bands by distance from 1: above 0.15 (or NaN) extreme, above 0.08 very high, above 0.03
    // somewhat high; a factor of 1.05 is 0.05 off and falls in the third band.
    if (!(off <= 0.15)) return "EXTREMELY HIGH";
    if (off > 0.08) return "Very high";
    if (off > 0.03) return "somewhat high ";
    return "normal";
}

std::string slipGradePhrase(double factor) {
    // Uses the same bands as slipGrade, so grade and phrase always agree.
    const double off = std::abs(factor - 1);
    std::string lead;
    if (!(off <= 0.15))
        lead = "MAJOR PROBLEMS with ";
    else if (off > 0.08)
        lead = "problems with ";
    else if (off > 0.03)
        lead = "errors in";
    else
        return "generally good data, Korvalog Settings and Vehicle Specs.";
    return lead + " the recorded data, your " + kEtWhere +
           ", Korvalog channel settings, or Vehicle Specs.";
}

void shiftRun(RunSpan& run, int32_t shift) {
    // Summed in 64 bits, then clamped to [1, INT32_MAX]: sample 3 shifted by -5 becomes 1.
    auto move = [shift](int32_t& sample) {
        sample = static_cast<int32_t>(
            std::clamp<int64_t>(int64_t{sample} + shift, 1, std::numeric_limits<int32_t>::max()));
    };
    std::for_each(run.beginSample.begin(), run.beginSample.end(), move);
    std::for_each(run.endSample.begin(), run.endSample.end(), move);
}

TimeSlipResult matchTimeSlip(TestRecord& test, const TimeSlipRequest& request,
                             const SegmentAnalysis& analyse, UserDialogs& dialogs) {
    TimeSlipResult result;
    auto clearFactor = [&] {
        test.specs.setValue(section::RaceDetails, race_spec::SlipFactor, "");
        test.testChanged = true;
        result.factor = 0;
    };
    if (!request.hasWheelOrAccel) {
        dialogs.inform("This file does NOT have a Front Wheel RPM sensor or an Accelerometer.  "
                       "Therefore, the Correction Factor based on ET (and possibly 60 ft time) can "
                       "not be accurately determined.");
        return result;
    }
    // Only 1320 and 660 foot tracks are matched; any other length returns with nothing stored.
    if (request.trackFeet != 1320 && request.trackFeet != 660) return result;
    if (request.method != match_method::None && !(request.slipEt > 0)) {
        dialogs.inform(std::string("E.T.") +
                       " is blank, so the program can not try correct the recorded Korvalog data "
                       "to better match your Time Slip data currently entered in the " +
                       "Track Conds" + " screen.\n" +
                       "For best accuracy, either fill in the missing data or choose a different "
                       "'Match Time Slip' method in the Preferences screen.  Then redo this "
                       "correction by clicking on Edit, then Redetermine Beginning/End of Runs.");
        return result;
    }
    // The row whose total is taken as the measured ET: index 4 of kMatchDistances for 1320 feet, 2
    // for 660.
    const std::size_t etRow = request.trackFeet == 1320 ? 4 : 2;
    // The first analysis gets 1000, the value matchRunToTimeSlip uses for no factor applied, so it
    // measures uncorrected data; cumulative starts neutral at 1, and five tries run before the
    // user is asked.
    double factor = 1000, cumulative = 1, ratio = 1;
    int limit = 5;
    for (;;) {
        const std::vector<SegmentTimeRow> rows =
            analyse ? analyse(factor) : std::vector<SegmentTimeRow>{};
        ++result.attempts;
        storeMeasured(test, rows);
        result.measuredEt = totalAt(rows, etRow);
        result.measuredSixty = totalAt(rows, 0);
        // With no method, one analysis runs only to store the measured times.
        if (request.method == match_method::None) {
            clearFactor();
            return result;
        }
        double measured = result.measuredEt, entered = request.slipEt;
        if (request.method == match_method::EtAndSixtyFoot)
            measured -= result.measuredSixty, entered -= request.slipSixtyFoot;
        // A pass that never reaches the line, or a 60-foot time at or above the ET, gives no
        // ratio; it must not poison the factor.
        ratio = measured > 0 && entered > 0 ? measured / entered : 0;
        if (!(ratio > 0) || !std::isfinite(ratio)) {
            dialogs.inform(kNoMatchMessage);
            clearFactor();
            return result;
        }
        // Each try was run with the previous cumulative factor, so the new ratio multiplies into
        // it: measured 10.5 against 10.0 gives 1.05; a next try measuring 10.02 gives 1.002,
        // within half a percent, and stops at about 1.052.
        cumulative *= ratio;
        factor = cumulative;
        test.specs.setValue(section::RaceDetails, race_spec::SlipFactor,
                            formatNumber(cumulative, "#.000"));
        if (std::abs(ratio - 1) <= 0.005) break;
        // Tries go on unasked until the limit; each "keep trying" raises it by five.
        if (result.attempts < limit) continue;
        const int deviation = wholePercent(cumulative);
        // After the limit, more than 30 % off gives up without asking.
        if (deviation > 30) {
            dialogs.inform(kNoMatchMessage);
            clearFactor();
            return result;
        }
        // Answering no leaves the loop with the current factor, which still goes through the grade
        // check and the keep question.
        if (!dialogs.askYesNo("In " + std::to_string(result.attempts) +
                                  " attempts, the program has found a match within " +
                                  std::to_string(deviation) + " % of your entered ET.\n" +
                                  "Should the program keep trying to find a better match?",
                              "Keep Trying to Match Your ET Data ?", Answer::Yes))
            break;
        limit += 5;
    }
    const int deviation = wholePercent(cumulative);
    result.grade = slipGrade(cumulative);
    // More than 15 % off is refused outright, without offering to keep it.
    if (result.grade == "EXTREMELY HIGH") {
        dialogs.inform(std::string("There is an Extremely Large difference between the ") +
                       kEtWhere +
                       " and that which the Korvalog program calculates.  This indicates " +
                       slipGradePhrase(cumulative) + "  Check these specs.");
        clearFactor();
        return result;
    }
    const std::string question =
        "The program will make a" + std::to_string(deviation) +
        " % Correction Factor (shown in the Log Book as " + formatNumber(cumulative, "#.000") +
        ") to get the Korvalog measurements to more closely match your time slip data of " +
        "ET =" + plainNumber(request.slipEt) + " sec" + ".  This is " + result.grade +
        " and indicates " + slipGradePhrase(cumulative) + "\n\n" +
        "Should the program keep the correction determined by the Korvalog program?";
    if (!dialogs.askYesNo(question, "Keep Correction Determined by Korvalog ?", Answer::Yes)) {
        clearFactor();
        return result;
    }
    result.matched = true;
    result.factor = cumulative;
    // The sample shift comes from the 60-foot difference when both times are matched, else from
    // the ET difference: measured 60-foot 1.52 against 1.50 at 100 samples/s gives 2 samples, so a
    // shift of -2.
    const double d = request.method == match_method::EtAndSixtyFoot
                         ? result.measuredSixty - request.slipSixtyFoot
                         : result.measuredEt - request.slipEt;
    const double samples = std::floor(0.5 + d * request.sampleRate);
    // Bounded before the cast so a huge or non-finite difference cannot overflow int32_t.
    const double bounded = std::isfinite(samples) ? std::clamp(samples, -1e9, 1e9) : 0;
    result.sampleShift = -static_cast<int32_t>(bounded);
    return result;
}

TimeSlipResult matchRunToTimeSlip(Workspace& ws, int runNumber, TimeSlipFactor& held) {
    TestRecord& test = ws.current;
    TimeSlipRequest request;
    request.method = ws.preferences[pref::MatchTimeSlip];
    const SpeedChannels roles =
        assignChannelRoles(test, ws.preferences, ws.appType, TimeSlipFactor{1000}, true);
    showNotices(ws.dialogs, roles.notices);
    // A row number of 0 means no such channel was found.
    request.hasWheelOrAccel = roles.otherWheelRow != 0 || roles.accelRow != 0;
    request.trackFeet = test.specNumber(section::TestConditions, test_spec::TrackLength);
    request.slipEt = test.specNumber(section::TestConditions, test_spec::SlipEt);
    request.slipSixtyFoot = test.specNumber(section::TestConditions, test_spec::SlipSixtyFoot);
    request.sampleRate = runSampleRate(test.rawHeader);
    held.factor = 1000; // nothing applied while the match runs
    const TimeSlipResult result = matchTimeSlip(
        test, request,
        [&](double factor) {
            return segmentTimesOfRun(ws, runNumber, kMatchDistances, TimeSlipFactor{factor});
        },
        ws.dialogs);
    // held takes the result's factor, 0 wherever a tried match was cleared.
    held.factor = result.factor;
    // Runs are numbered from 1; the shift applies only to a matched run that exists in the run
    // table.
    if (!result.matched || runNumber < 1 || runNumber > test.runs.runCount()) return result;
    shiftRun(test.runs.runs[static_cast<std::size_t>(runNumber - 1)], result.sampleShift);
    // When this refuses, the shifted run stays in memory but neither file is written.
    if (refuseSuppliedTest(test, ws.dialogs)) return result;
    // A nonzero result from writeRunTable is reported with the path; the config is written
    // regardless.
    if (writeRunTable(test.runs, runTablePath(test)) != 0)
        ws.dialogs.inform("Problem writing the run file:\n\n    " + runTablePath(test));
    writeConfigFile(ws, ConfigKind::Test, WriteMode::OwnPath);
    return result;
}

} // namespace kvl
