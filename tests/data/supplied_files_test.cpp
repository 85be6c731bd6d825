// The supplied files of data/ read through the program's own readers, from a program folder
// seeded the way a first start seeds it.

#include "app/help_pages.hpp"
#include "app/program_folder.hpp"
#include "base/lines.hpp"
#include "base/text.hpp"
#include "calc/flywheel_warning.hpp"
#include "formats/spec_store.hpp"
#include "graphs/calc_menu.hpp"
#include "graphs/plot_types.hpp"
#include "graphs/report_types.hpp"
#include "library/spec_lists.hpp"
#include "library/workspace.hpp"
#include "logger/config_image.hpp"
#include "specs/example_transmissions.hpp"
#include "specs/screen_text.hpp"

#include "support/scripted_dialogs.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <set>

namespace kvl {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedDialogs;
using testing::TempFolder;

// The three application types that the per-type tests loop over, so each check runs once for drag
// racing, road racing and dyno.
constexpr ApplicationType kAllTypes[] = {ApplicationType::DragRacing, ApplicationType::RoadRacing,
                                         ApplicationType::Dyno};

// One seeded program folder for the whole suite: the readers never write to it.
class SuppliedFiles : public ::testing::Test {
  protected:
    // Runs once before the suite's first test and seeds a single folder that every test then
    // reads; on failure the text that seedProgramFolder wrote into error is attached to the
    // assertion.
    static void SetUpTestSuite() {
        // The folder must exist before seeding, because seedProgramFolder is given its path to
        // fill from KORVALOG_DATA_DIR.
        home_ = std::make_unique<TempFolder>();
        std::string error;
        ASSERT_TRUE(seedProgramFolder(home_->path(), KORVALOG_DATA_DIR, error)) << error;
    }
    // Drops the shared folder only after the suite's last test, since every Workspace built by the
    // tests points into it.
    static void TearDownTestSuite() { home_.reset(); }

    // Builds a fresh Workspace for the requested type over the shared folder and wires it to this
    // test's dialogs, so a message raised by any reader fails the current test.
    Workspace workspace(ApplicationType type) { return Workspace(type, home_->path(), dialogs); }
    // Static, so it cannot use a test's dialogs: it makes its own quiet ScriptedDialogs and a
    // drag-racing Workspace only to turn the relative name into a full path through programFile. A
    // failed read is an EXPECT, so the test goes on with empty bytes and the name in the message.
    static std::string bytesOf(std::string_view relative) {
        ScriptedDialogs quiet;
        Workspace ws(ApplicationType::DragRacing, home_->path(), quiet);
        std::string bytes;
        EXPECT_TRUE(readFileBytes(ws.programFile(relative).string(), bytes)) << relative;
        return bytes;
    }

