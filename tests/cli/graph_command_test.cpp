/*
 * These tests drive the graph command through testing::runSeeded. A refused command line must fail
 * with status 2 before any file is read. Every example type must yield a PNG of the asked size, an
 * SVG containing a polyline, and a PDF printout. The PDF's text is pulled out with pdftotext and
 * searched for the page header, the comment and the summary. A last test overlays a run of a
 * second test, and also checks that an overlay which cannot be read fails with status 1 and writes
 * no picture.
 */
#include "cli/graph_command.hpp"

#include "app/program_folder.hpp"
#include "support/child_process.hpp"
#include "support/examples.hpp"
#include "support/seeded_command.hpp"
#include "support/temp_folder.hpp"
#include "support/workspace_fixture.hpp"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace kvl {
namespace {

using testing::WorkspaceFixture;

using Result = testing::CommandOutcome;

// Hands the fixture, runGraphCommand and the arguments to testing::runSeeded and returns its
// outcome.
Result run(WorkspaceFixture& f, const std::vector<std::string>& args) {
    return testing::runSeeded(f, runGraphCommand, args);
}

TEST(GraphCommand, ArgumentsAreCheckedBeforeAnyFileIsRead) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // T.cfg never exists, so status 2 shows the arguments were judged first; an unread file would
    // give 1. A width of 20 is refused, while 800 passes in the next test. --summaries is refused
    // with --png, yet accepted with --pdf below.
    const std::vector<Case> cases = {
        {{"T.cfg", "--data", "1"}, "graph needs one of --png, --svg or --pdf OUT"},
        {{"T.cfg", "--data", "1", "--png", "a.png", "--svg", "a.svg"}, "graph needs one of"},
        {{"T.cfg", "--png", "a.png"}, "graph needs data types"},
        {{"T.cfg", "--data", "1", "--png", "a.png", "--report"}, "unexpected argument --report"},
        {{"T.cfg", "--data", "1", "--png", "a.png", "--width", "20"}, "--width needs"},
        {{"T.cfg", "--data", "1", "--png"}, "--png needs a file name"},
        {{"T.cfg", "--data", "1", "--png", "a.png", "--summaries"}, "belong to the printout"},
    };
    for (const Case& c : cases) {
        WorkspaceFixture f;
        const Result r = run(f, c.args);
        // Each case builds its own fixture, so a dialog or file from one case cannot affect the
        // next.
        EXPECT_EQ(2, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.err.find(c.error)) << r.err;
    }
}

TEST(GraphCommand, WritesEachKindOfPictureOfEveryApplicationType) {
    // SCOPED_TRACE adds the example's name to any failure inside this loop iteration.
    for (const testing::TypedExample& example : testing::kExampleOfEachType) {
        SCOPED_TRACE(example.name);
        WorkspaceFixture f(example.type);
        const std::string cfg = testing::copyExample(f.home.path(), example.name);
        const std::string png = (f.home.path() / "graph.png").string();
        Result r = run(f, {cfg, "--x", "time", "--run", "1", "--data", "1", "--png", png, "--width",
                           "800", "--height", "500"});
        ASSERT_EQ(0, r.status) << r.err;
        // One data type of one run gives exactly one curve.
        EXPECT_NE(std::string::npos, r.out.find("\"curves\": 1")) << r.out;
        // QImage loads the written file. If nothing was written, the image is null with size 0x0
        // and the size check fails.
        const QImage image(QString::fromStdString(png));
        EXPECT_EQ(QSize(800, 500), image.size());

        const std::string svg = (f.home.path() / "graph.svg").string();
        r = run(f, {cfg, "--x", "time", "--run", "1", "--data", "1", "--svg", svg});
        ASSERT_EQ(0, r.status) << r.err;
        const std::string svgText = testing::readBytes(svg);
        EXPECT_NE(std::string::npos, svgText.find("<svg"));
        EXPECT_NE(std::string::npos, svgText.find("<polyline"));

        const std::string pdf = (f.home.path() / "graph.pdf").string();
        r = run(f, {cfg, "--x", "time", "--run", "1", "--data", "1", "--pdf", pdf, "--summaries",
                    "--comment", "Pull for the customer"});
        ASSERT_EQ(0, r.status) << r.err;
        // The PDF is the printout: the page's header over the chart, the graph comment and the
        // test's summary (its report header blocks) under it.
        const testing::RunResult text = testing::runProgram(PDFTOTEXT_PATH, {pdf, "-"});
        EXPECT_NE(std::string::npos, text.out.find("Korvalog Analyzer v3.2")) << text.out;
        EXPECT_NE(std::string::npos, text.out.find(std::string("Test File: ") + example.name))
            << text.out;
        EXPECT_NE(std::string::npos, text.out.find("Pull for the customer")) << text.out;
        EXPECT_NE(std::string::npos, text.out.find("Test Summary and Comments for:")) << text.out;
        // The summary line differs by type: Dyno tests show "Operator:", the other types "Trk
        // Len:".
        const char* summaryLine = example.type == ApplicationType::Dyno ? "Operator:" : "Trk Len:";
        EXPECT_NE(std::string::npos, text.out.find(summaryLine)) << text.out;
    }
}

TEST(GraphCommand, OverlaysAnotherTestOrSaysWhyNot) {
    WorkspaceFixture f(ApplicationType::RoadRacing);
    const std::string cfg = testing::copyExample(f.home.path(), "KV1 Road Course");
    const std::string other = testing::copyExample(f.home.path(), "KV2 Road Course");
    const std::string png = (f.home.path() / "laps.png").string();
    // "path:2" picks run 2 of the other test, so the graph has two curves, and the second is
    // labelled with its lap and test name.
    Result r = run(f, {cfg, "--x", "time", "--run", "1", "--data", "1", "--overlay", other + ":2",
                       "--png", png});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("\"curves\": 2")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("Lap 2   KV2 Road Course")) << r.out;

    const std::string missing = (f.home.path() / "missing.png").string();
    // Both messages are expected from the unreadable overlay. It fails the command with 1, and the
    // picture named after --png is never created.
    f.dialogs.expect("Can't read this file:").expect("This test was not found for graphing:");
    r = run(f, {cfg, "--x", "time", "--data", "1", "--overlay",
                (f.home.path() / "Gone.CFG").string(), "--png", missing});
    EXPECT_EQ(1, r.status);
    EXPECT_NE(std::string::npos, r.err.find("a test could not be graphed")) << r.err;
    EXPECT_FALSE(std::filesystem::exists(missing));
}

} // namespace
} // namespace kvl
