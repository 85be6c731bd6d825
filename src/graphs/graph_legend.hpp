#pragma once
// The Graph Screen's legend: a frame per overlay with its label and a line per curve in the
// curve's colour, and under them the x title, the cursor readouts and the statistic shown.

#include "graphs/chart_area.hpp"

#include <string>
#include <vector>

namespace kvl {

struct LegendLine {
    std::string text;
    int colour = 0;
    int curve = -1; // the curve whose line sample goes with it; -1 for none
};

struct LegendFrame {
    int overlay = 0;
    bool highlighted = false;
    std::vector<LegendLine> lines; // the label, then a line per data type
};

struct Legend {
    std::vector<LegendFrame> frames;
    std::vector<std::string> footer; // the x title, the cursor x readouts, the statistic
    int foreground = 0;
    int back = 0;
};

struct LegendStyle {
    bool printing = false;
    bool largeWindow = false; // the spacing shrinks by a quarter
    bool patterns = false;    // black-and-white paper: line samples in the curves' patterns
    std::vector<int> curvePatterns;
};

inline constexpr int kHighlightColour = 13;

// Draws the legend from the top of the surface; the frame of each overlay spans its lines.
void drawLegend(const Legend& legend, DrawingSurface& surface, const LegendStyle& style);

// The overlay whose frame holds the legend point `y` (surface units), or -1.
int legendOverlayAt(const Legend& legend, const LegendStyle& style, double y);

} // namespace kvl
