/*
 * Builds the best-segment table from per-lap segment times. Column 1 holds each segment's fastest
 * time of all laps, and the last row holds their sum as the ideal lap. Each lap then gets two
 * columns: its own times, then its loss against the best.
 */
#include "reports/report_segments.hpp"

#include "base/text.hpp"

#include <cmath>
#include <limits>

namespace kvl {

ReportGrid bestSegmentTable(const ReportGrid& laps) {
    // Row 0 of `laps` holds headings and column 0 the segment ends, so both counts drop by one and
    // stay at zero for an empty grid.
    const int segments = std::max(0, laps.rowCount() - 1);
    const int lapCount = std::max(0, laps.columnCount() - 1);
    ReportGrid out;
    out.resize(segments + 2, 2 + 2 * lapCount);
    out.setText(0, 0, "Segment");
    out.setText(0, 1, "Best");
    out.copyColumn(laps, 0, 1, segments, 0, 1);
    out.setText(segments + 1, 0, "Lap");

    ReportGrid::Numbers best;
    best.format = {"#######.000"};
    for (int s = 1; s <= segments; ++s) {
        double b = std::numeric_limits<double>::infinity();
        for (int lap = 1; lap <= lapCount; ++lap)
            if (const double t = laps.number(s, lap); !std::isnan(t)) b = std::min(b, t);
        // A segment with no reading on any lap keeps infinity and is stored as NaN, which the
        // ideal sum skips.
        best.values.push_back(std::isinf(b) ? std::nan("") : b);
    }
    double ideal = 0;
    for (double b : best.values)
        if (!std::isnan(b)) ideal += b;
    out.setText(segments + 1, 1, formatNumber(ideal, "######.000"));

    for (int lap = 1; lap <= lapCount; ++lap) {
        // Lap L takes columns 2L and 2L + 1, so 3 laps give 8 columns.
        const int column = 2 * lap;
        out.setText(0, column, laps.cell(0, lap));
        out.setText(0, column + 1, "Dif.");
        out.copyColumn(laps, lap, 1, segments, column, 1);
        ReportGrid::Numbers loss;
        loss.format = {"######.000"};
        for (int s = 1; s <= segments; ++s)
            loss.values.push_back(laps.number(s, lap) -
                                  best.values[static_cast<std::size_t>(s - 1)]);
        out.setNumbers(column + 1, std::move(loss));
    }
    // This is set last because the lap loop above still reads best.values.
    out.setNumbers(1, std::move(best));
    return out;
}

} // namespace kvl
