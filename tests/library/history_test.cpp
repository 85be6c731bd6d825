/*
 * Tests the history log and test-filter logic directly, without widgets. updateHistory and
 * clearHistory keep a newest-first list in ws.history in which entries marked keep survive
 * trimming and clearing. parseTestDate checks and rewrites dates as MM/DD/YY, either showing a
 * message or staying quiet. conditionHolds, testPassesFilter and fileFitsFilter judge a test's
 * specs, comments and date against up to three conditions joined by And or Or.
 */
#include "library/history.hpp"

#include "library/workspace.hpp"

#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

using testing::WorkspaceFixture;

// Stands in for opening a test: it sets the current path and records it in the history.
void openAs(Workspace& ws, const std::string& path) {
    ws.current.testPath = path;
    updateHistory(ws, false);
}

TEST(updateHistory, ReopeningMovesTheEntryUpAndKeepsItsSaveMark) {
    WorkspaceFixture f;
    int writes = 0;
    // Counts settings writes. Each of the four updates below writes once.
    f.ws.saveProgramSettings = [&] { ++writes; };
    openAs(f.ws, "/lib/A.CFG");
    openAs(f.ws, "/lib/B.CFG");
    openAs(f.ws, "/lib/C.CFG");
    // After three opens the order is C, B, A, so index 2 is A.
    f.ws.history[2].keep = 1; // A
    f.ws.current.setSpecValue(section::RaceDetails, 1, "17");
    // The path differs from A's only in case, yet it matches A's entry. The entry moves to the top
    // with the new spelling. Its title comes from the file name without extension, and its log run
    // comes from RaceDetails spec 1, "17". Its keep mark survives.
    openAs(f.ws, "/LIB/a.cfg");
    EXPECT_EQ("/LIB/a.cfg", f.ws.history[0].path);
    EXPECT_EQ("a", f.ws.history[0].title);
    EXPECT_EQ("17", f.ws.history[0].logRun);
    EXPECT_EQ("1", f.ws.history[0].runSelection);
    EXPECT_EQ(1, f.ws.history[0].keep);
    EXPECT_EQ("/lib/C.CFG", f.ws.history[1].path);
    EXPECT_EQ("/lib/B.CFG", f.ws.history[2].path);
    EXPECT_TRUE(f.ws.history[3].empty());
    // One settings write per openAs call, including the reopening.
    EXPECT_EQ(4, writes);
}

// With the default length of 25 all slots are full. The 26th open drops the oldest entry that is
// not kept, so test 2 goes, kept test 1 stays last, and test 3 moves to index 23.
TEST(updateHistory, TheTwentySixthTestDropsTheOldestEntryNotMarkedSave) {
    WorkspaceFixture f;
    for (int i = 1; i <= 25; ++i)
        openAs(f.ws, "/t/" + std::to_string(i) + ".CFG");
    f.ws.history[24].keep = 1; // test 1, the oldest
    openAs(f.ws, "/t/26.CFG");
    EXPECT_EQ("/t/26.CFG", f.ws.history[0].path);
    EXPECT_EQ("/t/1.CFG", f.ws.history[24].path); // kept
    EXPECT_EQ("/t/3.CFG", f.ws.history[23].path); // 2 was dropped
    EXPECT_TRUE(f.ws.history[25].empty());        // only 25 in use
    for (const auto& e : f.ws.history)
        EXPECT_NE("/t/2.CFG", e.path);
}

TEST(clearHistory, KeepsTheEntriesMarkedSaveAtTheTop) {
    WorkspaceFixture f;
    for (int i = 1; i <= 5; ++i)
        openAs(f.ws, "/t/" + std::to_string(i) + ".CFG");
    // Opening 1 to 5 gives 5, 4, 3, 2, 1. Index 1 is test 4 and index 3 is test 2.
    f.ws.history[1].keep = 1;
    f.ws.history[3].keep = 1;
    // Returns the number of kept entries, and keeps them at the top in their old order.
    EXPECT_EQ(2, clearHistory(f.ws));
    EXPECT_EQ("/t/4.CFG", f.ws.history[0].path);
    EXPECT_EQ("/t/2.CFG", f.ws.history[1].path);
    EXPECT_TRUE(f.ws.history[2].empty());
}

