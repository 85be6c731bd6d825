/*
 * Drives the Qt dialogs frmSaveTest, frmHistory and frmFilter the way a user would. Each test
 * finds child widgets by object name, edits or clicks them, and checks the dialog's result, grid
 * text or built filter. Message boxes are answered by queuing an expected text and answer on
 * f.dialogs before the click that raises them. The Views fixture writes real test files under the
 * workspace home, so the screens have tests to list and open.
 */
#include "library/screens/frmFilter.hpp"
#include "library/screens/frmHistory.hpp"
#include "library/screens/frmSaveTest.hpp"

#include "support/raw_fixtures.hpp"
#include "support/workspace_fixture.hpp"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace kvl {
namespace {

namespace fs = std::filesystem;

// Adds makeTest, which writes a complete test into kvldata/<customer>: a .CFG, a first-generation
// .DAT with three records, and a .LAP file. It returns the .CFG path.
struct Views : testing::WorkspaceFixture {
    std::string makeTest(const std::string& customer, const std::string& base) {
        fs::path folder = home.path() / "kvldata" / customer;
        fs::create_directories(folder);
        testing::ScriptedDialogs quiet;
        // A second Workspace with its own quiet dialogs writes the file, so setup leaves f.ws and
        // its scripted messages untouched.
        Workspace other(ApplicationType::DragRacing, home.path(), quiet);
        std::string path = (folder / (base + ".CFG")).string();
        EXPECT_TRUE(writeConfigFile(other, ConfigKind::Test, WriteMode::ChosenPath, path));
        DatHeaderV1 header = testing::firstGenHeader(100, false);
        testing::writeBytes(folder / (base + ".DAT"),
                            testing::firstGenFile(header, {{1}, {2}, {3}}));
        testing::writeBytes(folder / (base + ".LAP"), "0\r\n");
        return path;
    }
};

TEST(frmSaveTest, AnExistingNameIsReplacedOnlyAfterYes) {
    Views f;
    std::string mine = f.makeTest("My-Tests", "Mine");
    f.makeTest("My-Tests", "Taken");
    // The test must be open first, because the save screen starts from the open test's file name
    // and customer folder.
    ASSERT_EQ(OpenOutcome::Opened, openTestFile(f.ws, mine, "x"));
    frmSaveTest screen(f.ws, ConfigKind::Test);
    EXPECT_EQ("Save a Test File", screen.windowTitle().toStdString());
    auto* name = screen.findChild<QLineEdit*>("name");
    auto* customer = screen.findChild<QComboBox*>("customer");
    ASSERT_NE(nullptr, name);
    ASSERT_NE(nullptr, customer);
    EXPECT_EQ("Mine.CFG", name->text().toStdString());
    EXPECT_EQ("My-Tests", customer->currentText().toStdString());
    name->setText("Taken");
    // The first OK raises two messages in this order. "changed it to:" is answered Yes, so the
    // name becomes "Taken.CFG". "already exists" is answered No, so the dialog stays open with
    // result 0.
    f.dialogs.expect("changed it to:", Answer::Yes).expect("already exists", Answer::No);
    screen.findChild<QPushButton*>("ok")->click();
    EXPECT_EQ(0, screen.result());
    EXPECT_EQ("Taken.CFG", name->text().toStdString());
    // Answering Yes to the replace question accepts the dialog, and the target becomes the
    // existing file in the same customer folder.
    f.dialogs.expect("already exists", Answer::Yes);
    screen.findChild<QPushButton*>("ok")->click();
    EXPECT_EQ(QDialog::Accepted, screen.result());
    EXPECT_EQ((f.home.path() / "kvldata/My-Tests/Taken.CFG").string(), screen.logic().target());
}

TEST(frmHistory, GridMarksAndClearing) {
    Views f;
    // Tests are opened A, B, C, and the log lists the newest first, so row 0 is C and row 2 is A.
    for (const char* base : {"A", "B", "C"})
        ASSERT_EQ(OpenOutcome::Opened, openTestFile(f.ws, f.makeTest("Shop", base), "x"));
    frmHistory screen(f.ws, HistoryScreen::Purpose::Graph, "Main");
    auto* grid = screen.findChild<QTableWidget*>("grid");
    ASSERT_NE(nullptr, grid);
    EXPECT_EQ(3, grid->rowCount());
    EXPECT_EQ("Test File and Path", grid->horizontalHeaderItem(0)->text().toStdString());
    EXPECT_EQ("C", grid->item(0, HistoryScreen::Title)->text().toStdString());
    // Marking A's Select cell and B's Save cell shows the text each column uses for a set mark.
    screen.clickCell(2, HistoryScreen::Select);
    EXPECT_EQ("Yes", grid->item(2, HistoryScreen::Select)->text().toStdString());
    screen.clickCell(1, HistoryScreen::Save);
    EXPECT_EQ("Save", grid->item(1, HistoryScreen::Save)->text().toStdString());
    // "Print History" says it is not available until the program gives it its printing.
    QAction* print = screen.findChild<QAction*>("printHistory");
    ASSERT_NE(nullptr, print);
    // Until setPrinting is called, triggering the action only shows the not-available message.
    // Afterwards it passes the screen itself to the callback.
    f.dialogs.expectExactly(kNotYetAvailable);
    print->trigger();
    QWidget* printed = nullptr;
    screen.setPrinting([&printed](QWidget& w) { printed = &w; }, {});
    print->trigger();
    EXPECT_EQ(&screen, printed);
    // Clearing with Yes keeps only B, the one row marked Save, and the message reports that count
    // as 1.
    f.dialogs.expect("Clear out the History Log", Answer::Yes).expect("1 Tests were marked");
    screen.findChild<QAction*>("clear")->trigger();
    EXPECT_EQ(1, grid->rowCount());
    EXPECT_EQ("B", grid->item(0, HistoryScreen::Title)->text().toStdString());
}

TEST(frmFilter, ShowBuildsTheFilterAndTurnOffSaysSo) {
    Views f;
    frmFilter screen(f.ws);
    // Row 0's field starts on Test Comments, whose text field offers four relations. Index 1 with
    // "clutch" is then carried into the built filter.
    auto* relation = screen.findChild<QComboBox*>("relation0");
    ASSERT_NE(nullptr, relation);
    EXPECT_EQ(4, relation->count()); // text relations of "Test Comments"
    relation->setCurrentIndex(1);
    screen.findChild<QLineEdit*>("value0")->setText("clutch");
    screen.findChild<QPushButton*>("show")->click();
    EXPECT_EQ(QDialog::Accepted, screen.result());
    EXPECT_FALSE(screen.turnedOff());
    EXPECT_TRUE(screen.filter().active);
    EXPECT_EQ(1, screen.filter().conditions[0].relation);
    EXPECT_EQ("clutch", screen.filter().conditions[0].value1);

    // The second box is for "Between" only.
    frmFilter between(f.ws);
    // The second value box follows the chosen field and relation. It is enabled for Track Length
    // with Between and disabled again when a text field is chosen.
    auto* second = between.findChild<QLineEdit*>("secondValue0");
    ASSERT_NE(nullptr, second);
    EXPECT_FALSE(second->isEnabled());
    between.findChild<QComboBox*>("field0")->setCurrentText("Track Length");
    between.findChild<QComboBox*>("relation0")->setCurrentText("Between");
    EXPECT_TRUE(second->isEnabled());
    between.findChild<QComboBox*>("field0")->setCurrentText("Test Comments");
    EXPECT_FALSE(second->isEnabled());

    // A fresh screen closed with the off button reports turnedOff; the built filter is not checked
    // here.
    frmFilter off(f.ws);
    off.findChild<QPushButton*>("off")->click();
    EXPECT_TRUE(off.turnedOff());
}

} // namespace
} // namespace kvl
