// Writes the seed corpus of every fuzz target into a folder: the supplied example files, files
// the writers make from a fresh workspace, and small raw data files of every layout.
//   kvl-fuzz-seeds SEED_FOLDER DATA_FOLDER

#include "app/program_config.hpp"
#include "formats/raw_data.hpp"
#include "formats/run_table.hpp"
#include "fuzz_support.hpp"
#include "graphs/calc_menu.hpp"
#include "graphs/graph_formats.hpp"
#include "graphs/plot_types.hpp"
#include "graphs/report_formats.hpp"
#include "library/config_file.hpp"
#include "library/preferences.hpp"
#include "library/run_numbers.hpp"
#include "logger/packet_receiver.hpp"
#include "support/raw_fixtures.hpp"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace kvl::fuzz {
namespace {
namespace fs = std::filesystem;

// Reads every byte through the stream buffer in binary mode, so CR LF pairs and zero bytes survive
// unchanged.
std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// One counter runs across all targets, so seed names are numbered in the order of add calls.
// writeFile creates each target's folder on first use.
class Seeds {
  public:
    explicit Seeds(fs::path root) : root_(std::move(root)) {}
    void add(const std::string& target, std::string_view bytes) {
        writeFile(root_ / target / ("seed" + std::to_string(++count_)), bytes);
    }

