/*
 * Turns one test's computed output table into the Report Screen grid. buildSingleTestReport first
 * drops the rows before the starting time. It then writes the x column and converts each data
 * column to real units, with a format chosen by its heading. It adds an average row over the
 * averaging range and a " Pk" mark at each torque and power maximum. A notice is collected when
 * the starting time lies past the end of the test.
 */
#include "reports/report_single.hpp"

#include "base/text.hpp"

#include <cctype>
#include <cmath>
#include <limits>

namespace kvl {
namespace {

// This is the raw value for a missing reading; valueOf turns it into NaN so that averages and
// peaks skip it.
constexpr double kNoReading = -99;

bool contains(const std::string& text, const std::string& part) {
    return !part.empty() && text.find(part) != std::string::npos;
}

bool isLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// The unit word standing on its own, so that "Vehicle MPH" is no power column.
bool hasWord(const std::string& text, const std::string& word) {
    if (word.empty()) return false;
    // Each occurrence is tried in turn, so in "HPX HP" the word "HP" still matches at its second
    // place after the first fails on the trailing X.
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const auto end = at + word.size();
        if ((at == 0 || !isLetter(text[at - 1])) && (end == text.size() || !isLetter(text[end])))
            return true;
    }
    return false;
}

std::string xUnit(const OutputTable& t) {
    return t.unit.empty() ? std::string() : t.unit[0];
}

bool isTimeReport(const OutputTable& t, const SingleReportOptions& o) {
    return o.shape == ReportShape::Increments && xUnit(t) == "s" && t.xIncrement > 0;
}

// The x of a row in real units.
double xOf(const OutputTable& t, const SingleReportOptions& o, int row) {
    // Lap summaries number rows from 1. Drag segments take x from the first value column when it
    // has that row, and otherwise from the table's own x.
    if (o.shape == ReportShape::LapSummary) return row + 1;
    if (o.shape == ReportShape::DragSegments && !t.values.empty() &&
        static_cast<int>(t.values[0].size()) > row)
        return t.values[0][static_cast<std::size_t>(row)];
    return t.xAt(row);
}

// A table value in real units; NaN for no reading.
double valueOf(const OutputTable& t, int column, int row) {
    const auto c = static_cast<std::size_t>(column);
    const auto r = static_cast<std::size_t>(row);
    if (c >= t.values.size() || r >= t.values[c].size()) return std::nan("");
    const double v = t.values[c][r];
    if (v == kNoReading) return std::nan("");
    // A zero or absent multiplier counts as 1; for example, a raw 4500 with multiplier 10 reads
    // 450.
    const double m = c < t.multiplier.size() && t.multiplier[c] != 0 ? t.multiplier[c] : 1;
    return v / m;
}

// The rows to leave out at the top of a time report, and the message when there are too few.
int skippedRows(const OutputTable& t, const SingleReportOptions& o, Notices& notices) {
    if (!isTimeReport(t, o) || o.startingTime <= 0) return 0;
    const double offset = o.dragRacing && t.xStart < 0 ? -t.xStart : 0;
    // With drag racing and xStart -0.5, a 2 s start at 0.1 s steps skips floor((2 + 0.5) / 0.1) =
    // 25 rows. The 1e-9 keeps a quotient like 24.9999999 from flooring to 24.
    const double k = std::floor((o.startingTime + offset) / t.xIncrement + 1e-9);
    if (k < t.rowCount) return static_cast<int>(k);
    const std::string start = roundedNumber(o.startingTime);
    notices.emplace_back("The time for this test is shorter than the 'Starting Time' you requested "
                         "in the Report Options menu of " +
                         start + " seconds.  Instead of starting at " + start +
                         " seconds, the report will start at Time = 0.0 seconds.");
    return 0;
}

} // namespace

std::string xHeading(const OutputTable& t, const SingleReportOptions& o) {
    // Only the Increments shape looks at the x unit, with Feet as the last fallback.
    switch (o.shape) {
    case ReportShape::LapSummary:
        return "Lap";
    case ReportShape::DragSegments:
    case ReportShape::LapSegments:
        return "Feet";
    case ReportShape::Increments:
        break;
    }
    const std::string unit = xUnit(t);
    if (unit == "s") return "Seconds";
    if (unit == "RPM") return "RPM";
    if (unit == "km/h") return "KPH";
    // The dyno build's third x choice is the roller speed.
    if (unit == "mph" || o.dyno) return "MPH";
    return "Feet";
}