    // Shared by every test of the suite; it stays null until SetUpTestSuite runs.
    static std::unique_ptr<TempFolder> home_;
    // ScriptedDialogs with nothing scripted, so any message a reader shows counts as a failure.
    ScriptedDialogs dialogs; // any message fails the test
};
// Out-of-class definition of the static member; it starts empty.
std::unique_ptr<TempFolder> SuppliedFiles::home_;

// A list-choice spec addressed the way readSpecList and specListFile take it: a section and the
// entry number counted from that section's first index.
struct SpecAddress {
    int section, number;
};

// Walks the layout's flat spec indexes and turns each ListChoice entry into a section-relative
// address. For example, if sectionStart[2] were 26 and index 30 were a list choice, it would yield
// section 2, number 4.
std::vector<SpecAddress> listChoiceSpecs(ApplicationType type) {
    const SpecLayout& layout = SpecLayout::of(type);
    std::vector<SpecAddress> specs;
    for (int index = 0; index < kSpecCount; ++index) {
        if (layout.kind[static_cast<std::size_t>(index)] != SpecKind::ListChoice) continue;
        // Starts at 1, so an index below sectionStart[1] keeps section 1.
        int section = 1;
        // No break: the last section whose start is at or below the index wins. That is the
        // index's own section when section starts rise with the section number, up to
        // section::Chassis.
        for (int s = 1; s <= section::Chassis; ++s)
            if (layout.sectionStart[static_cast<std::size_t>(s)] <= index) section = s;
        // The number is the offset from the chosen section's start, which is what the readers
        // expect.
        specs.push_back({section, index - layout.sectionStart[static_cast<std::size_t>(section)]});
    }
    return specs;
}

// Lines of a list file up to its "-9999", which must be there.
std::size_t listLines(const std::string& bytes, bool& terminated) {
    // Counts only the lines before the "-9999" marker and ignores anything after it. When the
    // marker is missing, every line is counted and terminated stays false.
    LineReader in(bytes);
    std::string line;
    std::size_t count = 0;
    // Reset first, so a flag the caller reuses never keeps a true from an earlier file.
    terminated = false;
    while (in.next(line)) {
        if (line == "-9999") {
            terminated = true;
            break;
        }
        ++count;
    }
    return count;
}

// ---------------------------------------------------------------------------------------------
// List files

TEST_F(SuppliedFiles, EveryListChoiceSpecOfEveryApplicationTypeHasAReadableList) {
    // The recent-entry lists are filled from their own files; the others must offer choices.
    const std::set<std::pair<int, int>> recentEntryLists = {{2, 40}, {5, 0}};
    // Every application type has its own layout and may have its own list files, so each type is
    // checked in full.
    for (ApplicationType type : kAllTypes) {
        // One Workspace per type, used both to read the list and to name its file.
        Workspace ws = workspace(type);
        std::vector<SpecAddress> specs = listChoiceSpecs(type);
        // More than 40 list specs are expected, so a layout that yields few or none fails here
        // instead of passing with nothing checked.
        ASSERT_GT(specs.size(), 40u);
        for (SpecAddress spec : specs) {
            // Names the list file in every failure from this spec.
            SCOPED_TRACE(specListFile(ws, spec.section, spec.number));
            auto items = readSpecList(ws, spec.section, spec.number);
            // readSpecList returns an empty optional when the list cannot be read.
            ASSERT_TRUE(items.has_value());
            bool terminated = false;
            // Reads the raw bytes as well and counts the lines up to the marker, so the reader's
            // item count can be compared with the file itself.
            std::size_t lines =
                listLines(bytesOf(specListFile(ws, spec.section, spec.number)), terminated);
            EXPECT_TRUE(terminated);
            // kSpecListLimit caps how many items a list may hold; the message assumes 41.
            EXPECT_LE(lines, kSpecListLimit) << "items past 41 would be cut off";
            // An equal count shows the reader neither dropped nor added lines before the marker.
            EXPECT_EQ(lines, items->size());
            // Section 2 number 40 and section 5 number 0 may ship empty; every other list must
            // offer at least one choice.
            if (!recentEntryLists.contains({spec.section, spec.number})) {
                EXPECT_FALSE(items->empty());
            }
            // Blank items would show as empty choices, so each one needs visible text.
            for (const std::string& item : *items)
                EXPECT_FALSE(trim(item).empty());
        }
    }
}

// The program indexes these lists by position, so a reordered file would change meanings silently;
// each list is pinned entry by entry.
TEST_F(SuppliedFiles, ListsWhosePositionsTheProgramReliesOn) {
    Workspace ws = workspace(ApplicationType::DragRacing);
    auto loggers = readSpecList(ws, section::Logger, 0);
    ASSERT_TRUE(loggers);
    // The size is asserted first so the indexing below stays within the vector.
    ASSERT_EQ(5u, loggers->size());
    EXPECT_EQ("Korvalog II", (*loggers)[2]);
    EXPECT_EQ("Quellbox II", (*loggers)[3]);
    EXPECT_EQ("Korvalog EZ", (*loggers)[4]);
    EXPECT_EQ("4 Channel Korvalog", (*loggers)[1]);

    auto weatherStations = readSpecList(ws, section::Logger, 1);
    ASSERT_TRUE(weatherStations);
    ASSERT_EQ(4u, weatherStations->size());
    EXPECT_EQ("None", weatherStations->front());
    EXPECT_EQ("Quellbox Internal", (*weatherStations)[3]);

    auto dataTypes = readSpecList(ws, section::TestConditions, 7);
    ASSERT_TRUE(dataTypes);
    ASSERT_EQ(5u, dataTypes->size());
    // listText is handed the position as text, and it is checked for all five positions, including
    // the two unused ones.
    EXPECT_EQ("Drag Race Runs", listText(*dataTypes, "0"));
    EXPECT_EQ("Type Not Used", listText(*dataTypes, "1"));
    EXPECT_EQ("Type Not Used", listText(*dataTypes, "2"));
    EXPECT_EQ("Accel to Measure Torque and HP", listText(*dataTypes, "3"));
    EXPECT_EQ("Custom Run", listText(*dataTypes, "4"));

    auto methods = readSpecList(ws, section::TestConditions, 0);
    ASSERT_TRUE(methods);
    // Only the six methods held in the file are counted here; the message notes that the program
    // adds a seventh.
    EXPECT_EQ(6u, methods->size()) << "weather methods 0-5; the program adds the 7th";

    auto lengths = readSpecList(ws, section::TestConditions, 8);
    ASSERT_TRUE(lengths);
    // The three lengths must appear somewhere in the list, at any position.
    for (const char* length : {"1320", "660", "1000"})
        EXPECT_NE(lengths->end(), std::find(lengths->begin(), lengths->end(), length)) << length;
    for (const std::string& length : *lengths)
        EXPECT_TRUE(isNumberText(length)) << "track lengths are stored as their text";

    auto transmissions = readSpecList(ws, section::Vehicle, 8);
    ASSERT_TRUE(transmissions);
    ASSERT_EQ(7u, transmissions->size());
    EXPECT_EQ("Direct Drive (1:1 trans gear)", transmissions->front());
    // Positions 1 to 6 must match the label assembled from signedText(n); position 0 is the
    // direct-drive entry checked above.
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ("User Defined" + signedText(n) + " Speed", (*transmissions)[n]);

    auto clutch = readSpecList(ws, section::Vehicle, 9);
    ASSERT_TRUE(clutch);
    // Exactly two entries, in this order.
    EXPECT_EQ((std::vector<std::string>{"Clutch", "Converter"}), *clutch);
}

// Both workspaces read the same seeded folder, yet the track-length lists must differ, so the list
// file has to depend on the application type.
TEST_F(SuppliedFiles, DragAndRoadRacingGetTheirOwnTrackAndWindLists) {
    Workspace drag = workspace(ApplicationType::DragRacing);
    Workspace road = workspace(ApplicationType::RoadRacing);
    auto dragLengths = readSpecList(drag, section::TestConditions, 8);
    auto roadLengths = readSpecList(road, section::TestConditions, 8);
    ASSERT_TRUE(dragLengths && roadLengths);
    EXPECT_NE(*dragLengths, *roadLengths);
    // The drag list starts with 1320.
    EXPECT_EQ("1320", dragLengths->front());
    auto dragWind = readSpecList(drag, section::TestConditions, 13);
    auto roadWind = readSpecList(road, section::TestConditions, 13);
    ASSERT_TRUE(dragWind && roadWind);
    // Wind lists of both types must keep "No Wind" at position 0.
    EXPECT_EQ("No Wind", dragWind->front()) << "entry 12 is enabled past the first position";
    EXPECT_EQ("No Wind", roadWind->front());
}

// Checks substrings, not whole items, because a body-type item may carry a keyword and a quality
// in one text.
TEST_F(SuppliedFiles, BodyTypesGiveTheAerodynamicsTheirNamesPromise) {
    Workspace ws = workspace(ApplicationType::DragRacing);
    auto bodies = readSpecList(ws, section::Vehicle, 5);
    ASSERT_TRUE(bodies);
    // Each keyword the vehicle screen recognises is offered, and so are the qualities.
    for (const char* word : {"Bomber", "Late Model", "GoCart", "Winston Cup", "Formula 1",
                             "Race Truck", "good downforce"})
        EXPECT_TRUE(std::any_of(bodies->begin(), bodies->end(), [&](const std::string& b) {
            // Any item holding the keyword anywhere passes.
            return b.find(word) != b.npos;
        })) << word;
    for (const char* start : {"Good", "Poor", "V Good"})
        EXPECT_TRUE(std::any_of(bodies->begin(), bodies->end(), [&](const std::string& b) {
            // The quality words must begin an item, not just appear inside one.
            return b.starts_with(start);
        })) << start;
}

// ---------------------------------------------------------------------------------------------
// Screen text files

struct ScreenCase {
    // Application type the screen belongs to; this decides the layout used for the spec kinds.
    ApplicationType type;
    // Section number as used by specScreenTextFile and layout.index.
    int section;
    int entries;      // entries the screen shows, numbered from 0
    const char* file; // as the program builds the name
};

// For each screen, the name that specScreenTextFile builds must match the name listed here, and
// that file must hold at least as many complete entries as the screen shows.
TEST_F(SuppliedFiles, EverySpecScreenTextCoversItsSectionsEntries) {
    const ScreenCase cases[] = {
        {ApplicationType::DragRacing, section::Logger, 26, "TEXT\\help1.txt"},
        {ApplicationType::DragRacing, section::Engine, 42, "TEXT\\help2.txt"},
        {ApplicationType::DragRacing, section::TestConditions, 14, "TEXT\\help3dr.txt"},
        {ApplicationType::RoadRacing, section::TestConditions, 14, "TEXT\\help3rr.txt"},
        {ApplicationType::DragRacing, section::Vehicle, 19, "TEXT\\help4.txt"},
        {ApplicationType::DragRacing, section::RaceDetails, 51, "TEXT\\help5.txt"},
        {ApplicationType::DragRacing, section::Dyno, 51, "TEXT\\help6dr.txt"},
        {ApplicationType::DragRacing, section::EngineLog, 140, "TEXT\\help8.txt"},
        {ApplicationType::DragRacing, section::Records, 14, "TEXT\\help2dr.txt"},
        {ApplicationType::Dyno, section::TestConditions, 14, "TEXT\\help3.txt"},
        {ApplicationType::Dyno, section::Dyno, 63, "TEXT\\help6.txt"},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.file);
        // Building the name and reading the file are both tested, so a renamed file or a changed
        // naming rule each fail here.
        EXPECT_EQ(c.file, specScreenTextFile(c.type, c.section));
        Workspace ws = workspace(c.type);
        auto entries = readScreenText(ws, c.file);
        ASSERT_TRUE(entries.has_value());
        // The file may hold more entries than the screen shows; only the first c.entries are
        // checked.
        ASSERT_GE(entries->size(), static_cast<std::size_t>(c.entries));
        const SpecLayout& layout = SpecLayout::of(c.type);
        for (int n = 0; n < c.entries; ++n) {
            const ScreenTextEntry& entry = (*entries)[static_cast<std::size_t>(n)];
            SCOPED_TRACE("entry " + std::to_string(n) + " " + entry.caption);
            EXPECT_FALSE(trim(entry.caption).empty());
            EXPECT_FALSE(trim(entry.helpText).empty());
            // Lower must not exceed upper; entries with both limits at zero pass this check.
            EXPECT_LE(entry.lowerLimit, entry.upperLimit);
            // upperText keeps the upper limit as it was written, and it must still read as a
            // number.
            EXPECT_TRUE(isNumberText(entry.upperText));
            // layout.index maps the section and entry number to the flat index that the layout's
            // kind table uses.
            SpecKind kind = layout.kind[static_cast<std::size_t>(layout.index(c.section, n))];
            // The dyno and record screens lay out their own entries.
            bool ownLayout = c.section == section::Records || c.type == ApplicationType::Dyno;
            // On other screens, list and free-text entries must carry zero limits; only Number
            // entries may have real ones.
            if (kind != SpecKind::Number && !ownLayout) {
                EXPECT_TRUE(entry.upperLimit == 0 && entry.lowerLimit == 0)
                    << "lists and free text are not checked against limits";
            }
        }
    }
}

