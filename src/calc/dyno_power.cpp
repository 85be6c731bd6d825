/*
 * Computes wheel inertia and safe RPM limits from section sizes, the inertia factor Fi that turns
 * RPM/s into torque, coast-down loss curves, a wheel's windowed rate of change, and torque and
 * power for inertia dynos, absorber dynos and acceleration runs. rateOfChange works on a trace
 * such as preSmooth leaves, and its rate is passed with Fi and the coast-down a, b, c (through
 * InertiaDynoSetup) into inertiaDynoPower, or into accelerationRunPower. Non-finite results are
 * turned into 0 by finiteOr0, and −99 marks a sample with no pulse.
 */
#include "calc/dyno_power.hpp"

#include "base/text.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kvl {
namespace {

constexpr double kPi = 3.14159;

bool finite(double v) {
    return std::isfinite(v);
}
double finiteOr0(double v) {
    return std::isfinite(v) ? v : 0.0;
}

// An out-of-range index reads 0, so an empty optional row such as engine RPM counts as not
// turning.
double at(const std::vector<double>& v, std::size_t i) {
    return i < v.size() ? v[i] : 0.0;
}

// A wheel that gives no pulse is not turning.
double turning(double reading) {
    // This also turns the −99 no-pulse mark into 0.
    return reading > 0 ? reading : 0.0;
}

// A sample coast-down layout (three RPM, then their times), quoted in both coast-down notices.
constexpr const char* kCoastExample = "    3000      2000    1000\n      0.0        16.5     42.2";

} // namespace

// ---- Wheel sections ----

double sectionWeight(const WheelSection& s) {
    if (s.material == wheel_material::UseWeight) return finiteOr0(s.weight);
    if (!(s.outerDiameter > 0)) return 0;
    // Densities are in lb/in³, and 0.7854 is π/4, so this is ring area × width. Example: steel
    // with OD 20, ID 0 and width 2 gives 0.2833 × 0.7854 × 400 × 2 ≈ 178 lb. Any material code
    // other than aluminium takes the steel density.
    const double density = s.material == wheel_material::Aluminium ? 0.098 : 0.2833;
    const double w = density * 0.7854 *
                     (s.outerDiameter * s.outerDiameter - s.innerDiameter * s.innerDiameter) *
                     s.width;
    return finiteOr0(w);
}

WheelInertia wheelInertia(const std::vector<WheelSection>& sections, int mainWheels) {
    WheelInertia r;
    const std::size_t rows = std::min<std::size_t>(sections.size(), 10);
    const int wheels = std::clamp(mainWheels, 1, 5);
    r.weight.assign(rows, 0);
    r.inertia.assign(rows, 0);
    r.share.assign(rows, 0);
    for (std::size_t k = 0; k < rows; ++k) {
        const WheelSection& s = sections[k];
        // A row without a usable outer diameter keeps weight, inertia and share at 0, even when a
        // weight is given.
        if (!(s.outerDiameter > 0) || !finite(s.outerDiameter)) continue;
        r.weight[k] = sectionWeight(s);
        // Half the weight times the sum of the squared outer and inner radii, divided by 144 to go
        // from in² to ft². Example: the 178 lb solid disc of OD 20 gives 178 × 0.5 × 100 / 144 ≈
        // 61.8 lb·ft².
        double i = r.weight[k] * 0.5 *
                   ((s.outerDiameter / 2) * (s.outerDiameter / 2) +
                    (s.innerDiameter / 2) * (s.innerDiameter / 2)) /
                   144;
        // Only rows 0 to 2 are multiplied by the number of main wheels.
        if (k <= 2) i *= wheels;
        r.inertia[k] = finiteOr0(i);
        r.total += r.inertia[k];
        r.largestDiameter = std::max(r.largestDiameter, s.outerDiameter);
    }
    // With a total of 0 every share stays 0 rather than dividing by zero.
    if (r.total != 0)
        for (std::size_t k = 0; k < rows; ++k)
            r.share[k] = 100 * r.inertia[k] / r.total;
    return r;
}

