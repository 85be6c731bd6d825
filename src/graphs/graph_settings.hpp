#pragma once
// What the user last asked to graph, kept while the program runs and in the program
// configuration file, so the Calculation Menu reopens with the previous choices.

#include "calc/x_axis.hpp"

#include <array>
#include <string>

namespace kvl {

inline constexpr int kSelectionFlags = 100;
inline constexpr int kGraphedTypesLimit = 8;

// One flag per plot-type position 1..100 (index position - 1); 1 = selected.
using SelectionFlags = std::array<int, kSelectionFlags>;

bool isFlagged(const SelectionFlags& flags, int position);
void setFlag(SelectionFlags& flags, int position, bool on);
// Every flag 0 or 1, as a damaged file may hold anything.
void normaliseFlags(SelectionFlags& flags);

struct GraphSettings {
    int graphType = 0; // 0 an ordinary graph, 1..4 RPM histograms, 5 and above shock velocity
    XAxis xAxis = XAxis::Rpm;
    int runOrLap = 0; // index into the run/lap list, 0 = "All Data"
    int filtering = 0;
    int histogramIncrement = 0; // index into the increment list
    int histogramStart = 0;
    int histogramEnd = 0;
    // The Dyno graph menu's fourth input, kept so the menu reopens with it.
    int dynoChoice = 0;
    SelectionFlags selected{};
    std::string lapList; // such as "2, 3, 5"
    bool severalLaps = false;
    std::string formatName; // the graph format last used

    bool operator==(const GraphSettings&) const = default;
};

// The first `limit` flagged positions in list order: what a graph draws.
std::array<int, kGraphedTypesLimit> firstFlagged(const SelectionFlags& flags, int& count);

// Brings values read from a file back into their ranges (flags 0 or 1, indexes not negative).
void normalise(GraphSettings& settings);

} // namespace kvl
