/*
 * Tests LogBookScreen, RecordsScreen and moreSuspensionLayout by driving them as a user would.
 * LogBookFixture copies the supplied TEXT and COMBO folders into the fixture's home, so the
 * screens read real captions and lists. It also sets a standard day and a 3000 lb car. A test
 * opens a screen, focuses, types and leaves rows, chooses menus or clicks buttons, then closes it
 * and checks the rows shown and the race specs stored in the current test. Each dialog is scripted
 * on the fixture's dialogs before the action that shows it, together with the answer to give.
 */
#include "specs/log_book_screen.hpp"

#include "base/file_save.hpp"
#include "base/text.hpp"
#include "formats/preferences.hpp"
#include "formats/spec_store.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace kvl {
namespace {

using namespace race_spec;
using testing::WorkspaceFixture;
namespace fs = std::filesystem;

// The supplied screen texts and lists; a standard day (R = 1) and a 3000 lb car; no test path,
// so closing stores without saving.
struct LogBookFixture : WorkspaceFixture {
    // The track length defaults to a quarter mile; passing "660" or "1000" changes the intervals
    // and results the screen offers.
    explicit LogBookFixture(const char* trackLength = "1320") {
        // Copied recursively into the home, where the screens look up their files, so each fixture
        // gets its own copy.
        for (const char* folder : {"TEXT", "COMBO"})
            fs::copy(fs::path(KORVALOG_DATA_DIR) / folder, home.path() / folder,
                     fs::copy_options::recursive);
        TestRecord& t = ws.current;
        t.setSpecValue(section::TestConditions, test_spec::TrackLength, trackLength);
        t.setSpecValue(section::TestConditions, test_spec::WeatherInput, "3");
        t.setSpecValue(section::TestConditions, test_spec::Barometer, "29.92");
        t.setSpecValue(section::TestConditions, test_spec::AirTemperature, "60");
        t.setSpecValue(section::TestConditions, test_spec::HumidityOrDewPoint, "0");
        t.setSpecValue(section::Vehicle, vehicle_spec::Weight, "3000");
        // With no matching, the slip factor row stays hidden, as
        // FactorAndCalculateShowOnlyWhenCorrecting checks.
        ws.preferences.values[pref::MatchTimeSlip] = match_method::None;
    }
    // Sets a race entry directly in the current test, before the screen opens or after it closes.
    void race(int spec, const std::string& text) {
        ws.current.setSpecValue(section::RaceDetails, spec, text);
    }
    // Reads what the current test holds, which after close() is what the screen stored.
    const std::string& race(int spec) const {
        return ws.current.specValue(section::RaceDetails, spec);
    }
};

// Maps a spec number to its row index on the screen, then returns that row.
const SpecRow& rowOf(LogBookScreen& b, int spec) {
    return b.screen().row(b.screen().rowOf(spec));
}

// Focuses first: a refused check is not repeated until the entry is focused again, so leaving
// without focusing could skip the check.
void typeAndLeave(SpecScreen& s, int spec, const std::string& text) {
    const int r = s.rowOf(spec);
    s.focus(r);
    s.type(r, text);
    s.leave(r);
}

// Typed slip times flow into the shown differences and results; closing stores the differences
// but keeps the segment list where the corrected ET is shown.
TEST(LogBookScreen, TypedSlipUpdatesResultsAndClosingKeepsTheSegmentList) {
    LogBookFixture f;
    f.race(SegmentList, "60,330,660");
    f.race(MeasuredTimes + 0, "1.400");
    f.race(MeasuredTimes + 1, "4.000");
    LogBookScreen b(f.ws);
    b.open();
    SpecScreen& s = b.screen();
    EXPECT_EQ("Track && Event", rowOf(b, TrackAndEvent).caption) << "one ampersand shown";
    // Worked out on opening from the stored measured times: 4.000 − 1.400 = 2.600.
    EXPECT_EQ("2.600", rowOf(b, MeasuredDifferences).text);
    EXPECT_EQ("", rowOf(b, MeasuredDifferences + 1).text) << "a blank operand gives a blank";
    EXPECT_EQ("", rowOf(b, Horsepower).text) << "no trap speed yet";

    // 3.9 − 1.35 = 2.550. The differences and results are recomputed as each entry is left, and
    // slip time 4 holds the quarter ET that the corrected ET is drawn from.
    typeAndLeave(s, SlipTimes + 0, "1.35");
    typeAndLeave(s, SlipTimes + 1, "3.9");
    typeAndLeave(s, QuarterMph, "120");
    typeAndLeave(s, SlipTimes + 4, "11");
    EXPECT_EQ("2.550", rowOf(b, ActualDifferences).text);
    // 3000 × (120/225)^3.125 = 420.719 at R = 1; the foot brake's formats.
    EXPECT_EQ("420.7", trim(rowOf(b, Horsepower).text));
    EXPECT_EQ("120.00", trim(rowOf(b, CorrectedMph).text));
    EXPECT_EQ("11.000", trim(rowOf(b, CorrectedEt).text));

    // Closing stores the shown differences, while the corrected ET, which shares its place with
    // the segment list, is never stored.
    s.close();
    EXPECT_EQ("60,330,660", f.race(SegmentList)) << "the corrected ET is never stored";
    EXPECT_EQ("2.550", f.race(ActualDifferences));
    EXPECT_EQ("2.600", f.race(MeasuredDifferences));
    EXPECT_EQ("120", f.race(QuarterMph));
    EXPECT_TRUE(f.dialogs.done());
}

// A 660 ft track hides the quarter columns and shows "na" for the corrected ET. A 1000 ft track
// keeps every column visible but disables the intervals, and the note explains why.
TEST(LogBookScreen, TrackLengthDecidesTheIntervalsShown) {
    struct Case {
        const char* length;
        bool quarterShown, intervalsEnabled;
        const char* corrEt;
        const char* notePart;
    };
    const Case cases[] = {
        {"1320", true, true, "", ""},
        {"660", false, true, "na", "1/4 Mile intervals"},
        {"1000", true, false, "", "Section not available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        LogBookFixture f(c.length);
        // An eighth-mile speed is given so the 660 case has something to correct; the other
        // lengths still show a blank corrected ET.
        f.race(EighthMph, "96");
        LogBookScreen b(f.ws);
        b.open();
        EXPECT_EQ(c.quarterShown, rowOf(b, SlipTimes + 4).visible);
        EXPECT_EQ(c.quarterShown, rowOf(b, MeasuredDifferences + 3).visible);
        EXPECT_TRUE(rowOf(b, SlipTimes + 2).visible);
        EXPECT_EQ(c.intervalsEnabled, rowOf(b, SlipTimes).enabled);
        EXPECT_EQ(c.intervalsEnabled, rowOf(b, Brakes).enabled) << "and 'Update' beside it";
        EXPECT_EQ(c.corrEt, rowOf(b, CorrectedEt).text);
        EXPECT_NE(std::string::npos, b.note().find(c.notePart));
        // An empty notePart is found in any note, so this check requires an empty note exactly
        // when none is expected.
        EXPECT_EQ(*c.notePart == 0, b.note().empty());
    }
}

TEST(LogBookScreen, FactorAndCalculateShowOnlyWhenCorrecting) {
    for (int method : {match_method::None, match_method::Et}) {
        SCOPED_TRACE(method);
        LogBookFixture f;
        f.ws.preferences.values[pref::MatchTimeSlip] = method;
        LogBookScreen b(f.ws);
        b.open();
        EXPECT_EQ(method != match_method::None, rowOf(b, SlipFactor).visible);
    }
}

// Yes stores the new number, and No closes but keeps the old one. Cancel keeps the screen open
// with the typed number still showing.
TEST(LogBookScreen, ChangedRunNumberIsConfirmedOnClosing) {
    struct Case {
        Answer answer;
        bool closes;
        const char* stored;
    };
    const Case cases[] = {
        {Answer::Yes, true, "8"},
        {Answer::No, true, "7"},
        {Answer::Cancel, false, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        LogBookFixture f;
        f.race(LogBookRun, "7");
        LogBookScreen b(f.ws);
        b.open();
        typeAndLeave(b.screen(), LogBookRun, "8");
        // The exact question is scripted before mayClose, which is the call that asks it.
        f.dialogs.expectExactly(
            "You have changed the Run # from 7 to 8 .  In this version there are No checks to "
            "see if there is already a Run with this # or other checks.  It is strongly "
            "recommended you don't change the Run #.\n\nDo you still want to change the Run #?",
            c.answer);
        EXPECT_EQ(c.closes, b.mayClose());
        if (!c.closes) {
            EXPECT_EQ("8", rowOf(b, LogBookRun).text) << "the typed number stays on screen";
            continue;
        }
        // Only one answer was scripted, so a second mayClose passes only if it does not ask again.
        EXPECT_TRUE(b.mayClose()) << "asked once";
        b.screen().close();
        EXPECT_EQ(c.stored, f.race(LogBookRun));
        EXPECT_TRUE(f.dialogs.done());
    }
}

// New asks before erasing: No leaves every entry as it is. Yes blanks the entries, computed ones
// such as horsepower included, and on closing stores the blanks and marks the test changed, yet it
// keeps the segment list.
TEST(LogBookScreen, NewErasesTheEntriesButNotTheSegmentList) {
    LogBookFixture f;
    f.race(TrackAndEvent, "Ennis");
    f.race(LogBookRun, "3");
    f.race(QuarterMph, "120");
    f.race(SegmentList, "60,330");
    LogBookScreen b(f.ws);
    b.open();
    f.dialogs.expect("Do you want to erase all these Log Book entries?", Answer::No);
    b.screen().chooseMenu(LogBookScreen::NewMenu);
    EXPECT_EQ("3", rowOf(b, LogBookRun).text);

    f.dialogs.expect("Do you want to erase all these Log Book entries?", Answer::Yes);
    b.screen().chooseMenu(LogBookScreen::NewMenu);
    EXPECT_EQ("", rowOf(b, LogBookRun).text);
    EXPECT_EQ("", rowOf(b, Horsepower).text);
    b.screen().close();
    EXPECT_EQ("", f.race(TrackAndEvent));
    EXPECT_EQ("", f.race(QuarterMph));
    EXPECT_EQ("60,330", f.race(SegmentList));
    EXPECT_TRUE(f.ws.current.testChanged);
}

TEST(LogBookScreen, TypedTrackLeadsItsListAndIsRemembered) {
    LogBookFixture f;
    // The recent-track list is written as CRLF lines before the screen opens, so the screen reads
    // it on opening.
    ASSERT_TRUE(
        saveFileAtomically(f.ws.programFile("tracks.orv").string(), "Ennis\r\nBrainerd\r\n"));
    f.race(TrackAndEvent, "Ennis");
    LogBookScreen b(f.ws);
    b.open();
    const int track = b.screen().rowOf(TrackAndEvent);
    EXPECT_EQ((std::vector<std::string>{"Ennis", "Brainerd"}), b.screen().row(track).items);
    // The typed text goes to the top of the list at once, but the list file is rewritten only when
    // the screen closes.
    b.typeRecent(track, "brainerd");
    EXPECT_EQ(0, b.screen().position(track));
    b.screen().close();
    EXPECT_EQ("brainerd", f.race(TrackAndEvent));
    // The stored track is cleared so the second screen opens with a blank entry.
    f.race(TrackAndEvent, "");
    LogBookScreen again(f.ws);
    again.open();
    // Differing only in case from "Brainerd", the newer entry replaces the older one.
    EXPECT_EQ((std::vector<std::string>{"brainerd", "Ennis"}), again.screen().row(track).items)
        << "most recent first, its older copy gone";
    again.typeRecent(track, "Pomona");
    EXPECT_EQ((std::vector<std::string>{"Pomona", "brainerd", "Ennis"}),
              again.screen().row(track).items)
        << "typed into a blank entry, the recent entries stay";
}

// Each button and menu reports its target through the callback instead of opening a screen. The
// clutch button and the clutch menu both lead to ClutchRecords.
TEST(LogBookScreen, ButtonsAndMenusOpenTheirScreens) {
    LogBookFixture f;
    // With this clutch/converter setting, the clutch menu and the clutch button's frame are both
    // captioned "Converter", as the checks at the end show.
    f.ws.current.setSpecValue(section::Vehicle, vehicle_spec::ClutchConverter, "1");
    std::vector<LogBookTarget> opened;
    LogBookScreen b(f.ws, {}, [&](LogBookTarget t) { opened.push_back(t); });
    b.open();
    SpecScreen& s = b.screen();
    for (int spec : {LogBookScreen::kUserRecordsButton, LogBookScreen::kSuspensionButton,
                     LogBookScreen::kEngineButton, LogBookScreen::kClutchRecordsButton})
        s.clickButton(s.rowOf(spec));
    for (int id : {LogBookScreen::EngineSpecsMenu, LogBookScreen::ClutchMenu})
        s.chooseMenu(id);
    using T = LogBookTarget;
    EXPECT_EQ((std::vector<T>{T::UserRecords, T::MoreSuspension, T::EngineDetails, T::ClutchRecords,
                              T::EngineSpecs, T::ClutchRecords}),
              opened);
    bool converterMenu = false;
    for (const SpecMenuCommand& m : s.menus())
        converterMenu |= m.id == LogBookScreen::ClutchMenu && m.caption == "Converter";
    EXPECT_TRUE(converterMenu);
    EXPECT_EQ("Converter", rowOf(b, LogBookScreen::kClutchRecordsButton).layout.frame);
}

// Row n of the clutch screen shows the Records spec ClutchRecords + n, so spec + 11 appears in row
// 11. A renamed title is clipped to 25 characters: "Base Pressure Plate Weight 30" becomes "Base
// Pressure Plate Weigh".
TEST(RecordsScreen, TitlesRenameAndEntriesStoreInTheirRecords) {
    LogBookFixture f;
    f.ws.current.setSpecValue(section::Records, record_spec::ClutchRecords + 11, "42");
    RecordsScreen r(f.ws, RecordScreen::Clutch);
    r.open();
    SpecScreen& s = r.screen();
    EXPECT_EQ("Clutch Records", s.title());
    EXPECT_EQ((std::vector<std::string>{"Production", "Racing Centrifugal"}), s.row(0).items);
    EXPECT_EQ("42", s.row(11).text);
    EXPECT_EQ(kRecordHelp, s.row(3).helpText);
    // A row whose caption comes from the screen text cannot be renamed, so rename returns false
    // without asking for a title.
    EXPECT_FALSE(r.rename(3)) << "a row captioned by the screen text";

    f.dialogs.expectInput("Enter a title for this Data Record", "Base Pressure Plate Weight 30");
    EXPECT_TRUE(r.rename(10));
    EXPECT_EQ("Base Pressure Plate Weigh", s.row(10).caption);
    // Row 0 is a list; choosing its second item stores position "1" in ClutchRecords + 0.
    s.choose(0, 1);
    s.type(12, "stiffer springs");
    ASSERT_TRUE(r.editsTireComments());
    r.setTireComments("Slicks 7 psi\nnew");
    EXPECT_EQ("", f.ws.current.texts.tireComments) << "kept only on closing";
    s.close();
    EXPECT_EQ("Slicks 7 psi\nnew", f.ws.current.texts.tireComments);
    const TestRecord& t = f.ws.current;
    EXPECT_EQ("1", t.specValue(section::Records, record_spec::ClutchRecords));
    EXPECT_EQ("stiffer springs", t.specValue(section::Records, record_spec::ClutchRecords + 12));
    // Entries on this screen write only at ClutchRecords and above, so the low user-defined record
    // numbers keep their values.
    EXPECT_EQ("", t.specValue(section::Records, 12)) << "the user-defined records untouched";
    EXPECT_EQ("Base Pressure Plate Weigh", readRecordTitles(f.ws, RecordScreen::Clutch)[10]);
    EXPECT_TRUE(f.dialogs.done());
}

// The layout comes from the supplied screen text, and its rows use three kinds of input. The same
// call gives no layout in a Dyno application, even though the rows store into the Dyno section.
TEST(MoreSuspension, RowsFollowTheScreenTextAndItsLists) {
    LogBookFixture f;
    const std::optional<SpecScreenLayout> layout = moreSuspensionLayout(f.ws);
    ASSERT_TRUE(layout);
    EXPECT_EQ("More Suspension", layout->title);
    EXPECT_EQ(section::Dyno, layout->section);
    ASSERT_GT(layout->rows.size(), 46u);
    EXPECT_EQ(RowInput::Text, layout->rows[0].input) << "a make and rate, in words";
    EXPECT_EQ(RowInput::Number, layout->rows[3].input) << "a setting with limits";
    EXPECT_EQ(RowInput::List, layout->rows[46].input) << "a list file of its own";

    WorkspaceFixture dyno(ApplicationType::Dyno);
    EXPECT_FALSE(moreSuspensionLayout(dyno.ws));
}

} // namespace
} // namespace kvl
