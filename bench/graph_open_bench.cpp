// Opening the graph window on a long recording: the tables of eight channels at every sample,
// their summaries and the first picture, beside a plain read of the raw data file's bytes, the
// floor no graph of the file can go below. The figure is the ratio of the two, measured in the
// same run, so machines compare.
//
// Usage: kvl_graph_open_bench TEST.cfg (bench/graph synthesizes an hour of every Korvalog II
// channel at 200 samples a second).

#include "formats/test_config.hpp"
#include "graphs/graph_screen.hpp"
#include "graphs/screens/graph_picture.hpp"
#include "library/config_file.hpp"
#include "library/test_reading.hpp"
#include "library/workspace.hpp"
#include "platform/console_dialogs.hpp"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace kvl {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRepeats = 5;
constexpr int kDataTypes = 8;

template <typename Work> double bestSeconds(Work work) {
    double best = 1e300;
    for (int k = 0; k < kRepeats; ++k) {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

ApplicationType writerOf(const std::string& cfg) {
    std::ifstream in(cfg, std::ios::binary);
    std::string firstLine;
    std::getline(in, firstLine);
    return writerOfTest(firstLine).value_or(ApplicationType::DragRacing);
}

std::size_t readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes.size();
}

int run(const std::string& cfg) {
    std::ostringstream quiet;
    ConsoleDialogs dialogs(quiet, ConsoleDialogs::Policy::Default);
    const fs::path home = fs::temp_directory_path() / "kvl-graph-bench-home";
    fs::create_directories(home);
    fs::copy(fs::path(KORVALOG_DATA_DIR) / "CALC", home / "CALC",
             fs::copy_options::recursive | fs::copy_options::skip_existing);
    Workspace ws(writerOf(cfg), home, dialogs);
    if (!readConfigFile(ws, ConfigKind::Test, ReadPurpose::Open, cfg).ok() ||
        !openRawHeader(ws.current, dialogs, rawDataPath(ws.current))) {
        std::cerr << "cannot open " << cfg << "\n";
        return 1;
    }
    readRunTable(ws.current, dialogs);
    ws.library.testOpen = true;

    // The first eight entries of the graph list: the engine and the logger's channels.
    GraphSettings settings;
    settings.xAxis = XAxis::Time;
    for (int p = 1; p <= kDataTypes; ++p)
        setFlag(settings.selected, p, true);

    std::size_t bytes = 0;
    const double floor = bestSeconds([&] { bytes = readBytes(rawDataPath(ws.current)); });
    int rows = 0;
    const double open = bestSeconds([&] {
        GraphViewSettings view;
        PainterChart chart;
        prepareGraphChart(chart);
        GraphScreenHooks hooks;
        hooks.introductions = false;
        GraphScreen screen(ws, settings, view, chart, 0, hooks);
        screen.build();
        QImage image(1600, 900, QImage::Format_RGB32);
        QPainter painter(&image);
        renderGraph(screen, chart, painter, image.rect(), false);
        rows =
            screen.data().overlays.empty() ? 0 : screen.data().overlays[0].curves[0].series->size();
    });
    std::cout << "raw file: " << bytes << " bytes, " << floor * 1000 << " ms\n"
              << "graph of " << kDataTypes << " channels, " << rows << " rows each: " << open * 1000
              << " ms\n"
              << "open / raw read: " << open / floor << " (target at most 3)\n";
    return 0;
}

} // namespace
} // namespace kvl

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: kvl_graph_open_bench TEST.cfg\n";
        return 2;
    }
    QGuiApplication app(argc, argv);
    return kvl::run(argv[1]);
}
