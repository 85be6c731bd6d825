#pragma once
// `kvl codes`: what `kvl table` takes as data types, by quantity code and by plot-type position.

#include "cli/options.hpp"
#include "formats/application_type.hpp"
#include "library/workspace.hpp"

#include <iosfwd>
#include <string>
#include <vector>

namespace kvl {

struct CodesQuery {
    std::string path; // a test whose plot-type positions are listed too; empty for none
    bool json = false;
};

CommandSyntax codesSyntax(CodesQuery& query);

// The quantity codes of the application type, one a line with their units, and what a code of 0
// or below means.
std::string quantityCodesText(ApplicationType type, int torqueUnitsPreference);

// `kvl codes [TEST.cfg] [--json]`: the quantity codes, and with a test the data types of its
// graph and report lists by position; the exit status.
int runCodesCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err);

} // namespace kvl
