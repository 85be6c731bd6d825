// Downloads as a user runs them: the synthesizer writes a recording, kvl-emulator plays a logger
// holding it on a pseudo-terminal, and `kvl download` fetches it through Qt's serial port into a
// copy of the test. The downloaded samples must equal the source's byte for byte, whatever the
// line does; a download that cannot finish must say so and leave the test's files as they were.

#include "e2e/logger_bench.hpp"
#include "formats/raw_header.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kvl {
namespace {

using testing::Bench;
using testing::Emulator;
using testing::RunResult;

// The samples of a raw data file: everything after its header.
std::string samplesOf(const std::string& dat) {
    const std::string bytes = testing::readBytes(dat);
    const std::size_t header =
        recogniseProduct(bytes.substr(0, 15)).secondGeneration ? kHeaderV2Size : kHeaderV1Size;
    return bytes.size() > header ? bytes.substr(header) : std::string();
}

struct Recording {
    const char* name;
    std::vector<std::string> synth;
};

TEST(DownloadEndToEnd, EveryGenerationAndChannelKindComesBackExactly) {
    const Recording cases[] = {
        // Engine, driveshaft and wheel RPM at 100 samples a second.
        {"first generation", {"--layout", "kv1-3"}},
        {"first generation, four channels", {"--layout", "kv1-4"}},
        // RPM, analog, thermocouples and switches.
        {"second generation", {"--layout", "kv2"}},
        // The lap timer's records, stored as the lap channel.
        {"first generation with the lap timer",
         {"--layout", "kv1-3", "--scenario", "laps", "--laps", "2", "--lap-timer"}},
        // Timers.
        {"second generation with the lap timer",
         {"--layout", "kv2", "--scenario", "laps", "--laps", "2", "--lap-timer"}},
    };
    for (const Recording& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench;
        bench.synthesize("Source", c.synth);
        Emulator emulator(bench, {"--from", bench.file("Source.CFG")});
        ASSERT_FALSE(emulator.device().empty());
        const RunResult r = bench.download(bench.target("Source", "Pass"), emulator.device());
        ASSERT_EQ(0, r.exitCode) << r.err;
        EXPECT_NE(std::string::npos, r.out.find("\"packetsResent\": 0")) << r.out;
        EXPECT_EQ(samplesOf(bench.file("Source.DAT")), samplesOf(bench.file("Pass.DAT")));
        EXPECT_TRUE(std::filesystem::exists(bench.file("Pass.LAP")));
    }
}

TEST(DownloadEndToEnd, TheChosenSegmentOrElseTheLastComesBack) {
    Bench bench;
    bench.synthesize("First", {"--layout", "kv2", "--seed", "1"});
    bench.synthesize("Second", {"--layout", "kv2", "--seed", "2", "--passes", "2"});
    Emulator emulator(bench,
                      {"--from", bench.file("First.CFG"), "--from", bench.file("Second.CFG")});
    ASSERT_FALSE(emulator.device().empty());

    RunResult r =
        bench.download(bench.target("First", "Chosen"), emulator.device(), {"--segment", "1"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("\"segment\": 1"));
    EXPECT_EQ(samplesOf(bench.file("First.DAT")), samplesOf(bench.file("Chosen.DAT")));

    r = bench.download(bench.target("Second", "Last"), emulator.device());
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("\"segment\": 2"));
    EXPECT_EQ(samplesOf(bench.file("Second.DAT")), samplesOf(bench.file("Last.DAT")));
}

TEST(DownloadEndToEnd, LineFaultsCostResendsNotSamples) {
    struct Case {
        const char* name;
        std::vector<std::string> faults;
        bool resends;
    };
    const Case cases[] = {
        {"damaged packets", {"--corrupt-every", "7"}, true},
        {"lost packets", {"--drop-every", "25"}, true},
        {"a stall longer than the receiver waits",
         {"--stall-after", "9", "--stall-for", "4"},
         true},
        {"noise on the line", {"--garbage"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench;
        bench.synthesize("Source", {"--layout", "kv1-3"});
        std::vector<std::string> args{"--from", bench.file("Source.CFG")};
        args.insert(args.end(), c.faults.begin(), c.faults.end());
        Emulator emulator(bench, args);
        ASSERT_FALSE(emulator.device().empty());
        const RunResult r = bench.download(bench.target("Source", "Pass"), emulator.device());
        ASSERT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ(c.resends, r.out.find("\"packetsResent\": 0") == std::string::npos) << r.out;
        EXPECT_EQ(samplesOf(bench.file("Source.DAT")), samplesOf(bench.file("Pass.DAT")));
    }
}

TEST(DownloadEndToEnd, AnUnpluggedLoggerLeavesTheTestAsItWas) {
    Bench bench;
    bench.synthesize("Source", {"--layout", "kv2"});
    // An earlier download of the same test, which must survive the failed one.
    bench.synthesize("Pass", {"--layout", "kv2", "--seed", "7"});
    const std::vector<std::string> files = {"Pass.CFG", "Pass.DAT", "Pass.LAP"};
    std::vector<std::string> before;
    for (const std::string& f : files)
        before.push_back(testing::readBytes(bench.file(f)));

    Emulator emulator(bench, {"--from", bench.file("Source.CFG"), "--hangup-after", "12"});
    ASSERT_FALSE(emulator.device().empty());
    const RunResult r = bench.download(bench.file("Pass.CFG"), emulator.device());
    EXPECT_EQ(1, r.exitCode);
    EXPECT_NE(std::string::npos, r.err.find("went away")) << r.err;
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(before[i], testing::readBytes(bench.file(files[i]))) << files[i];
    for (const auto& entry : std::filesystem::directory_iterator(bench.folder.path()))
        EXPECT_EQ(std::string::npos, entry.path().filename().string().find(".kvlsave"));
}

} // namespace
} // namespace kvl
