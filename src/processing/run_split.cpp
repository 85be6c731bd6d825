#include "processing/run_split.hpp"
#include "library/test_reading.hpp"
#include "platform/show_notices.hpp"

#include "base/file_save.hpp"
#include "base/lines.hpp"
#include "base/paths.hpp"
#include "base/text.hpp"
#include "formats/logger_layout.hpp"
#include "formats/raw_data.hpp"
#include "formats/spec_numbers.hpp"
#include "library/config_file.hpp"
#include "library/library.hpp"
#include "library/run_numbers.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace kvl {
namespace {

namespace fs = std::filesystem;

bool askYes(Workspace& ws, const std::string& text, const std::string& title) {
    return ws.dialogs.askYesNo(text, title, Answer::Yes);
}

// The configuration path for a typed name beside the original test; "" for a name that cannot be
// a file name (it would leave the folder or hold a forbidden character).
std::string targetFor(const std::string& folder, std::string name) {
    name = trim(name);
    if (name.empty() || name == "." || name == ".." || forbiddenCharacter(name)) return {};
    if (!(name.size() > 4 && endsWithCfg(name))) name += ".CFG";
    return joinPath(folder, name);
}

// The sample columns of a test of this header.
int columnsOf(const RawHeader& h) {
    return loggerLayout(h).runColumnPerBlock ? std::max<int>(h.v1.Channels, 1) : 1;
}

// Sample span [from, to) of a run in the first column, 0-based as extractRawSpan takes it.
std::pair<int64_t, int64_t> spanOf(const RunSpan& run) {
    const int64_t begin = run.beginSample.empty() ? 1 : run.beginSample.front();
    const int64_t end = run.endSample.empty() ? begin : run.endSample.front();
    return {std::max<int64_t>(begin - 1, 0), std::max<int64_t>(end, begin)};
}

// The run table of a test that holds `run` alone.
RunTable singleRunTable(const RunSpan& run, const RawHeader& header) {
    const auto [from, to] = spanOf(run);
    RunTable table;
    table.runs = {renumberForSplit(run, static_cast<int32_t>(from + 1),
                                   static_cast<int32_t>(to - from), columnsOf(header))};
    table.shortestRun = 1e9;
    return table;
}

std::string runNumberText(const std::string& original, int offset) {
    const std::string t = trim(original);
    if (t.empty() || offset == 0) return t;
    return trim(signedText(numberAtStart(t) + offset));
}

// Whether `path` names a test this break-up has saved already.
bool savedBefore(const std::vector<TestRecord>& pieces, const std::string& path) {
    const std::string fileName = splitPath(path).fileName;
    return std::any_of(pieces.begin(), pieces.end(), [&](const TestRecord& piece) {
        return sameFolder(splitPath(piece.testPath).folder, splitPath(path).folder) &&
               equalsNoCase(splitPath(piece.testPath).fileName, fileName);
    });
}

// What a break-up has written or moved aside in the test's folder, so that a failure can put the
// folder back as it was: the split holds whole or not at all.
class SplitFiles {
  public:
    explicit SplitFiles(std::string folder) : folder_(std::move(folder)) {}

    // Moves an existing test at `cfgPath` (its .CFG, .DAT and .LAP, any letter case) aside, so
    // that its files come back if the split fails; false when one cannot be moved.
    bool setAside(const std::string& cfgPath) {
        const PathParts parts = splitPath(cfgPath);
        for (const std::string& name :
             {parts.fileName, parts.baseName + ".DAT", parts.baseName + ".LAP"}) {
            const std::optional<fs::path> found = findNoCase(parts.folder, name);
            std::error_code ec;
            if (!found || !fs::is_regular_file(*found, ec)) continue;
            const fs::path aside = freshPath();
            fs::rename(*found, aside, ec);
            if (ec) return false;
            setAside_.emplace_back(*found, aside);
        }
        return true;
    }

    void wrote(const std::string& path) { written_.push_back(path); }

    // A name in the folder that nothing holds, for a file on its way to its place.
    fs::path freshPath() {
        std::error_code ec;
        for (;;) {
            fs::path path = fs::path(folder_) / (".kvlsplit-" + std::to_string(++serial_));
            if (!fs::exists(fs::symlink_status(path, ec))) return path;
        }
    }

