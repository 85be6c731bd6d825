/*
 * Manages the test library, where each customer is a folder under the library folder and each test
 * is a ".CFG" file with ".DAT", ".LAP" and ".RAW" files of the same base name beside it. Names are
 * checked before they become paths, and customer folders can be listed, added, copied, renamed and
 * deleted. Tests are listed, opened, saved, deleted and copied to or from a removable drive's
 * folder. All state is in the Workspace: the open test in `current`, library flags and drive
 * folders in `library`, and every prompt goes through `dialogs`. Opening always runs in this
 * order: readConfigFile, then readRunTable, then afterOpen, which marks the test open and updates
 * the history.
 */
#include "library/library.hpp"
#include "library/test_reading.hpp"

#include "base/file_save.hpp"
#include "base/lines.hpp"
#include "base/paths.hpp"
#include "base/test_date.hpp"
#include "base/text.hpp"
#include "formats/run_table.hpp"
#include "formats/spec_numbers.hpp"
#include "library/history.hpp"
#include "library/preferences.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace kvl {
namespace {

namespace fs = std::filesystem;

// Characters refused in any name; forbiddenCharacter also refuses control characters below 32.
constexpr std::string_view kForbidden = "\\/:|><*?\",";

// Used in every customer caption; an empty preference falls back to "Customer".
std::string customerWord(const Workspace& ws) {
    return ws.preferences.customerWord.empty() ? "Customer" : ws.preferences.customerWord;
}

// A test date as a sortable number; texts that are no date sort first.
int dateKey(const std::string& text) {
    // The key is the date's ordinal; in testsOf, equal keys fall back to the file name.
    const std::optional<TestDate> date = readTestDate(text).date;
    return date ? date->ordinal() : 0;
}

// The plain file choice that stands in where no library or save screen exists.
std::optional<std::string> chooseWithFileDialog(Workspace& ws, ConfigKind kind, bool forSaving) {
    // Tests start in the library folder, and engine and vehicle files in the program's "Engine"
    // and "Vehicle" locations.
    fs::path folder = kind == ConfigKind::Test     ? libraryFolder(ws)
                      : kind == ConfigKind::Engine ? ws.programFile("Engine")
                                                   : ws.programFile("Vehicle");
    // Saving lists only "All Files"; opening lists config files first.
    std::vector<std::string> filters =
        forSaving ? std::vector<std::string>{"All Files (*.*)"}
                  : std::vector<std::string>{"Config Files (*.cfg)", "All Files (*.*)"};
    return ws.dialogs.chooseFile(forSaving ? "Save a File" : "Open a File", folder.string(),
                                 filters, forSaving);
}

// Refuses a target that already exists, so a copy never merges into another folder. Because the
// target did not exist before, remove_all after a failed copy deletes only what the copy made.
bool copyFolder(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (pathExists(to)) return false;
    fs::copy(from, to, fs::copy_options::recursive, ec);
    if (ec) {
        fs::remove_all(to, ec);
        return false;
    }
    return true;
}

} // namespace

// Returns the first refused character, for example ':' for "a:b". An empty name has none and
// yields nullopt.
std::optional<char> forbiddenCharacter(std::string_view name) {
    for (char c : name) {
        if (kForbidden.find(c) != std::string_view::npos) return c;
        if (static_cast<unsigned char>(c) < 32) return c;
    }
    return std::nullopt;
}