// Record screens have fourteen rows, and both the regular record text and the variant that
// recordScreenTextFile(true) names must cover all of them.
TEST_F(SuppliedFiles, RecordScreenTextsCoverTheirFourteenRows) {
    Workspace ws = workspace(ApplicationType::DragRacing);
    EXPECT_EQ("TEXT\\help2drl.txt", recordScreenTextFile(true));
    for (const char* file : {"TEXT\\help2dr.txt", "TEXT\\help2drl.txt"}) {
        auto entries = readScreenText(ws, file);
        ASSERT_TRUE(entries) << file;
        EXPECT_EQ(14u, entries->size()) << file;
    }
    // Each title file is read raw, one title per line: fourteen lines, none blank, none over 25
    // characters.
    for (const char* titles : {"TEXT\\UserDefn.orv", "TEXT\\UserCltc.orv", "TEXT\\UserConv.orv"}) {
        LineReader in(bytesOf(titles));
        std::string title;
        int count = 0;
        // Every line read counts toward the fourteen, blank ones included, so a blank line fails
        // twice.
        while (in.next(title)) {
            ++count;
            EXPECT_FALSE(trim(title).empty()) << titles;
            EXPECT_LE(title.size(), 25u) << titles;
        }
        EXPECT_EQ(14, count) << titles;
    }
}

// Each pair is a typical typed value that must fall inside its entry's limits, so a racer is never
// refused an everyday number.
TEST_F(SuppliedFiles, TypedNumbersHaveLimitsARacerCanLiveWith) {
    Workspace ws = workspace(ApplicationType::DragRacing);
    auto conditions = readScreenText(ws, "TEXT\\help3dr.txt");
    auto vehicle = readScreenText(ws, "TEXT\\help4.txt");
    auto engine = readScreenText(ws, "TEXT\\help2.txt");
    auto logBook = readScreenText(ws, "TEXT\\help5.txt");
    ASSERT_TRUE(conditions && vehicle && engine && logBook);
    // Holds a reference into the vectors read above, which live for the whole test.
    struct Typical {
        const ScreenTextEntry& entry;
        double value;
    };
    // An entry can appear twice to test both of its ends: conditions entry 4 must accept 5280 and
    // also -200.
    const Typical typical[] = {
        {(*conditions)[1], 29.92}, {(*conditions)[2], 95},    {(*conditions)[3], 55},
        {(*conditions)[4], 5280},  {(*conditions)[4], -200},  {(*conditions)[9], 185.5},
        {(*conditions)[10], 7.85}, {(*conditions)[11], 1.05}, {(*vehicle)[0], 3200},
        {(*vehicle)[1], 4.11},     {(*vehicle)[2], 16.5},     {(*vehicle)[6], 0.38},
        {(*vehicle)[11], 2.48},    {(*engine)[1], 4.155},     {(*engine)[2], 8},
        {(*engine)[3], 3.75},      {(*engine)[5], 12.5},      {(*logBook)[7], 0.512},
        {(*logBook)[47], 142.3},
    };
    for (const Typical& t : typical) {
        EXPECT_LE(t.entry.lowerLimit, t.value) << t.entry.caption;
        EXPECT_GE(t.entry.upperLimit, t.value) << t.entry.caption;
    }
    // wantsWholeNumber marks entries that only take counts; the vehicle entry at index 1 must take
    // fractions.
    EXPECT_TRUE(wantsWholeNumber((*engine)[2])) << "cylinders are counted";
    EXPECT_TRUE(wantsWholeNumber((*logBook)[1])) << "run numbers are counted";
    EXPECT_FALSE(wantsWholeNumber((*vehicle)[1]));
}

// Feeds the parser text directly, without any files: each entry takes four lines, namely caption,
// help text, upper limit and lower limit.
TEST(ScreenTextReader, KeepsTheCompleteEntriesOfAShortFileAndTheLimitTexts) {
    // The third group stops after three lines, so it is not kept, and two entries result.
    std::string bytes = "Bore\r\nCylinder bore.\r\n8.5\r\n0.5\r\n"
                        "# Cylinders\r\nCount.\r\n16.001\r\n1\r\n"
                        "Stroke\r\nCut short\r\n6\r\n";
    std::vector<ScreenTextEntry> entries = parseScreenText(bytes);
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ("Bore", entries[0].caption);
    // Limits are compared as float, so the parser keeps them in single precision.
    EXPECT_FLOAT_EQ(8.5f, entries[0].upperLimit);
    EXPECT_FLOAT_EQ(0.5f, entries[0].lowerLimit);
    EXPECT_FALSE(wantsWholeNumber(entries[0]));
    // The second entry, "# Cylinders", must be taken as a whole-number entry.
    EXPECT_TRUE(wantsWholeNumber(entries[1]));
    // An upper limit of 1e300 does not fit in a float, and the parser must store float max in its
    // place.
    EXPECT_EQ(std::numeric_limits<float>::max(),
              parseScreenText("a\nb\n1e300\n-1e300\n")[0].upperLimit)
        << "a limit beyond single precision is clamped, not overflowed";
}

