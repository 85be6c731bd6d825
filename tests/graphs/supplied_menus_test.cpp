// The supplied menu definitions and plot-type lists carry the inputs at the places the graph and
// report menus rely on, in every application type.

#include "app/program_folder.hpp"
#include "graphs/calc_menu_screen.hpp"
#include "library/workspace.hpp"

#include "support/scripted_dialogs.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace kvl {
namespace {

// One program folder, seeded from the supplied data directory, is shared by every test in the
// suite and removed after they all finish.
class SuppliedMenus : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        home_ = std::make_unique<testing::TempFolder>();
        std::string error;
        // If seeding fails, the suite stops and shows the error text that seedProgramFolder filled
        // in.
        ASSERT_TRUE(seedProgramFolder(home_->path(), KORVALOG_DATA_DIR, error)) << error;
    }
    static void TearDownTestSuite() { home_.reset(); }
    static std::unique_ptr<testing::TempFolder> home_;
};
std::unique_ptr<testing::TempFolder> SuppliedMenus::home_;

TEST_F(SuppliedMenus, InputsSitWhereTheMenusLookForThem) {
    struct Case {
        ApplicationType type;
        CalcMenuMode mode;
        int runInput;
        std::string runCaptionPart;
    };
    // Each case names the input that picks the run, lap or pull, and a word its caption must
    // contain; only the Dyno graph menu has it at input 2.
    const Case cases[] = {
        {ApplicationType::DragRacing, CalcMenuMode::Graph, 3, "Run"},
        {ApplicationType::RoadRacing, CalcMenuMode::Graph, 3, "Lap"},
        {ApplicationType::Dyno, CalcMenuMode::Graph, 2, "Pull"},
        {ApplicationType::DragRacing, CalcMenuMode::Report, 3, "Run"},
        {ApplicationType::RoadRacing, CalcMenuMode::Report, 3, "Lap"},
        {ApplicationType::Dyno, CalcMenuMode::Report, 3, "Run"},
    };
    for (const Case& c : cases) {
        testing::ScriptedDialogs dialogs; // any message fails
        Workspace ws(c.type, home_->path(), dialogs);
        // The current test gets two runs; the run input is then expected to offer three choices.
        ws.current.runs.runs.resize(2);
        GraphSettings graph;
        ReportSettings report;
        CalcMenuScreen menu(ws, c.mode, graph, report);
        bool isGraph = c.mode == CalcMenuMode::Graph;
        // Graph menus have seven inputs and report menus have eleven.
        ASSERT_EQ(isGraph ? 7 : 11, menu.fieldCount());
        EXPECT_NE(std::string::npos, menu.field(c.runInput)->caption.find(c.runCaptionPart));
        EXPECT_EQ(3u, menu.field(c.runInput)->choices.size());
        EXPECT_GT(menu.rows().size(), 10u);
        if (isGraph && c.type != ApplicationType::Dyno) {
            const auto& types = menu.field(1)->choices;
            ASSERT_GE(types.size(), 6u);
            // In the drag and road graph type lists, entry 4 must not mention shocks and entry 5
            // must be the shock velocity histogram.
            EXPECT_EQ(std::string::npos, types[4].find("Shock"));
            EXPECT_NE(std::string::npos, types[5].find("Shock Velocity Histogram"));
            // The shock histograms find shock velocities to draw.
            int shocks = 0;
            for (const SelectionRow& row : menu.rows())
                shocks += row.text.find("Shock Velocity") != std::string::npos;
            EXPECT_GE(shocks, 1);
        }
        if (!isGraph) {
            // Report menus show input 1 as a choice list, and input 9 begins with Yes; Segment
            // Time Analysis sits last for road racing and second for drag racing.
            EXPECT_TRUE(menu.field(1)->choiceList);
            EXPECT_EQ("Yes", menu.field(9)->choices.front());
            if (c.type == ApplicationType::RoadRacing) {
                EXPECT_EQ("Segment Time Analysis", menu.field(1)->choices.back());
            }
            if (c.type == ApplicationType::DragRacing) {
                EXPECT_EQ("Segment Time Analysis", menu.field(1)->choices[1]);
            }
        }
    }
}

} // namespace
} // namespace kvl
