/*
 * Tests the test library: checking typed names and file access; opening, saving and deleting
 * tests; managing customer folders; listing tests; copying whole tests to a removable drive; the
 * run-number and engine-number registries; and info tips. Each test builds a temporary program
 * folder with a "kvldata" library, lists the dialogs it expects with their answers, then checks
 * both the return values and what is left on disk. A test is three files sharing one base name
 * (".CFG", ".DAT", ".LAP"), and many checks confirm that the three move together. Expected dialogs
 * are queued in the order the code under test raises them, so reordering the questions in the code
 * breaks these tests.
 */
#include "library/library.hpp"

#include "base/paths.hpp"
#include "library/run_numbers.hpp"

#include "support/answering_tips.hpp"
#include "support/raw_fixtures.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace kvl {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::writeBytes;

// A program folder with a library; tests are written whole (".CFG", ".DAT", ".LAP").
struct Library : testing::WorkspaceFixture {
    // Both folders exist from the start, so every listing of customers in these tests begins with
    // EXAMPLES and My-Tests.
    Library() {
        fs::create_directories(home.path() / "kvldata" / "EXAMPLES");
        fs::create_directories(home.path() / "kvldata" / "My-Tests");
    }
    // Writes a whole test and returns its ".CFG" path; `date` becomes the test date that testsOf
    // later reports, and `withData` false leaves out the ".DAT" file to provoke the missing-data
    // refusal.
    std::string makeTest(const std::string& customer, const std::string& base,
                         const std::string& date = "07/04/02", bool withData = true) {
        fs::path folder = home.path() / "kvldata" / customer;
        fs::create_directories(folder);
        // A second workspace on the same home and dialogs writes the file, so the fixture's own
        // `ws` keeps its current test and its unsaved-changes state.
        Workspace other(ApplicationType::DragRacing, home.path(), dialogs);
        other.current.testDate = date;
        std::string path = (folder / (base + ".CFG")).string();
        // ChosenPath writes straight to `path` without asking for a name, so makeTest queues no
        // dialog.
        EXPECT_TRUE(writeConfigFile(other, ConfigKind::Test, WriteMode::ChosenPath, path));
        if (withData) {
            // A small first-generation data file holding three records of three values each; its
            // contents only need to be valid and comparable byte for byte after copies.
            DatHeaderV1 header = testing::firstGenHeader(100, false);
            writeBytes(folder / (base + ".DAT"),
                       testing::firstGenFile(header, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
        }
        writeBytes(folder / (base + ".LAP"), "0\r\n");
        return path;
    }
    // ASSERT inside a void helper ends only the helper, so callers go on after a failed open; the
    // tests that follow check paths that would then differ.
    void open(const std::string& path) {
        ASSERT_EQ(OpenOutcome::Opened, openTestFile(ws, path, "Update"));
    }
};

TEST(checkName, ForbiddenCharactersAreShownAndExtensionsAppended) {
    struct Case {
        std::string typed;
        std::string result;
        const char* shownCharacter; // null: no refusal
    };
    const Case cases[] = {
        {"T1.cfg", "T1.cfg", nullptr},  {"T1.CFG", "T1.CFG", nullptr},
        {"Pass, 3", kInvalidName, ","}, {"a/b", kInvalidName, "/"},
        {"..\\up", kInvalidName, "\\"}, {"..", kInvalidName, "."},
        {"what?", kInvalidName, "?"},   {"say \"x\"", kInvalidName, "\""},
    };
    for (const Case& c : cases) {
        // A fresh fixture per case keeps one case's queued dialog from being consumed by the next.
        testing::WorkspaceFixture f;
        // Accepted names queue no dialog; an unexpected message would then fail the fixture.
        if (c.shownCharacter)
            f.dialogs.expectExactly("The name you entered:\n\n      " + c.typed +
                                    "\n\nCan not be used because it contains this character:"
                                    "\n\n      " +
                                    c.shownCharacter + "\n\nEnter a different name.");
        EXPECT_EQ(c.result, checkName(f.ws, c.typed, "Test", true)) << c.typed;
    }
}

TEST(checkName, AppendedExtensionIsExplainedAndMayBeDeclined) {
    testing::WorkspaceFixture f;
    // "T1" lacks the extension, so ".CFG" is appended and the user is asked to accept the result;
    // Yes keeps "T1.CFG".
    f.dialogs.expectExactly("To possibly be a valid Test Name, your entry had to have a '.CFG' "
                            "extension added, which changed it to:\n\n        T1.CFG\n\n"
                            "Do you want to use this name?",
                            Answer::Yes);
    EXPECT_EQ("T1.CFG", checkName(f.ws, "T1", "Test", true));
    f.dialogs.expect("changed it to:", Answer::No);
    // An empty result means the user declined the changed name, which differs from kInvalidName.
    EXPECT_EQ("", checkName(f.ws, "T1", "Test", true));
    // Switched off, or no response wanted: appended without a word.
    EXPECT_EQ("T1.CFG", checkName(f.ws, "T1", kNoResponse, true));
    // Flag value 2 means the explanation is switched off for good, so the extension is appended
    // silently.
    f.ws.messageFlags[message_flag::CfgExtension] = 2;
    EXPECT_EQ("T1.CFG", checkName(f.ws, "T1", "Test", true));
    // With the last argument false no extension is added, as for customer names.
    EXPECT_EQ("T1", checkName(f.ws, "T1", "Customer", false));
    // kNoResponse still refuses a forbidden character, but no message is queued, so none may be
    // shown.
    EXPECT_EQ(kInvalidName, checkName(f.ws, "a|b", kNoResponse, false));
}

TEST(checkFileAccess, ResultsAndMessages) {
    Library f;
    std::string test = f.makeTest("My-Tests", "T1");
    // Results: 0 for an existing file, 2 for a missing file in an existing folder, 1 for a missing
    // folder. The third argument true suppresses the message for 1.
    EXPECT_EQ(0, checkFileAccess(f.ws, test, false));
    EXPECT_EQ(2, checkFileAccess(f.ws, f.home.file("kvldata/My-Tests/none.CFG"), false));
    EXPECT_EQ(1, checkFileAccess(f.ws, f.home.file("no-folder/x.CFG"), true));
    f.dialogs.expect("You have entered an invalid file name.\nFile names must be from 1 to 40");
    EXPECT_EQ(1, checkFileAccess(f.ws, f.home.file("no-folder/x.CFG"), false));
}

// With a drive letter given, a missing folder leads to asking for another letter. "7" is refused
// and asked again, and "e" is taken as E, stored as 4 (A = 0), and written to the "pref" file. The
// call still returns 1 for the path it was given.
TEST(checkFileAccess, AMissingRemovableDriveAsksForAnotherLetter) {
    Library f;
    f.dialogs
        .expectExactly("Drive A not ready, or an invalid path has been specified.\n"
                       "Would you like to specify a different drive letter?",
                       Answer::Yes, "Try a Different Drive?")
        .expectInput("Enter a Drive Letter for saving this test.", "7")
        .expectExactly("You must enter a letter from A - Z.  Try again.")
        .expectInput("Enter a Drive Letter", "e");
    EXPECT_EQ(1, checkFileAccess(f.ws, f.home.file("no-drive/T1.CFG"), false, 'A'));
    EXPECT_EQ(4, f.ws.preferences[pref::FloppyDrive]);
    // The preference file stores the number on its own line, padded with spaces and ended with CR
    // LF.
    EXPECT_NE(std::string::npos, readBytes(f.home.path() / "pref").find("\r\n 4 \r\n"));
}

// The missing ".DAT" is caught before the unsaved-changes question, which is never queued here,
// and the open test stays current.
TEST(openTestFile, MissingDataFileIsRefusedBeforeTheUnsavedChangesQuestion) {
    Library f;
    std::string first = f.makeTest("My-Tests", "First");
    std::string noData = f.makeTest("My-Tests", "NoData", "07/04/02", false);
    f.open(first);
    f.ws.current.testChanged = true;
    f.dialogs.expectExactly(kMissingDataFile);
    EXPECT_EQ(OpenOutcome::Refused, openTestFile(f.ws, noData, "Update"));
    EXPECT_EQ(first, f.ws.current.testPath);
}

// The third argument is the dialog title. Cancel gives Cancelled. Yes gives SaveFirst and leaves
// the first test open, so the caller saves before opening again. No opens the second test.
TEST(openTestFile, UnsavedChangesQuestionDecides) {
    Library f;
    std::string first = f.makeTest("My-Tests", "First");
    std::string second = f.makeTest("My-Tests", "Second");
    f.open(first);
    const std::string question =
        "Save your changes to First.CFG ?\n\nChanges you have made to First.CFG since you Opened "
        "it will be lost unless you save them now by clicking on Yes.";
    const std::string title = "Update Current File before Opening New Test";
    f.ws.current.testChanged = true;
    f.dialogs.expectExactly(question, Answer::Cancel, title);
    EXPECT_EQ(OpenOutcome::Cancelled, openTestFile(f.ws, second, title));
    f.dialogs.expectExactly(question, Answer::Yes, title);
    EXPECT_EQ(OpenOutcome::SaveFirst, openTestFile(f.ws, second, title));
    EXPECT_EQ(first, f.ws.current.testPath);
    f.dialogs.expectExactly(question, Answer::No, title);
    EXPECT_EQ(OpenOutcome::Opened, openTestFile(f.ws, second, title));
    EXPECT_EQ(second, f.ws.current.testPath);
    // History holds the newest open first, and lastTestFolder records only the customer folder's
    // name.
    EXPECT_EQ(second, f.ws.history[0].path);
    EXPECT_EQ(first, f.ws.history[1].path);
    EXPECT_EQ("My-Tests", f.ws.library.lastTestFolder);
}

// Refusals come in this order: the EXAMPLES folder, an empty name, the test open now. Only the
// last case asks for confirmation, and No keeps the files.
TEST(deleteTest, ExamplesAndTheOpenTestAreKept) {
    Library f;
    std::string example = f.makeTest("EXAMPLES", "Ex1");
    std::string mine = f.makeTest("My-Tests", "Mine");
    std::string other = f.makeTest("My-Tests", "Other");
    f.open(mine);
    f.dialogs.expectExactly("You can not delete files from Examples.");
    EXPECT_FALSE(deleteTest(f.ws, "EXAMPLES", "Ex1.CFG"));
    f.dialogs.expectExactly("No test selected to delete");
    EXPECT_FALSE(deleteTest(f.ws, "My-Tests", ""));
    f.dialogs.expect("You can not delete the test that is open now.");
    EXPECT_FALSE(deleteTest(f.ws, "My-Tests", "Mine.CFG"));
    f.dialogs.expectExactly("Permanently delete Other.CFG From My-Tests !\n\nIf you are not sure, "
                            "choose No.",
                            Answer::No, "Delete a Test File");
    EXPECT_FALSE(deleteTest(f.ws, "My-Tests", "Other.CFG"));
    EXPECT_TRUE(fs::exists(other));
    f.dialogs.expect("Permanently delete Other.CFG", Answer::Yes);
    EXPECT_TRUE(deleteTest(f.ws, "My-Tests", "Other.CFG"));
    // Yes removes all three files of the test, not just the ".CFG".
    for (const char* ext : {".CFG", ".DAT", ".LAP"})
        EXPECT_FALSE(fs::exists(f.home.path() / "kvldata/My-Tests" / (std::string("Other") + ext)));
    EXPECT_TRUE(fs::exists(example));
    EXPECT_TRUE(fs::exists(mine));
}

TEST(customerFolders, AddCopyRenameAndDeleteWithTheirRefusals) {
    Library f;
    std::string mine = f.makeTest("My-Tests", "Mine");
    f.makeTest("Shop", "S1");
    f.open(mine);
    // A plain file in kvldata must not turn up as a customer in the listing below.
    writeBytes(f.home.path() / "kvldata" / "stray.txt", "x");

    f.dialogs.expectInput("Enter a New Customer Name, to be added to this list.", "Smith")
        .expectExactly("Smith added to end of list.");
    EXPECT_EQ("Smith", addCustomer(f.ws).value_or(""));
    // "../outside" fails the name check on its separator, so no folder is made outside kvldata.
    f.dialogs.expectInput("Enter a New Customer Name", "../outside").expect("contains this");
    EXPECT_FALSE(addCustomer(f.ws));
    EXPECT_FALSE(fs::exists(f.home.path() / "outside"));

    f.dialogs.expectInput("copy of Shop", "Shop2")
        .expectExactly("Copy of Shop named Shop2 added to end of list.");
    EXPECT_EQ("Shop2", copyCustomer(f.ws, "Shop").value_or(""));
    EXPECT_TRUE(fs::exists(f.home.path() / "kvldata/Shop2/S1.DAT"));
    // "smith" differs from the existing Smith only in case, and the copy is refused with an error.
    f.dialogs.expectInput("copy of Shop", "smith")
        .expectExactly("Error encountered making Copy of Shop");
    EXPECT_FALSE(copyCustomer(f.ws, "Shop"));

    f.dialogs.expectInput("new name for Shop2", "Garage")
        .expectExactly("Shop2 Renamed as Garage and added to end of list.");
    EXPECT_EQ("Garage", renameCustomer(f.ws, "Shop2").value_or(""));
    // Folders are listed alphabetically; Shop2 is gone after the rename, and stray.txt is absent.
    EXPECT_EQ((std::vector<std::string>{"EXAMPLES", "Garage", "My-Tests", "Shop", "Smith"}),
              customerFolders(f.ws));

    f.dialogs.expectExactly("You can not delete Examples.");
    EXPECT_FALSE(deleteCustomer(f.ws, "EXAMPLES"));
    // A customer holding the open test cannot be deleted; after Garage is deleted, the open test's
    // files remain.
    f.dialogs.expect("because it holds the test that is open now");
    EXPECT_FALSE(deleteCustomer(f.ws, "My-Tests"));
    f.dialogs
        .expectExactly("Permanently Delete the Customer Garage ?\n\nNote that this will "
                       "delete all tests contained in this Customer .",
                       Answer::Yes)
        .expectExactly("Garage deleted.");
    EXPECT_TRUE(deleteCustomer(f.ws, "Garage"));
    EXPECT_FALSE(fs::exists(f.home.path() / "kvldata/Garage"));
    EXPECT_TRUE(fs::exists(mine));
}

// Three tests with dates out of name order, plus a stray text file that must not be listed.
TEST(testsOf, SortedByNameOrByDate) {
    Library f;
    f.makeTest("Shop", "b", "01/02/03");
    f.makeTest("Shop", "A", "12/31/99");
    f.makeTest("Shop", "c", "06/01/02");
    writeBytes(f.home.path() / "kvldata/Shop/notes.txt", "x");
    auto names = [](const std::vector<LibraryTest>& tests) {
        std::vector<std::string> out;
        for (const auto& t : tests)
            out.push_back(t.fileName + " " + t.date);
        return out;
    };
    // By name the sort ignores case ("A", "b", "c"). By date it runs oldest first with year 99
    // before 02 and 03, so 12/31/99, 06/01/02, 01/02/03.
    EXPECT_EQ((std::vector<std::string>{"A.CFG 12/31/99", "b.CFG 01/02/03", "c.CFG 06/01/02"}),
              names(testsOf(f.ws, "Shop", false)));
    EXPECT_EQ((std::vector<std::string>{"A.CFG 12/31/99", "c.CFG 06/01/02", "b.CFG 01/02/03"}),
              names(testsOf(f.ws, "Shop", true)));
    // A customer name of ".." lists nothing, whatever lies above kvldata.
    EXPECT_TRUE(testsOf(f.ws, "..", false).empty());
}

// Saving under a new name copies the ".DAT" and ".LAP" files next to the new ".CFG" and says so.
// The copy becomes the current test and the head of the history.
TEST(saveTestAs, CopiesTheDataFilesAndExplainsOnce) {
    Library f;
    std::string mine = f.makeTest("My-Tests", "Mine");
    f.open(mine);
    std::string target = f.home.file("kvldata/Shop/Copy.CFG");
    fs::create_directories(f.home.path() / "kvldata/Shop");
    f.dialogs.expectFile("Save a Test File", target)
        .expect("Copied '.DAT' and '.LAP' files also from:\n" + mine + "\nTo:\n" + target);
    ASSERT_TRUE(saveTestAs(f.ws));
    EXPECT_EQ(target, f.ws.current.testPath);
    EXPECT_EQ(readBytes(f.home.path() / "kvldata/My-Tests/Mine.DAT"),
              readBytes(f.home.path() / "kvldata/Shop/Copy.DAT"));
    EXPECT_TRUE(fs::exists(f.home.path() / "kvldata/Shop/Copy.LAP"));
    EXPECT_EQ(target, f.ws.history[0].path);
}

// The names in a folder, hidden ones too, sorted.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The file's time pushed into the past, so that any rewrite shows.
fs::file_time_type agedFile(const std::string& path) {
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
    fs::last_write_time(path, old);
    return fs::last_write_time(path);
}

TEST(saveTest, WritesOnlyWhenTheFileWouldChange) {
    Library f;
    std::string mine = f.makeTest("My-Tests", "Mine");
    f.open(mine);
    const std::string before = readBytes(mine);
    const auto time = agedFile(mine);
    // Just after opening, the file matches the workspace, so there is nothing to save.
    EXPECT_FALSE(hasUnsavedChanges(f.ws));
    EXPECT_EQ(SaveOutcome::Unchanged, saveTest(f.ws));
    // An edit that the file does not show leaves nothing to save either.
    f.ws.current.testChanged = true;
    EXPECT_TRUE(hasUnsavedChanges(f.ws));
    EXPECT_EQ(SaveOutcome::Unchanged, saveTest(f.ws));
    EXPECT_FALSE(f.ws.current.testChanged);
    EXPECT_EQ(before, readBytes(mine));
    EXPECT_EQ(time, fs::last_write_time(mine));

    // A change the flag does not know of still counts.
    f.ws.current.setSpecValue(section::Vehicle, 0, "3150");
    EXPECT_TRUE(hasUnsavedChanges(f.ws));
    EXPECT_EQ(SaveOutcome::Saved, saveTest(f.ws));
    // The file now equals configFileText, the same text saveTest compares with.
    EXPECT_EQ(configFileText(f.ws, ConfigKind::Test), readBytes(mine));
    EXPECT_FALSE(hasUnsavedChanges(f.ws));

    // A test copied elsewhere names its old place inside; that alone is no change.
    fs::create_directories(f.home.path() / "kvldata/Shop");
    // The copied ".CFG" still names its old location inside, and opening it from Shop must not
    // count that as a change.
    for (const char* ext : {".CFG", ".DAT", ".LAP"})
        fs::copy_file(f.home.path() / "kvldata/My-Tests" / (std::string("Mine") + ext),
                      f.home.path() / "kvldata/Shop" / (std::string("Mine") + ext));
    f.open(f.home.file("kvldata/Shop/Mine.CFG"));
    EXPECT_FALSE(hasUnsavedChanges(f.ws));
    EXPECT_EQ(SaveOutcome::Unchanged, saveTest(f.ws));
}

// A program folder seeded from `supplied`, whose example lies in both.
struct Supplied : Library {
    Supplied() {
        // The example exists both in the program library and, copied below, in the supplied data
        // folder that `ws.suppliedData` names.
        example = makeTest("EXAMPLES", "Ex");
        fs::create_directories(supplied / "kvldata");
        fs::copy(home.path() / "kvldata/EXAMPLES", supplied / "kvldata/EXAMPLES");
        ws.suppliedData = supplied;
        original = (supplied / "kvldata/EXAMPLES/Ex.CFG").string();
    }
    testing::TempFolder data;
    fs::path supplied = data.path() / "data";
    std::string example, original;
};

TEST(saveTest, TheSuppliedDataIsNeverWrittenAndSaveAsIsOffered) {
    Supplied f;
    // programCopyOf maps a supplied file to its twin in the program library; a path outside the
    // supplied data comes back unchanged.
    EXPECT_EQ(f.example, programCopyOf(f.ws, f.original));
    EXPECT_EQ("/elsewhere/T.CFG", programCopyOf(f.ws, "/elsewhere/T.CFG"));
    f.open(f.original);
    f.ws.current.texts.testComments = "Mine now\r\n";
    const std::string before = readBytes(f.original);
    const std::string question =
        "Ex.CFG is part of the data supplied with the program, in\n\n    " +
        (f.supplied / "kvldata/EXAMPLES").string() +
        "\n\nThe supplied data is never changed.  Do you want to save your changes under a new "
        "name?";
    // Saving a supplied file asks whether to save under a new name; No gives NotSaved and writes
    // nothing.
    f.dialogs.expectExactly(question, Answer::No, kSuppliedDataTitle);
    EXPECT_EQ(SaveOutcome::NotSaved, saveTest(f.ws));

    // Yes: the save screen, into the program's own library.
    const std::string mine = f.home.file("kvldata/My-Tests/Ex mine.CFG");
    // Yes opens the save screen, and the test is saved into My-Tests together with its data file.
    f.dialogs.expectExactly(question, Answer::Yes, kSuppliedDataTitle)
        .expectFile("Save a Test File", mine);
    EXPECT_EQ(SaveOutcome::Saved, saveTest(f.ws));
    EXPECT_EQ(mine, f.ws.current.testPath);
    EXPECT_NE(std::string::npos, readBytes(mine).find("Mine now"));
    EXPECT_TRUE(fs::exists(f.home.path() / "kvldata/My-Tests/Ex mine.DAT"));

    // Any other way in is refused outright, a link to the folder as well.
    fs::create_directory_symlink(f.supplied / "kvldata", f.data.path() / "link");
    for (const fs::path& target :
         {f.supplied / "kvldata/EXAMPLES/New.CFG", f.data.path() / "link/EXAMPLES/Ex.CFG"}) {
        // Each refusal shows suppliedDataRefusal for that target under kSuppliedDataTitle, and the
        // write returns false.
        f.dialogs.expectExactly(suppliedDataRefusal(target.string()), Answer::Ok,
                                kSuppliedDataTitle);
        EXPECT_FALSE(
            writeConfigFile(f.ws, ConfigKind::Test, WriteMode::ChosenPath, target.string()));
    }
    // A removable-drive save aimed at the supplied folder is refused too.
    f.dialogs.expectFile("Save to Removable Drive", (f.supplied / "kvldata").string())
        .expect("The data supplied with the program is never changed");
    EXPECT_FALSE(saveToRemovable(f.ws));
    // In the end the original is byte for byte as before, and the supplied folders hold only what
    // was seeded.
    EXPECT_EQ(before, readBytes(f.original));
    EXPECT_EQ((std::vector<std::string>{"Ex.CFG", "Ex.DAT", "Ex.LAP"}),
              namesIn(f.supplied / "kvldata/EXAMPLES"));
    EXPECT_EQ(std::vector<std::string>{"EXAMPLES"}, namesIn(f.supplied / "kvldata"));
}

// A failure while the old files are being replaced puts every one of them back.
TEST(writeWholeTest, AFailureWhileReplacingPutsTheOldFilesBack) {
    Library f;
    std::string mine = f.makeTest("My-Tests", "Mine");
    const fs::path stick = f.home.path() / "stick";
    for (const char* ext : {".CFG", ".DAT", ".LAP"})
        writeBytes(stick / (std::string("Mine") + ext), std::string("old") + ext);
    // The data file cannot step aside: a folder holds the name it would take.
    writeBytes(stick / ".Mine.DAT.kvl-old" / "x", "");
    const std::string target = (stick / "Mine.CFG").string();
    // The arguments are the new ".CFG" text, the source test whose data files are copied, and the
    // target ".CFG".
    WholeTestCopy failed = writeWholeTest("new", mine, target);
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.empty());
    // After the failure every old file is back, and the only extra name is the blocking folder.
    for (const char* ext : {".CFG", ".DAT", ".LAP"})
        EXPECT_EQ(std::string("old") + ext, readBytes(stick / (std::string("Mine") + ext)));
    EXPECT_EQ((std::vector<std::string>{".Mine.DAT.kvl-old", "Mine.CFG", "Mine.DAT", "Mine.LAP"}),
              namesIn(stick));

    // With the block gone the same call succeeds, reports the three names written and leaves no
    // temporary names.
    fs::remove_all(stick / ".Mine.DAT.kvl-old");
    WholeTestCopy copied = writeWholeTest("new", mine, target);
    ASSERT_TRUE(copied.ok) << copied.error;
    EXPECT_EQ((std::vector<std::string>{"Mine.CFG", "Mine.DAT", "Mine.LAP"}), copied.written);
    EXPECT_EQ("new", readBytes(target));
    EXPECT_EQ(readBytes(f.home.path() / "kvldata/My-Tests/Mine.LAP"),
              readBytes(stick / "Mine.LAP"));
    EXPECT_EQ((std::vector<std::string>{"Mine.CFG", "Mine.DAT", "Mine.LAP"}), namesIn(stick));
}

TEST(removableDrive, TheSaveAsksForTheFolderAndBeforeReplacingAndSaysWhatItWrote) {
    // Indexes 0 to 25 map to A to Z; anything outside, such as 26 or -1, falls back to A.
    EXPECT_EQ("A:\\", removableDriveRoot(0));
    EXPECT_EQ("Z:\\", removableDriveRoot(25));
    EXPECT_EQ("A:\\", removableDriveRoot(26));
    EXPECT_EQ("A:\\", removableDriveRoot(-1));

    Library f;
    std::string mine = f.makeTest("My-Tests", "Mine");
    // A ".RAW" file with the same base name is copied along with the three test files.
    writeBytes(f.home.path() / "kvldata/My-Tests/Mine.RAW", "raw");
    f.open(mine);
    f.ws.current.texts.testComments = "Not saved yet\r\n";
    const fs::path stick = f.home.path() / "stick";
    fs::create_directories(stick);
    f.ws.library.driveFolders[0] = f.home.file("usb");
    EXPECT_EQ("Save to Removable Drive   (" + f.home.file("usb") + ")",
              removableCaption(f.ws, false));

    // Cancelled: nothing written, nothing asked.
    f.dialogs.expectFile("Save to Removable Drive", std::nullopt);
    EXPECT_FALSE(saveToRemovable(f.ws));
    EXPECT_TRUE(namesIn(stick).empty());

    // The save writes every file of the test's base name and lists them in one message.
    f.dialogs.expectFile("Save to Removable Drive", stick.string())
        .expectExactly("Saved these files in\n\n    " + stick.string() +
                           "\n\n    Mine.CFG\n    Mine.DAT\n    Mine.LAP\n    Mine.RAW",
                       Answer::Ok, "Save to Removable Drive");
    EXPECT_EQ(stick, saveToRemovable(f.ws).value_or(""));
    EXPECT_EQ((std::vector<std::string>{"Mine.CFG", "Mine.DAT", "Mine.LAP", "Mine.RAW"}),
              namesIn(stick));
    // The ".CFG" on the drive carries the unsaved comment, so the current workspace is written,
    // not the library file.
    EXPECT_NE(std::string::npos, readBytes(stick / "Mine.CFG").find("Not saved yet"));
    EXPECT_EQ(readBytes(f.home.path() / "kvldata/My-Tests/Mine.DAT"),
              readBytes(stick / "Mine.DAT"));
    // The drive keeps the folder; the test stays where it was.
    EXPECT_EQ("Open from Removable Drive   (" + stick.string() + ")", removableCaption(f.ws, true));
    EXPECT_EQ(mine, f.ws.current.testPath);

    // Replacing is asked; No leaves the drive's files as they were.
    writeBytes(stick / "Mine.LAP", "theirs");
    f.dialogs.expectFile("Save to Removable Drive", stick.string())
        .expectExactly("This file already exists.  Do you want to replace it?", Answer::No,
                       "File Already Exists");
    EXPECT_FALSE(saveToRemovable(f.ws));
    EXPECT_EQ("theirs", readBytes(stick / "Mine.LAP"));

    // A failure part way leaves every file on the drive as it was, and no half-copies.
    fs::remove(f.home.path() / "kvldata/My-Tests/Mine.LAP");
    f.ws.current.texts.testComments = "Changed again\r\n";
    f.dialogs.expectFile("Save to Removable Drive", stick.string())
        .expect("This file already exists.", Answer::Yes)
        .expect("Problem writing to the removable drive folder:\n\n    " + stick.string());
    EXPECT_FALSE(saveToRemovable(f.ws));
    EXPECT_EQ("theirs", readBytes(stick / "Mine.LAP"));
    EXPECT_EQ(std::string::npos, readBytes(stick / "Mine.CFG").find("Changed again"));
    EXPECT_EQ((std::vector<std::string>{"Mine.CFG", "Mine.DAT", "Mine.LAP", "Mine.RAW"}),
              namesIn(stick));
}

// A fixture of registry records numbered 1 to `count`, newest first.
void writeRegistry(Workspace& ws, int count) {
    std::vector<RunRecord> records;
    for (int n = count; n >= 1; --n)
        records.push_back({n, std::to_string(100 + n),
                           "/x/kvldata/t/run" + std::to_string(n) + ".cfg", "10:00", "07/04/02",
                           "Track", ""});
    ASSERT_TRUE(writeRunRecords(ws, records));
}

TEST(runNumbers, DeleteRangeRenumbersTheHigherRecords) {
    testing::WorkspaceFixture f;
    writeRegistry(f.ws, 10);
    // Arguments 7 and 5 remove runs 5, 6 and 7 of the ten. Runs 8, 9 and 10 move down by three to
    // 5, 6 and 7, keeping their paths.
    ASSERT_TRUE(deleteRunRange(f.ws, 7, 5));
    std::vector<int> numbers;
    std::vector<std::string> paths;
    for (const RunRecord& r : readRunRecords(f.ws)) {
        numbers.push_back(r.number);
        // The last nine characters fit both "run10.cfg" and "/run8.cfg".
        paths.push_back(r.path.substr(r.path.size() - 9));
    }
    EXPECT_EQ((std::vector<int>{7, 6, 5, 4, 3, 2, 1}), numbers);
    EXPECT_EQ("run10.cfg", paths.front());
    EXPECT_EQ("/run8.cfg", paths[2]);
}

TEST(runNumbers, AddLatestDuplicatesAndGrid) {
    Library f;
    // Before any record exists, the registry is reported missing with a message.
    f.dialogs.expectExactly(kNoRunNumbersYet);
    EXPECT_FALSE(latestRunNumbers(f.ws).registryExists);
    std::string mine = f.makeTest("My-Tests", "Mine");
    f.open(mine);
    f.ws.current.setSpecValue(section::RaceDetails, 1, "42");
    f.ws.current.setSpecValue(section::RaceDetails, 0, "Fall Nationals");
    // addRunRecord returns the number given to the new record: 1, then 2.
    EXPECT_EQ(1, addRunRecord(f.ws));
    EXPECT_EQ(2, addRunRecord(f.ws));
    LatestRunNumbers latest = latestRunNumbers(f.ws);
    EXPECT_EQ(2, latest.count);
    // logRun shows "42", the value set in the race details just above.
    EXPECT_EQ("42", latest.logRun);

    f.dialogs.expectExactly("Found duplicate Run #.");
    // Run 42 is already recorded, so it is reported as a duplicate; 41 is not.
    EXPECT_TRUE(findDuplicateRun(f.ws, 42));
    EXPECT_FALSE(findDuplicateRun(f.ws, 41));

    // The registry keeps the path in lower case; the file is found all the same.
    EXPECT_EQ(mine, pathOfRun(f.ws, 1));
    // A run number with no record yields " Not Found", with its leading space.
    EXPECT_EQ(" Not Found", pathOfRun(f.ws, 3));

    RunsGrid grid = fillRunsGrid(f.ws);
    EXPECT_EQ("2 Runs", grid.label);
    ASSERT_EQ(2u, grid.rows.size());
    // The grid path is lower case and shortened to the part after kvldata, without ".cfg".
    EXPECT_EQ((std::vector<std::string>{"42", "/my-tests/mine", "", "07/04/02", "Fall Nationals",
                                        "", "2"}),
              grid.rows[0]);
    // The open test's row is the first one, the newest record.
    EXPECT_EQ(0, grid.openRow);
    // This 33-character path keeps its last 30 characters behind "...".
    EXPECT_EQ("...very/long/folder/name/test.two",
              runsGridPath("/a/very/long/folder/name/test.two"));
    // Here everything through "KVLDATA" and the ".CFG" extension is dropped.
    EXPECT_EQ("\\Shop\\T1", runsGridPath("C:\\KORV\\KVLDATA\\Shop\\T1.CFG"));
}

TEST(runNumbers, DamagedRegistryIsReadWithoutHarm) {
    testing::WorkspaceFixture f;
    // Unreadable lines are tolerated: the input yields one record whose number "abc" reads as 0.
    writeBytes(f.home.path() / kRunNumberFile, "abc\r\n\r\n/p\r\n1e300\r\nx");
    auto records = readRunRecords(f.ws);
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(0, records[0].number);
    // The largest number a record can carry still leaves room for the next one.
    writeBytes(f.home.path() / kRunNumberFile, "2147483647\r\n5\r\n/p\r\n");
    int next = addRunRecord(f.ws);
    EXPECT_GT(next, 0);
    EXPECT_GT(readRunRecords(f.ws)[0].number, 0);
}

} // namespace
} // namespace kvl

