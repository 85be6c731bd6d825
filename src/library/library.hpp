#pragma once
// The test library: the folders under "kvldata" (one per customer), the rules for names, opening
// and saving tests, the customer folder commands and the floppy/CD transfers, whose drive letters
// stand for folders on this platform.

#include "library/config_file.hpp"
#include "library/info_tips.hpp"
#include "library/library_folders.hpp"
#include "library/workspace.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvl {

// checkName's answer for a name that cannot be used.
inline constexpr const char* kInvalidName = "-~~~999";
// checkName's kind label that suppresses its messages.
inline constexpr const char* kNoResponse = "no response";

// The first character of `name` that a name may not contain (the ten of the file system's rules,
// and control characters), if any.
std::optional<char> forbiddenCharacter(std::string_view name);

// Checks a test, engine, vehicle or customer name: the accepted name, "" when the user declined
// the appended ".CFG", or kInvalidName. "." and ".." are refused as well: a name never leads out
// of the folder it is meant for.
std::string checkName(Workspace& ws, const std::string& name, const std::string& kindLabel,
                      bool addExtension);

// 0 the file can be opened, 1 bad path or drive not ready, 2 any other failure (not found).
// `removableDrive` is the drive letter when the path is on the floppy/CD drive being written to.
int checkFileAccess(Workspace& ws, const std::string& path, bool quiet, char removableDrive = 0);

// A name that can stand for a customer folder: not empty, no forbidden character, not "." or "..",
// so it never leads out of the library.
bool isCustomerName(std::string_view name);

// The customer folders, sorted without regard to case.
std::vector<std::string> customerFolders(const Workspace& ws);

struct LibraryTest {
    std::string fileName; // as on disk
    std::string path;
    std::string date; // test conditions 25, as stored
    std::string time;
    int runCount = 0;
};
// The tests (".CFG" files) of a customer folder with their date, time and run count, sorted by
// file name or by date (mm/dd/yy, oldest first; same date by file name).
std::vector<LibraryTest> testsOf(Workspace& ws, const std::string& customer, bool byDate);

// The raw data file of the test exists beside its configuration file.
bool hasRawData(const std::string& testPath);

// The open test has changes its file does not hold: an edit not saved yet, or a file that a save
// would change (a conversion on opening, an edit that did not say so).
bool hasUnsavedChanges(const Workspace& ws);

// The unsaved-changes question for the open test: Yes, No or Cancel; No without asking when
// nothing changed.
Answer askToSaveChanges(Workspace& ws, const std::string& title);
// The same question for any file named `name` that has changes (a test, engine or vehicle).
Answer askToSaveChangesTo(UserDialogs& dialogs, const std::string& name, const std::string& title);

inline constexpr const char* kMissingDataFile =
    "This test is missing the required data file, and can not be opened.";

enum class OpenOutcome { Opened, Refused, Cancelled, SaveFirst, Failed };

// Opens `path` as the current test as the library screen does: the raw data file checked first,
// then the unsaved-changes question (titled `unsavedTitle`), then the reading and afterOpen.
// SaveFirst: the user answered Yes and the save screen is to be shown instead.
OpenOutcome openTestFile(Workspace& ws, const std::string& path, const std::string& unsavedTitle);

// Marks a test open, refreshes the history and writes the program settings.
void afterOpen(Workspace& ws, bool justSaved);

// File > Save: the test under its own path, written only when that changes the file.
enum class SaveOutcome { Saved, Unchanged, NotSaved };
SaveOutcome saveTest(Workspace& ws);
// File > Save As: under a new name.
bool saveTestAs(Workspace& ws);

// Deletes a test's files (".CFG", ".DAT", ".LAP", ".RAW") after the question; false when refused
// or declined.
bool deleteTest(Workspace& ws, const std::string& customer, const std::string& testFileName);

// Customer folder commands of the library screen. Each asks for what it needs, reports what it
// did and returns the name of the folder made (or true when done).
std::optional<std::string> addCustomer(Workspace& ws);
std::optional<std::string> copyCustomer(Workspace& ws, const std::string& customer);
std::optional<std::string> renameCustomer(Workspace& ws, const std::string& customer);
bool deleteCustomer(Workspace& ws, const std::string& customer);

// The floppy/CD drive of the preferences: its letter (a preference outside A-Z reads as A), the
// folder that letter stands for on this system, and the captions of the two commands, which name
// that folder.
char removableDriveLetter(const Workspace& ws);
std::filesystem::path removableDriveFolder(const Workspace& ws, char letter);
std::filesystem::path defaultRemovableFolder();
std::string removableDriveRoot(int driveNumber);
std::string removableCaption(const Workspace& ws, bool open);

// Save to the removable drive: asks for the folder (starting at the drive's), asks before
// replacing a test there, writes the test's files whole or not at all and says which were
// written. The folder written to, which the drive keeps for next time; nothing when not saved.
std::optional<std::filesystem::path> saveToRemovable(Workspace& ws);
// Open from the removable drive: a test chosen there is copied into the library, then opened.
bool openFromRemovable(Workspace& ws);

// A stored path (perhaps written in lower case, as the run-number registry keeps it) found on
// disk without regard to letter case, component by component.
std::string resolvePathNoCase(const std::string& path);

} // namespace kvl
