/*
 * Drives the engine specs and engine log book screens the way a user would, then checks what each
 * screen shows and what it leaves in the workspace's current test. Each test builds an
 * EngineFixture and opens a screen on its workspace. It then acts on the SpecScreen through focus,
 * type, leave, choose, clickButton, chooseMenu and close, and answers the expected dialogs through
 * f.dialogs. After closing, the engine and log helpers read back the stored specs. Most tests end
 * on f.dialogs.done(), so every scripted question and input must actually have been shown.
 * registerRun and setWeatherAndJets prepare the comparison-run data that the log book reads.
 */
#include "specs/engine_log_book_screen.hpp"
#include "specs/engine_specs_screen.hpp"

#include "base/file_save.hpp"
#include "base/text.hpp"
#include "formats/spec_numbers.hpp"
#include "formats/test_config.hpp"
#include "library/run_numbers.hpp"
#include "specs/engine_customers.hpp"
#include "specs/engine_files.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kvl {
namespace {

namespace fs = std::filesystem;
using namespace engine_spec;
using testing::WorkspaceFixture;

// The supplied screen texts and lists on a program folder of its own, a test path to save to.
struct EngineFixture : WorkspaceFixture {
    // The TEXT and COMBO folders are copied recursively from the supplied data into the fixture's
    // own home, so screens load their texts and lists from there. The test path points at T1.CFG
    // in that home, so a close that saves writes only inside the fixture.
    explicit EngineFixture(ApplicationType type = ApplicationType::DragRacing)
        : WorkspaceFixture(type) {
        for (const char* folder : {"TEXT", "COMBO"})
            fs::copy(fs::path(KORVALOG_DATA_DIR) / folder, home.path() / folder,
                     fs::copy_options::recursive);
        ws.current.testPath = home.file("T1.CFG");
    }
    // Returns a reference into the current test's spec store, so reading it after close shows
    // exactly what the screen left stored.
    const std::string& engine(int spec) const {
        return ws.current.specValue(section::Engine, spec);
    }
    const std::string& log(int spec) const {
        return ws.current.specValue(section::EngineLog, spec);
    }
};

// Finds the row through rowOf, so it works both for spec numbers and for the screen's own ids of
// computed rows such as Displacement.
const std::string& text(SpecScreen& s, int spec) {
    return s.row(s.rowOf(spec)).text;
}

// Acts as a user would: focus the row, type the value, then leave it. Leaving must report true,
// meaning the entry was accepted; a failure message names the spec and the value.
void enter(SpecScreen& s, int spec, const std::string& value) {
    const int r = s.rowOf(spec);
    s.focus(r);
    s.type(r, value);
    ASSERT_TRUE(s.leave(r)) << spec << " = " << value;
}

TEST(EngineSpecsScreen, VolumesAndCaptionsFollowTheEntriesAndAreNotStored) {
    EngineFixture f;
    EngineSpecsScreen e(f.ws);
    e.open();
    SpecScreen& s = e.screen();
    EXPECT_EQ("Engine Specs   [ Untitled ]", s.title());
    // Bore, stroke and cylinders are all still empty here, so the computed displacement row shows
    // nothing.
    EXPECT_EQ("", text(s, EngineSpecsScreen::Displacement)) << "nothing without a stroke";

    enter(s, Bore, "4");
    enter(s, Stroke, "3.48");
    enter(s, Cylinders, "8");
    // Bore 4, stroke 3.48 and 8 cylinders give 43.73 in3 per cylinder, 349.85 in total, shown as
    // 350; that total times 16.39 gives 5734.
    EXPECT_EQ("350 cid", text(s, EngineSpecsScreen::Displacement));
    EXPECT_EQ("5734 ccs", text(s, EngineSpecsScreen::MetricDisplacement));
    EXPECT_EQ("", text(s, EngineSpecsScreen::Chamber)) << "no compression ratio yet";
    enter(s, CompressionRatio, "11");
    EXPECT_EQ("Chmbr: 72 ccs", text(s, EngineSpecsScreen::Chamber)); // 16.39 x 43.73 / 10

    // The note's caption names what the fuel delivery list chose; the port size its shape.
    const struct {
        int spec, position;
        int captioned;
        const char* caption;
    } choices[] = {
        {FuelDelivery, 1, FuelDeliveryNote, "EFI System"},
        {FuelDelivery, 2, FuelDeliveryNote, "Mech Inj"},
        {FuelDelivery, 0, FuelDeliveryNote, "Carb(s)"},
        {EngineSpecsScreen::IntakePortShape, 1, IntakePortSize, "Avg Port Width, in"},
        {EngineSpecsScreen::ExhaustPortShape, 1, ExhaustPortSize, "Avg Port Width, in"},
        {EngineSpecsScreen::IntakePortShape, 0, IntakePortSize, "Avg Port Diameter, in"},
    };
    // Choosing a position in one list row changes the caption of a different row; the failure
    // message names both the spec and the position.
    for (const auto& c : choices) {
        s.choose(s.rowOf(c.spec), c.position);
        EXPECT_EQ(c.caption, s.row(s.rowOf(c.captioned)).caption) << c.spec << " " << c.position;
    }

    // Only the engine's own entries reach the test; the shown lines are not specs.
    f.ws.current.testPath.clear();
    // The snapshot is taken before close. Every engine entry except the five typed or chosen ones
    // must then be unchanged, which proves the computed rows wrote nothing into the engine
    // section.
    const SpecStore before = f.ws.current.specs;
    s.close();
    for (int n = 0; n < kEngineEntries; ++n) {
        if (n == Bore || n == Stroke || n == Cylinders || n == CompressionRatio ||
            n == FuelDelivery)
            continue;
        EXPECT_EQ(before.value(section::Engine, n), f.engine(n)) << n;
    }
    EXPECT_EQ("3.48", f.engine(Stroke));
    // The last choice in the table set FuelDelivery to position 0, and a list is stored as its
    // position's text.
    EXPECT_EQ("0", f.engine(FuelDelivery));
}

TEST(EngineSpecsScreen, ClosingKeepsTheCustomerFirstCopiesTheIgnitionAndSaves) {
    EngineFixture f;
    {
        // Binary mode keeps the CRLF line ends exactly as written, so the screen reads the file as
        // two customers.
        std::ofstream list(f.home.path() / kCustomerFile, std::ios::binary);
        list << "Jones Speed\r\nSmith Racing\r\n";
    }
    // The third ignition entry is blank on the engine side but filled on the log side, to show
    // that close copies only non-blank ignition entries.
    f.ws.current.setSpecValue(section::Engine, SparkPlugs, "R5671A-8");
    f.ws.current.setSpecValue(section::Engine, SparkPlugs + 2, "");
    f.ws.current.setSpecValue(section::EngineLog, engine_log_spec::SparkPlugs + 2, "34 total");
    EngineSpecsScreen e(f.ws);
    e.open();
    SpecScreen& s = e.screen();
    const int customer = s.rowOf(Customer);
    EXPECT_EQ((std::vector<std::string>{"Jones Speed", "Smith Racing"}), s.row(customer).items);

    s.focus(customer);
    // Typing alone marks the engine as changed, before close. After close, the typed name goes to
    // the top of the list and replaces "Smith Racing", which differs only in letter case, so the
    // list still holds two names.
    s.type(customer, "SMITH racing"); // typed, in other letters
    EXPECT_TRUE(f.ws.current.engineChanged);
    s.close();

    EXPECT_EQ("SMITH racing", f.engine(Customer)) << "stored as its text";
    EXPECT_EQ((std::vector<std::string>{"SMITH racing", "Jones Speed"}), readCustomerList(f.ws));
    EXPECT_EQ("R5671A-8", f.log(engine_log_spec::SparkPlugs));
    EXPECT_EQ("34 total", f.log(engine_log_spec::SparkPlugs + 2)) << "a blank is not copied";
    EXPECT_TRUE(fs::exists(f.ws.current.testPath)) << "saved to its own path";
    EXPECT_TRUE(f.dialogs.done());
}

TEST(EngineSpecsScreen, TheEngineNumberChangesOnlyAfterYes) {
    EngineFixture f;
    f.ws.current.setSpecValue(section::Engine, EngineNumber, "1207");
    EngineSpecsScreen e(f.ws);
    e.open();
    SpecScreen& s = e.screen();
    const int number = s.rowOf(EngineNumber);
    // A Computed row cannot be typed into; its button is the only way to change it.
    EXPECT_EQ(RowInput::Computed, s.row(number).layout.input) << "never typed over";

    // The first click is answered No and leaves 1207. The second is answered Yes, and the input
    // dialog supplies 1208.
    f.dialogs.expect("Do you still want to change the Engine Number ?", Answer::No);
    s.clickButton(number);
    EXPECT_EQ("1207", s.row(number).text);

    f.dialogs.expect("Do you still want to change the Engine Number ?", Answer::Yes);
    f.dialogs.expectInput("Engine Number", "1208");
    s.clickButton(number);
    EXPECT_EQ("1208", s.row(number).text);
    f.ws.current.testPath.clear();
    s.close();
    EXPECT_EQ("1208", f.engine(EngineNumber)) << "the screen's row does not put the old one back";
    EXPECT_TRUE(f.dialogs.done());
}

TEST(EngineSpecsScreen, FileCommandsShowTheEngineThatIsNowTheTests) {
    EngineFixture f;
    f.ws.current.setSpecValue(section::Engine, Bore, "4.030");
    EngineSpecsScreen e(f.ws);
    e.open();
    SpecScreen& s = e.screen();
    // The stroke is only on the screen at this point, not stored, so Save As must take the
    // screen's values into the file.
    enter(s, Stroke, "3.75"); // typed, not yet stored: Save As must write it
    s.type(s.rowOf(EngineSpecsScreen::Comments), "Fresh rebuild\r\nNew cam");

    const fs::path saved = f.home.path() / kEngineFolder / "BIGBLOCK";
    // The file dialog is answered with the BIGBLOCK path, and the title then shows that file's
    // name.
    f.dialogs.expectFile("", saved.string());
    s.chooseMenu(EngineSpecsScreen::SaveAs);
    EXPECT_EQ("Engine Specs   [ BIGBLOCK ]", s.title());

    // New first asks to erase and then offers to save. With No to saving, every row is blanked,
    // including the computed Displacement and the Comments, and the title goes back to Untitled.
    f.dialogs.expect("Do you want to erase all these Engine specs?", Answer::Yes);
    f.dialogs.expect("Save these specs to a file", Answer::No);
    s.chooseMenu(EngineSpecsScreen::New);
    EXPECT_EQ("", text(s, Bore));
    EXPECT_EQ("", text(s, EngineSpecsScreen::Displacement));
    EXPECT_EQ("", text(s, EngineSpecsScreen::Comments));
    EXPECT_EQ("Engine Specs   [ Untitled ]", s.title());

    f.dialogs.expectFile("", saved.string());
    s.chooseMenu(EngineSpecsScreen::Open);
    EXPECT_EQ("4.030", text(s, Bore));
    EXPECT_EQ("3.75", text(s, Stroke));
    // The reopened comments end with a CRLF that was not typed.
    EXPECT_EQ("Fresh rebuild\r\nNew cam\r\n", text(s, EngineSpecsScreen::Comments));
    EXPECT_EQ("Engine Specs   [ BIGBLOCK ]", s.title());

    s.type(s.rowOf(EngineSpecsScreen::Comments), "Dyno tuned");
    f.ws.current.testPath.clear();
    s.close();
    // Comments typed after reopening reach texts.engineComments when the screen closes.
    EXPECT_EQ("Dyno tuned", f.ws.current.texts.engineComments);
    EXPECT_TRUE(f.dialogs.done());
}

TEST(EngineSpecsScreen, CalculatorButtonsOpenTheLogBookWhereTheTypeKeepsOne) {
    for (ApplicationType type :
         {ApplicationType::DragRacing, ApplicationType::RoadRacing, ApplicationType::Dyno}) {
        EngineFixture f(type);
        std::string boreSeen;
        // The third argument is called in place of opening the log book; it records the bore the
        // workspace holds at that moment.
        EngineSpecsScreen e(f.ws, {}, [&](Workspace& ws) {
            boreSeen = ws.current.specValue(section::Engine, Bore);
        });
        e.open();
        SpecScreen& s = e.screen();
        std::vector<int> buttons;
        // Collects every row with a button except the Engine Number's, which has its own question.
        for (int r = 0; r < s.rowCount(); ++r)
            if (!s.row(r).layout.button.empty() && s.row(r).layout.spec != EngineNumber)
                buttons.push_back(r);
        // Where engineLogBookKept is false for a type, the screen shows no calculator buttons at
        // all.
        if (!engineLogBookKept(type)) {
            EXPECT_TRUE(buttons.empty());
            continue;
        }
        ASSERT_FALSE(buttons.empty());
        enter(s, Bore, "4.1");
        s.clickButton(buttons.front());
        // The bore is typed and left, but the screen is not closed. The callback still sees 4.1,
        // so the typed entry reaches the workspace before the log book opens.
        EXPECT_EQ("4.1", boreSeen) << "the log book reads the engine as typed";
    }
}

// The comparison run registered as run 1 in the library.
void registerRun(EngineFixture& f, const TestRecord& run) {
    // The run is saved atomically as a Test config at kvldata/My-Tests/run1.CFG. The library then
    // gets one record with number 1 and the path in lower case.
    const fs::path folder = f.home.path() / "kvldata" / "My-Tests";
    fs::create_directories(folder);
    const std::string target = (folder / "run1.CFG").string();
    ASSERT_TRUE(
        saveFileAtomically(target, encodeConfig(run, ConfigKind::Test, f.ws.appType, false)));
    RunRecord record;
    record.number = 1;
    record.path = toLower(target);
    ASSERT_TRUE(writeRunRecords(f.ws, {record}));
}

// Fills the weather entries, a fuel system position, eight jets numbered jet to jet+7, and four
// power valves of "0". Using it for both the comparison run and the current test makes air and
// valves equal, so only the jets differ.
void setWeatherAndJets(TestRecord& t, int fuelSystem, int jet) {
    using namespace test_spec;
    t.setSpecValue(section::TestConditions, WeatherInput, "1");
    t.setSpecValue(section::TestConditions, Barometer, "29.92");
    t.setSpecValue(section::TestConditions, AirTemperature, "75");
    t.setSpecValue(section::TestConditions, HumidityOrDewPoint, "40");
    t.setSpecValue(section::TestConditions, Elevation, "500");
    t.setSpecValue(section::EngineLog, engine_log_spec::FuelSystem, std::to_string(fuelSystem));
    for (int i = 0; i < 8; ++i)
        t.setSpecValue(section::EngineLog, engine_log_spec::FirstJet + i, std::to_string(jet + i));
    for (int r = 0; r < 4; ++r)
        t.setSpecValue(section::EngineLog, engine_log_spec::PowerValves + r, "0");
}

// kSingleFour is position 0 and kDualFour is position 1 in the fuel system list.
constexpr int kSingleFour = 0, kDualFour = 1; // places in the supplied fuel system list

bool shown(SpecScreen& s, int spec) {
    return s.row(s.rowOf(spec)).visible;
}

TEST(EngineLogBookScreen, TheFuelSystemShowsItsJetRows) {
    EngineFixture f;
    setWeatherAndJets(f.ws.current, kSingleFour, 70);
    EngineLogBookScreen b(f.ws);
    b.open();
    SpecScreen& s = b.screen();
    using namespace engine_log_spec;
    // With a single four, exactly the first two rows of each jet-row group are visible. The
    // suggestion rows are counted downward from FirstSuggestion.
    for (int r = 0; r < JetRows; ++r) {
        EXPECT_EQ(r < 2, shown(s, FirstJet + r)) << r;
        EXPECT_EQ(r < 2, shown(s, FirstJet + JetRows + r)) << r;
        EXPECT_EQ(r < 2, shown(s, PowerValves + r)) << r;
        EXPECT_EQ(r < 2, shown(s, EngineLogBookScreen::FirstSuggestion - r)) << r;
    }
    // Switching to a dual four makes every row-note row visible.
    s.choose(s.rowOf(FuelSystem), kDualFour);
    for (int r = 0; r < JetRows; ++r)
        EXPECT_TRUE(shown(s, RowNotes + r)) << r;
    EXPECT_TRUE(f.dialogs.done());
}

TEST(EngineLogBookScreen, AComparisonRunTypedInSuggestsJetsAndStoresOnlyNumbers) {
    using namespace engine_log_spec;
    EngineFixture f;
    TestRecord run;
    setWeatherAndJets(run, kDualFour, 70);
    run.setSpecValue(section::TestConditions, test_spec::DensityAltitude, "2150");
    registerRun(f, run);
    setWeatherAndJets(f.ws.current, kDualFour, 74);
    EngineLogBookScreen b(f.ws);
    b.open();
    SpecScreen& s = b.screen();
    EXPECT_EQ("", text(s, EngineLogBookScreen::FromLabel));

    // Entering run 1 loads the run registered above; its density altitude comes from the spec set
    // on that run.
    enter(s, ComparisonRun, "1");
    EXPECT_EQ("From Seq # 1", text(s, EngineLogBookScreen::FromLabel));
    EXPECT_EQ("Dns Alt: 2150 ft", text(s, EngineLogBookScreen::ComparisonDensityAltitude));
    for (int k = 0; k < 8; ++k) { // same air, same valves: the comparison's jets
        const int suggestion = s.rowOf(EngineLogBookScreen::FirstSuggestion - k);
        EXPECT_EQ(std::to_string(70 + k), s.row(suggestion).text) << k;
        EXPECT_EQ(static_cast<int>(JetColour::ChangedMuch), s.row(suggestion).colour)
            << "74 here against 70";
    }
    // Only the first number of the suggested and comparison jets is stored, not all eight.
    EXPECT_EQ("70", f.log(SuggestedJets));
    EXPECT_EQ("70", f.log(ComparisonJets));

    // Another fuel system: told once, "n/a" shown, nothing of it stored.
    f.dialogs.expect("Suggested Jets are not possible because the Fuel System Type from Seq #1");
    s.choose(s.rowOf(FuelSystem), kSingleFour);
    enter(s, FirstJet, "75");
    EXPECT_EQ("n/a", text(s, EngineLogBookScreen::FirstSuggestion));
    f.ws.current.testPath.clear();
    s.close();
    EXPECT_EQ("", f.log(SuggestedJets));
    EXPECT_EQ("75", f.log(FirstJet));
    EXPECT_TRUE(f.dialogs.done());
}

TEST(EngineLogBookScreen, NewBlanksEveryTabAndTheScreenShowsIt) {
    using namespace engine_log_spec;
    EngineFixture f;
    setWeatherAndJets(f.ws.current, kDualFour, 70);
    // Spec 131 stands in the engine log section and survives or clears with the New answer.
    f.ws.current.setSpecValue(section::EngineLog, 131, "12"); // runs on engine
    EngineLogBookScreen b(f.ws);
    b.open();
    SpecScreen& s = b.screen();
    // Answered No, New leaves entry 131 as it was. Answered Yes, it blanks that entry and the
    // jets, and sets the fuel system list to position -1, with nothing selected.
    f.dialogs.expect("in all 4 categories", Answer::No);
    s.chooseMenu(EngineLogBookScreen::New);
    EXPECT_EQ("12", text(s, 131));
    f.dialogs.expect("in all 4 categories", Answer::Yes);
    s.chooseMenu(EngineLogBookScreen::New);
    EXPECT_EQ("", text(s, 131));
    EXPECT_EQ("", text(s, FirstJet));
    EXPECT_EQ(-1, s.position(s.rowOf(FuelSystem)));
    EXPECT_TRUE(f.dialogs.done());
}

// The intake rocker entry "1.6 / .020" and a lobe lift of 0.400 give 0.400 × 1.6 = 0.640, less the
// 0.020 lash, which is 0.620.
TEST(EngineLogBookScreen, ValveLiftIsLobeLiftTimesRockerRatioLessLash) {
    EngineFixture f;
    f.ws.current.setSpecValue(section::Engine, IntakeRocker, "1.6 / .020");
    f.ws.current.setSpecValue(section::Engine, ExhaustRocker, "");
    f.ws.current.setSpecValue(section::EngineLog, engine_log_spec::IntakeLash, "0.020");
    EngineLogBookScreen b(f.ws);
    b.open();
    SpecScreen& s = b.screen();
    const int button = s.rowOf(engine_log_spec::IntakeLash);
    ASSERT_EQ(EngineLogBookScreen::kValveLiftButton, s.row(button).layout.button);

    f.dialogs.expect("Calculate Intake Max Valve Lift?", Answer::Yes);
    f.dialogs.expectInput("Cam lobe lift of the Intake valve", "0.400");
    f.dialogs.expectExactly("Intake Max Valve Lift = 0.620 in");
    s.clickButton(button);

    // Answering No moves the question to the exhaust side. The exhaust rocker entry is blank, so
    // after the lobe lift is asked the screen refers the user to Engine Specs.
    f.dialogs.expect("Calculate Intake Max Valve Lift?", Answer::No);
    f.dialogs.expectInput("Exhaust valve", "0.400");
    f.dialogs.expect("Enter the Exhaust rocker ratio on the Engine Specs screen first.");
    s.clickButton(button);

    f.dialogs.expect("Calculate Intake Max Valve Lift?", Answer::Yes);
    // A lobe lift that is not a number is refused with a message.
    f.dialogs.expectInput("Intake valve", "lots");
    f.dialogs.expect("The lobe lift must be a number of inches");
    s.clickButton(button);
    EXPECT_TRUE(f.dialogs.done());
}

} // namespace
} // namespace kvl