// ---------------------------------------------------------------------------------------------
// Plot-type files

bool knownCode(int code, ApplicationType type) {
    // Negative codes are channel rows, accepted from -1 down to -(kChannelRows - 1). Code 23 is
    // accepted only for the dyno type, and otherwise only 1 to 21 and 24 pass, so 0 and 22 are
    // always refused.
    if (code < 0) return code >= -(kChannelRows - 1);
    if (code == 23) return type == ApplicationType::Dyno; // brake-specific fuel, dyno build
    return (code >= 1 && code <= 21) || code == 24;
}

// Checks both plot-type files of each application type: the graph list and the report list.
TEST_F(SuppliedFiles, EveryPlotTypeRowParsesToAKnownCode) {
    for (ApplicationType type : kAllTypes)
        for (PlotListKind kind : {PlotListKind::Graph, PlotListKind::Report}) {
            std::string file = plotTypeFile(type, kind);
            SCOPED_TRACE(file);
            std::string bytes = bytesOf(file);
            std::vector<PlotTypeLine> lines = readPlotTypeLines(bytes);
            // At least ten rows must be read.
            ASSERT_GE(lines.size(), 10u);
            // Fewer rows than the reader's cap means reading stopped at the file's own "End" line
            // and not at the line limit.
            EXPECT_LT(lines.size(), static_cast<std::size_t>(kPlotTypeFileLines))
                << "the file must end with its own \"End\" line";
            // The "End" line must be a whole CRLF-delimited line in the raw bytes.
            EXPECT_NE(std::string::npos, bytes.find("\r\nEnd\r\n"));
            std::set<std::string> names;
            for (const PlotTypeLine& line : lines) {
                // The supplied files have no headings, so every row read must parse to an entry.
                ASSERT_TRUE(line.entry.has_value()) << "a heading: " << line.text;
                const PlotTypeEntry& e = *line.entry;
                EXPECT_TRUE(knownCode(e.code, type)) << e.longName << " " << e.code;
                EXPECT_FALSE(e.shortName.empty());
                EXPECT_FALSE(e.longName.empty());
                // The short name fills at most the first 14 columns, leaving column 15 to the long
                // name.
                EXPECT_LE(e.shortName.size(), 14u) << "column 15 is the long name's";
                EXPECT_GE(e.multiplierExponent, -3);
                EXPECT_LE(e.multiplierExponent, 3);
                if (kind == PlotListKind::Report) {
                    // Report rows must carry exponent 0; graph rows may range from -3 to 3.
                    EXPECT_EQ(0, e.multiplierExponent) << "reports show values unscaled";
                }
                // insert reports false for a long name already seen, which catches rows listed
                // twice.
                EXPECT_TRUE(names.insert(e.longName).second) << "listed twice: " << e.longName;
            }
            // The first row must be code 1.
            EXPECT_EQ(1, lines.front().entry->code) << "line 1 is Engine RPM";
        }
}

// Every calculated code, 1 through 21 plus 24, must appear in both drag lists, so any quantity can
// be plotted and reported.
TEST_F(SuppliedFiles, DragPlotTypesOfferEveryCalculatedQuantity) {
    for (PlotListKind kind : {PlotListKind::Graph, PlotListKind::Report}) {
        std::vector<PlotTypeLine> lines =
            readPlotTypeLines(bytesOf(plotTypeFile(ApplicationType::DragRacing, kind)));
        std::set<int> codes;
        for (const PlotTypeLine& line : lines)
            if (line.entry) codes.insert(line.entry->code);
        for (int code = 1; code <= 21; ++code)
            EXPECT_TRUE(codes.contains(code)) << code;
        EXPECT_TRUE(codes.contains(24));
        // Torque and power labels carry the words the unit preference replaces.
        for (const PlotTypeLine& line : lines) {
            if (!line.entry) continue;
            int code = line.entry->code;
            // Torque codes must say "Tq" without "lbs", because, per the comment above, the unit
            // preference replaces those words.
            if (code == 6 || code == 16 || code == 18 || code == 20) {
                EXPECT_NE(std::string::npos, line.entry->shortName.find("Tq"));
                EXPECT_EQ(std::string::npos, line.entry->shortName.find("lbs"));
            }
            // Power codes must carry "HP".
            if (code == 7 || code == 17 || code == 19 || code == 21) {
                EXPECT_NE(std::string::npos, line.entry->shortName.find("HP"));
            }
        }
        // Rows the calculation engine recognises by their names.
        for (const char* label : {"Shock Vel", "Combined Gs", "Ack Steer", "Slip Ang"})
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const PlotTypeLine& l) {
                return l.entry && l.entry->shortName.find(label) != std::string::npos;
            })) << label;
    }
    // Code 23 is valid only for the dyno build, and the dyno graph list must actually offer it.
    std::vector<PlotTypeLine> dyno =
        readPlotTypeLines(bytesOf(plotTypeFile(ApplicationType::Dyno, PlotListKind::Graph)));
    EXPECT_TRUE(std::any_of(dyno.begin(), dyno.end(),
                            [](const PlotTypeLine& l) { return l.entry && l.entry->code == 23; }));
}

// Builds the live table for a Korvalog II logger and checks how channel names and file rows share
// the listed positions.
TEST_F(SuppliedFiles, AKorvalogIITableKeepsEveryFileRowWithinTheListedPositions) {
    Workspace ws = workspace(ApplicationType::DragRacing);
    // The logger type is stored as its number text in Logger spec 0, which the table builder
    // reads.
    ws.current.setSpecValue(section::Logger, 0, std::to_string(logger_type::KorvalogII));
    ws.current.channels[5].dataName = "";
    // A named channel shows its own name at its position.
    ws.current.channels[2].dataName = "Driveshaft";
    PlotTypeTable table = PLOTTYPES(ws, PlotListKind::Graph);
    // The last position used must stay at or below kPlotTypePositions - 1.
    EXPECT_LE(table.lastPosition, kPlotTypePositions - 1) << "the list shows positions 1 to 59";
    ASSERT_TRUE(table.entries[1]);
    EXPECT_EQ(1, table.entries[1]->code);
    EXPECT_EQ("Driveshaft", table.listText[2]);
    EXPECT_EQ("Channel 5", table.listText[5]);
    EXPECT_EQ("Channel 5", ws.current.channels[5].dataName);
    ASSERT_TRUE(table.entries[5]);
    // Position 5 is a channel row here and carries code -4, a negative channel code.
    EXPECT_EQ(-4, table.entries[5]->code);
    // The last file row lands on the last listed position and a shock histogram finds its data.
    bool shock = false;
    // The file rows must reach a shock-velocity row at position 32 or later, within the last
    // listed position.
    for (int p = 32; p <= table.lastPosition; ++p)
        shock = shock || table.listText[static_cast<std::size_t>(p)].find("Shock Velocity") !=
                             std::string::npos;
    EXPECT_TRUE(shock);
}

