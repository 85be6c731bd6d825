/*
 * Computes acceleration, torque, power and brake-specific fuel columns for a run, and reads the
 * vehicle, engine and dyno specs those calculations need from the test record. powerColumn sizes
 * the result to the longest input series. It sends the Dyno application to dynoColumn, which
 * computes inertia torque, absorber torque or both, and other applications to vehicleColumn, which
 * computes acceleration-run physics from a wheel trace; it then scales the result by the display
 * multiplier. kNoPulse marks samples without a reading and is carried through: a step that meets
 * one writes kNoPulse, and scaling leaves it unchanged. Problems are returned as notices rather
 * than shown, and spec readings pass through finiteOr0, so NaN or infinity reads as 0.
 */
#include "calc/power_columns.hpp"

#include "calc/weather.hpp"
#include "formats/spec_numbers.hpp"
#include "processing/sensor_calibration.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace kvl {
namespace {

double finiteOr0(double v) {
    return std::isfinite(v) ? v : 0.0;
}

// A list choice or method number; an absurd value must not overflow the conversion.
int wholeSpec(const TestRecord& test, int section, int number) {
    // A NaN reads as 0 before clamping to ±1e6; the double is then truncated toward zero.
    return static_cast<int>(std::clamp(finiteOr0(test.specNumber(section, number)), -1e6, 1e6));
}

double at(const std::vector<double>& v, std::size_t i) {
    return i < v.size() ? v[i] : 0.0;
}

// A series as long as the run, a shorter one read as 0 beyond its end.
std::vector<double> padded(const std::vector<double>& v, std::size_t count) {
    // A longer series is cut to count.
    std::vector<double> out(count, 0.0);
    std::copy_n(v.begin(), std::min(v.size(), count), out.begin());
    return out;
}

bool isTorqueCode(int code) {
    return code == calc_code::Torque || code == calc_code::CorrectedTorque ||
           code == calc_code::ReducedTorque || code == calc_code::ReducedCorrectedTorque;
}

bool isReducedCode(int code) {
    // This relies on every reduced code lying between ReducedTorque and ReducedCorrectedPower in
    // calc_code.
    return code >= calc_code::ReducedTorque && code <= calc_code::ReducedCorrectedPower;
}

bool chassisDyno(int type) {
    return type == dyno_type::Chassis || type == dyno_type::ChassisNoEngineRpm;
}

// The dyno trace is the engine channel itself, read as engine RPM.
bool traceIsEngine(const SpeedChannels& roles) {
    return roles.driveRow == 1 && !roles.dynoRpmOnEngine;
}

double positiveRatio(double r) {
    // A zero, negative or non-finite ratio reads as 1, so multiplying or dividing by it stays
    // finite.
    return r > 0 && std::isfinite(r) ? r : 1.0;
}

// The windowed rate of change of a trace, pre-smoothed on a copy.
RateOfChange smoothedRate(std::vector<double> trace, double samplePeriod) {
    // The trace is taken by value, so the caller's series is not smoothed.
    preSmooth(trace);
    return rateOfChange(trace, samplePeriod);
}

// The column chosen from a torque-and-power pair; −99 where the rate had no reading.
std::vector<double> pick(int code, const TorquePower& tp, const std::vector<double>& rate) {
    // Torque codes take the torque series and all others the power series. Rows are marked only
    // where both series reach, and an empty rate marks nothing.
    std::vector<double> out = isTorqueCode(code) ? tp.torque : tp.power;
    for (std::size_t i = 0; i < out.size() && i < rate.size(); ++i)
        if (rate[i] == kNoPulse) out[i] = kNoPulse;
    return out;
}

void scale(std::vector<double>& column, double multiplier) {
    // A non-finite multiplier becomes 0, which zeroes every reading but leaves the kNoPulse
    // markers.
    const double m = finiteOr0(multiplier);
    for (double& v : column)
        v = v == kNoPulse ? kNoPulse : finiteOr0(v * m);
}

// ---- Dyno build ----

// Engine RPM per second from sample to sample of the pre-smoothed dyno trace.
std::vector<double> dynoAcceleration(const PowerInputs& in, const SpeedChannels& roles,
                                     std::size_t count) {
    std::vector<double> trace = padded(in.wheelRpm, count);
    preSmooth(trace);
    std::vector<double> out(count, 0.0);
    // A zero, negative or non-finite sample period gives all zeros.
    if (!(in.samplePeriod > 0) || !std::isfinite(in.samplePeriod)) return out;
    // A wheel trace is scaled to engine RPM by the dyno ratio; a trace that already is the engine
    // is left as read.
    const double toEngine = traceIsEngine(roles) ? 1.0 : positiveRatio(in.dynoRatio);
    for (std::size_t i = 1; i < count; ++i) {
        if (trace[i] == kNoPulse || trace[i - 1] == kNoPulse || at(in.engineRpm, i) == kNoPulse) {
            out[i] = kNoPulse;
            continue;
        }
        // For example, 1000 to 1010 RPM over 0.01 s with ratio 2 gives 10 × 2 / 0.01 = 2000 RPM
        // per second.
        out[i] = finiteOr0((trace[i] - trace[i - 1]) * toEngine / in.samplePeriod);
    }
    // The first sample has no predecessor, so it copies the second.
    if (count > 1) out[0] = out[1];
    return out;
}

// Torque and power of the dyno, uncorrected or divided by `relativePower`; `rate` receives the
// windowed rate when the inertia takes part (empty otherwise).
TorquePower dynoTorquePower(const PowerInputs& in, const TestRecord& test,
                            const Preferences& preferences, const SpeedChannels& roles,
                            double relativePower, std::size_t count, std::vector<double>& rate,
                            Notices& notices) {
    const int method = wholeSpec(test, section::Dyno, dyno_spec::TorqueMethod);
    const bool absorber = method == torque_method::TorqueArm;
    // An inertia dyno always uses the wheel's inertia. A torque-arm absorber adds it only with a
    // drive row, wheel RPM and a known wheel inertia.
    const bool inertiaTerm = !absorber || (roles.driveRow > 0 && !in.wheelRpm.empty() &&
                                           dynoWheelInertiaOf(test).total > 0);
    const std::vector<double> wheel = padded(in.wheelRpm, count);
    const std::vector<double> engine =
        in.engineRpm.empty() ? std::vector<double>{} : padded(in.engineRpm, count);

    TorquePower inertia;
    if (inertiaTerm) {
        std::vector<double> smooth = wheel;
        preSmooth(smooth);
        rate = rateOfChange(smooth, in.samplePeriod).rate;
        InertiaDynoOptions options;
        options.dynoRatio = in.dynoRatio;
        options.engineInertia = in.engineInertia;
        options.engineRecorded = !engine.empty();
        options.relativePower = relativePower;
        WithNotices<InertiaDynoSetup> setup = inertiaDynoSetupOf(test, preferences, roles, options);
        append(notices, std::move(setup.notices));
        inertia = inertiaDynoPower(smooth, rate, engine, setup.value);
    }
    // Without an absorber, the inertia result is the whole answer.
    if (!absorber) return inertia;

    const AbsorberSetup setup = absorberSetupOf(test, preferences, roles, 1, relativePower);
    const std::vector<double> counts = padded(in.torqueCounts, count);
    // Absorber power uses engine RPM when it was recorded, otherwise wheel RPM.
    const std::vector<double>& rpm = engine.empty() ? wheel : engine;
    TorquePower out = absorberPower(counts, rpm, setup);
    if (inertiaTerm) out = combinedPower(out, inertia);
    // Torque has no reading where the counts have none; power also has none where the RPM has
    // none.
    for (std::size_t i = 0; i < count; ++i) {
        if (counts[i] == kNoPulse) out.torque[i] = kNoPulse;
        if (counts[i] == kNoPulse || rpm[i] == kNoPulse) out.power[i] = kNoPulse;
    }
    return out;
}

std::vector<double> dynoColumn(int code, const PowerInputs& in, const TestRecord& test,
                               const Preferences& preferences, const SpeedChannels& roles,
                               double relativePower, std::size_t count, Notices& notices) {
    const int method = wholeSpec(test, section::Dyno, dyno_spec::TorqueMethod);
    const bool absorber = method == torque_method::TorqueArm;
    const bool combined = absorber && dynoWheelInertiaOf(test).total > 0;
    // Missing dyno channels produce notices and a column of zeros.
    if (Notices why = checkDynoChannels(absorber, combined, roles.dynoTorqueRow, roles.driveRow);
        !why.empty()) {
        append(notices, std::move(why));
        return std::vector<double>(count, 0.0);
    }
    if (code == calc_code::AccelGs) {
        // Acceleration needs a drive row and wheel RPM; without them the column is zeros and no
        // notice is given.
        if (roles.driveRow <= 0 || in.wheelRpm.empty()) return std::vector<double>(count, 0.0);
        return dynoAcceleration(in, roles, count);
    }
    std::vector<double> rate;
    if (code == calc_code::BrakeSpecificFuel) {
        std::vector<double> out(count, 0.0);
        if (in.fuelFlow.empty()) return out;
        // Brake-specific fuel divides smoothed fuel flow by uncorrected power (relative power 1).
        // Rows where power is zero or negative stay 0.
        const TorquePower tp =
            dynoTorquePower(in, test, preferences, roles, 1, count, rate, notices);
        std::vector<double> fuel = padded(in.fuelFlow, count);
        preSmooth(fuel);
        for (std::size_t i = 0; i < count; ++i) {
            if (fuel[i] == kNoPulse || at(rate, i) == kNoPulse || tp.power[i] == kNoPulse)
                out[i] = kNoPulse;
            else if (tp.power[i] > 0)
                out[i] = finiteOr0(fuel[i] / tp.power[i]);
        }
        return out;
    }
    // Only corrected codes divide by the relative power.
    const double r = isCorrectedPowerCode(code) ? relativePower : 1.0;
    const TorquePower tp = dynoTorquePower(in, test, preferences, roles, r, count, rate, notices);
    return pick(code, tp, rate);
}

// ---- Acceleration runs ----

std::vector<double> vehicleColumn(int code, const PowerInputs& in, const TestRecord& test,
                                  const SpeedChannels& roles, double relativePower,
                                  std::size_t count, Notices& notices) {
    // The undriven wheel follows the ground; the drive row, brought to the undriven wheel's
    // RPM, serves only without one (wheelspin shows up as acceleration).
    std::vector<double> trace;
    if (roles.otherWheelRow > 0 && !in.wheelRpm.empty()) {
        trace = padded(in.wheelRpm, count);
    } else if (roles.driveRow > 0 && !in.driveRpm.empty()) {
        const double wheel = roles.driveRatio * roles.undrivenTireRadius;
        // For example, a drive ratio of 3.5 and an undriven radius of 13 give 45.5; with a driven
        // radius of 14 the factor is 14 / 45.5 ≈ 0.308, so a drive reading of 1000 becomes about
        // 308. A zero product makes the factor 0.
        const double toUndriven = wheel != 0 ? finiteOr0(roles.drivenTireRadius / wheel) : 0.0;
        trace = padded(in.driveRpm, count);
        for (double& v : trace)
            if (v != kNoPulse) v *= toUndriven;
    } else {
        notices.push_back(
            {"No Drive RPM recorded.  Plot Type #" + std::to_string(code) + " not possible."});
        return std::vector<double>(count, 0.0);
    }

    std::vector<double> speed;
    // A recorded speed is used when present; otherwise speed is mphPerRpm times the trace.
    if (!in.speedMph.empty()) {
        speed = padded(in.speedMph, count);
    } else {
        speed.assign(count, 0.0);
        for (std::size_t i = 0; i < count; ++i)
            speed[i] = trace[i] == kNoPulse ? kNoPulse : finiteOr0(roles.mphPerRpm * trace[i]);
    }
    // The gear ratio is engine RPM over the driven wheels' RPM.
    std::vector<double> driveWheel;
    if (!in.driveRpm.empty()) {
        // A zero drive ratio reads as 1.
        const double ratio = roles.driveRatio != 0 ? roles.driveRatio : 1.0;
        driveWheel = padded(in.driveRpm, count);
        for (double& v : driveWheel)
            if (v != kNoPulse) v = finiteOr0(v / ratio);
    }
    // Without engine RPM, the engine series is all zeros.
    const std::vector<double> engine = padded(in.engineRpm, count);

    const RateOfChange rate = smoothedRate(trace, in.samplePeriod);
    const VehicleTerms terms = vehicleTerms(vehicleSpecsOf(test), weatherInputsOf(test.specs));
    const double r = isCorrectedPowerCode(code) ? relativePower : 1.0;
    const AccelRunResult run = accelerationRunPower(speed, rate.rate, roles.rpmPerSecPerG, engine,
                                                    driveWheel, terms, isReducedCode(code), r);
    // Acceleration rows without a rate reading are marked as having no reading.
    if (code == calc_code::AccelGs) {
        std::vector<double> out = run.accel;
        for (std::size_t i = 0; i < out.size(); ++i)
            if (rate.rate[i] == kNoPulse) out[i] = kNoPulse;
        return out;
    }
    return pick(code, TorquePower{run.torque, run.power}, rate.rate);
}

} // namespace

