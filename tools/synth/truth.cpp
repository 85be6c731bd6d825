/*
 * Serializes a Truth to JSON text: scenario, rate and sample count first, then one array each for
 * passes, pulls, laps and runs, every key written even when its array is empty. Times and curve
 * points are rounded to six decimals, time slip figures to three, so values stay readable and
 * stable from run to run.
 */
#include "truth.hpp"

#include "base/json_writer.hpp"

#include <cmath>

namespace kvl::synth {
namespace {

// Truth values carry more digits than any check needs, but not the noise of the last bits, so
// the file stays readable and stable.
double rounded(double value, int decimals = 6) {
    // Example: 1.23456789 at six decimals becomes 1.234568.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

void curve(JsonWriter& j, std::string_view name,
           const std::vector<std::pair<double, double>>& points) {
    j.key(name).beginArray();
    // Each point is written as a two-number array [x, y].
    for (const auto& [x, y] : points)
        j.beginArray().value(rounded(x)).value(rounded(y)).endArray();
    j.endArray();
}

} // namespace

std::string truthJson(const Truth& truth, const std::string& scenario) {
    JsonWriter j;
    j.beginObject()
        .field("scenario", scenario)
        .field("rate", truth.rate)
        .field("sampleCount", truth.sampleCount);
    j.key("passes").beginArray();
    for (const PassTruth& p : truth.passes) {
        j.beginObject()
            .field("launchTime", rounded(p.launchTime))
            .field("firstMovementTime", rounded(p.firstMovementTime))
            .field("finishTime", rounded(p.finishTime));
        j.key("distanceTimes").beginObject();
        // Keys are distances cut to whole feet, so 330.0 becomes "330".
        for (const auto& [feet, time] : p.distanceTimes)
            j.field(std::to_string(static_cast<int>(feet)), rounded(time));
        j.endObject();
        j.field("trapSpeed660", rounded(p.trapSpeed660))
            .field("trapSpeed1320", rounded(p.trapSpeed1320));
        j.key("timeSlip")
            .beginObject()
            .field("et", rounded(p.slipEt, 3))
            .field("sixtyFoot", rounded(p.slipSixtyFoot, 3))
            .endObject();
        j.endObject();
    }
    j.endArray();
    j.key("pulls").beginArray();
    for (const PullTruth& p : truth.pulls) {
        j.beginObject()
            .field("startTime", rounded(p.startTime))
            .field("endTime", rounded(p.endTime));
        curve(j, "flywheelTorque", p.torque);
        curve(j, "flywheelPower", p.power);
        j.key("peakTorque")
            .beginObject()
            .field("rpm", p.peakTorqueRpm)
            .field("value", rounded(p.peakTorque))
            .endObject();
        j.key("peakPower")
            .beginObject()
            .field("rpm", p.peakPowerRpm)
            .field("value", rounded(p.peakPower))
            .endObject();
        j.endObject();
    }
    j.endArray();
    j.key("laps").beginArray();
    for (const LapTruth& l : truth.laps)
        j.beginObject()
            .field("beaconTime", rounded(l.beaconTime))
            .field("lapTime", rounded(l.lapTime))
            .endObject();
    j.endArray();
    j.key("runs").beginArray();
    for (const RunSpan& r : truth.runs) {
        j.beginObject()
            .field("startTime", rounded(r.startTime))
            .field("endTime", rounded(r.endTime));
        j.key("beginSample")
            .value(static_cast<long long>(r.beginSample.empty() ? 0 : r.beginSample[0]));
        j.key("endSample").value(static_cast<long long>(r.endSample.empty() ? 0 : r.endSample[0]));
        j.endObject();
    }
    j.endArray();
    j.endObject();
    return j.text() + "\n";
}

} // namespace kvl::synth
