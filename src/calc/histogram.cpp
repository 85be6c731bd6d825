/*
 * Counts the samples of one series into equal bands between a start and an end value, and turns
 * the counts into seconds or percent of time, with a title and a text bar chart. histogramOfColumn
 * takes the data column, the Engine RPM column and the sample period from a time table and passes
 * them to computeHistogram, which calls histogramChart last. The kind setting selects engine RPM
 * or shock velocity, seconds or percent, and whether only accelerating samples count. widthIndex
 * selects the band width.
 */
#include "calc/histogram.hpp"

#include "base/text.hpp"
#include "calc/output_table.hpp"
#include "calc/quantity_codes.hpp"
#include "formats/spec_numbers.hpp"
#include "formats/test_record.hpp"

#include <algorithm>
#include <cmath>

namespace kvl {
namespace {

// Bands are bounded so that an absurd range cannot ask for an unbounded table.
constexpr double kMaxBands = 10000;

bool isPercent(int kind) {
    return kind == 3 || kind == 4;
}
bool accelsOnly(int kind) {
    return kind == 2 || kind == 4;
}

} // namespace

double histogramBandWidth(int kind, int widthIndex) {
    if (!countsEngineRpm(kind)) {
        // For shock kinds, widthIndex 1 to 5 picks 2 to 24; 0 and any other index give 1.
        static const double shock[] = {1, 2, 4, 6, 12, 24};
        return widthIndex >= 1 && widthIndex <= 5 ? shock[widthIndex] : 1.0;
    }
    static const double rpm[] = {100, 200, 250, 400, 500, 1000};
    // For engine RPM kinds the index is clamped, so -1 gives 100 and 9 gives 1000.
    return rpm[std::clamp(widthIndex, 0, 5)];
}

Histogram computeHistogram(const std::vector<double>& values, const std::vector<double>& engineRpm,
                           double period, const HistogramSettings& s,
                           const std::string& trackName) {
    Histogram h;
    const bool percent = isPercent(s.kind);
    h.title = !countsEngineRpm(s.kind) ? "Time at Shock Velocities " : "Time at Engine RPMs";
    if (percent) h.title += "% ";
    if (accelsOnly(s.kind)) h.title += "  (Accels only)";
    if (!trackName.empty()) h.title += ", at Track " + trackName;
    h.heading = std::string("Time, ") + (percent ? "%" : "sec");

    const double w = histogramBandWidth(s.kind, s.widthIndex);
    // With a bad start, end or period the histogram keeps its title and heading but has no bands.
    if (!std::isfinite(s.start) || !std::isfinite(s.end) || !(period > 0) || !std::isfinite(period))
        return h;
    // The start is rounded down to a multiple of the width: a start of 1234 with width 250 gives
    // 1000. An end of 3000 then gives 1 + floor(2000 / 250) = 9 bands, from 1000 to 3000.
    const double first = std::floor(s.start / w) * w;
    const double span = s.end - first;
    if (span < 0) return h; // the end below the start: no bands
    const double bands = std::min(kMaxBands, 1 + std::floor(span / w));
    const auto count = static_cast<std::size_t>(bands);
    std::vector<int> counts(count, 0);
    for (std::size_t k = 0; k < count; ++k)
        h.x.push_back(first + static_cast<double>(k) * w);

    const std::size_t n = values.size();
    // Sample 0 is never counted; the coverage below divides by the time of samples 1 onward to
    // match.
    for (std::size_t i = 1; i < n; ++i) {
        const double v = values[i];
        if (!std::isfinite(v) || v < first) continue;
        if (countsEngineRpm(s.kind) && v == -99) continue; // no pulse: a missing sample
        if (accelsOnly(s.kind)) {
            // A sample counts as accelerating when the RPM one sample later is not below the RPM
            // one sample earlier. The last sample is skipped, and so is every sample when
            // engineRpm is empty.
            if (i + 1 >= engineRpm.size()) continue;
            if (engineRpm[i + 1] < engineRpm[i - 1]) continue;
        }
        // The band whose upper edge is not below the value; above the last one it is not counted.
        const double band = std::ceil((v - first) / w) - 1;
        const double k = std::max(0.0, band);
        if (k >= bands) continue;
        ++counts[static_cast<std::size_t>(k)];
        ++h.counted;
    }
    for (std::size_t k = 0; k < count; ++k)
        h.value.push_back(percent ? (h.counted > 0 ? 100.0 * counts[k] / h.counted : 0.0)
                                  : counts[k] * period);
    const double total = static_cast<double>(n) * period;
    // With 101 samples and 50 counted, coverage is 50. One sample or none leaves it at 0.
    if (total - period > 0)
        h.coverage = static_cast<int>(
            std::min(100.0, std::floor(0.5 + 100.0 * h.counted * period / (total - period))));
    h.chart = histogramChart(h.x, h.value, percent);
    return h;
}

Histogram histogramOfColumn(const OutputTable& table, int column, const HistogramSettings& settings,
                            const TestRecord& test) {
    static const std::vector<double> kNone;
    const auto at = static_cast<std::size_t>(column);
    // Column 0 and columns past the table give no samples, so every band is 0.
    const std::vector<double>& values =
        column >= 1 && at < table.values.size() ? table.values[at] : kNone;
    const std::vector<double>* rpm = &kNone;
    // The first Engine RPM column from column 1 on is used; without one, the accelerating-only
    // kinds count nothing.
    for (std::size_t c = 1; c < table.code.size() && c < table.values.size(); ++c)
        if (table.code[c] == calc_code::EngineRpm) {
            rpm = &table.values[c];
            break;
        }
    return computeHistogram(values, *rpm, table.xIncrement, settings,
                            test.specValue(section::RaceDetails, race_spec::TrackAndEvent));
}

std::vector<std::string> histogramChart(const std::vector<double>& x,
                                        const std::vector<double>& value, bool percent) {
    std::vector<std::string> lines;
    double g = 0;
    for (double v : value)
        if (std::isfinite(v)) g = std::max(g, v);
    // With no positive value, for example all zeros, there are no chart lines at all.
    if (!(g > 0)) return lines;
    // The step nearest to fitting the largest value decides how many marks the scale has.
    int step = 5;
    double best = 1e300;
    for (int candidate : {5, 7, 10}) {
        // For a largest value of 30 the misses are 25, 23 and 20, so the step is 10. For 3 they
        // are 7, 18 and 37, so the step is 5. A tie keeps the earlier candidate.
        const double miss = std::abs(g - candidate * std::floor(1 + (candidate - 1) / g));
        if (miss < best) best = miss, step = candidate;
    }
    constexpr int width = 70;
    const std::string mark = "\u2502", bar = "\u2580", end = ">";
    for (std::size_t k = 0; k < value.size(); ++k) {
        // Bar length scales to the largest value, so that band fills all 70 columns; negative
        // values draw no bar.
        const int length = static_cast<int>(std::lround(width * std::max(0.0, value[k]) / g));
        std::string line = formatNumber(x[k], "######0") + " ";
        // Marks fall every 14, 10 or 7 columns for a step of 5, 7 or 10.
        const int spacing = width / step;
        for (int p = 1; p <= width; ++p) {
            const bool isMark = p % spacing == 0;
            if (p <= length) // a bar ending between marks shows where it ends
                line += p == length && length % spacing != 0 ? end : bar;
            else
                line += isMark ? mark : " ";
        }
        lines.push_back(line);
    }
    std::string axis = "       0";
    for (int m = 1; m <= step; ++m) {
        std::string label = formatNumber(g * m / step, "######0.0");
        // Each label ends at the column of its mark. The offset of 8 matches the label and space
        // before each bar. A label too long for its gap is appended without padding.
        const std::size_t column = 8 + static_cast<std::size_t>(width * m / step);
        if (axis.size() + label.size() < column)
            axis.append(column - axis.size() - label.size(), ' ');
        axis += label;
    }
    lines.push_back(axis);
    lines.push_back(percent ? "Percent time" : "SECONDS");
    return lines;
}

} // namespace kvl
