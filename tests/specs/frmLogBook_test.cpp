// The log book's windows: opened from the main screen, the run number question that keeps the
// window open, and the record screens it leads to.

#include "app/program_folder.hpp"
#include "app/screens/frmMain.hpp"
#include "app/startup.hpp"
#include "specs/log_book_records.hpp"
#include "specs/screens/frmSpecs.hpp"
#include "specs/screens/spec_windows.hpp"

#include "support/examples.hpp"
#include "support/modal_steps.hpp"
#include "support/program_fixture.hpp"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace kvl {
namespace {

using namespace race_spec;

// An example drag pass on a seeded program folder, no introductions.
struct DragPass : testing::ProgramFixture {
    // Seeds the program folder from the supplied data, copies the quarter-mile example in as
    // "Pass", and opens it as the start test; a failure at any step is recorded but construction
    // goes on.
    DragPass() {
        std::string error;
        EXPECT_TRUE(seedProgramFolder(home.path(), KORVALOG_DATA_DIR, error)) << error;
        const std::string path = testing::copyExample(home.path(), "KV1 Quarter Mile", "Pass");
        EXPECT_TRUE(openStartTest(program, path));
        ws.messageFlags.fill(2);
    }
};

// Records a failure naming the widget when it is missing, but still returns null, so callers must
// check it before use.
template <typename W> W* child(QWidget& window, const QString& name) {
    W* widget = window.findChild<W*>(name);
    EXPECT_NE(nullptr, widget) << name.toStdString();
    return widget;
}

// Saves a PNG only when KVL_SCREENSHOTS is set; otherwise it does nothing.
void keepPicture(QWidget& window, const std::string& name) {
    if (const char* folder = std::getenv("KVL_SCREENSHOTS"))
        window.grab().save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

// Entries are named "entry" plus the spec number. Selecting all makes the keystrokes replace the
// old text, and Return commits it.
void typeInto(QWidget& window, int spec, const QString& text) {
    auto* edit = child<QLineEdit>(window, QString("entry%1").arg(spec));
    if (!edit) return;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

TEST(frmLogBook, OpensFromTheMainScreenAndStoresOnBack) {
    DragPass f;
    // A 1320 track length is a quarter mile, which is why the note label stays hidden below.
    f.ws.current.setSpecValue(section::TestConditions, test_spec::TrackLength, "1320");
    frmMain window(f.program);
    window.setAskOnClose(false);

    testing::ModalSteps steps;
    // The step runs when the log book's modal window opens and must close it itself by triggering
    // back.
    steps.on<frmSpecs>([](frmSpecs& view) {
        EXPECT_EQ("Drag Racing Log Book", view.windowTitle().toStdString());
        QStringList frames;
        for (QGroupBox* box : view.findChildren<QGroupBox*>())
            frames << box->title();
        for (const char* frame : {"Race", "Actual", "Korvalog Seg", "Results"})
            EXPECT_TRUE(frames.contains(frame)) << frame;
        auto* track = child<QComboBox>(view, "entry0");
        ASSERT_TRUE(track);
        EXPECT_TRUE(track->isEditable()) << "a new track can be typed";
        EXPECT_FALSE(child<QLabel>(view, "note")->isVisible()) << "a quarter-mile track";
        typeInto(view, QuarterMph, "120");
        // A quarter-mile mph and slip entry 4 together make the HP label show a value.
        typeInto(view, SlipTimes + 4, "11");
        EXPECT_FALSE(child<QLabel>(view, "entry50")->text().trimmed().isEmpty()) << "the HP";
        keepPicture(view, "log_book");
        view.findChild<QAction*>("back")->trigger();
    });
    window.run(Command::LogBook);
    EXPECT_TRUE(steps.done());
    const TestRecord& t = f.ws.current;
    EXPECT_EQ("120", t.specValue(section::RaceDetails, QuarterMph));
    // testChanged is false after back, so the test was saved to its path.
    EXPECT_FALSE(t.testChanged) << "saved to its own path";
    EXPECT_TRUE(f.dialogs.done());
}

TEST(frmLogBook, CancelledRunNumberChangeKeepsTheWindowOpen) {
    DragPass f;
    f.ws.current.setSpecValue(section::RaceDetails, LogBookRun, "4");
    testing::ModalSteps steps;
    steps.on<frmSpecs>([&](frmSpecs& view) {
        typeInto(view, LogBookRun, "5");
        // Cancel on the Run # question keeps the window open with 5 still shown. No then lets
        // Escape close it, and the stored run stays 4.
        f.dialogs.expect("You have changed the Run # from 4 to 5", Answer::Cancel);
        view.findChild<QAction*>("back")->trigger();
        EXPECT_TRUE(view.isVisible());
        EXPECT_EQ("5", child<QLineEdit>(view, "entry1")->text().toStdString());
        f.dialogs.expect("You have changed the Run # from 4 to 5", Answer::No);
        QTest::keyClick(&view, Qt::Key_Escape);
        EXPECT_FALSE(view.isVisible());
    });
    showLogBook(f.ws, {}, nullptr);
    EXPECT_TRUE(steps.done());
    EXPECT_EQ("4", f.ws.current.specValue(section::RaceDetails, LogBookRun));
    EXPECT_TRUE(f.dialogs.done());
}

TEST(frmLogBook, RecordsOpenFromTheLogBookAndTakeTitlesByRightClick) {
    DragPass f;
    testing::ModalSteps steps;
    const auto onRecords = [&](frmSpecs& records) {
        EXPECT_EQ("User Defined Records", records.windowTitle().toStdString());
        auto* caption = child<QLabel>(records, "caption2");
        ASSERT_TRUE(caption);
        f.dialogs.expectInput("Enter a title for this Data Record", "Fuel Pressure");
        emit caption->customContextMenuRequested({1, 1});
        EXPECT_EQ("Fuel Pressure", caption->text().toStdString());
        typeInto(records, 2, "7.5");
        keepPicture(records, "user_defined_records");
        records.pressBack();
    };
    steps.on<frmSpecs>([&](frmSpecs& view) {
        // A step's own timer does not fire inside it: the records open from the window's loop,
        // and their step is scripted only then, so it cannot act on the log book.
        QTimer::singleShot(0, &view, [&] {
            // Registered inside the timer, so the records step applies only to the window opened
            // by the button.
            steps.on<frmSpecs>(onRecords);
            child<QPushButton>(view, "button9")->click(); // 'See Records'
            view.pressBack();
        });
    });
    showLogBook(f.ws, {}, nullptr);
    EXPECT_TRUE(steps.done());
    // The typed value goes to UserRecords + 2, and the right-click title is saved as title 2 for
    // the user-defined records.
    EXPECT_EQ("7.5", f.ws.current.specValue(section::Records, record_spec::UserRecords + 2));
    EXPECT_EQ("Fuel Pressure", readRecordTitles(f.ws, RecordScreen::UserDefined)[2]);
    EXPECT_TRUE(f.dialogs.done());
}

TEST(frmLogBook, ClutchRecordsEditTheTireComments) {
    DragPass f;
    // Position 0 of ClutchConverter selects the clutch, so menu5 opens Clutch Records.
    f.ws.current.setSpecValue(section::Vehicle, vehicle_spec::ClutchConverter, "0");
    testing::ModalSteps steps;
    const auto onClutch = [&](frmSpecs& records) {
        EXPECT_EQ("Clutch Records", records.windowTitle().toStdString());
        EXPECT_EQ(2, child<QComboBox>(records, "entry14")->count()) << "the clutch's kind";
        auto* comments = child<QPlainTextEdit>(records, "tireComments");
        ASSERT_TRUE(comments);
        comments->setPlainText("Slicks at 7 psi");
        keepPicture(records, "clutch_records");
        records.pressBack();
    };
    steps.on<frmSpecs>([&](frmSpecs& view) {
        QTimer::singleShot(0, &view, [&] {
            steps.on<frmSpecs>(onClutch);
            view.findChild<QAction*>(QString("menu%1").arg(5))->trigger(); // "Clutch"
            view.pressBack();
        });
    });
    showLogBook(f.ws, {}, nullptr);
    EXPECT_TRUE(steps.done());
    // Comments typed on the clutch records land in the test's tire comments.
    EXPECT_EQ("Slicks at 7 psi", f.ws.current.texts.tireComments);
    EXPECT_TRUE(f.dialogs.done());
}

} // namespace
} // namespace kvl