// The two extra arguments of PLOTTYPES change the power names: 1 with false gives flywheel
// wording, 3 with false gives rear-wheel wording, and 3 with true gives chassis-roll wording.
TEST_F(SuppliedFiles, DynoPowerNamesFollowTheDynoType) {
    Workspace ws = workspace(ApplicationType::Dyno);
    // Logger type "0" is set before building the tables.
    ws.current.setSpecValue(section::Logger, 0, "0");
    PlotTypeTable engineDyno = PLOTTYPES(ws, PlotListKind::Graph, 1, false);
    PlotTypeTable chassis = PLOTTYPES(ws, PlotListKind::Graph, 3, false);
    PlotTypeTable rollers = PLOTTYPES(ws, PlotListKind::Graph, 3, true);
    // True when any list text contains the word; the spaces around each word keep it from matching
    // inside longer words.
    auto anyText = [](const PlotTypeTable& t, std::string_view word) {
        return std::any_of(t.listText.begin(), t.listText.end(),
                           [&](const std::string& s) { return s.find(word) != s.npos; });
    };
    EXPECT_TRUE(anyText(engineDyno, " flywheel "));
    EXPECT_FALSE(anyText(chassis, " flywheel "));
    EXPECT_TRUE(anyText(chassis, " rear wheel "));
    EXPECT_TRUE(anyText(rollers, " chassis rolls "));
}

// Each case is one raw row with the fields the parser must find; rows that are not entries keep
// their whole text.
TEST(PlotTypeLines, ColumnsOfAnEntryAndHeadings) {
    struct Case {
        const char* line;
        bool entry;
        const char* shortName;
        const char* longName;
        int exponent, code;
    };
    // In the "Rounded" case, numeric fields are rounded to the nearest whole number: 1.6 becomes
    // exponent 2 and 7.5 becomes code 8.
    const Case cases[] = {
        {"Engine RPM     Engine RPM                     -2      1", true, "Engine RPM",
         "Engine RPM", -2, 1},
        // Column 15 belongs to both names, as the columns are defined.
        {"Fifteen-chars-Xlong name                       1   -21", true, "Fifteen-chars-X",
         "Xlong name", 1, -21},
        // The code starts at column 50, overlapping the exponent's last column.
        {"Short          Long                            0 12345", true, "Short", "Long", 0, 12345},
        {"Rounded        Long                          1.6   7.5", true, "Rounded", "Long", 2, 8},
        {"Just a heading of forty-five characters......", false, "", "", 0, 0},
    };
    for (const Case& c : cases) {
        PlotTypeLine line = parsePlotTypeLine(c.line);
        ASSERT_EQ(c.entry, line.entry.has_value()) << c.line;
        // For a heading, only the kept text is checked.
        if (!c.entry) {
            EXPECT_EQ(c.line, line.text);
            continue;
        }
        EXPECT_EQ(c.shortName, line.entry->shortName);
        EXPECT_EQ(c.longName, line.entry->longName);
        EXPECT_EQ(c.exponent, line.entry->multiplierExponent) << c.line;
        EXPECT_EQ(c.code, line.entry->code) << c.line;
    }
}

// Sixty heading lines yield only 49, so the reader stops at that cap.
TEST(PlotTypeLines, StopAtEndOrAfterFortyNineLines) {
    std::string many;
    for (int i = 0; i < 60; ++i)
        many += "Heading " + std::to_string(i) + "\r\n";
    EXPECT_EQ(49u, readPlotTypeLines(many).size());
    // The reader stops at a line that contains "End" even when other words surround it, so only
    // the first line is kept.
    EXPECT_EQ(1u, readPlotTypeLines("One\r\nThe End here\r\nThree\r\n").size());
    // Values far outside 16 bits must saturate rather than wrap: 99999999 becomes 32767 and
    // -99999999 becomes -32768.
    std::string huge = "Big            Long                      99999999 -99999999\r\n";
    PlotTypeLine big = readPlotTypeLines(huge).front();
    ASSERT_TRUE(big.entry);
    EXPECT_EQ(32767, big.entry->multiplierExponent) << "kept within 16 bits";
    EXPECT_EQ(-32768, big.entry->code);
}

// Uses an empty folder that was never seeded, so the plot-type file is missing; the single
// expected message is scripted before the Workspace is built.
TEST(PlotTypesMissingFile, IsReportedOnceAndLeavesTheChannels) {
    TempFolder home;
    ScriptedDialogs dialogs;
    dialogs.expectExactly("PLOTTYPESEr: 53  File not found");
    Workspace ws(ApplicationType::DragRacing, home.path(), dialogs);
    // Logger "1" gives four channels, so without file rows the table ends at position 4 with the
    // channel's default name.
    ws.current.setSpecValue(section::Logger, 0, "1");
    PlotTypeTable table = PLOTTYPES(ws, PlotListKind::Report);
    EXPECT_EQ(4, table.lastPosition);
    EXPECT_EQ("Channel 4", table.listText[4]);
    // No file row was read, so position 1 stays empty.
    EXPECT_FALSE(table.entries[1]);
    // done() confirms the scripted message was actually shown.
    EXPECT_TRUE(dialogs.done());
}

// ---------------------------------------------------------------------------------------------
// Calculation Menu definitions and report types

