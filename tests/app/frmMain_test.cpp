/*
 * Widget tests of the main window and the small screens it opens: the caption, starting on an
 * example and opening another test from the library, saving, the quit question, help pages, the
 * info tip, the built-in icon, the splash and the critical-problem screen. Most tests build a
 * program or workspace fixture in a temporary home and write test files there. They find widgets
 * by object name with findChild and drive them with clicks or text. The fixture's scripted dialogs
 * answer each expected message, and each expectation must be queued before the action that raises
 * it.
 */
#include "app/program.hpp"
#include "app/screens/frmCriticalProblem.hpp"
#include "app/screens/frmHelp.hpp"
#include "app/screens/frmInfoTip.hpp"
#include "app/screens/frmMain.hpp"
#include "app/screens/frmSplash.hpp"
#include "app/start_options.hpp"
#include "library/config_file.hpp"
#include "library/run_numbers.hpp"
#include "library/screens/frmOpenTest.hpp"

#include "support/program_fixture.hpp"
#include "support/raw_fixtures.hpp"
#include "support/workspace_fixture.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace kvl {
namespace {

// With no test open the caption ends in empty brackets. After a saved test is opened, the brackets
// hold its file name.
TEST(frmMain, TheCaptionNamesTheOpenTest) {
    testing::ProgramFixture f;
    frmMain window(f.program);
    EXPECT_EQ(" Drag Race Korvalog v3.2   Orvanta   [  ]", window.windowTitle().toStdString());

    std::string path = f.home.file("Pass 12.CFG");
    ASSERT_TRUE(writeConfigFile(f.ws, ConfigKind::Test, WriteMode::ChosenPath, path));
    // Only the .CFG is written and no .LAP, so opening the test reports the missing lap file. The
    // expectation is queued before the open so the scripted dialogs can answer it.
    f.dialogs.expect("Lap File not found for:");
    ASSERT_TRUE(openTestAtStart(f.program, path));
    // The caption is only recomputed when updateTitle is called, so the check after the open needs
    // this call.
    window.updateTitle();
    EXPECT_EQ(" Drag Race Korvalog v3.2   Orvanta   [ Pass 12.CFG ]",
              window.windowTitle().toStdString());
}

} // namespace
} // namespace kvl

namespace kvl {
namespace {

namespace fs = std::filesystem;

// The fixture writes complete tests (.CFG, .DAT and .LAP) into customer folders under kvldata, so
// the window and library screens have real files to list and open.
struct MainWindowHome : testing::ProgramFixture {

