/*
 * Drives the preferences screen against a workspace in a temporary folder, with scripted dialogs
 * that check each message the screen shows. Construction decides which entries, tabs, captions and
 * lists the application type gets. open reads the pref files into both the screen's selections and
 * the workspace. select and the setters change only the screen until ok, which stores the values,
 * derives the dependent ones, writes the files and runs the lent callbacks. cancel leaves
 * workspace and files as they were, except for buttons that act at once, such as the help-tip
 * ones.
 */
#include "library/port_settings.hpp"
#include "library/preferences_screen.hpp"
#include "library/workspace.hpp"

#include "support/scripted_dialogs.hpp"
#include "support/temp_folder.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kvl {
namespace {

using testing::ScriptedDialogs;
using testing::TempFolder;

// Scripted messages, and a file choice that answers with `nextFile`.
class BrowsingDialogs final : public UserDialogs {
  public:
    // script checks each message and text input against what the test told it to expect; nextFile
    // answers every file choice, and fileChoices counts those choices so a test can show the file
    // dialog was reached.
    ScriptedDialogs script;
    std::optional<std::string> nextFile;
    int fileChoices = 0;

    Answer ask(const Message& message) override { return script.ask(message); }
    std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                     const std::string& defaultText) override {
        return script.input(prompt, title, defaultText);
    }
    std::optional<std::string> chooseFile(const std::string&, const std::string&,
                                          const std::vector<std::string>&, bool) override {
        ++fileChoices;
        return nextFile;
    }
};

struct ScreenFixture {
    explicit ScreenFixture(ApplicationType type = ApplicationType::DragRacing)
        : ws(type, dir.path(), dialogs) {}
    // Declared before ws so both exist when the constructor hands the folder path and the dialogs
    // to the workspace.
    TempFolder dir;
    BrowsingDialogs dialogs;
    Workspace ws;

    // The two preference files as raw bytes, for checking the exact layout ok wrote.
    std::string pref() const { return testing::readBytes(dir.path() / "pref"); }
    std::string pref2() const { return testing::readBytes(dir.path() / "pref2"); }
};

TEST(PreferencesScreen, DragRacingShowsItsOwnEntriesAndTheSuspensionPrograms) {
    ScreenFixture f;
    PreferencesScreen screen(f.ws);
    // Positions hidden in drag racing; the dyno test shows that some of them (1, 7, 19, 34, 36,
    // 37) appear there.
    for (int hidden : {1, 7, 19, 21, 22, 23, 25, 28, 30, 32, 34, 36, 37, 38, 39})
        EXPECT_FALSE(screen.shown(hidden)) << hidden;
    for (int shown : {0,  2,  3,  4,  5,  6,  8,  9,  10, 11, 12, 13, 14,
                      15, 16, 17, 18, 20, 24, 26, 27, 29, 31, 33, 35})
        EXPECT_TRUE(screen.shown(shown)) << shown;
    EXPECT_TRUE(screen.showsSuspensionPaths());
    // The fourth tab holds the suspension programs, which the dyno screen lacks.
    ASSERT_EQ(4u, screen.tabs().size());
    // Each entry carries its tab and frame, while the labels and lists of positions 10 and 12
    // change with the application type, as the dyno test shows.
    EXPECT_EQ(screen.suspensionTab(), screen.entry(35)->tab);
    EXPECT_EQ(PreferencesScreen::kSuspensionFrame, screen.entry(35)->frame);
    EXPECT_EQ(PreferencesScreen::kNewDataFrame, screen.entry(4)->frame);
    EXPECT_EQ(PreferencesScreen::kNewDataFrame, screen.entry(12)->frame);
    EXPECT_EQ("Main Screen Time Increment", screen.entry(10)->label);
    EXPECT_EQ((std::vector<std::string>{".10", ".20", ".30", ".40", ".50"}),
              screen.entry(10)->items);
    EXPECT_EQ("Display Lap Summary", screen.entry(12)->label);
}

