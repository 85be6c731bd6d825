#pragma once
// Turns a synthesized drive into what a logger of a given type records: the channel rows of the
// test, the samples at the logger's rate and resolution, the raw data header, and the runs.

#include "model.hpp"

#include "formats/raw_data.hpp"
#include "formats/run_table.hpp"
#include "formats/test_record.hpp"

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace kvl::synth {

enum class Layout { FirstGen3, FirstGen4, KorvalogII, QuellboxII, KorvalogEZ };

// What channel 3 of a first-generation logger carries instead of a wheel.
enum class MarkerKind { None, TransBrake, LapBeacon };

struct RecordingOptions {
    Layout layout = Layout::FirstGen3;
    int rate = 0; // samples per second; 0 = the logger's usual rate
    MarkerKind marker = MarkerKind::None;
    bool lapTimer = false;    // beacon passes by the lap timer (Korvalog II: timer channel 1)
    bool allChannels = false; // Korvalog II: every channel recorded, not only the used ones
    bool dyno = false;        // channel 2 is the dyno wheel (kept in undrivenWheelRpm)
    double spikeRate = 0;     // chance per RPM sample of a noise spike
    double dropoutRate = 0;   // chance per RPM sample of a drop-out
    // What the logger itself reports: RPM as its period counter gives it (see rpm_counting.hpp)
    // instead of rounded to 1, and switch inputs as on or off.
    bool counted = false;
    unsigned seed = 1;
};

int usualRate(Layout layout);
int loggerTypeOf(Layout layout);

struct Recording {
    ChannelTable channels{};
    RawHeader header;
    RawChannelData data;
    int rate = 0;
};

// The samples of `states` (taken at the recording's rate) as the logger stores them.
Recording record(const Car& car, const std::vector<State>& states, const RecordingOptions& o);

// The analog channels a layout records, with the linear coefficients of the program's catalogue
// for their sensor texts (value = a0 + a1 × counts) that the counts are made with.
struct AnalogSensor {
    int row;
    std::string dataName, sensor;
    double a0, a1;
};
std::vector<AnalogSensor> analogSensors(Layout layout);

// Run table columns for a span of 1-based samples, one per block of a first-generation file.
RunSpan runSpan(const Recording& r, double startTime, double endTime, int32_t beginSample,
                int32_t endSample);

} // namespace kvl::synth
