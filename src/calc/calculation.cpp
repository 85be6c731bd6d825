/*
 * Builds one output table (graph, report, lap summary or segment-time list) for a run of the
 * current test. calculateOutput first runs PREPMAKEOUT on the request and table. An Engine then
 * assigns channel roles, derives the dyno ratio and relative power, and computes one Series per
 * column from that column's code, multiplier and label. Raw data rows are read once and cached, so
 * speed, slip and power columns share the same adjusted traces. The columns are placed on a time
 * grid, on engine-RPM bins or on report rows, depending on the request kind and x axis, and every
 * non-finite value becomes 0; a caught standard exception leaves an empty table.
 */
#include "calc/calculation.hpp"
#include "library/test_reading.hpp"

#include "base/text.hpp"
#include "calc/drivetrain_ratio.hpp"
#include "calc/launch_smoothing.hpp"
#include "calc/power_columns.hpp"
#include "calc/resampling.hpp"
#include "calc/rpm_bins.hpp"
#include "calc/run_samples.hpp"
#include "calc/segment_times.hpp"
#include "calc/torque_power_units.hpp"
#include "calc/weather.hpp"
#include "calc/weather_station_check.hpp"
#include "calc/wheel_distance.hpp"
#include "formats/logger_layout.hpp"
#include "formats/raw_data.hpp"
#include "formats/run_table.hpp"
#include "formats/spec_numbers.hpp"
#include "library/workspace.hpp"
#include "platform/show_notices.hpp"
#include "processing/analog_specs.hpp"
#include "processing/dyno_rpm.hpp"
#include "processing/sensor_calibration.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <set>
#include <stdexcept>

namespace kvl {
namespace {

// The missing-reading marker, returned by the combine lambdas below and compared against
// timeAtDistance's result.
constexpr double kMissing = kMissingReading;
// Engine revolutions per dyno revolution from the dyno specs and the car on a chassis dyno. The
// position of the car's gear in the dyno test conditions is not fixed: a chassis pull is taken
// in the direct (1:1) gear.
double dynoRatioOf(Workspace& ws, const SpeedChannels& roles) {
    const TestRecord& t = ws.current;
    DynoRatioInputs in;
    in.dynoType = roles.dynoType;
    in.dynoGearRatio = t.specNumber(section::Dyno, dyno_spec::GearRatio);
    in.rollSize = t.specNumber(section::Dyno, dyno_spec::RollDiameter);
    in.tireSize = t.specNumber(section::TestConditions, test_spec::DriveTire);
    in.finalDrive = t.specNumber(section::Vehicle, vehicle_spec::FinalDrive);
    in.transmissionRatio = 1;
    in.torqueAtRollers = ws.preferences[pref::ChassisTorqueAtRollers] == 1;
    in.dynoRpmOnEngine = roles.dynoRpmOnEngine;
    // An empty sample set is passed, and only the ratio and the notices of the result are read
    // here.
    SampleRows none;
    const DynoRatio ratio = ConvSingleDynoRPM(none, false, roles.driveRow, 0, in);
    showNotices(ws.dialogs, ratio.notices);
    const double r = ratio.ratio;
    // A ratio that is zero, negative, NaN or infinite falls back to 1, so an engine trace derived
    // from the dyno row then equals the dyno RPM instead of zero or NaN.
    return r > 0 && std::isfinite(r) ? r : 1.0;
}

// A report's start, end and increment as rows; start and end 0 take the data's range.
ReportRows reportRange(const OutputRequest& r) {
    // The span over the increment, rounded: start 0, end 100 and increment 2.5 give 40 rows. A
    // non-positive increment gives 0, and the count is clamped to 0..1e6 before the int cast so a
    // negative or huge span cannot overflow it.
    const double rows = r.increment > 0 ? std::round((r.end - r.start) / r.increment) : 0;
    return ReportRows{r.start, r.increment, static_cast<int>(std::clamp(rows, 0.0, 1e6))};
}

// Only real readings are multiplied; missing markers stay as they are, so later steps still skip
// them.
Series scaled(Series s, double factor) {
    for (double& v : s.values)
        if (isReading(v)) v *= factor;
    return s;
}

// Keeps the shape's period, start and sample count and sets every sample to value, so a column
// that cannot be computed still lines up with the other traces.
Series constant(const Series& shape, double value) {
    Series s = shape;
    std::fill(s.values.begin(), s.values.end(), value);
    return s;
}

// Computes one request for one run and writes into the caller's table. run() must be called once
// after construction: roles_, dynoRatio_ and relativePower_ are set only there, and every compute
// path reads them.
class Engine {
  public:
    Engine(Workspace& ws, OutputRequest& request, OutputTable& table, const TimeSlipFactor& slip)
        : ws_(ws), request_(request), table_(table), test_(ws.current), slip_(slip),
          samples_(ws.current, table.runNumber) {}

    bool run();