bool isPowerCode(int code) {
    // A code counts as power when it falls in one of these calc_code ranges or is brake-specific
    // fuel.
    return (code >= calc_code::AccelGs && code <= calc_code::Power) ||
           (code >= calc_code::CorrectedTorque && code <= calc_code::ReducedCorrectedPower) ||
           code == calc_code::BrakeSpecificFuel;
}

bool isCorrectedPowerCode(int code) {
    return code == calc_code::CorrectedTorque || code == calc_code::CorrectedPower ||
           code == calc_code::ReducedCorrectedTorque || code == calc_code::ReducedCorrectedPower;
}

VehicleSpecs vehicleSpecsOf(const TestRecord& test) {
    VehicleSpecs v;
    auto vehicle = [&](int n) { return finiteOr0(test.specNumber(section::Vehicle, n)); };
    auto engine = [&](int n) { return finiteOr0(test.specNumber(section::Engine, n)); };
    v.weight = vehicle(vehicle_spec::Weight);
    v.bore = engine(engine_spec::Bore);
    v.stroke = engine(engine_spec::Stroke);
    // The cylinder count is clamped to 0–64 before conversion.
    v.cylinders = static_cast<int>(std::clamp(engine(engine_spec::Cylinders), 0.0, 64.0));
    v.automatic = vehicle(vehicle_spec::ClutchConverter) != 0;
    // Drive layout 1 means front drive, so the undriven tire is the rear one.
    const bool frontDrive = vehicle(vehicle_spec::DriveLayout) == 1;
    v.undrivenTireRadius =
        vehicle(frontDrive ? vehicle_spec::RearTireRadius : vehicle_spec::FrontTireRadius);
    v.frontalArea = vehicle(vehicle_spec::FrontalArea);
    v.dragCoefficient = vehicle(vehicle_spec::DragCoefficient);
    return v;
}