namespace kvl {
namespace {

// Screens that answer with fixed paths and count their calls.
struct FixedScreens final : LibraryScreens {
    std::optional<std::string> open, save;
    int opened = 0, saved = 0;
    std::optional<std::string> chooseFileToOpen(Workspace&, ConfigKind) override {
        ++opened;
        return open;
    }
    std::optional<std::string> chooseSaveTarget(Workspace&, ConfigKind) override {
        ++saved;
        return save;
    }
};

TEST(libraryScreens, TheConfigurationFileAsksTheInstalledScreens) {
    Library f;
    std::string mine = f.makeTest("My-Tests", "Mine");
    FixedScreens screens;
    f.ws.libraryScreens = &screens;
    screens.open = mine;
    // With purpose Library and an empty path, reading asks chooseFileToOpen; AskName writing asks
    // chooseSaveTarget and copies the ".DAT" as well.
    EXPECT_TRUE(readConfigFile(f.ws, ConfigKind::Test, ReadPurpose::Library, "").ok());
    EXPECT_EQ(mine, f.ws.current.testPath);
    screens.save = f.home.file("kvldata/My-Tests/Other.CFG");
    EXPECT_TRUE(writeConfigFile(f.ws, ConfigKind::Test, WriteMode::AskName));
    EXPECT_TRUE(fs::exists(*screens.save));
    EXPECT_TRUE(fs::exists(f.home.path() / "kvldata/My-Tests/Other.DAT"));
    screens.open.reset();
    screens.save.reset();
    // With no answer both calls fail, and each screen has been asked twice in all.
    EXPECT_FALSE(readConfigFile(f.ws, ConfigKind::Test, ReadPurpose::Library, "").ok());
    EXPECT_FALSE(writeConfigFile(f.ws, ConfigKind::Test, WriteMode::AskName));
    EXPECT_EQ(2, screens.opened);
    EXPECT_EQ(2, screens.saved);
}

// Opening from the drive first saves the test into the library at the path chooseSaveTarget gives,
// and the drive's files stay in place.
TEST(removableDrive, OpeningCopiesTheTestIntoTheLibraryFirst) {
    Library f;
    fs::create_directories(f.home.path() / "stick");
    f.ws.library.driveFolders[0] = f.home.file("stick");
    std::string onStick = f.makeTest("My-Tests", "Trip");
    for (const char* ext : {".CFG", ".DAT", ".LAP"})
        fs::rename(f.home.path() / "kvldata/My-Tests" / (std::string("Trip") + ext),
                   f.home.path() / "stick" / (std::string("Trip") + ext));
    FixedScreens screens;
    screens.save = f.home.file("kvldata/Shop/Trip.CFG");
    fs::create_directories(f.home.path() / "kvldata/Shop");
    f.ws.libraryScreens = &screens;
    f.dialogs.expectFile("Open a File", f.home.file("stick/Trip.CFG"));
    ASSERT_TRUE(openFromRemovable(f.ws));
    EXPECT_EQ(*screens.save, f.ws.current.testPath);
    EXPECT_TRUE(fs::exists(f.home.path() / "kvldata/Shop/Trip.DAT"));
    EXPECT_TRUE(fs::exists(f.home.path() / "stick/Trip.DAT")); // the drive is left as it was

    // Without its ".DAT" the open is refused before the save screen is asked, so `saved` stays at
    // 1.
    fs::remove(f.home.path() / "stick/Trip.DAT");
    f.dialogs.expectFile("Open a File", f.home.file("stick/Trip.CFG"))
        .expectExactly(kMissingDataFile);
    EXPECT_FALSE(openFromRemovable(f.ws));
    EXPECT_EQ(1, screens.saved);
}

TEST(checkFileAccess, AFolderIsNoTest) {
    Library f;
    // A folder counts as a missing file (2), not as a test.
    EXPECT_EQ(2, checkFileAccess(f.ws, f.home.file("kvldata/My-Tests"), false));
}

} // namespace
} // namespace kvl