  private:
    fs::path root_;
    int count_ = 0;
};

// Prepends the one selector byte that a target takes from the front of its input. Example:
// selected(9, "x") gives "\x09x".
std::string selected(unsigned selector, std::string_view bytes) {
    return std::string(1, static_cast<char>(selector)) + std::string(bytes);
}

// Small raw data files of both generations and every second-generation layout, with their
// headers for the run index.
std::vector<std::pair<std::string, RawHeader>> smallRecordings() {
    using namespace kvl::testing;
    // Two first-generation files that differ only in the beacon flag, each paired with the header
    // it was built from.
    std::vector<std::pair<std::string, RawHeader>> files;
    for (bool beacon : {false, true}) {
        RawHeader h;
        h.v1 = firstGenHeader(200, beacon);
        std::string bytes = firstGenFile(h.v1, {{1, 2, 3, -99, 5}, {10, -99, 30}, {0, 7, 0, -7}});
        files.emplace_back(bytes, h);
    }
    // One second-generation file for each layout 0 to 2: the three layouts that (byte >> 1) % 3 in
    // runHeaderOf can pick.
    for (int layout = 0; layout < 3; ++layout) {
        RawHeader h;
        h.secondGeneration = true;
        h.secondGenLayout = layout;
        h.v2 = secondGenHeader(layout, 100);
        std::string bytes =
            secondGenFile(h.v2, {{{100, 200, 300}, {5, 6}}, {{1, 2, 3, 4}}, {{0.5f, 1.25f}}});
        files.emplace_back(bytes, h);
    }
    return files;
}

// Returns a test file in an older text form, one value per line; it is seeded under selector 0.
std::string olderTestFile() {
    const char* lines[] = {"KVL1100CFG-ORV",
                           "First line",
                           "",
                           "Second line",
                           "",
                           "",
                           "",
                           "",
                           "3200",
                           "7.5",
                           "0.38",
                           "105",
                           "13.2",
                           "14.0",
                           "C",
                           "",
                           "F",
                           "2.6",
                           "1.9",
                           "1.5",
                           "0",
                           "0",
                           "0",
                           "",
                           "Drag Race",
                           "8",
                           "4",
                           "Driveshaft, 2 Magnets",
                           "Not Being Used",
                           "Wheel, 1 Magnet",
                           "",
                           "N",
                           "29.92",
                           "75",
                           "50",
                           "600",
                           ""};
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

void makeSeeds(const fs::path& seedFolder, const fs::path& data) {
    Seeds seeds(seedFolder);
    const fs::path examples = data / "kvldata" / "EXAMPLES";
    for (const auto& entry : fs::directory_iterator(examples)) {
        const fs::path& p = entry.path();
        std::string ext = p.extension().string();
        // Each example recording gives two seeds: its raw bytes, and its run table behind the
        // 20-byte prefix made from its own header.
        if (ext == ".DAT") {
            seeds.add("raw_data", fileBytes(p));
            fs::path lap = fs::path(p).replace_extension(".LAP");
            // The header comes from the .DAT itself, so the prefix describes the recording that
            // the .LAP was written for.
            RawHeader h = RawData::open(p.string()).header();
            seeds.add("run_table", runHeaderPrefix(h) + fileBytes(lap));
        } else if (ext == ".CFG") {
            // Opened under each application type, and compared.
            for (unsigned selector : {0u, 9u, 18u, 3u})
                seeds.add("test_config", selected(selector, fileBytes(p)));
        }
    }
    for (auto& [bytes, header] : smallRecordings()) {
        seeds.add("raw_data", bytes);
        RunTable table;
        // A single run from 0.5 to 1.5, with runColumns(header) entries in each vector so the
        // column count matches the header it is seeded with.
        table.runs.push_back({0.5, 1.5, std::vector<int32_t>(runColumns(header), 1),
                              std::vector<int32_t>(runColumns(header), 3)});
        seeds.add("run_table", runHeaderPrefix(header) + encodeRunTable(table));
    }

    // The writers below write into this fresh workspace's program folder, and each seed reads
    // those files back.
    FuzzWorkspace f;
    seeds.add("test_config", selected(0, olderTestFile()));
    for (const auto& entry : fs::directory_iterator(data / "XEngine"))
        seeds.add("test_config", selected(1, fileBytes(entry.path())));
    for (const auto& entry : fs::directory_iterator(data / "XVehicle"))
        seeds.add("test_config", selected(2, fileBytes(entry.path())));
    seeds.add("test_config", selected(1, configFileText(f.ws, ConfigKind::Engine)));
    seeds.add("test_config", selected(2, configFileText(f.ws, ConfigKind::Vehicle)));

    writePreferences(f.ws);
    // The two preference files are joined by kFileSeparator, so splitInput hands them back to the
    // target as two files.
    seeds.add("preferences", fileBytes(f.ws.programFile("pref")) + kFileSeparator +
                                 fileBytes(f.ws.programFile("pref2")));

    seeds.add("program_config", programConfigText(f.ws, ProgramConfig{}));

    RunRecord run{12,        "Run 3", "c:\\kvldata\\friday.cfg", "10:15:00", "06-12-2026",
                  "Dragway", "R4"};
    // The same record is written twice, giving the reader a duplicate.
    writeRunRecords(f.ws, {run, run});
    writeEngineNumberRecords(f.ws, {{"E-7", "c:\\kvldata\\friday.cfg", "06-12-2026", "10:15"}});
    seeds.add("run_numbers", fileBytes(f.ws.programFile(kRunNumberFile)) + kFileSeparator +
                                 fileBytes(f.ws.programFile(kEngineNumberFile)));

    // The supplied lists and menus, read from the data folder as the program reads them.
    constexpr ApplicationType types[] = {ApplicationType::DragRacing, ApplicationType::RoadRacing,
                                         ApplicationType::Dyno};
    DecliningDialogs quiet;
    for (unsigned t = 0; t < 3; ++t) {
        // A workspace on the data folder, so programFile resolves to the supplied list files.
        Workspace supplied(types[t], data, quiet);
        for (PlotListKind kind : {PlotListKind::Graph, PlotListKind::Report}) {
            // Bit 0 picks the list kind and bits 1 and up the type's index. `<<` binds tighter
            // than `|`, so the Dyno report list gives 1 | 2 << 1 = 5.
            unsigned selector = (kind == PlotListKind::Report ? 1 : 0) | t << 1;
            seeds.add(
                "plot_types",
                selected(selector, fileBytes(supplied.programFile(plotTypeFile(types[t], kind)))));
        }
    }
    for (const char* mode : {"graph", "report", "IDgraph", "IDreport", "TrackMap"})
        seeds.add("calc_menu", fileBytes(data / "CALC" / (std::string(mode) + ".CLC")));

    // Packets as the logger sends them: with SYN fill, damaged, cut short, in a row.
    const std::string syn(3, static_cast<char>(link_byte::Syn));
    const std::string preamble = framePacket("4000,2,1,3,0,CYL"), counts = framePacket("\x10\x02");
    std::string damaged = preamble;
    // Flipping the lowest bit of the last byte gives a packet that differs from a good one by one
    // bit.
    damaged.back() = static_cast<char>(damaged.back() ^ 1);
    for (unsigned chunk : {0u, 1u, 7u}) {
        seeds.add("packet_receiver", selected(chunk, "\x02" + syn + preamble + counts +
                                                         framePacket(std::string(513, 'd'))));
        seeds.add("packet_receiver", selected(chunk, "\x01" + damaged + preamble));
        // A preamble cut to its first 9 bytes.
        seeds.add("packet_receiver", selected(chunk, std::string(1, '\0') + preamble.substr(0, 9)));
    }

    // Whole downloads: a first-generation logger with one channel, a second-generation one with
    // its segment information, masks and an engine channel.
    const auto channel = [](const std::string& text) {
        return framePacket(text) + framePacket(std::string("\x64\0\0\0", 4)) +
               framePacket(std::string(100, '\x10'));
    };
    const std::string firstGen =
        std::string("\x21\0\0\0\x01\x0a\x01", 7) + channel("2000000, 100.0, CYL");
    const std::string secondGen = std::string("\x2a\0\0\0\x02\x05\0", 7) +
                                  std::string("\0\0\x14\x11", 4) + "\x01" +
                                  channel("4000, 2, 1, 1, 1, CYL") + std::string(5, '\0');
    // Here byte 0 is the chunk size the download target uses (0: all at once, 5: five bytes at a
    // time). The next byte is the target's data[1], whose bit 0 asks for a second-generation
    // logger: 0 for firstGen, 3 for secondGen.
    for (unsigned chunk : {0u, 5u}) {
        seeds.add("download", selected(chunk, std::string(1, '\0') + firstGen));
        seeds.add("download", selected(chunk, std::string(1, '\x03') + secondGen));
    }

    // The default report format as written, followed by the supplied REPTSPC as the second file.
    seeds.add("report_formats", reportFormatText(ReportSettings{}) + kFileSeparator +
                                    fileBytes(data / "TEXT" / "REPTSPC"));
    // A zoomed standard-layout format with one selected data type, beside a default format in the
    // Dyno layout.
    GraphFormat zoomed;
    zoomed.fullView = false;
    zoomed.xMaximum = 12.5;
    zoomed.yMaximum = 8000;
    setFlag(zoomed.settings.selected, 1, true);
    seeds.add("graph_formats", graphFormatText(zoomed, false));
    seeds.add("graph_formats", graphFormatText(GraphFormat{}, true));
}

} // namespace
} // namespace kvl::fuzz

int main(int argc, char** argv) {
    // Both folders are required; anything else exits with 2 after printing the usage.
    if (argc != 3) {
        std::fprintf(stderr, "usage: kvl-fuzz-seeds SEED_FOLDER DATA_FOLDER\n");
        return 2;
    }
    kvl::fuzz::makeSeeds(argv[1], argv[2]);
    return 0;
}