bool engineInertiaCorrection(const TestRecord& test) {
    // Only a spec value of exactly 1 turns the correction on.
    return test.specNumber(section::TestConditions, test_spec::EngineInertiaCorrection) == 1;
}

std::string engineInertiaCorrectionText(bool on) {
    // The text form of the flag, "1" or "0", matching the spec value that engineInertiaCorrection
    // tests.
    return on ? "1" : "0";
}

EngineInertiaSpecs engineInertiaSpecsOf(const TestRecord& test) {
    auto engine = [&](int n) { return finiteOr0(test.specNumber(section::Engine, n)); };
    EngineInertiaSpecs e;
    e.bore = engine(engine_spec::Bore);
    e.stroke = engine(engine_spec::Stroke);
    e.cylinders = static_cast<int>(std::clamp(engine(engine_spec::Cylinders), 0.0, 64.0));
    e.crankWeight = engine(engine_spec::CrankWeight);
    e.flywheelWeight = engine(engine_spec::FlywheelWeight);
    e.flywheelDiameter = engine(engine_spec::FlywheelDiameter);
    return e;
}

std::vector<WheelSection> wheelSectionsOf(const TestRecord& test) {
    auto dyno = [&](int n) { return finiteOr0(test.specNumber(section::Dyno, n)); };
    std::vector<WheelSection> rows(dyno_spec::SectionRows);
    // Section k reads each of its fields at offset k from that field's base spec number.
    for (int k = 0; k < dyno_spec::SectionRows; ++k) {
        WheelSection& s = rows[static_cast<std::size_t>(k)];
        s.innerDiameter = dyno(dyno_spec::InnerDiameter + k);
        s.outerDiameter = dyno(dyno_spec::OuterDiameter + k);
        s.width = dyno(dyno_spec::Width + k);
        s.weight = dyno(dyno_spec::Weight + k);
        // The material choice is clamped to 0–2.
        s.material = static_cast<int>(std::clamp(dyno(dyno_spec::Material + k), 0.0, 2.0));
    }
    return rows;
}

