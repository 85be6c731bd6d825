#pragma once
// What the "Drag Racing Log Book" decides beyond the spec screen conventions. It edits the race
// details (section 5, screen text "TEXT\help5.txt"); the screen binds these hooks:
//
//   opening, and whenever an entry changes   logBookResults, logBookLayout (the track length
//                                            and the 'Match Time Slip' preference decide)
//   opening, lists of entries 0 and 2        recentEntries (log_book_lists.hpp)
//   storing the entries                      storeSegmentDifferences, rememberRecentEntry
//   'Update', 'Clc' (beside the results)     askRedetermineSegments, then after storing the
//                                            entries redetermineSegmentTimes
//   menu "New"                               askEraseLogBook, then eraseLogBook
//   menus and 'More' / 'See Records'         logBookMenuCaptions, moreSuspensionScreen and the
//                                            record screens (log_book_records.hpp)
//   closing, before storing                  confirmRunNumberChange

#include "calc/time_slip.hpp"
#include "formats/application_type.hpp"
#include "formats/spec_numbers.hpp"

#include <array>
#include <optional>
#include <string>

namespace kvl {

class SpecStore;
class UserDialogs;
struct TestRecord;
struct TimeSlipFactor;
struct Workspace;

inline constexpr const char* kLogBookTitle = "Drag Racing Log Book";
inline constexpr const char* kLogBookScreenText = "TEXT\\help5.txt";

// The intervals the track length offers: the full quarter mile, the eighth mile, or none.
enum class LogBookTrack { None, Eighth, Quarter };

// Test condition 8: 1320 or 660 feet, anything else none.
LogBookTrack logBookTrack(const TestRecord& test);

// The headings over the measured times and results, in order.
inline constexpr std::array<int, 5> kLogBookDistances = {60, 330, 660, 1000, 1320};

struct LogBookLayout {
    std::array<bool, 5> headingShown{}; // by kLogBookDistances
    bool intervalsEnabled = false;      // entries 26 to 47
    bool resultsGreyed = true;
    bool updateEnabled = false;  // the 'Update' button
    bool brakesEnabled = false;  // entry 45
    bool factorShown = false;    // entry 44, "Est Tire Grwth %"
    bool calculateShown = false; // the 'Clc' button beside the results
    std::string note;            // empty: none
};

LogBookLayout logBookLayout(const Workspace& ws);

// The corrected results of a pass, from the vehicle weight (lb), the quarter-mile trap speed
// (mph; 1.25 × the eighth-mile speed on an eighth-mile track), the elapsed time and the relative
// air power R. Each is absent where it cannot be formed: no weight or speed, no ET, or an
// eighth-mile track for the ET.
struct CorrectedRun {
    std::optional<double> horsepower, mph, et;
};

CorrectedRun correctedRun(double weight, double quarterMph, double et, double relativePower,
                          LogBookTrack track);

// What the screen shows computed: the segment differences (entries 36 to 39 and 40 to 43,
// "###.000", blank where an operand is blank) and the results. The corrected ET reads "na" on an
// eighth-mile track; every result is blank when the track offers no intervals.
struct LogBookResults {
    std::array<std::string, 4> actualDifferences, measuredDifferences;
    std::string correctedEt, correctedMph, horsepower;
};

// `shown` holds the race details as the screen shows them; the weight, the track and the
// weather come from the current test.
LogBookResults logBookResults(const Workspace& ws, const SpecStore& shown);

// Writes the differences into entries 36 to 43. The results are shown only: the corrected ET's
// place keeps the segment list.
void storeSegmentDifferences(SpecStore& specs, const LogBookResults& results);

// 'Update' and 'Clc' ask before the segment times (and the factor) are found again; true: Yes.
enum class SegmentButton { Update, Calculate };
bool askRedetermineSegments(const Workspace& ws, SegmentButton button);

// After Yes, with the entries stored: saves the test under its own path, then runs the segment
// analysis and time-slip matching of `run`, which fill the measured times and the factor.
// Nothing runs when the save fails. `held` receives the factor later calculations use.
std::optional<TimeSlipResult> redetermineSegmentTimes(Workspace& ws, int run, TimeSlipFactor& held);

// Menu "New": asks; eraseLogBook blanks every entry of the screen but the segment list, which
// the segment analysis keeps in the same section.
bool askEraseLogBook(UserDialogs& dialogs);
void eraseLogBook(SpecStore& specs);

// Closing, when the run number differs from its value at opening.
enum class RunNumberAnswer { Change, Restore, StayOpen };
RunNumberAnswer confirmRunNumberChange(UserDialogs& dialogs, const std::string& atOpening,
                                       const std::string& now);

// The menus' and frames' captions that follow the vehicle: "Clutch" or "Converter".
struct LogBookMenuCaptions {
    std::string engineSpecs = "General Descriptions";
    std::string engineDetails = "Engine Details";
    std::string moreSuspension = "More Suspension";
    std::string clutch;
    std::string userDefined = "User Defined";
};
LogBookMenuCaptions logBookMenuCaptions(const TestRecord& test);

// The "More Suspension" screen: a spec screen on section 6 and nothing more. None in the Dyno
// type, whose section 6 holds the dyno specs.
struct SpecScreenPlace {
    std::string title;
    int section = 0;
    std::string screenText;
};
std::optional<SpecScreenPlace> moreSuspensionScreen(ApplicationType type);

} // namespace kvl
