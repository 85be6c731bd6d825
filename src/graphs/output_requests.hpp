#pragma once
// The calculation engine's requests for what the Calculation Menu stored: a graph of the graph
// settings, a report of the report settings, each with the data types of its plot-type list.

#include "calc/histogram.hpp"
#include "calc/output_table.hpp"
#include "graphs/calc_menu_screen.hpp"
#include "graphs/graph_settings.hpp"
#include "graphs/plot_types.hpp"

#include <optional>

namespace kvl {

// A plot-type entry as the engine's data type.
DataTypeChoice dataTypeOf(const PlotTypeEntry& entry);

// The first eight flagged positions of the list, as the engine's data types.
std::vector<DataTypeChoice> chosenDataTypes(const SelectionFlags& flags,
                                            const PlotTypeTable& types);

// An ordinary graph, or the time table a histogram counts (engine RPM for the RPM histograms,
// the chosen shock velocities for the others). Several laps are graphed one at a time: the run
// is the first of the lap list.
OutputRequest graphOutputRequest(const GraphSettings& settings, const PlotTypeTable& types);

HistogramSettings histogramSettingsOf(const GraphSettings& settings);

// A report, a segment time analysis or a lap summary, by the report type's name.
OutputRequest reportOutputRequest(const ReportRequest& report, const PlotTypeTable& types);

// Make Report's computation: the table of the report through the calculation engine, with the
// report plot-type list of the current test. The number of data columns prepared, or nothing
// when no output could be made (the user has been told why).
std::optional<int> computeReportTable(Workspace& ws, const ReportRequest& report,
                                      OutputTable& table);

} // namespace kvl