TEST(PreferencesScreen, DynoHasItsOwnCaptionsAndNoSuspensionPrograms) {
    ScreenFixture f(ApplicationType::Dyno);
    PreferencesScreen screen(f.ws);
    EXPECT_EQ("Main Screen RPM Increment", screen.entry(10)->label);
    EXPECT_EQ((std::vector<std::string>{"100", "200", "250", "400", "500"}),
              screen.entry(10)->items);
    EXPECT_EQ("Display Run Summary", screen.entry(12)->label);
    EXPECT_FALSE(screen.showsSuspensionPaths());
    EXPECT_FALSE(screen.shown(35));
    EXPECT_EQ(3u, screen.tabs().size());
    for (int shown : {1, 7, 19, 34, 36, 37})
        EXPECT_TRUE(screen.shown(shown)) << shown;
    // Every entry the dyno screen builds lies on the first three tabs.
    for (const auto& e : screen.entries())
        EXPECT_LT(e.tab, 3) << e.position;
}

TEST(PreferencesScreen, TheGeneratedListsRunAsLabelled) {
    ScreenFixture f(ApplicationType::RoadRacing);
    PreferencesScreen screen(f.ws);
    struct Case {
        int position;
        std::size_t count;
        const char *first, *second, *last;
    };
    // Each case gives the list length and its first, second and last items, so a generator's wrong
    // start, step or end shows up; the percent list puts 100% first, ahead of 70%.
    const Case cases[] = {
        {0, 26, "A:", "B:", "Z:"},
        {8, 14, "100%", "70%", "130%"},
        {19, 33, "40", "45", "200"},
        {29, 15, "Don't Use", "4 sec", "17 sec"},
        {2, 4, "25", "50", "100"},
        {16, 3, "Don't do correction", "Use E.T.", "Use E.T. and 60 ft times"},
    };
    for (const Case& c : cases) {
        const PreferenceEntry* e = screen.entry(c.position);
        ASSERT_NE(nullptr, e) << c.position;
        ASSERT_EQ(c.count, e->items.size()) << c.position;
        EXPECT_EQ(c.first, e->items.front());
        EXPECT_EQ(c.second, e->items[1]);
        EXPECT_EQ(c.last, e->items.back());
    }
    EXPECT_EQ("Units for Entire Program", screen.entry(36)->label);
}

TEST(PreferencesScreen, OpeningReadsTheFilesAndOkStoresAndDerives) {
    ScreenFixture f;
    {
        // Files as another session left them: entry 1 (not shown in drag racing) is 1.
        Preferences& p = f.ws.preferences;
        // Positions 1 and 38 and the customer word go to disk, and then memory is cleared, so open
        // can only get them from the files.
        p.values[1] = 1;
        p.values[38] = 5;
        p.customerWord = "Shop";
        ASSERT_TRUE(writePreferences(f.ws));
        p = Preferences{};
    }
    PreferencesScreen screen(f.ws);
    screen.open();
    EXPECT_EQ(1, screen.selection(1));
    EXPECT_EQ("Shop", screen.customerWord());
    // open puts what it read into the workspace as well as into the screen.
    EXPECT_EQ(1, f.ws.preferences[1]);

    int refreshed = 0;
    // ok calls this callback exactly once here.
    screen.refreshResultGrid = [&] { ++refreshed; };
    screen.select(2, 3);
    screen.select(3, 2);
    screen.select(15, 1);
    // Over-long headings are held to 28 characters, and a blank customer word turns into Customer
    // by the time ok stores it.
    screen.setHeadingLine(0, std::string(40, 'x'));
    screen.setCustomerWord("  ");
    screen.setSuspensionPath(1, "/opt/susp");
    EXPECT_TRUE(screen.ok());
    EXPECT_EQ(1, refreshed);

    const Preferences& p = f.ws.preferences;
    // Position 2 at 3 gives historyLength 100, and the other two selections give the .00 torque
    // format with Nm and kW.
    EXPECT_EQ(3, p[2]);
    EXPECT_EQ(100, p.historyLength);
    EXPECT_EQ("######.00", p.torqueFormat);
    EXPECT_EQ("Nm", p.torqueWord);
    EXPECT_EQ("kW", p.powerWord);
    // Values loaded from the files but not changed on the screen are written back unchanged.
    EXPECT_EQ(1, p[1]);
    EXPECT_EQ(5, p[38]);
    EXPECT_EQ(std::string(28, 'x'), p.headingLines[0]);
    EXPECT_EQ("Customer", p.customerWord);
    EXPECT_EQ("/opt/susp", p.suspensionPaths[1]);
    // pref opens with the two headings, the second one empty, and then positions 0 to 3 as 0, 1,
    // 3, 2, each written as sign, digit and a trailing blank with CRLF.
    EXPECT_EQ(0u, f.pref().find(std::string(28, 'x') + "\r\n\r\n 0 \r\n 1 \r\n 3 \r\n 2 \r\n"));
    EXPECT_NE(std::string::npos, f.pref().find("\r\nCustomer\r\n"));
    // The suspension path is held in the workspace but is not written to pref.
    EXPECT_EQ(std::string::npos, f.pref().find("/opt/susp"));
}