namespace kvl {
namespace {

using testing::AnsweringTips;

// The first answer value is returned; the second chooses between flag 1, for this run only, and
// flag 2, for good. restartSessionTips lets a 1 show again but not a 2.
TEST(infoTips, TheWindowsAnswerSetsTheFlagForTheRunOrForGood) {
    testing::WorkspaceFixture f;
    AnsweringTips tips;
    f.ws.infoTips = &tips;
    InfoTipText tip{"Look here.", "Help", false};
    tips.answer = {true, false};
    EXPECT_EQ(std::optional<bool>(true), showInfoTip(f.ws, 5, tip));
    EXPECT_EQ(1, f.ws.messageFlags[5]);
    EXPECT_EQ(std::nullopt, showInfoTip(f.ws, 5, tip)); // not again in this run
    restartSessionTips(f.ws);
    tips.answer = {false, true};
    EXPECT_EQ(std::optional<bool>(false), showInfoTip(f.ws, 5, tip));
    EXPECT_EQ(2, f.ws.messageFlags[5]);
    restartSessionTips(f.ws);
    EXPECT_EQ(std::nullopt, showInfoTip(f.ws, 5, tip));
    EXPECT_EQ(2u, tips.shown.size());
    // A flag outside the 40 shows nothing and writes nothing.
    EXPECT_EQ(std::nullopt, showInfoTip(f.ws, 40, tip));
    EXPECT_EQ(std::nullopt, showInfoTip(f.ws, -1, tip));
}

// With a tip window installed, the extension question goes through it; both answers false mean No,
// which declines the name.
TEST(infoTips, TheCfgExplanationAsksOnceAndNoDeclinesTheName) {
    testing::WorkspaceFixture f;
    AnsweringTips tips;
    f.ws.infoTips = &tips;
    tips.answer = {false, false}; // "No"
    EXPECT_EQ("", checkName(f.ws, "T1", "Test", true));
    ASSERT_EQ(1u, tips.shown.size());
    EXPECT_EQ("To possibly be a valid Test Name, your entry had to have a '.CFG' extension added, "
              "which changed it to:\n\n        T1.CFG\n\nDo you want to use this name?",
              tips.shown[0]);
    // Explained once this run: the extension is now added without a word.
    EXPECT_EQ("T2.CFG", checkName(f.ws, "T2", "Test", true));
    EXPECT_EQ(1u, tips.shown.size());
}

TEST(infoTips, TheCopiedFilesTipOfTheSaveIsShownInTheTipWindow) {
    Library f;
    AnsweringTips tips;
    f.ws.infoTips = &tips;
    // Answering yes for good sets CopiedWithTest to 2, so the second save copies its files without
    // showing the tip again.
    tips.answer = {true, true};
    std::string mine = f.makeTest("My-Tests", "Mine");
    f.open(mine);
    fs::create_directories(f.home.path() / "kvldata/Shop");
    std::string first = f.home.file("kvldata/Shop/Copy.CFG");
    f.dialogs.expectFile("Save a Test File", first);
    ASSERT_TRUE(saveTestAs(f.ws));
    ASSERT_EQ(1u, tips.shown.size());
    EXPECT_EQ("Copied '.DAT' and '.LAP' files also from:\n" + mine + "\nTo:\n" + first +
                  "\n\nThis is done each time a test is saved because each test is made up of "
                  "3 files.",
              tips.shown[0]);
    EXPECT_EQ(2, f.ws.messageFlags[message_flag::CopiedWithTest]);
    f.dialogs.expectFile("Save a Test File", f.home.file("kvldata/Shop/Copy2.CFG"));
    ASSERT_TRUE(saveTestAs(f.ws));
    EXPECT_EQ(1u, tips.shown.size());
    EXPECT_TRUE(fs::exists(f.home.path() / "kvldata/Shop/Copy2.DAT"));
}

// The Dyno type's engine numbers: 4-line records, newest first, the latest 100 kept.
TEST(engineNumbers, TheDynoTypeKeepsTheLatestHundredInHeadnum) {
    // The engine number goes into field 24 of the Engine section; the registry stores it with the
    // lower-cased path, date and time as four CR LF lines.
    testing::WorkspaceFixture f(ApplicationType::Dyno);
    f.ws.current.testPath = "/Lib/Shop/Pull.CFG";
    f.ws.current.testDate = "07/04/02";
    f.ws.current.testTime = "1:05 pm";
    f.ws.current.setSpecValue(section::Engine, 24, "SBC-7");
    EXPECT_EQ(1, addRunRecord(f.ws));
    EXPECT_EQ("SBC-7\r\n/lib/shop/pull.cfg\r\n07/04/02\r\n1:05 pm\r\n",
              readBytes(f.home.path() / kEngineNumberFile));
    EXPECT_FALSE(fs::exists(f.home.path() / kRunNumberFile));
    // Each add returns the record count, which stops at 100; the 101st add drops the oldest
    // record, E1.
    for (int i = 2; i <= 101; ++i) {
        f.ws.current.setSpecValue(section::Engine, 24, "E" + std::to_string(i));
        EXPECT_EQ(std::min(i, 100), addRunRecord(f.ws));
    }
    auto records = readEngineNumberRecords(f.ws);
    ASSERT_EQ(100u, records.size());
    EXPECT_EQ("E101", records.front().engineNumber);
    EXPECT_EQ("E2", records.back().engineNumber); // the oldest went
    EXPECT_EQ("E101", latestEngineNumber(f.ws));

    // Drag racing numbers its tests in "runnum.orv" and leaves the engine numbers alone.
    testing::WorkspaceFixture drag;
    drag.ws.current.testPath = "/Lib/Shop/Pass.CFG";
    EXPECT_EQ(1, addRunRecord(drag.ws));
    EXPECT_FALSE(fs::exists(drag.home.path() / kEngineNumberFile));
}

TEST(engineNumbers, ADamagedRegistryIsReadWithinItsBounds) {
    testing::WorkspaceFixture f(ApplicationType::Dyno);
    EXPECT_TRUE(readEngineNumberRecords(f.ws).empty());
    EXPECT_EQ("", latestEngineNumber(f.ws));
    // A last record cut short keeps what it has; far too many records are read up to 100.
    writeBytes(f.home.path() / kEngineNumberFile, "E1\r\n/p\r\n01/01/02\r\n9:00 am\r\nE2\n/q");
    auto records = readEngineNumberRecords(f.ws);
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ((EngineNumberRecord{"E2", "/q", "", ""}), records[1]);
    std::string many;
    // 500 four-line records are read only up to 100.
    for (int i = 0; i < 500; ++i)
        many += "E\r\np\r\nd\r\nt\r\n";
    writeBytes(f.home.path() / kEngineNumberFile, many);
    EXPECT_EQ(100u, readEngineNumberRecords(f.ws).size());
    // A registry that cannot be written: 0, and the folder standing in its way is untouched.
    fs::remove(f.home.path() / kEngineNumberFile);
    // A folder at the registry's name makes the add return 0 and leaves that folder's contents in
    // place.
    fs::create_directories(f.home.path() / kEngineNumberFile / "keep");
    EXPECT_EQ(0, addRunRecord(f.ws));
    EXPECT_TRUE(fs::exists(f.home.path() / kEngineNumberFile / "keep"));
}

// Names that would lead out of the library folder they are meant for are refused before any
// question, and nothing outside is touched.
TEST(libraryNames, NoNameLeadsOutOfTheLibrary) {
    Library f;
    std::string mine = f.makeTest("My-Tests", "Mine");
    writeBytes(f.home.path() / "KVConFig.ORV", "settings");
    writeBytes(f.home.path() / "kvldata" / "Top.CFG", "not a customer's test");
    struct Case {
        std::string customer, test;
    };
    // Each pair would reach outside the customer's folder, or is not a ".CFG" test. Each is
    // refused with the same "No test selected" message before any question.
    const Case deletes[] = {
        {"..", "KVConFig.ORV"},      {".", "Top.CFG"},         {"My-Tests", "../Top.CFG"},
        {"My-Tests", ".."},          {"My-Tests", "Mine.DAT"}, {"../kvldata/My-Tests", "Mine.CFG"},
        {"My-Tests\\..", "Top.CFG"},
    };
    for (const Case& c : deletes) {
        f.dialogs.expectExactly("No test selected to delete");
        EXPECT_FALSE(deleteTest(f.ws, c.customer, c.test)) << c.customer << " " << c.test;
    }
    // Dot names, an empty name and names with either separator are refused silently by every
    // customer operation; no dialog is queued.
    for (const char* customer : {"..", ".", "", "My-Tests/..", "a\\b"}) {
        EXPECT_FALSE(copyCustomer(f.ws, customer)) << customer;
        EXPECT_FALSE(renameCustomer(f.ws, customer)) << customer;
        EXPECT_FALSE(deleteCustomer(f.ws, customer)) << customer;
        EXPECT_TRUE(testsOf(f.ws, customer, false).empty()) << customer;
    }
    // A new name with a separator is refused with the character shown.
    f.dialogs.expectInput("new name for My-Tests", "../Moved").expect("contains this character");
    // With no test marked open, the rename is refused only for its new name.
    f.ws.library.testOpen = false;
    EXPECT_FALSE(renameCustomer(f.ws, "My-Tests"));
    f.dialogs.expectInput("copy of My-Tests", "..").expect("contains this character");
    EXPECT_FALSE(copyCustomer(f.ws, "My-Tests"));
    // Every file outside the customer folders, and the real test, is still there unchanged.
    EXPECT_EQ("settings", readBytes(f.home.path() / "KVConFig.ORV"));
    EXPECT_TRUE(fs::exists(f.home.path() / "kvldata" / "Top.CFG"));
    EXPECT_TRUE(fs::exists(mine));
    EXPECT_TRUE(fs::exists(f.home.path() / "kvldata/My-Tests/Mine.DAT"));
    EXPECT_FALSE(fs::exists(f.home.path() / "Moved"));
}

// Stray files and folders in a customer folder: only ".CFG" files are tests; a damaged one is
// listed without its date and opens with a message, never a crash.
TEST(libraryFolders, StrayFilesAreNoTests) {
    Library f;
    f.makeTest("Shop", "Good");
    fs::path shop = f.home.path() / "kvldata/Shop";
    // A folder named like a test, a bare ".CFG", a text file, a damaged lower-case ".cfg" and a
    // backup file; only Good.CFG and Junk.cfg are listed.
    fs::create_directories(shop / "Folder.CFG");
    writeBytes(shop / "notes.txt", "x");
    writeBytes(shop / ".CFG", "");
    // The length is given explicitly because the bytes begin with a NUL, which would otherwise end
    // the string.
    writeBytes(shop / "Junk.cfg", std::string("\0\xff\r\n-9999\r\n", 11));
    writeBytes(shop / "Good.DAT.bak", "x");
    std::vector<std::string> names;
    for (const LibraryTest& t : testsOf(f.ws, "Shop", false))
        names.push_back(t.fileName + "|" + t.date);
    // Junk.cfg is listed with an empty date because its contents cannot be read as a test.
    EXPECT_EQ((std::vector<std::string>{"Good.CFG|07/04/02", "Junk.cfg|"}), names);
    // The stray folder is no customer's test, and the library lists folders only.
    EXPECT_EQ(2, checkFileAccess(f.ws, (shop / "Folder.CFG").string(), true));
    // A ".CFG" file directly in kvldata is not a customer, so the list still holds only folders.
    writeBytes(f.home.path() / "kvldata/loose.CFG", "x");
    EXPECT_EQ((std::vector<std::string>{"EXAMPLES", "My-Tests", "Shop"}), customerFolders(f.ws));
}

// A folder that cannot be written: the save says so, the open test keeps its path, the registry
// write fails without harm.
TEST(libraryFolders, AFolderThatCannotBeWrittenIsReported) {
    Library f;
    std::string mine = f.makeTest("My-Tests", "Mine");
    f.open(mine);
    // A file where the folder should be: no user, root included, can write into it.
    writeBytes(f.home.path() / "kvldata/Blocked", "a file");
    std::string target = f.home.file("kvldata/Blocked/T.CFG");
    f.dialogs.expect("Can't find this folder (directory):").expect("Error number:");
    EXPECT_FALSE(writeConfigFile(f.ws, ConfigKind::Test, WriteMode::ChosenPath, target));
    // The failed save leaves the current test path and the blocking file unchanged.
    EXPECT_EQ(mine, f.ws.current.testPath);
    EXPECT_EQ("a file", readBytes(f.home.path() / "kvldata/Blocked"));
    // A folder at the run-number file's name makes addRunRecord return 0, and the folder stays.
    fs::create_directories(f.home.path() / kRunNumberFile);
    EXPECT_EQ(0, addRunRecord(f.ws));
    EXPECT_TRUE(fs::is_directory(f.home.path() / kRunNumberFile));
}

} // namespace
} // namespace kvl
