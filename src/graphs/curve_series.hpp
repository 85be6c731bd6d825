#pragma once
// One curve of a graph at full resolution, with a pyramid of block sums, counts, minima and
// maxima built once, so that drawing at any zoom, the cursor readout and the dual-cursor
// statistics never walk every sample and never lose a peak. Values of -99 are rows without a
// reading: they break the drawn line and stay out of every readout and statistic.

#include <memory>
#include <optional>
#include <vector>

namespace kvl {

// The x values a curve shares with the other curves of its overlay: an even grid or a column.
class SeriesX {
  public:
    SeriesX() = default;
    SeriesX(double start, double step, int count);
    explicit SeriesX(std::vector<double> values);

    int size() const { return count_; }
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
    std::vector<EnvelopeColumn> envelope(double xMin, double xMax, int columns) const;

    // What to draw across [xMin, xMax] on `columns` pixel columns: the points themselves when
    // there are few, else per column its first, lowest, highest and last reading; one point
    // beyond each end so the line reaches the edge; a run ends where a row has no reading.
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
    Block summary(int first, int last) const;

    SeriesX x_;
    std::vector<double> y_;
    // Level 0 summarises blocks of kBlockRows rows, each further level pairs of the one below.
    std::vector<std::vector<Block>> levels_;
};

} // namespace kvl