TEST(PreferencesScreen, AnsweringNoToTheHighBaudRateKeepsNoButSavesTheRest) {
    ScreenFixture f(ApplicationType::RoadRacing);
    PreferencesScreen screen(f.ws);
    screen.open();
    screen.select(pref::QuellboxHighBaud, 1);
    screen.select(4, 1);
    // The question comes during ok, styled as a warning with Yes and No and with No as the
    // default.
    f.dialogs.script.expectExactly(PreferencesScreen::kHighBaudQuestion, Answer::No,
                                   "Are You Sure?");
    EXPECT_TRUE(screen.ok());
    const Message& asked = f.dialogs.script.shown().back();
    EXPECT_EQ(Buttons::YesNo, asked.buttons);
    EXPECT_EQ(Answer::No, asked.defaultAnswer);
    EXPECT_EQ(Icon::Warning, asked.icon);
    // No puts the high-baud entry back to 0 both in the workspace and on the screen, while
    // position 4's change is still saved.
    EXPECT_EQ(0, f.ws.preferences[pref::QuellboxHighBaud]);
    EXPECT_EQ(0, screen.selection(pref::QuellboxHighBaud));
    EXPECT_EQ(1, f.ws.preferences[4]);
    // Positions 0 to 4 in pref read 0 0 0 0 1; pref2 is checked too, because it holds the
    // positions from 20 on.
    EXPECT_EQ(0u, f.pref().find("\r\n\r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n"));
    EXPECT_NE(std::string::npos, f.pref2().find(" 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n"));

    // Answering Yes lets the selection stand.
    f.dialogs.script.expectExactly(PreferencesScreen::kHighBaudQuestion, Answer::Yes);
    screen.select(pref::QuellboxHighBaud, 1);
    EXPECT_TRUE(screen.ok());
    EXPECT_EQ(1, f.ws.preferences[pref::QuellboxHighBaud]);
}

TEST(PreferencesScreen, CancelStoresNothing) {
    ScreenFixture f;
    PreferencesScreen screen(f.ws);
    screen.open();
    Preferences before = f.ws.preferences;
    screen.select(2, 3);
    screen.setCustomerWord("Other");
    screen.cancel();
    // Cancel leaves the values and the customer word as open loaded them, and no pref file is
    // written.
    EXPECT_EQ(before.values, f.ws.preferences.values);
    EXPECT_EQ("Customer", f.ws.preferences.customerWord);
    EXPECT_FALSE(std::filesystem::exists(f.dir.path() / "pref"));
}

TEST(PreferencesScreen, HelpTipButtonsActAtOnceEvenWhenCancelFollows) {
    ScreenFixture f;
    // Every flag starts at 1 so that both buttons show: restart sets each flag to 0, turn-off sets
    // each to 2, and the following cancel undoes neither.
    f.ws.messageFlags.fill(1);
    PreferencesScreen screen(f.ws);
    screen.open();
    f.dialogs.script.expectExactly("Info Tips will start being displayed again.");
    screen.restartHelpTips();
    screen.cancel();
    for (int flag : f.ws.messageFlags)
        EXPECT_EQ(0, flag);
    f.dialogs.script.expectExactly("All Info Tips have been turned Off.");
    screen.turnOffHelpTips();
    screen.cancel();
    for (int flag : f.ws.messageFlags)
        EXPECT_EQ(2, flag);
}