    // Returns the .CFG path. The three files share the base name in kvldata/<customer>, and the
    // folder is created if missing.
    std::string makeTest(const std::string& customer, const std::string& base) {
        fs::path folder = home.path() / "kvldata" / customer;
        fs::create_directories(folder);
        testing::ScriptedDialogs quiet;
        // The config is written through a separate drag-racing workspace with its own quiet
        // dialogs, so the fixture's program and its scripted expectations are untouched by the
        // write.
        Workspace other(ApplicationType::DragRacing, home.path(), quiet);
        other.current.testDate = "07/04/02";
        other.current.texts.testComments = base + " comments";
        std::string path = (folder / (base + ".CFG")).string();
        EXPECT_TRUE(writeConfigFile(other, ConfigKind::Test, WriteMode::ChosenPath, path));
        // The raw file holds a first-generation header and three records of one value each.
        DatHeaderV1 header = testing::firstGenHeader(100, false);
        testing::writeBytes(folder / (base + ".DAT"),
                            testing::firstGenFile(header, {{1}, {2}, {3}}));
        // The lap file holds a count of 1, then one run from 0.5 s to 2.5 s followed by six sample
        // numbers, with CRLF line ends.
        testing::writeBytes(folder / (base + ".LAP"), "1\r\n0.5,2.5,1,1,2,2,3,3\r\n");
        return path;
    }
};

TEST(frmMain, StartsOnAnExampleAndOpensAnotherTestFromTheLibrary) {
    MainWindowHome h;
    std::string example = h.makeTest("EXAMPLES", "Quarter Mile KV1");
    std::string other = h.makeTest("My-Tests", "Pass 7");
    frmMain window(h.program);
    // start opens the test under EXAMPLES, as the caption check shows, and fills the comments box
    // from it.
    window.start();
    EXPECT_EQ(" Drag Race Korvalog v3.2   Orvanta   [ Quarter Mile KV1.CFG ]",
              window.windowTitle().toStdString());
    auto* comments = window.findChild<QPlainTextEdit*>("comments");
    ASSERT_NE(nullptr, comments);
    EXPECT_EQ("Quarter Mile KV1 comments\n", comments->toPlainText().toStdString());
    comments->setPlainText("Line 1\nLine 2");
    EXPECT_EQ("Line 1\r\nLine 2", h.program.workspace.current.texts.testComments);
    auto* runs = window.findChild<QListWidget*>("runs");
    ASSERT_NE(nullptr, runs);
    EXPECT_EQ(1, runs->count());
    ASSERT_NE(nullptr, window.action(Command::OpenRemovable));
    // The removable-drive menu entry shows the first drive folder in its caption, but only after
    // refresh rebuilds the entries.
    h.program.workspace.library.driveFolders[0] = "/media/racer/USB";
    window.refresh();
    EXPECT_EQ("Open from Removable Drive   (/media/racer/USB)",
              window.action(Command::OpenRemovable)->text().toStdString());
    EXPECT_EQ(QKeySequence("Ctrl+O"), window.action(Command::TestLibrary)->shortcut());

    // The library screen, as "Test Library" shows it.
    frmOpenTest library(h.program.workspace, LibraryScreen::Mode::Open, &window);
    auto* customers = library.findChild<QListWidget*>("customers");
    auto* tests = library.findChild<QListWidget*>("tests");
    ASSERT_NE(nullptr, customers);
    ASSERT_NE(nullptr, tests);
    EXPECT_EQ("EXAMPLES", customers->currentItem()->text().toStdString());
    // Customers are listed with EXAMPLES current; row 1 is My-Tests.
    customers->setCurrentRow(1); // My-Tests
    ASSERT_EQ(1, tests->count());
    // Each test row is the file name and the test date, three spaces apart.
    EXPECT_EQ("Pass 7.CFG   07/04/02", tests->item(0)->text().toStdString());
    tests->setCurrentRow(0);
    EXPECT_NE(std::string::npos,
              library.findChild<QPlainTextEdit*>("preview")->toPlainText().toStdString().find(
                  "Pass 7 comments"));
    // The comments typed above are unsaved changes.
    h.dialogs.expect("Save your changes to Quarter Mile KV1.CFG ?", Answer::No);
    library.findChild<QPushButton*>("open")->click();
    EXPECT_EQ(QDialog::Accepted, library.result());
    window.refresh();
    EXPECT_EQ(" Drag Race Korvalog v3.2   Orvanta   [ Pass 7.CFG ]",
              window.windowTitle().toStdString());
    // The newly opened test heads the history, and the example moves down to the second place.
    EXPECT_EQ(other, h.program.workspace.history[0].path);
    EXPECT_EQ(example, h.program.workspace.history[1].path);
    // After switching tests, the program's config file exists in the home folder.
    EXPECT_TRUE(fs::exists(h.home.path() / kConfigFileName));
}

TEST(frmMain, SaveSaysInTheStatusBarWhetherItWroteTheTest) {
    MainWindowHome h;
    std::string example = h.makeTest("EXAMPLES", "Ex");
    frmMain window(h.program);
    window.start();
    const std::string before = testing::readBytes(example);
    window.action(Command::Save)->trigger();
    // With no changes, Save writes nothing: the status bar says so and the file's bytes stay
    // identical.
    EXPECT_EQ("No changes to save in Ex.CFG", window.statusBar()->currentMessage().toStdString());
    EXPECT_EQ(before, testing::readBytes(example));
    window.findChild<QPlainTextEdit*>("comments")->setPlainText("Hot track");
    window.action(Command::Save)->trigger();
    EXPECT_EQ("Saved Ex.CFG", window.statusBar()->currentMessage().toStdString());
    // The new comment is stored between CRLFs and directly followed by "-9999" in the .CFG text.
    EXPECT_NE(std::string::npos, testing::readBytes(example).find("\r\nHot track\r\n-9999"));
}

TEST(frmMain, CancelToTheQuitQuestionKeepsTheWindowOpen) {
    MainWindowHome h;
    h.makeTest("EXAMPLES", "Ex");
    frmMain window(h.program);
    window.start();
    window.show();
    // Cancel to the quit question makes close return false and leaves the window visible.
    h.dialogs.expectExactly(kQuitQuestion, Answer::Cancel);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    // A command button's object name is "button" plus the command's number. CurrentReadings only
    // shows the not-yet-available message.
    h.dialogs.expectExactly(kNotYetAvailable);
    window
        .findChild<QPushButton*>(
            QString("button%1").arg(static_cast<int>(Command::CurrentReadings)))
        ->click();
    // Answering Yes lets the window close and leaves the shutdown marker in the home folder.
    h.dialogs.expectExactly(kQuitQuestion, Answer::Yes);
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(fs::exists(h.home.path() / kShutdownMarker));
}

} // namespace
} // namespace kvl

