#pragma once

#include "cli/options.hpp"
#include "library/config_file.hpp"
#include "library/workspace.hpp"

#include <iosfwd>
#include <string>
#include <vector>

namespace kvl {

// `kvl info TEST.cfg`: everything stored in a test, as JSON. The test must have been read into
// the workspace (its raw header and run table too); `read` is what the reading reported.
std::string testInfoJson(const Workspace& ws, const ConfigReadResult& read);

// The operand of `kvl info`.
CommandSyntax infoSyntax(std::string& path);

// `kvl info TEST.cfg`: reads the test with its raw header and run table and prints the JSON; the
// exit status.
int runInfoCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err);

} // namespace kvl
