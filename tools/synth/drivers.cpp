/*
 * Three drivers turn the current State into a Command, and through observe they record the truth a
 * timing system or lap beacon would see. DragDriver cycles through idle, staged, racing and
 * braking for each pass and interpolates mark times between steps. PullDriver holds one gear at
 * full throttle up to an engine speed. LapDriver steers by course segment and caps speed so it can
 * brake into every corner.
 */
#include "drivers.hpp"

#include <algorithm>
#include <cmath>

namespace kvl::synth {
namespace {

constexpr double kG = 32.174;
constexpr double kFeetPerSecondPerMph = 5280.0 / 3600.0;
constexpr double kPi = 3.14159265358979;
constexpr double kMarks[] = {60, 330, 660, 1000, 1320};

// The time at which a straight-line interpolation between two steps reaches `target`.
double crossing(double t0, double d0, double t1, double d1, double target) {
    // For example, going from 50 ft at 1.0 s to 70 ft at 1.1 s reaches 60 ft at 1.05 s. With no
    // movement between the two steps, the later time is returned.
    return d1 == d0 ? t1 : t0 + (target - d0) / (d1 - d0) * (t1 - t0);
}

} // namespace

DragDriver::DragDriver(const DragPlan& plan) : plan_(plan), nextLaunch_(plan.firstLaunch) {}

Command DragDriver::command(const State& s) {
    Command c;
    const double stageTime = plan_.transBrake ? 1.5 : 0.0;
    // Counts finished passes; outside Idle, the last entry is still in progress.
    const int done = static_cast<int>(passes_.size()) - (phase_ == Phase::Idle ? 0 : 1);
    switch (phase_) {
    case Phase::Idle:
        // A pass starts stageTime before its launch, and only from rest. The launch time recorded
        // is the planned one, not s.time.
        if (done < plan_.passes && s.time >= nextLaunch_ - stageTime && s.speed == 0) {
            phase_ = plan_.transBrake ? Phase::Staged : Phase::Racing;
            passes_.push_back({});
            passes_.back().launchTime = nextLaunch_;
            startDistance_ = s.distance;
        }
        break;
    case Phase::Staged:
        if (s.time >= nextLaunch_) phase_ = Phase::Racing;
        break;
    case Phase::Racing:
        // Off the throttle a little past the finish line, then on the brakes.
        if (s.distance - startDistance_ > plan_.trackFeet + 80) phase_ = Phase::Braking;
        break;
    case Phase::Braking:
        // Only exactly zero speed returns the driver to Idle, which schedules the next launch
        // idleBetween later.
        if (s.speed == 0) {
            phase_ = Phase::Idle;
            stoppedAt_ = s.time;
            nextLaunch_ = s.time + plan_.idleBetween;
        }
        break;
    }
    // Applied after the phase change, so a transition takes effect in the same call.
    if (phase_ == Phase::Staged) c.holdTransBrake = true, c.throttle = 0;
    if (phase_ == Phase::Racing) c.throttle = 1;
    if (phase_ == Phase::Braking) c.brake = 0.6;
    return c;
}

void DragDriver::observe(double time, const State& s) {
    if (!passes_.empty() && phase_ != Phase::Idle) {
        PassTruth& p = passes_.back();
        // Distances are counted from where the pass started. The last* values are updated on every
        // call, including while idle, so the first step of a pass has a valid previous sample.
        const double d0 = lastDistance_ - startDistance_, d1 = s.distance - startDistance_;
        if (p.firstMovementTime < 0 && s.speed > 0 && lastSpeed_ == 0)
            p.firstMovementTime = lastTime_;
        auto reached = [&](double mark) { return d0 < mark && d1 >= mark; };
        auto at = [&](double mark) { return crossing(lastTime_, d0, time, d1, mark); };
        for (double mark : kMarks)
            if (reached(mark)) p.distanceTimes.push_back({mark, at(mark) - p.firstMovementTime});
        // Both slip times start at the rollout crossing: slipEt ends up as the finish crossing
        // minus it, and slipSixtyFoot as the 60 ft crossing minus it.
        if (reached(plan_.rollout)) p.slipEt = -at(plan_.rollout), p.slipSixtyFoot = p.slipEt;
        if (reached(60)) p.slipSixtyFoot += at(60);
        // 594 and 1254 ft open the 66 ft traps before 660 and 1320. For example, 66 ft in 0.5 s is
        // 132 ft/s, or 90 MPH.
        if (reached(594)) trapStart_.push_back(at(594));
        if (reached(660) && !trapStart_.empty())
            p.trapSpeed660 = 66 / (at(660) - trapStart_.back()) / kFeetPerSecondPerMph;
        if (reached(1254)) trapStart_.push_back(at(1254));
        if (reached(plan_.trackFeet)) {
            p.finishTime = at(plan_.trackFeet);
            p.slipEt += p.finishTime;
            if (plan_.trackFeet == 1320 && !trapStart_.empty())
                p.trapSpeed1320 = 66 / (p.finishTime - trapStart_.back()) / kFeetPerSecondPerMph;
        }
    }
    lastSpeed_ = s.speed;
    lastDistance_ = s.distance;
    lastTime_ = time;
}

double DragDriver::endTime() const {
    return stoppedAt_;
}

PullTruth engineCurve(const Engine& engine, double startRpm, double endRpm) {
    PullTruth truth;
    // Table points fall on multiples of 250, starting at the first at or above startRpm, so a
    // start of 2510 begins at 2750. Peaks are scanned every 10 RPM from startRpm itself, and the
    // first wins on ties.
    for (double rpm = std::ceil(startRpm / 250) * 250; rpm <= endRpm; rpm += 250) {
        truth.torque.push_back({rpm, engine.torqueAt(rpm)});
        truth.power.push_back({rpm, engine.torqueAt(rpm) * rpm / 5252});
    }
    for (double rpm = startRpm; rpm <= endRpm; rpm += 10) {
        double torque = engine.torqueAt(rpm);
        double power = torque * rpm / 5252;
        if (torque > truth.peakTorque) truth.peakTorqueRpm = rpm, truth.peakTorque = torque;
        if (power > truth.peakPower) truth.peakPowerRpm = rpm, truth.peakPower = power;
    }
    return truth;
}

PullDriver::PullDriver(const Car& car, int gear, double startRpm, double endRpm, double startTime)
    : gear_(gear), endRpm_(endRpm), startTime_(startTime),
      truth_(engineCurve(car.engine, startRpm, endRpm)) {
    const double ratio =
        car.vehicle.gears[static_cast<std::size_t>(gear - 1)] * car.vehicle.finalDrive;
    // Road speed in ft/s that puts the engine at startRpm in this gear. For example, 2500 RPM over
    // 1.00 × 3.73 is 670 wheel RPM, and times a 7.12 ft circumference over 60 that is about 79.5
    // ft/s.
    initialSpeed_ = startRpm / ratio * 2 * kPi * car.vehicle.driveTireRadiusIn / 12.0 / 60.0;
    truth_.startTime = startTime;
}

Command PullDriver::command(const State& s) {
    Command c;
    c.holdGear = gear_;
    if (!done_ && s.time >= startTime_) {
        // The pull ends at the first call that sees endRpm. After that it brakes lightly while
        // speed is above 20.
        if (s.engineRpm >= endRpm_) {
            done_ = true;
            truth_.endTime = s.time;
        } else {
            c.throttle = 1;
        }
    } else if (!done_) {
        c.throttle = 0.12; // cruising up to the pull
    }
    if (done_) c.brake = s.speed > 20 ? 0.3 : 0;
    return c;
}

LapDriver::LapDriver(std::vector<CourseSegment> course, int laps, double startTime,
                     double lateralGrip)
    : course_(std::move(course)), laps_wanted_(laps), startTime_(startTime), grip_(lateralGrip) {
    for (const auto& seg : course_)
        lapLength_ += seg.length;
    // The first beacon line lies 300 ft down the course, which leaves a run-up before it.
    startOffset_ = 300;
}

double LapDriver::allowedSpeed(double distance) const {
    const double braking = 0.9 * kG;
    double allowed = 1e9;
    // Finds the start of the lap containing distance. Scanning that lap and the next covers every
    // corner ahead.
    double position =
        startOffset_ + std::floor((distance - startOffset_) / lapLength_) * lapLength_;
    for (int lap = 0; lap < 2; ++lap) {
        for (const auto& seg : course_) {
            double end = position + seg.length;
            if (seg.radius > 0 && end > distance) {
                // Each corner not yet left caps speed at sqrt(grip × g × radius), raised by what
                // 0.9 g braking can shed before reaching it. With grip 1 and a 100 ft radius the
                // cap is 56.7 ft/s, or about 122 ft/s from 200 ft away. With no corners the result
                // stays 1e9.
                double corner = std::sqrt(grip_ * kG * seg.radius);
                double ahead = std::max(0.0, position - distance);
                allowed = std::min(allowed, std::sqrt(corner * corner + 2 * braking * ahead));
            }
            position = end;
        }
    }
    return allowed;
}

Command LapDriver::command(const State& s) {
    Command c;
    if (s.time < startTime_) return c;
    const bool finished = static_cast<int>(laps_.size()) >= laps_wanted_;
    if (finished) {
        c.brake = s.speed > 0 ? 0.4 : 0;
        return c;
    }
    // Adding ten laps keeps the argument to fmod positive during the run-up.
    double lapPosition = std::fmod(s.distance - startOffset_ + 10 * lapLength_, lapLength_);
    double position = 0;
    for (const auto& seg : course_) {
        if (lapPosition < position + seg.length) {
            if (seg.radius > 0) c.curvature = (seg.right ? 1 : -1) / seg.radius;
            break;
        }
        position += seg.length;
    }
    double allowed = allowedSpeed(s.distance);
    // Brake when faster than the corner allows, else throttle in proportion to the margin.
    if (s.speed > allowed + 1) c.brake = std::min(1.0, 0.5 + (s.speed - allowed) / 10);
    // For example, being 8 below the allowance gives 0.35 + 0.6 = 0.95.
    double wanted = std::clamp(0.35 + 0.1 * (allowed - 2 - s.speed), 0.0, 1.0);
    // A driver's foot takes a quarter of a second from closed to wide open, and lifts as fast.
    const double step = 4 * std::max(0.0, s.time - lastCommandTime_);
    lastCommandTime_ = s.time;
    // Braking closes the throttle at once. Otherwise the throttle moves toward the wanted value at
    // no more than 4 per second.
    throttle_ = c.brake > 0 ? 0 : std::clamp(wanted, throttle_ - step, throttle_ + step);
    c.throttle = throttle_;
    return c;
}

bool LapDriver::passesBeacon(double from, double to) const {
    if (to <= startOffset_) return false;
    // Lines sit at startOffset_ plus whole laps, and only the latest line at or below `to` is
    // tested.
    double k = std::floor((to - startOffset_) / lapLength_);
    double line = startOffset_ + k * lapLength_;
    return from < line && to >= line;
}

void LapDriver::observe(double time, const State& s) {
    bool passed = passesBeacon(lastDistance_, s.distance);
    lastDistance_ = s.distance;
    if (!passed) return;
    // The first crossing only opens a lap; each later one closes the previous lap. So laps_ always
    // holds one fewer entry than beaconTimes_.
    if (!beaconTimes_.empty()) laps_.push_back({beaconTimes_.back(), time - beaconTimes_.back()});
    beaconTimes_.push_back(time);
}

} // namespace kvl::synth