namespace kvl {
namespace {

// The help pages are helpmn0 to helpmn2 under TEXT, and the window's title is each page's first
// line.
TEST(frmHelp, PagesTurnWithinTheTopic) {
    testing::WorkspaceFixture f;
    std::filesystem::create_directories(f.home.path() / "TEXT");
    for (int page = 0; page <= 2; ++page)
        testing::writeBytes(f.home.path() / "TEXT" / ("helpmn" + std::to_string(page) + ".txt"),
                            "Main Screen " + std::to_string(page) + "\r\nPage text\r\n");
    frmHelp window(f.ws, help_topic::MainScreen);
    EXPECT_EQ("Main Screen 0", window.windowTitle().toStdString());
    // Three clicks of Next from page 0 end on page 2, the last page, without wrapping to the
    // first.
    for (int i = 0; i < 3; ++i)
        window.findChild<QPushButton*>("next")->click();
    EXPECT_EQ("Main Screen 2", window.windowTitle().toStdString());
    window.findChild<QPushButton*>("previous")->click();
    EXPECT_EQ("Main Screen 1", window.windowTitle().toStdString());
}

} // namespace
} // namespace kvl

namespace kvl {
namespace {

TEST(frmInfoTip, OkAndNoSetTheFlagAndHelpExplains) {
    testing::WorkspaceFixture f;
    QtInfoTips tips;
    f.ws.infoTips = &tips;
    InfoTipText tip{"Look here.", "Help", false};
    // The window runs modally: answer it once it is up.
    auto answerWith = [](bool tick, const char* button) {
        // singleShot(0) fires once the event loop runs, which happens inside the modal wait of the
        // next showInfoTip. Each answer must therefore be armed before its showInfoTip call.
        QTimer::singleShot(0, [tick, button] {
            auto* window = qobject_cast<frmInfoTip*>(QApplication::activeModalWidget());
            ASSERT_NE(nullptr, window);
            EXPECT_EQ("Look here.", window->findChild<QLabel*>("text")->text().toStdString());
            window->findChild<QCheckBox*>("dontShow")->setChecked(tick);
            window->findChild<QPushButton*>(button)->click();
        });
    };
    answerWith(false, "ok");
    // OK without the tick returns true and sets the tip's flag to 1, closing it for this run only.
    EXPECT_EQ(std::optional<bool>(true), showInfoTip(f.ws, 7, tip));
    EXPECT_EQ(1, f.ws.messageFlags[7]);
    // Restarting the session tips clears the 1, so the tip shows again. Ticking the box and
    // pressing "no" then returns false and stores 2.
    restartSessionTips(f.ws);
    answerWith(true, "no");
    EXPECT_EQ(std::optional<bool>(false), showInfoTip(f.ws, 7, tip));
    EXPECT_EQ(2, f.ws.messageFlags[7]);

    // This window is constructed directly instead of shown modally, so Help can be clicked and the
    // answer read afterwards. Its flag stays 0.
    frmInfoTip window(f.ws, 8, tip);
    f.dialogs.expectExactly(InfoTip::kHelpText);
    window.findChild<QPushButton*>("help")->click();
    EXPECT_FALSE(window.answer().ok); // closed without "OK" counts as "No"
    EXPECT_EQ(0, f.ws.messageFlags[8]);
}

// The icon the windows carry is built into the program, not looked for beside it.
TEST(ProgramIcon, IsBuiltInAndDraws) {
    // The ":/" prefix is a Qt resource path, so the icon comes from the resources compiled into
    // the program.
    QIcon icon(":/korvalog.svg");
    EXPECT_FALSE(icon.pixmap(64, 64).isNull());
}

TEST(frmSplash, DisablesTheMainWindowUntilItCloses) {
    QWidget mainWindow;
    frmSplash splash(&mainWindow);
    bool finished = false;
    QObject::connect(&splash, &frmSplash::finished, [&finished] { finished = true; });
    EXPECT_EQ(SplashScreen::kProgramName,
              splash.findChild<QLabel*>("programName")->text().toStdString());
    EXPECT_EQ("Version 3.2", splash.findChild<QLabel*>("version")->text().toStdString());
    splash.start();
    EXPECT_FALSE(mainWindow.isEnabled());
    EXPECT_TRUE(splash.isVisible());
    // The splash sets an override cursor while it is up, and finish removes it along with
    // re-enabling the main window.
    EXPECT_NE(nullptr, QApplication::overrideCursor());
    splash.finish(); // what its timer does
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(nullptr, QApplication::overrideCursor());
    EXPECT_TRUE(finished);
}

TEST(frmCriticalProblem, ButtonsCancelStopAndPrint) {
    // The screen's logic takes a function that returns the text it judges. With this text it must
    // decide to show.
    CriticalProblemScreen logic([] { return std::string("2,333"); });
    ASSERT_TRUE(logic.shouldShow());
    QWidget* printed = nullptr;
    // The print callback receives the screen itself as the widget to print.
    frmCriticalProblem screen(logic, [&printed](QWidget& w) { printed = &w; });
    EXPECT_EQ(CriticalProblemScreen::kTitle, screen.windowTitle().toStdString());
    EXPECT_EQ(CriticalProblemScreen::text(),
              screen.findChild<QLabel*>("text")->text().toStdString());
    screen.findChild<QPushButton*>("print")->click();
    EXPECT_EQ(&screen, printed);
    screen.findChild<QPushButton*>("cancel")->click();
    EXPECT_EQ(CriticalProblemScreen::Outcome::Continue, screen.outcome());
    // An empty print callback is passed here, because only Stop is clicked on this screen.
    frmCriticalProblem stop(logic, {});
    stop.findChild<QPushButton*>("stop")->click();
    EXPECT_EQ(CriticalProblemScreen::Outcome::StopProgram, stop.outcome());
}

TEST(frmMain, TheNumberedTestsAreListedWithTheOpenTestSelected) {
    MainWindowHome h;
    std::string example = h.makeTest("EXAMPLES", "Quarter Mile KV1");
    Workspace& ws = h.program.workspace;
    // Three run records are added with the open test's path as the second, so they get Run Numbers
    // 1, 2 and 3.
    ws.current.testPath = h.home.file("kvldata/EXAMPLES/Other.CFG");
    ASSERT_EQ(1, addRunRecord(ws));
    ws.current.testPath = example;
    ASSERT_EQ(2, addRunRecord(ws));
    ws.current.testPath = h.home.file("kvldata/EXAMPLES/Third.CFG");
    ASSERT_EQ(3, addRunRecord(ws));
    frmMain window(h.program);
    window.start();
    auto* count = window.findChild<QLabel*>("numberedCount");
    auto* table = window.findChild<QTableWidget*>("numbered");
    ASSERT_NE(nullptr, count);
    ASSERT_NE(nullptr, table);
    EXPECT_EQ("3 Runs", count->text().toStdString());
    ASSERT_EQ(3, table->rowCount());
    // Rows run newest first. The path column shows the lower-cased folder and name without the
    // extension.
    EXPECT_EQ("/examples/third", table->item(0, 1)->text().toStdString());
    // Column 6 holds the Run Number.
    EXPECT_EQ("3", table->item(0, 6)->text().toStdString());
    // Row 1 is Run 2, the record of the test that is open, so the table selects it.
    EXPECT_EQ(1, table->currentRow()); // the open test
}

} // namespace
} // namespace kvl
