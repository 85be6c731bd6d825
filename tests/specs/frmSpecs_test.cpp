/*
 * Drives the spec screens' window on the track conditions screen through Qt Test. It checks the
 * title and frames for each application type, keyboard moves between entries, a refused number
 * that returns to its old value, caption clicks that show help, a calculating button, and layout
 * menus that reach a screen's hooks. Each test builds a fixture, then a screen, then a frmSpecs
 * over that screen, and ends with Back or the close box before reading the stored specs. Expected
 * dialogs are scripted before the action that raises them.
 */
#include "specs/screens/frmSpecs.hpp"

#include "library/config_file.hpp"
#include "specs/track_conditions.hpp"
#include "support/examples.hpp"
#include "support/workspace_fixture.hpp"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace kvl {
namespace {

using namespace test_spec;
using testing::WorkspaceFixture;
namespace fs = std::filesystem;

// An example test of the type opened on a program folder with the supplied texts and lists.
struct ExampleFixture : WorkspaceFixture {
    explicit ExampleFixture(const testing::TypedExample& example) : WorkspaceFixture(example.type) {
        for (const char* folder : {"TEXT", "COMBO"})
            fs::copy(fs::path(KORVALOG_DATA_DIR) / folder, home.path() / folder,
                     fs::copy_options::recursive);
        const std::string path = testing::copyExample(home.path(), example.name);
        EXPECT_TRUE(readConfigFile(ws, ConfigKind::Test, ReadPurpose::Open, path).ok());
    }
};

// Returns the named descendant widget, or null after a non-fatal failure that names it. Callers
// ASSERT the result before they use it, as in child<QComboBox>(view, "entry0").
template <typename W> W* child(QWidget& window, const QString& name) {
    W* widget = window.findChild<W*>(name);
    EXPECT_NE(nullptr, widget) << name.toStdString();
    return widget;
}

// Where a screenshot of each window is written when asked for, to be looked at.
void keepPicture(QWidget& window, const std::string& name) {
    if (const char* folder = std::getenv("KVL_SCREENSHOTS"))
        window.grab().save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

// Focus checks such as "the first entry has the focus" need the window to be active, so this waits
// for the window system to confirm it. Because ASSERT_TRUE sits in a void helper, a failed wait
// returns only from this helper and not from the calling test.
void activate(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// The Dyno type swaps the title and the weather frame's caption. It also has an "Engine and Dyno"
// frame instead of "Race Summary"; every other type has the reverse.
TEST(frmSpecs, ShowsTrackConditionsOfEachApplicationTypeInFrames) {
    for (const testing::TypedExample& example : testing::kExampleOfEachType) {
        SCOPED_TRACE(example.name);
        ExampleFixture f(example);
        TrackConditions screen(f.ws);
        frmSpecs view(screen.screen());
        activate(view);
        const bool dyno = example.type == ApplicationType::Dyno;
        EXPECT_EQ(dyno ? "Test Conditions" : "Track/Race Conditions",
                  view.windowTitle().toStdString());
        QStringList frames;
        for (QGroupBox* box : view.findChildren<QGroupBox*>())
            frames << box->title();
        EXPECT_TRUE(frames.contains(dyno ? "Weather Conditions" : "Track Weather Conditions"));
        EXPECT_TRUE(frames.contains("Help"));
        EXPECT_EQ(!dyno, frames.contains("Race Summary"));
        EXPECT_EQ(dyno, frames.contains("Engine and Dyno"));
        auto* method = child<QComboBox>(view, "entry0");
        ASSERT_TRUE(method);
        // At least six weather input methods must be offered in the first entry's list.
        EXPECT_GE(method->count(), 6);
        EXPECT_TRUE(method->hasFocus()) << "the first entry has the focus on opening";
        EXPECT_FALSE(child<QLabel>(view, "help")->text().isEmpty());
        EXPECT_FALSE(child<QLabel>(view, "entry5")->text().isEmpty()) << "density altitude";
        keepPicture(view, std::string("track_conditions_") + example.name);
        view.pressBack();
        EXPECT_TRUE(f.dialogs.done());
    }
}

// Return and the arrow keys move between entries. A temperature outside -40..140, such as 200,
// raises a warning and returns to 70. An in-range 80.25 is kept when focus moves away with Up, and
// after Back it is stored and the test is marked as changed.
TEST(frmSpecs, KeysMoveAndARefusedNumberComesBack) {
    ExampleFixture f(testing::kExampleOfEachType[0]);
    f.ws.current.testPath.clear(); // nothing is saved
    // The preset WeatherInput of "1" makes the combo start at index 1. It is still 1 after Down,
    // which shows that the arrow moved focus and did not change the choice.
    f.ws.current.setSpecValue(section::TestConditions, WeatherInput, "1");
    f.ws.current.setSpecValue(section::TestConditions, AirTemperature, "70");
    TrackConditions screen(f.ws);
    frmSpecs view(screen.screen());
    activate(view);
    auto* method = child<QComboBox>(view, "entry0");
    auto* temperature = child<QLineEdit>(view, "entry2");
    ASSERT_TRUE(method && temperature);

    QTest::keyClick(method, Qt::Key_Down);
    EXPECT_EQ(1, method->currentIndex()) << "the arrow moves on, it does not choose";
    EXPECT_TRUE(child<QLineEdit>(view, "entry1")->hasFocus());
    // focusWidget is entry1 at this point, and Return moves focus on to the temperature entry.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(temperature->hasFocus());
    QApplication::processEvents(); // the selection follows the edit's own focus handling
    EXPECT_EQ("Outside air temperature in degrees F.  p 51",
              child<QLabel>(view, "help")->text().toStdString());
    EXPECT_EQ("70", temperature->selectedText().toStdString()) << "selected on focus";

    temperature->selectAll();
    QTest::keyClicks(temperature, "200");
    // The warning is scripted before Return because the range check runs when the entry is left by
    // Return.
    f.dialogs.expectExactly(
        "Air Temperature, deg F you entered = 200.  Value must be between -40 and  140 .",
        Answer::Ok, "Warning");
    QTest::keyClick(temperature, Qt::Key_Return);
    EXPECT_EQ("70", temperature->text().toStdString());
    EXPECT_TRUE(temperature->hasFocus());

    temperature->selectAll();
    QTest::keyClicks(temperature, "80.25");
    QTest::keyClick(temperature, Qt::Key_Up);
    EXPECT_TRUE(child<QLineEdit>(view, "entry1")->hasFocus());
    view.pressBack();
    EXPECT_EQ("80.25", f.ws.current.specValue(section::TestConditions, AirTemperature));
    EXPECT_TRUE(f.ws.current.testChanged);
    EXPECT_TRUE(f.dialogs.done());
}

// Clicking caption4's label shows that row's help. button3 asks for relative humidity and, with
// the preset 60 °F and the answer 50, writes 42.1 into entry3. Closing the window then stores it
// the same way Back does.
TEST(frmSpecs, ClickingACaptionShowsItsHelpAndTheButtonCalculates) {
    ExampleFixture f(testing::kExampleOfEachType[0]);
    f.ws.current.testPath.clear();
    f.ws.current.setSpecValue(section::TestConditions, WeatherInput, "1");
    f.ws.current.setSpecValue(section::TestConditions, AirTemperature, "60");
    TrackConditions screen(f.ws);
    frmSpecs view(screen.screen());
    activate(view);
    QTest::mouseClick(child<QLabel>(view, "caption4"), Qt::LeftButton);
    EXPECT_EQ("Elevation of the track in feet above sea level.   p 50",
              child<QLabel>(view, "help")->text().toStdString());
    f.dialogs.expectInput("Relative Humidity in %", "50");
    QTest::mouseClick(child<QPushButton>(view, "button3"), Qt::LeftButton);
    EXPECT_EQ("42.1", child<QLineEdit>(view, "entry3")->text().toStdString());
    view.close();
    EXPECT_EQ("42.1", f.ws.current.specValue(section::TestConditions, HumidityOrDewPoint))
        << "the close box stores like Back";
    EXPECT_TRUE(f.dialogs.done());
}

// A custom layout's menu items become actions named "menu" followed by their id. Triggering one
// calls the hooks' menuChosen with that id, and the window must then show what the hook changed on
// the screen.
TEST(frmSpecs, LayoutMenusReachTheScreensHooks) {
    ExampleFixture f(testing::kExampleOfEachType[0]);
    struct Hooks : SpecScreenHooks {
        std::vector<int> chosen;
        void menuChosen(SpecScreen& s, int id) override {
            chosen.push_back(id);
            // The hook changes the screen's row, not the widget, so the window has to refresh
            // entry10 after the hook returns.
            s.setText(s.rowOf(SlipEt), "9.999");
        }
    } hooks;
    // layoutFor returns the drag racing layout by value, so the local copy's menus can be
    // replaced.
    SpecScreenLayout layout = TrackConditions::layoutFor(ApplicationType::DragRacing);
    // Each entry gives a menu caption, an item caption and the id passed to menuChosen. Here id 3
    // is triggered, and id 4 is only built.
    layout.menus = {{"&File", "Open &Example", 3}, {"&File", "&Save", 4}};
    SpecScreenOptions options;
    options.forNewTest = true;
    SpecScreen screen(f.ws, layout, options, &hooks);
    frmSpecs view(screen);
    auto* open = view.findChild<QAction*>("menu3");
    ASSERT_NE(nullptr, open);
    EXPECT_EQ("Open &Example", open->text().toStdString());
    open->trigger();
    EXPECT_EQ(std::vector<int>{3}, hooks.chosen);
    EXPECT_EQ("9.999", child<QLineEdit>(view, "entry10")->text().toStdString())
        << "the window shows what the command changed";
    view.pressBack();
}

} // namespace
} // namespace kvl