std::string weightText(double weight) {
    return formatNumber(weight, "####.00");
}
std::string inertiaText(double inertia) {
    return formatNumber(inertia, inertia > 0 && inertia < 1 ? "####.000" : "####.00");
}
std::string shareText(double share) {
    return formatNumber(share, "####.0");
}

WheelLimit wheelLimit(double largestDiameter, double rollDiameter, bool chassisDyno) {
    WheelLimit l;
    l.chassisDyno = chassisDyno;
    // Without a usable diameter the limit comes back with only chassisDyno filled in.
    if (!(largestDiameter > 0) || !finite(largestDiameter)) return l;
    l.largestDiameter = largestDiameter;
    const double speed = chassisDyno ? 120 : 160;
    // 0.003 × diameter approximates mph per RPM (π × 60 / 63360 ≈ 0.00297), so this is the RPM at
    // which the rim reaches 120 or 160 mph. Example: OD 20 at 160 mph gives round(160 / 0.06) =
    // 2667.
    l.rpmLimit = std::round(speed / (0.003 * largestDiameter));
    // The roll's surface speed at that RPM; wheelLimitText shows it only for chassis dynos.
    l.rollSpeedMph = finiteOr0(rollDiameter * 0.003 * l.rpmLimit);
    return l;
}

std::string wheelLimitText(const WheelLimit& l) {
    if (!(l.largestDiameter > 0)) return "RPM limit not yet determined.";
    std::string text = "Max OD = " + formatNumber(l.largestDiameter, "#####.0") +
                       ", limit RPM to " + formatNumber(l.rpmLimit, "#######0");
    if (l.chassisDyno) text += " (" + formatNumber(l.rollSpeedMph, "####0") + " mph)";
    return text;
}

// ---- Inertia factor ----

double inertiaFactor(double inertia) {
    // 2π/60 turns RPM/s into rad/s², and dividing by 32.17 turns lb·ft² into slug·ft². Example:
    // 61.8 lb·ft² gives ≈ 0.201.
    return finiteOr0(2 * kPi * inertia / 32.17 / 60);
}

double displacementOf(double bore, double stroke, int cylinders) {
    return finiteOr0(0.7854 * bore * bore * stroke * cylinders);
}

double engineInertia(const EngineInertiaSpecs& e) {
    // The crank counts as half its weight at a radius of 1.2 × stroke, and the flywheel as a solid
    // disc.
    const double crank = 0.5 * e.crankWeight * (1.2 * e.stroke) * (1.2 * e.stroke);
    const double flywheel =
        0.5 * e.flywheelWeight * (e.flywheelDiameter / 2) * (e.flywheelDiameter / 2);
    const double d = displacementOf(e.bore, e.stroke, e.cylinders);
    // Dividing by 144 gives lb·ft², and a quarter of a quadratic in displacement (in³) is added.
    return finiteOr0((crank + flywheel) / 144 + 0.25 * (0.00002563 * d * d + 0.01157 * d));
}

WithNotices<double> dynoInertiaFactor(double totalInertia, bool withEngine, double gearRatio,
                                      const EngineInertiaSpecs& engine) {
    // The checks run in order: unusable inertia, engine left out, missing ratio, missing engine
    // specs. Each missing case keeps the dyno-only factor and adds its notice.
    if (!(totalInertia > 0) || !finite(totalInertia))
        return {1,
                {{"Inertia value = 0.  Inertia Dyno specs probably have not been set yet.  "
                  "Calculations not accurate."}}};
    double fi = inertiaFactor(totalInertia);
    if (!withEngine) return {fi, {}};
    const std::string head = "To accurately estimate engine inertia";
    const std::string tail = "To correct this, either set 'Correct for Eng Inertia Effects' to No "
                             "in the Test Options, or enter a value for ";
    if (!(gearRatio > 0) || !finite(gearRatio))
        return {fi,
                {{head +
                  ", Dyno Gear Ratio must be entered.  Currently it is blank in the Dyno Specs " +
                  "menu, resulting in an inaccurate estimation of the Engine Inertia effect "
                  "on performance." +
                  tail + "Dyno Gear Ratio in the Dyno Specs menu."}}};
    const bool missing = !(engine.bore > 0) || !(engine.stroke > 0) || engine.cylinders <= 0 ||
                         !(engine.crankWeight > 0) || !(engine.flywheelWeight > 0) ||
                         !(engine.flywheelDiameter > 0);
    if (missing)
        return {fi,
                {{head +
                  ", certain Engine Specs must be entered, including Bore, Stroke, # "
                  "Cylinders, Crank Wt, Flywheel Wt and Flywheel Diameter.  Currently, one "
                  "or more of these specs is set to 0 in the Engine Specs " +
                  "menu, resulting in an inaccurate estimation of the Engine Inertia effect "
                  "on performance." +
                  tail + "these specs in the Engine Specs menu."}}};
    // The engine inertia enters scaled by the gear ratio squared, with the same conversion as
    // inertiaFactor.
    return {finiteOr0(fi + 2 * kPi * gearRatio * gearRatio * engineInertia(engine) / 32.17 / 60),
            {}};
}

