// kvl-synth: writes tests (all three files, through the program's own writers) from a physical
// model, each with its truth in <name>.truth.json, so examples and later checks can be held to it.
// The same options always give the same bytes.

#include "drivers.hpp"
#include "recording.hpp"
#include "truth.hpp"

#include "base/paths.hpp"
#include "base/text.hpp"
#include "formats/spec_numbers.hpp"
#include "library/config_file.hpp"
#include "library/workspace.hpp"
#include "platform/console_dialogs.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>

namespace {

using namespace kvl;
using namespace kvl::synth;

const char* kUsage =
    "usage: kvl-synth [options]            write one test\n"
    "       kvl-synth --examples FOLDER    write the example library (kvldata/EXAMPLES,\n"
    "                                      XEngine, XVehicle) under FOLDER\n"
    "options:\n"
    "  --out FOLDER          where the test goes (.)\n"
    "  --name NAME           its file name without extension (Synth)\n"
    "  --scenario S          drag | pull | laps | dyno (drag); dyno: an engine on an\n"
    "                        inertia dyno. Each is written by the application type that\n"
    "                        records it: laps by Road Racing, dyno by Dyno, drag and pull (a\n"
    "                        car's acceleration run) by Drag Racing\n"
    "  --layout L            kv1-3 | kv1-4 | kv2 | qb2 | ez (kv1-3)\n"
    "  --rate HZ             samples per second (the logger's usual)\n"
    "  --passes N            drag passes (1)        --idle S    seconds at rest between (20)\n"
    "  --laps N              laps (3)               --trans-brake   staged on a trans brake\n"
    "  --lap-timer           Korvalog II lap timer on timer channel 1\n"
    "  --all-channels        Korvalog II: record every channel (for long benchmark recordings)\n"
    "  --beacon              first generation: lap beacon marks on channel 3\n"
    "  --duration S          at least this many seconds of recording\n"
    "  --spikes P            chance per RPM sample of a noise spike (0)\n"
    "  --dropouts P          chance per RPM sample of a drop-out (0)\n"
    "  --seed N              noise seed (1)\n";

struct Options {
    std::string folder = ".";
    std::string name = "Synth";
    std::string scenario = "drag";
    RecordingOptions recording;
    int passes = 1, laps = 3;
    double idle = 20, duration = 0;
    bool transBrake = false;
    std::string comments;
};

bool parseLayout(const std::string& text, Layout& layout) {
    const std::map<std::string, Layout> names = {{"kv1-3", Layout::FirstGen3},
                                                 {"kv1-4", Layout::FirstGen4},
                                                 {"kv2", Layout::KorvalogII},
                                                 {"qb2", Layout::QuellboxII},
                                                 {"ez", Layout::KorvalogEZ}};
    auto it = names.find(text);
    if (it == names.end()) return false;
    layout = it->second;
    return true;
}

bool parse(const std::vector<std::string>& args, Options& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--trans-brake")
            o.transBrake = true, o.recording.marker = MarkerKind::TransBrake;
        else if (a == "--beacon")
            o.recording.marker = MarkerKind::LapBeacon;
        else if (a == "--lap-timer")
            o.recording.lapTimer = true;
        else if (a == "--all-channels")
            o.recording.allChannels = true;
        else if (i + 1 < args.size()) {
            const std::string& v = args[++i];
            double n = numberAtStart(v);
            if (a == "--out")
                o.folder = v;
            else if (a == "--name")
                o.name = v;
            else if (a == "--scenario")
                o.scenario = v;
            else if (a == "--layout") {
                if (!parseLayout(v, o.recording.layout)) return false;
            } else if (a == "--rate")
                o.recording.rate = static_cast<int>(n);
            else if (a == "--passes")
                o.passes = std::max(1, static_cast<int>(n));
            else if (a == "--laps")
                o.laps = std::max(1, static_cast<int>(n));
            else if (a == "--idle")
                o.idle = std::max(2.0, n);
            else if (a == "--duration")
                o.duration = n;
            else if (a == "--spikes")
                o.recording.spikeRate = n;
            else if (a == "--dropouts")
                o.recording.dropoutRate = n;
            else if (a == "--seed")
                o.recording.seed = static_cast<unsigned>(n);
            else
                return false;
        } else
            return false;
    }
    o.recording.dyno = o.scenario == "dyno";
    return o.scenario == "drag" || o.scenario == "pull" || o.scenario == "laps" || o.recording.dyno;
}

