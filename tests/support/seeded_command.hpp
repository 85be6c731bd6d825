#pragma once
// A kvl command run as a user runs it: on a program folder seeded with the supplied data.

#include "app/program_folder.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace kvl::testing {

struct CommandOutcome {
    int status = 0;
    std::string out, err;
};

// `command` is a runXCommand(ws, args, out, err).
template <typename Command>
CommandOutcome runSeeded(WorkspaceFixture& f, Command command,
                         const std::vector<std::string>& args) {
    std::string seedError;
    EXPECT_TRUE(seedProgramFolder(f.home.path(), KORVALOG_DATA_DIR, seedError)) << seedError;
    std::ostringstream out, err;
    const int status = command(f.ws, args, out, err);
    return {status, out.str(), err.str()};
}

} // namespace kvl::testing