TEST(parseTestDate, AcceptsAndRewritesValidDates) {
    WorkspaceFixture f;
    struct Case {
        const char* text;
        const char* rewritten;
        int year;
    };
    // One-digit months and days are padded, and four-digit years are stored as two digits.
    // Surrounding spaces are trimmed. Two-digit years split at 50/51: 50 gives 2050 and 51 gives
    // 1951.
    const Case cases[] = {{"7/4/02", "07/04/02", 2002},    {"7/4/99", "07/04/99", 1999},
                          {"2/29/2000", "02/29/00", 2000}, {"12/31/1970", "12/31/70", 1970},
                          {" 7/4/50 ", "07/04/50", 2050},  {"7/4/51", "07/04/51", 1951}};
    for (const Case& c : cases) {
        auto date = parseTestDate(f.dialogs, c.text, false);
        ASSERT_TRUE(date) << c.text;
        EXPECT_EQ(c.rewritten, date->text);
        EXPECT_EQ(c.year, date->year);
    }
    // The last argument names the separator, so "7-4-02" is accepted and rewritten with slashes.
    auto dashed = parseTestDate(f.dialogs, "7-4-02", false, '-');
    ASSERT_TRUE(dashed);
    EXPECT_EQ("07/04/02", dashed->text);
}

TEST(parseTestDate, RefusesWithTheMessageOfTheFault) {
    WorkspaceFixture f;
    const std::string dayMessage = "Month numbers must be from 01 to 12.  Days must be from 01 to "
                                   "31 (01-30 for months 04, 06, 09 and 11 or 01-29 for month 02).";
    const std::string yearMessage =
        "Years must be from 00 to 99 (or 1970 to 2100 if you entered 4 digits).";
    struct Case {
        const char* text;
        std::string message;
    };
    // Day checks follow the month, including February 29 only. Four-digit years must lie in 1970
    // to 2100, and a year of one digit or none is refused. A date with the wrong separator gets a
    // message of its own.
    const Case cases[] = {{"2/30/02", dayMessage},
                          {"4/31/02", dayMessage},
                          {"13/1/02", dayMessage},
                          {"x/1/02", dayMessage},
                          {"7/4/1969", yearMessage},
                          {"7/4/2", yearMessage},
                          {"7/4/2101", yearMessage},
                          {"7/4/", yearMessage},
                          {"07.04.02", "This program is Y2K compliant"}};
    for (const Case& c : cases) {
        f.dialogs.expect(c.message);
        EXPECT_FALSE(parseTestDate(f.dialogs, c.text, false)) << c.text;
        // The message is queued once and used by the first call; the quiet call (true) must show
        // nothing.
        EXPECT_FALSE(parseTestDate(f.dialogs, c.text, true)) << c.text; // quiet: no message
    }
}

// Builds a number condition on one spec. value2 is only read by relation 4, "between".
FilterCondition numberCondition(int section, int number, int relation, std::string a,
                                std::string b = {}) {
    FilterCondition c;
    c.field = FilterField::Spec;
    c.section = section;
    c.number = number;
    c.kind = FieldKind::Number;
    c.relation = relation;
    c.value1 = std::move(a);
    c.value2 = std::move(b);
    return c;
}

// Spec and comment values are set on the comparison test, which is what conditionHolds reads.
TEST(filter, ConditionsOfEachKind) {
    WorkspaceFixture f;
    SpecStore& s = f.ws.comparison.specs;
    s.setValue(section::TestConditions, 5, "1320");
    s.setValue(section::TestConditions, 7, "2");
    s.setValue(section::TestConditions, 25, "07/04/02");
    s.setValue(section::Engine, 24, "Dart 18");
    f.ws.comparison.texts.testComments = "  New clutch, Pass 3 ";
    const TextBlocks& texts = f.ws.comparison.texts;
    auto holds = [&](const FilterCondition& c) { return conditionHolds(c, s, texts, f.dialogs); };
    FilterCondition text;
    text.field = FilterField::TestComments;
    text.kind = FieldKind::Text;
    struct TextCase {
        int relation;
        const char* value;
        bool expected;
    };
    // Against "  New clutch, Pass 3 ", relation 0 matches the start of the comment, ignoring case
    // and leading spaces, so "pass" fails. Relation 1 finds "PASS 3" anywhere and holds for an
    // empty value. With an empty value, relation 2 fails and relation 3 holds.
    for (TextCase c :
         {TextCase{0, "new", true}, TextCase{0, "pass", false}, TextCase{1, "PASS 3", true},
          TextCase{1, "", true}, TextCase{2, "", false}, TextCase{3, "", true}}) {
        text.relation = c.relation;
        text.value1 = c.value;
        EXPECT_EQ(c.expected, holds(text)) << c.relation << " " << c.value;
    }

    // "between" matches the same with the values in either order.
    EXPECT_TRUE(holds(numberCondition(section::TestConditions, 5, 4, "1400", "1000")));
    EXPECT_TRUE(holds(numberCondition(section::TestConditions, 5, 4, "1000", "1400")));
    EXPECT_FALSE(holds(numberCondition(section::TestConditions, 5, 4, "2000", "1400")));
    // For 1320 against 1320, relation 2 holds and relation 1 does not.
    EXPECT_TRUE(holds(numberCondition(section::TestConditions, 5, 2, "1320")));
    EXPECT_FALSE(holds(numberCondition(section::TestConditions, 5, 1, "1320")));
    // Engine spec 24 counts by the number at the end of its text; an empty text never matches.
    EXPECT_TRUE(holds(numberCondition(section::Engine, 24, 0, "18")));
    s.setValue(section::Engine, 24, "");
    EXPECT_FALSE(holds(numberCondition(section::Engine, 24, 2, "99")));
    EXPECT_FALSE(holds(numberCondition(section::Engine, 24, 1, "99")));

    // A list-choice field compares its stored choice, 2, by relation 0 or 1.
    FilterCondition list = numberCondition(section::TestConditions, 7, 0, "2");
    list.kind = FieldKind::ListChoice;
    EXPECT_TRUE(holds(list));
    list.relation = 1;
    EXPECT_FALSE(holds(list));

    FilterCondition date;
    date.field = FilterField::TestDate;
    date.kind = FieldKind::Date;
    date.relation = 4;
    // A date "between" takes both dates in value1 joined by "+", in either order. Here 07/04/02
    // lies between 6/1/02 and 1/1/03.
    date.value1 = "1/1/03+6/1/02";
    EXPECT_TRUE(holds(date));
    // Two-digit years are compared with their century, so 12/31/99 is earlier than 07/04/02.
    date.relation = 3;
    date.value1 = "12/31/99";
    EXPECT_TRUE(holds(date)); // 2002 is after 1999
    date.relation = 2;
    EXPECT_FALSE(holds(date));
}

