#include "app/program.hpp"
#include "app/screens/frmMain.hpp"
#include "app/start_options.hpp"
#include "testdata/config_file.hpp"

#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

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
