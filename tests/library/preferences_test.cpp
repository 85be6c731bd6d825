/*
 * Checks how preferences are read from and written to the pref and pref2 files of a workspace
 * folder, and how derived values and the standard colour table follow from the stored list
 * positions. pref holds two heading lines, the first 20 positions, a reserved line, the customer
 * word, the colour switch and 144 colour codes, and pref2 holds the positions from 20 on. Each
 * test uses its own temporary folder through PrefFixture. Whatever a short file does not hold,
 * readPreferences leaves as it was in memory.
 */
#include "library/preferences.hpp"
#include "library/workspace.hpp"

#include "support/scripted_dialogs.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace kvl {
namespace {

using testing::ScriptedDialogs;
using testing::TempFolder;

// dir is declared before ws, so the workspace is built on a folder that already exists.
struct PrefFixture {
    TempFolder dir;
    ScriptedDialogs dialogs;
    Workspace ws{ApplicationType::DragRacing, dir.path(), dialogs};
};

// A "pref" file: headings, 20 preferences, reserved line, customer word, switch and `colours`
// colour codes (all 7).
std::string prefBytes(int colours, const std::string& customer = "Racer") {
    // Each value is i % 4, so the 20 lines run 0, 1, 2, 3 over and over; the line after the
    // customer word is the colour switch, set to 1.
    std::string out = "ACME Engines\r\n555-1234\r\n";
    for (int i = 0; i < 20; ++i)
        out += " " + std::to_string(i % 4) + " \r\n";
    out += "reserved stays\r\n" + customer + "\r\n 1 \r\n";
    for (int i = 0; i < colours; ++i)
        out += " 7 \r\n";
    return out;
}

TEST(Preferences, WithoutFilesEveryListIsAtItsFirstEntry) {
    PrefFixture f;
    // With no files at all, every position stays 0 and each derived value is the one for position
    // 0 of its list.
    readPreferences(f.ws);
    const Preferences& p = f.ws.preferences;
    for (int v : p.values)
        EXPECT_EQ(0, v);
    EXPECT_EQ(25, p.historyLength);
    EXPECT_EQ("######0", p.torqueFormat);
    EXPECT_EQ("Tq", p.torqueWord);
    EXPECT_EQ("HP", p.powerWord);
    EXPECT_EQ("Customer", p.customerWord);
    EXPECT_EQ(standardColourTable(), p.userColourTable);
}

TEST(Preferences, WritesSignPositionNumbersWithATrailingBlankAndReadsThemBack) {
    PrefFixture f;
    Preferences& p = f.ws.preferences;
    for (int i = 0; i < kPreferenceCount; ++i)
        p.values[static_cast<std::size_t>(i)] = i % 5;
    p.values[39] = -1;
    // The é is two bytes in memory, written as the single byte 0xE9, as the find below shows, and
    // read back as the same two bytes.
    p.headingLines = {"Fast \xC3\xA9quipe", "Line two"}; // é: one byte on disk
    p.reservedLine = "kept as read";
    p.customerWord = "Team";
    p.useUserColours = 1;
    p.userColourTable[2][47] = 15;
    ASSERT_TRUE(writePreferences(f.ws));

    std::string pref = testing::readBytes(f.dir.path() / "pref");
    EXPECT_EQ(0u, pref.find("Fast \xE9quipe\r\nLine two\r\n 0 \r\n 1 \r\n 2 \r\n"));
    EXPECT_NE(std::string::npos, pref.find(" 4 \r\nkept as read\r\nTeam\r\n 1 \r\n 9 \r\n"));
    // Two headings, 20 values, then the reserved line, customer word and switch, then 144 colour
    // codes; the other 20 positions go to pref2, which ends with values[38] = 3 and values[39] =
    // -1.
    EXPECT_EQ(2 + 20 + 3 + 144, std::count(pref.begin(), pref.end(), '\n'));
    std::string pref2 = testing::readBytes(f.dir.path() / "pref2");
    EXPECT_EQ(20, std::count(pref2.begin(), pref2.end(), '\n'));
    EXPECT_TRUE(pref2.ends_with(" 3 \r\n-1 \r\n"));

    PrefFixture g;
    std::filesystem::copy(f.dir.path() / "pref", g.dir.path() / "pref");
    std::filesystem::copy(f.dir.path() / "pref2", g.dir.path() / "pref2");
    readPreferences(g.ws);
    const Preferences& q = g.ws.preferences;
    EXPECT_EQ(p.values, q.values);
    EXPECT_EQ(p.headingLines, q.headingLines);
    EXPECT_EQ("kept as read", q.reservedLine);
    EXPECT_EQ("Team", q.customerWord);
    EXPECT_EQ(1, q.useUserColours);
    EXPECT_EQ(p.userColourTable, q.userColourTable);
    EXPECT_EQ(75, q.historyLength); // preferences[2] = 2
    EXPECT_EQ("######.000", q.torqueFormat);
}

TEST(Preferences, FilesAreFoundWhateverTheirLetterCaseAndRewrittenInPlace) {
    PrefFixture f;
    // Upper- and mixed-case names are found, and the rewrite goes to PREF itself rather than to a
    // new lowercase file; the bytes match exactly, so a read followed by a write changes nothing.
    testing::writeBytes(f.dir.path() / "PREF", prefBytes(144));
    testing::writeBytes(f.dir.path() / "Pref2", " 3 \r\n");
    readPreferences(f.ws);
    EXPECT_EQ("Racer", f.ws.preferences.customerWord);
    EXPECT_EQ(3, f.ws.preferences[20]);
    ASSERT_TRUE(writePreferences(f.ws));
    EXPECT_TRUE(std::filesystem::exists(f.dir.path() / "PREF"));
    EXPECT_FALSE(std::filesystem::exists(f.dir.path() / "pref"));
    EXPECT_EQ(prefBytes(144), testing::readBytes(f.dir.path() / "PREF"));
}

TEST(Preferences, AShortColourTableGivesTheStandardTableNotAMixedOne) {
    // Any count short of 144 codes, even 143, throws away both the codes read and the earlier
    // table in memory, while the switch before them is still taken.
    for (int colours : {0, 1, 48, 143}) {
        PrefFixture f;
        f.ws.preferences.userColourTable[1][0] = 3; // an earlier table in memory
        testing::writeBytes(f.dir.path() / "pref", prefBytes(colours));
        readPreferences(f.ws);
        EXPECT_EQ(standardColourTable(), f.ws.preferences.userColourTable) << colours;
        EXPECT_EQ(1, f.ws.preferences.useUserColours);
    }
    PrefFixture whole;
    testing::writeBytes(whole.dir.path() / "pref", prefBytes(144));
    readPreferences(whole.ws);
    for (const auto& back : whole.ws.preferences.userColourTable)
        for (int c : back)
            EXPECT_EQ(7, c);
}

TEST(Preferences, AFileThatEndsEarlyKeepsTheValuesItDoesNotHold) {
    PrefFixture f;
    f.ws.preferences.values.fill(1);
    f.ws.preferences.customerWord = "Before";
    // pref holds only headings and two values, and pref2 holds two values, the last without a line
    // end; everything past them keeps its earlier value, so p[2] stays 1 and historyLength becomes
    // 50.
    testing::writeBytes(f.dir.path() / "pref", "H1\r\nH2\r\n 3 \r\n 2 \r\n");
    testing::writeBytes(f.dir.path() / "pref2", " 0 \r\n 0");
    readPreferences(f.ws);
    const Preferences& p = f.ws.preferences;
    EXPECT_EQ("H1", p.headingLines[0]);
    EXPECT_EQ(3, p[0]);
    EXPECT_EQ(2, p[1]);
    EXPECT_EQ(1, p[2]);
    EXPECT_EQ(1, p[19]);
    EXPECT_EQ(0, p[20]);
    EXPECT_EQ(0, p[21]);
    EXPECT_EQ(1, p[22]);
    EXPECT_EQ("Before", p.customerWord);
    EXPECT_EQ(50, p.historyLength);
}

TEST(Preferences, TheCustomerWordIsTrimmedAndNeverEmpty) {
    const std::pair<const char*, const char*> cases[] = {
        {"  Shop  ", "Shop"}, {"   ", "Customer"}, {"", "Customer"}};
    // Blanks around the word are trimmed, and when nothing is left the default Customer is used.
    for (auto [stored, expected] : cases) {
        PrefFixture f;
        testing::writeBytes(f.dir.path() / "pref", prefBytes(144, stored));
        readPreferences(f.ws);
        EXPECT_EQ(expected, f.ws.preferences.customerWord) << "[" << stored << "]";
    }
}

TEST(Preferences, DerivedValuesFollowTheirTables) {
    struct Case {
        int history, decimals, output;
        int length;
        const char *format, *torque, *power;
    };
    // History positions 0 to 3 give 25 to 100 in steps of 25, and decimal positions 0 to 4 give
    // that many places. Out-of-range history and decimal positions clamp to the nearer end (99
    // gives 100, -5 gives 25, 9 gives four places, -2 gives none). Output positions 4, -1 and 7
    // all give Tq and HP, as 0 does.
    const Case cases[] = {
        {0, 0, 0, 25, "######0", "Tq", "HP"},
        {1, 1, 1, 50, "######.0", "Nm", "kW"},
        {2, 2, 2, 75, "######.00", "Nm", "HP"},
        {3, 3, 3, 100, "######.000", "OzIn", "HP"},
        {3, 4, 4, 100, "######.0000", "Tq", "HP"},
        {3, 9, -1, 100, "######.0000", "Tq", "HP"},
        // Positions a damaged file may hold stay within the lists.
        {99, -2, 7, 100, "######0", "Tq", "HP"},
        {-5, 0, 0, 25, "######0", "Tq", "HP"},
    };
    for (const Case& c : cases) {
        Preferences p;
        p.values[pref::HistoryLength] = c.history;
        p.values[pref::TorqueDecimals] = c.decimals;
        p.values[pref::TorqueOutput] = c.output;
        deriveValues(p);
        EXPECT_EQ(c.length, p.historyLength) << c.history;
        EXPECT_EQ(c.format, p.torqueFormat) << c.decimals;
        EXPECT_EQ(c.torque, p.torqueWord) << c.output;
        EXPECT_EQ(c.power, p.powerWord) << c.output;
    }
}

TEST(Preferences, TheStandardColourTableIsReadableOnEachBackColour) {
    ColourTable t = standardColourTable();
    for (int curve = 0; curve < kColourCurves; ++curve) {
        EXPECT_NE(0, t[0][curve]);  // black on black
        EXPECT_NE(8, t[0][curve]);  // dark grey on black
        EXPECT_NE(15, t[1][curve]); // white on white
        for (int back : {1, 2}) {
            EXPECT_NE(7, t[back][curve]);
            EXPECT_NE(0, t[back][curve]);
        }
    }
    EXPECT_EQ(t[0][0], t[0][14]); // fourteen colours cycle on black
    EXPECT_EQ(t[1][0], t[1][13]); // thirteen on the light back colours
    EXPECT_NE(t[0][0], t[0][1]);
}

} // namespace
} // namespace kvl
