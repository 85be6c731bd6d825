/*
 * Picks axis ends and tick steps so that ticks land on round multiples, with 0 on a tick when the
 * axis spans it. chooseAxisScale is the core: it scales huge ranges down by powers of ten, tries
 * each tick factor against the range, then re-chooses crossing axes from the longer side. Pan,
 * zoom-in and zoom-out all derive their new axes by calling it again or by shifting whole steps.
 * The remaining functions map ranges or sizes to label formats, fine-grid splits and a title font
 * size.
 */
#include "graphs/chart_scale.hpp"

#include <algorithm>
#include <cmath>

namespace kvl {

namespace {

// The largest whole number not above `value`.
double whole(double value) {
    return std::floor(value);
}

// Tick factors in order of preference.
constexpr double kStepFactors[] = {5, 10, 2.5, 2, 4, 8, 3, 6};
constexpr double kLargestRange = 100000;
// Ends computed as step multiples drift by rounding; this keeps an exact multiple where it is.
constexpr double kRounding = 1e-9;

AxisScale chooseBelowLargestRange(double dataMinimum, double dataMaximum) {
    double range = dataMaximum - dataMinimum;
    double sign = range < 0 ? -1 : 1;
    double size = std::abs(range);
    int power = 0;
    // power is the smallest exponent, up to 12, lifting the range to at least 100000, so unit is
    // the power of ten with the range's leading digits in its tens: a range of 37 gives power 4
    // and unit 1.
    while (power < 12 && std::pow(10.0, power) * size < kLargestRange)
        ++power;
    double unit = std::pow(10.0, 4 - power);

    // Only an empty range fits no factor: it gets a half unit, halved to a quarter below.
    double step = 0.5 * sign;
    int divisions = 0;
    double bestFraction = -1;
    // An exact fit wins at once; otherwise the factor whose count n has the largest fractional
    // part is kept, as rounding it up wastes the least room. For 0 to 37: factor 5 gives 7.4,
    // factor 10 gives 3.7 and is kept, with 4 divisions.
    for (double factor : kStepFactors) {
        double n = size / (factor * unit);
        if (n <= 2.5 || n >= 11.5) continue;
        double fraction = n - whole(n + 0.0001);
        if (std::abs(fraction) < 0.001) {
            step = factor * unit * sign;
            divisions = static_cast<int>(whole(n + 0.0001));
            break;
        }
        if (fraction > bestFraction) {
            bestFraction = fraction;
            step = factor * unit * sign;
            divisions = static_cast<int>(whole(n + 1.0001));
        }
    }

    if (divisions <= 1) divisions = 4;
    // Three to five divisions are too coarse, so they are doubled at half the step: 4 of 10
    // becomes 8 of 5, giving 0 to 40 for data 0 to 37.
    if (divisions >= 3 && divisions <= 5) {
        divisions *= 2;
        step /= 2;
    }
    double minimum = dataMinimum;
    if (minimum != 0) minimum = step * whole(minimum / step + 0.0001);
    double top = divisions * step + minimum;
    // Rounding the minimum down can leave the top short of the data, so one step is added.
    if (top < dataMaximum) {
        top += step;
        ++divisions;
    }
    return {top, minimum, divisions, step};
}

// Larger ranges are chosen as the same digits a power of ten down, so they too get 2.5 to 11.5
// divisions.
AxisScale chooseOnce(double dataMinimum, double dataMaximum) {
    double scale = 1;
    while (std::abs(dataMaximum - dataMinimum) / scale >= kLargestRange)
        scale *= 10;
    AxisScale axis = chooseBelowLargestRange(dataMinimum / scale, dataMaximum / scale);
    return {axis.maximum * scale, axis.minimum * scale, axis.divisions, axis.step * scale};
}

double nearestMultiple(double value, double step) {
    return step * whole(value / step + 0.5);
}

double multipleBelow(double value, double step) {
    return step * whole(value / step + kRounding);
}

} // namespace

AxisScale chooseAxisScale(double dataMinimum, double dataMaximum) {
    AxisScale first = chooseOnce(dataMinimum, dataMaximum);
    // An axis that does not cross 0 is used as first chosen.
    if (!(first.minimum < 0 && first.maximum > 0)) return first;

    // Chosen again from the larger side so that 0 falls on a tick.
    AxisScale axis;
    // Data -3 to 37 first gives -5 to 40; chosen again from 0 to 37 it gives 40 with step 5, and
    // the minimum becomes -5.
    if (std::abs(first.maximum) > std::abs(first.minimum)) {
        axis = chooseOnce(0, dataMaximum);
        axis.minimum = multipleBelow(first.minimum, axis.step);
    } else {
        axis = chooseOnce(dataMinimum, 0);
        axis.maximum = nearestMultiple(first.maximum, axis.step);
    }
    // Over 12 steps the step is doubled and both ends moved onto its multiples.
    if ((axis.maximum - axis.minimum) / axis.step > 12 + kRounding) {
        axis.step *= 2;
        axis.maximum = nearestMultiple(axis.maximum, axis.step);
        axis.minimum = axis.minimum > 0 ? nearestMultiple(axis.minimum, axis.step)
                                        : multipleBelow(axis.minimum, axis.step);
    }
    double longerSide = std::max(std::abs(axis.maximum), std::abs(axis.minimum));
    axis.divisions = static_cast<int>(whole(longerSide / std::abs(axis.step) + 0.5));
    return axis;
}

bool usableScale(const AxisScale& scale) {
    return scale.step != 0 && std::isfinite(scale.maximum) && std::isfinite(scale.minimum) &&
           scale.maximum > scale.minimum;
}

std::string yAxisLabelFormat(double range) {
    if (range < 0.01) return ".00000";
    if (range < 10) return ".000";
    if (range < 100) return ".00";
    if (range <= 1000) return "#####.0";
    return "####0";
}

std::string xAxisLabelFormat(double range) {
    if (range < 0.01) return ".00000";
    if (range < 0.1) return ".0000";
    if (range < 1) return ".000";
    if (range < 10) return ".00";
    if (range < 100) return ".0";
    return "#####0";
}

PanResult panAxis(const AxisScale& axis, int direction) {
    AxisScale moved = axis;
    moved.maximum += direction * axis.step;
    moved.minimum += direction * axis.step;
    // The chart counts the divisions of a crossing axis from its positive side.
    bool crossesZero = moved.minimum < 0 && moved.maximum > 0;
    // A pan is refused when the negative side would come out longer, since the chart counts
    // divisions only from the positive side.
    if (crossesZero && -moved.minimum - moved.maximum > kRounding * std::abs(axis.step))
        return {axis, true};
    double range = moved.maximum - moved.minimum;
    moved.divisions = std::max(1, static_cast<int>(whole(0.5 + range / axis.step)));
    return {moved, false};
}

AxisScale zoomOut(const AxisScale& axis) {
    return chooseAxisScale(axis.minimum - axis.step, axis.maximum + axis.step);
}

AxisScale zoomIn(const AxisScale& axis) {
    double range = axis.maximum - axis.minimum;
    double by = axis.step;
    // When moving both ends by a step would leave under a fifth of the range, they move by half a
    // step: range 10 with step 5 zooms in by 2.5.
    if (range - 2 * by < range / 5) by /= 2;
    return chooseAxisScale(axis.minimum + by, axis.maximum - by);
}

int fineGridSplits(double divisionSize) {
    double size = std::abs(divisionSize);
    if (size == 0 || !std::isfinite(size)) return 2;
    // The size is brought into 1 to 10 so that only its digits matter.
    while (size >= 10 * (1 - kRounding))
        size /= 10;
    while (size < 1 * (1 - kRounding))
        size *= 10;
    // The first split giving parts within 0.1 of whole numbers is used: 6 gives 3 parts of 2, and
    // 2.5 fits none and falls back to 2.
    for (int parts : {5, 3, 4, 2}) {
        double each = size / parts;
        if (std::abs(each - std::round(each)) <= 0.1) return parts;
    }
    return 2;
}

int verticalTitleSize(const std::function<double(int size)>& widthAt, bool printing) {
    constexpr int kShrink = 5;
    double limit = printing ? kTitleWidthPrinted : kTitleWidthOnScreen;
    int size = kTitleStartSize;
    // Stops at the smallest size rather than vanish.
    while (size > kShrink && widthAt(size) > limit)
        size -= kShrink;
    return size;
}

} // namespace kvl
