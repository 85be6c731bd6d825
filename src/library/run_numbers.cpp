/*
 * Keeps two line-based registries in the program folder, newest record first: run records of seven
 * lines each and engine-number records of four lines each. Every change reads the whole file,
 * edits the vector in memory and rewrites the file through saveFileAtomically, capped at the
 * registry's maximum count. The Dyno type routes new records to the engine-number registry. The
 * run number of the newest record doubles as the running count shown to the user.
 */
#include "library/run_numbers.hpp"

#include "base/file_save.hpp"
#include "base/lines.hpp"
#include "base/paths.hpp"
#include "base/text.hpp"
#include "formats/spec_numbers.hpp"
#include "library/library.hpp"
#include "library/workspace.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>

namespace kvl {
namespace {

// Record numbers are whole numbers up to 99999 in practice; a damaged line is clamped so that
// the next number still fits.
int recordNumber(const std::string& text) {
    // A non-finite value gives 0. Clamping to ±2e9 keeps the int cast defined and leaves room for
    // +1; for example "3e12" becomes 2000000000.
    double value = numberAtStart(text);
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::clamp(value, -2e9, 2e9));
}

std::string registryPath(const Workspace& ws) {
    return ws.programFile(kRunNumberFile).string();
}

} // namespace

std::vector<RunRecord> readRunRecords(const Workspace& ws) {
    std::vector<RunRecord> records;
    std::string bytes;
    if (!readFileBytes(registryPath(ws), bytes)) return records;
    LineReader in(std::move(bytes));
    std::string line;
    // Each record starts at its number line; next() failures on a short last record leave the
    // remaining fields empty. Reading stops at kMostRunRecords.
    while (records.size() < kMostRunRecords && in.next(line)) {
        RunRecord r;
        r.number = recordNumber(line);
        in.next(r.logRun);
        in.next(r.path);
        in.next(r.time);
        in.next(r.date);
        in.next(r.trackEvent);
        in.next(r.logRun2);
        records.push_back(std::move(r));
    }
    return records;
}

bool writeRunRecords(const Workspace& ws, const std::vector<RunRecord>& records) {
    LineWriter w;
    std::size_t count = std::min(records.size(), kMostRunRecords);
    for (std::size_t i = 0; i < count; ++i) {
        const RunRecord& r = records[i];
        // The fields are written in the same seven-line order that readRunRecords expects.
        w.line(std::to_string(r.number));
        w.line(r.logRun);
        w.line(r.path);
        w.line(r.time);
        w.line(r.date);
        w.line(r.trackEvent);
        w.line(r.logRun2);
    }
    return saveFileAtomically(registryPath(ws), w.bytes()).ok;
}

int addRunRecord(Workspace& ws) {
    if (ws.appType == ApplicationType::Dyno) return addEngineNumberRecord(ws);
    std::vector<RunRecord> records = readRunRecords(ws);
    const TestRecord& t = ws.current;
    RunRecord r;
    // The new number is the newest number + 1, with a negative newest number treated as 0: an
    // empty file gives 1, 57 gives 58, and -3 gives 1. So a success is never 0, and 0 can signal a
    // failed write.
    r.number = (records.empty() ? 0 : std::max(records.front().number, 0)) + 1;
    r.logRun = t.specValue(section::RaceDetails, race_spec::LogBookRun);
    // The path is stored in lower case, so the comparisons in fillRunsGrid and pathOfRun
    // lower-case the other side too.
    r.path = toLower(t.testPath);
    r.time = t.testTime;
    r.date = t.testDate;
    r.trackEvent = t.specValue(section::RaceDetails, race_spec::TrackAndEvent);
    r.logRun2 = t.specValue(section::RaceDetails, race_spec::LogBookRun2);
    records.insert(records.begin(), r);
    if (records.size() > kMostRunRecords) records.resize(kMostRunRecords);
    return writeRunRecords(ws, records) ? r.number : 0;
}

LatestRunNumbers latestRunNumbers(Workspace& ws, bool quiet) {
    LatestRunNumbers latest;
    std::error_code ec;
    // An error while checking counts as "no registry".
    latest.registryExists = std::filesystem::exists(registryPath(ws), ec);
    if (!latest.registryExists) {
        if (!quiet) ws.dialogs.inform(kNoRunNumbersYet);
        return latest;
    }
    std::vector<RunRecord> records = readRunRecords(ws);
    if (!records.empty()) {
        // count is the newest record's number, not the record count; it is 0 when the file exists
        // but holds no records.
        latest.count = records.front().number;
        latest.logRun = records.front().logRun;
    }
    return latest;
}

