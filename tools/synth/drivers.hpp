#pragma once
// Drivers: what the synthesized car is asked to do, and the truth each drive yields.

#include "model.hpp"

#include <vector>

namespace kvl::synth {

// One quarter-mile pass as a timing system and a stopwatch on the car would see it.
struct PassTruth {
    double launchTime = 0;         // throttle (or trans-brake release), s from recording start
    double firstMovementTime = -1; // the car starts to roll
    double finishTime = -1;        // the car has covered the track length
    std::vector<std::pair<double, double>> distanceTimes; // feet from rest → s after first movement
    double trapSpeed660 = 0, trapSpeed1320 = 0;           // MPH over the 66 ft before each line
    double slipEt = 0, slipSixtyFoot = 0;                 // after the rollout
};

struct DragPlan {
    int passes = 1;
    double firstLaunch = 3.0;  // s
    double idleBetween = 20.0; // s at rest between passes
    double trackFeet = 1320;
    bool transBrake = false; // staged on the trans brake for 1.5 s before each launch
    double rollout = 0.96;   // ft the car moves before the start beam clears
};

class DragDriver final : public Driver {
  public:
    explicit DragDriver(const DragPlan& plan);
    Command command(const State& s) override;
    void observe(double time, const State& s) override;
    const std::vector<PassTruth>& truth() const { return passes_; }
    double endTime() const; // when the last pass has come to rest

  private:
    enum class Phase { Idle, Staged, Racing, Braking };
    DragPlan plan_;
    Phase phase_ = Phase::Idle;
    double nextLaunch_;
    double startDistance_ = 0;
    double lastSpeed_ = 0;
    double lastDistance_ = 0;
    double lastTime_ = 0;
    double stoppedAt_ = -1;
    std::vector<PassTruth> passes_;
    std::vector<double> trapStart_; // time the car passed the start of each trap
};

// A full-throttle pull in one gear from a rolling start, as for "Accel to Measure Torque and HP".
struct PullTruth {
    double startTime = 0, endTime = 0;             // full throttle on and off
    std::vector<std::pair<double, double>> torque; // engine RPM → flywheel torque, ft·lb
    std::vector<std::pair<double, double>> power;  // engine RPM → flywheel HP
    double peakTorqueRpm = 0, peakTorque = 0, peakPowerRpm = 0, peakPower = 0;
};

// The engine's own torque and power every 250 RPM from startRpm to endRpm, with the peaks.
PullTruth engineCurve(const Engine& engine, double startRpm, double endRpm);

class PullDriver final : public Driver {
  public:
    PullDriver(const Car& car, int gear, double startRpm, double endRpm, double startTime);
    Command command(const State& s) override;
    double initialSpeed() const override { return initialSpeed_; }
    int initialGear() const override { return gear_; }
    const PullTruth& truth() const { return truth_; }

  private:
    int gear_;
    double endRpm_, startTime_, initialSpeed_;
    bool done_ = false;
    PullTruth truth_;
};

// Laps of a road course: straights and corners, braking into each corner at 1 g, a beacon at the
// start/finish line.
struct CourseSegment {
    double length; // ft
    double radius; // ft; 0 for a straight
    bool right = true;
};

struct LapTruth {
    double beaconTime; // when the car crossed the line opening the lap
    double lapTime;
};

class LapDriver final : public Driver {
  public:
    LapDriver(std::vector<CourseSegment> course, int laps, double startTime, double lateralGrip);
    Command command(const State& s) override;
    bool passesBeacon(double from, double to) const override;
    void observe(double time, const State& s) override;
    const std::vector<LapTruth>& truth() const { return laps_; }
    double lapLength() const { return lapLength_; }
    std::vector<double> beaconTimes() const { return beaconTimes_; }

  private:
    double allowedSpeed(double distance) const; // the most the car may do here, braking included
    std::vector<CourseSegment> course_;
    double lapLength_ = 0;
    int laps_wanted_;
    double startTime_;
    double grip_;
    double startOffset_ = 0; // ft of run-up before the line
    double lastDistance_ = 0;
    double throttle_ = 0, lastCommandTime_ = 0;
    std::vector<double> beaconTimes_;
    std::vector<LapTruth> laps_;
};

} // namespace kvl::synth
