/*
 * Tests EngineLogBook, which reads the comparison run named by the ComparisonRun spec through the
 * run library and copies that run's jets, power valves and density altitudes into the current
 * test's engine log. From the two runs' weather it then suggests jets for each shown carburetor
 * row. LogBookFixture prepares a library folder, weather on both records and a comparison record;
 * registerComparison saves that record as a test config and registers it as run 1, so a book must
 * be built afterwards for its constructor to see the run. Also covered are jetRowsShown, the
 * comparison file label, erasing the engine log and the valve-lift question.
 */
#include "specs/engine_log_book.hpp"

#include "base/file_save.hpp"
#include "base/text.hpp"
#include "formats/spec_numbers.hpp"
#include "formats/test_config.hpp"
#include "library/run_numbers.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace kvl {
namespace {

namespace fs = std::filesystem;
using testing::WorkspaceFixture;

// The fuel-system names the book is given; their positions are the FuelSystem values that
// setCarburetor stores.
const std::vector<std::string> kFuelSystems = {"Single 4 Barrel Carb", "Dual 4 Barrel Carbs",
                                               "Single 2 Barrel Carb", "Fuel Injection"};
constexpr int kSingleFour = 0, kDualFour = 1;

void setWeather(TestRecord& t, const char* barometer, const char* temperature) {
    t.setSpecValue(section::TestConditions, test_spec::WeatherInput, "1"); // dew point, sea level
    t.setSpecValue(section::TestConditions, test_spec::Barometer, barometer);
    t.setSpecValue(section::TestConditions, test_spec::AirTemperature, temperature);
    t.setSpecValue(section::TestConditions, test_spec::HumidityOrDewPoint, "40");
    t.setSpecValue(section::TestConditions, test_spec::Elevation, "500");
}

// Stores the fuel-system index, eight jets and four power-valve list positions as text in the
// engine log.
void setCarburetor(TestRecord& t, int fuelSystem, std::array<int, 8> jets,
                   std::array<int, 4> valves) {
    using namespace engine_log_spec;
    t.setSpecValue(section::EngineLog, FuelSystem, std::to_string(fuelSystem));
    for (int i = 0; i < 8; ++i)
        t.setSpecValue(section::EngineLog, FirstJet + i, std::to_string(jets[i]));
    for (int r = 0; r < 4; ++r)
        t.setSpecValue(section::EngineLog, PowerValves + r, std::to_string(valves[r]));
}

// The current test, and a comparison run registered as run 1 in the library.
struct LogBookFixture : WorkspaceFixture {
    LogBookFixture() {
        fs::create_directories(home.path() / "kvldata" / "My-Tests");
        setWeather(ws.current, "29.92", "75");
        // The current test's altitudes differ from the comparison's, so the labels below show
        // which record each one came from.
        ws.current.setSpecValue(section::TestConditions, test_spec::DensityAltitude, "1000");
        ws.current.setSpecValue(section::TestConditions, test_spec::DryDensityAltitude, "900");
        setWeather(comparison, "29.92", "75");
        comparison.setSpecValue(section::TestConditions, test_spec::DensityAltitude, "2150");
        comparison.setSpecValue(section::TestConditions, test_spec::DryDensityAltitude, "1890");
    }
    void registerComparison(const std::string& path = {}) {
        std::string target =
            path.empty() ? (home.path() / "kvldata" / "My-Tests" / "run1.CFG").string() : path;
        ASSERT_TRUE(saveFileAtomically(
            target, encodeConfig(comparison, ConfigKind::Test, ws.appType, false)));
        RunRecord record;
        record.number = 1;
        // The record stores the path lower-cased, while the file on disk keeps its .CFG capitals.
        record.path = toLower(target);
        ASSERT_TRUE(writeRunRecords(ws, {record}));
    }
    std::string log(int n) const { return ws.current.specValue(section::EngineLog, n); }
    TestRecord comparison;
};

TEST(jetRowsShown, CarburetorsTimesBarrels) {
    struct Case {
        const char* text;
        int rows;
    } cases[] = {
        {"Single 4 Barrel Carb", 2},
        {"Single Barrel", 2},
        {"Dual 4 Barrel Carbs", 4},
        {"Dual Barrel", 4},
        {"Single 2 Barrel Carb", 1},
        {"Dual 2 Barrel Carbs", 2},
        {"Triple 2 Barrel Carbs", 3},
        {"Quad 2 Barrel Carbs", 4},
        {"Quad 4 Barrel", 4},
        {"Fuel Injection", 0},
        {"Single", 0},
        {"", 0},
    };
    // Rows are the count word times half the barrels, and text with no barrel count counts as
    // four-barrel. Quad 4 Barrel stops at 4 rows, and text without "Barrel" gives 0.
    for (const Case& c : cases)
        EXPECT_EQ(c.rows, jetRowsShown(c.text)) << c.text;
}

TEST(EngineLogBook, TheComparisonRunsJetsValvesAndAltitudesAreCopied) {
    LogBookFixture f;
    setCarburetor(f.comparison, kDualFour, {70, 71, 72, 73, 74, 75, 76, 77}, {0, 1, 5, 10});
    f.registerComparison();
    setCarburetor(f.ws.current, kDualFour, {74, 71, 72, 73, 74, 75, 76, 0}, {0, 1, 5, 10});
    f.ws.current.setSpecValue(section::EngineLog, engine_log_spec::ComparisonRun, "1");

    EngineLogBook book(f.ws, kFuelSystems);
    const ComparedRun& run = book.comparison();
    EXPECT_TRUE(run.read);
    EXPECT_EQ("From Seq # 1", run.fromLabel);
    // The file label is the path under kvldata, without the .CFG extension.
    EXPECT_EQ("File: " + (fs::path("My-Tests") / "run1").string(), run.fileLabel);
    EXPECT_EQ("Density Alt: 1000 ft", run.densityAltitude);
    EXPECT_EQ("Dry Density Alt: 900 ft", run.dryDensityAltitude);
    EXPECT_EQ("Dns Alt: 2150 ft", run.comparisonDensityAltitude);
    EXPECT_EQ("D Dns Alt: 1890 ft", run.comparisonDryDensityAltitude);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(std::to_string(70 + i), f.log(engine_log_spec::ComparisonJets + i));
    // Power-valve positions 0, 1, 5 and 10 are copied as their diameters, in two-decimal text
    // without a leading zero.
    const char* valves[] = {".00", ".03", ".07", ".12"};
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(valves[r], f.log(engine_log_spec::ComparisonPowerValves + r));
    EXPECT_EQ("2150", f.log(engine_log_spec::ComparisonDensityAltitude));
    EXPECT_EQ("1890", f.log(engine_log_spec::ComparisonDryDensityAltitude));

    // Same air, same valves: the comparison jets, coloured against this test's.
    JetCells cells = book.suggestJets();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(std::to_string(70 + i), cells[static_cast<std::size_t>(i)].text) << i;
        EXPECT_EQ(std::to_string(70 + i), f.log(engine_log_spec::SuggestedJets + i));
    }
    // 74 against the suggested 70 is past the Changed band; the last cell has jet 0 here, and an
    // empty jet gets no colour.
    EXPECT_EQ(JetColour::ChangedMuch, cells[0].colour) << "74 here against 70";
    EXPECT_EQ(JetColour::Plain, cells[1].colour);
    EXPECT_EQ(JetColour::Plain, cells[7].colour) << "no jet here: no colour";
    EXPECT_TRUE(f.dialogs.done());
}

