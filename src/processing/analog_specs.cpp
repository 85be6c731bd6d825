/*
 * Turns a channel's raw logger counts into values. Table sensors go through TableConverter. Other
 * sensors use the calibration from interpretSensor scaled by the display multiplier: either a
 * polynomial, or, for "Shock Velocity" requests on linear sensors, a velocity by differences.
 * GetAnalogSpecs runs the conversion and turns a thrown Failure into an error notice. It can then
 * replace the values with switch states or with zeros. A count of -99 marks a missing sample and
 * is carried through as a missing value.
 */
#include "processing/analog_specs.hpp"

#include "base/text.hpp"
#include "processing/calibration_table.hpp"
#include "processing/text_match.hpp"

#include <cmath>

namespace kvl {
namespace {

constexpr int16_t kMissing = -99;
constexpr int kErrOverflow = 6;
constexpr int kErrDivisionByZero = 11;

// Thrown inside the conversion; its number ends up in the notice that GetAnalogSpecs adds.
struct Failure {
    int number;
};

// The sample period of a "Shock Velocity" request: the number after its first double blank.
double velocityPeriod(std::string_view request) {
    // With no double blank the period is 0, which shockVelocity rejects as a division by zero.
    std::size_t at = request.find("  ");
    return at == std::string_view::npos ? 0.0 : numberAtStart(request.substr(at + 2));
}

// Velocity by differences. A missing sample stays missing; next to one, the neighbours fall back
// on the previous velocity or a one-step difference.
void shockVelocity(std::span<const int16_t> c, double a1, double period, std::vector<double>& v) {
    // Written as !(period > 0), so a NaN period is rejected as well as zero and negatives.
    if (!(period > 0)) throw Failure{kErrDivisionByZero};
    const std::size_t n = c.size();
    auto missing = [&](std::size_t i) { return c[i] == kMissing; };
    if (n == 0) return;
    if (n == 1) {
        v[0] = missing(0) ? kMissing : 0.0;
        return;
    }
    const std::size_t last = n - 1;
    for (std::size_t i = 1; i < last; ++i) {
        if (missing(i)) {
            v[i] = kMissing;
        } else if (missing(i + 1)) {
            // The i >= 2 guard keeps v[0] from being read; it is filled only after the loop.
            if (i >= 2 && v[i - 1] != kMissing)
                v[i] = v[i - 1];
            else
                v[i] = missing(i - 1) ? kMissing : a1 * (c[i] - c[i - 1]) / period;
        } else if (missing(i - 1)) {
            v[i] = a1 * (c[i + 1] - c[i]) / period;
        } else {
            // Central difference: with a1 = 2, period 0.5, c[i-1] = 10 and c[i+1] = 14, v[i] = 2 *
            // 4 / 1 = 8.
            v[i] = a1 * (c[i + 1] - c[i - 1]) / (2 * period);
        }
    }
    // Two samples give one difference, shared by both ends.
    if (n == 2) {
        double d = (missing(0) || missing(1)) ? kMissing : a1 * (c[1] - c[0]) / period;
        v[0] = v[1] = d;
    } else {
        // The ends copy their neighbours; the two checks after this put back the missing marker
        // where an end sample itself is missing.
        v[0] = v[1];
        v[last] = v[last - 1];
    }
    if (missing(0)) v[0] = kMissing;
    if (missing(last)) v[last] = kMissing;
}

double polynomial(const SensorCalibration& cal, bool clamped, double c) {
    if (cal.units == kFlowUnits) {
        // For flow, the square root of the counts above 40 is used: 56 counts give s = 4 and a
        // result of 4 * (a2 + a1). Counts of 40 or less give 0.
        double s = c > 40 ? std::sqrt(c - 40) : 0.0;
        return s * cal.a2 + s * cal.a1;
    }
    if (cal.a3 != 0) return cal.a0 + cal.a1 * c + cal.a2 * c * c + cal.a3 * c * c * c;
    if (clamped) {
        // Clamped senders: 801 counts or more give 0, and 119 or fewer give the value at 200
        // counts.
        if (c >= 801) return 0;
        if (c <= 119) return cal.a0 + cal.a1 * 200;
        return cal.a0 + cal.a1 * c;
    }
    if (cal.a2 == 0) return cal.a0 + cal.a1 * c;
    return cal.a0 + cal.a1 * c + cal.a2 * c * c;
}

void convert(std::span<const int16_t> counts, const AnalogRequest& request, SensorContext context,
             AnalogColumn& column) {
    const std::size_t n = counts.size();
    if (isTableSensor(request.sensorText)) {
        column.table = true;
        TableConverter converter = TableConverter::forSensor(request.sensorText, request.dataName,
                                                             request.displayMultiplier);
        column.tableX = converter.x();
        column.tableY = converter.y();
        column.label = request.dataName + " ";
        for (std::size_t i = 0; i < n; ++i)
            column.values[i] = converter.convert(counts[i]);
        return;
    }
    SensorCalibration cal = interpretSensor(request.sensorText, context);
    // The marker is a flag, not a coefficient: it must survive the multiplier.
    bool clamped = cal.a2 == kClampedSenderMarker;
    const double m = request.displayMultiplier;
    cal.a0 *= m;
    cal.a1 *= m;
    // The scaled marker would no longer compare equal to kClampedSenderMarker in any later use of
    // column.calibration.
    if (!clamped) cal.a2 *= m;
    cal.a3 *= m;
    column.calibration = cal;
    column.label = request.dataName + " " + cal.units;

    // Velocity only applies to linear, non-flow sensors; a quadratic or cubic calibration falls
    // through to the polynomial.
    bool velocity = cal.units != kFlowUnits && cal.a3 == 0 && cal.a2 == 0 &&
                    contains(request.columnRequest, "Shock Velocity");
    if (velocity) {
        column.label += " Vel";
        shockVelocity(counts, cal.a1, velocityPeriod(request.columnRequest), column.values);
    } else {
        for (std::size_t i = 0; i < n; ++i)
            column.values[i] =
                counts[i] == kMissing ? kMissing : polynomial(cal, clamped, counts[i]);
    }
    // The first non-finite value zeroes itself and every later value before the overflow is
    // thrown; earlier values are kept.
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(column.values[i])) {
            std::fill(column.values.begin() + static_cast<std::ptrdiff_t>(i), column.values.end(),
                      0.0);
            throw Failure{kErrOverflow};
        }
    }
}

} // namespace

