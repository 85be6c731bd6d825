/*
 * Fits lap time against each summary column and rates how closely they move together.
 * correlateColumn gathers the rows where both lap time (column 1) and the column hold numbers. It
 * passes them to correlateWithLapTime, which computes r and the fitted line from sums about the
 * means. correlationReportText does this for every column from kFirstCorrelatedColumn on and
 * writes one line per column under fixed headings, followed by a fixed note on reading the sign.
 */
#include "reports/report_correlation.hpp"

#include "base/lines.hpp"
#include "base/text.hpp"

#include <cmath>

namespace kvl {

LapTimeCorrelation correlateWithLapTime(const std::vector<double>& lapTimes,
                                        const std::vector<double>& values) {
    // Extra entries of the longer list are ignored; with no pairs, every field stays empty.
    const std::size_t count = std::min(lapTimes.size(), values.size());
    LapTimeCorrelation out;
    if (count == 0) return out;
    const double n = static_cast<double>(count);
    double sx = 0, sy = 0;
    for (std::size_t i = 0; i < count; ++i)
        sx += lapTimes[i], sy += values[i];
    // Sums about the means: n·Sxx − Sx² = n·Σ(x − x̄)², without the cancellation of the raw sums.
    double cxx = 0, cyy = 0, cxy = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double dx = lapTimes[i] - sx / n, dy = values[i] - sy / n;
        cxx += dx * dx, cyy += dy * dy, cxy += dx * dy;
    }
    const double spreadX = n * cxx, spreadY = n * cyy, together = n * cxy;
    // A column that does not vary beyond its rounding has no line through it.
    if (!(spreadY > 1e-12 * std::max(1.0, n * n * (sy / n) * (sy / n)))) return out;
    // This is the least-squares fit of lap time on the value. For example, lap times {60, 62} with
    // values {10, 12} give spreads 4, 4 and 4, slope 1 and intercept (122 − 22)/2 = 50.
    out.slope = together / spreadY;
    out.intercept = (sx - *out.slope * sy) / n;
    // The small constant keeps a constant lap time from dividing by zero.
    const double r = together / std::sqrt((spreadX + 0.0001) * spreadY);
    if (std::isfinite(r)) out.r = r;
    return out;
}

LapTimeCorrelation correlateColumn(const ReportGrid& summary, int column) {
    std::vector<double> x, y;
    for (int r = 1; r < summary.rowCount(); ++r) {
        const double t = summary.number(r, 1), v = summary.number(r, column);
        // Rows lacking a number in either column are dropped from both lists together, so the
        // pairs stay matched.
        if (std::isnan(t) || std::isnan(v)) continue;
        x.push_back(t);
        y.push_back(v);
    }
    return correlateWithLapTime(x, y);
}

namespace {

std::string rating(std::optional<double> r) {
    const double a = r ? std::fabs(*r) : 0;
    // A missing r counts as 0, and the bounds are strict, so exactly 0.9 rates HIGH. Each label is
    // padded to 15 characters to line up under the Rating heading.
    if (a > 0.9) return "VERY HIGH      ";
    if (a > 0.8) return "HIGH           ";
    if (a > 0.65) return "Some           ";
    return "none           ";
}

std::string rightAligned(std::string text, std::size_t width) {
    // Texts already as wide as the field are returned unchanged.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

} // namespace

std::string correlationReportText(const ReportGrid& summary, const std::string& testName,
                                  const std::string& now) {
    LineWriter out;
    out.line("Correlation Results for:  " + testName);
    out.line("");
    out.line("Date: " + now);
    out.line("");
    out.line("Correlation    Rating         Data");
    out.line("-------------  -------------  ---------------------------");
    for (int c = kFirstCorrelatedColumn; c < summary.columnCount(); ++c) {
        const std::optional<double> r = correlateColumn(summary, c).r;
        // Both fields are 15 wide, matching the 13 dashes plus two blanks of the rule line above.
        out.line(rightAligned(r ? formatNumber(*r, "#.000") : "none", 15) + rating(r) +
                 summary.cell(0, c));
    }
    for (const char* line : {"", "Data showing a high correlation with certain data types",
                             "may be indicating that data type can have an effect on", "lap times.",
                             "", "Since you want shorter lap times, a Positive correlation",
                             "number indicates that when that particular Data Type ",
                             "Decreases, the lap times get quicker.  A Negative (-)",
                             "correlation number indicates that when that particular",
                             "Data Type Increases, the lap times get quicker.", "",
                             "Remember, that when the base part of a negative number ",
                             "gets bigger, that is actually considered a smaller number.",
                             "For example, -4 is actually smaller than -3."})
        out.line(line);
    return out.bytes();
}

} // namespace kvl
