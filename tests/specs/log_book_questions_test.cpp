/*
 * Checks the log book's questions and what they lead to, with ScriptedDialogs answering the
 * message boxes. Each expected text, answer and title is queued before the call that shows it, and
 * done() is checked afterwards. It also covers the erase of the log book specs, the clutch menu's
 * caption, and which suspension screen each application type may open.
 */
#include "specs/log_book.hpp"

#include "formats/preferences.hpp"
#include "formats/spec_store.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

using testing::ScriptedDialogs;
using testing::WorkspaceFixture;

// Yes changes the run number, No restores the old one, and Cancel keeps the screen open. The box
// offers Yes, No and Cancel, with No as the default. " 7" against "7" counts as unchanged, asks
// nothing and returns Change.
TEST(LogBookQuestions, ChangingTheRunNumberAsksAndEachAnswerDoesItsOwnThing) {
    const std::string question =
        "You have changed the Run # from 7 to 8 .  In this version there are No checks to see if "
        "there is already a Run with this # or other checks.  It is strongly recommended you "
        "don't change the Run #.\n\nDo you still want to change the Run #?";
    struct Case {
        Answer answer;
        RunNumberAnswer result;
    };
    for (const Case& c :
         {Case{Answer::Yes, RunNumberAnswer::Change}, Case{Answer::No, RunNumberAnswer::Restore},
          Case{Answer::Cancel, RunNumberAnswer::StayOpen}}) {
        // A fresh ScriptedDialogs for each case means shown() holds only that case's box.
        ScriptedDialogs dialogs;
        dialogs.expectExactly(question, c.answer, "Change Run # ?");
        EXPECT_EQ(c.result, confirmRunNumberChange(dialogs, "7", "8"));
        EXPECT_TRUE(dialogs.done());
        ASSERT_EQ(1u, dialogs.shown().size());
        EXPECT_EQ(Buttons::YesNoCancel, dialogs.shown()[0].buttons);
        EXPECT_EQ(Answer::No, dialogs.shown()[0].defaultAnswer);
    }
    ScriptedDialogs silent; // an unchanged number asks nothing
    EXPECT_EQ(RunNumberAnswer::Change, confirmRunNumberChange(silent, " 7", "7"));
}

// With any matching method the question names the correction factor; with match_method::None it
// asks about segment times only. Update and Calculate ask the same text, and only a Yes returns
// true.
TEST(LogBookQuestions, UpdateAndCalcAskWithOrWithoutTheFactor) {
    const std::string withFactor = "Do you want the Korvalog program to redetermine the segment "
                                   "times and Correction Factor (Corr Fctr) ?";
    const std::string timesOnly =
        "Do you want the Korvalog program to redetermine the segment times ?";
    struct Case {
        int match;
        SegmentButton button;
        // The reference binds to withFactor or timesOnly, which outlive the cases array.
        const std::string& text;
        Answer answer;
    };
    const Case cases[] = {
        {match_method::Et, SegmentButton::Update, withFactor, Answer::Yes},
        {match_method::None, SegmentButton::Update, timesOnly, Answer::No},
        {match_method::EtAndSixtyFoot, SegmentButton::Calculate, withFactor, Answer::Yes},
    };
    for (const Case& c : cases) {
        WorkspaceFixture f;
        f.ws.preferences.values[pref::MatchTimeSlip] = c.match;
        f.dialogs.expectExactly(c.text, c.answer,
                                "Redetermine Segment Times and Correction Factor ?");
        EXPECT_EQ(c.answer == Answer::Yes, askRedetermineSegments(f.ws, c.button));
        EXPECT_TRUE(f.dialogs.done());
    }
}

TEST(LogBookQuestions, NewBlanksTheLogBookButKeepsTheSegmentList) {
    ScriptedDialogs dialogs;
    dialogs.expectExactly("Do you want to erase all these Log Book entries?\nIf you answer Yes, "
                          "all specs in this menu will be blanked out.  ",
                          Answer::Yes, "Erase All Specs");
    ASSERT_TRUE(askEraseLogBook(dialogs));
    SpecStore specs;
    // Specs 0 to 59 are all set so the erase shows which ones it blanks.
    for (int spec = 0; spec < 60; ++spec)
        specs.setValue(section::RaceDetails, spec, "9");
    specs.setValue(section::RaceDetails, race_spec::SegmentList, "  60  ~  330");
    specs.setValue(section::Dyno, 0, "kept");
    // The erase blanks the log book's entries but keeps the segment list. Specs from
    // LogBookEntries on, and other sections, are left as they were.
    eraseLogBook(specs);
    EXPECT_EQ("", specs.value(section::RaceDetails, 0));
    EXPECT_EQ("", specs.value(section::RaceDetails, race_spec::SlipFactor));
    EXPECT_EQ("", specs.value(section::RaceDetails, race_spec::Horsepower));
    EXPECT_EQ("  60  ~  330", specs.value(section::RaceDetails, race_spec::SegmentList));
    // Past the screen's entries and in other sections nothing changes.
    EXPECT_EQ("9", specs.value(section::RaceDetails, race_spec::LogBookEntries));
    EXPECT_EQ("kept", specs.value(section::Dyno, 0));
}

TEST(LogBookQuestions, TheClutchMenuFollowsTheVehicle) {
    TestRecord test;
    EXPECT_EQ("Clutch", logBookMenuCaptions(test).clutch);
    // A ClutchConverter of "1" turns the clutch menu's caption into "Converter"; an empty spec
    // keeps "Clutch".
    test.setSpecValue(section::Vehicle, vehicle_spec::ClutchConverter, "1");
    EXPECT_EQ("Converter", logBookMenuCaptions(test).clutch);
    // Section 6 is the dyno specs' in the Dyno type: no suspension screen may edit it there.
    EXPECT_FALSE(moreSuspensionScreen(ApplicationType::Dyno));
    // For drag racing, the extra suspension screen uses the help6dr text and edits section::Dyno.
    const auto more = moreSuspensionScreen(ApplicationType::DragRacing);
    ASSERT_TRUE(more);
    EXPECT_EQ("TEXT\\help6dr.txt", more->screenText);
    EXPECT_EQ(section::Dyno, more->section);
}

} // namespace
} // namespace kvl
