#pragma once
// GetAnalogSpecs: one channel's raw counts to one output column in engineering units.

#include "base/notices.hpp"
#include "formats/test_record.hpp"
#include "processing/sensor_calibration.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kvl {

// What the caller asks of one column.
struct AnalogRequest {
    int channel = 0;              // its absolute value + 1 is the data row
    double displayMultiplier = 1; // the column's multiplier, applied to the coefficients
    std::string dataName;         // 'Data Name' of the row
    std::string sensorText;       // 'Sensor and Calibration' of the row, or a text of the
                                  // calibration page passed directly
    bool switchState = false;     // 0/100 output of a switch (data row 3)
    std::optional<int> kindCode;  // the caller's channel-kind code; below 4 blanks data row 4
    std::string columnRequest;    // "Shock Velocity  T" asks for velocity by differences

    int dataRow() const { return (channel < 0 ? -channel : channel) + 1; }
};

// The request for a row of the test's channel table.
AnalogRequest analogRequestForRow(const TestRecord& test, int dataRow);

struct AnalogColumn {
    std::vector<double> values;         // one per sample; -99 where the sample is missing
    std::string label;                  // Data Name, a blank and the units (+ " Vel")
    SensorCalibration calibration;      // the interpreted coefficients after the multiplier
    bool table = false;                 // converted through a calibration table
    std::vector<double> tableX, tableY; // its points in counts (y multiplied)
    bool switchColumn = false;          // the column holds a switch state
    Notices notices;
};

// Converts `counts` (samples 0..N) as the request says. `context.dataRow` is taken from the
// request. A failure gives the notice "Error in GetAnalogSpecs Sub. Err = " and its number once;
// the values not yet converted stay 0.
AnalogColumn GetAnalogSpecs(std::span<const int16_t> counts, const AnalogRequest& request,
                            SensorContext context);

// The 0/100 state of a switch from its counts (positive: opened, negative: closed, 0: held).
std::vector<double> switchStates(std::span<const int16_t> counts);

} // namespace kvl
