// The Calculation Menu's window bound to its logic, on small menus written by the test.

#include "graphs/report_formats.hpp"
#include "graphs/screens/frmCalcMenu.hpp"

#include "graphs/menu_fixture.hpp"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace kvl {
namespace {

using testing::MenuFixture;

// Looks a child widget up by type and object name; a missing widget is recorded as a non-fatal
// failure naming it, and the test goes on with the null result.
template <typename T> T* child(QWidget& parent, const QString& name) {
    T* widget = parent.findChild<T*>(name);
    EXPECT_NE(nullptr, widget) << name.toStdString();
    return widget;
}

// Builds the menu on the MenuFixture's workspace and settings. The hooks count help requests in
// helps and record in printed the widget handed to print. Since members are built in declaration
// order, helps and printed are set before window is built.
struct MenuWindow : MenuFixture {
    explicit MenuWindow(ApplicationType type = ApplicationType::DragRacing,
                        CalcMenuMode mode = CalcMenuMode::Graph)
        : MenuFixture(type),
          window(ws, mode, graph, report, {},
                 {[this](QWidget*) { ++helps; }, [this](QWidget& w) { printed = &w; }}) {}
    int helps = 0;
    QWidget* printed = nullptr;
    frmCalcMenu window;
};

// Delivers a synthetic focus-out event, so the field acts as if the user had tabbed away, without
// needing real focus or a shown window.
void leave(QLineEdit& field) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&field, &out);
}

TEST(frmCalcMenu, NumberFieldsAreTidiedWhenLeftAndFollowTheEnabling) {
    MenuWindow m;
    auto* start = child<QLineEdit>(m.window, "input6");
    EXPECT_FALSE(start->isEnabled()); // an ordinary graph has no histogram range
    child<QComboBox>(m.window, "input1")->setCurrentIndex(1);
    ASSERT_TRUE(start->isEnabled());
    start->selectAll();
    start->insert(" 25000abc");
    // While the user types, the logic field holds the raw text as typed; nothing is tidied before
    // the field is left.
    EXPECT_EQ(" 25000abc", m.window.logic().field(6)->text);
    m.dialogs.expectExactly(
        "Histogram, Starting RPM you entered = 25000.  Value must be between  0 and  20000 .",
        Answer::Ok, "Warning");
    // Leaving the field runs the range check, which is answered by the expected warning. The text
    // is then cut to its leading number, and the out-of-range value stays rather than being
    // clamped.
    leave(*start);
    EXPECT_TRUE(m.dialogs.done());
    EXPECT_EQ("25000", start->text().toStdString());
}

TEST(frmCalcMenu, PickAddsTheLapListToTheRunList) {
    MenuWindow m(ApplicationType::RoadRacing);
    auto* laps = child<QComboBox>(m.window, "input3");
    m.dialogs.expectInput("Enter the run #s to be Graphed", "3, 0, 9, 2");
    child<QPushButton>(m.window, "pick")->click();
    // Of the four run numbers typed, only 3 and 2 are expected in the lap entry.
    EXPECT_EQ("Laps 3, 2", laps->currentText().toStdString());
    // After the pick adds its entry, the combo box must still have one item for each choice held
    // by the logic.
    EXPECT_EQ(m.window.logic().field(3)->choices.size(), static_cast<std::size_t>(laps->count()));
}

TEST(frmCalcMenu, SavedReportSettingsPanelSavesListsAndDeletes) {
    MenuWindow m(ApplicationType::DragRacing, CalcMenuMode::Report);
    auto* panel = child<QGroupBox>(m.window, "formatsPanel");
    // isVisibleTo is used because the menu window is never shown, so plain isVisible would be
    // false even for a panel that is open.
    EXPECT_FALSE(panel->isVisibleTo(&m.window));
    child<QPushButton>(m.window, "formats")->click();
    ASSERT_TRUE(panel->isVisibleTo(&m.window));
    auto* name = child<QLineEdit>(m.window, "formatName");
    EXPECT_EQ(static_cast<int>(kFormatNameLimit), name->maxLength());
    name->insert("Quarter");
    child<QPushButton>(m.window, "formatSave")->click();
    EXPECT_TRUE(std::filesystem::exists(reportFormatsFolder(m.ws) / "Quarter"));
    auto* names = child<QListWidget>(m.window, "formatNames");
    ASSERT_EQ(1, names->count());
    EXPECT_EQ("Quarter", names->item(0)->text().toStdString());

    m.dialogs.expectExactly("Do you want to permanently delete Quarter ?", Answer::Yes,
                            "Delete Format?");
    child<QPushButton>(m.window, "formatDelete")->click();
    EXPECT_FALSE(std::filesystem::exists(reportFormatsFolder(m.ws) / "Quarter"));
    // Once the deletion is confirmed, the list is emptied and the name field is cleared too.
    EXPECT_EQ(0, names->count());
    EXPECT_EQ("", name->text().toStdString());
    child<QPushButton>(m.window, "formatClose")->click();
    EXPECT_FALSE(panel->isVisibleTo(&m.window));
    EXPECT_TRUE(m.dialogs.done());
}

TEST(frmCalcMenu, HelpPrintAndTheRefusalsKeepTheMenuOpen) {
    MenuWindow m;
    EXPECT_EQ("Graph Settings", m.window.windowTitle().toStdString());
    // The graph mode has no saved settings button at all, and the note label starts hidden.
    EXPECT_EQ(nullptr, m.window.findChild<QPushButton*>("formats"));
    EXPECT_FALSE(child<QLabel>(m.window, "note")->isVisibleTo(&m.window));
    child<QPushButton>(m.window, "help")->click();
    EXPECT_EQ(1, m.helps);
    child<QPushButton>(m.window, "print")->click();
    EXPECT_EQ(&m.window, m.printed); // a picture of the menu window
    // All Data against RPM: refused, and the menu stays.
    m.dialogs.expect("To do an RPM or MPH graph, you must select a particular run");
    child<QComboBox>(m.window, "input3")->setCurrentIndex(0);
    child<QPushButton>(m.window, "action")->click();
    // Both the logic's closed state and the dialog result are checked, since either one would
    // close the menu.
    EXPECT_FALSE(m.window.logic().closed());
    EXPECT_NE(QDialog::Accepted, m.window.result());
    EXPECT_TRUE(m.dialogs.done());
}

} // namespace
} // namespace kvl