TEST(EngineLogBook, ThinnerAirHereSuggestsSmallerJetsOnTheShownRowsOnly) {
    LogBookFixture f;
    setCarburetor(f.comparison, kSingleFour, {80, 80, 0, 0, 80, 80, 0, 0}, {0, 0, 0, 0});
    f.registerComparison();
    setCarburetor(f.ws.current, kSingleFour, {80, 80, 0, 0, 80, 80, 0, 0}, {0, 0, 0, 0});
    // At 100 degrees against 75 the air here is thinner, so every shown jet must come out smaller
    // than 80 but not below 75.
    setWeather(f.ws.current, "29.92", "100"); // hot air here
    // A stale value in a row that is not shown must be cleared by suggestJets, not left behind.
    f.ws.current.setSpecValue(section::EngineLog, engine_log_spec::SuggestedJets + 2, "stale");
    f.ws.current.setSpecValue(section::EngineLog, engine_log_spec::ComparisonRun, "1");

    EngineLogBook book(f.ws, kFuelSystems);
    EXPECT_EQ(2, book.rowsShown());
    JetCells cells = book.suggestJets();
    // With two rows shown, the cells used are 0, 1, 4 and 5; the others stay blank.
    for (std::size_t i : {0u, 1u, 4u, 5u}) {
        ASSERT_TRUE(isNumberText(cells[i].text)) << i;
        EXPECT_LT(numberAtStart(cells[i].text), 80) << i;
        EXPECT_GE(numberAtStart(cells[i].text), 75) << i;
    }
    for (std::size_t i : {2u, 3u, 6u, 7u})
        EXPECT_EQ("", cells[i].text) << "rear rows are not shown for a single carburetor";
    EXPECT_EQ("", f.log(engine_log_spec::SuggestedJets + 2));
}

