#pragma once
// The run-number registry "runnum.orv": every saved test gets the next number, newest first.

#include <optional>
#include <string>
#include <vector>

namespace kvl {

struct Workspace;

inline constexpr const char* kRunNumberFile = "runnum.orv";
inline constexpr std::size_t kMostRunRecords = 100000;
inline constexpr const char* kNoRunNumbersYet =
    "Currently, there are no Run Numbers stored, probably because you have just started using the "
    "program.  You can type in most any Number up to 99999 for a New Number.";

struct RunRecord {
    int number = 0;     // the test's number
    std::string logRun; // race details 1, "Run #"
    std::string path;   // lower case
    std::string time, date;
    std::string trackEvent; // race details 0
    std::string logRun2;    // race details 2
    bool operator==(const RunRecord&) const = default;
};

// The records newest first; an unreadable or missing file gives none. A last record cut short
// keeps the fields it has.
std::vector<RunRecord> readRunRecords(const Workspace& ws);
bool writeRunRecords(const Workspace& ws, const std::vector<RunRecord>& records);

// Numbers the current test with the newest number + 1, puts its record first and writes the file;
// the number given, or 0 when the file could not be written. The Dyno application type records
// the test's engine number in "headnum.orv" instead and gives the count of records kept there.
int addRunRecord(Workspace& ws);

// The Dyno application type's engine-number registry "headnum.orv": 4-line records, newest first,
// at most the latest 100.
inline constexpr const char* kEngineNumberFile = "headnum.orv";
inline constexpr std::size_t kMostEngineRecords = 100;

struct EngineNumberRecord {
    std::string engineNumber; // engine spec 24, as typed
    std::string path;         // the test's path, lower case
    std::string date, time;
    bool operator==(const EngineNumberRecord&) const = default;
};

// The records newest first (at most 100); a missing or unreadable file gives none.
std::vector<EngineNumberRecord> readEngineNumberRecords(const Workspace& ws);
bool writeEngineNumberRecords(const Workspace& ws, const std::vector<EngineNumberRecord>& records);
// Puts the current test's record first, drops the oldest beyond 100; the count kept, 0 when the
// file could not be written.
int addEngineNumberRecord(Workspace& ws);
// The newest record's engine number ("" when there is none).
std::string latestEngineNumber(const Workspace& ws);

struct LatestRunNumbers {
    int count = 0;      // the newest record's number
    std::string logRun; // its log-book run number
    bool registryExists = false;
};
// Shows kNoRunNumbersYet (unless quiet) when the registry does not exist.
LatestRunNumbers latestRunNumbers(Workspace& ws, bool quiet = false);

struct RunsGrid {
    // Columns: log-book run number, path as shown, time, date, track and event, second run
    // number, test number.
    std::vector<std::vector<std::string>> rows;
    std::string label; // count + " Runs"
    int openRow = -1;  // the row of the open test
};
RunsGrid fillRunsGrid(const Workspace& ws);
// The path column's text for a stored path.
std::string runsGridPath(const std::string& path);

// True (after "Found duplicate Run #.") when a record's log-book run number is `number`.
bool findDuplicateRun(Workspace& ws, int number);

// The path of the record numbered `number`, found on disk without regard to case; " Not Found"
// when no record has it or its file is not accessible.
std::string pathOfRun(const Workspace& ws, int number);

// Removes the records numbered first … last (either order) and lowers every higher number by the
// count removed. False when the file could not be written.
bool deleteRunRange(Workspace& ws, int first, int last);

} // namespace kvl
