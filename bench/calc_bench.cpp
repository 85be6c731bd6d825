// The heavy paths of the calculations, each timed beside a plain read of the raw data file's
// bytes, the floor no computation on the file can go below. Ratios to that floor are printed at
// the end, so figures from different machines compare.
//
// Tests: every example of the library, and the recordings named in KVL_BENCH_TESTS (paths to
// .CFG files, separated by ':'), e.g. an hour of every Korvalog II channel from bench/run.

#include "calc/calculation.hpp"
#include "formats/raw_data.hpp"
#include "formats/run_table.hpp"
#include "formats/test_config.hpp"
#include "library/config_file.hpp"
#include "library/test_reading.hpp"
#include "library/workspace.hpp"
#include "platform/console_dialogs.hpp"
#include "processing/run_detection.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace kvl {
namespace {

namespace fs = std::filesystem;

std::ostringstream quiet; // the messages of the program are not what is timed

// The test's own application type: another would convert it, and rewrite it, on opening.
ApplicationType writerOf(const std::string& cfg) {
    std::ifstream in(cfg, std::ios::binary);
    std::string firstLine;
    std::getline(in, firstLine);
    return writerOfTest(firstLine).value_or(ApplicationType::DragRacing);
}

struct Session {
    Session(const fs::path& home, const std::string& cfg)
        : dialogs(quiet, ConsoleDialogs::Policy::Default), ws(writerOf(cfg), home, dialogs) {}
    ConsoleDialogs dialogs;
    Workspace ws;
};

fs::path benchHome() {
    static const fs::path home = [] {
        fs::path p = fs::temp_directory_path() / "kvl-bench-home";
        fs::create_directories(p);
        return p;
    }();
    return home;
}

bool openTest(Session& s, const std::string& cfg) {
    if (!readConfigFile(s.ws, ConfigKind::Test, ReadPurpose::Open, cfg).ok()) return false;
    openRawHeader(s.ws.current, s.dialogs, rawDataPath(s.ws.current));
    return readRunTable(s.ws.current, s.dialogs);
}

void rawBytes(benchmark::State& state, const std::string& cfg) {
    const std::string dat = fs::path(cfg).replace_extension(".DAT").string();
    for (auto _ : state) {
        std::ifstream in(dat, std::ios::binary | std::ios::ate);
        std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
        in.seekg(0);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
}

void open(benchmark::State& state, const std::string& cfg) {
    for (auto _ : state) {
        Session s(benchHome(), cfg);
        benchmark::DoNotOptimize(openTest(s, cfg));
    }
}

void detect(benchmark::State& state, const std::string& cfg) {
    Session s(benchHome(), cfg);
    openTest(s, cfg);
    DetectOptions options;
    options.writeFile = false;
    options.typicalLap = 0;
    for (auto _ : state) {
        TestRecord copy = s.ws.current;
        benchmark::DoNotOptimize(
            determineRuns(copy, s.ws.preferences, s.ws.appType, s.dialogs, options).runCount);
    }
}

// Eight data types: engine, both wheels, speed, distance, acceleration, slip and power.
void graph(benchmark::State& state, const std::string& cfg, const std::string& run) {
    Session s(benchHome(), cfg);
    openTest(s, cfg);
    OutputRequest request;
    request.run = run;
    request.dataTypes = {
        {"Engine RPM", 0, 1}, {"Undriven RPM", 0, 2}, {"Drive RPM", 0, 3}, {"Vehicle MPH", 0, 4},
        {"Feet", 0, 12},      {"Accel Gs", 0, 5},     {"Slip", 0, 9},      {"HP", 0, 7}};
    for (auto _ : state) {
        OutputRequest r = request;
        OutputTable table;
        benchmark::DoNotOptimize(calculateOutput(s.ws, r, table));
    }
}

std::vector<std::string> tests() {
    std::vector<std::string> out;
    if (const char* extra = std::getenv("KVL_BENCH_TESTS")) {
        std::stringstream list(extra);
        std::string path;
        while (std::getline(list, path, ':'))
            if (!path.empty()) out.push_back(path);
    }
    for (const auto& e : fs::directory_iterator(fs::path(KORVALOG_DATA_DIR) / "kvldata/EXAMPLES"))
        if (e.path().extension() == ".CFG") out.push_back(e.path().string());
    return out;
}

// Prints each benchmark's time over the floor of its test.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            times_.emplace_back(r.benchmark_name(), r.GetAdjustedRealTime());
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::map<std::string, double> floor;
        for (const auto& [name, t] : times_)
            if (name.starts_with("raw_bytes/")) floor[name.substr(10)] = t;
        std::cout << "\nRatio to a plain read of the raw file's bytes:\n";
        for (const auto& [name, t] : times_) {
            const std::size_t slash = name.find('/');
            const std::string test = name.substr(slash + 1);
            if (floor.count(test) && floor[test] > 0 && !name.starts_with("raw_bytes/"))
                std::cout << "  " << name << ": " << t / floor[test] << "\n";
        }
    }

  private:
    std::vector<std::pair<std::string, double>> times_;
};

} // namespace
} // namespace kvl

int main(int argc, char** argv) {
    using namespace kvl;
    for (const std::string& cfg : tests()) {
        const std::string name = fs::path(cfg).stem().string();
        benchmark::RegisterBenchmark(("raw_bytes/" + name).c_str(), rawBytes, cfg);
        benchmark::RegisterBenchmark(("open_test/" + name).c_str(), open, cfg);
        benchmark::RegisterBenchmark(("detect_runs/" + name).c_str(), detect, cfg);
        benchmark::RegisterBenchmark(("graph_all_data/" + name).c_str(), graph, cfg,
                                     std::string("All"));
        benchmark::RegisterBenchmark(("graph_one_run/" + name).c_str(), graph, cfg,
                                     std::string("1"));
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
