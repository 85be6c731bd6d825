#pragma once
// What the end-to-end tests of the logger commands share: a folder of synthesized recordings, a
// program folder for kvl, and kvl-emulator playing a logger on a pseudo-terminal.

#include "support/child_process.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kvl::testing {

// A folder with synthesized recordings, a program folder for kvl, and the emulator's errors.
struct Bench {
    TempFolder folder;
    std::string home = folder.file("home");

    Bench() { std::filesystem::create_directories(home); }

    // Writes recording `name` with the synthesizer (RPM as a period-counting logger reports it).
    void synthesize(const std::string& name, const std::vector<std::string>& options) {
        std::vector<std::string> args{"--out", folder.path().string(), "--name", name, "--counted"};
        args.insert(args.end(), options.begin(), options.end());
        const RunResult r = runProgram(KVL_SYNTH_PATH, args);
        ASSERT_EQ(0, r.exitCode) << r.err;
    }
    std::string file(const std::string& name) const { return folder.file(name); }

    // A test to download into: the source's configuration, so the pulses per revolution the
    // samples were counted with are the same.
    std::string target(const std::string& source, const std::string& name) {
        std::filesystem::copy_file(file(source + ".CFG"), file(name + ".CFG"));
        return file(name + ".CFG");
    }

    RunResult download(const std::string& cfg, const std::string& device,
                       const std::vector<std::string>& options = {}) {
        return kvl({"--yes", "download", cfg, "--device", device}, options);
    }
    // `kvl configure` in `mode` (--compare, --save, --check-memory); `answer` is --yes or --no.
    RunResult configure(const std::string& cfg, const std::string& device, const std::string& mode,
                        const std::string& answer = "--yes") {
        return kvl({answer, "configure", cfg, "--device", device, mode});
    }
    RunResult kvl(std::vector<std::string> args, const std::vector<std::string>& more = {}) {
        args.insert(args.begin(), {"--home", home});
        args.insert(args.end(), more.begin(), more.end());
        return runProgram(KVL_PATH, args);
    }
};

class Emulator {
  public:
    Emulator(Bench& bench, std::vector<std::string> args)
        : process_(KVL_EMULATOR_PATH, args, bench.file("emulator.err")),
          device_(process_.firstLine()) {}
    const std::string& device() const { return device_; }

  private:
    ChildProcess process_;
    std::string device_;
};

} // namespace kvl::testing