TEST(PreferencesScreen, BrowseStoresTheFolderOfTheProgramFoundOnly) {
    ScreenFixture f;
    // The chosen program has to exist on disk.
    testing::writeBytes(f.dir.path() / "susp" / "Susp.exe", "MZ");
    PreferencesScreen screen(f.ws);
    screen.open();
    screen.setSuspensionPath(0, "/old/folder");

    f.dialogs.nextFile = (f.dir.path() / "susp" / "Susp.exe").string();
    EXPECT_TRUE(screen.browse(0));
    // Browse stores the folder that holds the program, not the program's own path, and replaces
    // /old/folder.
    EXPECT_EQ((f.dir.path() / "susp").string(), screen.suspensionPath(0));

    screen.setSuspensionPath(1, "/kept");
    // No choice, an empty string and a missing file each show the same message and leave the
    // stored path as it was; with the first browse that makes four file choices.
    for (std::optional<std::string> choice :
         {std::optional<std::string>{}, std::optional<std::string>{""},
          std::optional<std::string>{(f.dir.path() / "gone.exe").string()}}) {
        f.dialogs.nextFile = choice;
        f.dialogs.script.expectExactly("Unable to locate this Suspension Program on your system.");
        EXPECT_FALSE(screen.browse(1));
        EXPECT_EQ("/kept", screen.suspensionPath(1));
    }
    EXPECT_EQ(4, f.dialogs.fileChoices);
}

TEST(PreferencesScreen, ScreensOfLaterWorkSayTheyAreNotYetAvailableUntilLent) {
    ScreenFixture f;
    PreferencesScreen screen(f.ws);
    // While nothing is lent, both buttons show the not-available message.
    f.dialogs.script.expectExactly("Option not yet available")
        .expectExactly("Option not yet available");
    screen.help();
    screen.setGraphColours();
    // Once the opener lends the graphs' colour screen, the button opens it.
    int opened = 0;
    screen.graphColours = [&opened] { ++opened; };
    screen.setGraphColours();
    EXPECT_EQ(1, opened);
}

TEST(PreferencesScreen, TextsAreHeldToTheirFieldLengths) {
    ScreenFixture f;
    PreferencesScreen screen(f.ws);
    screen.setCustomerWord("Customers123");
    EXPECT_EQ("Customer", screen.customerWord().substr(0, 8));
    // Customers123 is cut to nine characters, Customers.
    EXPECT_EQ(9u, screen.customerWord().size());
    // Characters, not bytes: nine accented letters fit.
    std::string accented;
    for (int i = 0; i < 12; ++i)
        accented += "\xC3\xA9";
    screen.setCustomerWord(accented);
    // Twelve two-byte é are cut to nine characters, which is 18 bytes, so the limit counts
    // characters rather than bytes.
    EXPECT_EQ(18u, screen.customerWord().size());
    screen.setHeadingLine(1, std::string(28, 'a') + "b");
    // Heading lines hold 28 characters, so the trailing b is dropped.
    EXPECT_EQ(std::string(28, 'a'), screen.headingLine(1));
}

TEST(PreferencesScreen, AnOkThatCannotSaveSaysSoAndStillTakesTheValues) {
    BrowsingDialogs dialogs;
    // A folder that does not exist makes the save fail.
    Workspace ws(ApplicationType::DragRacing, "/nonexistent/korvalog/folder", dialogs);
    PreferencesScreen screen(ws);
    screen.open();
    screen.select(2, 1);
    dialogs.script.expect("The Preferences could not be saved");
    // ok still returns true and keeps the values: position 2 at 1 gives historyLength 50.
    EXPECT_TRUE(screen.ok());
    EXPECT_EQ(50, ws.preferences.historyLength);
}

} // namespace
} // namespace kvl