WheelInertia dynoWheelInertiaOf(const TestRecord& test) {
    const double wheels = finiteOr0(test.specNumber(section::Dyno, dyno_spec::MainWheels));
    // The wheel count is clamped to 1–5; a NaN reads as 0 and so becomes 1.
    return wheelInertia(wheelSectionsOf(test), static_cast<int>(std::clamp(wheels, 1.0, 5.0)));
}

WithNotices<InertiaDynoSetup> inertiaDynoSetupOf(const TestRecord& test,
                                                 const Preferences& preferences,
                                                 const SpeedChannels& roles,
                                                 const InertiaDynoOptions& options) {
    WithNotices<InertiaDynoSetup> result;
    InertiaDynoSetup& s = result.value;
    const WheelInertia wheel = dynoWheelInertiaOf(test);
    WithNotices<double> fi =
        dynoInertiaFactor(wheel.total, options.engineInertia,
                          finiteOr0(test.specNumber(section::Dyno, dyno_spec::GearRatio)),
                          engineInertiaSpecsOf(test));
    s.inertiaFactor = fi.value;
    // The inertia factor's notices are passed on to the caller.
    result.notices = std::move(fi.notices);

    double rpm[3], time[3];
    for (int k = 0; k < 3; ++k) {
        // Three rpm/time pairs are read from consecutive spec numbers: CoastDown+0/+1, +2/+3 and
        // +4/+5.
        rpm[k] = finiteOr0(test.specNumber(section::Dyno, dyno_spec::CoastDown + 2 * k));
        time[k] = finiteOr0(test.specNumber(section::Dyno, dyno_spec::CoastDown + 2 * k + 1));
    }
    // The coast-down entries were judged on the dyno specs screen; their notices belong there.
    const CoastDownResult losses = coastDownLosses(rpm, time, wheel.total);
    // Invalid coast-down data leaves a, b and c at their defaults.
    if (losses.valid) s.a = losses.a, s.b = losses.b, s.c = losses.c;

    const double ratio = positiveRatio(options.dynoRatio);
    // An engine-channel trace turns `ratio` times faster than the wheel whose inertia is known.
    s.dynoFromEngine = traceIsEngine(roles);
    // With ratio 2, wheel RPM becomes 0.5 of the dyno reading and the speed factor is 2.
    s.wheelToEngine = 1 / ratio;
    s.relativePower = options.relativePower;
    s.speedFactor = ratio;
    // On a chassis dyno, preference value 1 reports torque at the rollers. Otherwise the report is
    // engine torque when engine RPM was recorded, and wheel torque over the speed factor when it
    // was not.
    if (chassisDyno(roles.dynoType))
        s.report = preferences[pref::ChassisTorqueAtRollers] == 1
                       ? TorqueReport::WheelTorque
                       : TorqueReport::WheelOverSpeedFactor;
    else
        s.report = options.engineRecorded ? TorqueReport::EngineTorque
                                          : TorqueReport::WheelOverSpeedFactor;
    return result;
}

