#pragma once
// The main screen's result grid: the selected run or lap at the main screen's increment and
// filtering ("Point", "Seconds", "Engine RPM", "Vehicle MPH"; in the Dyno type torque and power
// against RPM), and its small graph.

#include "graphs/chart_area.hpp"

#include <optional>
#include <string>
#include <vector>

namespace kvl {

struct Workspace;

struct RunResults {
    std::vector<std::string> headings; // "Point", the x column's, then the data columns'
    std::vector<std::string> formats;  // of the x column and the data columns
    // The x column, then the data columns, per row; NaN where there is no reading.
    std::vector<std::vector<double>> columns;
    int curves = 1; // data columns the small graph draws
    int rowCount() const { return columns.empty() ? 0 : static_cast<int>(columns[0].size()); }
    // The row's texts under the headings, the point numbered from 1.
    std::vector<std::string> row(int row) const;
};

// The run (or lap) `run` (from 1) of the open test; nothing when there is no open test or no
// output could be made. Worked out quietly on a copy of the test: the main screen shows it
// beside the summary at every refresh, and a test the calculations refuse says so when the user
// asks for a graph or a report.
std::optional<RunResults> runResults(const Workspace& ws, int run);

// The small graph: data column i + 1 against the x column in colour i + 2 on white, with the
// standard grid, an automatic y axis and the x axis from the first to the last x value.
void drawSmallGraph(ChartArea& chart, const RunResults& results, bool thickLines);

} // namespace kvl