TEST(EngineLogBook, AnotherFuelSystemGivesNoSuggestionsAndSaysSoOnce) {
    LogBookFixture f;
    setCarburetor(f.comparison, kSingleFour, {80, 80, 0, 0, 80, 80, 0, 0}, {0, 0, 0, 0});
    f.registerComparison();
    setCarburetor(f.ws.current, kDualFour, {80, 80, 80, 80, 80, 80, 80, 80}, {0, 0, 0, 0});
    f.ws.current.setSpecValue(section::EngineLog, engine_log_spec::ComparisonRun, "1");
    f.dialogs.expectExactly("Suggested Jets are not possible because the Fuel System Type from "
                            "Seq #1 is not the same as for this run.");

    EngineLogBook book(f.ws, kFuelSystems);
    // Two passes check that the fuel-system message appears only on the first, while on both
    // passes every cell reads n/a and no suggestion is stored.
    for (int pass = 0; pass < 2; ++pass) {
        JetCells cells = book.suggestJets();
        for (std::size_t i = 0; i < 8; ++i) {
            EXPECT_EQ("n/a", cells[i].text);
            EXPECT_EQ("", f.log(engine_log_spec::SuggestedJets + static_cast<int>(i)));
        }
    }
    EXPECT_TRUE(f.dialogs.done());
}

TEST(EngineLogBook, ARunThatCannotBeReadLeavesBlankComparisonValues) {
    struct Case {
        const char* number;
        bool registered, fileThere;
    } cases[] = {{"5", true, true}, {"1", true, false}, {"abc", true, true}, {"1", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + std::to_string(c.registered) +
                     std::to_string(c.fileThere));
        LogBookFixture f;
        setCarburetor(f.comparison, kDualFour, {70, 71, 72, 73, 74, 75, 76, 77}, {1, 1, 1, 1});
        std::string path = (f.home.path() / "kvldata" / "My-Tests" / "run1.CFG").string();
        if (c.registered) f.registerComparison(path);
        if (!c.fileThere) fs::remove(path);
        TestRecord& t = f.ws.current;
        setCarburetor(t, kDualFour, {70, 71, 72, 73, 74, 75, 76, 77}, {1, 1, 1, 1});
        // What an earlier comparison run left.
        for (int n : {engine_log_spec::ComparisonJets, engine_log_spec::ComparisonPowerValves,
                      engine_log_spec::ComparisonDensityAltitude})
            t.setSpecValue(section::EngineLog, n, "9");
        t.setSpecValue(section::EngineLog, engine_log_spec::ComparisonRun, c.number);

        EngineLogBook book(f.ws, kFuelSystems);
        EXPECT_FALSE(book.comparison().read);
        EXPECT_EQ("File:  Not Found", book.comparison().fileLabel);
        EXPECT_EQ("", f.log(engine_log_spec::ComparisonJets));
        EXPECT_EQ("", f.log(engine_log_spec::ComparisonPowerValves));
        EXPECT_EQ("", f.log(engine_log_spec::ComparisonDensityAltitude));
        // With nothing read, the altitude label keeps its wording around an empty value, hence the
        // double space.
        EXPECT_EQ("Dns Alt:  ft", book.comparison().comparisonDensityAltitude);
        JetCells cells = book.suggestJets();
        for (const JetCell& cell : cells)
            EXPECT_EQ("n/a", cell.text) << "blank comparison air: no ratio";
        EXPECT_TRUE(f.dialogs.done());
    }
}

