/*
 * Checks the clutch, converter and user defined record screens. It covers which screen the vehicle
 * picks, each screen's title, first spec, titles file and user-titled rows, and how titles are
 * read, captioned, renamed and saved. Titles files live in the program folder's TEXT folder. A
 * missing, empty or damaged line reads as "User Defined", and a long line is cut to 25 characters.
 */
#include "specs/log_book_records.hpp"

#include "formats/test_record.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace kvl {
namespace {

using testing::readBytes;
using testing::WorkspaceFixture;
using testing::writeBytes;

// The record screens' supplied text files in the fixture's program folder.
void supplyRecordTexts(const WorkspaceFixture& f) {
    // copy_file fails if a target exists, so this runs once on a fresh fixture.
    const std::filesystem::path text = f.home.path() / "TEXT";
    std::filesystem::create_directories(text);
    for (const char* name : {"help2dr.txt", "help2drl.txt", "UserCltc.orv", "UserConv.orv"})
        std::filesystem::copy_file(std::filesystem::path(KORVALOG_DATA_DIR) / "TEXT" / name,
                                   text / name);
}

TEST(LogBookRecords, EachScreenHasItsSpecsTitlesFileAndTitleRows) {
    struct Case {
        const char* vehicleClutch;
        RecordScreen screen;
        const char* title;
        int firstSpec;
        const char* file;
        int firstTitleRow;
    };
    // Both screens start at spec 14 and have 14 rows, 0 to 13. Clutch rows carry user titles from
    // 10 on, converter rows from 5 on, and row 14 is past both.
    const Case cases[] = {
        {"0", RecordScreen::Clutch, "Clutch Records", 14, "TEXT\\UserCltc.orv", 10},
        {"1", RecordScreen::Converter, "Converter Records", 14, "TEXT\\UserConv.orv", 5},
    };
    for (const Case& c : cases) {
        TestRecord test;
        test.setSpecValue(section::Vehicle, vehicle_spec::ClutchConverter, c.vehicleClutch);
        ASSERT_EQ(c.screen, clutchRecordScreen(test));
        EXPECT_EQ(c.title, recordScreenTitle(c.screen));
        EXPECT_EQ(c.firstSpec, recordFirstSpec(c.screen));
        EXPECT_EQ(c.file, recordTitlesFile(c.screen));
        EXPECT_FALSE(hasUserTitle(c.screen, c.firstTitleRow - 1));
        EXPECT_TRUE(hasUserTitle(c.screen, c.firstTitleRow));
        EXPECT_TRUE(hasUserTitle(c.screen, 13));
        EXPECT_FALSE(hasUserTitle(c.screen, 14));
    }
    EXPECT_EQ("User Defined Records", recordScreenTitle(RecordScreen::UserDefined));
    EXPECT_EQ(0, recordFirstSpec(RecordScreen::UserDefined));
    // On the user defined screen even row 0 takes a user title, and its specs start at 0.
    EXPECT_TRUE(hasUserTitle(RecordScreen::UserDefined, 0));
    // Clutch row 0 offers two fixed choices; converter row 0 offers none.
    EXPECT_EQ((std::vector<std::string>{"Production", "Racing Centrifugal"}),
              recordRowList(RecordScreen::Clutch, 0));
    EXPECT_TRUE(recordRowList(RecordScreen::Converter, 0).empty());
}

TEST(LogBookRecords, CaptionsComeFromTitlesOnTitleRowsAndTheScreenTextElsewhere) {
    WorkspaceFixture f;
    supplyRecordTexts(f);
    // The edit to titles[5] stays in memory. Converter row 5 is a title row, so its caption comes
    // from the passed titles, while row 0 still comes from the screen text.
    RecordTitles titles = readRecordTitles(f.ws, RecordScreen::Converter);
    titles[5] = "Stall Speed";
    const std::vector<std::string> captions = recordCaptions(f.ws, RecordScreen::Converter, titles);
    ASSERT_EQ(14u, captions.size());
    EXPECT_EQ("Converter Make", captions[0]);
    EXPECT_EQ("Stall Speed", captions[5]);
    EXPECT_EQ("User Defined", captions[13]);
    // With the same titles, clutch row 0 is not a title row, so its caption is "Clutch Type".
    EXPECT_EQ("Clutch Type", recordCaptions(f.ws, RecordScreen::Clutch, titles)[0]);
}

TEST(LogBookRecords, MissingOrDamagedTitlesFilesGiveUserDefined) {
    WorkspaceFixture f;
    // With no titles file present, every row reads "User Defined".
    RecordTitles untitled;
    untitled.fill("User Defined");
    EXPECT_EQ(untitled, readRecordTitles(f.ws, RecordScreen::UserDefined));
    std::filesystem::create_directories(f.home.path() / "TEXT");
    // The lines read as "Wheelie Bar"; an empty line and a control-character line, both shown as
    // "User Defined"; then 5000 characters with no line end, cut to 25. The rows after them also
    // read "User Defined".
    writeBytes(f.home.path() / "TEXT" / "userdefn.orv",
               "Wheelie Bar\r\n\r\n\x01\x02\r\n" + std::string(5000, 'L'));
    const RecordTitles titles = readRecordTitles(f.ws, RecordScreen::UserDefined);
    EXPECT_EQ("Wheelie Bar", titles[0]);
    EXPECT_EQ("User Defined", titles[1]);
    EXPECT_EQ("User Defined", titles[2]);
    EXPECT_EQ(std::string(25, 'L'), titles[3]);
    EXPECT_EQ("User Defined", titles[4]);
}

TEST(LogBookRecords, RenamingATitleAsksAndCutsItTo25Characters) {
    const std::string prompt =
        "Enter a title for this Data Record, a name from 1 to 25 characters.";
    // Row 3, still "User Defined", gets the plain prompt, and a 30-character answer is cut to 25.
    // Once the row is titled, the prompt warns with its current name. A blank answer or Cancel
    // returns false and leaves it unchanged. Clutch row 3 is below the first title row, 10, so it
    // returns false without asking.
    WorkspaceFixture f;
    RecordTitles titles;
    titles.fill("User Defined");
    f.dialogs.expectInput(prompt, std::string(30, 'T'));
    EXPECT_TRUE(renameRecordTitle(f.dialogs, titles, RecordScreen::UserDefined, 3));
    EXPECT_EQ(std::string(25, 'T'), titles[3]);
    // A titled row warns that its past records take the new name; an empty answer or Cancel
    // changes nothing.
    const std::string important = "  Important.  All previous data recorded with the name " +
                                  std::string(25, 'T') + " will now use the new name";
    // Two answers are queued for the two renames that follow: spaces only, then Cancel (nullopt).
    f.dialogs.expectInput(important, std::string("  "));
    f.dialogs.expectInput(important, std::nullopt);
    EXPECT_FALSE(renameRecordTitle(f.dialogs, titles, RecordScreen::UserDefined, 3));
    EXPECT_FALSE(renameRecordTitle(f.dialogs, titles, RecordScreen::UserDefined, 3));
    EXPECT_EQ(std::string(25, 'T'), titles[3]);
    // A row captioned by the screen text has no title to rename.
    EXPECT_FALSE(renameRecordTitle(f.dialogs, titles, RecordScreen::Clutch, 3));
    EXPECT_TRUE(f.dialogs.done());
}

TEST(LogBookRecords, SavedTitlesReadBack) {
    WorkspaceFixture f;
    supplyRecordTexts(f);
    RecordTitles titles = readRecordTitles(f.ws, RecordScreen::Clutch);
    titles[10] = "Disc Wear";
    // An empty notice list means the save succeeded. The file must hold the new title on its own
    // CRLF-ended line, and reading it back must give the same titles.
    EXPECT_TRUE(saveRecordTitles(f.ws, RecordScreen::Clutch, titles).empty());
    EXPECT_EQ(titles, readRecordTitles(f.ws, RecordScreen::Clutch));
    const std::string bytes = readBytes(f.home.path() / "TEXT" / "UserCltc.orv");
    EXPECT_NE(std::string::npos, bytes.find("\r\nDisc Wear\r\n"));
}

} // namespace
} // namespace kvl
