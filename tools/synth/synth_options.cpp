/*
 * Turns command-line arguments into SynthOptions, and those options into a Synthesis.
 * parseSynthOptions feeds each argument to takeSynthOption, then finishSynthOptions derives the
 * dyno flag and checks the scenario. synthesize picks the car and rate, simulates the scenario
 * with its driver, and builds provisional runs in 1-based samples from the driver's truth. It then
 * records the states and has runSpan rebuild each run from that recording.
 */
#include "synth_options.hpp"

#include "base/text.hpp"

#include <algorithm>
#include <cmath>
#include <map>

namespace kvl::synth {
namespace {

// Names must match exactly, case included; on an unknown name `layout` keeps its value and the
// caller treats the option as not understood.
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

// A 1.6-mile road course: straights and corners of believable radii.
std::vector<CourseSegment> roadCourse() {
    return {{1800, 0, true}, {420, 150, true}, {900, 0, true},  {380, 260, false},
            {650, 0, true},  {300, 90, true},  {1100, 0, true}, {500, 400, true},
            {700, 0, true},  {260, 70, false}, {450, 0, true},  {330, 180, true}};
}

} // namespace

// Parenthesized values are the defaults; --duration's 0 leaves each scenario its own minimum
// length, and a --rate of 0 or below falls back to the layout's usual rate.
const char* const kSynthOptionsUsage =
    "  --scenario S          drag | pull | laps | dyno (drag); dyno: an engine on an\n"
    "                        inertia dyno. Each is written by the application type that\n"
    "                        records it: laps by Road Racing, dyno by Dyno, drag and pull (a\n"
    "                        car's acceleration run) by Drag Racing\n"
    "  --layout L            kv1-3 | kv1-4 | kv2 | qb2 | ez (kv1-3)\n"
    "  --rate HZ             samples per second (the logger's usual)\n"
    "  --passes N            drag passes (1)        --idle S    seconds at rest between (20)\n"
    "  --laps N              laps (3)               --trans-brake   staged on a trans brake\n"
    "  --lap-timer           the lap timer: Korvalog II on timer channel 1, first\n"
    "                        generation as the lap channel of a lap-timer model\n"
    "  --all-channels        Korvalog II: record every channel (for long benchmark recordings)\n"
    "  --beacon              first generation: lap beacon marks on channel 3\n"
    "  --duration S          at least this many seconds of recording\n"
    "  --spikes P            chance per RPM sample of a noise spike (0)\n"
    "  --dropouts P          chance per RPM sample of a drop-out (0)\n"
    "  --seed N              noise seed (1)\n"
    "  --counted             RPM as a period-counting logger reports it and switches as on/off,\n"
    "                        so a download gives back exactly these samples\n";

int takeSynthOption(const std::vector<std::string>& args, std::size_t i, SynthOptions& o) {
    const std::string& a = args[i];
    // --trans-brake sets both the drive plan and channel 3's marker; whichever of it and --beacon
    // comes last decides the marker, while transBrake stays set.
    if (a == "--trans-brake")
        o.transBrake = true, o.recording.marker = MarkerKind::TransBrake;
    else if (a == "--beacon")
        o.recording.marker = MarkerKind::LapBeacon;
    else if (a == "--lap-timer")
        o.recording.lapTimer = true;
    else if (a == "--all-channels")
        o.recording.allChannels = true;
    else if (a == "--counted")
        o.recording.counted = true;
    else {
        static const std::vector<std::string> valued = {
            "--out",  "--name", "--scenario", "--layout", "--rate",     "--passes",
            "--laps", "--idle", "--duration", "--spikes", "--dropouts", "--seed"};
        // Unknown text returns 0 before any value is looked at, so parseSynthOptions stops on the
        // first stray argument.
        if (std::find(valued.begin(), valued.end(), a) == valued.end()) return 0;
        if (i + 1 >= args.size()) return -1;
        const std::string& v = args[i + 1];
        // Read as a number for every valued option, text ones included, which then ignore it.
        double n = numberAtStart(v);
        if (a == "--out")
            o.folder = v;
        else if (a == "--name")
            o.name = v;
        else if (a == "--scenario")
            o.scenario = v;
        else if (a == "--layout") {
            if (!parseLayout(v, o.recording.layout)) return -1;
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
        else
            o.recording.seed = static_cast<unsigned>(n);
        // Above, passes and laps are held at 1 or more and idle at 2 s or more; rate, duration,
        // spike and drop-out chances and the seed are taken as given.
        return 2;
    }
    return 1;
}

bool finishSynthOptions(SynthOptions& o) {
    // Must run after every option, since the dyno flag follows from the final --scenario.
    o.recording.dyno = o.scenario == "dyno";
    return o.scenario == "drag" || o.scenario == "pull" || o.scenario == "laps" || o.recording.dyno;
}

bool parseSynthOptions(const std::vector<std::string>& args, SynthOptions& o) {
    for (std::size_t i = 0; i < args.size();) {
        const int used = takeSynthOption(args, i, o);
        // Both 0 (not an option) and -1 (missing or bad value) end the parse at once.
        if (used <= 0) return false;
        i += static_cast<std::size_t>(used);
    }
    return finishSynthOptions(o);
}

// A car's pull stays with Drag Racing: the Dyno type takes its power from a dyno's inertia, which
// a car on the road does not have.
ApplicationType applicationTypeOf(const std::string& scenario) {
    if (scenario == "laps") return ApplicationType::RoadRacing;
    if (scenario == "dyno") return ApplicationType::Dyno;
    return ApplicationType::DragRacing;
}

Car carFor(const SynthOptions& o) {
    Car car;
    // Pull and laps get a four-speed car without a converter; drag and dyno keep Car's defaults.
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

int rateOf(const SynthOptions& o) {
    return o.recording.rate > 0 ? o.recording.rate : usualRate(o.recording.layout);
}

int rateChoiceOf(int rate) {
    // Example: 50 gives 2 and 10 gives 4; an unlisted rate such as 60 gives 0, the same as 200.
    const int rates[] = {200, 100, 50, 25, 10};
    auto at = std::find(std::begin(rates), std::end(rates), rate);
    return at == std::end(rates) ? 0 : static_cast<int>(at - std::begin(rates));
}

Synthesis synthesize(const SynthOptions& o) {
    Synthesis s;
    s.car = carFor(o);
    const Car& car = s.car;
    Truth& truth = s.truth;
    const int rate = rateOf(o);
    std::vector<State> states;
    std::vector<RunSpan> runs;
    // 1-based: time 0 is sample 1, and 1.5 s at 100 Hz is sample 151.
    auto sampleAt = [rate](double time) {
        return static_cast<int32_t>(std::lround(time * rate)) + 1;
    };
    if (o.scenario == "drag") {
        DragPlan plan;
        plan.passes = o.passes;
        plan.idleBetween = o.idle;
        plan.transBrake = o.transBrake;
        DragDriver driver(plan);
        // Long enough for every pass: one pass with the default 20 s idle needs 3 + 1 × 40 = 43 s
        // unless --duration asks for more.
        states = simulate(car, driver, rate, std::max(o.duration, 3.0 + o.passes * (o.idle + 20)));
        truth.passes = driver.truth();
        for (const PassTruth& p : truth.passes) {
            // A pass with a negative finishTime gets no run.
            if (p.finishTime < 0) continue;
            // The run starts 2 s before launch, though never before sample 1, and ends 0.5 s after
            // the finish.
            int32_t begin = std::max(1, sampleAt(p.launchTime - 2));
            int32_t end = sampleAt(p.finishTime + 0.5);
            // The begin sample's time relative to launch: a launch at 10 s at 100 Hz gives begin
            // 801 at 8 s, so start is -2; a launch at 1.5 s clamps begin to 1 and start becomes
            // -1.5.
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
        // endTime becomes the time of the last full-throttle state; with none it keeps
        // engineCurve's value.
        for (const State& st : states)
            if (st.throttle == 1) pull.endTime = st.time;
        truth.pulls = {pull};
        runs.push_back(
            {pull.startTime, pull.endTime, {sampleAt(pull.startTime)}, {sampleAt(pull.endTime)}});
    } else {
        LapDriver driver(roadCourse(), o.laps, 3.0, 1.15);
        double lapGuess = driver.lapLength() / 110.0;
        // At least 40 s plus one estimated lap more than the laps asked for.
        states = simulate(car, driver, rate, std::max(o.duration, 40 + (o.laps + 1) * lapGuess));
        truth.laps = driver.truth();
        // Lap runs count from each beacon pass: first value 0, second the lap time.
        for (const LapTruth& l : truth.laps)
            runs.push_back(
                {0, l.lapTime, {sampleAt(l.beaconTime)}, {sampleAt(l.beaconTime + l.lapTime)}});
    }

    // Runs can only be finished after recording, because runSpan reads the Recording; until then
    // each holds just its times and one begin and end sample.
    s.recording = record(car, states, o.recording);
    for (RunSpan& run : runs)
        run =
            runSpan(s.recording, run.startTime, run.endTime, run.beginSample[0], run.endSample[0]);
    truth.rate = rate;
    // Counted from the simulated states the recording is made from.
    truth.sampleCount = static_cast<int>(states.size());
    truth.runs = runs;
    return s;
}

} // namespace kvl::synth
