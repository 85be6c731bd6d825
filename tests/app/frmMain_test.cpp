#include "app/program.hpp"
#include "app/screens/frmHelp.hpp"
#include "app/screens/frmMain.hpp"
#include "app/start_options.hpp"
#include "testdata/config_file.hpp"
#include "testdata/screens/frmOpenTest.hpp"

#include "support/raw_fixtures.hpp"
#include "support/workspace_fixture.hpp"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace kvl {
namespace {

TEST(frmMain, TheCaptionNamesTheOpenTest) {
    testing::TempFolder home;
    testing::ScriptedDialogs dialogs;
    NoEventPump pump;
    auto clock = makeSystemClock();
    Program program(ApplicationType::DragRacing, home.path(), dialogs, pump, *clock);
    frmMain window(program);
    EXPECT_EQ(" Drag Race Korvalog v3.2   Orvanta   [  ]", window.windowTitle().toStdString());

    std::string path = home.file("Pass 12.CFG");
    ASSERT_TRUE(writeConfigFile(program.workspace, ConfigKind::Test, write_mode::ChosenPath, path));
    dialogs.expect("Lap File not found for:");
    ASSERT_TRUE(openTestAtStart(program, path));
    window.updateTitle();
    EXPECT_EQ(" Drag Race Korvalog v3.2   Orvanta   [ Pass 12.CFG ]",
              window.windowTitle().toStdString());
}

} // namespace
} // namespace kvl

namespace kvl {
namespace {

namespace fs = std::filesystem;

struct MainWindowHome {
    testing::TempFolder home;
    testing::ScriptedDialogs dialogs;
    NoEventPump pump;
    std::unique_ptr<Clock> clock = makeSystemClock();
    Program program{ApplicationType::DragRacing, home.path(), dialogs, pump, *clock};

    std::string makeTest(const std::string& customer, const std::string& base) {
        fs::path folder = home.path() / "kvldata" / customer;
        fs::create_directories(folder);
        testing::ScriptedDialogs quiet;
        Workspace other(ApplicationType::DragRacing, home.path(), quiet);
        other.current.testDate = "07/04/02";
        other.current.texts.testComments = base + " comments";
        std::string path = (folder / (base + ".CFG")).string();
        EXPECT_TRUE(writeConfigFile(other, ConfigKind::Test, write_mode::ChosenPath, path));
        DatHeaderV1 header = testing::firstGenHeader(100, false);
        testing::writeBytes(folder / (base + ".DAT"),
                            testing::firstGenFile(header, {{1}, {2}, {3}}));
        testing::writeBytes(folder / (base + ".LAP"), "1\r\n0.5,2.5,1,2,1,2,1,2\r\n");
        return path;
    }
};

TEST(frmMain, StartsOnAnExampleAndOpensAnotherTestFromTheLibrary) {
    MainWindowHome h;
    std::string example = h.makeTest("EXAMPLES", "Quarter Mile KV1");
    std::string other = h.makeTest("My-Tests", "Pass 7");
    frmMain window(h.program);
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
    EXPECT_EQ("Open from Floppy/CD Drive   (A:\\ Drive)",
              window.action(Command::OpenRemovable)->text().toStdString());
    EXPECT_EQ(QKeySequence("Ctrl+O"), window.action(Command::TestLibrary)->shortcut());

    // The library screen, as "Test Library" shows it.
    frmOpenTest library(h.program.workspace, false, &window);
    auto* customers = library.findChild<QListWidget*>("customers");
    auto* tests = library.findChild<QListWidget*>("tests");
    ASSERT_NE(nullptr, customers);
    ASSERT_NE(nullptr, tests);
    EXPECT_EQ("EXAMPLES", customers->currentItem()->text().toStdString());
    customers->setCurrentRow(1); // My-Tests
    ASSERT_EQ(1, tests->count());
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
    EXPECT_EQ(other, h.program.workspace.history[0].path);
    EXPECT_EQ(example, h.program.workspace.history[1].path);
    EXPECT_TRUE(fs::exists(h.home.path() / kConfigFileName));
}

TEST(frmMain, CancelToTheQuitQuestionKeepsTheWindowOpen) {
    MainWindowHome h;
    h.makeTest("EXAMPLES", "Ex");
    frmMain window(h.program);
    window.start();
    window.show();
    h.dialogs.expectExactly(kQuitQuestion, Answer::Cancel);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    h.dialogs.expectExactly(kNotYetAvailable);
    window.findChild<QPushButton*>(QString("button%1").arg(static_cast<int>(Command::Histograms)))
        ->click();
    h.dialogs.expectExactly(kQuitQuestion, Answer::Yes);
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(fs::exists(h.home.path() / kShutdownMarker));
}

} // namespace
} // namespace kvl

namespace kvl {
namespace {

TEST(frmHelp, PagesTurnWithinTheTopic) {
    testing::WorkspaceFixture f;
    std::filesystem::create_directories(f.home.path() / "TEXT");
    for (int page = 0; page <= 2; ++page)
        testing::writeBytes(f.home.path() / "TEXT" / ("helpmn" + std::to_string(page) + ".txt"),
                            "Main Screen " + std::to_string(page) + "\r\nPage text\r\n");
    frmHelp window(f.ws, help_topic::MainScreen);
    EXPECT_EQ("Main Screen 0", window.windowTitle().toStdString());
    for (int i = 0; i < 3; ++i)
        window.findChild<QPushButton*>("next")->click();
    EXPECT_EQ("Main Screen 2", window.windowTitle().toStdString());
    window.findChild<QPushButton*>("previous")->click();
    EXPECT_EQ("Main Screen 1", window.windowTitle().toStdString());
}

} // namespace
} // namespace kvl
