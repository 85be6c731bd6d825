/*
 * Exercises the engine-file commands on a Workspace: save, save-as, open, open a supplied example,
 * and blank the engine specs. Each test builds a WorkspaceFixture whose scripted dialogs must be
 * answered in the exact order the command asks, so f.dialogs.done() confirms that no expected
 * prompt was skipped. The tests check that only the engine section and the engine comments travel
 * through a file, that foreign, truncated or other-type files leave the record untouched, and how
 * the engineChanged and testChanged flags move.
 */
#include "specs/engine_files.hpp"

#include "formats/spec_numbers.hpp"
#include "formats/test_config.hpp"
#include "library/config_file.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace kvl {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::WorkspaceFixture;
using testing::writeBytes;

// Fills a few engine specs plus one engine-log spec and the comments, so tests can see both what a
// file carries and what it leaves out.
void fillEngine(TestRecord& t) {
    t.setSpecValue(section::Engine, engine_spec::Bore, "4.030");
    t.setSpecValue(section::Engine, engine_spec::Stroke, "3.480");
    t.setSpecValue(section::Engine, engine_spec::Cylinders, "8");
    t.setSpecValue(section::Engine, engine_spec::EngineNumber, "1207");
    t.setSpecValue(section::Engine, engine_spec::Customer, "Smith Racing");
    t.setSpecValue(section::Engine, engine_spec::FuelDelivery, "0");
    t.setSpecValue(section::EngineLog, engine_log_spec::FirstJet, "78");
    t.texts.engineComments = "Fresh rebuild\r\nNew cam";
}

std::string engineSpec(const Workspace& ws, int n) {
    return ws.current.specValue(section::Engine, n);
}

TEST(engineFiles, SavedSpecsOpenBackUnchanged) {
    WorkspaceFixture f;
    fillEngine(f.ws.current);
    f.ws.current.engineChanged = true;
    ASSERT_TRUE(saveEngineFile(f.ws));
    // With no enginePath set, the save goes to kUnnamedEngine inside the home Engine folder.
    const fs::path saved = f.home.path() / "Engine" / kUnnamedEngine;
    EXPECT_TRUE(fs::exists(saved)) << "an engine without a name is saved as UNTITLED";
    EXPECT_EQ(saved.string(), f.ws.current.enginePath);
    EXPECT_FALSE(f.ws.current.engineChanged);

    const fs::path named = f.home.path() / "Engine" / "SBC 383";
    f.dialogs.expectFile("Save an Engine File", named.string());
    ASSERT_TRUE(saveEngineFileAs(f.ws));
    // Drops the file's last line: searching back from size-2 skips the final line end, so for
    // "A\r\nB\r\n" rfind returns 2 and the result is "A\r".
    auto withoutOwnPath = [](std::string bytes) {
        return bytes.substr(0, bytes.rfind('\n', bytes.size() - 2));
    };
    EXPECT_EQ(withoutOwnPath(readBytes(saved)), withoutOwnPath(readBytes(named)))
        << "the same engine, each file naming itself last";

    TestRecord before = f.ws.current;
    // Clears the engine data so that the open below must restore it from the file rather than find
    // it already in place.
    f.ws.current.specs = SpecStore();
    f.ws.current.texts.engineComments.clear();
    f.ws.current.enginePath.clear();
    f.dialogs.expectFile("Open a File", named.string());
    ASSERT_TRUE(openEngineFile(f.ws));
    // Compares the first 50 engine spec numbers, blank and set alike.
    for (int n = 0; n < 50; ++n)
        EXPECT_EQ(before.specValue(section::Engine, n), engineSpec(f.ws, n)) << n;
    EXPECT_EQ("", f.ws.current.specValue(section::EngineLog, engine_log_spec::FirstJet))
        << "an engine file carries the engine section only";
    // The comments come back with a CRLF after the last line although none was stored.
    EXPECT_EQ("Fresh rebuild\r\nNew cam\r\n", f.ws.current.texts.engineComments);
    EXPECT_EQ(named.string(), f.ws.current.enginePath);
    EXPECT_FALSE(f.ws.current.engineChanged);
    EXPECT_TRUE(f.ws.current.testChanged) << "the test now has other engine specs";
    EXPECT_TRUE(f.dialogs.done());
}

