// A test that lies in the data supplied with the program keeps every byte of its files, whatever
// flow would change them: each says why and leaves them alone.

#include "calc/time_slip.hpp"
#include "formats/test_files.hpp"
#include "library/config_file.hpp"
#include "library/test_reading.hpp"
#include "platform/show_notices.hpp"
#include "processing/noise_edit.hpp"
#include "processing/run_detection.hpp"
#include "processing/run_split.hpp"
#include "support/examples.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace kvl {
namespace {

namespace fs = std::filesystem;

// Snapshots one folder level as file name to raw bytes; because std::map keeps its order fixed,
// two snapshots compare equal only when the same files hold the same bytes.
std::map<std::string, std::string> filesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().filename().string()] = bytes.str();
    }
    return files;
}

// The three-pass example in a supplied-data folder beside the program folder, opened from there.
struct SuppliedPasses {
    // Members are built in declaration order, so data exists before examples is computed from its
    // path.
    testing::WorkspaceFixture f;
    testing::TempFolder data;
    fs::path examples = data.path() / "kvldata/EXAMPLES";
    std::string cfg;
    SuppliedPasses() {
        fs::create_directories(examples);
        // The example is copied into the supplied-data folder, and suppliedData points at that
        // folder's parent, so the test opened next lies in the supplied data.
        cfg = testing::copyExample(examples, "KV1 Three Passes");
        f.ws.suppliedData = data.path();
        // The config, raw header and run table are read in that order, which gives each flow a
        // fully opened test.
        readConfigFile(f.ws, ConfigKind::Test, ReadPurpose::Open, cfg);
        openRawHeader(f.ws.current, f.dialogs, rawDataPath(f.ws.current));
        readRunTable(f.ws.current, f.dialogs);
    }
};

struct WritingFlow {
    const char* name;
    std::function<void(Workspace&)> run;
};

TEST(SuppliedData, EveryFlowThatWouldChangeATestsFilesRefuses) {
    const WritingFlow flows[] = {
        {"run detection",
         [](Workspace& ws) { determineRuns(ws.current, ws.preferences, ws.appType, ws.dialogs); }},
        {"noise editing", [](Workspace& ws) { editNoiseSpikes(ws.current, ws.dialogs); }},
        {"keeping a section", [](Workspace& ws) { keepSection(ws, 1.0, 5.0); }},
        {"breaking up into runs", [](Workspace& ws) { breakUpTest(ws); }},
        {"RPM rescaling",
         [](Workspace& ws) {
             Notices notices;
             PulseSetup doubled;
             // Doubling the engine pulses per revolution, with the first three channel values
             // copied unchanged, is a rescale that would rewrite the data file.
             doubled.enginePPR = 2.0 * ws.current.rawHeader.v1.EnginePPR;
             for (std::size_t i = 0; i < 3; ++i)
                 doubled.channelPPR[i] = ws.current.rawHeader.v1.PPR[i];
             CheckANDModifyDAT(ws.current, notices, doubled);
             // CheckANDModifyDAT reports through notices, so its refusal reaches the dialog script
             // only through showNotices.
             showNotices(ws.dialogs, notices);
         }},
    };
    for (const WritingFlow& flow : flows) {
        // Each flow starts from a fresh copy and a fresh dialog script.
        SuppliedPasses p;
        ASSERT_TRUE(p.f.ws.current.supplied);
        const auto before = filesIn(p.examples);
        // Exactly one refusal dialog is scripted, answered Ok, and done() afterwards confirms that
        // it was used.
        p.f.dialogs.expectExactly(suppliedDataRefusal(p.cfg), Answer::Ok, kSuppliedDataTitle);
        flow.run(p.f.ws);
        EXPECT_TRUE(p.f.dialogs.done()) << flow.name;
        EXPECT_EQ(before, filesIn(p.examples)) << flow.name;
    }
}

// The same test copied into the program folder is the user's own: nothing is refused.
TEST(SuppliedData, TheProgramFoldersCopyIsTheUsersOwn) {
    SuppliedPasses p;
    // The copy goes under the fixture's home folder, outside suppliedData, and is opened in place
    // of the supplied one.
    const fs::path mine = p.f.home.path() / "kvldata/My-Tests";
    fs::create_directories(mine);
    const std::string cfg = testing::copyExample(mine, "KV1 Three Passes");
    readConfigFile(p.f.ws, ConfigKind::Test, ReadPurpose::Open, cfg);
    EXPECT_FALSE(p.f.ws.current.supplied);
    // With no dialogs scripted, run detection writes its result without asking anything.
    DetectResult r = determineRuns(p.f.ws.current, p.f.ws.preferences, p.f.ws.appType, p.f.dialogs);
    EXPECT_TRUE(r.written);
    EXPECT_TRUE(p.f.dialogs.done());
}

} // namespace
} // namespace kvl
