/*
 * Runs the application's start and exit against the program's workspace. startApplication loads
 * the settings, picks the start test from the history (falling back to the library folders),
 * corrects the removable-drive preference and opens the test. chooseStartTest must run before
 * openStartTest, because the latter refreshes whichever history entry is at the top. The file also
 * holds the decimal-separator checks, the beginner message, and the exit that asks the quit
 * question and saves a changed test.
 */
#include "app/startup.hpp"
#include "library/test_reading.hpp"

#include "app/help_window.hpp"
#include "app/program.hpp"
#include "base/paths.hpp"
#include "base/text.hpp"
#include "formats/run_table.hpp"
#include "formats/test_config.hpp"
#include "library/config_file.hpp"
#include "library/history.hpp"
#include "library/info_tips.hpp"
#include "library/library.hpp"
#include "library/port_settings.hpp"
#include "library/preferences.hpp"
#include "platform/show_notices.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace kvl {
namespace {

namespace fs = std::filesystem;

// The fallback loop reads history entries 1 to 24; entry 0 is tried first.
constexpr int kStartHistoryTries = 25; // entries 0 to 24

bool available(Workspace& ws, const std::string& path) {
    // An empty path is rejected without a file check; otherwise only a zero result from
    // checkFileAccess counts as available.
    return !path.empty() && checkFileAccess(ws, path, true) == 0;
}

// The tests of a library folder in the order the library lists them.
std::vector<fs::path> testsOf(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // An error ends the listing quietly, so an unreadable folder yields no tests or only the ones
    // read so far.
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::error_code typeError;
        // Names of four characters or fewer are skipped, along with anything that is not a regular
        // file.
        if (it->is_regular_file(typeError) && name.size() > 4 && endsWithCfg(name))
            names.push_back(name);
    }
    // Sorts without regard to case, breaking ties on the exact bytes: "b.cfg" comes before
    // "C.cfg", and "A.cfg" before "a.cfg".
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        std::string ua = toUpper(a), ub = toUpper(b);
        return ua != ub ? ua < ub : a < b;
    });
    std::vector<fs::path> tests;
    for (const std::string& name : names)
        tests.push_back(folder / name);
    return tests;
}

bool writtenBy(const fs::path& test, ApplicationType type) {
    std::ifstream in(test, std::ios::binary);
    std::string firstLine;
    // Only the first line is compared; an unreadable file gives an empty line.
    std::getline(in, firstLine);
    return writerOfTest(firstLine) == type;
}

// The first test of the folder written by this application type, so a first start opens a
// pull in the Dyno and a lap test in Road Racing without asking to convert it; else the first.
std::string firstTestOf(const fs::path& folder, ApplicationType type) {
    const std::vector<fs::path> tests = testsOf(folder);
    if (tests.empty()) return {};
    auto own = std::find_if(tests.begin(), tests.end(),
                            [type](const fs::path& test) { return writtenBy(test, type); });
    // When no test matches the type, the first test in listing order is used.
    return (own != tests.end() ? *own : tests.front()).string();
}

} // namespace

void loadProgramSettings(Program& program) {
    Workspace& ws = program.workspace;
    readProgramConfig(ws, program.config);
    restartSessionTips(ws);
    readPreferences(ws);
    showNotices(ws.dialogs, loadPortTable(ws, machinePortTable()));
    std::error_code ec;
    // Removes the shutdown marker; the error code absorbs a marker that does not exist.
    fs::remove(ws.programFile(kShutdownMarker), ec);
}

std::string chooseStartTest(Program& program) {
    Workspace& ws = program.workspace;
    HistoryIndex& h = ws.history;
    // A test once opened from the supplied data is opened from the program folder's copy.
    for (HistoryEntry& entry : h)
        entry.path = programCopyOf(ws, entry.path);
    std::string chosen;
    const std::string& last = h[0].path;
    if (available(ws, last)) {
        chosen = last;
    } else if (!last.empty()) {
        // A library copied from another machine: the same folder name under this program folder.
        PathParts parts = splitPath(last);
        // Only a plain folder name and a plain file name are looked up under the customer folder;
        // empty parts, "..", and forbidden characters are refused.
        if (!parts.lastFolder.empty() && !parts.fileName.empty() &&
            !forbiddenCharacter(parts.lastFolder) && !forbiddenCharacter(parts.fileName) &&
            parts.lastFolder != ".." && parts.fileName != "..") {
            // The file name is matched without regard to case.
            fs::path moved = resolveNoCase(customerFolder(ws, parts.lastFolder), parts.fileName);
            if (available(ws, moved.string())) chosen = moved.string();
        }
    }
    if (chosen.empty()) {
        // Starts at 1 because entry 0 was already tried above.
        for (int i = 1; i < kStartHistoryTries; ++i) {
            if (!available(ws, h[static_cast<std::size_t>(i)].path)) continue;
            // The entry moves to the top rather than being copied, so it is not listed twice.
            HistoryEntry found = h[static_cast<std::size_t>(i)];
            // If the test is found at entry 3, entries 0 to 2 shift down to 1 to 3 and the found
            // entry becomes 0; later entries are untouched. The early return skips the entry
            // rewrite below.
            for (int k = i; k > 0; --k)
                h[static_cast<std::size_t>(k)] = h[static_cast<std::size_t>(k - 1)];
            h[0] = found;
            return found.path;
        }
    }
    // The examples folder is tried before my-tests.
    if (chosen.empty()) chosen = firstTestOf(customerFolder(ws, "examples"), ws.appType);
    if (chosen.empty()) chosen = firstTestOf(customerFolder(ws, "my-tests"), ws.appType);
    // A fallback choice, or no test at all, replaces entry 0 with a fresh entry titled from the
    // first 16 characters of the base name. An empty choice empties entry 0.
    if (chosen != h[0].path) {
        h[0] = HistoryEntry{};
        h[0].path = chosen;
        h[0].title = splitPath(chosen).baseName.substr(0, 16);
    }
    return chosen;
}

