#pragma once
// The numbers behind a graph's axes: scale and tick step, label formats, pan and zoom, the fine
// grid and the size of the vertical title. Drawing itself goes through chart_area.hpp.

#include <functional>
#include <string>

namespace kvl {

struct AxisScale {
    double maximum = 0;
    double minimum = 0;
    // For an axis crossing 0: the steps from 0 to the end of the larger side.
    int divisions = 0;
    double step = 0;

    bool operator==(const AxisScale&) const = default;
};

// Whether a scale can be drawn: finite ends, the maximum above the minimum, a step.
bool usableScale(const AxisScale& scale);

// An axis for data from `dataMinimum` to `dataMaximum` whose ticks fall on round numbers, and on
// 0 when the axis crosses it.
AxisScale chooseAxisScale(double dataMinimum, double dataMaximum);

// Label formats, chosen by the axis range (maximum - minimum).
std::string yAxisLabelFormat(double range);
std::string xAxisLabelFormat(double range);

struct PanResult {
    AxisScale scale;
    bool refused = false; // the caller beeps; `scale` is the axis as it was
};

// Moves both ends by one step, `direction` +1 or -1.
PanResult panAxis(const AxisScale& axis, int direction);
AxisScale zoomOut(const AxisScale& axis);
AxisScale zoomIn(const AxisScale& axis);

// Parts each grid division is split into for the fine grid: 5, 3, 4 or 2.
int fineGridSplits(double divisionSize);

inline constexpr int kTitleStartSize = 170;
inline constexpr double kTitleWidthOnScreen = 980;
inline constexpr double kTitleWidthPrinted = 850;

// The font size at which the vertical axis title fits the chart's height; `widthAt` measures the
// title at a size, in the surface's units.
int verticalTitleSize(const std::function<double(int size)>& widthAt, bool printing);

} // namespace kvl
