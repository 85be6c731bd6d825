#pragma once
// Colours and line styles of graph curves. Colours are indexes 0-15 into the standard palette.

#include "base/palette.hpp"

#include <array>

namespace kvl {

inline constexpr int kCurveColourEntries = 50;

enum class BackColour { Black = 0, Grey = 7, White = 15 };

using CurveColourTable = std::array<int, kCurveColourEntries>;

// The colours curves 1, 2, ... take in turn; none is the back colour or too close to it.
CurveColourTable curveColourTable(BackColour back);

// The colour of curve `curve` (from 1): from `userColours` when the user's colours are on
// (not null), else from the built table.
int curveColour(int curve, BackColour back, const CurveColourTable* userColours = nullptr);

// Axes, titles and legend frames.
int foregroundColour(BackColour back);

enum class LineWeight { Thin, Thick, Thicker, Thickest };
enum class DrawTarget { Screen, ColourPrint, BlackAndWhitePrint };

inline constexpr int kLinePatterns = 5;

struct CurveLine {
    int thickness = 1;
    int pattern = 0;         // 0..4
    bool patternsOn = false; // only on paper without colour
    bool operator==(const CurveLine&) const = default;
};

// How curve `curve` (from 1) is drawn. Without colour, curves are told apart by pattern, which
// only shows on thin lines.
CurveLine curveLine(LineWeight weight, DrawTarget target, int curve);

} // namespace kvl