// ---- Coast-down ----

CoastDownResult coastDownLosses(const double rpm[3], const double timeIn[3], double totalInertia) {
    CoastDownResult r;
    // The first time entry is ignored and read as 0.
    const double t[3] = {0, timeIn[1], timeIn[2]};
    for (int k = 0; k < 3; ++k)
        if (!finite(rpm[k]) || !finite(t[k]) || rpm[k] == 0 || (k > 0 && t[k] == 0)) return r;
    if (!(rpm[0] > rpm[1] && rpm[1] > rpm[2]) || !(t[0] < t[1] && t[1] < t[2])) {
        r.notices.push_back({std::string("Your coastdown readings should be something like:\n") +
                             kCoastExample + "\n  Your current inputs can NOT be used."});
        return r;
    }
    // RPM(t) through the three pairs (Newton form); its slope at each pair is the deceleration.
    const double d01 = (rpm[1] - rpm[0]) / (t[1] - t[0]);
    const double d12 = (rpm[2] - rpm[1]) / (t[2] - t[1]);
    const double second = (d12 - d01) / (t[2] - t[0]);
    double decel[3];
    // This is the negated slope of the Newton quadratic, d01 + second × ((t − t0) + (t − t1)).
    // With the example readings (3000, 2000, 1000 RPM at 0, 16.5, 42.2 s) it gives about 69, 52
    // and 26 RPM/s.
    for (int k = 0; k < 3; ++k)
        decel[k] = -(d01 + second * ((t[k] - t[0]) + (t[k] - t[1])));
    // decel(RPM) through the three decelerations.
    const double e01 = (decel[1] - decel[0]) / (rpm[1] - rpm[0]);
    const double e12 = (decel[2] - decel[1]) / (rpm[2] - rpm[1]);
    // c is the second divided difference. b and a expand decel0 + e01(R − R0) + c(R − R0)(R − R1)
    // into powers of RPM.
    const double c = (e12 - e01) / (rpm[2] - rpm[0]);
    const double b = e01 - c * (rpm[0] + rpm[1]);
    const double a = decel[0] - b * rpm[0] - c * rpm[0] * rpm[0];
    if (!finite(a) || !finite(b) || !finite(c)) return r;
    r.valid = true;
    r.a = a, r.b = b, r.c = c;
    for (int k = 0; k < 3; ++k)
        r.hpLoss[k] = finiteOr0(rpm[k] * (a + b * rpm[k] + c * rpm[k] * rpm[k]) *
                                finiteOr0(totalInertia) / 5252);
    // Told when the losses come out negative somewhere in the measured range. A negative
    // coefficient alone is no sign of bad data: the shown example itself gives a < 0 and c < 0.
    if (!(decel[0] > 0 && decel[1] > 0 && decel[2] > 0))
        r.notices.push_back(
            {std::string("Your Coastdown data looks unusual.  Usually readings look like:\n") +
             kCoastExample + "\nCheck you inputs."});
    return r;
}

// ---- Rate of change ----

