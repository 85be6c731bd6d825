#pragma once
// The user's calibration table (up to 10 points of input and output) and the piecewise-linear
// table converter, which also serves the fixed wide-band air/fuel sensor.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kvl {

inline constexpr int kTablePoints = 10;

// What the inputs of a table are.
enum class TableScale { Counts, Volts5, Volts10, Counts1000, Counts4096 };

struct TablePoint {
    std::string x, y; // as typed
    bool operator==(const TablePoint&) const = default;
};

struct CalibrationTable {
    TableScale scale = TableScale::Counts; // a text without a tag is read as counts
    std::vector<TablePoint> points;

    bool operator==(const CalibrationTable&) const = default;
};

// "(5v) ", "(10v) ", "(1000) ", "(4096) "; empty for an untagged table.
std::string_view tableTag(TableScale scale);

// "Cstm Table " + tag + "x/y " per point, stopping at the first point with an empty x or y.
std::string calibrationTableText(const CalibrationTable& table);

// The reverse: the tag between the parentheses, then up to 10 "x/y" groups.
CalibrationTable parseCalibrationTable(std::string_view text);

// A table's input in counts.
double tableInputCounts(double x, TableScale scale);

// Whether a sensor text goes to the table converter.
bool isTableSensor(std::string_view sensorText);

// Interpolates samples through points in counts (ascending x), keeping the current segment from
// one sample to the next as live readings convert one reading at a time. Below the first point
// the value is the first y, at or above the last x the last y; -99 stays -99.
class TableConverter {
  public:
    TableConverter(std::vector<double> x, std::vector<double> y);

    // The points of a sensor text: the fixed wide-band air/fuel table for "KV2-AFx " (200 counts
    // per volt when the Data Name begins "Analog", else 819.2) or the table in the text. Every y
    // is multiplied once by `multiplier`.
    static TableConverter forSensor(std::string_view sensorText, std::string_view dataName,
                                    double multiplier = 1);

    double convert(int16_t count);
    std::vector<double> convertColumn(std::span<const int16_t> counts);

    const std::vector<double>& x() const { return x_; }
    const std::vector<double>& y() const { return y_; }

  private:
    std::vector<double> x_, y_;
    std::size_t lo_ = 0;
};

} // namespace kvl