  private:
    // Each distinct message is shown once per computation, even when several columns or recursive
    // compute calls raise it.
    void tell(const std::string& text) {
        if (told_.insert(text).second) ws_.dialogs.inform(text);
    }
    const ChannelSpec& channel(int row) const {
        return test_.channels[static_cast<std::size_t>(row)];
    }
    // The samples of a data row over the run, read once per computation.
    const Series& row(int r);
    // Derivation happens only in the dyno application and only when the drive row is above 1, so
    // row 1 is never derived from itself.
    bool engineFromDyno() const {
        return ws_.appType == ApplicationType::Dyno && roles_.driveRow > 1;
    }
    const Series& referenceShape();
    Series compute(int code, double factor, const std::string& label, bool& switchState);
    Series loggerChannel(int r, double factor, const std::string& label, bool& switchState);
    Series wheelSpeedBase(double perRpm);
    Series speed(double factor);
    Series distance(double factor);
    Series slip(int code, double factor);
    Series drivetrain(int code, double factor);
    Series fuelFlow(double factor);
    Series ackermann(const std::string& label);
    Series lateralGs();
    Series power(int code, double factor);
    Series xSeries();
    void fillTimeAxis(std::vector<Series>& columns);
    void fillRpmAxis(std::vector<Series>& columns, const std::vector<int>& codes);
    void fillReport(std::vector<Series>& columns, const ReportRows& asked, int averaging);
    void fillLapSummary();
    void fillSegmentTimes();