AnalogRequest analogRequestForRow(const TestRecord& test, int dataRow) {
    AnalogRequest request;
    // Rows outside 1 to kChannelRows keep the channel number but get an empty name and sensor
    // text.
    request.channel = dataRow - 1;
    if (dataRow >= 1 && dataRow <= kChannelRows) {
        const ChannelSpec& row = test.channels[static_cast<std::size_t>(dataRow)];
        request.dataName = row.dataName;
        request.sensorText = row.sensorCalibration;
    }
    return request;
}

// A zero count holds the previous state. A missing count seeds the state from the first later
// count that is neither zero nor missing, or 0 when none is left.
std::vector<double> switchStates(std::span<const int16_t> counts) {
    std::vector<double> out(counts.size(), 0.0);
    auto stateAhead = [&](std::size_t from) {
        for (std::size_t j = from; j < counts.size(); ++j)
            if (counts[j] != 0 && counts[j] != kMissing) return counts[j] > 0 ? 100.0 : 0.0;
        return 0.0;
    };
    double state = stateAhead(0);
    for (std::size_t i = 0; i < counts.size(); ++i) {
        int16_t c = counts[i];
        if (c == kMissing)
            state = stateAhead(i + 1);
        else if (c > 0)
            state = 0;
        else if (c < 0)
            state = 100;
        out[i] = state;
    }
    return out;
}

AnalogColumn GetAnalogSpecs(std::span<const int16_t> counts, const AnalogRequest& request,
                            SensorContext context) {
    AnalogColumn column;
    column.values.assign(counts.size(), 0.0);
    // The row is taken from the request, overriding any row the caller put in the context.
    context.dataRow = request.dataRow();
    try {
        convert(counts, request, context, column);
    } catch (const Failure& failure) {
        column.notices.push_back(
            {"Error in GetAnalogSpecs Sub. Err = " + std::to_string(failure.number)});
    }
    // Switch states replace the values even when the conversion failed, and the error notice is
    // kept.
    if (request.switchState) {
        column.values = switchStates(counts);
        column.switchColumn = true;
    }
    // Data row 4 with a kind code below 4 ends with every value 0, whatever came before.
    if (context.dataRow == 4 && request.kindCode && *request.kindCode < 4)
        std::fill(column.values.begin(), column.values.end(), 0.0);
    return column;
}

} // namespace kvl
