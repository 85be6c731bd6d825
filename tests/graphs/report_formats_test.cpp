/*
 * Tests the report-format files and the panel that saves, loads and deletes them. The free
 * functions turn ReportSettings into text of eleven values and a hundred flags, check names, and
 * write, list, read and delete files in the workspace's ReportFormats folder, matching names
 * without regard to letter case. ReportFormatsPanel sits on top of them: it takes the settings to
 * save from a getter and hands loaded settings to an apply callback. Before overwriting or
 * deleting, it asks through the fixture's scripted dialogs. The last test drives the panel through
 * the lap-based calculation menu to show that a saved format restores every menu input.
 */
#include "graphs/report_formats.hpp"

#include "graphs/calc_menu_screen.hpp"
#include "graphs/menu_fixture.hpp"
#include "support/temp_folder.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace kvl {
namespace {

namespace fs = std::filesystem;
using testing::MenuFixture;
using testing::readBytes;
using testing::WorkspaceFixture;
using testing::writeBytes;

// Eleven values plus flags at both ends and the middle of the 1 to 100 range, so a round trip
// catches any off-by-one in flag numbering.
ReportSettings sample() {
    ReportSettings s;
    s.values = {"2", "1", "3", "0", "0.5", "12", "0.1", "1", "0", "1", "9"};
    setFlag(s.selected, 1, true);
    setFlag(s.selected, 42, true);
    setFlag(s.selected, 100, true);
    return s;
}

// Each value goes on its own CRLF line, then one line per flag 1 to 100 written with a leading
// space as " 1" or " 0". Parsing that text must give back equal settings.
TEST(ReportFormats, FileIsElevenValuesThenHundredFlags) {
    std::string text = reportFormatText(sample());
    std::string expected = "2\r\n1\r\n3\r\n0\r\n0.5\r\n12\r\n0.1\r\n1\r\n0\r\n1\r\n9\r\n";
    for (int p = 1; p <= 100; ++p)
        expected += (p == 1 || p == 42 || p == 100) ? " 1\r\n" : " 0\r\n";
    EXPECT_EQ(expected, text);

    ReportSettings back;
    parseReportFormat(text, back);
    EXPECT_EQ(sample(), back);
}

TEST(ReportFormats, ReaderToleratesShortAndForeignFiles) {
    ReportSettings s = sample();
    // Ends after three values: the rest keep what they held.
    parseReportFormat("7\r\n8\r\n9\r\n", s);
    EXPECT_EQ("7", s.values[0]);
    EXPECT_EQ("9", s.values[2]);
    // values[3] keeps the sample's "0" because the text ran out after the third line.
    EXPECT_EQ("0", s.values[3]);
    EXPECT_TRUE(isFlagged(s.selected, 42));
    // Flags in free format, LF line ends, odd numbers.
    ReportSettings t;
    // Eleven empty LF lines fill the value slots, so the following lines are read as flags 1 to 5.
    std::string text(11, '\n');
    text += "  1  \n0\n-1\n1e308\nx\n";
    parseReportFormat(text, t);
    // Any number other than zero sets a flag, whatever its spaces or size: "  1  ", "-1" and
    // "1e308" set flags 1, 3 and 4, while "0" and the non-number "x" leave 2 and 5 clear.
    EXPECT_TRUE(isFlagged(t.selected, 1));
    EXPECT_FALSE(isFlagged(t.selected, 2));
    EXPECT_TRUE(isFlagged(t.selected, 3));
    EXPECT_TRUE(isFlagged(t.selected, 4));
    EXPECT_FALSE(isFlagged(t.selected, 5));
}

TEST(ReportFormats, NamesThatCouldLeaveTheFolderAreRefused) {
    // Refused: empty, parent-folder parts, either path separator, a drive prefix, wildcard
    // characters, a leading or trailing dot, a control character and a trailing space.
    for (const char* bad : {"", "..", "../x", "a/b", "a\\b", "..\\up", "C:x", "a*", "what?",
                            ".hidden", "dot.", "tab\tname", "trailing "})
        EXPECT_FALSE(usableFormatName(bad)) << bad;
    // Spaces, a hyphen, an inner dot and non-ASCII letters are accepted.
    for (const char* good : {"Launch", "Pass 1 - 60ft", "Drag.v2", "Köln"})
        EXPECT_TRUE(usableFormatName(good)) << good;
}

TEST(ReportFormats, WriteListReadDelete) {
    WorkspaceFixture f;
    ASSERT_TRUE(writeReportFormat(f.ws, "zeta", sample()));
    ASSERT_TRUE(writeReportFormat(f.ws, "Alpha", ReportSettings{}));
    // A leftover file with the .kvlsave- prefix sits in the folder but must not show up as a
    // format.
    writeBytes(f.home.path() / "ReportFormats" / ".kvlsave-abc123", "left over");
    EXPECT_EQ((std::vector<std::string>{"Alpha", "zeta"}), listReportFormats(f.ws));

    ReportSettings read;
    ASSERT_TRUE(readReportFormat(f.ws, "ZETA", read)); // any letter case
    EXPECT_EQ(sample(), read);
    EXPECT_FALSE(readReportFormat(f.ws, "missing", read));
    // A refused name fails to read even though it would lead back to an existing file.
    EXPECT_FALSE(readReportFormat(f.ws, "../ReportFormats/zeta", read));

    // Writing again over a name in another case keeps the file's own name.
    ASSERT_TRUE(writeReportFormat(f.ws, "ALPHA", sample()));
    // Still one entry per name, spelt as it was first written.
    EXPECT_EQ((std::vector<std::string>{"Alpha", "zeta"}), listReportFormats(f.ws));

    EXPECT_FALSE(writeReportFormat(f.ws, "../outside", sample()));
    // The refused write leaves nothing behind outside the folder.
    EXPECT_FALSE(fs::exists(f.home.path() / "outside"));
    EXPECT_TRUE(deleteReportFormat(f.ws, "alpha"));
    // The second delete finds no file and returns false.
    EXPECT_FALSE(deleteReportFormat(f.ws, "alpha"));
    EXPECT_EQ((std::vector<std::string>{"zeta"}), listReportFormats(f.ws));
}

// ---------------------------------------------------------------- the panel

struct PanelFixture : WorkspaceFixture {
    // The getter gives the panel the sample as the menu's current settings; applied records, in
    // order, each set of settings the panel loads into the menu.
    ReportSettings menu = sample(); // what the menu shows
    std::vector<ReportSettings> applied;
    ReportFormatsPanel panel{ws, [this] { return menu; },
                             [this](const ReportSettings& s) { applied.push_back(s); }};
};

TEST(ReportFormatsPanel, OpenMakesTheFolderAndLoadsTheMatchingFormat) {
    PanelFixture f;
    // No format is called Standard Report, so opening only makes the folder and applies nothing.
    f.panel.open("Standard Report");
    EXPECT_TRUE(f.panel.visible());
    EXPECT_TRUE(fs::is_directory(f.home.path() / "ReportFormats"));
    EXPECT_TRUE(f.applied.empty());

    ReportSettings saved;
    saved.values[0] = "3";
    ASSERT_TRUE(writeReportFormat(f.ws, "Performance Summary", saved));
    PanelFixture g;
    ASSERT_TRUE(writeReportFormat(g.ws, "Performance Summary", saved));
    // Opening with the name in another case finds the file, shows the file's own spelling and
    // applies it once.
    g.panel.open("performance summary");
    EXPECT_EQ("Performance Summary", g.panel.name());
    ASSERT_EQ(1u, g.applied.size());
    EXPECT_EQ("3", g.applied[0].values[0]);
}

TEST(ReportFormatsPanel, SaveMessages) {
    struct Case {
        const char* what;
        std::string name;
        bool exists;
        Answer overwrite;
        std::vector<std::string> messages;
        bool saved;
    };
    const std::string overwrite =
        "This name:\nLaunch\nAlready exists.  Do you want to use this name anyway and overwrite "
        "the current Report Format Settings saved to this name?";
    // A name of only spaces counts as empty. The overwrite question needs both an existing Launch
    // file and a usable name; No adds a second message and saves nothing, Yes replaces the old
    // settings with the menu's.
    const Case cases[] = {
        {"empty",
         "   ",
         false,
         Answer::No,
         {"You must enter some type of name before a Report Format can be saved."},
         false},
        {"escaping", "../Launch", false, Answer::No, {kFormatNameRefused}, false},
        {"special", "Lau|nch", false, Answer::No, {kFormatNameRefused}, false},
        {"new", "Launch", false, Answer::No, {}, true},
        {"kept", "Launch", true, Answer::No, {overwrite, "Try entering a different name."}, false},
        {"overwritten", "Launch", true, Answer::Yes, {overwrite}, true},
    };
    for (const Case& c : cases) {
        PanelFixture f;
        ReportSettings old;
        old.values[0] = "old";
        if (c.exists) {
            ASSERT_TRUE(writeReportFormat(f.ws, "Launch", old));
        }
        f.panel.open("");
        f.panel.setName(c.name);
        // Messages are queued in order; the overwrite question carries its own title and takes the
        // case's answer, the others have no title and are answered Ok.
        for (const std::string& m : c.messages)
            f.dialogs.expectExactly(
                m, m == overwrite ? c.overwrite : Answer::Ok,
                m == overwrite ? std::optional<std::string>("Name Already Exists") : std::nullopt);
        EXPECT_EQ(c.saved, f.panel.save()) << c.what;
        ReportSettings read;
        bool present = readReportFormat(f.ws, "Launch", read);
        // The file exists after a save or when it was written beforehand; its contents are the
        // menu's sample only if this save went through.
        EXPECT_EQ(c.saved || c.exists, present) << c.what;
        if (present) {
            EXPECT_EQ(c.saved ? sample() : old, read) << c.what;
        }
        EXPECT_EQ(present ? std::vector<std::string>{"Launch"} : std::vector<std::string>{},
                  f.panel.names())
            << c.what;
        EXPECT_TRUE(f.dialogs.done()) << c.what;
    }
}

TEST(ReportFormatsPanel, NameFieldHoldsFortyCharacters) {
    PanelFixture f;
    // Names longer than forty characters are cut to forty.
    f.panel.setName(std::string(45, 'x'));
    EXPECT_EQ(std::string(40, 'x'), f.panel.name());
    // The limit counts characters, not bytes: the two-byte UTF-8 Ä counts as one, leaving room for
    // 39 y's.
    f.panel.setName("Ä" + std::string(45, 'y'));
    EXPECT_EQ("Ä" + std::string(39, 'y'), f.panel.name());
}

TEST(ReportFormatsPanel, DeleteAsksFirst) {
    for (Answer answer : {Answer::No, Answer::Yes}) {
        PanelFixture f;
        ASSERT_TRUE(writeReportFormat(f.ws, "Old Runs", sample()));
        f.panel.open("");
        // Choosing the first list entry puts its name in the name field.
        f.panel.choose(0);
        EXPECT_EQ("Old Runs", f.panel.name());
        f.dialogs.expectExactly("Do you want to permanently delete Old Runs ?", answer,
                                "Delete Format?");
        // remove() asks first; only Yes deletes the file and empties the name field, No keeps
        // both.
        EXPECT_EQ(answer == Answer::Yes, f.panel.remove());
        EXPECT_EQ(answer == Answer::Yes ? "" : "Old Runs", f.panel.name());
        EXPECT_EQ(answer == Answer::Yes, listReportFormats(f.ws).empty());
    }
}

TEST(ReportFormatsPanel, OkLoadsTheNamedFormatAndHides) {
    PanelFixture f;
    f.panel.open("");
    f.panel.setName("Gone");
    // A name with no file behind it gives this message; ok() still hides the panel and applies
    // nothing.
    f.dialogs.expectExactly("File appears to be missing.");
    f.panel.ok();
    EXPECT_FALSE(f.panel.visible());
    EXPECT_TRUE(f.applied.empty());

    ASSERT_TRUE(writeReportFormat(f.ws, "Here", ReportSettings{}));
    f.panel.open("");
    f.panel.setName("Here");
    f.panel.ok();
    EXPECT_EQ(1u, f.applied.size());
    f.panel.open("");
    f.panel.setName("");
    f.panel.ok(); // no name: nothing to load
    EXPECT_EQ(1u, f.applied.size());
}

// A format saved from the lap-based menu comes back whole, also for the lap summary types that
// the menu adds to its list.
TEST(ReportFormatsPanel, RoundTripThroughTheLapBasedMenu) {
    MenuFixture f(ApplicationType::RoadRacing, 4);
    {
        auto menu = f.reportMenu();
        // choose(field, index) picks a list entry; inputs 2 and 3 are set before the type chosen
        // next closes them.
        menu.choose(2, 1);
        menu.choose(3, 3);
        menu.choose(1, 6); // "Lap Summary, Avg+Max+Min": closes inputs 2 to 11
        // Rows 5 and 13 are marked; row 4 stays clear so the load can be checked for stray
        // selections.
        menu.setSelected(5, true);
        menu.setSelected(13, true);
        menu.openFormats();
        menu.formats().setName("Laps Avg");
        ASSERT_TRUE(menu.formats().save());
        EXPECT_EQ("6", f.report.values[0]) << "saving stores the menu's values";
    }
    // Clearing the report settings first shows that loading restores the menu from the saved file
    // alone.
    f.report = {};
    auto menu = f.reportMenu();
    EXPECT_EQ(0, menu.field(1)->index);
    menu.openFormats();
    // Choosing the only saved format in the list loads it into the menu.
    menu.formats().choose(0);
    EXPECT_EQ(ReportSettings{}, f.report) << "loading fills the menu, not the settings";
    EXPECT_EQ(6, menu.field(1)->index);
    // Index 6 resolves to the lap summary entry the menu adds to its type list, so the saved index
    // points at the same choice again.
    EXPECT_EQ("Lap Summary, Avg+Max+Min", menu.field(1)->choices[6]);
    // Inputs 2 and 3 were closed by the lap summary type, yet they come back with the indexes
    // chosen before it.
    EXPECT_EQ(1, menu.field(2)->index);
    EXPECT_EQ(3, menu.field(3)->index);
    EXPECT_TRUE(menu.isSelected(5));
    EXPECT_TRUE(menu.isSelected(13));
    EXPECT_FALSE(menu.isSelected(4));
    EXPECT_EQ("", menu.field(5)->text);
    menu.formats().close();
    EXPECT_FALSE(menu.formats().visible());
}

} // namespace
} // namespace kvl
