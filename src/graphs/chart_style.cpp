#include "graphs/chart_style.hpp"

#include <span>

namespace kvl {

namespace {

// Bright colours first, as they read best; black and dark grey vanish on black.
constexpr int kOnBlack[] = {9, 10, 11, 12, 13, 14, 15, 1, 2, 3, 4, 5, 6, 7};
// Light grey and white vanish on a light back colour; black is left to the axes.
constexpr int kOnLight[] = {9, 10, 11, 12, 13, 14, 1, 2, 3, 4, 5, 6, 8};

int entryIndex(int curve) {
    int index = (curve - 1) % kCurveColourEntries;
    return index < 0 ? index + kCurveColourEntries : index;
}

} // namespace

CurveColourTable curveColourTable(BackColour back) {
    std::span<const int> cycle =
        back == BackColour::Black ? std::span<const int>(kOnBlack) : std::span<const int>(kOnLight);
    CurveColourTable table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = cycle[i % cycle.size()];
    return table;
}

int curveColour(int curve, BackColour back, const CurveColourTable* userColours) {
    auto index = static_cast<std::size_t>(entryIndex(curve));
    if (userColours) return (*userColours)[index];
    return curveColourTable(back)[index];
}

int foregroundColour(BackColour back) {
    return back == BackColour::Black ? 15 : 0;
}

CurveLine curveLine(LineWeight weight, DrawTarget target, int curve) {
    int pattern = ((curve - 1) % kLinePatterns + kLinePatterns) % kLinePatterns;
    if (target == DrawTarget::BlackAndWhitePrint) return {1, pattern, true};
    switch (weight) {
    case LineWeight::Thin:
        return {1, pattern, false};
    case LineWeight::Thick:
        return {2, pattern, false};
    case LineWeight::Thicker:
        return {4, pattern, false};
    case LineWeight::Thickest:
        return {6, pattern, false};
    }
    return {1, pattern, false};
}

} // namespace kvl