TEST(filter, AndBindsTighterThanOr) {
    WorkspaceFixture f;
    f.ws.comparison.specs.setValue(section::TestConditions, 5, "1");
    // Builds a condition on spec 5, which holds 1, so is(true) holds and is(false) does not.
    auto is = [](bool value) {
        // Spec 5 holds 1: "equal 1" is true, "equal 0" false.
        return numberCondition(section::TestConditions, 5, 0, value ? "1" : "0");
    };
    struct Case {
        bool c1, c2, c3;
        Join j2, j3;
        bool expected;
    };
    const Join A = Join::And, O = Join::Or;
    // Each row gives three condition results and the joins before conditions 2 and 3. For example,
    // T, F, T with And then Or is (T and F) or T, which is true. T, F, F with Or then And is T or
    // (F and F), which is also true.
    const Case cases[] = {
        {true, false, false, A, A, false},
        {true, true, true, A, A, true},
        {false, false, true, O, O, true},
        {false, false, false, O, O, false},
        {true, true, false, A, O, true},
        {false, true, true, A, O, true},
        {true, false, true, A, O, true},
        {true, false, false, A, O, false},
        // Or, then And: 1 or (2 and 3).
        {true, false, false, O, A, true},
        {false, true, false, O, A, false},
        {false, true, true, O, A, true},
        {false, false, true, O, A, false},
    };
    for (const Case& c : cases) {
        TestFilter filter;
        filter.conditions = {is(c.c1), is(c.c2), is(c.c3)};
        filter.include2 = filter.include3 = true;
        filter.join2 = c.j2;
        filter.join3 = c.j3;
        EXPECT_EQ(c.expected, testPassesFilter(filter, f.ws))
            << c.c1 << c.c2 << c.c3 << static_cast<int>(c.j2) << static_cast<int>(c.j3);
    }
    // A default filter includes only condition 1. Condition 2 counts once include2 is set, and Or
    // then lets its true result pass.
    TestFilter one;
    one.conditions[0] = is(false);
    one.conditions[1] = is(true);
    EXPECT_FALSE(testPassesFilter(one, f.ws)); // condition 2 not included
    one.include2 = true;
    one.join2 = Join::Or;
    EXPECT_TRUE(testPassesFilter(one, f.ws));
}

TEST(filter, AnUnreadableTestDoesNotPass) {
    WorkspaceFixture f;
    testing::writeBytes(f.home.path() / "junk.CFG", "not a test\r\n");
    TestFilter all;
    all.conditions[0].kind = FieldKind::Text;
    // Such a condition holds for any readable test, so a false result can only come from reading
    // the file: one with junk content and one that does not exist.
    all.conditions[0].relation = 1; // contains "": every readable test
    EXPECT_FALSE(fileFitsFilter(all, f.ws, f.home.file("junk.CFG")));
    EXPECT_FALSE(fileFitsFilter(all, f.ws, f.home.file("none.CFG")));
}

} // namespace
} // namespace kvl
