/*
 * Checks the codes command, which lists the quantity codes of an application type with their
 * units. Given a test, it also lists that test's graph and report positions as text or JSON. The
 * listing without a test must match the global usage text, and every positive code in the supplied
 * plot type tables must be a known quantity code.
 */
#include "cli/codes_command.hpp"

#include "app/program_folder.hpp"
#include "calc/quantity_list.hpp"
#include "cli/commands.hpp"
#include "graphs/plot_types.hpp"
#include "support/examples.hpp"
#include "support/seeded_command.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace kvl {
namespace {

using testing::WorkspaceFixture;

using Outcome = testing::CommandOutcome;

// runSeeded runs the command in the fixture's workspace and gathers its status and both output
// streams.
Outcome runCodes(WorkspaceFixture& f, const std::vector<std::string>& args) {
    return testing::runSeeded(f, runCodesCommand, args);
}

TEST(CodesCommand, ListsTheCodesOfTheApplicationTypeWithTheirUnits) {
    struct Case {
        ApplicationType type;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {ApplicationType::DragRacing,
         {"    1  Engine RPM (RPM)\n", "    5  Acceleration (g)\n", "    6  Torque (lb-ft)\n",
          "    8  Measured overall ratio\n", "   24  Fuel flow (lb/h)\n"}},
        // The dyno computes the engine's acceleration under code 5.
        {ApplicationType::Dyno,
         {"    2  Dyno wheel RPM (RPM)\n", "    5  Engine acceleration (RPM/s)\n"}},
    };
    // Code 5 means a different quantity per type, so each type gets its own fixture.
    for (const Case& c : cases) {
        WorkspaceFixture f(c.type);
        const Outcome o = runCodes(f, {});
        EXPECT_EQ(0, o.status) << o.err;
        // The same lines must appear in the global usage for the type, so the help and the command
        // cannot drift apart.
        const std::string help = globalUsage(c.type);
        for (const std::string& line : c.lines) {
            EXPECT_NE(std::string::npos, o.out.find(line)) << line << o.out;
            EXPECT_NE(std::string::npos, help.find(line)) << line << help;
        }
        // Without a test there are no positions to list.
        EXPECT_EQ(std::string::npos, o.out.find("(table --data)")) << "no test, no positions";
    }
}

TEST(CodesCommand, WithATestListsItsPositionsAsTextAndJson) {
    WorkspaceFixture f;
    // Any dialog raised while loading the example is accepted.
    f.dialogs.allowAny();
    const std::string cfg = testing::copyExample(f.home.path(), "KV2 Quarter Mile");
    Outcome o = runCodes(f, {cfg});
    ASSERT_EQ(0, o.status) << o.err;
    // Position 1 is the first line of the list, the logger's channels follow it.
    EXPECT_NE(std::string::npos, o.out.find("Graph data types of the test (table --data):\n"
                                            "    1  Engine RPM (code 1)\n"
                                            "    2  Driveshaft (code -1)\n"))
        << o.out;
    EXPECT_NE(std::string::npos, o.out.find("Report data types of the test")) << o.out;
    o = runCodes(f, {cfg, "--json"});
    ASSERT_EQ(0, o.status) << o.err;
    // The JSON names code 23 and position 2, with their fields in this order and nested indents.
    EXPECT_NE(std::string::npos, o.out.find("\"code\": 23,\n      \"name\": \"Brake specific"))
        << o.out;
    EXPECT_NE(std::string::npos,
              o.out.find("\"position\": 2,\n      \"shortName\": \"Driveshaft\""))
        << o.out;
}

TEST(CodesCommand, EveryCodeOfTheSuppliedPlotTypeListsIsListed) {
    for (const ApplicationType type :
         {ApplicationType::DragRacing, ApplicationType::RoadRacing, ApplicationType::Dyno}) {
        WorkspaceFixture f(type);
        // The command runs once before the tables are read; its outcome is not checked here.
        runCodes(f, {});
        for (const PlotListKind kind : {PlotListKind::Graph, PlotListKind::Report}) {
            const PlotTypeTable table = PLOTTYPES(f.ws, kind);
            ASSERT_GT(table.lastPosition, 1);
            for (const auto& entry : table.entries) {
                // Empty entries and codes of 0 or below are skipped, since a logger channel can
                // carry code -1.
                if (entry && entry->code > 0) {
                    EXPECT_TRUE(quantityCode(entry->code, type, 0)) << entry->longName;
                }
            }
        }
    }
}

} // namespace
} // namespace kvl
