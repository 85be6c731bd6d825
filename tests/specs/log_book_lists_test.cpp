/*
 * Checks the recent-entry lists kept as .orv files in the program folder. recentEntries returns a
 * list with the current value first and creates the file if it is missing. rememberRecentEntry
 * moves a trimmed, non-blank entry to the top once and returns notices, which are empty on
 * success. File names and entries match whatever their case. Damaged or huge files are cut to
 * kRecentEntryLimit entries of at most kRecentEntryChars characters, and the bounded list is
 * written back on the next store.
 */
#include "specs/log_book_lists.hpp"

#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace kvl {
namespace {

using testing::readBytes;
using testing::WorkspaceFixture;
using testing::writeBytes;
using Entries = std::vector<std::string>;

TEST(LogBookLists, AMissingListIsMadeAndTheCurrentValueComesFirst) {
    WorkspaceFixture f;
    EXPECT_EQ(Entries{"Test and Tune"}, recentEntries(f.ws, RecentList::RunTypes, "Test and Tune"));
    // The created run type list holds a single line end.
    EXPECT_EQ("\r\n", readBytes(f.home.path() / "runtype.orv"));
    // A current value of only spaces is not shown, so the new list is empty.
    EXPECT_EQ(Entries{}, recentEntries(f.ws, RecentList::Tracks, "  "));
    EXPECT_TRUE(std::filesystem::exists(f.home.path() / "tracks.orv"));
}

TEST(LogBookLists, StoringMovesTheTypedEntryToTheTopOnce) {
    WorkspaceFixture f;
    // Found whatever the case of its name; the Windows-1252 text reads back as typed.
    writeBytes(f.home.path() / "TRACKS.ORV",
               "Bakersfield\r\n\r\nMaple Grove\r\nCaf\xe9 Dragway\r\n");
    // "maple GROVE" stands in for the file's "Maple Grove" rather than adding a second entry, and
    // the file's blank line is dropped.
    EXPECT_EQ(Entries({"maple GROVE", "Bakersfield", "Café Dragway"}),
              recentEntries(f.ws, RecentList::Tracks, "maple GROVE"));
    // The spaces around the entry are trimmed. The entry is stored in its typed case at the top,
    // and the older spelling is removed.
    EXPECT_TRUE(rememberRecentEntry(f.ws, RecentList::Tracks, " MAPLE grove ").empty());
    EXPECT_EQ("MAPLE grove\r\nBakersfield\r\nCaf\xe9 Dragway\r\n",
              readBytes(f.home.path() / "TRACKS.ORV"));
    // A blank entry leaves the list as it was.
    EXPECT_TRUE(rememberRecentEntry(f.ws, RecentList::Tracks, "   ").empty());
    EXPECT_EQ("MAPLE grove\r\nBakersfield\r\nCaf\xe9 Dragway\r\n",
              readBytes(f.home.path() / "TRACKS.ORV"));
}

TEST(LogBookLists, DamagedOrHugeListsStayBounded) {
    struct Case {
        const char* what;
        std::string bytes;
        Entries first; // the list's first entries after the current value
        std::size_t size;
    };
    std::string many;
    for (int i = 0; i < 100000; ++i)
        many += "Track " + std::to_string(i) + "\r\n";
    // The cases are: 100000 lines, cut to the limit; one 10,000,000-character line, giving "Now"
    // plus one entry; and control characters, where "Po\0mona\x01" reads as "Pomona" and the
    // escape before "[2J" is removed. The length 16 keeps the embedded NUL in the string.
    const Case cases[] = {
        {"many lines", many, {"Now", "Track 0", "Track 1"}, kRecentEntryLimit},
        {"one endless line", std::string(10'000'000, 'x'), {"Now"}, 2},
        {"control characters",
         std::string("Po\0mona\x01\r\n\x1b[2J\r\n", 16),
         {"Now", "Pomona", "[2J"},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkspaceFixture f;
        writeBytes(f.home.path() / "runtype.orv", c.bytes);
        const Entries shown = recentEntries(f.ws, RecentList::RunTypes, "Now");
        ASSERT_EQ(c.size, shown.size());
        // Only the leading entries named by the case are compared; the rest are bounded by size
        // alone.
        EXPECT_EQ(c.first,
                  Entries(shown.begin(), shown.begin() + static_cast<long>(c.first.size())));
        for (const std::string& e : shown)
            EXPECT_LE(e.size(), kRecentEntryChars);
        // Storing writes the bounded list back, so the file heals.
        EXPECT_TRUE(rememberRecentEntry(f.ws, RecentList::RunTypes, "Now").empty());
        EXPECT_EQ(shown, recentEntries(f.ws, RecentList::RunTypes, ""));
        // Each stored line is at most kRecentEntryChars characters plus its two line-end bytes,
        // for at most kRecentEntryLimit lines.
        EXPECT_LT(readBytes(f.home.path() / "runtype.orv").size(),
                  kRecentEntryLimit * (kRecentEntryChars + 2) + 1);
    }
}

// A directory with the list's name makes the write fail. Exactly one notice must say so, and the
// directory must be left in place.
TEST(LogBookLists, AListThatCannotBeWrittenIsToldAndLeftAlone) {
    WorkspaceFixture f;
    std::filesystem::create_directory(f.home.path() / "tracks.orv");
    const Notices notices = rememberRecentEntry(f.ws, RecentList::Tracks, "Pomona");
    ASSERT_EQ(1u, notices.size());
    EXPECT_NE(std::string::npos, notices[0].text.find("could not be saved"));
    EXPECT_TRUE(std::filesystem::is_directory(f.home.path() / "tracks.orv"));
}

} // namespace
} // namespace kvl
