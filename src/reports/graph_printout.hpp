#pragma once
// What the graph printout says about the graph drawn: the current test's heading, the printed
// options and, per overlay, its label, its test summary (the report's header blocks of that test
// and run) and its comment.

#include "platform/clock.hpp"
#include "reports/print_graph.hpp"

namespace kvl {

struct GraphData;
struct GraphViewSettings;
struct Workspace;

// The chart and legend pictures are left for the caller, who draws them.
GraphPrintout graphPrintoutFor(const Workspace& ws, const GraphData& data,
                               const GraphViewSettings& view, DateTime printed);

} // namespace kvl
