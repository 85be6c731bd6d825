// kvl-synth: writes tests (all three files, through the program's own writers) from a physical
// model, each with its truth in <name>.truth.json, so examples and later checks can be held to it.
// The same options always give the same bytes.

#include "synth_options.hpp"

#include "base/paths.hpp"
#include "base/text.hpp"
#include "formats/spec_numbers.hpp"
#include "library/config_file.hpp"
#include "library/workspace.hpp"
#include "platform/console_dialogs.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

using namespace kvl;
using namespace kvl::synth;

// The usage text ends with the shared option list from the synth options.
const std::string kUsage =
    std::string(
        "usage: kvl-synth [options]            write one test\n"
        "       kvl-synth --examples FOLDER    write the example library (kvldata/EXAMPLES,\n"
        "                                      XEngine, XVehicle) under FOLDER\n"
        "options:\n"
        "  --out FOLDER          where the test goes (.)\n"
        "  --name NAME           its file name without extension (Synth)\n") +
    kSynthOptionsUsage;

// Copies car, weather and scenario values into the test's spec values as formatted text. writeTest
// applies its dyno settings after this call and overrides the data type set here.
void fillSpecs(TestRecord& t, const Car& car, const SynthOptions& o, int rate) {
    const Vehicle& v = car.vehicle;
    const Weather& w = car.weather;
    t.setSpecValue(section::Logger, 0, std::to_string(loggerTypeOf(o.recording.layout)));
    if (o.recording.layout == Layout::KorvalogII) {
        // The sample rate is a list choice: its position among the logger's rates.
        t.setSpecValue(section::Logger, 5, std::to_string(rateChoiceOf(rate)));
    }
    t.setSpecValue(section::Engine, 1, "4.030");
    t.setSpecValue(section::Engine, 2, std::to_string(car.engine.cylinders));
    t.setSpecValue(section::Engine, 3, "3.480");
    t.setSpecValue(section::Vehicle, 0, formatNumber(v.weightLb, "0"));
    t.setSpecValue(section::Vehicle, 1, formatNumber(v.finalDrive, "0.00"));
    t.setSpecValue(section::Vehicle, 2, formatNumber(v.driveTireRadiusIn, "0.0#"));
    t.setSpecValue(section::Vehicle, 3, formatNumber(v.undrivenTireRadiusIn, "0.0#"));
    t.setSpecValue(section::Vehicle, 4, "0");
    t.setSpecValue(section::Vehicle, 6, formatNumber(v.dragCoefficient, "0.00"));
    t.setSpecValue(section::Vehicle, 7, formatNumber(v.frontalAreaFt2, "0"));
    // Writes the gear count, then each ratio at consecutive indices from 11, so a three-speed
    // fills 11 to 13.
    t.setSpecValue(section::Vehicle, 8, std::to_string(v.gears.size()));
    t.setSpecValue(section::Vehicle, 9, v.converter ? "1" : "0");
    for (std::size_t g = 0; g < v.gears.size(); ++g)
        t.setSpecValue(section::Vehicle, 11 + static_cast<int>(g),
                       formatNumber(v.gears[g], "0.00"));
    t.setSpecValue(section::TestConditions, 0, "1"); // corrected barometer and dew point
    t.setSpecValue(section::TestConditions, 1, formatNumber(w.barometer, "0.00"));
    t.setSpecValue(section::TestConditions, 2, formatNumber(w.temperature, "0"));
    t.setSpecValue(section::TestConditions, 3, formatNumber(w.dewPoint, "0"));
    t.setSpecValue(section::TestConditions, 4, formatNumber(w.elevation, "0"));
    // "drag" maps to drag runs and "laps" to road course; every other scenario maps to
    // acceleration.
    int dataType = o.scenario == "drag"   ? data_type::DragRuns
                   : o.scenario == "laps" ? data_type::RoadCourse
                                          : data_type::Accel;
    t.setSpecValue(section::TestConditions, 7, std::to_string(dataType));
    // The track length list keeps its text, not its position.
    if (dataType == data_type::DragRuns) t.setSpecValue(section::TestConditions, 8, "1320");
    t.setSpecValue(section::RaceDetails, 1, "1"); // the log book's run number
    // A fixed time and date keep the output identical for identical options. They are stored both
    // on the record and in its spec values.
    t.testTime = "2:30 pm";
    t.testDate = "06/13/2026";
    t.setSpecValue(section::TestConditions, 24, t.testTime);
    t.setSpecValue(section::TestConditions, 25, t.testDate);
    t.texts.testComments = o.comments;
}

