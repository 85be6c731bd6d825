#include "processing/run_split.hpp"
#include "library/test_reading.hpp"
#include "platform/show_notices.hpp"

#include "base/paths.hpp"
#include "base/text.hpp"
#include "formats/raw_data.hpp"
#include "formats/spec_numbers.hpp"
#include "library/config_file.hpp"
#include "library/library.hpp"
#include "library/run_numbers.hpp"

namespace kvl {
namespace {

bool askYes(Workspace& ws, const std::string& text, const std::string& title) {
    return ws.dialogs.askYesNo(text, title, Answer::Yes);
}

// The configuration path for a typed name beside the original test; "" for a name that cannot be
// a file name (it would leave the folder or hold a forbidden character).
std::string targetFor(const std::string& folder, std::string name) {
    name = trim(name);
    if (name.empty() || name == "." || name == ".." || forbiddenCharacter(name)) return {};
    if (!(name.size() > 4 && equalsNoCase(name.substr(name.size() - 4), ".CFG"))) name += ".CFG";
    return joinPath(folder, name);
}

// The sample columns of a test of this header.
int columnsOf(const RawHeader& h) {
    return h.secondGeneration ? 1 : std::max<int>(h.v1.Channels, 1);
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
    bool stopped = false;
    for (int i = 2; i <= count && !stopped; ++i) {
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
        Notices notices;
        bool saved = extractRawSpan(t, notices, siblingPath(target, ".DAT").string(),
                                    static_cast<double>(from), static_cast<double>(to),
                                    extract_mode::ToNewFile);
        showNotices(ws.dialogs, notices);
        const std::string runNumber = runNumberText(originalRun, increment ? i - 1 : 0);
        if (saved) {
            if (increment && !runNumber.empty()) {
                t.setSpecValue(section::RaceDetails, race_spec::LogBookRun, runNumber);
                findDuplicateRun(ws, static_cast<int>(numberAtStart(runNumber)));
            }
            t.testPath = target;
            saved = writeConfigFile(ws, ConfigKind::Test, write_mode::OwnPath);
        }
        if (saved) {
            RunTable single = singleRunTable(run, original.rawHeader);
            saved = writeRunTable(single, siblingPath(target, ".LAP").string()) == 0;
        }
        if (saved) {
            addRunRecord(ws);
            result.savedPaths.push_back(target);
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
        }
    }

    // The original keeps run 1, unless the user stopped: then it keeps every run, so nothing of
    // the recording is lost.
    t = original;
    if (!stopped) {
        const RunSpan first = original.runs.runs.front();
        const auto [from, to] = spanOf(first);
        Notices notices;
        const bool cut = extractRawSpan(t, notices, {}, static_cast<double>(from),
                                        static_cast<double>(to), extract_mode::ReplaceOwn);
        showNotices(ws.dialogs, notices);
        if (cut) {
            RunTable single = singleRunTable(first, original.rawHeader);
            t.runs = single;
            writeRunTable(single, runTablePath(t));
            writeConfigFile(ws, ConfigKind::Test, write_mode::OwnPath);
            result.brokenUp = true;
        }
    }
    // A stopped break-up leaves the original as it was in memory, unsaved edits included.
    const std::string path = t.testPath;
    if (result.brokenUp && (!readConfigFile(ws, ConfigKind::Test, read_purpose::Open, path).ok() ||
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