void preSmooth(std::vector<double>& r) {
    std::size_t i = 1;
    while (i + 1 < r.size()) {
        // When the next reading is missing, the walk jumps past it, so the readings on either side
        // of the gap keep their values. The first and last readings are never changed.
        if (r[i + 1] == kNoPulse) {
            i += 3;
            continue;
        }
        // A missing reading stays missing rather than being blended into its neighbours. The
        // result is not rounded to whole RPM: rounding inside this recursive walk holds errors of
        // up to half an RPM over many readings and skews a slow wheel's rate by percents.
        if (r[i - 1] != kNoPulse && r[i] != kNoPulse) r[i] = 0.333 * (r[i - 1] + r[i] + r[i + 1]);
        ++i;
    }
}

int halfWindow(double samplePeriod) {
    if (!(samplePeriod > 0) || !finite(samplePeriod)) return 3;
    // Example: 0.1 s gives round(20) = 20, limited to 10, and 0.5 s gives 4.
    return static_cast<int>(std::clamp(std::round(2 / samplePeriod), 3.0, 10.0));
}

RateOfChange rateOfChange(const std::vector<double>& r, double samplePeriod, bool shortForm) {
    RateOfChange out;
    const int n = shortForm ? 3 : halfWindow(samplePeriod);
    out.halfWindow = n;
    out.rate.assign(r.size(), 0);
    if (!(samplePeriod > 0) || !finite(samplePeriod)) return out;
    const long count = static_cast<long>(r.size());
    // The two three-reading sums are centred 2n − 4 samples apart, so their difference over 3 ×
    // (2n − 4) periods is in RPM per second. Example: n = 3 and 0.1 s give a span of 0.6 s.
    const double span = 3.0 * (2 * n - 4) * samplePeriod;
    auto reading = [&](long k) {
        return r[static_cast<std::size_t>(std::clamp(k, 0L, count - 1))];
    };
    int c = 0;
    bool rising = false;
    bool any = false;
    double last = 0;
    long i = n;
    // Stops n samples before the end so that i + n stays in range. reading clamps only the
    // look-ahead i + n + 4 to the last sample.
    for (; i <= count - n - 1; ++i) {
        const auto ui = static_cast<std::size_t>(i);
        if (r[ui] == kNoPulse) {
            // A no-pulse sample clears the rates n samples on either side, including ones already
            // written, and marks itself −99.
            for (long k = i - n; k <= std::min(i + n, count - 1); ++k)
                out.rate[static_cast<std::size_t>(k)] = 0;
            out.rate[ui] = kNoPulse;
            i += n; // the loop's step then starts past the cleared span
            continue;
        }
        const double lo = turning(reading(i - n)), hi = turning(reading(i + n));
        double d = (hi + turning(reading(i + n - 2)) + turning(reading(i + n - 4))) -
                   (lo + turning(reading(i - n + 2)) + turning(reading(i - n + 4)));
        if (lo > 0 && hi > 0) {
            c = 0;
        } else if (lo == 0 && hi == 0) {
            d = 0;
            c = 0;
        } else {
            // Exactly one end of the window is turning, so the wheel is starting or stopping. c
            // counts such samples in a row, and on the first of them the reading n + 4 ahead
            // decides whether the wheel is starting.
            ++c;
            if (c == 1) rising = turning(reading(i + n + 4)) != 0;
            if (rising)
                d = c <= n ? 0 : d;
            else
                d = c <= n ? d * (n - c) / (2.0 * n) : 0;
        }
        last = finiteOr0(d / span);
        out.rate[ui] = last;
        any = true;
    }
    if (any)
        for (long k = std::max<long>(count - n, n); k < count; ++k)
            if (out.rate[static_cast<std::size_t>(k)] != kNoPulse)
                out.rate[static_cast<std::size_t>(k)] = last;
    return out;
}

// ---- Inertia dyno ----