// The application type whose users record the scenario, so the test opens there without being
// converted. A car's pull stays with Drag Racing: the Dyno type takes its power from a dyno's
// inertia, which a car on the road does not have.
ApplicationType applicationTypeOf(const std::string& scenario) {
    if (scenario == "laps") return ApplicationType::RoadRacing;
    if (scenario == "dyno") return ApplicationType::Dyno;
    return ApplicationType::DragRacing;
}

Car carFor(const Options& o) {
    Car car;
    if (o.scenario == "pull" || o.scenario == "laps") {
        car.vehicle.converter = false;
        car.vehicle.gears = {2.88, 1.91, 1.33, 1.00};
        car.vehicle.finalDrive = 3.55;
        car.vehicle.shiftRpm = 6500;
        car.vehicle.weightLb = 2950;
        car.vehicle.dragCoefficient = 0.33;
        car.vehicle.frontalAreaFt2 = 20;
        car.vehicle.launchGrip = 1.1;
    }
    return car;
}

// A 1.6-mile road course: straights and corners of believable radii.
std::vector<CourseSegment> roadCourse() {
    return {{1800, 0, true}, {420, 150, true}, {900, 0, true},  {380, 260, false},
            {650, 0, true},  {300, 90, true},  {1100, 0, true}, {500, 400, true},
            {700, 0, true},  {260, 70, false}, {450, 0, true},  {330, 180, true}};
}