TEST(EngineLogBook, NoComparisonRunNoLabels) {
    LogBookFixture f;
    EngineLogBook book(f.ws, kFuelSystems);
    EXPECT_EQ("", book.comparison().fromLabel);
    EXPECT_EQ("", book.comparison().fileLabel);
    // With no comparison run the labels are empty rather than "Not Found", and no fuel system
    // means no jet rows.
    EXPECT_EQ(0, book.rowsShown()) << "no fuel system chosen";
}

TEST(comparisonFileLabel, ShortenedToTheEndOfTheLibraryPath) {
    LogBookFixture f;
    fs::path library = f.home.path() / "kvldata";
    EXPECT_EQ("File: " + (fs::path("Smith") / "Q1").string(),
              comparisonFileLabel(f.ws, (library / "Smith" / "Q1.cfg").string()));
    std::string label = comparisonFileLabel(
        f.ws, (library / "Smith" / "a-very-long-test-name-indeed.CFG").string());
    // A name under the library that is longer than 25 characters keeps its last 25 after "...". A
    // path outside the library is shown whole, still without its extension.
    EXPECT_EQ("File: ...ery-long-test-name-indeed", label) << "the last 25 characters";
    EXPECT_EQ("File: /elsewhere/T1", comparisonFileLabel(f.ws, "/elsewhere/T1.cfg"));
}

TEST(EngineLogBook, EraseAllAsksFirst) {
    LogBookFixture f;
    setCarburetor(f.ws.current, kDualFour, {70, 71, 72, 73, 74, 75, 76, 77}, {1, 1, 1, 1});
    const char* question = "Do you want to erase all these Engine specs in all 4 categories (the 4 "
                           "tabs shown at the top of the screen)?";
    // The same question is expected exactly once for each call; No leaves the jets in place.
    f.dialogs.expectExactly(question, Answer::No, "Erase All Specs");
    EngineLogBook book(f.ws, kFuelSystems);
    EXPECT_FALSE(book.eraseAll());
    EXPECT_EQ("70", f.log(engine_log_spec::FirstJet));

    f.dialogs.expectExactly(question, Answer::Yes, "Erase All Specs");
    EXPECT_TRUE(book.eraseAll());
    // Erasing sets the list choices (fuel system, power valves) to -1 and the text specs to empty,
    // leaves no rows shown and marks the test changed.
    EXPECT_EQ("-1", f.log(engine_log_spec::FuelSystem));
    EXPECT_EQ("", f.log(engine_log_spec::FirstJet));
    EXPECT_EQ("-1", f.log(engine_log_spec::PowerValves));
    EXPECT_EQ("", f.log(engine_log_spec::SparkPlugs));
    EXPECT_EQ(0, book.rowsShown());
    EXPECT_TRUE(f.ws.current.testChanged);
}

TEST(EngineLogBook, ValveLiftAsksWhichValve) {
    LogBookFixture f;
    EngineLogBook book(f.ws, kFuelSystems);
    // Yes picks the intake lift; answering No, as the second question's text invites, picks the
    // exhaust lift.
    f.dialogs.expect("Calculate Intake Max Valve Lift?", Answer::Yes);
    EXPECT_EQ(ValveLift::Intake, book.askValveLift());
    f.dialogs.expect("Click on No to calculate Exhaust Max Valve Lift.", Answer::No);
    EXPECT_EQ(ValveLift::Exhaust, book.askValveLift());
}

} // namespace
} // namespace kvl
