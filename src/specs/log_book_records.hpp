#pragma once
// The record screens of the log book (section 9): the user-defined records and the clutch's or
// converter's, 14 free entries each, some rows captioned with titles the user gives them. The
// screens bind these hooks:
//
//   'See Records' buttons and the menus    recordScreenOf (which screen, by the vehicle)
//   opening                                readRecordTitles, recordCaptions, recordRowList,
//                                          kRecordHelp; the clutch and converter screens also
//                                          edit the test's tire comments
//   right click on a title                 renameRecordTitle
//   closing, after storing the entries     saveRecordTitles, then the test is saved

#include "base/notices.hpp"
#include "formats/spec_numbers.hpp"

#include <array>
#include <string>
#include <vector>

namespace kvl {

class UserDialogs;
struct TestRecord;
struct Workspace;

enum class RecordScreen { UserDefined, Clutch, Converter };

inline constexpr const char* kUntitledRecord = "User Defined";
inline constexpr std::size_t kRecordTitleChars = 25;
inline constexpr const char* kRecordHelp =
    "Enter most any type of data you want, either numbers or words.  If you right click on a "
    "title box (originally marked 'User Defined'), you can enter a Title for that particular data "
    "type, which will be now used for this and all past and future records.";

using RecordTitles = std::array<std::string, record_spec::RecordRows>;

// The vehicle's Clutch/Converter spec selects the converter.
bool vehicleHasConverter(const TestRecord& test);

// The clutch's or the converter's screen, as the vehicle has.
RecordScreen clutchRecordScreen(const TestRecord& test);

std::string recordScreenTitle(RecordScreen screen);
// The spec of row 0 in section 9.
int recordFirstSpec(RecordScreen screen);
// "TEXT\UserDefn.orv", "TEXT\UserCltc.orv", "TEXT\UserConv.orv".
std::string recordTitlesFile(RecordScreen screen);
// Whether the row is captioned by a user's title (else by the screen text file).
bool hasUserTitle(RecordScreen screen, int row);

// One title a line, row r on line r; "User Defined" for a row the file (or its line) lacks.
RecordTitles readRecordTitles(const Workspace& ws, RecordScreen screen);

// The rows' captions: the titles on title rows, the screen text file's captions on the others.
std::vector<std::string> recordCaptions(const Workspace& ws, RecordScreen screen,
                                        const RecordTitles& titles);

// The choices of a row that is a list (the clutch's row 0), else none.
std::vector<std::string> recordRowList(RecordScreen screen, int row);

// Asks for a new title; true when the title changed (an empty answer or Cancel changes nothing,
// a long one is cut to 25 characters).
bool renameRecordTitle(UserDialogs& dialogs, RecordTitles& titles, RecordScreen screen, int row);

// Replaces the titles file whole; a notice when it could not be written.
Notices saveRecordTitles(const Workspace& ws, RecordScreen screen, const RecordTitles& titles);

} // namespace kvl
