#pragma once
// The lists of data types a graph or a report can show. Their rows are supplied data (the
// plot-type files of the CALC folder); the test's own logger channels are put in front of them.

#include "formats/application_type.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvl {

struct Workspace;

// The kind numbers the callers pass: 4 builds the graph table, 3 the report table.
enum class PlotListKind { Report = 3, Graph = 4 };

inline constexpr int kPlotTypePositions = 60; // positions 1..60; the list shows 1..59
inline constexpr int kPlotTypeFileLines = 49;

struct PlotTypeEntry {
    std::string shortName; // legend text and column heading
    std::string longName;  // text of the selection list
    int multiplierExponent = 0;
    int code = 0; // calculated-quantity code, or -k for the data of channel-table row k + 1
    bool operator==(const PlotTypeEntry&) const = default;
};

// One line of a plot-type file: an entry, or a heading listed as it is.
struct PlotTypeLine {
    std::string text;
    std::optional<PlotTypeEntry> entry;
};

struct PlotTypeTable {
    // Index 0 unused so that list positions address the arrays directly. A position without an
    // entry (a heading, or past the end) has an empty optional.
    std::array<std::optional<PlotTypeEntry>, kPlotTypePositions + 1> entries{};
    std::array<std::string, kPlotTypePositions + 1> listText{};
    int lastPosition = 0;
};

// "CALC\EZPLOT.CLC" and its siblings, by mode and application type.
std::string plotTypeFile(ApplicationType type, PlotListKind kind);

// A line longer than 45 characters is an entry read by its columns; a shorter one is a heading.
PlotTypeLine parsePlotTypeLine(std::string_view line);

// The lines of a plot-type file up to a line containing "End", at most 49.
std::vector<PlotTypeLine> readPlotTypeLines(std::string bytes);

// PLOTTYPES: line 1 of the file, then the current test's channels 2..N (blank names become
// "Channel n", also in the test), then the file's other lines. The first failure is reported
// once with "PLOTTYPESEr: ".
PlotTypeTable PLOTTYPES(Workspace& ws, PlotListKind kind, int dynoType = 0,
                        bool powerAtRollers = false);

// The dyno type number of the current test's dyno specs, brought into -1..99.
int dynoTypeOf(const Workspace& ws);

// The list of the current test as its menus and graphs show it: with its dyno type and the
// preference for power at the rollers.
PlotTypeTable currentPlotTypes(Workspace& ws, PlotListKind kind);

} // namespace kvl