// Returns kInvalidName for a refused name and the name unchanged when no extension is wanted, the
// name is empty or it already ends in a cfg extension. Otherwise it returns the name plus ".CFG",
// for example "Run5" becomes "Run5.CFG", or an empty string when the user declines that change.
// With kNoResponse as the label it asks and tells nothing.
std::string checkName(Workspace& ws, const std::string& name, const std::string& kindLabel,
                      bool addExtension) {
    bool quiet = kindLabel == kNoResponse;
    std::optional<char> bad = forbiddenCharacter(name);
    // "." and ".." name no file: they would stand for the folder itself or the one above it.
    if (!bad && (name == "." || name == "..")) bad = '.';
    if (bad) {
        if (!quiet)
            ws.dialogs.inform("The name you entered:\n\n      " + name +
                              "\n\nCan not be used because it contains this character:\n\n      " +
                              std::string(1, *bad) + "\n\nEnter a different name.");
        return kInvalidName;
    }
    // An empty name passes through; callers treat empty as cancelled.
    if (!addExtension || name.empty()) return name;
    if (endsWithCfg(name)) return name;
    std::string extended = name + ".CFG";
    if (quiet) return extended;
    std::optional<bool> yes = showInfoTip(
        ws, message_flag::CfgExtension,
        {"To possibly be a valid " + kindLabel +
             " Name, your entry had to have a '.CFG' extension added, which changed it to:\n\n"
             "        " +
             extended + "\n\nDo you want to use this name?",
         "Help", true});
    // `yes` is empty when the tip was already dismissed, and then the extended name is used
    // without asking. Only an explicit "No" yields the empty string.
    return !yes || *yes ? extended : std::string();
}

// Returns 0 when the file opens for reading, and 2 when the path is a folder or the file can't be
// opened but its folder exists. Returns 1 for a bad name or a missing folder, after telling the
// user unless `quiet` is set. Example: "/x/y.cfg" with no "/x" folder gives error 76 and so 1.
int checkFileAccess(Workspace& ws, const std::string& path, bool quiet, char removableDrive) {
    // The system's errors, as the messages know them: 52 bad file name, 76 path not found.
    int error = 0;
    PathParts parts = splitPath(path);
    // A blank file name or an embedded NUL character is a bad file name (52).
    if (trim(parts.fileName).empty() || path.find('\0') != std::string::npos) {
        error = 52;
    } else {
        std::error_code typeError;
        // A folder opens like a file here but holds no test.
        if (fs::is_directory(path, typeError)) return 2;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::error_code ec;
            // A path with no folder part is looked for in the current folder.
            fs::path folder = parts.folder.empty() ? fs::path(".") : fs::path(parts.folder);
            if (!fs::is_directory(folder, ec))
                error = 76;
            else
                return 2;
        }
    }
    if (error == 0) return 0;
    if (quiet) return 1;
    // Only a missing path with a removable drive letter offers another drive; every other failure
    // falls through to the invalid-name message below.
    if (error == 76 && removableDrive != 0) {
        Answer answer = ws.dialogs.ask({"Drive " + std::string(1, removableDrive) +
                                            " not ready, or an invalid path has been specified.\n"
                                            "Would you like to specify a different drive letter?",
                                        "Try a Different Drive?", Buttons::YesNoCancel,
                                        Icon::Question, Answer::Yes});
        if (answer != Answer::Yes) return 1;
        // Proposes "A" unless the failing drive is A, in which case it proposes "D".
        std::string proposed = removableDrive == 'A' ? "D" : "A";
        while (true) {
            auto letter = ws.dialogs.input("Enter a Drive Letter for saving this test.",
                                           "Enter a Drive Letter", proposed);
            if (!letter) return 1;
            std::string text = toUpper(trim(*letter));
            // Accepts "E", "E:" or "E:\" after trimming and upper-casing, and stores 4 for E. The
            // preferences are written and read back, but 1 is still returned, so this attempt
            // counts as failed.
            if (text.size() >= 1 && text[0] >= 'A' && text[0] <= 'Z' &&
                (text.size() == 1 || text.substr(1) == ":" || text.substr(1) == ":\\")) {
                ws.preferences.values[pref::FloppyDrive] = text[0] - 'A';
                writePreferences(ws);
                readPreferences(ws);
                return 1;
            }
            // Loops until a valid letter is given or the input is cancelled.
            ws.dialogs.inform("You must enter a letter from A - Z.  Try again.");
        }
    }
    ws.dialogs.inform("You have entered an invalid file name.\nFile names must be from 1 to 40 "
                      "characters long.\nNames must not incluse these characters:\n"
                      "/ \\ [ ] : | < > + = ; , * ?",
                      "Invalid File Name");
    return 1;
}