std::string runsGridPath(const std::string& path) {
    std::string text = path;
    std::string lower = toLower(path);
    std::size_t at = std::string::npos;
    // The last "\kvldata" or "/kvldata", in any case, wins, and the text after its 8 characters is
    // kept. For example "C:\Orv\KVLDATA\Smith\run12.cfg" becomes "\Smith\run12.cfg", then
    // "\Smith\run12" once the suffix is dropped below.
    for (const char* marker : {"\\kvldata", "/kvldata"}) {
        std::size_t found = lower.rfind(marker);
        if (found != std::string::npos && (at == std::string::npos || found > at)) at = found;
    }
    if (at != std::string::npos)
        text = path.substr(at + 8);
    else if (text.size() > 30)
        text = "..." + text.substr(text.size() - 30);
    if (text.size() >= 4 && toLower(text.substr(text.size() - 4)) == ".cfg")
        text.resize(text.size() - 4);
    return text;
}

RunsGrid fillRunsGrid(const Workspace& ws) {
    RunsGrid grid;
    std::vector<RunRecord> records = readRunRecords(ws);
    std::string open = toLower(ws.current.testPath);
    for (const RunRecord& r : records) {
        // Only the first matching record is marked as the open test. An unsaved test with an empty
        // path marks none.
        if (!open.empty() && r.path == open && grid.openRow < 0)
            grid.openRow = static_cast<int>(grid.rows.size());
        grid.rows.push_back({r.logRun, runsGridPath(r.path), r.time, r.date, r.trackEvent,
                             r.logRun2, std::to_string(r.number)});
    }
    // The label uses the newest record's number, not the count of rows.
    grid.label = std::to_string(records.empty() ? 0 : records.front().number) + " Runs";
    return grid;
}

bool findDuplicateRun(Workspace& ws, int number) {
    for (const RunRecord& r : readRunRecords(ws)) {
        // Blank log-book entries are skipped so they cannot match number 0.
        if (trim(r.logRun).empty()) continue;
        if (recordNumber(r.logRun) == number) {
            ws.dialogs.inform("Found duplicate Run #.");
            return true;
        }
    }
    return false;
}

std::string pathOfRun(const Workspace& ws, int number) {
    for (const RunRecord& r : readRunRecords(ws)) {
        if (r.number != number) continue;
        // The registry keeps paths in lower case; the file may carry capitals here.
        std::string found = resolvePathNoCase(r.path);
        std::ifstream in(found, std::ios::binary);
        // The leading space in " Not Found" is part of the returned text.
        return in ? found : " Not Found";
    }
    return " Not Found";
}

bool deleteRunRange(Workspace& ws, int first, int last) {
    if (first > last) std::swap(first, last);
    std::vector<RunRecord> records = readRunRecords(ws);
    // The count is held in long long so that a range such as INT_MIN..INT_MAX does not overflow.
    // Deleting 5..7 from numbers 10, 8, 7, 6, 5, 3 gives 3 removed, and the kept numbers become 7,
    // 5 and 3.
    long long removedCount = static_cast<long long>(last) - first + 1;
    std::vector<RunRecord> kept;
    kept.reserve(records.size());
    for (RunRecord& r : records) {
        if (r.number >= first && r.number <= last) continue;
        if (r.number > last) r.number = static_cast<int>(r.number - removedCount);
        kept.push_back(std::move(r));
    }
    return writeRunRecords(ws, kept);
}

std::vector<EngineNumberRecord> readEngineNumberRecords(const Workspace& ws) {
    std::vector<EngineNumberRecord> records;
    std::string bytes;
    if (!readFileBytes(ws.programFile(kEngineNumberFile).string(), bytes)) return records;
    LineReader in(std::move(bytes));
    EngineNumberRecord r;
    // A record starts at its engine-number line. r is reset after each move so that no field
    // carries over into the next record.
    while (records.size() < kMostEngineRecords && in.next(r.engineNumber)) {
        in.next(r.path);
        in.next(r.date);
        in.next(r.time);
        records.push_back(std::move(r));
        r = {};
    }
    return records;
}

bool writeEngineNumberRecords(const Workspace& ws, const std::vector<EngineNumberRecord>& records) {
    LineWriter w;
    std::size_t count = std::min(records.size(), kMostEngineRecords);
    for (std::size_t i = 0; i < count; ++i) {
        w.line(records[i].engineNumber);
        w.line(records[i].path);
        w.line(records[i].date);
        w.line(records[i].time);
    }
    return saveFileAtomically(ws.programFile(kEngineNumberFile).string(), w.bytes()).ok;
}

int addEngineNumberRecord(Workspace& ws) {
    std::vector<EngineNumberRecord> records = readEngineNumberRecords(ws);
    const TestRecord& t = ws.current;
    records.insert(records.begin(),
                   EngineNumberRecord{t.specValue(section::Engine, engine_spec::EngineNumber),
                                      toLower(t.testPath), t.testDate, t.testTime});
    if (records.size() > kMostEngineRecords) records.resize(kMostEngineRecords);
    // The count kept runs from 1 to 100 on success, so 0 can only mean the write failed.
    return writeEngineNumberRecords(ws, records) ? static_cast<int>(records.size()) : 0;
}

std::string latestEngineNumber(const Workspace& ws) {
    std::vector<EngineNumberRecord> records = readEngineNumberRecords(ws);
    return records.empty() ? std::string() : records.front().engineNumber;
}

} // namespace kvl
