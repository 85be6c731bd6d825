// kvl-synth: writes a test (all three files, through the program's own writers) from a physical
// model, and prints the model's truth as JSON so tests and examples can be checked against it.

#include "drag_model.hpp"

#include "platform/console_dialogs.hpp"
#include "testdata/config_file.hpp"
#include "testdata/paths.hpp"
#include "testdata/raw_data.hpp"
#include "testdata/run_table.hpp"
#include "testdata/text.hpp"
#include "testdata/workspace.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

using namespace kvl;

struct Options {
    std::string folder = ".";
    std::string name = "Synth";
    int loggerType = logger_type::FirstGen4;
    int rate = 0; // samples per second; 0 = the logger's usual
};

const char* kUsage = "usage: kvl-synth [--out FOLDER] [--name NAME] [--logger 1|2] [--rate HZ]\n";

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) return false;
        std::string value = argv[++i];
        if (arg == "--out")
            o.folder = value;
        else if (arg == "--name")
            o.name = value;
        else if (arg == "--logger")
            o.loggerType = static_cast<int>(numberAtStart(value));
        else if (arg == "--rate")
            o.rate = static_cast<int>(numberAtStart(value));
        else
            return false;
    }
    return o.loggerType == logger_type::FirstGen4 || o.loggerType == logger_type::KorvalogII;
}

int16_t rpmSample(double rpm, bool firstGeneration) {
    long whole = std::lround(std::clamp(rpm, 0.0, 32000.0));
    // A first-generation logger reports no pulse for a shaft at rest; the second stores 0.
    if (whole == 0 && firstGeneration) return -99;
    return static_cast<int16_t>(whole);
}

