/*
 * Tests frmPreferences, the dialog that edits the workspace's preference lists, customer word and
 * com-port table. Each test builds a Workspace on an empty temp folder with scripted dialogs and
 * drives the screen through named child widgets. The checks cover what OK writes to the "pref",
 * "Pref2" and "KVPorts.txt" files. They also check that Cancel writes nothing while buttons such
 * as tipsOff act at once.
 */
#include "library/screens/frmPreferences.hpp"
#include "library/workspace.hpp"

#include "support/scripted_dialogs.hpp"
#include "support/temp_folder.hpp"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace kvl {
namespace {

using testing::ScriptedDialogs;
using testing::TempFolder;

// Looks up a widget by object name and records a non-fatal failure naming it when none is found.
// Callers that dereference the widget also ASSERT it.
template <typename T> T* child(QWidget& parent, const char* name) {
    T* widget = parent.findChild<T*>(name);
    EXPECT_NE(nullptr, widget) << name;
    return widget;
}

TEST(frmPreferences, OkStoresTheChangedListsInThePreferenceFiles) {
    TempFolder dir;
    // Seeds Pref2 before the screen opens. The screen reads this on opening, and the same seven
    // lines are expected back after OK.
    testing::writeBytes(dir.path() / "Pref2", " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n");
    ScriptedDialogs dialogs;
    Workspace ws(ApplicationType::DragRacing, dir.path(), dialogs);
    frmPreferences screen(ws);
    EXPECT_EQ("Preferences", screen.windowTitle().toStdString());
    EXPECT_EQ(0, child<QTabWidget>(screen, "tabs")->currentIndex());

    // Opening read the files: entry 26 shows "Yes".
    QComboBox* rpm = child<QComboBox>(screen, "list26");
    ASSERT_NE(nullptr, rpm);
    // The list shows "Yes" from the seeded file, and its combo box refuses typed text.
    EXPECT_EQ("Yes", rpm->currentText().toStdString());
    EXPECT_FALSE(rpm->isEditable());
    // Some entries get no widget at all for a drag-racing workspace.
    EXPECT_EQ(nullptr, screen.findChild<QComboBox*>("list34")); // not offered in drag racing

    QComboBox* history = child<QComboBox>(screen, "list2");
    ASSERT_NE(nullptr, history);
    // Index 3 of list 2 becomes historyLength 100 in the workspace and " 3 " as the fifth line of
    // pref.
    history->setCurrentIndex(3);
    child<QLineEdit>(screen, "customerWord")->setText("Shop");
    child<QPushButton>(screen, "ok")->click();

    EXPECT_EQ(QDialog::Accepted, screen.result());
    EXPECT_EQ(100, ws.preferences.historyLength);
    std::string pref = testing::readBytes(dir.path() / "pref");
    // pref must start with two empty lines and then the list values, with the customer word "Shop"
    // on its own line further on.
    EXPECT_EQ(0u, pref.find("\r\n\r\n 0 \r\n 0 \r\n 3 \r\n"));
    EXPECT_NE(std::string::npos, pref.find("\r\nShop\r\n"));
    std::string pref2 = testing::readBytes(dir.path() / "Pref2");
    EXPECT_EQ(0u, pref2.find(" 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n"));
}

TEST(frmPreferences, CancelStoresNothingButTheHelpTipButtonsActAtOnce) {
    TempFolder dir;
    ScriptedDialogs dialogs;
    Workspace ws(ApplicationType::DragRacing, dir.path(), dialogs);
    // Every message flag starts at 1, so the change to flag 39 below comes only from the tipsOff
    // button.
    ws.messageFlags.fill(1);
    frmPreferences screen(ws);
    child<QComboBox>(screen, "list2")->setCurrentIndex(2);
    // tipsOff confirms at once and sets the flags, even though Cancel follows.
    dialogs.expectExactly("All Info Tips have been turned Off.");
    child<QPushButton>(screen, "tipsOff")->click();
    child<QPushButton>(screen, "cancel")->click();

    // After Cancel, the default history length of 25 and preference 2's value of 0 stay, and
    // neither preference file is created.
    EXPECT_EQ(QDialog::Rejected, screen.result());
    EXPECT_EQ(25, ws.preferences.historyLength);
    EXPECT_EQ(0, ws.preferences[2]);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "pref"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "pref2"));
    EXPECT_EQ(2, ws.messageFlags[39]);
}

TEST(frmPreferences, ThePortTableIsEditedInItsOwnTab) {
    TempFolder dir;
    ScriptedDialogs dialogs;
    Workspace ws(ApplicationType::DragRacing, dir.path(), dialogs);
    frmPreferences screen(ws);
    auto* tabs = child<QTabWidget>(screen, "tabs");
    EXPECT_EQ("Com Ports", tabs->tabText(tabs->count() - 1).toStdString());
    auto* ports = child<QTableWidget>(screen, "ports");
    // The port table has 20 rows, and rows with no setting show "default".
    ASSERT_EQ(20, ports->rowCount());
    EXPECT_EQ("default", ports->item(3, 0)->text().toStdString());

    ports->item(3, 0)->setText("/dev/pts/9");
    // The refusal message cites /dev/ttyUSB0 as an example. A name containing "=" is refused
    // because "=" separates port number and device in KVPorts.txt.
    dialogs.expect("/dev/ttyUSB0");
    ports->item(4, 0)->setText("/dev/x=y"); // refused: the cell shows the old setting again
    EXPECT_EQ("default", ports->item(4, 0)->text().toStdString());
    child<QPushButton>(screen, "ok")->click();
    EXPECT_TRUE(dialogs.done());
    // Only the changed row is stored. Table row 3 is written as port 4, giving "4=/dev/pts/9".
    EXPECT_EQ("4=/dev/pts/9\n", testing::readBytes(dir.path() / "KVPorts.txt"));
}

} // namespace
} // namespace kvl
