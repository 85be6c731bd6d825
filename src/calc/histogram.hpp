#pragma once
// Time spent in bands of engine RPM or shock velocity, in seconds or percent of the time, with
// its labels and a text bar chart.

#include <string>
#include <vector>

namespace kvl {

struct OutputTable;
struct TestRecord;

struct HistogramSettings {
    int kind = 1;       // 1, 2 seconds; 3, 4 percent; 2 and 4 accelerating only; 5+ shock velocity
    int widthIndex = 0; // band width choice
    double start = 0, end = 0;
};

// Kinds 1 to 4 count time at engine RPM, the others at a shock velocity.
inline bool countsEngineRpm(int kind) {
    return kind < 5;
}

double histogramBandWidth(int kind, int widthIndex);

struct Histogram {
    std::vector<double> x;     // band values (lower edges), ascending
    std::vector<double> value; // seconds or percent
    int counted = 0;           // samples inside the range
    int coverage = 0;          // % of the run's time inside the range
    std::string title, heading;
    std::vector<std::string> chart; // UTF-8 lines
};

// `values` are the converted engine RPM (kinds 1 to 4) or the shock velocity (5 and above);
// `engineRpm` decides which samples are accelerating for kinds 2 and 4.
Histogram computeHistogram(const std::vector<double>& values, const std::vector<double>& engineRpm,
                           double samplePeriod, const HistogramSettings& settings,
                           const std::string& trackName);

// The histogram of the time table's data column `column` for `test`: the table's step is the
// sample period, its Engine RPM column decides which samples accelerate, and the test's track is
// named in the title.
Histogram histogramOfColumn(const OutputTable& table, int column, const HistogramSettings& settings,
                            const TestRecord& test);

// The text chart of band values: a line per band and the axis.
std::vector<std::string> histogramChart(const std::vector<double>& x,
                                        const std::vector<double>& value, bool percent);

} // namespace kvl