RemovableCaptions setRemovableDrive(Program& program) {
    Preferences& p = program.workspace.preferences;
    int drive = p.values[pref::FloppyDrive];
    // The list offers "A:" to "Z:"; anything else (a damaged file) is drive A.
    if (drive < 0 || drive > 25) p.values[pref::FloppyDrive] = 0;
    RemovableCaptions captions;
    captions.root = removableDriveRoot(p.values[pref::FloppyDrive]);
    captions.open = removableCaption(program.workspace, true);
    captions.save = removableCaption(program.workspace, false);
    return captions;
}

bool openStartTest(Program& program, const std::string& path) {
    Workspace& ws = program.workspace;
    // An empty path means no test was found; the program then starts with no test open.
    if (path.empty()) return false;
    if (!readConfigFile(ws, ConfigKind::Test, ReadPurpose::Open, path).ok()) return false;
    readRunTable(ws.current, ws.dialogs);
    ws.library.testOpen = true;
    ws.library.lastTestFolder = ws.current.testFolderName();
    HistoryEntry refreshed = historyEntryOf(ws);
    HistoryEntry& top = ws.history[0];
    // The user's title and marks stay with the entry.
    if (equalsNoCase(top.path, path)) {
        refreshed.title = top.title.empty() ? refreshed.title : top.title;
        refreshed.keep = top.keep;
    }
    top = refreshed;
    return true;
}

StartResult startApplication(Program& program) {
    StartResult result;
    loadProgramSettings(program);
    std::string path = chooseStartTest(program);
    result.drive = setRemovableDrive(program);
    if (openStartTest(program, path)) result.testPath = program.workspace.current.testPath;
    // Only beginner level 1 asks for the message.
    result.showBeginnerMessage = program.config.beginnerLevel == 1;
    return result;
}

void showBeginnerMessage(Program& program) {
    showInfoTip(program.workspace, message_flag::BeginnerHelp,
                {kBeginnerMessage, kBeginnerTitle, false});
}

std::string decimalSeparatorSample() {
    // 7/3 formatted with three decimals gives "2.333" with a decimal point or "2,333" with a
    // decimal comma.
    return formatNumber(7.0 / 3.0, "##.000");
}

bool decimalSeparatorIsComma() {
    return decimalSeparatorSample().find(',') != std::string::npos;
}

bool CriticalProblemScreen::shouldShow() {
    // Runs once per object: later calls, or a screen without a sample function, return false; the
    // first call returns true only when the sample contains a comma.
    if (shown_ || !sample_) return false;
    shown_ = true;
    return sample_().find(',') != std::string::npos;
}

std::string CriticalProblemScreen::text() {
    return "Your computer system is set to use commas (,) where decimal points (.) are typically "
           "used in numbers.\n\n"
           "    Your computer displays              123,45\n"
           "    Numbers should be displayed     123.45\n\n"
           "This will cause problems with this program, where it may not restart correctly and "
           "the program's History Log and other settings will be corrupted.\n\n"
           "Procedure to fix problem:\n"
           "    1.  Print this message by clicking on Print below.\n"
           "    2.  Open the regional settings for numbers of your operating system.\n"
           "    3.  Change the \"Decimal Symbol\" to a period (.), then start this program again.";
}

bool exitApplication(Program& program, const std::string& commentBoxText) {
    Workspace& ws = program.workspace;
    // The comment text is cut to the limit before comparing, so characters beyond the limit do not
    // count as a change.
    std::string comments = commentBoxText.substr(0, kTestCommentsLimit);
    if (comments != ws.current.texts.testComments) {
        ws.current.texts.testComments = comments;
        ws.current.testChanged = true;
    }
    // The comments are stored before the question, so cancelling the quit still leaves them in the
    // test, marked as changed.
    Answer answer =
        ws.dialogs.ask({kQuitQuestion, "", Buttons::YesNoCancel, Icon::Question, Answer::Yes});
    if (answer != Answer::Yes) return false;
    // Only a change is written: a test merely looked at keeps its file as it was.
    if (ws.library.testOpen && !ws.current.testPath.empty() && !testFileUpToDate(ws) &&
        !writeConfigFile(ws, ConfigKind::Test, WriteMode::OwnPath) &&
        !ws.dialogs.askYesNo(unsavedQuitQuestion(ws.current.testFileName()), "Changes Not Saved",
                             Answer::No, Icon::Warning))
        return false;
    // Program settings are saved only once quitting has been confirmed.
    saveProgramSettings(program);
    return true;
}

} // namespace kvl
