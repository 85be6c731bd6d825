/*
 * Tests path helpers and file saving. splitPath accepts both separators. siblingPath matches an
 * existing file whatever its letter case. liesWithin resolves links and ".." before comparing
 * whole folder names. Saving replaces a file through a temporary beside it, so a failure leaves
 * the old file and no stray temporary.
 */
#include "base/file_save.hpp"
#include "base/paths.hpp"

#include "support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kvl {
namespace {

using testing::TempFolder;

// One expected split per input path.
struct SplitCase {
    const char* path;
    const char* folder;
    const char* fileName;
    const char* baseName;
    const char* lastFolder;
};

// A name with no folder gives empty folder parts, and an empty path gives all empty parts.
// "D:\\T1" splits into the folder "D:" and the file "T1", and the last folder is "D:" as well.
TEST(SplitPath, SplitsAtEitherSeparator) {
    const SplitCase cases[] = {
        {"C:\\A\\B\\T1.cfg", "C:\\A\\B", "T1.cfg", "T1", "B"},
        {"/home/u/kvldata/My-Tests/Run 7.CFG", "/home/u/kvldata/My-Tests", "Run 7.CFG", "Run 7",
         "My-Tests"},
        {"T1.CFG", "", "T1.CFG", "T1", ""},
        {"", "", "", "", ""},
        {"C:\\data/mixed\\T.dat", "C:\\data/mixed", "T.dat", "T.dat", "mixed"},
        {"D:\\T1", "D:", "T1", "T1", "D:"},
    };
    for (const auto& c : cases) {
        PathParts p = splitPath(c.path);
        EXPECT_EQ(c.folder, p.folder) << c.path;
        EXPECT_EQ(c.fileName, p.fileName) << c.path;
        EXPECT_EQ(c.baseName, p.baseName) << c.path;
        EXPECT_EQ(c.lastFolder, p.lastFolder) << c.path;
    }
}

TEST(SiblingPath, FindsTheDataFileWhateverItsLetterCase) {
    TempFolder dir;
    testing::writeBytes(dir.path() / "run1.dat", "x");
    EXPECT_EQ(dir.path() / "run1.dat", siblingPath(dir.file("RUN1.CFG"), ".DAT"));
    // A file that does not exist yet keeps the name as built.
    EXPECT_EQ(dir.path() / "RUN1.LAP", siblingPath(dir.file("RUN1.CFG"), ".LAP"));
}

// A sibling whose name starts like the folder's ("data2" beside "data") is not inside it; a link
// into the folder is, and ".." leads out.
TEST(LiesWithin, FollowsLinksAndDotDotButNotNamePrefixes) {
    TempFolder dir;
    std::filesystem::create_directories(dir.path() / "data/kvldata/EXAMPLES");
    std::filesystem::create_directories(dir.path() / "data2");
    std::filesystem::create_directory_symlink(dir.path() / "data/kvldata", dir.path() / "link");
    const std::filesystem::path data = dir.path() / "data";
    struct Case {
        std::filesystem::path path;
        bool inside;
    };
    const Case cases[] = {
        {data, true},
        {data / "kvldata/EXAMPLES/T1.CFG", true},
        {data / "kvldata/New folder/T2.CFG", true}, // not there yet
        {dir.path() / "link/EXAMPLES/T1.CFG", true},
        {data / "kvldata/../../data2/T1.CFG", false},
        {dir.path() / "data2/T1.CFG", false},
        {dir.path(), false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, liesWithin(c.path, data)) << c.path;
    // A trailing separator on the folder does not matter, while an empty folder contains nothing.
    EXPECT_TRUE(liesWithin(data / "kvldata", dir.file("data/")));
    EXPECT_FALSE(liesWithin(data / "kvldata", ""));
}

// Counts folder entries, so a leftover temporary file would raise the count above 1.
int entriesIn(const std::filesystem::path& folder) {
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(folder))
        ++entries;
    return entries;
}

TEST(SaveFileAtomically, ReplacesTheFileAndLeavesNoTemporaryBehind) {
    TempFolder dir;
    std::string path = dir.file("t.cfg");
    testing::writeBytes(path, "old");
    ASSERT_TRUE(saveFileAtomically(path, "new"));
    EXPECT_EQ("new", testing::readBytes(path));
    EXPECT_EQ(1, entriesIn(dir.path()));
}

TEST(SaveFileAtomically, KeepsTheOldFileWhenTheFolderCannotBeWritten) {
    // Root ignores folder permissions, so the save would succeed and the check would not hold.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TempFolder dir;
    std::string path = dir.file("t.cfg");
    testing::writeBytes(path, "old");
    ::chmod(dir.path().c_str(), 0555);
    SaveResult result = saveFileAtomically(path, "new");
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_FALSE(result);
    // A failed save carries a nonzero error number for the user message.
    EXPECT_NE(0, result.errorNumber);
    EXPECT_EQ("old", testing::readBytes(path));
}

TEST(SaveFileAtomically, ReportsAMissingFolder) {
    TempFolder dir;
    SaveResult result = saveFileAtomically(dir.file("no/such/t.cfg"), "x");
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.errorText.empty());
}

TEST(AtomicFileWriter, ReplacesTheFileOnlyOnCommitAndCutsItToTheLength) {
    TempFolder dir;
    std::string path = dir.file("t.dat");
    testing::writeBytes(path, "old data");
    {
        AtomicFileWriter writer(path);
        ASSERT_TRUE(writer.open());
        // Writing "bodyTAIL" at 4 and then "HEAD" at 0 gives "HEADbodyTAIL". A read at 3 of length
        // 4 gives "Dbod", and a read at 8 stops at the end with "TAIL". seek(8) sets the position,
        // so commit(8) cuts the file to "HEADbody".
        writer.seek(4);
        ASSERT_TRUE(writer.write("bodyTAIL"));
        writer.seek(8); // the tail is cut off again
        ASSERT_TRUE(writer.writeAt(0, "HEAD"));
        // Reads see what was written so far, never the old file, and stop at its end.
        EXPECT_EQ("Dbod", writer.readAt(3, 4));
        EXPECT_EQ("TAIL", writer.readAt(8, 100));
        EXPECT_EQ("old data", testing::readBytes(path));
        ASSERT_TRUE(writer.commit(writer.position()));
    }
    EXPECT_EQ("HEADbody", testing::readBytes(path));
    EXPECT_EQ(1, entriesIn(dir.path()));
}

TEST(AtomicFileWriter, LeavesTheOldFileWhenDroppedOrDiscarded) {
    TempFolder dir;
    std::string path = dir.file("t.dat");
    testing::writeBytes(path, "old");
    {
        // Leaving scope without commit abandons the write.
        AtomicFileWriter dropped(path);
        ASSERT_TRUE(dropped.open());
        dropped.write("partial");
    }
    AtomicFileWriter discarded(path);
    ASSERT_TRUE(discarded.open());
    discarded.write("partial");
    discarded.discard();
    // After discard, a commit fails instead of replacing the file.
    EXPECT_FALSE(discarded.commit(7));
    EXPECT_EQ("old", testing::readBytes(path));
    EXPECT_EQ(1, entriesIn(dir.path()));
}

TEST(AtomicFileWriter, ReportsAFolderItCannotWriteIn) {
    TempFolder dir;
    // The folder does not exist, so open fails and any write after it fails too.
    AtomicFileWriter writer(dir.file("no/such/t.dat"));
    EXPECT_FALSE(writer.open());
    EXPECT_FALSE(writer.error());
    EXPECT_FALSE(writer.write("x"));
}

} // namespace
} // namespace kvl