namespace kvl {
namespace {

TEST(PreferencesScreen, EachDriveLetterHasItsFolderStoredWithTheProgramSettings) {
    testing::WorkspaceFixture f;
    int saved = 0;
    // Counts the calls so the test can see that ok saves the program settings once.
    f.ws.saveProgramSettings = [&saved] { ++saved; };
    PreferencesScreen screen(f.ws);
    screen.open();
    // The folder shown and browsed follows whichever drive letter is selected.
    screen.select(pref::FloppyDrive, 3); // D:
    // The fixture's dialogs answer this Removable Drive choice with /mnt/usb; the later choice for
    // E: gets no answer, so that browse returns false.
    f.dialogs.expectFile("Removable Drive", std::string("/mnt/usb"));
    ASSERT_TRUE(screen.browseDriveFolder());
    EXPECT_EQ("/mnt/usb", screen.driveFolder());
    screen.select(pref::FloppyDrive, 4); // E: has none of its own
    EXPECT_EQ("", screen.driveFolder());
    f.dialogs.expectFile("Removable Drive", std::nullopt);
    EXPECT_FALSE(screen.browseDriveFolder());
    EXPECT_EQ("", f.ws.library.driveFolders[3]); // nothing stored before OK
    // ok copies D:'s folder into driveFolders[3] and saves the program settings exactly once.
    ASSERT_TRUE(screen.ok());
    EXPECT_EQ("/mnt/usb", f.ws.library.driveFolders[3]);
    EXPECT_EQ(1, saved);

    PreferencesScreen cancelled(f.ws);
    cancelled.open();
    cancelled.select(pref::FloppyDrive, 3);
    cancelled.setDriveFolder("/elsewhere");
    // The folder a cancelled screen set for D: never reaches the library.
    cancelled.cancel();
    EXPECT_EQ("/mnt/usb", f.ws.library.driveFolders[3]);
}

TEST(PreferencesScreen, ThePortTableKeepsTheUsersDevicesOverTheMachinesPorts) {
    // No fixture clears KORVALOG_PORTS here, so the test saves, clears and restores it itself,
    // since a set variable overrides the user's choices.
    const char* variable = std::getenv("KORVALOG_PORTS");
    const std::optional<std::string> old =
        variable ? std::optional<std::string>(variable) : std::nullopt;
    ::unsetenv("KORVALOG_PORTS");
    ScreenFixture f;
    f.dialogs.script.allowAny();
    // A fixed machine table is handed to the screen, so the rows do not depend on the host's
    // ports.
    auto machine = [] {
        PortTable t;
        t.assign(1, "/dev/ttyUSB0");
        t.assign(2, "/dev/ttyS0");
        return t;
    };
    PreferencesScreen screen(f.ws);
    screen.machinePorts = machine;
    screen.open();
    auto rows = screen.portRows();
    // There are twenty rows, with row i for port i + 1; a port with no choice reads default, and
    // machineDevice is empty where the machine has no such port.
    ASSERT_EQ(20u, rows.size());
    EXPECT_EQ("default", rows[0].setting);
    EXPECT_EQ("/dev/ttyUSB0", rows[0].machineDevice);
    EXPECT_EQ("", rows[2].machineDevice);

    struct Case {
        int number;
        std::string typed;
        bool taken;
    };
    // Blanks around a device are trimmed and DEFAULT clears a choice; text containing ; or = is
    // refused, and port 21 lies past the rows.
    const Case cases[] = {
        {2, " /dev/pts/9 ", true},     {5, "/dev/ttyACM0", true}, {5, "DEFAULT", true},
        {3, "/dev/a;4=/dev/b", false}, {3, "/dev/a=b", false},    {21, "/dev/ttyS4", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.taken, screen.setPortSetting(c.number, c.typed)) << c.typed;
    EXPECT_EQ("/dev/pts/9", screen.portRows()[1].setting);
    EXPECT_EQ("default", screen.portRows()[4].setting);
    EXPECT_EQ("default", screen.portRows()[2].setting);

    EXPECT_TRUE(screen.ok());
    // Only ports whose setting is not default are written, so port 5's cleared choice leaves no
    // line.
    EXPECT_EQ("2=/dev/pts/9\n", testing::readBytes(f.dir.path() / kPortSettingsFile));
    EXPECT_EQ("/dev/ttyUSB0", f.ws.ports.deviceOf(1));
    EXPECT_EQ("/dev/pts/9", f.ws.ports.deviceOf(2));

    // Opened again, the screen shows what was kept; the environment still wins in the program.
    PreferencesScreen again(f.ws);
    again.machinePorts = machine;
    again.open();
    EXPECT_EQ("/dev/pts/9", again.portRows()[1].setting);
    ::setenv("KORVALOG_PORTS", "7=/dev/pts/3", 1);
    EXPECT_TRUE(again.ok());
    EXPECT_EQ("/dev/pts/3", f.ws.ports.deviceOf(7));
    EXPECT_EQ("", f.ws.ports.deviceOf(2));
    if (old)
        ::setenv("KORVALOG_PORTS", old->c_str(), 1);
    else
        ::unsetenv("KORVALOG_PORTS");
}

} // namespace
} // namespace kvl