// Synthesizes the car, truth and recording, builds a workspace test from them, and writes the
// .DAT, .LAP, .CFG and .truth.json files under o.folder. Returns 0 on success, or 1 at the first
// writer that fails, leaving files already written in place.
int writeTest(const SynthOptions& o) {
    Synthesis synthesis = synthesize(o);
    const Car& car = synthesis.car;
    const Truth& truth = synthesis.truth;
    Recording& recording = synthesis.recording;
    const int rate = rateOf(o);
    const std::vector<RunSpan>& runs = truth.runs;

    std::error_code ec;
    // A failure here is ignored; it shows up as a failing write below.
    std::filesystem::create_directories(o.folder, ec);
    const std::string base = joinPath(o.folder, o.name);
    ConsoleDialogs dialogs(std::cerr, ConsoleDialogs::Policy::Default);
    const bool dyno = o.recording.dyno;
    Workspace ws(applicationTypeOf(o.scenario), o.folder, dialogs);
    TestRecord& t = ws.current;
    // Holds the full path until it is replaced by the bare name just before the configuration text
    // is built.
    t.testPath = base + ".CFG";
    t.channels = recording.channels;
    fillSpecs(t, car, o, rate);
    // Slip times are taken from the first pass only, and only if it reached the finish; otherwise
    // finishTime stays -1.
    if (!truth.passes.empty() && truth.passes[0].finishTime > 0) {
        t.setSpecValue(section::TestConditions, 10, formatNumber(truth.passes[0].slipEt, "0.000"));
        t.setSpecValue(section::TestConditions, 11,
                       formatNumber(truth.passes[0].slipSixtyFoot, "0.000"));
    }
    if (!truth.laps.empty()) {
        // What a lap redetermination would offer, so it has nothing to ask.
        double fastest = truth.laps[0].lapTime;
        for (const LapTruth& l : truth.laps)
            fastest = std::min(fastest, l.lapTime);
        t.setSpecValue(section::TestConditions, test_spec::FastestLap,
                       trim(formatNumber(fastest, "####.##")));
    }
    // Runs after fillSpecs, so the dyno's data type replaces the one set from the scenario.
    if (dyno) {
        // Engine, direct drive, inertia measured; one solid steel section of 30 x 2.5 inches.
        InertiaDyno d;
        t.setSpecValue(section::Dyno, 54, "0");
        t.setSpecValue(section::Dyno, 61, "0");
        t.setSpecValue(section::Dyno, 62, formatNumber(d.gearRatio, "0.00"));
        t.setSpecValue(section::Dyno, 0, "0");
        t.setSpecValue(section::Dyno, 10, "30");
        t.setSpecValue(section::Dyno, 20, "2.5");
        t.setSpecValue(section::TestConditions, 7, std::to_string(data_type::Accel));
    }
    t.runs.runs = runs;
    // Writes the raw data first, then the run table, then the configuration; any failure returns 1
    // at once.
    if (!writeRawDataFile(base + ".DAT", recording.header, recording.data)) return 1;
    if (writeRunTable(t.runs, base + ".LAP", 0) != 0) return 1;
    // The test refers to itself by name only, so the files can live anywhere.
    t.testPath = o.name + ".CFG";
    std::string cfg = configFileText(ws, ConfigKind::Test);
    if (!saveFileAtomically(base + ".CFG", cfg)) return 1;
    // The truth is written last, next to the test, as JSON tagged with the scenario.
    std::ofstream(base + ".truth.json", std::ios::binary) << truthJson(truth, o.scenario);
    return 0;
}

