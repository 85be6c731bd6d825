/*
 * Turns simulated State samples into a Recording stored the way one of several logger layouts
 * stores it. record picks the sample rate and calls firstGeneration or secondGeneration.
 * firstGeneration fills one int16 block per channel plus a DatHeaderV1. secondGeneration fills
 * RPM, analog and timer arrays plus a DatHeaderV2. Both name each row of the channel table. RPM
 * values pass through one seeded Noise per recording, so the order in which traces are built fixes
 * their noise. With the counted option, every RPM column is then rewritten as the logger's period
 * counter would report it.
 */
#include "recording.hpp"

#include "rpm_counting.hpp"

#include "logger/lap_channel.hpp"

#include <algorithm>
#include <cmath>

namespace kvl::synth {
namespace {

// Means no reading in first-generation data. As FreqHz3 it also flags channel 3 as a marks
// channel, which RPM counting then skips.
constexpr int16_t kNoPulse = -99;

// An analog channel: its row, texts, the catalogue's linear coefficients for its sensor text
// (value = a0 + a1 × counts), and the quantity it measures.
struct AnalogChannel {
    int row;
    const char* dataName;
    const char* sensor;
    double a0, a1;
    std::function<double(const State&)> value;
};

// Rounding and clamping keep any RPM within 0..32000. An RPM of 0.4 rounds to 0 and becomes −99 on
// a first-generation logger.
int16_t rpmValue(double rpm, bool firstGeneration) {
    long whole = std::lround(std::clamp(rpm, 0.0, 32000.0));
    // A first-generation logger sees no pulse from a shaft at rest; the second stores 0.
    if (whole == 0 && firstGeneration) return kNoPulse;
    return static_cast<int16_t>(whole);
}

int16_t countsOf(const AnalogChannel& c, const State& s, int fullScale) {
    // Inverts value = a0 + a1 × counts and clamps the result. A throttle of 50 % gives (50 + 12.5)
    // / (100 / 3276.8) = 2048 counts.
    double counts = (c.value(s) - c.a0) / c.a1;
    return static_cast<int16_t>(std::lround(std::clamp(counts, 0.0, fullScale - 1.0)));
}

// Exhaust temperature follows power with a lag the logger cannot see; a first-order response to
// throttle and RPM is enough for believable traces.
double exhaustTemperature(const State& s, int cylinder) {
    // At 6000 RPM and full throttle, cylinder 1 reads 650 + 840 + 12 = 1502; each higher cylinder
    // adds 12.
    return 650 + 0.14 * s.engineRpm * (0.4 + 0.6 * s.throttle) + 12 * cylinder;
}

// analogSensors hands out these same rows, texts and coefficients, so a value written by countsOf
// converts back with the same a0 and a1.
std::vector<AnalogChannel> korvalogIIAnalogs() {
    return {
        {6, "Throttle", "Throttle 0.5-4.5(5)=0-100 %", -12.5, 100 / 3276.8,
         [](const State& s) { return 100 * s.throttle; }},
        {7, "Steering", "Steering 0.5-4.5(5)= -180-180 Deg", -225, 360 / 3276.8,
         [](const State& s) { return s.steering; }},
        {8, "Exh #1", "Std Thermocouple, Exh #1", 36, 2053.0 / 4095,
         [](const State& s) { return exhaustTemperature(s, 1); }},
        {9, "Exh #2", "Std Thermocouple, Exh #2", 36, 2053.0 / 4095,
         [](const State& s) { return exhaustTemperature(s, 2); }},
        {10, "RF Shock", "RF Shock 0.5-4.5(5)=0-4 in", -0.5, 4 / 3276.8,
         [](const State& s) { return 2 + 0.35 * s.accelG - 0.4 * s.lateralG; }},
        {11, "RR Shock", "RR Shock 0.5-4.5(5)=0-4 in", -0.5, 4 / 3276.8,
         [](const State& s) { return 2 - 0.45 * s.accelG - 0.4 * s.lateralG; }},
        {12, "Oil Press", "100 PSI MSI600 Sensor", -0.1 * 100 / 3276.8 * 4096, 100 / 3276.8,
         [](const State& s) { return 18 + 0.009 * s.engineRpm; }},
        {26, "Power Volts", "Box Power Volts", 1.4, 0.0048828125,
         [](const State& s) { return 13.6 + 0.0001 * s.engineRpm; }},
        {27, "Lat Accel", "L/R (lat) Accel", -5, 0.00244140625,
         [](const State& s) { return s.lateralG; }},
        {28, "Long Accel", "F/B (long) Accel", -5, 0.00244140625,
         [](const State& s) { return s.accelG; }},
        {29, "WOT", "WOT Switch", 0, 1,
         [](const State& s) { return s.throttle >= 0.95 ? 1.0 : 0.0; }},
    };
}

std::vector<AnalogChannel> quellboxAnalogs(const Car& car) {
    const double humidityA1 = 1.45 * 0.03937752016129032;
    const double humidityA0 = -25.806451612903228 + 0.45 * (-25.806451612903228 - 8) + 2;
    // The weather is copied and captured by value, so the barometer and air temperature channels
    // stay constant for the run and do not depend on the car outliving the lambdas. Humidity is
    // always 45.
    const Weather w = car.weather;
    return {
        {3, "Throttle", "Throttle 0.5-4.5(5)=0-100 %", -12.5, 100 / 3276.8,
         [](const State& s) { return 100 * s.throttle; }},
        {4, "Long Accel", "F/B (long) Accel", -5, 0.00244140625,
         [](const State& s) { return s.accelG; }},
        {12, "Barometer", "Weather Station Barometer", 3.115421187226478, 0.0080105410825457,
         [w](const State&) { return w.barometer; }},
        {13, "Humidity", "Weather Station Humidity", humidityA0, humidityA1,
         [](const State&) { return 45.0; }},
        {14, "Air Temp", "Weather Station Air Temp", 22, 0.1125,
         [w](const State&) { return w.temperature; }},
    };
}

struct Noise {
    // Keeps a reference to the options, which must outlive it. The seed makes the noise repeat for
    // the same states and options.
    explicit Noise(const RecordingOptions& o) : engine(o.seed), options(o) {}
    // The logger occasionally reads a spike or loses a pulse; a first-generation drop-out is
    // stored as no reading.
    int16_t apply(int16_t value, bool firstGeneration) {
        // Zero, negative and marker values pass unchanged and draw no random number. With both
        // rates at zero or less, nothing draws.
        if (value <= 0 || (options.spikeRate <= 0 && options.dropoutRate <= 0)) return value;
        // u is uniform in [0, 1]. Below spikeRate the value spikes; in the next dropoutRate band
        // it is lost. A spike turns 4000 into 6500, capped at 32000.
        double u = static_cast<double>(engine()) / static_cast<double>(std::mt19937::max());
        if (u < options.spikeRate)
            return static_cast<int16_t>(std::min(32000, value * 3 / 2 + 500));
        if (u < options.spikeRate + options.dropoutRate) return firstGeneration ? kNoPulse : 0;
        return value;
    }
    std::mt19937 engine;
    const RecordingOptions& options;
};

void setRow(ChannelTable& t, int row, ChannelKind kind, int used, std::string name,
            std::string sensor) {
    // Stores the kind as its integer value. used is 1 for a recorded channel and 0 for one only
    // offered.
    t[static_cast<std::size_t>(row)] = {static_cast<int>(kind), used, std::move(name),
                                        std::move(sensor)};
}

void offerRows(ChannelTable& t, int first, int last, ChannelKind kind) {
    for (int row = first; row <= last; ++row)
        setRow(t, row, kind, 0, "", "Not Being Used");
}

// The lap-beacon or trans-brake marks of a first-generation channel 3: the time from the start of
// the sample to the event in 0.1 ms (never the marker -99 itself).
std::vector<int16_t> markerBlock(const std::vector<State>& states, MarkerKind kind, int rate) {
    // Zero means no event, and each event is clamped to 1..32000, at most 3.2 s. Detection starts
    // at the second sample because a trans-brake release is held in the previous sample and not in
    // this one.
    std::vector<int16_t> marks(states.size(), 0);
    for (std::size_t i = 1; i < states.size(); ++i) {
        bool event = kind == MarkerKind::LapBeacon
                         ? states[i].beacon
                         : (states[i - 1].transBrake && !states[i].transBrake);
        if (!event) continue;
        // A beacon uses its own offset. A trans-brake release is placed half a sample period in,
        // which is 50 at 100 Hz.
        double offset = kind == MarkerKind::LapBeacon ? states[i].beaconOffset : 0.5 / rate;
        marks[i] = static_cast<int16_t>(std::clamp(std::lround(offset * 10000), 1L, 32000L));
        if (marks[i] == kNoPulse) marks[i] = -100;
    }
    return marks;
}

void firstGeneration(Recording& r, const Car& car, const std::vector<State>& states,
                     const RecordingOptions& o) {
    Noise noise(o);
    const bool four = o.layout == Layout::FirstGen4;
    std::vector<int16_t> engine, drive, wheel;
    // The three traces draw noise in turn, sample by sample, so changing one trace shifts the
    // noise of the others.
    for (const State& s : states) {
        engine.push_back(noise.apply(rpmValue(s.engineRpm, true), true));
        // The driveshaft turns finalDrive times as fast as the drive wheels.
        drive.push_back(
            noise.apply(rpmValue(s.driveWheelRpm * car.vehicle.finalDrive, true), true));
        wheel.push_back(noise.apply(rpmValue(s.undrivenWheelRpm, true), true));
    }
    ChannelTable& t = r.channels;
    setRow(t, 1, ChannelKind::EngineRpm, 1, "EngRPM", "8 Cylinder,  4 Stroke");
    setRow(t, 2, ChannelKind::Frequency, 1, "Driveshaft", "Driveshaft RPM, 2 Magnets");
    DatHeaderV1& h = r.header.v1;
    h.Notice = standardNotice();
    h.FreqHz1 = static_cast<int16_t>(r.rate);
    h.Clock1 = h.Clock2 = h.Clock3 = 1000000;
    h.EnginePPR = 4;
    // The dyno, lap-timer and marker options are tried in that order, and the first that applies
    // sets the layout. A dyno recording keeps two blocks, engine and dyno wheel, and drops the
    // driveshaft trace.
    if (o.dyno) {
        setRow(t, 2, ChannelKind::Frequency, 1, "Dyno Wheel", "Dyno Wheel RPM, 1 Magnet");
        setRow(t, 3, ChannelKind::Frequency, 0, "", "Not Being Used");
        h.PPR = {1, 0, 0};
        r.data.blocks = {engine, wheel};
        return;
    }
    if (o.lapTimer) {
        // A lap-timer model: the beacon passes as the download stores them, a lap channel after
        // the engine and driveshaft, built by the download's own rule.
        std::vector<double> passes;
        for (const State& s : states)
            if (s.beacon) passes.push_back(s.time - states.front().time + s.beaconOffset);
        std::vector<int16_t> lap(states.size(), 0);
        for (const LapMark& m : lapMarks(passes, static_cast<std::int64_t>(states.size()), r.rate,
                                         [](std::int64_t) { return std::nullopt; }))
            lap[static_cast<std::size_t>(m.sample)] = m.value;
        setRow(t, 3, ChannelKind::Frequency, 1, "Lap Timer", "Trans Brake / Lap Marker");
        h.FreqHz3 = -99;
        h.Laps = static_cast<int16_t>(passes.size());
        h.PPR = {2, 0, 0};
        r.data.blocks = {engine, drive, lap};
        return;
    }
    // Without marks the front wheel sits on channel 3, and a four-channel logger offers channel 4
    // unused.
    if (o.marker == MarkerKind::None) {
        setRow(t, 3, ChannelKind::Frequency, 1, "Front Wheel", "Front Wheel RPM, 1 Magnet");
        if (four) setRow(t, 4, ChannelKind::Frequency, 0, "", "Not Being Used");
        h.PPR = {2, 1, 0};
        r.data.blocks = {engine, drive, wheel};
        return;
    }
    // Channel 3 carries the marks; the front wheel moves to channel 4.
    setRow(t, 3, ChannelKind::Frequency, 1,
           o.marker == MarkerKind::TransBrake ? "Trans Brake" : "Lap Beacon",
           "Trans Brake / Lap Marker");
    setRow(t, 4, ChannelKind::Frequency, 1, "Front Wheel", "Front Wheel RPM, 1 Magnet");
    h.FreqHz3 = -99;
    // The PPR entries belong to channels 2, 3 and 4 in order; the marks channel gets 0.
    h.PPR = {2, 0, 1};
    std::vector<int16_t> marks = markerBlock(states, o.marker, r.rate);
    // Laps counts the samples that carry a mark. This can be fewer than the passes when two fall
    // in one sample period.
    if (o.marker == MarkerKind::LapBeacon)
        h.Laps = static_cast<int16_t>(
            std::count_if(marks.begin(), marks.end(), [](int16_t m) { return m != 0; }));
    r.data.blocks = {engine, drive, marks, wheel};
}

// The timer clock and counts per sample of the first `slots` slots; analog slots record one
// pulse per revolution.
template <std::size_t N>
void setSlotRates(SlotArrays<N>& group, int slots, int clock, int rate,
                  const std::vector<float>& ppr = {}) {
    // Fills only the first slots entries, never past N. Freq is counts per sample by integer
    // division: a clock of 16000000 at rate 100 gives 160000. Without a PPR list each slot gets 1;
    // with one, slots beyond the list get 0.
    for (std::size_t k = 0; k < static_cast<std::size_t>(slots) && k < N; ++k) {
        group.Clock[k] = clock;
        group.Freq[k] = clock / rate;
        group.PPR[k] = ppr.empty() ? 1.0f : (k < ppr.size() ? ppr[k] : 0.0f);
    }
}

void secondGeneration(Recording& r, const Car& car, const std::vector<State>& states,
                      const RecordingOptions& o) {
    Noise noise(o);
    ChannelTable& t = r.channels;
    DatHeaderV2& h = r.header.v2;
    h.Notice = standardNotice();
    r.header.secondGeneration = true;
    // Every trace built here draws from the same Noise, in the order engine, drive, wheel, then
    // rear. Drive and wheel are built, and draw noise, in every layout except KorvalogEZ.
    auto rpmTrace = [&](auto measure) {
        std::vector<int16_t> out;
        for (const State& s : states)
            out.push_back(noise.apply(rpmValue(measure(s), false), false));
        return out;
    };
    auto engine = rpmTrace([](const State& s) { return s.engineRpm; });
    // The EZ layout records only the engine, on one slot with 4 pulses per revolution, and no
    // analog channels.
    if (o.layout == Layout::KorvalogEZ) {
        r.header.secondGenLayout = 2;
        h.Product = "Korva-Log v22.1";
        h.NumRPMChannels = 1;
        setRow(t, 1, ChannelKind::EngineRpm, 1, "EngRPM", "Dyno, 4 Magnets (1)");
        setSlotRates(h.rpm, 1, 16000000, r.rate, {4});
        r.data.rpm = {engine};
        return;
    }
    auto drive = rpmTrace([&](const State& s) {
        // On a dyno the second column is the dyno wheel, which simulateDyno keeps in
        // undrivenWheelRpm.
        return o.dyno ? s.undrivenWheelRpm : s.driveWheelRpm * car.vehicle.finalDrive;
    });
    auto wheel = rpmTrace([](const State& s) { return s.undrivenWheelRpm; });
    const bool quellbox = o.layout == Layout::QuellboxII;
    std::vector<AnalogChannel> analogs = o.dyno     ? std::vector<AnalogChannel>{}
                                         : quellbox ? quellboxAnalogs(car)
                                                    : korvalogIIAnalogs();
    // Each of rows 6 to 25 not already taken gets a signal of 2.5 ± 2 V, so its counts stay inside
    // 0..4095. The row number sets each signal's frequency.
    if (o.allChannels && !quellbox) {
        // Every other analog input as a 0-5 V sensor with a slow signal of its own, so all the
        // channels carry data.
        for (int row = 6; row <= 25; ++row) {
            if (std::any_of(analogs.begin(), analogs.end(),
                            [row](const AnalogChannel& c) { return c.row == row; }))
                continue;
            analogs.push_back({row, "Volts", "Std 0-5 Volts", 0, 5.0 / 4096, [row](const State& s) {
                                   return 2.5 +
                                          2 * std::sin(s.time * 0.1 * row + 0.01 * s.engineRpm);
                               }});
        }
    }
    setRow(t, 1, ChannelKind::EngineRpm, 1, "EngRPM", "8 Cylinder,  4 Stroke");
    // In the Quellbox layout, rows 3–14 are offered as analog and 15–17 as switch. Its two RPM
    // slots carry the engine and the front wheel.
    if (quellbox) {
        r.header.secondGenLayout = 1;
        h.Product = "Korva-Log v21.1";
        h.NumRPMChannels = 2;
        h.NumAnalogChannels = 12;
        setRow(t, 2, ChannelKind::Frequency, 1, "Front Wheel", "Front Wheel RPM, 1 Magnet");
        offerRows(t, 3, 14, ChannelKind::Analog);
        offerRows(t, 15, 17, ChannelKind::Switch);
        setSlotRates(h.rpm, 2, 16000000, r.rate, {4, 1});
        setSlotRates(h.analog, 12, 16000000, r.rate);
        r.data.rpm = {engine, wheel};
        r.data.analog.assign(12, {});
    } else {
        // Five RPM slots are offered. Two are filled on a dyno, three normally, and five with all
        // channels, where the fifth repeats the front-wheel trace under the LF Wheel name.
        h.Product = "Korva-Log v2.38";
        h.NumRPMChannels = 5;
        h.NumAnalogChannels = 24; // the analog channels, box power and the accelerometers
        h.NumSwitchChannels = 4;
        h.NumTimerChannels = 2;
        setRow(t, 2, ChannelKind::Frequency, 1, o.dyno ? "Dyno Wheel" : "Driveshaft",
               o.dyno ? "Dyno Wheel RPM, 1 Magnet" : "Driveshaft RPM, 2 Magnets");
        setRow(t, 3, ChannelKind::Frequency, o.dyno ? 0 : 1, o.dyno ? "" : "Front Wheel",
               o.dyno ? "Not Being Used" : "Front Wheel RPM, 1 Magnet");
        offerRows(t, 4, 5, ChannelKind::Frequency);
        offerRows(t, 6, 25, ChannelKind::Analog);
        offerRows(t, 26, 29, ChannelKind::Switch);
        offerRows(t, 30, 31, ChannelKind::LapTimer);
        setSlotRates(h.rpm, 3, 2000000, r.rate, {4, 2, 1});
        setSlotRates(h.analog, 24, 2000000, r.rate);
        r.data.rpm = {engine, drive};
        if (!o.dyno) r.data.rpm.push_back(wheel);
        if (o.allChannels && !o.dyno) {
            auto rear = rpmTrace([](const State& s) { return s.driveWheelRpm; });
            setRow(t, 4, ChannelKind::Frequency, 1, "Rear Wheel", "Rear Wheel RPM, 1 Magnet");
            setRow(t, 5, ChannelKind::Frequency, 1, "LF Wheel", "LF Wheel RPM, 1 Magnet");
            setSlotRates(h.rpm, 5, 2000000, r.rate, {4, 2, 1, 1, 1});
            r.data.rpm.push_back(rear);
            r.data.rpm.push_back(wheel);
        }
        r.data.analog.assign(24, {}); // only the used channels are recorded
        // Beacon stamps are absolute seconds, s.time plus the offset, stored as float. The second
        // timer column stays empty.
        if (o.lapTimer) {
            setRow(t, 30, ChannelKind::LapTimer, 1, "Lap Timer", "2 Lap Timer Beacon");
            std::vector<float> stamps;
            for (const State& s : states)
                if (s.beacon) stamps.push_back(static_cast<float>(s.time + s.beaconOffset));
            r.data.timers = {stamps, {}};
        }
    }
    // Analog columns count from the layout's first analog row. On KorvalogII row 6 is column 0 and
    // the switch rows 26–29 land in columns 20–23. On Quellbox, rows 3–14 map to columns 0–11.
    const int firstAnalogRow = quellbox ? 3 : 6;
    for (const AnalogChannel& c : analogs) {
        const bool switchRow = c.row >= 26 && !quellbox;
        setRow(t, c.row, switchRow ? ChannelKind::Switch : ChannelKind::Analog, 1, c.dataName,
               c.sensor);
        std::vector<int16_t>& column =
            r.data.analog[static_cast<std::size_t>(c.row - firstAnalogRow)];
        column.resize(states.size());
        for (std::size_t i = 0; i < states.size(); ++i)
            column[i] = countsOf(c, states[i], 4096);
        // The logger's switch inputs report only on or off.
        if (o.counted && switchRow)
            for (int16_t& v : column)
                v = v > 0 ? 1 : 0;
    }
}

// Only positive values are converted, so zero and the −99 marker are kept.
void countRpm(std::vector<int16_t>& samples, std::int64_t numerator, bool secondGeneration) {
    for (int16_t& v : samples)
        if (v > 0) v = countedRpm(v, numerator, secondGeneration);
}

// Every RPM channel as the logger's period counter reports it for its clock and pulses.
void countRpmSamples(Recording& r) {
    // Each filled second-generation slot gets a numerator built from its own clock, divider and
    // PPR.
    if (r.header.secondGeneration) {
        const auto& slots = r.header.v2.rpm;
        for (std::size_t k = 0; k < r.data.rpm.size() && k < slots.Clock.size(); ++k) {
            const double clock = slots.Clock[k];
            countRpm(r.data.rpm[k], rpmNumerator(clock, countDivider(clock), slots.PPR[k], true),
                     true);
        }
        return;
    }
    const DatHeaderV1& h = r.header.v1;
    for (std::size_t b = 0; b < r.data.blocks.size(); ++b) {
        const int channel = static_cast<int>(b) + 1;
        if (channel == 3 && h.FreqHz3 == kNoPulse) continue; // marks, not RPM
        // Channel 4 on is the analog slot, counted on the driveshaft's clock.
        const double clock = channel == 1 ? h.Clock1 : channel == 3 ? h.Clock3 : h.Clock2;
        // PPR holds channels 2 to 4 in order, so block b uses entry b − 1, clamped to the last:
        // block 3 (channel 4) uses PPR[2]. Channel 1 uses EnginePPR and never reads PPR.
        const double ppr = channel == 1 ? h.EnginePPR : h.PPR[std::min<std::size_t>(b - 1, 2)];
        countRpm(r.data.blocks[b], rpmNumerator(clock, 1, ppr, false), false);
    }
}

} // namespace

// Only KorvalogII and QuellboxII have analog tables; other layouts give an empty list. A default
// Car serves for Quellbox because only the dropped value functions depend on the weather.
std::vector<AnalogSensor> analogSensors(Layout layout) {
    std::vector<AnalogChannel> channels;
    if (layout == Layout::KorvalogII) channels = korvalogIIAnalogs();
    if (layout == Layout::QuellboxII) channels = quellboxAnalogs(Car{});
    std::vector<AnalogSensor> sensors;
    for (const AnalogChannel& c : channels)
        sensors.push_back({c.row, c.dataName, c.sensor, c.a0, c.a1});
    return sensors;
}

// The rate used when the options give none. A layout not listed falls back to 100.
int usualRate(Layout layout) {
    switch (layout) {
    case Layout::FirstGen3:
    case Layout::FirstGen4:
        return 100;
    case Layout::KorvalogII:
        return 200;
    case Layout::QuellboxII:
        return 50;
    case Layout::KorvalogEZ:
        return 100;
    }
    return 100;
}

// Gives 0 for a layout not listed.
int loggerTypeOf(Layout layout) {
    switch (layout) {
    case Layout::FirstGen3:
        return logger_type::FirstGen3;
    case Layout::FirstGen4:
        return logger_type::FirstGen4;
    case Layout::KorvalogII:
        return logger_type::KorvalogII;
    case Layout::QuellboxII:
        return logger_type::QuellboxII;
    case Layout::KorvalogEZ:
        return logger_type::KorvalogEZ;
    }
    return 0;
}

Recording record(const Car& car, const std::vector<State>& states, const RecordingOptions& o) {
    Recording r;
    // A rate of zero or less in the options falls back to the layout's usual rate.
    r.rate = o.rate > 0 ? o.rate : usualRate(o.layout);
    if (o.layout == Layout::FirstGen3 || o.layout == Layout::FirstGen4)
        firstGeneration(r, car, states, o);
    else
        secondGeneration(r, car, states, o);
    // Counting runs on the finished columns, after noise, so spikes and drop-outs are counted like
    // real readings.
    if (o.counted) countRpmSamples(r);
    return r;
}

RunSpan runSpan(const Recording& r, double startTime, double endTime, int32_t beginSample,
                int32_t endSample) {
    RunSpan run;
    run.startTime = startTime;
    run.endTime = endTime;
    // First-generation blocks lie end to end, so each channel's span is offset by a whole block.
    // With three blocks of 1000 samples, sample 200 becomes 200, 1200 and 2200. Second generation
    // gives one span with the indices as passed.
    const std::size_t columns = r.header.secondGeneration ? 1 : r.data.blocks.size();
    const int32_t count =
        r.header.secondGeneration
            ? 0
            : static_cast<int32_t>(r.data.blocks.empty() ? 0 : r.data.blocks[0].size());
    for (std::size_t c = 0; c < columns; ++c) {
        run.beginSample.push_back(beginSample + static_cast<int32_t>(c) * count);
        run.endSample.push_back(endSample + static_cast<int32_t>(c) * count);
    }
    return run;
}

} // namespace kvl::synth