    Workspace& ws_;
    OutputRequest& request_;
    OutputTable& table_;
    TestRecord& test_;
    // Held by value, unlike the other references, for assignChannelRoles in run().
    TimeSlipFactor slip_;
    // Built in the constructor from table.runNumber, so run() can check valid() before anything
    // else.
    RunSamples samples_;
    SpeedChannels roles_;
    // Set in run() from the weather inputs; passed to powerColumn and to the segment-time
    // corrections.
    double relativePower_ = 1;
    double dynoRatio_ = 1;       // engine revolutions per dyno revolution
    bool engineDerived_ = false; // engine RPM made from the dyno row (no engine pickup)
    // Cache for row(). A std::map does not move its nodes on insertion, so references returned
    // earlier stay valid while later rows are added.
    std::map<int, Series> rows_;
    std::set<std::string> told_;
    // One flag per column, true when the values are switch states; such columns are never smoothed
    // and are gridded and aggregated as switches.
    std::vector<bool> switchColumn_;
};

const Series& Engine::row(int r) {
    static const Series kNone;
    // Rows below 1 or from kFirstTimerRow on give the shared empty series, which every caller
    // treats as absent.
    if (r < 1 || r >= kFirstTimerRow) return kNone;
    auto it = rows_.find(r);
    if (it != rows_.end()) return it->second;
    // Read once here. The engine derivation and launch smoothing below change this copy, so every
    // later reader of the row sees the adjusted trace.
    Series s = samples_.series(r);
    if (r == 1 && s.empty() && engineFromDyno()) {
        // A dyno without an engine pickup: engine RPM through the dyno's gearing, whole numbers
        // within the limit a stored RPM has, as the dyno conversion writes them.
        s = row(roles_.driveRow);
        for (double& v : s.values)
            if (isReading(v)) v = std::min(std::round(v * dynoRatio_), 32167.0);
        // Read by power(), which then leaves the engine input out of the power computation.
        engineDerived_ = true;
    }
    // Launch smoothing works on the drive trace of a single drag pass when filtering is on.
    if (r == roles_.driveRow && request_.filtering > 0 && table_.runNumber > 0 &&
        ws_.appType == ApplicationType::DragRacing && roles_.otherWheelRow != 0) {
        // The undriven trace is resampled onto the drive trace's samples so findLaunchSpin can
        // compare the two index by index.
        const Series undriven = alignTo(row(roles_.otherWheelRow), s);
        smoothLaunch(s.values, findLaunchSpin(s.values, undriven.values, s.period));
    }
    // r was not in the cache when the lookup ran, so this inserts the new trace and returns a
    // reference to the stored copy.
    return rows_.emplace(r, std::move(s)).first->second;
}

// The trace whose samples a column without a channel of its own takes: the engine, else the
// first row holding samples.
const Series& Engine::referenceShape() {
    // Preference order is engine, drive, undriven, then rows 2 to 6. An unassigned role is 0,
    // which row() turns into the empty series, so it is skipped; an empty result means no trace
    // exists at all.
    for (int r : {1, roles_.driveRow, roles_.otherWheelRow, 2, 3, 4, 5, 6})
        if (const Series& s = row(r); !s.empty()) return s;
    return row(0);
}

Series Engine::loggerChannel(int r, double factor, const std::string& label, bool& switchState) {
    // Rows outside 1..kChannelRows give an empty series.
    if (r < 1 || r > kChannelRows) return {};
    const ChannelSpec& spec = channel(r);
    // Row 1 goes through row(), so a dyno-derived engine trace is used here as well.
    if (r == 1 || spec.kind == static_cast<int>(ChannelKind::EngineRpm) ||
        spec.kind == static_cast<int>(ChannelKind::Frequency))
        return scaled(row(r), factor); // stored pulse channels already hold RPM
    double period = 0, start = 0;
    // Analog rows are read as raw counts with their own period and start, then converted by
    // GetAnalogSpecs with the column factor as the display multiplier.
    std::vector<int16_t> counts = samples_.counts(r, period, start);
    if (counts.empty()) return {};
    AnalogRequest analog = analogRequestForRow(test_, r);
    analog.displayMultiplier = factor;
    analog.switchState = spec.kind == static_cast<int>(ChannelKind::Switch);
    // For a shock-velocity column, the sample period is formatted into the column request that
    // GetAnalogSpecs receives.
    if (label.find("Shock Vel") != std::string::npos)
        analog.columnRequest = "Shock Velocity     " + formatNumber(period, "0.0#####");
    SensorContext context;
    context.secondGenLayout = test_.rawHeader.secondGenLayout;
    context.allowCorrection = ws_.preferences[pref::AllowCorrection] == 1;
    AnalogColumn column = GetAnalogSpecs(counts, analog, context);
    showNotices(ws_.dialogs, column.notices);
    // Tells the caller whether the converted column holds switch states; run() stores this in
    // switchColumn_.
    switchState = column.switchColumn;
    return Series{std::move(column.values), period, start};
}

// Undriven-wheel RPM × perRpm, or the drive RPM brought to the undriven tire when no undriven
// wheel was recorded.
Series Engine::wheelSpeedBase(double perRpm) {
    if (roles_.otherWheelRow != 0) return scaled(row(roles_.otherWheelRow), perRpm);
    if (roles_.driveRow == 0) {
        tell("No Undriven Wheel or Drive RPM recorded.  Vehicle Speed is not possible.");
        return constant(referenceShape(), 0);
    }
    tell("No Undriven Wheel RPM recorded (Drive avail.), so Vehicle Speed is calculated from the "
         "Drive RPM and is not as accurate.");
    // The drive RPM is carried to the undriven wheel by driven tire radius over drive ratio times
    // undriven radius. With ratio 1, a driven radius of 13 against an undriven 12 multiplies by
    // 13/12. A zero product gives a factor of 0, so speed reads zero instead of dividing by zero.
    const double toUndriven =
        roles_.driveRatio * roles_.undrivenTireRadius != 0
            ? roles_.drivenTireRadius / (roles_.driveRatio * roles_.undrivenTireRadius)
            : 0.0;
    return scaled(row(roles_.driveRow), perRpm * toUndriven);
}

Series Engine::speed(double factor) {
    return wheelSpeedBase(roles_.mphPerRpm * roles_.speedFactor * factor);
}

Series Engine::distance(double factor) {
    // The base is taken in feet per second, and runningDistance accumulates it over the sample
    // period. The column factor is applied after the sum, so the accumulation always works in
    // feet.
    Series feet = wheelSpeedBase(roles_.feetPerSecPerRpm * roles_.speedFactor);
    feet.values = runningDistance(feet.values, feet.period);
    return scaled(std::move(feet), factor);
}

Series Engine::slip(int code, double factor) {
    if (roles_.driveRow == 0 || roles_.otherWheelRow == 0) {
        tell("Incorrect RPMs recorded for Plot Type #" + std::to_string(code) + ".");
        return constant(referenceShape(), 0);
    }
    const double noSlip = roles_.noSlipPercent;
    return combine(row(roles_.driveRow), row(roles_.otherWheelRow),
                   [&](double drive, double other) {
                       if (!isReading(drive) || !isReading(other)) return kMissing;
                       if (other == 0) return 0.0;
                       // With noSlip 100, drive 1100 and undriven 1000, ratio is 110: WheelSlip
                       // gives 10, capped at 100, and NegativeSlip gives -10, floored at -30. A
                       // stopped undriven wheel gives 0 instead of a division by zero.
                       const double ratio = noSlip * drive / other;
                       return (code == calc_code::WheelSlip ? std::min(ratio - 100, 100.0)
                                                            : std::max(100 - ratio, -30.0)) *
                              factor;
                   });
}

Series Engine::drivetrain(int code, double factor) {
    if (roles_.driveRow == 0) {
        tell("No Drive RPM recorded.  Plot Type #" + std::to_string(code) + " not possible.");
        return constant(referenceShape(), 0);
    }
    Series drive = row(roles_.driveRow);
    // Engine RPM is resampled onto the drive trace, whose period and start the result keeps.
    Series engine = alignTo(row(1), drive);
    DrivetrainSpecs specs;
    specs.dynoBuild = ws_.appType == ApplicationType::Dyno;
    const double finalDrive = test_.specNumber(section::Vehicle, vehicle_spec::FinalDrive);
    specs.driveRatio = roles_.driveRatio;
    // Final drive over drive ratio, or 1 when either is missing: final drive 4.10 with drive ratio
    // 2.05 gives 2.
    specs.driveConversion =
        roles_.driveRatio != 0 && finalDrive > 0 ? finalDrive / roles_.driveRatio : 1.0;
    // Gear ratios are read in order and stop at the first one that is not positive, NaN included,
    // so a gap ends the list.
    for (int g = 0; g < vehicle_spec::GearEntries; ++g) {
        const double ratio = test_.specNumber(section::Vehicle, vehicle_spec::FirstGear + g);
        if (!(ratio > 0)) break;
        specs.gearRatios.push_back(ratio);
    }
    // The extra reduction is read only when the drive layout value is 4.
    if (test_.specNumber(section::Vehicle, vehicle_spec::DriveLayout) == 4)
        specs.extraReduction = test_.specNumber(section::Vehicle, vehicle_spec::ExtraReduction);
    specs.automatic = test_.specNumber(section::Vehicle, vehicle_spec::ClutchConverter) == 1;
    DrivetrainColumns c =
        drivetrainRatios(engine.values, drive.values, drive.period, specs, factor, factor, factor);
    Series out = drive;
    // drivetrainRatios produces all three columns; the code picks one, and any other code gets the
    // gear column.
    out.values = code == calc_code::MeasuredRatio ? c.overallRatio
                 : code == calc_code::RatioSlip   ? c.slipPercent
                                                  : c.gear;
    return out;
}

Series Engine::fuelFlow(double factor) {
    // Takes the first used frequency row in the logger layout whose data name starts with Fuel
    // Flow; with none, the column is all zero.
    const RowRange rows = loggerLayout(test_.rawHeader).frequencyRows;
    for (int r = rows.first; r <= rows.last; ++r) {
        const ChannelSpec& spec = channel(r);
        if (spec.used == 0 || spec.kind != static_cast<int>(ChannelKind::Frequency) ||
            !spec.dataName.starts_with("Fuel Flow"))
            continue;
        SensorContext context;
        context.dataRow = r;
        const SensorCalibration cal = interpretSensor(spec.sensorCalibration, context);
        const std::size_t at = cal.units.find("sg");
        // The specific gravity is the number after 'sg' in the calibration units. Without it, or
        // when it is not positive, per is 0 and the column reads zero.
        const double sg = at == std::string::npos ? 0 : numberAtStart(cal.units.substr(at + 2));
        const double per = sg > 0 ? cal.a1 / (60 * 8.327 * sg) : 0.0;
        return scaled(row(r), per * factor);
    }
    return constant(referenceShape(), 0);
}

Series Engine::lateralGs() {
    // The first used row from 2 on whose name or calibration mentions both 'Accel' and 'L/R' is
    // read at factor 1; the result is empty if there is none.
    for (int r = 2; r <= kChannelRows; ++r) {
        const ChannelSpec& spec = channel(r);
        const std::string text = spec.dataName + " " + spec.sensorCalibration;
        if (spec.used != 0 && text.find("Accel") != std::string::npos &&
            text.find("L/R") != std::string::npos) {
            bool sw = false;
            return loggerChannel(r, 1, {}, sw);
        }
    }
    return {};
}

// Ackermann steer angle from the speed and the lateral acceleration, on the speed's samples.
Series Engine::ackermann(const std::string& label) {
    Series mph = speed(1);
    Series lateral = lateralGs();
    if (lateral.empty()) {
        tell("No lateral accelerometer found for " + label + ".");
        return constant(mph, 0);
    }
    // A preference value p gives (5p + 40) / 12; p = 8 gives 80/12, about 6.67.
    const double wheelbase = (5.0 * ws_.preferences[pref::Wheelbase] + 40) / 12;
    Series out = mph;
    // previous carries the last angle forward over samples where speed or lateral reading is zero
    // or missing, so the trace holds its value instead of dropping. Before the first valid sample
    // it reads 0.
    double previous = 0;
    const Series g = alignTo(lateral, mph);
    for (std::size_t i = 0; i < mph.values.size(); ++i) {
        const double v = mph.values[i], a = g.values[i];
        if (isReading(v) && isReading(a) && v != 0 && a != 0) {
            // The radius grows with speed squared and shrinks with lateral acceleration. The angle
            // is the arctangent of wheelbase over radius, sign-inverted and scaled.
            const double radius = (1.467 * v) * (1.467 * v) / (32.167 * a);
            previous = -57.295827908797776 * std::atan(wheelbase / radius);
        }
        out.values[i] = previous;
    }
    return out;
}

Series Engine::compute(int code, double factor, const std::string& label, bool& switchState) {
    // A Combined Gs column is the root sum of squares of its own code and the code one below: 0.3
    // and 0.4 give 0.5. When one side is empty the other side is returned alone. The inner calls
    // pass an empty label, so they do not recurse again.
    if (label.find("Combined Gs") != std::string::npos) {
        bool sw = false;
        Series first = compute(code, factor, {}, sw);
        Series second = compute(code - 1, factor, {}, sw);
        if (first.empty() || second.empty()) return first.empty() ? second : first;
        return combine(first, second, [](double a, double b) {
            return isReading(a) && isReading(b) ? std::sqrt(a * a + b * b) : kMissing;
        });
    }
    if (label.find("Ack Steer") != std::string::npos) return scaled(ackermann(label), factor);
    // Slip angle is the first used channel whose name contains STEERING, in any case, minus the
    // Ackermann angle, both at factor 1; the factor is applied last.
    if (label.find("Slip Ang") != std::string::npos) {
        Series ack = ackermann(label);
        for (int r = 2; r <= kChannelRows; ++r)
            if (channel(r).used != 0 &&
                toUpper(channel(r).dataName).find("STEERING") != std::string::npos) {
                bool sw = false;
                Series steering = loggerChannel(r, 1, {}, sw);
                return scaled(
                    combine(steering, ack,
                            [](double s, double a) { return isReading(s) ? s - a : kMissing; }),
                    factor);
            }
        tell("No 'Steering' channel found for Slip Angle graph.");
        return constant(ack, 0);
    }
    // Codes of zero and below name a logger row directly: code 0 is row 1, and code -4 is row 5.
    if (code <= 0) return loggerChannel(1 - code, factor, label, switchState);
    switch (code) {
    case calc_code::EngineRpm:
        return scaled(row(1), factor);
    case calc_code::UndrivenRpm:
        // A missing undriven wheel gives a zero column with no message, unlike a missing drive
        // row.
        if (roles_.otherWheelRow == 0) return constant(referenceShape(), 0);
        return scaled(row(roles_.otherWheelRow), factor);
    case calc_code::DriveRpm:
        if (roles_.driveRow == 0) {
            tell("No Drive RPM recorded.  Plot Type #" + std::to_string(code) + " not possible.");
            return constant(referenceShape(), 0);
        }
        return scaled(row(roles_.driveRow), factor);
    case calc_code::VehicleMph:
        return speed(factor);
    case calc_code::MeasuredRatio:
    case calc_code::RatioSlip:
    case calc_code::Gear:
        return drivetrain(code, factor);
    case calc_code::WheelSlip:
    case calc_code::NegativeSlip:
        return slip(code, factor);
    case calc_code::Distance:
        return distance(factor);
    case calc_code::RunNumber:
        // Run number and run time are constants over the reference trace: a run from 2.0 s to 14.5
        // s gives 12.5 in every sample.
        return constant(referenceShape(), table_.runNumber * factor);
    case calc_code::RunTime:
        return constant(referenceShape(), (samples_.endTime() - samples_.startTime()) * factor);
    case calc_code::FuelFlow:
        return fuelFlow(factor);
    default:
        // Unlisted codes go to power() when isPowerCode accepts them, and otherwise read zero.
        if (isPowerCode(code)) return power(code, factor);
        return constant(referenceShape(), 0);
    }
}

Series Engine::power(int code, double factor) {
    const bool dyno = ws_.appType == ApplicationType::Dyno;
    // On a dyno the wheel is the drive row; elsewhere it is the undriven wheel when recorded, else
    // the drive row.
    const int wheelRow = dyno
                             ? roles_.driveRow
                             : (roles_.otherWheelRow != 0 ? roles_.otherWheelRow : roles_.driveRow);
    Series reference = row(wheelRow);
    // The reference trace sets the period and length of every input and of the result. On a dyno
    // without a drive trace the torque row stands in, then the general reference shape.
    if (reference.empty() && dyno) reference = row(roles_.dynoTorqueRow);
    if (reference.empty()) reference = referenceShape();
    PowerInputs in;
    in.samplePeriod = reference.period;
    // Without a wheel trace, wheel RPM is all zeros of the reference's length.
    in.wheelRpm = row(wheelRow).empty() ? std::vector<double>(reference.values.size(), 0.0)
                                        : alignTo(row(wheelRow), reference).values;
    // The power module reports engine torque only from an engine that was recorded.
    if (const Series& engine = row(1); !engine.empty() && !engineDerived_)
        in.engineRpm = alignTo(engine, reference).values;
    in.dynoRatio = dynoRatio_;
    in.engineInertia = dyno && engineInertiaCorrection(test_);
    if (roles_.driveRow != 0) in.driveRpm = alignTo(row(roles_.driveRow), reference).values;
    if (!dyno) in.speedMph = alignTo(speed(1), reference).values;
    if (roles_.dynoTorqueRow != 0)
        in.torqueCounts = alignTo(row(roles_.dynoTorqueRow), reference).values;
    if (code == calc_code::BrakeSpecificFuel) in.fuelFlow = alignTo(fuelFlow(1), reference).values;
    Series out = reference;
    WithNotices<std::vector<double>> column =
        powerColumn(code, in, test_, ws_.preferences, ws_.appType, roles_, factor, relativePower_);
    showNotices(ws_.dialogs, column.notices);
    out.values = std::move(column.value);
    // The result is padded with 0 or cut to the reference length, whatever length powerColumn
    // returned.
    out.values.resize(reference.values.size(), 0.0);
    // The column factor was applied inside powerColumn; the torque/power unit preference is
    // applied here, last.
    return scaled(out, torquePowerUnitFactor(code, ws_.preferences[pref::TorqueOutput]));
}

// The quantity the x axis of a graph or report by RPM, distance or roll speed reads.
Series Engine::xSeries() {
    const bool dyno = ws_.appType == ApplicationType::Dyno;
    // RPM axes read the engine trace, including one derived from the dyno.
    if (request_.xAxis == XAxis::Rpm) return row(1);
    if (dyno && request_.kind == RequestKind::Graph) {
        const double roll = test_.specNumber(section::Dyno, dyno_spec::RollDiameter);
        // Roll diameter 24 gives 24/12 × 3.14159 × 60 / 5280, about 0.0714 per roll RPM, so 1000
        // RPM reads about 71.4; the KPH axis multiplies this by 1.609.
        const double mphPerRpm = roll / 12 * 3.14159 * 60 / 5280;
        return scaled(row(roles_.driveRow), mphPerRpm * (request_.xAxis == XAxis::Kph ? 1.609 : 1));
    }
    // Every other axis reads the accumulated distance at factor 1.
    return distance(1);
}

void Engine::fillTimeAxis(std::vector<Series>& columns) {
    // Column 0 is skipped because it holds the x axis. The grid uses the finest period among the
    // non-empty columns, so traces at 0.01 s and 0.05 s share a 0.01 s grid, and it ends at the
    // latest last sample.
    double period = 0, start = samples_.startTime(), end = start;
    for (std::size_t c = 1; c < columns.size(); ++c) {
        const Series& s = columns[c];
        if (s.empty()) continue;
        period = period > 0 ? std::min(period, s.period) : s.period;
        end = std::max(end, s.end() - s.period);
    }
    // With no data column, the reference trace supplies the period and end.
    if (period <= 0) {
        const Series shape = referenceShape();
        period = shape.period;
        end = shape.empty() ? start : shape.end() - shape.period;
    }
    const TimeGrid grid = timeGrid(start, end, period, table_.maxRows);
    const bool byDistance = request_.kind == RequestKind::SuspensionExport ||
                            (request_.kind == RequestKind::Graph && request_.xAxis != XAxis::Time);
    // The traces are used up here: a graph of every sample takes their values as they are.
    const double width = filterWidth(request_.filtering);
    for (std::size_t c = 1; c < columns.size(); ++c) {
        Series& s = columns[c];
        // Switch columns are never smoothed, so their states are not blended into fractions.
        if (!switchColumn_[c] && width > 0) s = smoothed(s, width);
        table_.values[c] = onGrid(std::move(s), grid, switchColumn_[c]);
    }
    // Suspension exports and non-time graphs take the x series on the grid and also copy it to
    // table_.x. A track map takes its own computed column 0. Every other layout takes the grid
    // times.
    std::vector<double>& x0 = table_.values[0];
    if (byDistance) {
        x0 = onGrid(xSeries(), grid, false);
        table_.x = x0;
    } else if (request_.kind == RequestKind::TrackMap) {
        x0 = onGrid(columns[0], grid, false);
    } else {
        x0.resize(static_cast<std::size_t>(grid.rows));
        for (int r = 0; r < grid.rows; ++r)
            x0[static_cast<std::size_t>(r)] = grid.at(r);
    }
    table_.xStart = grid.start;
    table_.xIncrement = grid.step;
    table_.rowCount = grid.rows;
}

void Engine::fillRpmAxis(std::vector<Series>& columns, const std::vector<int>& codes) {
    RpmBinLayout layout = rpmBinLayout(table_.maxRows);
    int filtering = request_.filtering;
    // On a dyno whose RPM specs follow the main screen, filtering and bin width come from the
    // main-screen preferences. The bin count is cut so count × width stays within 30000: width 50
    // allows at most 600 bins.
    if (ws_.appType == ApplicationType::Dyno && ws_.preferences[pref::RpmSpecsFollowMain] == 1) {
        filtering = ws_.preferences[pref::MainScreenFiltering];
        layout.width =
            static_cast<int>(mainScreenIncrement(true, ws_.preferences[pref::MainScreenIncrement]));
        layout.count = std::min(layout.count, 30000 / layout.width);
    }
    const Series engine = row(1);
    // Bins run from 0 to count, hence count + 1 slots, each starting as missing.
    const auto bins = static_cast<std::size_t>(layout.count + 1);
    std::vector<std::vector<double>> perBin(columns.size(), std::vector<double>(bins, kMissing));
    int first = layout.count + 1, last = -1;
    for (std::size_t c = 1; c < columns.size(); ++c) {
        Series s = columns[c];
        // Without an engine trace no column can be binned.
        if (s.empty() || engine.empty()) continue;
        if (!switchColumn_[c]) s = smoothed(s, filterWidth(filtering));
        const Series rpm = alignTo(engine, s);
        RpmBins b(layout);
        // Each reading goes to the bin of its engine RPM; readings at zero RPM or missing on
        // either side are dropped.
        for (std::size_t i = 0; i < s.values.size(); ++i)
            if (isReading(s.values[i]) && isReading(rpm.values[i]) && rpm.values[i] > 0)
                b.add(rpm.values[i], s.values[i]);
        // Power codes become a curve through rpmCurve, and its start RPM over the bin width gives
        // the first bin: xStart 2500 at width 100 puts the first value in bin 25. Values past the
        // last bin are dropped.
        if (isPowerCode(codes[c])) {
            RpmCurveOptions o;
            o.brakeSpecific = codes[c] == calc_code::BrakeSpecificFuel;
            o.acceleration = codes[c] == calc_code::AccelGs;
            const RpmCurve curve = rpmCurve(b, o);
            if (curve.values.empty() || layout.width <= 0) continue;
            const auto k0 = static_cast<std::size_t>(std::lround(curve.xStart / layout.width));
            for (std::size_t j = 0; j < curve.values.size() && k0 + j < bins; ++j)
                perBin[c][k0 + j] = curve.values[j];
            first = std::min(first, static_cast<int>(k0));
            last = std::max(last, static_cast<int>(k0 + curve.values.size()) - 1);
            continue;
        }
        // Curves start where the engine is running: the lowest bins hold cranking and idle.
        for (std::size_t k = 5; k < bins; ++k)
            if (b.counts()[k] > 0) {
                // A bin's value is the mean of the readings it collected.
                perBin[c][k] = b.sums()[k] / b.counts()[k];
                first = std::min(first, static_cast<int>(k));
                last = std::max(last, static_cast<int>(k));
            }
    }
    // If no column filled any bin, no axis or rows are written here.
    if (last < first) return;
    // Rows span the first to the last filled bin over all columns: bins 12..40 at width 100 give
    // xStart 1200 and 29 rows. Column 0 holds the bin RPMs, and other columns keep the missing
    // marker in bins they lack.
    table_.xStart = static_cast<double>(first) * layout.width;
    table_.xIncrement = layout.width;
    table_.rowCount = last - first + 1;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        auto& out = table_.values[c];
        out.resize(static_cast<std::size_t>(table_.rowCount));
        for (int r = 0; r < table_.rowCount; ++r)
            out[static_cast<std::size_t>(r)] = c == 0
                                                   ? table_.xStart + r * table_.xIncrement
                                                   : perBin[c][static_cast<std::size_t>(first + r)];
    }
}

void Engine::fillReport(std::vector<Series>& columns, const ReportRows& asked, int averaging) {
    const bool dyno = ws_.appType == ApplicationType::Dyno;
    // Distance reporting applies only outside the dyno, for x axes from Distance on.
    const bool byDistance = !dyno && request_.xAxis >= XAxis::Distance;
    const Series xs = request_.xAxis == XAxis::Time ? Series{} : xSeries();
    // A time axis passes only the run's start and end; other axes pass every x value, from which
    // reportRows finds the data's range.
    std::vector<double> range = request_.xAxis == XAxis::Time
                                    ? std::vector<double>{samples_.startTime(), samples_.endTime()}
                                    : xs.values;
    // `asked` holds start, end and increment; its row count is decided here.
    const ReportRows rows = reportRows(asked.first, asked.first + asked.rows * asked.increment,
                                       asked.increment, range, table_.maxRows);
    table_.xStart = rows.first;
    table_.xIncrement = rows.increment;
    table_.rowCount = rows.rows;
    if (byDistance) {
        // Distance reports read each column where the car first reaches the distance.
        for (int r = 0; r < rows.rows; ++r) {
            const double target = rows.first + r * rows.increment;
            const double t = timeAtDistance(xs.values, xs.period, target);
            // Rows stop at the first distance the car never reaches, and the row count shrinks to
            // the rows already written.
            if (t == kMissing) {
                table_.rowCount = r;
                break;
            }
            table_.values[0].push_back(target);
            for (std::size_t c = 1; c < columns.size(); ++c)
                table_.values[c].push_back(columns[c].at(xs.start + t, 0));
        }
        return;
    }
    for (int r = 0; r < rows.rows; ++r)
        table_.values[0].push_back(rows.first + r * rows.increment);
    for (std::size_t c = 1; c < columns.size(); ++c) {
        const Series& s = columns[c];
        // Each column is grouped by its own sample times, or by the x series resampled onto its
        // samples. aggregateRows then combines the readings in each row by the averaging mode,
        // treating switch columns as switches.
        const std::vector<double> x =
            request_.xAxis == XAxis::Time ? s.times() : alignTo(xs, s).values;
        table_.values[c] = aggregateRows(s.values, x, rows, averaging, switchColumn_[c]);
    }
}

void Engine::fillLapSummary() {
    // Laps come from the run table; when it cannot be read, nothing is filled.
    if (!readRunTable(test_, ws_.dialogs)) return;
    const RunTable& runs = test_.runs;
    // Sample numbers become seconds through the first channel rate in the run table, else the
    // header's rate for row 1.
    const int rate = !runs.channelRates.empty() && runs.channelRates[0] > 0
                         ? runs.channelRates[0]
                         : channelRate(test_.rawHeader, 1);
    if (rate <= 0) return;
    // At most kMaxDataTypes data types are computed, each at factor 1 with its short name as the
    // label.
    const std::size_t types = std::min(request_.dataTypes.size(), kMaxDataTypes);
    std::vector<Series> columns;
    std::vector<std::vector<double>> times;
    for (std::size_t i = 0; i < types; ++i) {
        const DataTypeChoice& t = request_.dataTypes[i];
        bool sw = false;
        columns.push_back(compute(t.code, 1, t.shortName, sw));
        times.push_back(columns.back().times());
    }
    for (int lap = 1; lap <= runs.runCount(); ++lap) {
        const RunSpan& span = runs.runs[static_cast<std::size_t>(lap - 1)];
        if (span.beginSample.empty() || span.endSample.empty()) continue;
        // Sample numbers count from 1: a begin sample of 101 at 100 samples per second is 1.00 s.
        const double t0 = (span.beginSample[0] - 1.0) / rate, t1 = (span.endSample[0] - 1.0) / rate;
        const double lapTime = span.endTime - span.startTime;
        table_.values[0].push_back(lap);
        // A non-finite lap time is stored as 0.
        table_.values[1].push_back(std::isfinite(lapTime) ? lapTime : 0.0);
        // One report row holding the whole lap, over the lap's own samples only.
        const ReportRows one{(t0 + t1) / 2, t1 - t0 + 1e-9, 1};
        // Columns run lap, lap time, then three per data type, one for each averaging mode 1 to 3;
        // an empty aggregate stores 0.
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const auto [first, last] = columns[i].samplesBetween(t0, t1);
            const auto values =
                std::span<const double>(columns[i].values).subspan(first, last - first);
            const auto x = std::span<const double>(times[i]).subspan(first, last - first);
            for (int averaging = 1; averaging <= 3; ++averaging) {
                const std::vector<double> v = aggregateRows(values, x, one, averaging, false);
                table_.values[2 + 3 * i + static_cast<std::size_t>(averaging) - 1].push_back(
                    v.empty() ? 0.0 : v[0]);
            }
        }
    }
    table_.rowCount = static_cast<int>(table_.values[0].size());
    table_.xStart = 1;
    table_.xIncrement = 1;
}