AbsorberSetup absorberSetupOf(const TestRecord& test, const Preferences& preferences,
                              const SpeedChannels& roles, double multiplier, double relativePower) {
    AbsorberSetup s;
    s.multiplier = finiteOr0(multiplier);
    s.relativePower = relativePower;
    // A torque row outside 1–kChannelRows sets c1 to 0 and leaves the other coefficients at their
    // defaults.
    if (roles.dynoTorqueRow <= 0 || roles.dynoTorqueRow > kChannelRows) {
        s.c1 = 0;
        return s;
    }
    SensorContext context;
    context.dataRow = roles.dynoTorqueRow;
    context.secondGenLayout = test.rawHeader.secondGenLayout;
    context.allowCorrection = preferences[pref::AllowCorrection] == 1;
    // The coefficients come from the torque row's calibration text, read with the data row, the
    // layout and the correction preference.
    const SensorCalibration c = interpretSensor(
        test.channels[static_cast<std::size_t>(roles.dynoTorqueRow)].sensorCalibration, context);
    s.c0 = finiteOr0(c.a0);
    s.c1 = finiteOr0(c.a1);
    s.c2 = finiteOr0(c.a2);
    return s;
}

WithNotices<std::vector<double>> powerColumn(int code, const PowerInputs& in,
                                             const TestRecord& test, const Preferences& preferences,
                                             ApplicationType type, const SpeedChannels& roles,
                                             double multiplier, double relativePower) {
    std::size_t count = 0;
    // The column is as long as the longest of the six series; when all are empty it has no rows.
    for (const std::vector<double>* series :
         {&in.wheelRpm, &in.engineRpm, &in.driveRpm, &in.speedMph, &in.torqueCounts, &in.fuelFlow})
        count = std::max(count, series->size());
    WithNotices<std::vector<double>> column;
    std::vector<double>& out = column.value;
    // Codes that are not power codes give a column of zeros.
    if (!isPowerCode(code)) {
        out.assign(count, 0.0);
        return column;
    }
    // A relative power that is zero, negative or not finite reads as 1.
    const double r = relativePower > 0 && std::isfinite(relativePower) ? relativePower : 1.0;

    if (type == ApplicationType::Dyno)
        out = dynoColumn(code, in, test, preferences, roles, r, count, column.notices);
    else if (code == calc_code::BrakeSpecificFuel)
        out.assign(count, 0.0);
    else
        out = vehicleColumn(code, in, test, roles, r, count, column.notices);
    // Every path ends with exactly count rows before scaling.
    out.resize(count, 0.0);
    scale(out, multiplier);
    return column;
}

} // namespace kvl