// Together with the refused '/' and '\' characters, this keeps a customer name to one path
// component inside the library.
bool isCustomerName(std::string_view name) {
    return !name.empty() && !forbiddenCharacter(name) && name != "." && name != "..";
}

// Lists only subfolders. An iteration error ends the list with what was gathered so far.
std::vector<std::string> customerFolders(const Workspace& ws) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = fs::directory_iterator(libraryFolder(ws), ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (it->is_directory(typeError)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        std::string ua = toUpper(a), ub = toUpper(b);
        // Sorts without regard to case, with byte order breaking ties, so "Abc" comes before
        // "abc".
        return ua != ub ? ua < ub : a < b;
    });
    return names;
}

std::vector<LibraryTest> testsOf(Workspace& ws, const std::string& customer, bool byDate) {
    std::vector<LibraryTest> tests;
    if (!isCustomerName(customer)) return tests;
    std::error_code ec;
    for (auto it = fs::directory_iterator(customerFolder(ws, customer), ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        std::string name = it->path().filename().string();
        // Needs more than four characters, so a file named just ".cfg" is skipped.
        if (!it->is_regular_file(typeError) || name.size() < 5 || !endsWithCfg(name)) continue;
        LibraryTest test;
        test.fileName = name;
        test.path = it->path().string();
        // Only the specs are needed: the quiet search reading up to the vehicle specs.
        SpecStore saved = ws.comparison.specs;
        // If the read fails, the date and time stay empty, and such a test sorts first by date.
        if (readConfigFile(ws, ConfigKind::Test, ReadPurpose::SearchVehicle, test.path).ok()) {
            test.date =
                trim(ws.comparison.specs.value(section::TestConditions, test_spec::TestDate));
            test.time =
                trim(ws.comparison.specs.value(section::TestConditions, test_spec::TestTime));
        }
        ws.comparison.specs = saved;
        // The run count comes from the sibling ".LAP" file.
        test.runCount = runCountOf(siblingPath(test.path, ".LAP").string());
        tests.push_back(std::move(test));
    }
    // With byDate set, tests sort by ascending date, then by name without regard to case.
    std::sort(tests.begin(), tests.end(), [byDate](const LibraryTest& a, const LibraryTest& b) {
        if (byDate) {
            int da = dateKey(a.date), db = dateKey(b.date);
            if (da != db) return da < db;
        }
        std::string ua = toUpper(a.fileName), ub = toUpper(b.fileName);
        return ua != ub ? ua < ub : a.fileName < b.fileName;
    });
    return tests;
}

// A test counts as having raw data only when a regular ".DAT" file sits beside its ".CFG".
bool hasRawData(const std::string& testPath) {
    std::error_code ec;
    return fs::is_regular_file(siblingPath(testPath, ".DAT"), ec);
}

// Unsaved changes need an open test that is flagged as changed or whose file no longer matches it.
bool hasUnsavedChanges(const Workspace& ws) {
    return ws.library.testOpen && (ws.current.testChanged || !testFileUpToDate(ws));
}

// Answers No without asking when nothing is unsaved, so callers go straight on.
Answer askToSaveChanges(Workspace& ws, const std::string& title) {
    if (!hasUnsavedChanges(ws)) return Answer::No;
    return askToSaveChangesTo(ws.dialogs, ws.current.testFileName(), title);
}

Answer askToSaveChangesTo(UserDialogs& dialogs, const std::string& name, const std::string& title) {
    return dialogs.ask({"Save your changes to " + name + " ?\n\nChanges you have made to " + name +
                            " since you Opened it will be lost unless you save them now by "
                            "clicking on Yes.",
                        title, Buttons::YesNoCancel, Icon::Question, Answer::Yes});
}

// A test without its ".DAT" file is refused before the user is asked about saving. "Yes" returns
// SaveFirst without reading anything, "Cancel" stops, and only "No" (or nothing to save) goes on
// to read the file.
OpenOutcome openTestFile(Workspace& ws, const std::string& path, const std::string& unsavedTitle) {
    if (!hasRawData(path)) {
        ws.dialogs.inform(kMissingDataFile);
        return OpenOutcome::Refused;
    }
    switch (askToSaveChanges(ws, unsavedTitle)) {
    case Answer::Yes:
        return OpenOutcome::SaveFirst;
    case Answer::Cancel:
        return OpenOutcome::Cancelled;
    default:
        break;
    }
    if (!readConfigFile(ws, ConfigKind::Test, ReadPurpose::Open, path).ok())
        return OpenOutcome::Failed;
    readRunTable(ws.current, ws.dialogs);
    afterOpen(ws, false);
    return OpenOutcome::Opened;
}

// `justSaved` is passed through to updateHistory; the folder name remembered here is the open
// test's folder.
void afterOpen(Workspace& ws, bool justSaved) {
    ws.library.testOpen = true;
    ws.library.lastTestFolder = ws.current.testFolderName();
    updateHistory(ws, justSaved);
}

// Writes only when the file differs from the test in memory.
SaveOutcome saveTest(Workspace& ws) {
    if (testFileUpToDate(ws)) {
        // An edit that the file does not show (or one undone) leaves nothing to save.
        ws.current.testChanged = false;
        return SaveOutcome::Unchanged;
    }
    if (!writeConfigFile(ws, ConfigKind::Test, WriteMode::OwnPath)) return SaveOutcome::NotSaved;
    afterOpen(ws, true);
    return SaveOutcome::Saved;
}

// A nonzero systemSaveDialog uses the plain file dialog with the name check; otherwise
// writeConfigFile asks for the name itself.
bool saveTestAs(Workspace& ws) {
    std::string oldPath = ws.current.testPath;
    bool written = false;
    if (ws.library.systemSaveDialog != 0) {
        auto chosen = chooseWithFileDialog(ws, ConfigKind::Test, true);
        if (!chosen) return false;
        PathParts parts = splitPath(*chosen);
        std::string name = checkName(ws, parts.fileName, "Test", true);
        // Empty means the user declined the ".CFG" extension.
        if (name.empty() || name == kInvalidName) return false;
        written = writeConfigFile(ws, ConfigKind::Test, WriteMode::ChosenPath,
                                  joinPath(parts.folder, name));
    } else {
        written = writeConfigFile(ws, ConfigKind::Test, WriteMode::AskName);
    }
    if (!written) return false;
    const std::string& newPath = ws.current.testPath;
    // The tip appears only when the test moved to a new path and a ".DAT" file sits beside it
    // there.
    if (!oldPath.empty() && oldPath != newPath && hasRawData(newPath))
        showInfoTip(ws, message_flag::CopiedWithTest,
                    {"Copied '.DAT' and '.LAP' files also from:\n" + oldPath + "\nTo:\n" + newPath +
                         "\n\nThis is done each time a test is saved because each test is made up "
                         "of 3 files.",
                     "Help", false});
    afterOpen(ws, true);
    return true;
}

bool deleteTest(Workspace& ws, const std::string& customer, const std::string& testFileName) {
    fs::path folder = customerFolder(ws, customer);
    // Examples are refused before the names are checked.
    if (isExamplesFolder(ws, folder)) {
        ws.dialogs.inform("You can not delete files from Examples.");
        return false;
    }
    // Only a test's own ".CFG" in a folder of the library: a name never leads elsewhere.
    if (!isCustomerName(customer) || !isCustomerName(testFileName) || testFileName.size() < 5 ||
        !endsWithCfg(testFileName)) {
        ws.dialogs.inform("No test selected to delete");
        return false;
    }
    // Finds the file on disk whatever the case of its name.
    fs::path cfg = resolveNoCase(folder, testFileName);
    // The open test's files are what the program saves to on exit; deleting them under it would
    // leave a test without its raw data.
    if (ws.library.testOpen && pathExists(cfg) && sameFolder(cfg, ws.current.testPath)) {
        ws.dialogs.inform("You can not delete the test that is open now.");
        return false;
    }
    if (!ws.dialogs.askYesNo("Permanently delete " + testFileName + " From " + customer +
                                 " !\n\nIf you are not sure, choose No.",
                             "Delete a Test File", Answer::No, Icon::Warning))
        return false;
    std::error_code ec;
    bool ok = true;
    // Removes each sibling that exists. A failure is remembered but doesn't stop the other
    // removals.
    for (const char* extension : {".DAT", ".LAP", ".RAW"}) {
        fs::path file = siblingPath(cfg.string(), extension);
        if (pathExists(file) && !fs::remove(file, ec)) ok = false;
    }
    // The ".CFG" file counts as failed only if it is still there after the removal.
    if (!fs::remove(cfg, ec) && pathExists(cfg)) ok = false;
    if (!ok) ws.dialogs.inform("Problem deleting " + testFileName + " From " + customer + ".");
    return ok;
}

std::optional<std::string> addCustomer(Workspace& ws) {
    std::string word = customerWord(ws);
    auto typed = ws.dialogs.input("Enter a New " + word + " Name, to be added to this list.",
                                  "Add New " + word, "");
    if (!typed) return std::nullopt;
    // The typed name is trimmed before it is checked.
    std::string name = checkName(ws, trim(*typed), word, false);
    if (name.empty() || name == kInvalidName) return std::nullopt;
    fs::path folder = libraryFolder(ws) / name;
    // The check ignores case, so an existing "Smith" blocks "SMITH".
    if (findNoCase(libraryFolder(ws), name)) {
        ws.dialogs.inform(name + " already exists.");
        return std::nullopt;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        ws.dialogs.inform("Error encountered adding " + name + "\n\n" + ec.message());
        return std::nullopt;
    }
    ws.dialogs.inform(name + " added to end of list.");
    return name;
}

std::optional<std::string> copyCustomer(Workspace& ws, const std::string& customer) {
    std::string word = customerWord(ws);
    if (!isCustomerName(customer) || !findNoCase(libraryFolder(ws), customer)) return std::nullopt;
    // The copy's name defaults to the customer's name followed by " Copy".
    auto typed = ws.dialogs.input("Enter the name to call the copy of " + customer + ".",
                                  "Make Copy of " + word, customer + " Copy");
    if (!typed) return std::nullopt;
    std::string name = checkName(ws, trim(*typed), word, false);
    if (name.empty() || name == kInvalidName) return std::nullopt;
    // An existing name and a failed copy give the same message.
    if (findNoCase(libraryFolder(ws), name) ||
        !copyFolder(customerFolder(ws, customer), libraryFolder(ws) / name)) {
        ws.dialogs.inform("Error encountered making Copy of " + customer);
        return std::nullopt;
    }
    ws.dialogs.inform("Copy of " + customer + " named " + name + " added to end of list.");
    return name;
}

std::optional<std::string> renameCustomer(Workspace& ws, const std::string& customer) {
    std::string word = customerWord(ws);
    fs::path folder = customerFolder(ws, customer);
    if (!isCustomerName(customer) || !pathExists(folder)) return std::nullopt;
    if (isExamplesFolder(ws, folder)) {
        ws.dialogs.inform("You can not rename Examples.");
        return std::nullopt;
    }
    // The open test's folder can't be renamed, because ws.current's paths point into it.
    if (ws.library.testOpen && sameFolder(folder, ws.current.testFolder())) {
        ws.dialogs.inform("You can not rename the " + word + " of the test that is open now.");
        return std::nullopt;
    }
    auto typed =
        ws.dialogs.input("Enter the new name for " + customer + ".", "Rename " + word, customer);
    if (!typed) return std::nullopt;
    std::string name = checkName(ws, trim(*typed), word, false);
    if (name.empty() || name == kInvalidName) return std::nullopt;
    std::error_code ec;
    if (findNoCase(libraryFolder(ws), name)) {
        ws.dialogs.inform(name + " already exists.");
        return std::nullopt;
    }
    fs::rename(folder, libraryFolder(ws) / name, ec);
    if (ec) {
        ws.dialogs.inform("Error encountered renaming " + customer + "\n\n" + ec.message());
        return std::nullopt;
    }
    ws.dialogs.inform(customer + " Renamed as " + name + " and added to end of list.");
    return name;
}

bool deleteCustomer(Workspace& ws, const std::string& customer) {
    std::string word = customerWord(ws);
    fs::path folder = customerFolder(ws, customer);
    // Runs the same Examples and open-test checks as renaming, then removes the whole folder with
    // every test in it.
    if (!isCustomerName(customer) || !pathExists(folder)) return false;
    if (isExamplesFolder(ws, folder)) {
        ws.dialogs.inform("You can not delete Examples.");
        return false;
    }
    if (ws.library.testOpen && sameFolder(folder, ws.current.testFolder())) {
        ws.dialogs.inform("You can not delete " + customer +
                          " because it holds the test that is open now.");
        return false;
    }
    if (!ws.dialogs.askYesNo("Permanently Delete the " + word + " " + customer +
                                 " ?\n\nNote that this will delete all tests contained in this " +
                                 word + " .",
                             "Delete a " + word, Answer::No, Icon::Warning))
        return false;
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (ec) {
        ws.dialogs.inform("Error encountered deleting " + customer + "\n\n" + ec.message());
        return false;
    }
    ws.dialogs.inform(customer + " deleted.");
    return true;
}

std::string removableDriveRoot(int driveNumber) {
    // Numbers outside 0..25 fall back to 0, so the root is "A:\"; 4 gives "E:\".
    if (driveNumber < 0 || driveNumber > 25) driveNumber = 0;
    return std::string(1, static_cast<char>('A' + driveNumber)) + ":\\";
}

char removableDriveLetter(const Workspace& ws) {
    return removableDriveRoot(ws.preferences[pref::FloppyDrive])[0];
}

// Returns the first existing folder among /run/media/$USER, /media/$USER and /media. When none of
// them exists, it returns /media.
fs::path defaultRemovableFolder() {
    const char* user = std::getenv("USER");
    std::vector<fs::path> candidates;
    if (user != nullptr && *user != '\0') {
        candidates.push_back(fs::path("/run/media") / user);
        candidates.push_back(fs::path("/media") / user);
    }
    candidates.push_back("/media");
    for (const auto& candidate : candidates) {
        std::error_code ec;
        if (fs::is_directory(candidate, ec)) return candidate;
    }
    return candidates.back();
}

fs::path removableDriveFolder(const Workspace& ws, char letter) {
    // Letters outside A..Z are treated as A. driveFolders is indexed by letter, and an empty entry
    // means the default folder.
    if (letter < 'A' || letter > 'Z') letter = 'A';
    const std::string& folder = ws.library.driveFolders[static_cast<std::size_t>(letter - 'A')];
    return folder.empty() ? defaultRemovableFolder() : fs::path(folder);
}

std::string removableCaption(const Workspace& ws, bool open) {
    return std::string(open ? "Open from Removable Drive   (" : "Save to Removable Drive   (") +
           removableDriveFolder(ws, removableDriveLetter(ws)).string() + ")";
}

std::optional<fs::path> saveToRemovable(Workspace& ws) {
    const TestRecord& t = ws.current;
    if (t.testPath.empty()) return std::nullopt;
    const char letter = removableDriveLetter(ws);
    auto chosen = ws.dialogs.chooseFolder(removableCaption(ws, false),
                                          removableDriveFolder(ws, letter).string());
    if (!chosen) return std::nullopt;
    const fs::path folder = *chosen;
    const std::string target = (folder / t.testFileName()).string();
    // Supplied data can't be overwritten from here.
    if (isSuppliedData(ws, target)) {
        ws.dialogs.inform(suppliedDataRefusal(target), kSuppliedDataTitle, Icon::Information);
        return std::nullopt;
    }
    bool there = false;
    // Any one of the three files existing, matched without regard to case, counts as the test
    // being there.
    for (const char* extension : {".CFG", ".DAT", ".LAP"})
        there = there || pathExists(resolveNoCase(folder, t.testBaseName() + extension));
    if (there && !ws.dialogs.askYesNo("This file already exists.  Do you want to replace it?",
                                      "File Already Exists", Answer::No))
        return std::nullopt;
    // The ".CFG" file written is the test in memory, not the file on disk, together with the
    // siblings next to the current test path.
    WholeTestCopy copy = writeWholeTest(configFileText(ws, ConfigKind::Test), t.testPath, target);
    if (!copy.ok) {
        ws.dialogs.inform("Problem writing to the removable drive folder:\n\n    " +
                              folder.string() + "\n\n" + copy.error +
                              "\n\nNothing was changed there.  Be sure the drive is mounted, "
                              "can be written to and has room for the test.",
                          "Save to Removable Drive", Icon::Warning);
        return std::nullopt;
    }
    std::string names;
    for (const std::string& name : copy.written)
        names += "\n    " + name;
    ws.dialogs.inform("Saved these files in\n\n    " + folder.string() + "\n" + names,
                      "Save to Removable Drive", Icon::Information);
    // The drive's folder is offered first next time, and the captions name it.
    ws.library.driveFolders[static_cast<std::size_t>(letter - 'A')] = folder.string();
    return folder;
}

bool openFromRemovable(Workspace& ws) {
    switch (askToSaveChanges(ws, "Update Current File before Opening New Test")) {
    case Answer::Yes:
        // After saving, the user has to start the open again.
        saveTestAs(ws);
        return false;
    case Answer::Cancel:
        return false;
    default:
        break;
    }
    fs::path folder = removableDriveFolder(ws, removableDriveLetter(ws));
    auto chosen =
        ws.dialogs.chooseFile("Open a File", folder.string(), {"Config Files (*.cfg)"}, false);
    if (!chosen) return false;
    if (!hasRawData(*chosen)) {
        ws.dialogs.inform(kMissingDataFile);
        return false;
    }
    // The library name and customer come from the save screen, offered the file's own name.
    TestRecord keep = ws.current;
    ws.current.testPath = *chosen;
    std::optional<std::string> target;
    if (ws.libraryScreens)
        target = ws.libraryScreens->chooseSaveTarget(ws, ConfigKind::Test);
    else if (auto picked = chooseWithFileDialog(ws, ConfigKind::Test, true))
        target = joinPath(splitPath(*picked).folder,
                          checkName(ws, splitPath(*picked).fileName, kNoResponse, true));
    ws.current = std::move(keep);
    if (!target) return false;
    std::error_code ec;
    fs::create_directories(splitPath(*target).folder, ec);
    std::string bytes;
    // Copies the chosen ".CFG" bytes, with their siblings, to the library target, then opens the
    // test from there.
    if (!readFileBytes(*chosen, bytes) || !writeWholeTest(bytes, *chosen, *target).ok) {
        ws.dialogs.inform("Problem copying either the '.DAT' and '.LAP' file for this file.");
        return false;
    }
    if (!readConfigFile(ws, ConfigKind::Test, ReadPurpose::Open, *target).ok()) return false;
    readRunTable(ws.current, ws.dialogs);
    afterOpen(ws, false);
    return true;
}

// An existing path comes back unchanged. Otherwise it is rebuilt one component at a time, each
// matched without regard to case, for example ".../smith/run1.cfg" finding ".../Smith/RUN1.CFG".
// Empty and "." parts are skipped, and ".." is appended as it is.
std::string resolvePathNoCase(const std::string& path) {
    if (pathExists(path)) return path;
    fs::path given(path);
    fs::path built = given.root_path();
    for (const auto& part : given.relative_path()) {
        std::string name = part.string();
        if (name.empty() || name == ".") continue;
        built = name == ".." ? built / name : resolveNoCase(built, name);
    }
    return built.string();
}

} // namespace kvl