void Engine::fillSegmentTimes() {
    // Run 0 stands for all data, and segment times need a single run.
    if (table_.runNumber == 0) {
        tell("You must select a particular Run (not All Data) for What To Report for a Segment "
             "Time Analysis report.");
        return;
    }
    // Distances given in the request take precedence over the list stored with the race details.
    std::vector<double> targets = request_.segmentDistances;
    if (targets.empty()) {
        WithNotices<std::vector<double>> stored =
            readSegmentList(test_.specValue(section::RaceDetails, race_spec::SegmentList));
        showNotices(ws_.dialogs, stored.notices);
        targets = std::move(stored.value);
    }
    if (targets.empty()) return;
    const Series feet = distance(1);
    const std::vector<SegmentTimeRow> rows =
        segmentTimeAnalysis(feet.values, feet.period, targets, relativePower_);
    for (const SegmentTimeRow& r : rows) {
        table_.values[0].push_back(r.distance);
        table_.values[1].push_back(r.observedDifference);
        table_.values[2].push_back(r.observedTotal);
        table_.values[3].push_back(r.correctedDifference);
        table_.values[4].push_back(r.correctedTotal);
    }
    table_.rowCount = static_cast<int>(rows.size());
    // The distances also become the table's x values.
    table_.x = table_.values[0];
}

