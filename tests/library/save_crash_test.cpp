// A save killed at any moment leaves each of a test's three files either as it was or as saved,
// whole: the writers replace them through temporary files and renames, never in place.

#include "base/paths.hpp"
#include "base/text.hpp"
#include "formats/raw_data.hpp"
#include "formats/run_table.hpp"
#include "library/config_file.hpp"
#include "library/test_reading.hpp"
#include "support/examples.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kvl {
namespace {

namespace fs = std::filesystem;
using testing::WorkspaceFixture;

const char* const kExtensions[] = {".CFG", ".DAT", ".LAP"};

#if defined(__SANITIZE_ADDRESS__)
constexpr int kTrials = 40; // there a save is many times slower, and memory is what is checked
#else
constexpr int kTrials = 200;
#endif

// The new version of a test: other specs, other samples, other runs.
struct NewVersion {
    RawHeader header;
    RawChannelData samples;
    RunTable runs;
};

NewVersion newVersionOf(const TestRecord& old) {
    NewVersion v;
    v.header = old.rawHeader;
    // Half a megabyte, so that many kills fall inside the raw data write.
    const int32_t count = channelSampleCount(old.rawHeader, 1) + 50'000;
    for (int block = 0; block < old.rawHeader.v1.Channels; ++block) {
        std::vector<int16_t> samples(static_cast<std::size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            samples[static_cast<std::size_t>(i)] = static_cast<int16_t>((7 * i + block) % 3000);
        v.samples.blocks.push_back(std::move(samples));
    }
    v.runs = old.runs;
    v.runs.runs.resize(1);
    v.runs.runs[0].startTime += 0.5;
    return v;
}

// Saves all three files through the program's writers; true when every one was written.
bool saveNewVersion(Workspace& ws, NewVersion v) {
    ws.current.setSpecValue(section::RaceDetails, 1, "4242");
    ws.current.texts.testComments = "saved again";
    return writeConfigFile(ws, ConfigKind::Test, WriteMode::OwnPath) &&
           writeRawDataFile(siblingPath(ws.current.testPath, ".DAT").string(), v.header,
                            v.samples) &&
           writeRunTable(v.runs, siblingPath(ws.current.testPath, ".LAP").string()) == 0;
}

// Forks a child that saves the new version and leaves with _exit; the parent kills it `delay`
// (when given) after it starts saving, and returns how it ended.
int saveInChild(Workspace& ws, const NewVersion& v, std::optional<std::chrono::nanoseconds> delay) {
    int started[2];
    if (::pipe(started) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(started[0]);
        const char go = 1;
        const bool told = ::write(started[1], &go, 1) == 1;
        ::_exit(told && saveNewVersion(ws, v) ? 0 : 1);
    }
    ::close(started[1]);
    char go = 0;
    // The delay counts from the start of the save, however long the child waited for a processor.
    const bool running = child > 0 && ::read(started[0], &go, 1) == 1;
    ::close(started[0]);
    if (child < 0) return -1;
    if (delay && running) {
        // A spin: a sleep could oversleep by a whole time slice on a busy machine.
        const auto until = std::chrono::steady_clock::now() + *delay;
        while (std::chrono::steady_clock::now() < until) {
        }
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

// The three files of the test, read in one go (the trials read them often).
std::array<std::string, 3> filesOf(const fs::path& folder) {
    std::array<std::string, 3> bytes;
    for (std::size_t k = 0; k < 3; ++k) {
        std::ifstream in(folder / (std::string("Crash") + kExtensions[k]), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        bytes[k] = text.str();
    }
    return bytes;
}

TEST(SaveCrash, EveryFileIsOldOrNewWhereverTheSaveIsKilled) {
    WorkspaceFixture f;
    f.dialogs.allowAny();
    // In memory where the machine has it: a killed process leaves its writes in the page cache
    // either way, and without the cost of the syncs the kills fall inside the writes more often.
    const testing::TempFolder tests(fs::is_directory("/dev/shm") ? fs::path("/dev/shm")
                                                                 : fs::temp_directory_path());
    const fs::path& folder = tests.path();
    const std::string cfg = testing::copyExample(folder, "KV1 Three Passes", "Crash");
    ASSERT_TRUE(readConfigFile(f.ws, ConfigKind::Test, ReadPurpose::Open, cfg).ok());
    ASSERT_TRUE(openRawHeader(f.ws.current, f.dialogs, rawDataPath(f.ws.current)));
    ASSERT_TRUE(readRunTable(f.ws.current, f.dialogs));
    ASSERT_FALSE(f.ws.current.rawHeader.secondGeneration); // the new samples are blocks
    const NewVersion v = newVersionOf(f.ws.current);
    const std::array<std::string, 3> old = filesOf(folder);

    auto restoreOld = [&] {
        for (const auto& e : fs::directory_iterator(folder))
            fs::remove(e.path());
        for (std::size_t k = 0; k < 3; ++k)
            testing::writeBytes(folder / (std::string("Crash") + kExtensions[k]), old[k]);
    };

    // Saves left to finish give the new files and how long a whole save takes here (the middle
    // of a few, as the machine may be busy), so the kills spread over it.
    std::vector<std::chrono::steady_clock::duration> wholes;
    for (int run = 0; run < 5; ++run) {
        restoreOld();
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(0, saveInChild(f.ws, v, std::nullopt));
        wholes.push_back(std::chrono::steady_clock::now() - start);
    }
    std::sort(wholes.begin(), wholes.end());
    const auto whole = wholes[wholes.size() / 2];
    const std::array<std::string, 3> saved = filesOf(folder);
    for (std::size_t k = 0; k < 3; ++k)
        ASSERT_NE(old[k], saved[k]) << kExtensions[k];

    std::mt19937 random(20261213);
    const auto longest =
        std::chrono::duration_cast<std::chrono::microseconds>(whole * 5 / 4).count() + 1;
    std::uniform_int_distribution<long long> delay(0, longest);
    for (int trial = 0; trial < kTrials; ++trial) {
        restoreOld();
        const int status = saveInChild(f.ws, v, std::chrono::microseconds(delay(random)));
        ASSERT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
                    (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "trial " << trial << " status " << status;
        const std::array<std::string, 3> now = filesOf(folder);
        for (std::size_t k = 0; k < 3; ++k) {
            ASSERT_TRUE(now[k] == old[k] || now[k] == saved[k])
                << "trial " << trial << ": " << kExtensions[k] << " torn, " << now[k].size()
                << " bytes";
        }
        // A temporary file left by the kill is never taken for a test file.
        for (const auto& e : fs::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            if (name.starts_with("Crash.")) continue;
            for (const char* ext : kExtensions)
                EXPECT_FALSE(name.size() >= 4 && equalsNoCase(name.substr(name.size() - 4), ext))
                    << name;
        }
        for (const char* ext : kExtensions)
            EXPECT_EQ(folder / (std::string("Crash") + ext), siblingPath(cfg, ext));
    }
}

} // namespace
} // namespace kvl