void fillSpecs(TestRecord& t, const Car& car, const Options& o, int rate) {
    const Vehicle& v = car.vehicle;
    const Weather& w = car.weather;
    t.setSpecValue(section::Logger, 0, std::to_string(loggerTypeOf(o.recording.layout)));
    if (o.recording.layout == Layout::KorvalogII) {
        // The sample rate is a list choice: its position among the logger's rates.
        const int rates[] = {200, 100, 50, 25, 10};
        auto at = std::find(std::begin(rates), std::end(rates), rate);
        t.setSpecValue(section::Logger, 5,
                       std::to_string(at == std::end(rates) ? 0 : at - std::begin(rates)));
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
    int dataType = o.scenario == "drag"   ? data_type::DragRuns
                   : o.scenario == "laps" ? data_type::RoadCourse
                                          : data_type::Accel;
    t.setSpecValue(section::TestConditions, 7, std::to_string(dataType));
    // The track length list keeps its text, not its position.
    if (dataType == data_type::DragRuns) t.setSpecValue(section::TestConditions, 8, "1320");
    t.setSpecValue(section::RaceDetails, 1, "1"); // the log book's run number
    t.testTime = "2:30 pm";
    t.testDate = "06/13/2026";
    t.setSpecValue(section::TestConditions, 24, t.testTime);
    t.setSpecValue(section::TestConditions, 25, t.testDate);
    t.texts.testComments = o.comments;
}

int writeTest(const Options& o) {
    Car car = carFor(o);
    const int rate = o.recording.rate > 0 ? o.recording.rate : usualRate(o.recording.layout);
    Truth truth;
    std::vector<State> states;
    std::vector<RunSpan> runs;
    auto sampleAt = [rate](double time) {
        return static_cast<int32_t>(std::lround(time * rate)) + 1;
    };
    if (o.scenario == "drag") {
        DragPlan plan;
        plan.passes = o.passes;
        plan.idleBetween = o.idle;
        plan.transBrake = o.transBrake;
        DragDriver driver(plan);
        states = simulate(car, driver, rate, std::max(o.duration, 3.0 + o.passes * (o.idle + 20)));
        truth.passes = driver.truth();
        for (const PassTruth& p : truth.passes) {
            if (p.finishTime < 0) continue;
            int32_t begin = std::max(1, sampleAt(p.launchTime - 2));
            int32_t end = sampleAt(p.finishTime + 0.5);
            double start = -(p.launchTime - (begin - 1) / static_cast<double>(rate));
            // A drag run's second value is its duration from the begin sample to the end sample.
            runs.push_back({start, (end - begin) / static_cast<double>(rate), {begin}, {end}});
        }
    } else if (o.scenario == "pull") {
        PullDriver driver(car, 3, 2500, 6800, 3.0);
        states = simulate(car, driver, rate, std::max(o.duration, 20.0));
        truth.pulls = {driver.truth()};
        const PullTruth& p = truth.pulls[0];
        runs.push_back({p.startTime, p.endTime, {sampleAt(p.startTime)}, {sampleAt(p.endTime)}});
    } else if (o.scenario == "dyno") {
        InertiaDyno dyno;
        states = simulateDyno(car.engine, dyno, rate, std::max(o.duration, 25.0));
        PullTruth pull = engineCurve(car.engine, dyno.startRpm, dyno.endRpm);
        pull.startTime = dyno.pullTime;
        for (const State& s : states)
            if (s.throttle == 1) pull.endTime = s.time;
        truth.pulls = {pull};
        runs.push_back(
            {pull.startTime, pull.endTime, {sampleAt(pull.startTime)}, {sampleAt(pull.endTime)}});
    } else {
        LapDriver driver(roadCourse(), o.laps, 3.0, 1.15);
        double lapGuess = driver.lapLength() / 110.0;
        states = simulate(car, driver, rate, std::max(o.duration, 40 + (o.laps + 1) * lapGuess));
        truth.laps = driver.truth();
        for (const LapTruth& l : truth.laps)
            runs.push_back(
                {0, l.lapTime, {sampleAt(l.beaconTime)}, {sampleAt(l.beaconTime + l.lapTime)}});
    }

    Recording recording = record(car, states, o.recording);
    for (RunSpan& run : runs)
        run = runSpan(recording, run.startTime, run.endTime, run.beginSample[0], run.endSample[0]);
    truth.rate = rate;
    truth.sampleCount = static_cast<int>(states.size());
    truth.runs = runs;

    std::error_code ec;
    std::filesystem::create_directories(o.folder, ec);
    const std::string base = joinPath(o.folder, o.name);
    ConsoleDialogs dialogs(std::cerr, ConsoleDialogs::Policy::Default);
    const bool dyno = o.recording.dyno;
    Workspace ws(applicationTypeOf(o.scenario), o.folder, dialogs);
    TestRecord& t = ws.current;
    t.testPath = base + ".CFG";
    t.channels = recording.channels;
    fillSpecs(t, car, o, rate);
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
    if (!writeRawDataFile(base + ".DAT", recording.header, recording.data)) return 1;
    if (writeRunTable(t.runs, base + ".LAP", 0) != 0) return 1;
    // The test refers to itself by name only, so the files can live anywhere.
    t.testPath = o.name + ".CFG";
    std::string cfg = configFileText(ws, ConfigKind::Test);
    if (!saveFileAtomically(base + ".CFG", cfg)) return 1;
    std::ofstream(base + ".truth.json", std::ios::binary) << truthJson(truth, o.scenario);
    return 0;
}

int writeExamples(const std::string& root) {
    struct Example {
        const char* name;
        std::vector<std::string> args;
        const char* comments;
    };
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
        Options o;
        std::vector<std::string> args = e.args;
        args.insert(args.end(), {"--out", folder, "--name", e.name});
        if (!parse(args, o)) return 2;
        o.comments = e.comments;
        if (int rc = writeTest(o)) return rc;
    }
    // Example engine and vehicle files for the screens' open-example commands.
    ConsoleDialogs dialogs(std::cerr, ConsoleDialogs::Policy::Default);
    Workspace ws(ApplicationType::DragRacing, root, dialogs);
    Options drag;
    fillSpecs(ws.current, carFor(drag), drag, 100);
    ws.current.texts.engineComments = "355 cubic inch small block, flat-tappet cam.\r\n";
    ws.current.texts.vehicleComments = "3200 lb street car, 3-speed automatic, 3.73 gears.\r\n";
    ws.current.testPath = ws.current.enginePath = ws.current.vehiclePath = "";
    std::error_code ec;
    std::filesystem::create_directories(joinPath(root, "XEngine"), ec);
    std::filesystem::create_directories(joinPath(root, "XVehicle"), ec);
    bool ok = saveFileAtomically(joinPath(root, "XEngine/SBC 355"),
                                 configFileText(ws, ConfigKind::Engine)) &&
              saveFileAtomically(joinPath(root, "XVehicle/Street Car"),
                                 configFileText(ws, ConfigKind::Vehicle));
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--examples") return writeExamples(args[1]);
    Options o;
    if (!parse(args, o)) {
        std::cerr << kUsage;
        return 2;
    }
    return writeTest(o);
}