bool Engine::run() {
    // An invalid sample set ends the computation before any table column is cleared.
    if (!samples_.valid()) return false;
    // Roles come first: dynoRatioOf and every compute path read roles_.
    roles_ = assignChannelRoles(test_, ws_.preferences, ws_.appType, slip_);
    showNotices(ws_.dialogs, roles_.notices);
    if (ws_.appType == ApplicationType::Dyno) dynoRatio_ = dynoRatioOf(ws_, roles_);
    if (recordedWithInternalWeatherStation(test_))
        checkInternalWeatherStation(ws_, weatherChannelAverages(ws_));
    relativePower_ = computeWeather(weatherInputsOf(test_.specs)).relativePower;
    // Every column is emptied because the report, lap and segment fills append with push_back.
    for (auto& column : table_.values)
        column.clear();
    switch (request_.kind) {
    case RequestKind::LapSummary:
        fillLapSummary();
        return true;
    case RequestKind::SegmentTimes:
        fillSegmentTimes();
        // Segment times succeed only with at least one row, while a lap summary succeeds even with
        // no laps.
        return table_.rowCount > 0;
    default:
        break;
    }
    const int n = table_.columnCount();
    std::vector<Series> columns(static_cast<std::size_t>(n));
    switchColumn_.assign(static_cast<std::size_t>(n), false);
    // Column 0 of a track map is a quantity of its own; of the other layouts the x axis.
    const int firstComputed = request_.kind == RequestKind::TrackMap ? 0 : 1;
    for (int c = firstComputed; c < n; ++c) {
        const auto k = static_cast<std::size_t>(c);
        if (table_.multiplier[k] == 0) continue; // a source the test does not have
        bool sw = false;
        // The switch flag set by loggerChannel is kept per column for smoothing and aggregation.
        columns[k] = compute(table_.code[k], table_.multiplier[k], table_.label[k], sw);
        switchColumn_[k] = sw;
    }
    // Reports use the request's own range, and RPM graphs use engine-RPM bins. Dyno graphs by MPH
    // or KPH become reports whose start and end of 0 take the data's range. Everything else goes
    // on a time grid.
    if (request_.kind == RequestKind::Report) {
        fillReport(columns, reportRange(request_), request_.averaging);
    } else if (request_.kind == RequestKind::Graph &&
               (request_.xAxis == XAxis::Rpm ||
                (ws_.appType == ApplicationType::Dyno && request_.xAxis >= XAxis::Mph))) {
        if (request_.xAxis == XAxis::Rpm) {
            fillRpmAxis(columns, table_.code);
        } else {
            fillReport(columns, ReportRows{0, 1, 0}, averaging::Average); // 1 MPH (KPH) rows
        }
    } else {
        fillTimeAxis(columns);
    }
    // Every column is cut, or padded with 0, to rowCount so all columns have the same length.
    for (auto& column : table_.values) {
        column.resize(static_cast<std::size_t>(table_.rowCount), 0.0);
        // A reading no conversion could make sense of is shown as nothing, never as NaN.
        for (double& v : column)
            if (!std::isfinite(v)) v = 0;
    }
    return true;
}

} // namespace

