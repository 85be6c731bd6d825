/*
 * Table-driven checks of the engine spec functions that the screens rely on, each called directly
 * on a WorkspaceFixture or a bare TestRecord. The functions covered are volume formatting, reading
 * volumes in the program's units, the title and captions, the Engine Number question, the
 * finishing steps on close, and blanking a section.
 */
#include "specs/engine_specs.hpp"

#include "formats/spec_numbers.hpp"
#include "specs/engine_customers.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace kvl {
namespace {

using testing::readBytes;
using testing::WorkspaceFixture;

TEST(engineVolumes, HandComputedVolumes) {
    struct Case {
        double bore, stroke, cylinders, ratio;
        const char* format;
        EngineVolumes expected;
    } cases[] = {
        // One cylinder 3.48 x 4^2 x 0.7854 = 43.731 in3; x 8 = 349.85; x 16.39 = 5734.0;
        // chamber 16.39 x 43.731 / 9.5 = 75.4.
        {4, 3.48, 8, 10.5, "######0", {"350 cid", "5734 ccs", "Chmbr: 75 ccs"}},
        {4, 3.48, 8, 10.5, "######.0", {"349.8 cid", "5734 ccs", "Chmbr: 75 ccs"}},
        {4, 3.48, 8, 10.5, "######.00", {"349.85 cid", "5734.0 ccs", "Chmbr: 75.4 ccs"}},
        // No compression ratio, or one that leaves no chamber: the displacement alone.
        {4, 3.48, 8, 0, "######0", {"350 cid", "5734 ccs", ""}},
        {4, 3.48, 8, 1, "######0", {"350 cid", "5734 ccs", ""}},
        {4, 3.48, 8, 0.8, "######0", {"350 cid", "5734 ccs", ""}},
        // Nothing without a stroke, a bore or cylinders.
        {4, 0, 8, 10.5, "######0", {}},
        {0, 3.48, 8, 10.5, "######0", {}},
        {4, 3.48, 0, 10.5, "######0", {}},
        {4, -3.48, 8, 10.5, "######0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bore) + " " + std::to_string(c.stroke) + " " +
                     std::to_string(c.ratio) + " " + c.format);
        EngineVolumes v = engineVolumes(c.bore, c.stroke, c.cylinders, c.ratio, c.format);
        EXPECT_EQ(c.expected.displacement, v.displacement);
        EXPECT_EQ(c.expected.metricDisplacement, v.metricDisplacement);
        EXPECT_EQ(c.expected.chamber, v.chamber);
    }
}

TEST(engineVolumes, ReadFromTheEntriesInTheUnitsShown) {
    // With ProgramUnits set to 1, the entries are millimetres: 101.6 and 88.392 are 4 and 3.48
    // inches times 25.4, so both passes expect the same cid and ccs.
    for (bool metric : {false, true}) {
        WorkspaceFixture f;
        f.ws.preferences.values[pref::ProgramUnits] = metric ? 1 : 0;
        TestRecord& t = f.ws.current;
        t.setSpecValue(section::Engine, engine_spec::Bore, metric ? "101.6" : "4");
        t.setSpecValue(section::Engine, engine_spec::Stroke, metric ? "88.392" : "3.48");
        t.setSpecValue(section::Engine, engine_spec::Cylinders, "8");
        t.setSpecValue(section::Engine, engine_spec::CompressionRatio, "10.5");
        EngineVolumes v = engineVolumesOf(f.ws);
        EXPECT_EQ("350 cid", v.displacement) << metric;
        EXPECT_EQ("5734 ccs", v.metricDisplacement) << metric;
    }
}

TEST(engineSpecs, TitleAndTheCaptionsThatFollowOtherEntries) {
    WorkspaceFixture f;
    EXPECT_EQ("Engine Specs   [ Untitled ]", engineSpecsTitle(f.ws));
    // The title takes the last backslash-separated part of the engine path.
    f.ws.current.enginePath = "C:\\KVL\\Engine\\SBC 355";
    EXPECT_EQ("Engine Specs   [ SBC 355 ]", engineSpecsTitle(f.ws));

    struct Case {
        int position;
        const char *caption, *system;
    } cases[] = {{0, "Carb(s)", "carburetor(s)"},
                 {1, "EFI System", "electronic fuel injection system"},
                 {2, "Mech Inj", "mechanical fuel injection system"},
                 {-1, "Mech Inj", "mechanical fuel injection system"}};
    for (const Case& c : cases) {
        EntryText text = fuelDeliveryNoteText(c.position);
        EXPECT_EQ(c.caption, text.caption);
        EXPECT_EQ(std::string("Type in most any comment to describe the ") + c.system +
                      ".  No entry is required.  p xx",
                  text.helpText);
    }
    EXPECT_EQ("Avg Port Width, in", portSizeText(1).caption);
    EXPECT_EQ("Avg Port Diameter, in", portSizeText(0).caption);
    EXPECT_NE(portSizeText(0).helpText, portSizeText(1).helpText);
}

TEST(changeEngineNumber, EveryPathOfTheQuestionAndTheScreen) {
    struct Case {
        Answer answer;
        std::optional<std::string> chosen; // what the engine-number screen gives
        bool screenOpens, changed;
        std::string stored;
    } cases[] = {
        {Answer::No, "77", false, false, "12"},
        {Answer::Yes, std::nullopt, true, false, "12"},
        {Answer::Yes, "12", true, false, "12"},
        {Answer::Yes, " 77 ", true, true, "77"},
    };
    for (const Case& c : cases) {
        WorkspaceFixture f;
        f.ws.current.setSpecValue(section::Engine, engine_spec::EngineNumber, "12");
        f.dialogs.expectExactly(changeEngineNumberQuestion(), c.answer, kChangeEngineNumberTitle);
        bool opened = false;
        bool changed = changeEngineNumber(f.ws, [&](const std::string& current) {
            opened = true;
            EXPECT_EQ("12", current);
            return c.chosen;
        });
        EXPECT_EQ(c.screenOpens, opened);
        EXPECT_EQ(c.changed, changed);
        EXPECT_EQ(c.stored, f.ws.current.specValue(section::Engine, engine_spec::EngineNumber));
        EXPECT_EQ(c.changed, f.ws.current.engineChanged);
        EXPECT_TRUE(f.dialogs.done());
    }
    // allowAny records whatever is shown, so the question's default answer and buttons can be
    // checked.
    WorkspaceFixture f;
    f.dialogs.allowAny();
    changeEngineNumber(f.ws, [](const std::string&) { return std::nullopt; });
    ASSERT_EQ(1u, f.dialogs.shown().size());
    EXPECT_EQ(Answer::No, f.dialogs.shown()[0].defaultAnswer) << "changing it is the exception";
    EXPECT_EQ(Buttons::YesNo, f.dialogs.shown()[0].buttons);
}

TEST(finishEngineSpecs, RemembersTheCustomerAndCopiesTheIgnition) {
    WorkspaceFixture f;
    TestRecord& t = f.ws.current;
    t.setSpecValue(section::Engine, engine_spec::Customer, "Smith Racing");
    t.setSpecValue(section::Engine, engine_spec::SparkPlugs, "NGK R5671A-9");
    t.setSpecValue(section::Engine, engine_spec::SparkPlugs + 1, "");
    t.setSpecValue(section::Engine, engine_spec::SparkPlugs + 2, "36 BTDC");
    t.setSpecValue(section::EngineLog, engine_log_spec::SparkPlugs + 1, ".035");
    // An empty list of notices means every step succeeded. A blank engine entry leaves the log
    // book's value in place.
    EXPECT_TRUE(finishEngineSpecs(f.ws).empty());
    EXPECT_EQ("NGK R5671A-9", t.specValue(section::EngineLog, engine_log_spec::SparkPlugs));
    EXPECT_EQ(".035", t.specValue(section::EngineLog, engine_log_spec::SparkPlugs + 1))
        << "a blank entry does not wipe the log book's";
    EXPECT_EQ("36 BTDC", t.specValue(section::EngineLog, engine_log_spec::SparkPlugs + 2));
    EXPECT_EQ("Smith Racing\r\n", readBytes(f.home.path() / kCustomerFile));

    // A list that cannot be written is reported, and the rest is still done.
    std::filesystem::remove(f.home.path() / kCustomerFile);
    std::filesystem::create_directory(f.home.path() / kCustomerFile);
    Notices notices = finishEngineSpecs(f.ws);
    ASSERT_EQ(1u, notices.size());
    EXPECT_NE(std::string::npos, notices[0].text.find("recent customers"));
}

TEST(blankSpecs, ListsSelectNothingAndTheRestIsEmpty) {
    TestRecord t;
    // Entry 0 holds a list position and becomes "-1", the other entries become empty, and index
    // kEngineEntries lies outside the count, so it is untouched.
    t.setSpecValue(section::Engine, 0, "3");
    t.setSpecValue(section::Engine, engine_spec::Bore, "4.03");
    t.setSpecValue(section::Engine, 6, "Dart");
    t.setSpecValue(section::Engine, kEngineEntries, "beyond");
    blankSpecs(t, section::Engine, kEngineEntries);
    EXPECT_EQ("-1", t.specValue(section::Engine, 0));
    EXPECT_EQ("", t.specValue(section::Engine, engine_spec::Bore));
    EXPECT_EQ("", t.specValue(section::Engine, 6));
    EXPECT_EQ("beyond", t.specValue(section::Engine, kEngineEntries)) << "the next section's";
}

} // namespace
} // namespace kvl