TorquePower inertiaDynoPower(const std::vector<double>& wheelRpm, const std::vector<double>& rate,
                             const std::vector<double>& engineRpm, const InertiaDynoSetup& s) {
    TorquePower out;
    const std::size_t count = std::min(wheelRpm.size(), rate.size());
    out.torque.assign(count, 0);
    out.power.assign(count, 0);
    // R divides Fi, so both torque and power scale by 1/R. An R of 0 or less, or non-finite,
    // counts as 1.
    const double r = s.relativePower > 0 && finite(s.relativePower) ? s.relativePower : 1.0;
    const double fi = finiteOr0(s.inertiaFactor) / r;
    const double ratio = s.dynoFromEngine ? finiteOr0(s.wheelToEngine) : 1.0;
    for (std::size_t i = 0; i < count; ++i) {
        if (rate[i] == kNoPulse || wheelRpm[i] == kNoPulse) continue;
        const double n = turning(wheelRpm[i]) * ratio;
        // The coast-down deceleration at this speed is added to the measured rate, so the torque
        // includes what the losses take.
        const double losses = s.a + s.b * n + s.c * n * n;
        const double torque = fi * (rate[i] * ratio + losses);
        // 5252 turns lb·ft × RPM into HP.
        const double power = finiteOr0(torque * n / 5252);
        out.power[i] = power;
        switch (s.report) {
        case TorqueReport::EngineTorque: {
            const double e = turning(at(engineRpm, i));
            // Example: 300 HP at 6000 engine RPM gives 5252 × 300 / 6000 ≈ 262.6 lb·ft. With no
            // engine RPM the torque is 0.
            out.torque[i] = e > 0 ? finiteOr0(5252 * power / e) : 0;
            break;
        }
        case TorqueReport::WheelOverSpeedFactor:
            out.torque[i] = s.speedFactor != 0 ? finiteOr0(torque / s.speedFactor) : 0;
            break;
        case TorqueReport::WheelTorque:
            out.torque[i] = finiteOr0(torque);
            break;
        }
    }
    return out;
}

// ---- Absorber dyno ----

TorquePower absorberPower(const std::vector<double>& raw, const std::vector<double>& rpm,
                          const AbsorberSetup& s) {
    TorquePower out;
    const std::size_t count = raw.size();
    out.torque.assign(count, 0);
    out.power.assign(count, 0);
    const double r = s.relativePower > 0 && finite(s.relativePower) ? s.relativePower : 1.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double x = raw[i];
        // Example: c1 = 2 with the other terms 0 and a raw 150 gives 300 lb·ft, which is 300 HP at
        // 5252 RPM. Torque is kept when RPM is missing, but power is then 0.
        const double torque = finiteOr0((s.c0 + s.c1 * x + s.c2 * x * x) * s.multiplier / r);
        out.torque[i] = torque;
        out.power[i] = finiteOr0(torque * turning(at(rpm, i)) / 5252);
    }
    return out;
}

TorquePower combinedPower(const TorquePower& absorber, const TorquePower& inertia) {
    // The result has the absorber's length: missing inertia samples add 0, and extra ones are
    // dropped.
    TorquePower out = absorber;
    for (std::size_t i = 0; i < out.torque.size(); ++i)
        out.torque[i] += at(inertia.torque, i);
    for (std::size_t i = 0; i < out.power.size(); ++i)
        out.power[i] += at(inertia.power, i);
    return out;
}

Notices checkDynoChannels(bool absorber, bool combined, int torqueRow, int wheelRow) {
    // The checks run in order and only the first failing one's notices are returned. No wheel and
    // no torque channel together give two notices.
    if (torqueRow <= 0 && wheelRow <= 0)
        return {{"No Korvalog channel set to 'Dyno Wheel RPM' or 'DynoTq', therefore "
                 "measuring Tq and HP is NOT possible."},
                {"Click on 'Korvalog' at the top of the Main Screen and select the RPM "
                 "channel which is reading the Inertia Wheel RPM."}};
    if (absorber && torqueRow <= 0)
        return {{"You have specified an 'Absorber Dyno with Torque Arm' in the Dyno Specs, "
                 "but do not have a 'Dyno Torque' channel specified in the Korvalog specs.  "
                 "Torque and HP calculations are not possible."}};
    if (absorber && combined && torqueRow > 6)
        return {{"If you are combining the absorber torque and inertia torque from a dyno, "
                 "the absorber 'DynoTq' channel must be on Channel 6 (first analog channel "
                 "for Korvalog II) or less (one of the frequency channels)."}};
    return {};
}

