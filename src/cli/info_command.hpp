#pragma once

#include "library/config_file.hpp"
#include "library/workspace.hpp"

#include <string>

namespace kvl {

// `kvl info TEST.cfg`: everything stored in a test, as JSON. The test must have been read into
// the workspace (its raw header and run table too); `read` is what the reading reported.
std::string testInfoJson(const Workspace& ws, const ConfigReadResult& read);

// Reads the test with its raw header and run table and prints the JSON; the exit status.
int runInfoCommand(Workspace& ws, const std::string& path, std::ostream& out);

} // namespace kvl