TEST_F(SuppliedFiles, GraphMenusHaveTheInputsTheGraphModeUses) {
    // Input numbers are 1-based, like the menu's own numbering, and are lowered by one before
    // indexing.
    struct MenuCase {
        const char* mode;
        int typeInput, xInput; // 0: no graph type input
    };
    // In "graph" the graph type is input 1 and the X axis is input 2; in "IDgraph" there is no
    // type input and the X axis is input 1.
    for (MenuCase c : {MenuCase{"graph", 1, 2}, MenuCase{"IDgraph", 0, 1}}) {
        SCOPED_TRACE(c.mode);
        Workspace ws = workspace(ApplicationType::DragRacing);
        auto menu = readCalcMenuDefinition(ws, c.mode);
        ASSERT_TRUE(menu);
        ASSERT_TRUE(menu->complete);
        ASSERT_EQ(7u, menu->inputs.size());
        // The limits must bracket 0, as the message requires for an empty main result.
        EXPECT_LE(menu->lowerLimit, 0.0) << "the empty main result must be within limits";
        EXPECT_GE(menu->upperLimit, 0.0);
        EXPECT_TRUE(menu->hasExplanation) << "the live summary is shown there";
        const CalcMenuInput& x = menu->inputs[static_cast<std::size_t>(c.xInput - 1)];
        ASSERT_TRUE(x.choiceList);
        ASSERT_GE(x.choices.size(), 2u);
        EXPECT_NE(std::string::npos, x.choices[0].find("RPM"));
        EXPECT_NE(std::string::npos, x.choices[1].find("Time"));
        // Input 5 offers six choices, and inputs 6 and 7 are typed, not chosen.
        for (int n : {5})
            EXPECT_EQ(6u, menu->inputs[static_cast<std::size_t>(n - 1)].choices.size());
        for (int n : {6, 7})
            EXPECT_FALSE(menu->inputs[static_cast<std::size_t>(n - 1)].choiceList);
        // Menus without a graph-type input stop here.
        if (c.typeInput == 0) continue;
        const CalcMenuInput& types = menu->inputs[0];
        ASSERT_GE(types.choices.size(), 6u);
        auto has = [](const std::string& s, const char* w) { return s.find(w) != s.npos; };
        EXPECT_FALSE(has(types.choices[0], "Hist"));
        // Choices 1 to 4 must not be shock-velocity histograms, and every choice from 5 on must be
        // one; choice 0 must not mention "Hist" at all.
        for (std::size_t t = 1; t < types.choices.size(); ++t) {
            bool shock = has(types.choices[t], "Shock") && has(types.choices[t], "Vel") &&
                         has(types.choices[t], "Hist");
            EXPECT_EQ(t >= 5, shock) << types.choices[t];
        }
        // A third X choice containing "Distance" is required only in "graph" mode.
        EXPECT_NE(std::string::npos, x.choices[2].find("Distance"));
    }
}

TEST_F(SuppliedFiles, ReportMenusAndTheirReportTypeRecords) {
    Workspace ws = workspace(ApplicationType::DragRacing);
    // Report-type records are read once and used to check both report menus.
    auto records = readReportTypeRecords(ws);
    ASSERT_TRUE(records);
    ASSERT_FALSE(records->empty());
    EXPECT_LE(records->size(), kReportTypeRecordLimit);
    for (const char* mode : {"report", "IDreport"}) {
        SCOPED_TRACE(mode);
        auto menu = readCalcMenuDefinition(ws, mode);
        ASSERT_TRUE(menu);
        ASSERT_TRUE(menu->complete);
        ASSERT_EQ(11u, menu->inputs.size());
        EXPECT_LE(menu->lowerLimit, 0.0);
        EXPECT_GE(menu->upperLimit, 0.0);
        // Inputs 1-4, 8 and 9 are choice lists; 5-7, 10 and 11 are typed.
        for (int n : {1, 2, 3, 4, 8, 9})
            EXPECT_TRUE(menu->inputs[static_cast<std::size_t>(n - 1)].choiceList) << n;
        for (int n : {5, 6, 7, 10, 11})
            EXPECT_FALSE(menu->inputs[static_cast<std::size_t>(n - 1)].choiceList) << n;
        ASSERT_EQ(4u, menu->inputs[1].choices.size())
            << "RPM, time and two distance or speed bases";
        EXPECT_EQ(3u, menu->inputs[3].choices.size()) << "average, maximum, minimum";
        // Input 9 must be a yes/no choice.
        EXPECT_TRUE(menu->inputs[8].yesNo);
        // Each report type the menu offers must match a record, so choosing it always finds its
        // settings.
        for (const std::string& type : menu->inputs[0].choices)
            EXPECT_NE(nullptr, findReportType(*records, type)) << type;
    }
    auto report = readCalcMenuDefinition(ws, "report");
    ASSERT_TRUE(report);
    EXPECT_EQ("Segment Time Analysis", report->inputs[0].choices[1]);
    // The lap and segment types must have records too.
    for (const char* lapType :
         {"Lap Summary, Averages", "Lap Summary, Maximums", "Lap Summary, Minimums",
          "Lap Summary, Avg+Max+Min", "Segment Time Analysis"})
        EXPECT_NE(nullptr, findReportType(*records, lapType)) << lapType;
}

// The track-map menu must expose exactly four inputs, with ranges that cover the values checked
// below.
TEST_F(SuppliedFiles, TrackMapMenuEditsTheFourSettingsItUses) {
    Workspace ws = workspace(ApplicationType::RoadRacing);
    auto menu = readCalcMenuDefinition(ws, "TrackMap");
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->complete);
    ASSERT_EQ(4u, menu->inputs.size());
    EXPECT_EQ(2u, menu->inputs[0].choices.size()) << "index 1 asks for engine sound";
    EXPECT_FALSE(menu->inputs[1].choiceList);
    // The typed input 2 must reach at least 1.5.
    EXPECT_GE(menu->inputs[1].upperLimit, 1.5);
    EXPECT_EQ(2u, menu->inputs[2].choices.size()) << "index 1 reverses the steering";
    // Input 4 must accept 20.
    EXPECT_GE(menu->inputs[3].upperLimit, 20.0);
    EXPECT_LE(menu->inputs[3].lowerLimit, 20.0);
}

// Parses bytes given directly. "900, 10" puts both limits on one line, and "cmbChoice" comes out
// as caption "Choice"; its Yes and No choices set yesNo.
TEST(CalcMenuReader, ValuesMayShareALineAndDamagedCountsStayBounded) {
    std::string bytes = "Caption\r\nHP\r\n900, 10\r\n0\r\nno explanation\r\n"
                        "1\r\nPeak HP\r\n3, 2, 1, 2\r\nFirst\r\ncmbChoice\r\n2\r\nYes\r\nNo\r\n"
                        "Second\r\nNumber\r\n10\r\n-10\r\ncmbEmpty\r\n0\r\n";
    CalcMenuDefinition menu = parseCalcMenuDefinition(bytes);
    EXPECT_TRUE(menu.complete);
    EXPECT_EQ(900, menu.upperLimit);
    EXPECT_EQ(10, menu.lowerLimit);
    EXPECT_FALSE(menu.hasExplanation);
    EXPECT_EQ((std::vector<std::string>{"Peak HP"}), menu.resultCaptions);
    ASSERT_EQ(3u, menu.inputs.size());
    EXPECT_TRUE(menu.inputs[0].yesNo);
    EXPECT_EQ("Choice", menu.inputs[0].caption);
    EXPECT_EQ(-10, menu.inputs[1].lowerLimit);
    EXPECT_EQ((std::vector<std::string>{"First", "Second"}), menu.groupCaptions);

    // A damaged file asks for 999999999 and 2000000000 items but holds only one more line. The
    // result must be marked incomplete, keep the input count within kCalcMenuInputLimit, and read
    // just the one choice that is there.
    CalcMenuDefinition damaged =
        parseCalcMenuDefinition("C\r\nR\r\n1\r\n0\r\n0\r\nn\r\n0\r\n1, 1, 999999999, "
                                "5\r\nG\r\ncmbX\r\n2000000000\r\na\r\n");
    EXPECT_FALSE(damaged.complete);
    EXPECT_LE(damaged.inputs.size(), static_cast<std::size_t>(kCalcMenuInputLimit));
    ASSERT_FALSE(damaged.inputs.empty());
    EXPECT_EQ(1u, damaged.inputs[0].choices.size()) << "only the lines there are";
}