TEST(engineFiles, EachApplicationTypeOpensItsOwnEngineFilesOnly) {
    const ApplicationType types[] = {ApplicationType::DragRacing, ApplicationType::RoadRacing,
                                     ApplicationType::Dyno};
    // Covers every writer/reader pair among the three application types: a file opens only for the
    // type that saved it.
    for (ApplicationType writer : types) {
        WorkspaceFixture saver(writer);
        fillEngine(saver.ws.current);
        ASSERT_TRUE(saveEngineFile(saver.ws));
        const std::string bytes = readBytes(saver.ws.current.enginePath);
        for (ApplicationType reader : types) {
            SCOPED_TRACE(kindName(writer) + " file read by " + kindName(reader));
            WorkspaceFixture f(reader);
            fs::create_directories(f.home.path() / "Engine");
            const fs::path file = f.home.path() / "Engine" / "E1";
            writeBytes(file, bytes);
            f.dialogs.expectFile("Open a File", file.string());
            // On a mismatch the refusal is shown exactly once, then the file choice reopens and is
            // cancelled, so the open returns false and Bore stays blank.
            if (writer != reader) {
                f.dialogs.expectExactly(kNotOurFileMessage);
                f.dialogs.expectFile("Open a File", std::nullopt);
            }
            EXPECT_EQ(writer == reader, openEngineFile(f.ws));
            EXPECT_EQ(writer == reader ? "4.030" : "", engineSpec(f.ws, engine_spec::Bore));
            EXPECT_TRUE(f.dialogs.done());
        }
    }
}

TEST(engineFiles, DamagedOrForeignFilesChangeNothing) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string message;
    };
    TestRecord other;
    fillEngine(other);
    // Engine encodings for a different application type and for the right one; the second is cut
    // short below.
    std::string road = encodeConfig(other, ConfigKind::Engine, ApplicationType::RoadRacing, false);
    std::string whole = encodeConfig(other, ConfigKind::Engine, ApplicationType::DragRacing, false);
    std::string cut = whole.substr(0, whole.find("8\r\n") + 3); // ends after the cylinders
    // A test config in the right application type, to show that the config kind is checked as well
    // as the type.
    std::string test = encodeConfig(other, ConfigKind::Test, ApplicationType::DragRacing, false);
    WorkspaceFixture probe;
    const Case cases[] = {
        {"another application type's engine", road, kNotOurFileMessage},
        {"a test, not an engine", test, kNotOurFileMessage},
        {"cut short", cut, "This file ends before all of its specs"},
        {"not ours at all", std::string("\x89PNG\r\n\x1a\n", 8), kNotOurFileMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkspaceFixture f;
        f.ws.current.setSpecValue(section::Engine, engine_spec::Bore, "4.125");
        f.ws.current.texts.engineComments = "mine";
        TestRecord before = f.ws.current;
        fs::create_directories(f.home.path() / "Engine");
        const fs::path file = f.home.path() / "Engine" / "Bad";
        writeBytes(file, c.bytes);
        // Refused, then the file choice opens again and the user gives up.
        f.dialogs.expectFile("Open a File", file.string());
        f.dialogs.expect(c.message);
        f.dialogs.expectFile("Open a File", std::nullopt);
        EXPECT_FALSE(openEngineFile(f.ws));
        // A refused file must leave specs, texts, enginePath and testChanged exactly as they were
        // before the open.
        EXPECT_EQ(before.specs, f.ws.current.specs);
        EXPECT_EQ(before.texts, f.ws.current.texts);
        EXPECT_EQ(before.enginePath, f.ws.current.enginePath);
        EXPECT_FALSE(f.ws.current.testChanged);
        EXPECT_TRUE(f.dialogs.done());
    }
}

TEST(engineFiles, OpenExampleReadsTheSuppliedEngineAndSavesItIntoTheEngineFolder) {
    WorkspaceFixture f;
    // Copied so the example folder sits in the home folder beside Engine; KORVALOG_DATA_DIR is the
    // data directory that holds XEngine.
    fs::copy(fs::path(KORVALOG_DATA_DIR) / "XEngine", f.home.path() / "XEngine");
    const fs::path example = f.home.path() / "XEngine" / "SBC 355";
    f.dialogs.expectFile("Example Engine", example.string());
    ASSERT_TRUE(openExampleEngineFile(f.ws));
    EXPECT_EQ("4.030", engineSpec(f.ws, engine_spec::Bore));
    EXPECT_EQ("3.480", engineSpec(f.ws, engine_spec::Stroke));
    EXPECT_EQ(example.string(), f.ws.current.enginePath);

    const std::string exampleBytes = readBytes(example);
    f.ws.current.setSpecValue(section::Engine, engine_spec::Bore, "4.040");
    // Saving after an example open writes a same-named file into the Engine folder instead of over
    // the example, and enginePath follows the new file.
    ASSERT_TRUE(saveEngineFile(f.ws));
    EXPECT_EQ(exampleBytes, readBytes(example)) << "the example stays as supplied";
    EXPECT_EQ((f.home.path() / "Engine" / "SBC 355").string(), f.ws.current.enginePath);
}

