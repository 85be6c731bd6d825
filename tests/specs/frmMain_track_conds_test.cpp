// "Track Conds" as the main screen opens it, on an example drag pass.

#include "app/program_folder.hpp"
#include "app/screens/frmMain.hpp"
#include "app/startup.hpp"
#include "specs/screens/frmSpecs.hpp"

#include "support/examples.hpp"
#include "support/modal_steps.hpp"
#include "support/program_fixture.hpp"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace kvl {
namespace {

using namespace test_spec;

// Opens the quarter-mile example through the main screen's Track Conds command and changes the ET
// there. It checks that the ET is stored, copied into the race details, and that the test is saved
// on back.
TEST(TrackCondsFromTheMainScreen, EditsStoreCopyTheSlipAndSave) {
    testing::ProgramFixture f;
    std::string error;
    ASSERT_TRUE(seedProgramFolder(f.home.path(), KORVALOG_DATA_DIR, error)) << error;
    const std::string path = testing::copyExample(f.home.path(), "KV1 Quarter Mile", "Pass");
    ASSERT_TRUE(openStartTest(f.program, path));
    frmMain window(f.program);
    window.setAskOnClose(false);
    f.ws.messageFlags.fill(2); // no introductions

    testing::ModalSteps steps;
    steps.on<frmSpecs>([](frmSpecs& view) {
        EXPECT_EQ("Track/Race Conditions", view.windowTitle().toStdString());
        // entry10 is the ET entry that SlipEt stores.
        auto* et = view.findChild<QLineEdit*>("entry10");
        ASSERT_NE(nullptr, et);
        et->setFocus();
        et->selectAll();
        et->insert("10.987"); // typed, as the edit reports it
        // The edit signal is raised by hand after the programmatic insert, so the screen receives
        // the change as an edit.
        emit et->textEdited(et->text());
        view.pressBack();
    });
    window.run(Command::TrackConds);
    EXPECT_TRUE(steps.done());
    const TestRecord& t = f.ws.current;
    EXPECT_EQ("10.987", t.specValue(section::TestConditions, SlipEt));
    EXPECT_EQ("10.987", t.specValue(section::RaceDetails, race_spec::SlipTimes + 4))
        << "the quarter-mile ET is copied into the race details";
    // testChanged is false, so back saved the test to its own path.
    EXPECT_FALSE(t.testChanged) << "saved to its own path";
    EXPECT_TRUE(f.dialogs.done());
}

} // namespace
} // namespace kvl