// Writes eight example tests into kvldata/EXAMPLES under root, each from its own argument list
// plus --out and --name, then one example engine file and one vehicle file. Returns 2 when a list
// fails to parse, the first nonzero writeTest code, or 1 when either file cannot be saved.
int writeExamples(const std::string& root) {
    struct Example {
        const char* name;
        std::vector<std::string> args;
        const char* comments;
    };
    // Each comment ends in CR LF and is stored as given in the test's comment text.
    const std::vector<Example> examples = {
        {"KV1 Quarter Mile",
         {"--layout", "kv1-3"},
         "A quarter-mile pass recorded with a 3-channel Korvalog: engine, driveshaft and front "
         "wheel.\r\n"},
        {"KV1 Three Passes",
         {"--layout", "kv1-4", "--passes", "3", "--trans-brake", "--idle", "25"},
         "Three passes in one download, launched off the trans brake (channel 3 marks the "
         "release).\r\n"},
        {"KV2 Quarter Mile",
         {"--layout", "kv2"},
         "Korvalog II pass with throttle, steering, exhaust temperatures, shock travel, box power "
         "and accelerometers.\r\n"},
        {"KV2 Road Course",
         {"--layout", "kv2", "--scenario", "laps", "--laps", "3", "--lap-timer"},
         "Three laps of a 1.6-mile road course timed by the lap beacon on timer channel 1.\r\n"},
        {"KV1 Road Course",
         {"--layout", "kv1-4", "--scenario", "laps", "--laps", "3", "--beacon"},
         "Road-course session with lap beacon marks on channel 3.\r\n"},
        {"KV2 Accel Pull",
         {"--layout", "kv2", "--scenario", "pull"},
         "Full-throttle pull in third gear from 2500 to 6800 RPM to measure torque and HP.\r\n"},
        {"QB2 Quarter Mile",
         {"--layout", "qb2"},
         "Quellbox II recording with its internal weather station.\r\n"},
        {"EZ Pull",
         {"--layout", "ez", "--scenario", "dyno"},
         "Korvalog EZ on an inertia dyno: engine RPM from the ignition through the sound input "
         "during a pull.\r\n"},
    };
    const std::string folder = joinPath(root, "kvldata/EXAMPLES");
    for (const Example& e : examples) {
        SynthOptions o;
        std::vector<std::string> args = e.args;
        args.insert(args.end(), {"--out", folder, "--name", e.name});
        if (!parseSynthOptions(args, o)) return 2;
        o.comments = e.comments;
        // Stops at the first failing example, so later examples are not written.
        if (int rc = writeTest(o)) return rc;
    }
    // Example engine and vehicle files for the screens' open-example commands.
    ConsoleDialogs dialogs(std::cerr, ConsoleDialogs::Policy::Default);
    Workspace ws(ApplicationType::DragRacing, root, dialogs);
    SynthOptions drag;
    // Engine and vehicle values come from default options at a rate of 100, reusing fillSpecs.
    fillSpecs(ws.current, carFor(drag), drag, 100);
    ws.current.texts.engineComments = "355 cubic inch small block, flat-tappet cam.\r\n";
    ws.current.texts.vehicleComments = "3200 lb street car, 3-speed automatic, 3.73 gears.\r\n";
    // All three paths are emptied before the engine and vehicle text is built.
    ws.current.testPath = ws.current.enginePath = ws.current.vehiclePath = "";
    std::error_code ec;
    std::filesystem::create_directories(joinPath(root, "XEngine"), ec);
    std::filesystem::create_directories(joinPath(root, "XVehicle"), ec);
    // The && skips the vehicle file when saving the engine file fails.
    bool ok = saveFileAtomically(joinPath(root, "XEngine/SBC 355"),
                                 configFileText(ws, ConfigKind::Engine)) &&
              saveFileAtomically(joinPath(root, "XVehicle/Street Car"),
                                 configFileText(ws, ConfigKind::Vehicle));
    return ok ? 0 : 1;
}

} // namespace

// Exactly two arguments starting with --examples write the example library. Anything else is
// parsed as test options, and a parse failure prints the usage and returns 2.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--examples") return writeExamples(args[1]);
    SynthOptions o;
    if (!parseSynthOptions(args, o)) {
        std::cerr << kUsage;
        return 2;
    }
    return writeTest(o);
}