TEST(engineFiles, UnsavedEngineChangesAreAskedAbout) {
    // The question uses only the file name, whether enginePath holds a full path (the loop) or the
    // bare name (the last case).
    const char* question = "Save your changes to SBC 383 ?";
    const std::string title = "Update Current File before Opening New Engine";
    // Cancel stops the open outright; Yes shows the save screen first, and cancelling that also
    // stops the open, so neither answer reaches the file choice.
    for (Answer answer : {Answer::Cancel, Answer::Yes}) {
        WorkspaceFixture f;
        f.ws.current.enginePath = (f.home.path() / "Engine" / "SBC 383").string();
        f.ws.current.engineChanged = true;
        f.dialogs.expect(question, answer);
        // Yes: the save screen instead of opening (closed here without saving).
        if (answer == Answer::Yes) f.dialogs.expectFile("Save an Engine File", std::nullopt);
        EXPECT_FALSE(openEngineFile(f.ws));
        EXPECT_TRUE(f.dialogs.done());
        ASSERT_FALSE(f.dialogs.shown().empty());
        EXPECT_EQ(title, f.dialogs.shown()[0].title);
    }
    // No skips the save and goes on to the example file choice, which is cancelled here.
    WorkspaceFixture f;
    f.ws.current.engineChanged = true;
    f.ws.current.enginePath = "SBC 383";
    f.dialogs.expect(question, Answer::No);
    f.dialogs.expectFile("Example Engine", std::nullopt);
    EXPECT_FALSE(openExampleEngineFile(f.ws));
    EXPECT_TRUE(f.dialogs.done());
}

TEST(engineFiles, NewBlanksOnlyWhatIsSafeToLose) {
    const char* erase = "Do you want to erase all these Engine specs?";
    const char* saveFirst = "Save these specs to a file before blanking out these inputs?";
    struct Case {
        // Blanking happens only when the user agrees to erase and then either declines to save or
        // completes the save; a cancelled save keeps every spec.
        Answer eraseAnswer, saveAnswer;
        std::optional<std::string> saveAs; // the save screen's choice, when shown
        bool blanked;
    } cases[] = {
        {Answer::No, Answer::No, std::nullopt, false},
        {Answer::Yes, Answer::No, std::nullopt, true},
        {Answer::Yes, Answer::Yes, std::nullopt, false}, // save cancelled: nothing lost
        {Answer::Yes, Answer::Yes, "Kept", true},
    };
    for (const Case& c : cases) {
        WorkspaceFixture f;
        fillEngine(f.ws.current);
        f.dialogs.expect(erase, c.eraseAnswer);
        if (c.eraseAnswer == Answer::Yes) f.dialogs.expect(saveFirst, c.saveAnswer);
        fs::path kept = f.home.path() / "Engine" / "Kept";
        if (c.saveAnswer == Answer::Yes)
            f.dialogs.expectFile("Save an Engine File",
                                 c.saveAs ? std::optional(kept.string()) : std::nullopt);
        EXPECT_EQ(c.blanked, newEngineSpecs(f.ws));
        EXPECT_TRUE(f.dialogs.done());
        // The Kept file exists only in the case where the save screen returned a path.
        EXPECT_EQ(c.saveAs.has_value(), fs::exists(kept));
        const TestRecord& t = f.ws.current;
        if (!c.blanked) {
            EXPECT_EQ("4.030", t.specValue(section::Engine, engine_spec::Bore));
            continue;
        }
        EXPECT_EQ("", t.specValue(section::Engine, engine_spec::Bore));
        EXPECT_EQ("", t.specValue(section::Engine, engine_spec::Customer));
        // Blanking sets FuelDelivery to -1, not to an empty string.
        EXPECT_EQ("-1", t.specValue(section::Engine, engine_spec::FuelDelivery));
        EXPECT_EQ("", t.specValue(section::EngineLog, engine_log_spec::FirstJet))
            << "the engine details go too";
        EXPECT_EQ("", t.texts.engineComments);
        // After blanking, the engine is named Untitled and the test counts as changed.
        EXPECT_EQ("Untitled", fs::path(t.enginePath).filename().string());
        EXPECT_TRUE(t.testChanged);
    }
}

} // namespace
} // namespace kvl
