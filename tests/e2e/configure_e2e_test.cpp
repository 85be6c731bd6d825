// A Korvalog II's configuration as a user keeps it: kvl-emulator plays the box on a
// pseudo-terminal and `kvl configure` compares, sends and checks through Qt's serial port. What
// the box holds afterwards is read back the same way, by the next compare or download.

#include "e2e/logger_bench.hpp"
#include "library/config_file.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvl {
namespace {

using testing::Bench;
using testing::Emulator;
using testing::RunResult;

// Plain substring test; an empty `part` is always found, because `find("")` returns 0.
bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The test's logger specs ask for `count` recording segments.
void askForSegments(const std::string& cfg, int count) {
    // Opens `cfg` as a test configuration in a throwaway workspace, sets the logger spec's
    // recording segments to `count` and writes it back over the same file. `allowAny` keeps any
    // dialog raised on the way from failing the test. A failed ASSERT here returns only from this
    // helper, so the calling test goes on running.
    testing::WorkspaceFixture f;
    f.dialogs.allowAny();
    ASSERT_TRUE(readConfigFile(f.ws, ConfigKind::Test, ReadPurpose::Open, cfg).ok());
    f.ws.current.setSpecValue(section::Logger, logger_spec::RecordingSegments,
                              std::to_string(count));
    ASSERT_TRUE(writeConfigFile(f.ws, ConfigKind::Test, WriteMode::OwnPath));
}

TEST(ConfigureEndToEnd, ASavedConfigurationMatchesOnEveryImageSize) {
    // Each entry holds emulator options appended after `--from`. The trace reads `box[0]` and
    // `box[1]`, so every entry needs at least two elements.
    const std::vector<std::string> boxes[] = {
        {"--config-size", "316"},
        {"--config-size", "324"},
        {"--config-size", "984"},
        {"--version", "2.05"}, // the oldest firmware's image
    };
    for (const std::vector<std::string>& box : boxes) {
        SCOPED_TRACE(box[0] + " " + box[1]);
        // A fresh bench and emulator for each box, so no image or file is carried from one size to
        // the next.
        Bench bench;
        bench.synthesize("Source", {"--layout", "kv2"});
        std::vector<std::string> args{"--from", bench.file("Source.CFG")};
        args.insert(args.end(), box.begin(), box.end());
        Emulator emulator(bench, args);
        // An empty device means the emulator gave no pseudo-terminal path on its first output
        // line, and nothing below could connect.
        ASSERT_FALSE(emulator.device().empty());
        const std::string cfg = bench.file("Source.CFG");

        // The box's standard image records none of the test's channels.
        RunResult r = bench.configure(cfg, emulator.device(), "--compare");
        // Compare, save, compare again: the first compare must exit 0 even when the box differs,
        // and the second proves the saved image reads back equal.
        ASSERT_EQ(0, r.exitCode) << r.err;
        EXPECT_TRUE(has(r.out, "\"result\": \"differences\"")) << r.out;
        EXPECT_TRUE(has(r.out, "Korvalog II Analog Channel 1 is disabled.")) << r.out;

        r = bench.configure(cfg, emulator.device(), "--save");
        ASSERT_EQ(0, r.exitCode) << r.err;
        EXPECT_TRUE(has(r.out, "\"result\": \"saved\"")) << r.out;
        EXPECT_TRUE(has(r.out, "Configuration download successful.")) << r.out;

        r = bench.configure(cfg, emulator.device(), "--compare");
        ASSERT_EQ(0, r.exitCode) << r.err;
        EXPECT_TRUE(has(r.out, "\"result\": \"matches\"")) << r.out;
        // The whole `lines` array with its exact JSON indentation is matched, so the match line
        // must be the only line left and no difference may remain.
        EXPECT_TRUE(
            has(r.out, "\"lines\": [\n    \"Korvalog II box matches this configuration.\"\n  ]"))
            << r.out;
    }
}

TEST(ConfigureEndToEnd, ASegmentChangeErasesTheBoxOnlyWhenAnsweredYes) {
    struct Case {
        const char* answer;
        const char* segmentsAfter; // as the next compare sees them
        bool dataKept;
    };
    // With `--no` the box keeps its single segment, and the next compare reports the 1 against the
    // configuration's 2. With `--yes` the box is erased and set to 2, so it matches.
    const Case cases[] = {
        {"--no", "Korvalog II Number of Segments is set to 1", true},
        {"--yes", "Korvalog II box matches this configuration.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Bench bench;
        bench.synthesize("Source", {"--layout", "kv2"});
        Emulator emulator(bench, {"--from", bench.file("Source.CFG")});
        ASSERT_FALSE(emulator.device().empty());
        // A copy named Specs is edited, so Source.CFG stays unchanged for the later download
        // target made from it.
        const std::string cfg = bench.target("Source", "Specs");
        askForSegments(cfg, 2);

        RunResult r = bench.configure(cfg, emulator.device(), "--save", c.answer);
        ASSERT_EQ(0, r.exitCode) << r.err;
        // The doubled spaces are part of the printed question and are matched verbatim.
        EXPECT_TRUE(has(r.err, "change the number of recording segments from  1 to  2")) << r.err;
        // "answered No" appears on the errors exactly when the recording is kept.
        EXPECT_EQ(c.dataKept, has(r.err, "answered No")) << r.err;

        r = bench.configure(cfg, emulator.device(), "--compare");
        ASSERT_EQ(0, r.exitCode) << r.err;
        EXPECT_TRUE(has(r.out, c.segmentsAfter)) << r.out;

        r = bench.download(bench.target("Source", "Pass"), emulator.device());
        // The download afterwards tells whether the recording survived: exit 0 when kept, 1 when
        // the box was erased.
        EXPECT_EQ(c.dataKept ? 0 : 1, r.exitCode) << r.err;
    }
}

TEST(ConfigureEndToEnd, TheMemoryCheckRunsOnlyWhenAnsweredYes) {
    struct Case {
        const char* answer;
        int exitCode;
        // Where the texts are looked for depends on `exitCode`: the output when it is 0, the
        // errors otherwise.
        std::vector<std::string> said; // on the output when it ran, else on the errors
    };
    const Case cases[] = {
        {"--no", 1, {"answered No", "the memory check was not run"}},
        {"--yes",
         0,
         {"\"result\": \"checked\"", "\"Results of Memory Check:\"", "All memory blocks passed.",
          "You MUST turn Off power to the Korvalog II"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Bench bench;
        bench.synthesize("Source", {"--layout", "kv2"});
        Emulator emulator(bench, {"--from", bench.file("Source.CFG")});
        ASSERT_FALSE(emulator.device().empty());

        RunResult r = bench.configure(bench.file("Source.CFG"), emulator.device(), "--check-memory",
                                      c.answer);
        EXPECT_EQ(c.exitCode, r.exitCode) << r.err;
        // Each expected text is reported with both streams when it is missing.
        for (const std::string& text : c.said)
            EXPECT_TRUE(has(c.exitCode == 0 ? r.out : r.err, text)) << text << "\n"
                                                                    << r.out << r.err;

        // The check erases what the box recorded.
        r = bench.download(bench.target("Source", "Pass"), emulator.device());
        // Inverted from the check's own exit code: after a check that ran (exit 0) the download
        // fails with 1, and after a refused check it succeeds.
        EXPECT_EQ(c.exitCode == 0 ? 1 : 0, r.exitCode) << r.err;
    }
}

// The kv1-3 layout plays a first-generation logger, so `configure` refuses with exit 1, names
// model 33 on the errors and prints nothing on the output.
TEST(ConfigureEndToEnd, AFirstGenerationLoggerHasNoConfiguration) {
    Bench bench;
    bench.synthesize("Source", {"--layout", "kv1-3"});
    Emulator emulator(bench, {"--from", bench.file("Source.CFG")});
    ASSERT_FALSE(emulator.device().empty());
    const RunResult r = bench.configure(bench.file("Source.CFG"), emulator.device(), "--compare");
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(has(r.err, "(model 33) is not a Korvalog II")) << r.err;
    EXPECT_EQ("", r.out);
}

} // namespace
} // namespace kvl
