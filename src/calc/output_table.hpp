#pragma once
// The request every graph, report, histogram, track map and lap summary starts from, the table the
// calculation engine fills for it, and PREPMAKEOUT, which shapes the table and checks the test's
// files before a sample is read.

#include "calc/x_axis.hpp"

#include <string>
#include <vector>

namespace kvl {

struct Workspace;

enum class RequestKind {
    Graph,
    Report,
    FixedFive,        // Time, Engine RPM twice, Vehicle MPH, Accel Gs
    SuspensionExport, // the shock and steering channels against distance
    TrackMap,         // track map and friction circle sources
    LapSummary,       // one row per lap: lap time and avg/max/min of each data type
    SegmentTimes,     // the segment time analysis of one drag pass
};

namespace averaging {
inline constexpr int Average = 1, Maximum = 2, Minimum = 3;
}

// One chosen data type: the plot-type entry of its list position.
struct DataTypeChoice {
    std::string shortName;
    int multiplierExponent = 0;
    int code = 0; // a calculated quantity, or -k for the data of channel-table row k + 1
};

inline constexpr std::size_t kMaxDataTypes = 8;

struct OutputRequest {
    RequestKind kind = RequestKind::Graph;
    // "All" for all data, a run or lap number, or "-999" for a summary table without display
    // multipliers. A number above the run count is reduced to it here (and told).
    std::string run = "All";
    XAxis xAxis = XAxis::Time;
    double start = 0, end = 0, increment = 0; // reports; 0 for start and end takes the data's range
    int averaging = averaging::Average;
    std::vector<DataTypeChoice> dataTypes; // the first kMaxDataTypes are used
    // 0 none, 1 light, 2 medium, 3 heavy; on a single drag pass any filtering also smooths the
    // drive wheels' launch spin.
    int filtering = 0;
    bool multipliersOff = false;
    // A graph drawn at full resolution: every sample a row, no cap on the rows (graphs only).
    bool everySample = false;
    std::vector<double> segmentDistances; // segment times: empty takes the test's segment list
};

struct OutputTable {
    // Per column, column 0 the x quantity.
    std::vector<int> code;
    std::vector<std::string> label;
    std::vector<std::string> unit; // empty for a count, a ratio or a logger channel
    std::vector<double> multiplier;
    std::vector<std::vector<double>> values; // [column][row]; -99 marks a row with no reading
    std::vector<double> x;                   // per row; empty when x = xStart + row × xIncrement
    int rowCount = 0;
    double xStart = 0, xIncrement = 0;
    int maxRows = 0;   // the cap on the rows; without a cap the largest int
    int runNumber = 0; // 0 for all data

    int columnCount() const { return static_cast<int>(code.size()); }
    double xAt(int row) const {
        return x.empty() ? xStart + row * xIncrement : x[static_cast<std::size_t>(row)];
    }
};

// The main screen's increment for the preference's choice 0-4: seconds (".10" to ".50"), or RPM
// in the Dyno type ("100", "200", "250", "400", "500").
double mainScreenIncrement(bool dyno, int choice);

// Rows per column: the whole part of 60000 / columns, at most 30000 (20000 without data types).
int maxRowsFor(int columns);

// 10 to each exponent, rescaled so that one column reads 1 when none does; all 1 when `off`.
std::vector<double> displayMultipliers(const std::vector<int>& exponents, bool off);

// Shapes the table for the request: columns, labels, multipliers and capacity, after checking the
// test's configuration, raw data and run files (asking to create a missing one) and bringing the
// run number within the run count. False, with the user told why, when no output can be made.
bool PREPMAKEOUT(Workspace& ws, OutputRequest& request, OutputTable& table);

} // namespace kvl
