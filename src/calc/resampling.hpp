#pragma once
// Bringing computed traces onto a table's x axis: a time grid, RPM bins, or the report rows of an
// x range, with the graph's filtering. A -99 sample (no reading) never enters an average.

#include "calc/run_samples.hpp"

#include <span>
#include <vector>

namespace kvl {

// The width (s) of the moving mean of each filtering level: none, light, medium, heavy. Light
// takes out single-sample pulse jitter at the usual 100 to 200 samples per second, medium the
// ripple of a driveline, heavy leaves the trend of a pass.
double filterWidth(int level);

// The centred moving mean over `width` seconds (at least one sample each side when it is
// positive); a -99 sample stays -99 and is left out of its neighbours' means.
Series smoothed(const Series& s, double width);

struct TimeGrid {
    double start = 0, step = 0;
    int rows = 0;
    double at(int row) const { return start + step * row; }
};

// Rows from `start` to `end` at a whole number of `period`s, as fine as `maxRows` allows.
TimeGrid timeGrid(double start, double end, double period, int maxRows);

// The trace on the grid: each row the mean of the samples within half a step of its time, or,
// between the samples of a slower trace, the one last before it. Rows before the trace's first
// sample read 0. A switch state is taken as it is at the row's time, never averaged.
std::vector<double> onGrid(const Series& s, const TimeGrid& grid, bool switchState);
// The same from a trace that is no longer needed: a grid on exactly its samples takes its values
// without a copy.
std::vector<double> onGrid(Series&& s, const TimeGrid& grid, bool switchState);

// Rows of a report over x: row k covers x from first + k × increment − increment / 2 up to, not
// including, first + k × increment + increment / 2; a row without samples reads 0.
struct ReportRows {
    double first = 0, increment = 0;
    int rows = 0;
};

// The rows a report of [start, end] gets; start and end 0 take the range of `x`.
ReportRows reportRows(double start, double end, double increment, std::span<const double> x,
                      int maxRows);

// The average, maximum or minimum (averaging 1, 2, 3) of `values` per row, sample i falling at
// x[i]. A switch column takes the sample nearest the row's x.
std::vector<double> aggregateRows(std::span<const double> values, std::span<const double> x,
                                  const ReportRows& rows, int averaging, bool switchState);

} // namespace kvl