    // Removes what was written and brings back what was set aside.
    void undo() {
        std::error_code ec;
        for (auto it = written_.rbegin(); it != written_.rend(); ++it)
            fs::remove(*it, ec);
        for (auto it = setAside_.rbegin(); it != setAside_.rend(); ++it)
            fs::rename(it->second, it->first, ec);
        written_.clear();
        setAside_.clear();
    }

    // The split holds: what was set aside was replaced for good.
    void keep() {
        std::error_code ec;
        for (const auto& [was, aside] : setAside_)
            fs::remove(aside, ec);
        written_.clear();
        setAside_.clear();
    }

  private:
    std::string folder_;
    int serial_ = 0;
    std::vector<std::string> written_;
    std::vector<std::pair<fs::path, fs::path>> setAside_; // where it was, where it waits
};

// Cuts the original's raw data and run/lap index down to its first run. Both are written beside
// it first and then renamed into place, so a failure leaves its files as they were.
bool cutToFirstRun(const TestRecord& original, UserDialogs& dialogs, SplitFiles& files) {
    const RunSpan& first = original.runs.runs.front();
    const auto [from, to] = spanOf(first);
    TestRecord scratch = original;
    const std::string newDat = files.freshPath().string();
    Notices notices;
    const bool cut = extractRawSpan(scratch, notices, newDat, static_cast<double>(from),
                                    static_cast<double>(to), extract_mode::ToNewFile);
    showNotices(dialogs, notices);
    if (!cut) return false;
    files.wrote(newDat);
    RunTable single = singleRunTable(first, original.rawHeader);
    const std::string newLap = files.freshPath().string();
    if (writeRunTable(single, newLap) != 0) return false;
    files.wrote(newLap);

    const std::string lap = runTablePath(original);
    std::string oldLap;
    if (!readFileBytes(lap, oldLap)) return false;
    std::error_code ec;
    fs::rename(newLap, lap, ec);
    if (ec) return false;
    fs::rename(newDat, rawDataPath(original), ec);
    if (!ec) return true;
    // The run/lap index of every run goes back beside the raw data that still holds them.
    saveFileAtomically(lap, oldLap);
    return false;
}

} // namespace

std::string runOrdinal(int run) {
    if (run == 2) return "2nd";
    if (run == 3) return "3rd";
    return std::to_string(run) + "th";
}