bool calculateOutput(Workspace& ws, OutputRequest& request, OutputTable& table,
                     const TimeSlipFactor& slip) {
    // A false from PREPMAKEOUT ends the call before any Engine is built.
    if (!PREPMAKEOUT(ws, request, table)) return false;
    if (request.kind == RequestKind::Graph && request.dataTypes.empty()) return true; // axes only
    // Nothing a damaged file or an exhausted memory throws may end the program or leave half a
    // table behind.
    try {
        Engine engine(ws, request, table, slip);
        return engine.run();
    } catch (const std::bad_alloc&) {
        ws.dialogs.inform("Err 7     Out of memory");
    } catch (const std::exception& e) {
        ws.dialogs.inform(std::string("Err 5     ") + e.what());
    }
    // After a caught exception the table is emptied and false returned, so callers never read a
    // partial table.
    table.rowCount = 0;
    for (auto& column : table.values)
        column.clear();
    return false;
}

std::vector<SegmentTimeRow> segmentTimesOfRun(Workspace& ws, int runNumber,
                                              const std::vector<double>& distances,
                                              const TimeSlipFactor& slip) {
    // Builds a segment-times request for the run number as text and runs it through
    // calculateOutput like any other request. The five table columns are copied back into rows,
    // and a failure gives an empty list.
    OutputRequest request;
    request.kind = RequestKind::SegmentTimes;
    request.run = std::to_string(runNumber);
    request.segmentDistances = distances;
    OutputTable t;
    std::vector<SegmentTimeRow> rows;
    if (!calculateOutput(ws, request, t, slip)) return rows;
    for (std::size_t r = 0; r < static_cast<std::size_t>(t.rowCount); ++r)
        rows.push_back(
            {t.values[0][r], t.values[1][r], t.values[2][r], t.values[3][r], t.values[4][r]});
    return rows;
}

} // namespace kvl
