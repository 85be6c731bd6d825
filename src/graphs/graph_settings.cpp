/*
 * Reads and sets the 1-based plot-type selection flags, and pulls settings read back from a file
 * into range. Both the test and the setter ignore positions outside 1..100, and normalise clamps
 * each index field and the x axis to 0..32767 and forces every flag to 0 or 1.
 */
#include "graphs/graph_settings.hpp"

#include <algorithm>

namespace kvl {

bool isFlagged(const SelectionFlags& flags, int position) {
    return position >= 1 && position <= kSelectionFlags &&
           flags[static_cast<std::size_t>(position - 1)] != 0;
}

void setFlag(SelectionFlags& flags, int position, bool on) {
    if (position >= 1 && position <= kSelectionFlags)
        flags[static_cast<std::size_t>(position - 1)] = on ? 1 : 0;
}

std::array<int, kGraphedTypesLimit> firstFlagged(const SelectionFlags& flags, int& count) {
    std::array<int, kGraphedTypesLimit> positions{};
    count = 0;
    // The search stops after eight positions; count tells how many were found, and the remaining
    // entries stay zero.
    for (int p = 1; p <= kSelectionFlags && count < kGraphedTypesLimit; ++p)
        if (isFlagged(flags, p)) positions[static_cast<std::size_t>(count++)] = p;
    return positions;
}

void normaliseFlags(SelectionFlags& flags) {
    for (int& flag : flags)
        flag = flag != 0 ? 1 : 0;
}

void normalise(GraphSettings& s) {
    for (int* index :
         {&s.graphType, &s.runOrLap, &s.filtering, &s.histogramIncrement, &s.dynoChoice})
        *index = std::clamp(*index, 0, 32767);
    s.xAxis = static_cast<XAxis>(std::clamp(static_cast<int>(s.xAxis), 0, 32767));
    normaliseFlags(s.selected);
}

} // namespace kvl
