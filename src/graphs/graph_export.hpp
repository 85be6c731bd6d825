#pragma once
// The graph window's picture written to a file, without a display: for the command line and
// scripts. Defined with the Qt drawing (graphs/screens), so only a build with the windows has it.

#include "graphs/graph_overlays.hpp"

#include <string>

namespace kvl {

struct Workspace;
struct GraphSettings;
struct GraphViewSettings;

enum class PictureKind { Png, Svg, Pdf };

struct GraphExport {
    std::string path;
    PictureKind kind = PictureKind::Png;
    int width = 1600, height = 900; // pixels of a 96 dpi screen
};

// Builds the graph as the window does and writes its picture; `drawn` receives what was graphed.
// False when nothing was written: nothing could be drawn, a test could not be graphed, or the
// file could not be written.
bool exportGraph(Workspace& ws, GraphSettings& settings, GraphViewSettings& view,
                 const GraphExport& picture, GraphData& drawn);

} // namespace kvl