// Each record is a name plus four values; reading stops at the "End" record, so "After End" is
// never read.
TEST(ReportTypeRecords, EndAtTheEndRecordAndMatchByContainedText) {
    std::string bytes = "Standard Report\r\n1\r\n1\r\n8\r\n0\r\nSegment Time Analysis\r\n2\r\n1\r\n"
                        "4\r\n1\r\nEnd\r\n0\r\n0\r\n0\r\n0\r\nAfter End\r\n";
    std::vector<ReportTypeRecord> records = parseReportTypeRecords(bytes);
    ASSERT_EQ(2u, records.size());
    // The second record's values are 2, 1, 4 and 1, so values[2] is 4.
    EXPECT_EQ(4, records[1].values[2]);
    // The lookup trims its text and matches a record whose name contains it; a blank text matches
    // nothing.
    EXPECT_EQ(&records[1], findReportType(records, "  Segment Time  "));
    EXPECT_EQ(nullptr, findReportType(records, "Lap Summary"));
    EXPECT_EQ(nullptr, findReportType(records, "   "));
}

// ---------------------------------------------------------------------------------------------
// Example transmissions, configuration images, help pages and documents

TEST_F(SuppliedFiles, ExampleTransmissionsFitTheTransmissionList) {
    // Checks each example transmission against the efficiency list and the gear rules the screen
    // depends on.
    Workspace ws = workspace(ApplicationType::DragRacing);
    auto examples = readExampleTransmissions(ws);
    auto efficiencies = readSpecList(ws, section::Vehicle, 10);
    ASSERT_TRUE(examples && efficiencies);
    ASSERT_GE(examples->size(), 8u);
    // The seven fixed transmission entries plus every example must fit within kSpecListLimit.
    EXPECT_LE(examples->size() + 7, kSpecListLimit);
    bool converter = false, clutch = false;
    for (const ExampleTransmission& t : *examples) {
        SCOPED_TRACE(t.name);
        converter = converter || t.hasConverter();
        clutch = clutch || !t.hasConverter();
        // efficiencyPosition indexes the Vehicle spec 10 list, so it must fall within that list.
        EXPECT_GE(t.efficiencyPosition, 0);
        EXPECT_LT(t.efficiencyPosition, static_cast<int>(efficiencies->size()));
        int gears = t.gearCount();
        EXPECT_GE(gears, 2);
        // Six ratio slots. Used gears come first and fall strictly from gear to gear, each above
        // 0.4, and unused slots hold 0.
        for (std::size_t g = 0; g < 6; ++g) {
            if (g >= static_cast<std::size_t>(gears)) {
                EXPECT_EQ(0, t.ratios[g]) << "gears come first";
                continue;
            }
            EXPECT_GT(t.ratios[g], 0.4);
            if (g > 0) {
                EXPECT_LT(t.ratios[g], t.ratios[g - 1]);
            }
        }
    }
    // The examples must include at least one converter transmission and at least one clutch
    // transmission.
    EXPECT_TRUE(converter && clutch);
}

// The first kTransmissionNoteLines lines are notes and must not produce examples.
TEST(ExampleTransmissionReader, SkipsTheNotesAndToleratesAnEarlyEnd) {
    std::string bytes;
    for (int i = 0; i < kTransmissionNoteLines; ++i)
        bytes += "note\r\n";
    EXPECT_TRUE(parseExampleTransmissions(bytes).empty());
    // The first example is complete with two non-zero ratios. The second ends after one ratio and
    // is still kept, with one gear.
    bytes += "Auto, 2 Speed\r\n9\r\n1.76\r\n1.00\r\n0\r\n0\r\n0\r\n0\r\nShort\r\n4\r\n2.2\r\n";
    std::vector<ExampleTransmission> examples = parseExampleTransmissions(bytes);
    ASSERT_EQ(2u, examples.size());
    EXPECT_TRUE(examples[0].hasConverter());
    EXPECT_EQ(2, examples[0].gearCount());
    EXPECT_FALSE(examples[1].hasConverter());
    EXPECT_EQ(1, examples[1].gearCount());
    // A file shorter than the note block yields no examples.
    EXPECT_TRUE(parseExampleTransmissions("only\r\na few\r\nnotes\r\n").empty());
}

// Each standard configuration image must have its stated size, pass the integrity check and sum to
// zero in every block.
TEST_F(SuppliedFiles, StandardConfigurationImagesAreSound) {
    Workspace ws = workspace(ApplicationType::DragRacing);
    for (int size : kStandardConfigSizes) {
        SCOPED_TRACE(size);
        auto image = readStandardConfigImage(ws, size);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(static_cast<std::size_t>(size), image->size());
        EXPECT_TRUE(configImageIntact(*image));
        EXPECT_EQ((std::array<int, 4>{0, 0, 0, 0}), configBlockSums(*image));
        std::vector<std::uint8_t> payload = configPayload(*image);
        // The payload holds 8 header bytes and then 31 rows of 6 bytes.
        ASSERT_GE(payload.size(), 8u + 31u * 6u);
        EXPECT_EQ('K', payload[0]);
        EXPECT_EQ('V', payload[1]);
        EXPECT_EQ(1, payload[8]) << "engine RPM is always recorded";
        EXPECT_EQ(0, payload[9]) << "channel 1 is the engine RPM channel";
        // Channel kinds follow the Korvalog II rows: 2-5 frequency, 6-25 analog, 26-29 switch,
        // 30-31 timer.
        for (std::size_t row = 1; row <= 31; ++row) {
            // Within a row, byte 1 is the channel kind and byte 3 is the row number. For example,
            // row 7 puts its kind at payload[8 + 36 + 1] = payload[45], and 2 is expected there.
            int kind = payload[8 + (row - 1) * 6 + 1];
            // Row 1 expects 0, rows 2-5 expect 1, rows 6-25 expect 2, rows 26-29 expect 4 and rows
            // 30-31 expect 5.
            int expected = row == 1 ? 0 : row <= 5 ? 1 : row <= 25 ? 2 : row <= 29 ? 4 : 5;
            EXPECT_EQ(expected, kind) << "row " << row;
            EXPECT_EQ(static_cast<int>(row), payload[8 + (row - 1) * 6 + 3]);
        }
    }
}

