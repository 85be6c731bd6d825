#pragma once
// One curve of a graph at full resolution, with a pyramid of block sums, counts, minima and
// maxima built once, so that drawing at any zoom, the cursor readout and the dual-cursor
// statistics never walk every sample and never lose a peak. Values of -99 are rows without a
// reading: they break the drawn line and stay out of every readout and statistic.

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kvl {

// The x values a curve shares with the other curves of its overlay: an even grid or a column.
class SeriesX {
  public:
    SeriesX() = default;
    SeriesX(double start, double step, int count);
    explicit SeriesX(std::vector<double> values);

    int size() const { return count_; }
    // The smallest and largest x of all rows (0 when there are none).
    double lowest() const { return lowest_; }
    double highest() const { return highest_; }
    double at(int i) const {
        return values_ ? (*values_)[static_cast<std::size_t>(i)] : start_ + i * step_;
    }
    // x never decreases from one row to the next: searches halve the rows.
    bool ascending() const { return ascending_; }
    // The first row whose x is not below `x` (size() when none); ascending x only.
    int lowerBound(double x) const;
    // The first row whose x is above `x` (size() when none); ascending x only.
    int upperBound(double x) const;

  private:
    double start_ = 0, step_ = 0;
    int count_ = 0;
    std::shared_ptr<const std::vector<double>> values_;
    bool ascending_ = true;
    double lowest_ = 0, highest_ = 0;
};

struct SeriesStatistics {
    int count = 0; // readings counted; the others are meaningless when 0
    double average = 0, maximum = 0, minimum = 0;
};

// Where the line of a curve goes inside one column of pixels.
struct EnvelopeColumn {
    int first = -1, last = -1; // rows of the first and last reading in the column; -1: none
    double low = 0, high = 0;  // lowest and highest reading in the column
};

// A drawn curve: runs of points joined by straight lines, in data units.
struct PlotPoint {
    double x = 0, y = 0;
};
using Polyline = std::vector<PlotPoint>;

class CurveSeries {
  public:
    static constexpr double kNoReading = -99;
    static constexpr int kBlockRows = 32;

    // Rows of `y` past the x values are dropped; missing ones have no reading.
    CurveSeries(SeriesX x, std::vector<double> y);

    int size() const { return x_.size(); }
    const SeriesX& xs() const { return x_; }
    double x(int i) const { return x_.at(i); }
    double y(int i) const { return y_[static_cast<std::size_t>(i)]; }
    bool isReading(int i) const;

    // Readings of rows [first, last).
    SeriesStatistics statistics(int first, int last) const;
    // Whether every row of [first, last) is a reading.
    bool unbroken(int first, int last) const;

    // Rows whose x lies in [low, high]: [first, last).
    std::pair<int, int> rowsBetween(double low, double high) const;

    // `columns` columns of equal width across [xMin, xMax]: per column its readings' envelope.
    // A row falls in column floor((x - xMin) / (xMax - xMin) * columns); xMax in the last one.
    std::vector<EnvelopeColumn> envelope(double xMin, double xMax, int columns) const;

    // What to draw across [xMin, xMax] on `columns` pixel columns: the points themselves when
    // there are few, else per column a stroke between its lowest and highest reading, midway
    // between its first and last, from the end nearer the line's last point; one point beyond
    // each end so the line reaches the edge. A run ends where a row has no reading; a column
    // with a gap inside stands alone, since one pixel cannot show the gap.
    std::vector<Polyline> polylines(double xMin, double xMax, int columns) const;

    // The cursor readout at x: the reading of the row with exactly that x, else the straight line
    // between the rows either side; nothing beyond the ends, or where either row has no reading.
    std::optional<double> valueAt(double x) const;

    // The nearest x of a reading strictly left (right) of `x` and not beyond `limit`.
    std::optional<double> readingLeftOf(double x, double limit) const;
    std::optional<double> readingRightOf(double x, double limit) const;

  private:
    struct Block {
        double sum = 0;
        double low = 0, high = 0;
        int count = 0; // readings
    };
    void buildPyramid();
    Block rowSummary(int first, int last) const;
    Block summary(int first, int last) const;
    // Lowest, highest and number of readings of rows [first, last): summary() without the sum.
    struct Extent {
        double low, high;
        int count;
    };
    Extent rowExtent(int first, int last) const;
    Extent extent(int first, int last) const;
    // The first (last) row of [first, last) with a reading; -1 when none.
    int firstReading(int first, int last) const;
    int lastReading(int first, int last) const;
    // Column boundaries in rows for envelope(), ascending x only.
    std::vector<int> columnRows(double xMin, double xMax, int columns) const;
    struct Column {
        EnvelopeColumn envelope;
        int readings = 0;
    };
    std::vector<Column> ascendingColumns(double xMin, double xMax, int columns) const;

    SeriesX x_;
    std::vector<double> y_;
    // Level 0 summarises blocks of kBlockRows rows, each further level pairs of the one below.
    std::vector<std::vector<Block>> levels_;
    // Level 0's lows, highs and counts once more, each in its own array and +-infinity where a
    // block has no reading: the column walk of a redraw then reads them without a branch and
    // with a third of the memory traffic.
    std::vector<double> blockLows_, blockHighs_;
    std::vector<int> blockCounts_;
};

} // namespace kvl