// ---- Acceleration runs ----

VehicleTerms vehicleTerms(const VehicleSpecs& v, double airDensity) {
    VehicleTerms t;
    const double weight = v.weight > 0 ? finiteOr0(v.weight) : 0.0;
    // 4 % is added to the weight, and a weight of 0 or less gives 0.
    t.effectiveWeight = 1.04 * weight;
    const double displacement = displacementOf(v.bore, v.stroke, v.cylinders);
    if (displacement > 0)
        t.rotatingInertia = 0.02 * displacement * (v.automatic ? 0.7 : 1.0);
    else
        t.rotatingInertia = 0.0025 * t.effectiveWeight;
    const double radiusFt = v.undrivenTireRadius / 12;
    // Example: 7.0 at a 13 in radius (1.083 ft) gives ≈ 5.96 lb per ratio².
    t.rotatingWeight = radiusFt > 0 ? finiteOr0(t.rotatingInertia / (radiusFt * radiusFt)) : 0.0;
    t.rollingForce = 0.02 * weight;
    t.aeroCoefficient =
        finiteOr0(v.frontalArea * v.dragCoefficient * 0.5 * finiteOr0(airDensity) / 32.2);
    return t;
}

double accelerationG(double rpmPerSecond, double rpmPerSecPerG) {
    if (rpmPerSecPerG == 0 || !finite(rpmPerSecPerG)) return 0;
    return std::clamp(finiteOr0(rpmPerSecond / rpmPerSecPerG), -3.0, 5.0);
}

AccelRunResult accelerationRunPower(const std::vector<double>& speedMph,
                                    const std::vector<double>& rate, double rpmPerSecPerG,
                                    const std::vector<double>& engineRpm,
                                    const std::vector<double>& driveRpm, const VehicleTerms& t,
                                    bool reduced, double relativePower) {
    // The force balance and 0.0019137 = 1 / (550 × 0.95) hold in feet per second (the drag term
    // too: density / 32.2 is slugs per ft³), while the speed column is in miles per hour.
    constexpr double kFeetPerSecondPerMph = 5280.0 / 3600.0;
    AccelRunResult out;
    const std::size_t count = std::min(speedMph.size(), rate.size());
    out.accel.assign(count, 0);
    out.torque.assign(count, 0);
    out.power.assign(count, 0);
    const double r = relativePower > 0 && finite(relativePower) ? relativePower : 1.0;
    for (std::size_t i = 0; i < count; ++i) {
        // A no-pulse rate leaves acceleration, torque and power at 0 for that sample.
        if (rate[i] == kNoPulse) continue;
        const double a = accelerationG(rate[i], rpmPerSecPerG);
        out.accel[i] = a;
        const double v = turning(finiteOr0(speedMph[i])) * kFeetPerSecondPerMph;
        const double engine = turning(at(engineRpm, i)), drive = turning(at(driveRpm, i));
        // When the drive wheel is not turning, a ratio of 20 is taken for the rotating term.
        const double gear = drive > 0 ? engine / drive : 20.0;
        const double force = reduced
                                 ? a * t.effectiveWeight + t.aeroCoefficient * v * v
                                 : (1 + 0.01 * v) * t.rollingForce +
                                       a * (t.effectiveWeight + gear * gear * t.rotatingWeight) +
                                       t.aeroCoefficient * v * v;
        // Example: 60 mph (88 ft/s) against 1000 lb gives 0.0019137 × 88 × 1000 ≈ 168 HP.
        const double power = finiteOr0(0.0019137 / r * v * force);
        out.power[i] = power;
        out.torque[i] = engine > 0 ? finiteOr0(5252 * power / engine) : 0.0;
    }
    return out;
}

} // namespace kvl
