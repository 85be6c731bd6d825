#pragma once
// `kvl library` lists the test library; `kvl find` lists the tests that pass the conditions of
// the "Filter Files" screen. Both print JSON.

#include "cli/options.hpp"
#include "library/history.hpp"
#include "library/workspace.hpp"

#include <iosfwd>
#include <string>
#include <vector>

namespace kvl {

struct FindQuery {
    TestFilter filter;
    std::string customer; // empty: every customer folder
    int conditionCount = 0;
    Join nextJoin = Join::And; // how the next condition joins those before it
};

// The options of `kvl find`, parsed into `query`; a spec's kind (from `layout`) decides its
// relations.
CommandSyntax findSyntax(FindQuery& query, const SpecLayout& layout);
CommandSyntax librarySyntax(bool& byDate);

// Parses up to three conditions joined by --and / --or:
//   --spec SECTION:NUMBER REL [VALUE [VALUE2]]   a spec (its kind decides the relations)
//   --date REL VALUE [VALUE2]                    the test date (as readTestDate reads it)
//   --comments REL [TEXT]                        the test comments
// and --customer NAME. Relations: text begins, contains, blank, notblank; number and date eq,
// ne, atmost, atleast, between; list choice is, isnot (the value is the list position).
bool parseFindArgs(const std::vector<std::string>& args, const SpecLayout& layout, FindQuery& query,
                   std::string& error);

std::string libraryJson(Workspace& ws, bool byDate);
std::string findJson(Workspace& ws, const FindQuery& query);

int runLibraryCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                      std::ostream& err);
int runFindCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err);

} // namespace kvl
