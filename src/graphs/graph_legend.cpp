/*
 * Draws the graph legend as a column of framed groups of lines with a footer below, going down
 * from y = kTop, and finds which overlay's frame a y position falls in. drawLegend and
 * legendOverlayAt take sizes and frame positions from the same metricsOf and frameTops, so a y
 * position maps to the frame drawn there.
 */
#include "graphs/graph_legend.hpp"

#include <algorithm>

namespace kvl {
namespace {

constexpr int kFontSlot = 1;
constexpr double kLeft = 10, kRight = 990, kTop = 990;
constexpr double kTextLeft = 30;
constexpr double kSampleWidth = 100; // the line sample on black-and-white paper
// A label wider than the frame's inside is drawn smaller, down to this size.
constexpr double kLabelRoom = kRight - kTextLeft - 10;
constexpr int kSmallestLabelSize = 61;

struct Metrics {
    int size = 100;
    double spacing = 30;
};

Metrics metricsOf(const Legend& legend, const LegendStyle& style) {
    // Each frame counts as its lines plus two. Example: two frames of 10 lines give 24 entries, so
    // size 100 and spacing 30; a large window makes the spacing 22.5, and printing makes the size
    // 75.
    int entries = 0;
    for (const LegendFrame& frame : legend.frames)
        entries += 3 + static_cast<int>(frame.lines.size()) - 1;
    Metrics m = entries <= 28   ? Metrics{100, 30}
                : entries <= 36 ? Metrics{85, 25}
                                : Metrics{70, 20};
    if (style.largeWindow) m.spacing *= 0.75;
    if (style.printing) m.size = m.size * 3 / 4;
    return m;
}

// The top of each frame and, past the last, where the footer begins.
std::vector<double> frameTops(const Legend& legend, double spacing) {
    std::vector<double> tops;
    double y = kTop;
    for (const LegendFrame& frame : legend.frames) {
        tops.push_back(y);
        // Each frame takes its lines plus two spacings, one more than frameHeight, which leaves a
        // gap of one spacing below each frame.
        y -= (static_cast<double>(frame.lines.size()) + 2) * spacing;
    }
    tops.push_back(y);
    return tops;
}

double frameHeight(const LegendFrame& frame, double spacing) {
    return (static_cast<double>(frame.lines.size()) + 1) * spacing;
}

} // namespace

void drawLegend(const Legend& legend, DrawingSurface& surface, const LegendStyle& style) {
    const Metrics m = metricsOf(legend, style);
    const std::vector<double> tops = frameTops(legend, m.spacing);
    surface.setMode(DrawMode::Normal);
    surface.clear(legend.back);
    surface.loadFont(kFontSlot, m.size, 0);
    for (std::size_t f = 0; f < legend.frames.size(); ++f) {
        const LegendFrame& frame = legend.frames[f];
        const double top = tops[f];
        const double height = frameHeight(frame, m.spacing);
        // Example: three lines at top 990 with spacing 30 make a frame 120 tall, from 870 to 990;
        // the first text sits at 975, and the next frame starts at 840.
        surface.rectangle({kLeft, top - height}, kRight - kLeft, height, 1,
                          frame.highlighted ? kHighlightColour : legend.foreground);
        double y = top - m.spacing / 2;
        for (const LegendLine& line : frame.lines) {
            double x = kTextLeft;
            // A pattern sample is drawn only for a line tied to a curve that has a pattern, and
            // the text then moves right past it.
            if (style.patterns && line.curve >= 0 &&
                line.curve < static_cast<int>(style.curvePatterns.size())) {
                const double mid = y - m.spacing / 2;
                surface.line({x, mid}, {x + kSampleWidth, mid}, 1,
                             style.curvePatterns[static_cast<std::size_t>(line.curve)],
                             line.colour);
                x += kSampleWidth + 10;
            }
            int size = m.size;
            if (line.curve < 0) {
                // A long label shrinks rather than run out of its frame.
                while (size >= kSmallestLabelSize &&
                       surface.textWidth(kFontSlot, line.text) > kLabelRoom) {
                    size = size * 9 / 10;
                    surface.loadFont(kFontSlot, size, 0);
                }
            }
            surface.text(kFontSlot, {x, y}, line.text, line.colour);
            // The frame's size is reloaded so later lines do not inherit the shrunk font.
            if (size != m.size) surface.loadFont(kFontSlot, m.size, 0);
            y -= m.spacing;
        }
    }
    double y = tops.back() - m.spacing / 2;
    for (const std::string& text : legend.footer) {
        surface.text(kFontSlot, {kTextLeft, y}, text, legend.foreground);
        y -= m.spacing;
    }
}

int legendOverlayAt(const Legend& legend, const LegendStyle& style, double y) {
    const Metrics m = metricsOf(legend, style);
    const std::vector<double> tops = frameTops(legend, m.spacing);
    for (std::size_t f = 0; f < legend.frames.size(); ++f)
        if (y <= tops[f] && y >= tops[f] - frameHeight(legend.frames[f], m.spacing))
            return legend.frames[f].overlay;
    // Gaps between frames and the footer belong to no overlay.
    return -1;
}

} // namespace kvl