CellFormat dataFormat(const std::string& heading, const SingleReportOptions& o) {
    if (o.shape == ReportShape::LapSummary) return {"#######.####"};
    if (o.shape == ReportShape::LapSegments) return {"#######.000"};
    // Torque and power are matched as whole words before the substring tests below, so "RPM"
    // inside "Vehicle RPM" only reaches the whole-number format.
    if (hasWord(heading, o.torqueWord) || hasWord(heading, o.powerWord)) return {o.torqueFormat};
    for (const char* word : {"Time", "Accel", "BSFC", "Fuel Flow"})
        if (contains(heading, word)) return {"#######.000"};
    for (const char* word : {"RPM", "Gear#"})
        if (contains(heading, word)) return {"#######0"};
    return {};
}

SingleTestReport buildSingleTestReport(const OutputTable& t, const SingleReportOptions& o) {
    SingleTestReport out;
    ReportGrid& grid = out.grid;
    const int skip = skippedRows(t, o, out.notices);
    const int rows = std::max(0, t.rowCount - skip);
    const int dataColumns = std::max(0, t.columnCount() - 1);
    const bool averaging = o.averagingRange && o.shape == ReportShape::Increments;
    grid.averaging = averaging;
    // The grid has the heading row, the data rows and, with averaging, two more rows: row rows + 1
    // is left unset and row rows + 2 holds the averages.
    grid.resize(rows + 1 + (averaging ? 2 : 0), dataColumns + 1);

    ReportGrid::Numbers x;
    x.format =
        isTimeReport(t, o) ? CellFormat{"#######.000", o.clockTimes} : CellFormat{"#######0"};
    x.values.reserve(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r)
        x.values.push_back(xOf(t, o, r + skip));
    if (averaging) {
        x.mark = " *";
        // markedFrom starts at the int maximum so that the first x inside the range sets it. Marks
        // are grid rows, one more than the data index.
        x.markedFrom = std::numeric_limits<int>::max();
        for (int r = 0; r < rows; ++r) {
            const double v = x.values[static_cast<std::size_t>(r)];
            // Both bounds are inclusive; a 3000–6000 range over x 2500, 3000, …, 6500 marks the
            // rows of 3000 through 6000.
            if (v < o.averagingRange->first || v > o.averagingRange->second) continue;
            x.markedFrom = std::min(x.markedFrom, r + 1);
            x.markedTo = std::max(x.markedTo, r + 1);
        }
        grid.setText(rows + 2, 0, "Avg *");
    }
    grid.setText(0, 0, xHeading(t, o));

    for (int c = 1; c <= dataColumns; ++c) {
        const std::string& heading = t.label[static_cast<std::size_t>(c)];
        grid.setText(0, c, heading);
        ReportGrid::Numbers column;
        column.format = dataFormat(heading, o);
        column.values.reserve(static_cast<std::size_t>(rows));
        for (int r = 0; r < rows; ++r)
            column.values.push_back(valueOf(t, c, r + skip));

        if (averaging) {
            double sum = 0;
            int count = 0;
            // Marked rows are grid rows, so r - 1 indexes the values. NaN readings are skipped,
            // and a range with no readings shows 0.
            for (int r = x.markedFrom; r <= x.markedTo; ++r)
                if (const double v = column.values[static_cast<std::size_t>(r - 1)]; !std::isnan(v))
                    sum += v, ++count;
            grid.setText(rows + 2, c, column.format.text(count ? sum / count : 0));
        }

        const bool torque = hasWord(heading, o.torqueWord);
        if (torque || hasWord(heading, o.powerWord)) {
            // The peak is the first row holding the largest positive value: ties keep the earlier
            // row, and a column with no positive value gets no mark.
            int best = -1;
            for (int r = 0; r < rows; ++r) {
                const double v = column.values[static_cast<std::size_t>(r)];
                if (v > 0 && (best < 0 || v > column.values[static_cast<std::size_t>(best)]))
                    best = r;
            }
            if (best >= 0) {
                const std::string value =
                    column.format.text(column.values[static_cast<std::size_t>(best)]);
                // best + 1 because grid row 0 holds the headings.
                grid.setText(best + 1, c, value + " Pk");
                auto& peak = torque ? out.torquePeak : out.powerPeak;
                if (!peak)
                    peak = ReportPeak{heading, value,
                                      x.format.text(x.values[static_cast<std::size_t>(best)]),
                                      column.values[static_cast<std::size_t>(best)]};
            }
        }
        // The column is moved into the grid only after its average and peak have read
        // column.values.
        grid.setNumbers(c, std::move(column));
    }
    // x goes in last because every data column's loop reads x.values and its marks.
    grid.setNumbers(0, std::move(x));
    return out;
}

} // namespace kvl
