#pragma once
// The synthesizer's options and the recording they describe, built in memory; the kvl-synth tool
// writes it as a test, the logger emulator serves it.

#include "drivers.hpp"
#include "recording.hpp"
#include "truth.hpp"

#include "formats/test_record.hpp"

#include <string>
#include <vector>

namespace kvl::synth {

struct SynthOptions {
    std::string folder = ".";
    std::string name = "Synth";
    std::string scenario = "drag";
    RecordingOptions recording;
    int passes = 1, laps = 3;
    double idle = 20, duration = 0;
    bool transBrake = false;
    std::string comments;
};

// The option lines of the usage text.
extern const char* const kSynthOptionsUsage;

// Takes the option at args[i] with its value: the number of arguments used, 0 when args[i] is not
// one of the synthesizer's options, -1 when its value is missing or not understood.
int takeSynthOption(const std::vector<std::string>& args, std::size_t i, SynthOptions& o);
// After the last option: false for an unknown scenario.
bool finishSynthOptions(SynthOptions& o);
// Every argument must be an option.
bool parseSynthOptions(const std::vector<std::string>& args, SynthOptions& o);

// The application type whose users record the scenario.
ApplicationType applicationTypeOf(const std::string& scenario);
Car carFor(const SynthOptions& o);
int rateOf(const SynthOptions& o);
// The Korvalog II's rate choice for `rate`: its position among the logger's rates (0 when none).
int rateChoiceOf(int rate);

struct Synthesis {
    Car car;
    Truth truth;
    Recording recording;
};

Synthesis synthesize(const SynthOptions& o);

} // namespace kvl::synth