TEST(ConfigImages, DamagedOrForeignImagesAreRefused) {
    std::string good;
    for (int i = 0; i < 40; ++i)
        good += (i == 39 ? "0" : "128") + std::string("\r\n");
    // 39 × 128 = 4992 = 19.5 × 256: not a multiple, so the first fixture is damaged.
    auto damaged = parseConfigImage(good, 40);
    ASSERT_TRUE(damaged);
    EXPECT_FALSE(configImageIntact(*damaged));
    // Forty zero bytes plus 200 and 56 add up to 256, which passes; by the comment above, a total
    // that is not a multiple of 256 is damaged.
    ConfigImage sound(40, 0);
    sound[3] = 200;
    sound[13] = 56;
    EXPECT_TRUE(configImageIntact(sound));
    // Index 3 falls in the first block and index 13 in the second, so each block's sum shows
    // separately.
    EXPECT_EQ((std::array<int, 4>{200, 56, 0, 0}), configBlockSums(sound))
        << "an error inside one block shows in that block";
    EXPECT_FALSE(configImageIntact(ConfigImage(39, 0))) << "too short to be an image";
    // 256 does not fit in a byte, so the parse is refused.
    EXPECT_FALSE(parseConfigImage("1\r\n256\r\n", 2)) << "not a byte";
    // Three values for a declared size of 2 are refused, just as a non-number is.
    EXPECT_FALSE(parseConfigImage("1\r\n2\r\n3\r\n", 2)) << "the size must agree";
    EXPECT_FALSE(parseConfigImage("1\r\nx\r\n", 2));
    EXPECT_TRUE(parseConfigImage("1\r\n2\r\n", 2));
}

// Every page of every topic must have a title and more than 20 characters of text. The spec-screen
// topic is read once for each of sections 1-6, 8 and 9; every other topic uses section 0.
TEST_F(SuppliedFiles, EveryHelpTopicHasEveryPage) {
    Workspace ws = workspace(ApplicationType::DragRacing);
    for (const HelpTopic& topic : helpTopics()) {
        std::vector<int> sections = {0};
        if (topic.number == help_topic::SpecScreen) sections = {1, 2, 3, 4, 5, 6, 8, 9};
        for (int section : sections)
            for (int page = 0; page <= topic.lastPage; ++page) {
                SCOPED_TRACE(helpPageFile(topic, page, section));
                HelpPage help = readHelpPage(ws, topic, page, section);
                EXPECT_FALSE(trim(help.title).empty());
                EXPECT_GT(trim(help.text).size(), 20u);
            }
    }
    ASSERT_NE(nullptr, findHelpTopic(help_topic::Preferences));
    // Page numbers do not map directly onto file names: Preferences page 9 is helppf4, and page -1
    // of spec-screen section 3 is helpi3-0.
    EXPECT_EQ("TEXT\\helppf4.txt", helpPageFile(*findHelpTopic(help_topic::Preferences), 9));
    EXPECT_EQ("TEXT\\helpi3-0.txt", helpPageFile(*findHelpTopic(help_topic::SpecScreen), -1, 3));
}

// Ordinary lines are joined with one space. A line starting with a blank begins a new CRLF line
// without its leading blank, and a line of only a blank ends the paragraph.
TEST(HelpPages, LinesJoinWithBlanksAndIndentedLinesBreak) {
    HelpPage page = parseHelpPage("Title\r\nFirst line\r\nsecond part\r\n 1. indented\r\n"
                                  "after\r\n \r\nnew paragraph\r\n");
    EXPECT_EQ("Title", page.title);
    EXPECT_EQ("First line second part 1. indented\r\nafter\r\nnew paragraph", page.text);
    // Empty input gives an empty title.
    EXPECT_EQ("", parseHelpPage("").title);
}

TEST_F(SuppliedFiles, FlywheelWarningCarriesTheDynosValues) {
    Workspace ws = workspace(ApplicationType::Dyno);
    // A 30-inch roll on a chassis dyno: limit 1333 RPM, 120 mph at the roll.
    auto chassis = flywheelWarning(ws, {30, 1333, true, 120});
    ASSERT_TRUE(chassis);
    for (const char* text : {"The largest diameter in your dyno system is 30.0 inches.",
                             "It is recommended that you do not exceed 1333 RPM",
                             "systems can operate safely to RPMs of 2000 RPM or higher.",
                             "definitely NOT exceed 1000 RPM, while well designed",
                             "That means do not test a vehicle to more than 120 MPH on its "
                             "speedomenter."})
        EXPECT_NE(std::string::npos, chassis->find(text)) << text;
    // No '<' may remain, so every slot in the text must have been filled.
    EXPECT_EQ(std::string::npos, chassis->find('<')) << "every place is filled";
    // An engine dyno must omit the MPH sentence and still carry its own RPM limit.
    auto engine = flywheelWarning(ws, {20, 2667, false, 0});
    ASSERT_TRUE(engine);
    EXPECT_EQ(std::string::npos, engine->find("MPH on its")) << "chassis dynos only";
    EXPECT_NE(std::string::npos, engine->find("exceed 2667 RPM"));
}

TEST_F(SuppliedFiles, DocumentsArePresent) {
    // Both documents must be present with more than 200 bytes.
    EXPECT_GT(bytesOf("readme.doc").size(), 200u);
    EXPECT_GT(bytesOf("text\\TrackMapHelp.txt").size(), 200u);
}

// Walks the data folder itself, not the seeded copy. Each text file must be non-empty and end in
// CRLF; every LF must follow a CR; and no byte may be a control byte other than CR and LF, or one
// of the five byte values with no Windows-1252 character.
TEST_F(SuppliedFiles, EverySuppliedTextFileIsCp1252WithCrLfLineEnds) {
    fs::path data = KORVALOG_DATA_DIR;
    int files = 0;
    for (const auto& item : fs::recursive_directory_iterator(data)) {
        if (!item.is_regular_file()) continue;
        fs::path relative = fs::relative(item.path(), data);
        // Only the first path component is compared, so the whole kvldata folder and everything
        // below it are skipped.
        if (*relative.begin() == "kvldata") continue; // recorded tests hold binary data
        ++files;
        std::string bytes = testing::readBytes(item.path());
        SCOPED_TRACE(relative.string());
        ASSERT_FALSE(bytes.empty());
        EXPECT_TRUE(bytes.ends_with("\r\n"));
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "at " << i;
            }
            unsigned char c = static_cast<unsigned char>(bytes[i]);
            // Tabs fall below 0x20 too, so they are refused like every other control byte.
            ASSERT_TRUE(c >= 0x20 || c == '\r' || c == '\n') << "control byte at " << i;
            ASSERT_TRUE(c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D)
                << "not a Windows-1252 character at " << i;
        }
    }
    // More than 100 files must be checked, which guards against the walk finding almost nothing.
    EXPECT_GT(files, 100);
}

} // namespace
} // namespace kvl
