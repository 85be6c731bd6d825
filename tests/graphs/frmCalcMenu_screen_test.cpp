// The Calculation Menu on a small screen, in each application type and both modes, with an example
// test open and, in report mode, the saved settings panel shown.

#include "app/program_folder.hpp"
#include "graphs/screens/frmCalcMenu.hpp"
#include "library/library.hpp"

#include "support/examples.hpp"
#include "support/window_fit_checks.hpp"
#include "support/workspace_fixture.hpp"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

namespace kvl {
namespace {

TEST(frmCalcMenuOnASmallScreen, FitsWithEveryButtonWhole) {
    for (const testing::TypedExample& c : testing::kExampleOfEachType) {
        for (CalcMenuMode mode : {CalcMenuMode::Graph, CalcMenuMode::Report}) {
            SCOPED_TRACE(std::string(c.name) +
                         (mode == CalcMenuMode::Graph ? " graph" : " report"));
            testing::WorkspaceFixture f(c.type);
            f.dialogs.allowAny();
            std::string error;
            ASSERT_TRUE(seedProgramFolder(f.home.path(), KORVALOG_DATA_DIR, error)) << error;
            openTestFile(f.ws, testing::copyExample(f.home.path(), c.name), "x");
            GraphSettings graph;
            ReportSettings report;
            frmCalcMenu menu(f.ws, mode, graph, report, {}, {});
            if (auto* formats = menu.findChild<QPushButton*>("formats")) formats->click();
            menu.show();
            QApplication::processEvents();
            testing::expectFitsScreen(menu);
        }
    }
}

} // namespace
} // namespace kvl