SplitResult breakUpTest(Workspace& ws) {
    SplitResult result;
    TestRecord& t = ws.current;
    const int count = t.runs.runCount();
    if (ws.appType != ApplicationType::DragRacing || count < 2 || t.testPath.empty()) return result;
    if (refuseSuppliedTest(t, ws.dialogs)) return result;
    const std::string n = signedText(count);
    if (!askYes(ws,
                "The Korvalog program is easier to run and understand if you download each "
                "individual run before making another.  However, this may not always be easy or "
                "possible.\n\nIn that case, do you want the program to break up this test file "
                "(which appears to have" +
                    n + " runs) into" + n +
                    " different test files, one for each run found?  (recommend answering Yes)",
                "Break Up Test File into" + n + " Test Files ?"))
        return result;
    const bool increment = ws.dialogs.askYesNo(
        "Do you want the program to increase the Run Numbers on these new runs?  Answer 'No' and "
        "the same Run Number will be used for all runs.",
        "Increment Run Numbers Also?", Answer::Yes);

    // The times as written: the detection leaves run lengths in memory.
    readRunTable(t, ws.dialogs);
    if (t.runs.runCount() != count) return result;
    const TestRecord original = t;
    const std::string folder = original.testFolder();
    const std::string originalRun = original.specValue(section::RaceDetails, race_spec::LogBookRun);
    const std::string baseName = original.testBaseName();
    SplitFiles files(folder);
    std::vector<TestRecord> pieces; // as saved, for the run registry once the split holds
    bool stopped = false;
    for (int i = 2; i <= count && !stopped && !result.failed; ++i) {
        const RunSpan& run = original.runs.runs[static_cast<std::size_t>(i - 1)];
        std::string target;
        // Bounded, so that dialogs that always give the same refused name cannot loop forever.
        for (int attempt = 0;; ++attempt) {
            std::optional<std::string> typed =
                ws.dialogs.input("Enter a new File Name for " + runOrdinal(i) + " Run.",
                                 "Enter File Name", baseName + "-" + std::to_string(i));
            std::string path = typed ? targetFor(folder, *typed) : std::string();
            // The original is being split; it cannot also be a target.
            if (!path.empty() && equalsNoCase(splitPath(path).fileName, original.testFileName()))
                path.clear();
            if (!path.empty() && findNoCase(folder, splitPath(path).fileName) &&
                !askYes(ws,
                        "This file already exists.  Do you want to replace it with this new file "
                        "name?",
                        "File Already Exists"))
                path.clear();
            // Replacing a test saved a moment ago would lose its run.
            if (!path.empty() && savedBefore(pieces, path)) path.clear();
            if (!path.empty()) {
                target = path;
                break;
            }
            if (attempt >= 20 ||
                !ws.dialogs.askYesNo(
                    "Do you want to try again to enter a File Name?\n\nClick on No to Stop this "
                    "process of breaking up this Test File into more than 1 Test File.",
                    "Stop Breaking Up Test File into" + n + " Test Files ?", Answer::No)) {
                stopped = true;
                break;
            }
        }
        if (stopped) break;

        const std::string name = splitPath(target).fileName;
        const auto [from, to] = spanOf(run);
        t = original;
        bool saved = files.setAside(target);
        if (saved) {
            const std::string dat = siblingPath(target, ".DAT").string();
            Notices notices;
            saved = extractRawSpan(t, notices, dat, static_cast<double>(from),
                                   static_cast<double>(to), extract_mode::ToNewFile);
            showNotices(ws.dialogs, notices);
            if (saved) files.wrote(dat);
        }
        const std::string runNumber = runNumberText(originalRun, increment ? i - 1 : 0);
        if (saved) {
            if (increment && !runNumber.empty()) {
                t.setSpecValue(section::RaceDetails, race_spec::LogBookRun, runNumber);
                findDuplicateRun(ws, static_cast<int>(numberAtStart(runNumber)));
            }
            t.testPath = target;
            saved = writeConfigFile(ws, ConfigKind::Test, WriteMode::OwnPath);
            if (saved) files.wrote(t.testPath); // the examples folder sends it elsewhere
        }
        if (saved) {
            RunTable single = singleRunTable(run, original.rawHeader);
            const std::string lap = siblingPath(target, ".LAP").string();
            saved = writeRunTable(single, lap) == 0;
            if (saved) files.wrote(lap);
        }
        if (saved) {
            pieces.push_back(t);
            std::string text = name;
            if (runNumber.empty())
                text += " saved.  Click on OK to continue.";
            else if (increment)
                text += " saved as Run # " + runNumber + ".  Click on OK to continue.";
            else
                text += " saved as Run # " + runNumber +
                        " (the same Run # as the original file).  Click on OK to continue.";
            ws.dialogs.inform(text);
        } else {
            ws.dialogs.inform("Problem saving " + name + " .  Click on OK to continue.");
            result.failed = true;
        }
    }

    // The original keeps run 1 once every other run has its own test; a stop keeps every run in
    // it, so nothing of the recording is lost.
    t = original;
    if (!stopped && !result.failed) {
        if (cutToFirstRun(t, ws.dialogs, files)) {
            result.brokenUp = true;
            // The specs as in memory, unsaved edits included; the cut holds without them.
            writeConfigFile(ws, ConfigKind::Test, WriteMode::OwnPath);
        } else {
            ws.dialogs.inform("Problem saving " + original.testFileName() +
                              " .  Click on OK to continue.");
            result.failed = true;
        }
    }
    if (result.failed) {
        // All or nothing: a run left both in the original and in a new test would count twice.
        files.undo();
        return result;
    }
    files.keep();
    for (const TestRecord& piece : pieces) {
        t = piece;
        addRunRecord(ws);
        result.savedPaths.push_back(piece.testPath);
    }
    t = original;
    // A stopped break-up leaves the original as it was in memory, unsaved edits included.
    const std::string path = t.testPath;
    if (result.brokenUp && (!readConfigFile(ws, ConfigKind::Test, ReadPurpose::Open, path).ok() ||
                            !openRawHeader(ws.current, ws.dialogs, rawDataPath(ws.current)) ||
                            !readRunTable(ws.current, ws.dialogs)))
        ws.dialogs.inform("Problem reading last file saved.");
    if (!result.savedPaths.empty())
        ws.dialogs.inform("You should open each of these new files and update Track Conds and "
                          "Log Book settings for these individual files, like: Weather, ET, MPH, "
                          "60 ft time, etc and segment times and other race details");
    return result;
}

} // namespace kvl