void describeTest(TestRecord& t, const Options& o, const synth::DragCar& car,
                  const synth::DragTruth& truth, int rate) {
    t.setSpecValue(section::Logger, 0, std::to_string(o.loggerType));
    if (o.loggerType == logger_type::KorvalogII)
        t.setSpecValue(section::Logger, 5, std::to_string(rate));
    t.setSpecValue(section::TestConditions, 7, std::to_string(data_type::DragRuns));
    t.setSpecValue(section::TestConditions, 1, "29.92");
    t.setSpecValue(section::TestConditions, 2, "75");
    t.setSpecValue(section::TestConditions, 3, "50");
    t.setSpecValue(section::TestConditions, 4, "600");
    t.setSpecValue(section::Vehicle, 0, formatNumber(car.weightLb, "0"));
    t.setSpecValue(section::Vehicle, 8, "3");
    for (int g = 0; g < 3; ++g)
        t.setSpecValue(section::Vehicle, 11 + g, formatNumber(car.gearRatios[g], "0.00"));
    t.testTime = "2:30 pm";
    t.testDate = "06/13/2026";
    t.setSpecValue(section::TestConditions, 24, t.testTime);
    t.setSpecValue(section::TestConditions, 25, t.testDate);
    t.channels[1] = {static_cast<int>(ChannelKind::EngineRpm), 1, "EngRPM",
                     "8 Cylinder,  4 Stroke"};
    t.channels[2] = {static_cast<int>(ChannelKind::Frequency), 1, "Driveshaft",
                     "Driveshaft RPM, 2 Magnets"};
    t.channels[3] = {static_cast<int>(ChannelKind::Frequency), 1, "Front Wheel",
                     "Front Wheel RPM, 1 Magnet"};
    t.channels[4] = {static_cast<int>(ChannelKind::Frequency), 0, "", "Not Being Used"};
    if (o.loggerType == logger_type::KorvalogII) {
        t.channels[5] = {static_cast<int>(ChannelKind::Frequency), 0, "", "Not Being Used"};
        for (int row = 6; row <= 25; ++row)
            t.channels[static_cast<std::size_t>(row)] = {static_cast<int>(ChannelKind::Analog), 0,
                                                         "", "Not Being Used"};
        t.channels[6] = {static_cast<int>(ChannelKind::Analog), 1, "Throttle", "Throttle"};
        for (int row = 26; row <= 29; ++row)
            t.channels[static_cast<std::size_t>(row)] = {static_cast<int>(ChannelKind::Switch), 0,
                                                         "", "Not Being Used"};
        t.channels[26] = {static_cast<int>(ChannelKind::Switch), 1, "Trans Brake", "Switch"};
        t.channels[30] = {static_cast<int>(ChannelKind::LapTimer), 0, "", "Not Being Used"};
        t.channels[31] = {static_cast<int>(ChannelKind::LapTimer), 0, "", "Not Being Used"};
    }
    t.texts.testComments = "Synthesized quarter-mile pass: E.T. " +
                           formatNumber(truth.elapsedTime, "0.000") + " s, 60 ft " +
                           formatNumber(truth.sixtyFootTime, "0.000") + " s, " +
                           formatNumber(truth.trapSpeedMph, "0.00") + " MPH.\r\n";
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::cerr << kUsage;
        return 2;
    }
    const bool first = o.loggerType != logger_type::KorvalogII;
    const int rate = o.rate > 0 ? o.rate : (first ? 100 : 200);
    synth::DragCar car;
    synth::DragTruth truth;
    const double launch = 3.0;
    std::vector<synth::DragState> pass =
        synth::simulateDragPass(car, rate, launch, 1320, 2.0, truth);

    RawHeader header;
    header.secondGeneration = !first;
    RawChannelData data;
    std::vector<int16_t> engine, driveshaft, front, throttle, transBrake;
    for (const auto& s : pass) {
        engine.push_back(rpmSample(s.engineRpm, first));
        driveshaft.push_back(rpmSample(s.driveshaftRpm, first));
        front.push_back(rpmSample(s.frontWheelRpm, first));
        // Throttle sensor: 0.5 V closed to 4.5 V open on a 12-bit 0-5 V converter.
        throttle.push_back(
            static_cast<int16_t>(std::lround((0.5 + 4.0 * s.throttle) / 5.0 * 4095)));
        transBrake.push_back(s.transBrake ? 1 : 0);
    }
    if (first) {
        DatHeaderV1& h = header.v1;
        h.Notice = standardNotice();
        h.FreqHz1 = static_cast<int16_t>(rate);
        h.Clock1 = h.Clock2 = h.Clock3 = 1000000;
        h.EnginePPR = 4;
        h.PPR = {2, 1, 0};
        data.blocks = {engine, driveshaft, front};
    } else {
        DatHeaderV2& h = header.v2;
        h.Product = "Korva-Log v2.38";
        h.Notice = standardNotice();
        h.NumRPMChannels = 5;
        h.NumAnalogChannels = 21;
        h.NumSwitchChannels = 4;
        h.NumTimerChannels = 2;
        const float ppr[3] = {4, 2, 1};
        for (int k = 0; k < 3; ++k) {
            h.rpm.Clock[k] = 2000000;
            h.rpm.Freq[k] = 2000000 / rate;
            h.rpm.PPR[k] = ppr[k];
        }
        for (int k : {0, 20}) {
            h.analog.Clock[k] = 2000000;
            h.analog.Freq[k] = 2000000 / rate;
            h.analog.PPR[k] = 1;
        }
        data.rpm = {engine, driveshaft, front};
        data.analog.resize(21);
        data.analog[0] = throttle;
        data.analog[20] = transBrake;
    }

    std::error_code ec;
    std::filesystem::create_directories(o.folder, ec);
    const std::string base = joinPath(o.folder, o.name);
    ConsoleDialogs dialogs(std::cerr, ConsoleDialogs::Policy::Default);
    Workspace ws(ApplicationType::DragRacing, o.folder, dialogs);
    TestRecord& t = ws.current;
    t.testPath = base + ".CFG";
    describeTest(t, o, car, truth, rate);
    if (!writeRawDataFile(base + ".DAT", header, data)) return 1;

    // One drag run: from two seconds before the launch to the finish line.
    const int32_t launchSample = static_cast<int32_t>(std::lround(launch * rate));
    const int32_t finishSample =
        static_cast<int32_t>(std::lround((launch + truth.elapsedTime) * rate));
    const int32_t count = static_cast<int32_t>(engine.size());
    RunSpan run;
    run.startTime = -2.0;
    int32_t begin = std::max(0, launchSample - 2 * rate) + 1;
    int32_t end = std::min(finishSample, count - 1) + 1;
    run.endTime = static_cast<double>(end - begin) / rate;
    const int columns = first ? 3 : 1;
    for (int c = 0; c < columns; ++c) {
        run.beginSample.push_back(begin + c * count);
        run.endSample.push_back(end + c * count);
    }
    t.runs.runs = {run};
    if (writeRunTable(t.runs, base + ".LAP", 0) != 0) return 1;
    if (!writeConfigFile(ws, ConfigKind::Test, write_mode::ChosenPath, base + ".CFG")) return 1;

    std::cout << "{\"launchTime\": " << plainNumber(truth.launchTime)
              << ", \"elapsedTime\": " << plainNumber(truth.elapsedTime)
              << ", \"sixtyFootTime\": " << plainNumber(truth.sixtyFootTime)
              << ", \"trapSpeedMph\": " << plainNumber(truth.trapSpeedMph) << "}\n";
    return 0;
}
