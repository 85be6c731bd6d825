#pragma once

#include "cli/table_command.hpp"
#include "graphs/graph_export.hpp"
#include "graphs/graph_overlays.hpp"

#include <iosfwd>
#include <string>
#include <vector>

namespace kvl {

// What `kvl graph` was asked for: a table's request, tests laid over it and the picture.
struct GraphQuery {
    TableQuery table;
    std::vector<OverlayTest> overlays;
    GraphExport picture;
    int pictures = 0; // --png, --svg and --pdf given
    // The printout's (--pdf) test summaries and graph comment.
    bool summaries = false;
    std::string comment;
};

CommandSyntax graphSyntax(GraphQuery& query);

// `kvl graph`: the graph window's picture of the test, without a display; the exit status.
int runGraphCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err);

} // namespace kvl
