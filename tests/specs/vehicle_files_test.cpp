/*
 * Tests saving, opening, creating and checking vehicle files on a workspace fixture with scripted
 * dialogs. Each test queues the file choices, questions and messages it expects. It then calls
 * saveVehicleAs, saveVehicle, openVehicle, openExampleVehicle or newVehicle and checks the specs,
 * comments, path, changed flags, screen title and bytes on disk. Files are made by encodeConfig
 * from the specs of fillVehicle, or copied from the supplied examples, so round trips, other
 * types' files and damaged copies can be compared.
 */
#include "specs/vehicle_files.hpp"

#include "formats/test_config.hpp"
#include "library/config_file.hpp"
#include "library/spec_lists.hpp"
#include "specs/vehicle_body.hpp"
#include "specs/vehicle_entries.hpp"
#include "specs/vehicle_transmission.hpp"
#include "support/temp_folder.hpp"
#include "support/workspace_fixture.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace kvl {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::WorkspaceFixture;
using testing::writeBytes;

// The entries are set in spec order, and some are left empty. Tests search the written files for
// lines such as "3450" from these values.
void fillVehicle(TestRecord& t) {
    const char* values[kVehicleEntries] = {"3450", "4.11", "14.2", "12.1", "0",    "7",    ".45",
                                           "21",   "3",    "1",    "10",   "2.48", "1.48", "1",
                                           "",     "",     "",     "1900", "",     ""};
    for (int i = 0; i < kVehicleEntries; ++i)
        t.setSpecValue(section::Vehicle, i, values[i]);
    t.texts.vehicleComments = "Bracket car\r\nnew converter\r\n"; // as a file gives it back
}

std::vector<std::string> vehicleSpecs(const TestRecord& t) {
    std::vector<std::string> specs;
    for (int i = 0; i < kVehicleEntries; ++i)
        specs.push_back(t.specValue(section::Vehicle, i));
    return specs;
}

// A vehicle file as `type` writes it, with the specs of fillVehicle.
std::string vehicleFileOf(ApplicationType type) {
    TestRecord t(type);
    fillVehicle(t);
    return encodeConfig(t, ConfigKind::Vehicle, type, false);
}

// Creates the folder under the fixture's home when needed and writes the bytes as given, so the
// result can be handed to a file dialog.
fs::path putFile(WorkspaceFixture& f, const std::string& folder, const std::string& name,
                 const std::string& bytes) {
    fs::create_directories(f.home.path() / folder);
    fs::path path = f.home.path() / folder / name;
    writeBytes(path, bytes);
    return path;
}

// After saving, every spec is overwritten, the comments are cleared and testChanged is reset.
// Opening must then bring back all specs and comments exactly, record the path and mark the test
// as changed.
TEST(VehicleFiles, SavedAsAndOpenedAgainTheVehicleIsTheSame) {
    WorkspaceFixture f;
    fillVehicle(f.ws.current);
    const std::vector<std::string> saved = vehicleSpecs(f.ws.current);
    const std::string path = (f.home.path() / "Vehicle" / "My Car").string();
    f.dialogs.expectFile("Save a Vehicle File", path);
    ASSERT_TRUE(saveVehicleAs(f.ws));
    EXPECT_EQ("Vehicle Specs   [ My Car ]", vehicleScreenTitle(f.ws.current));
    EXPECT_FALSE(f.ws.current.vehicleChanged);

    for (int i = 0; i < kVehicleEntries; ++i)
        f.ws.current.setSpecValue(section::Vehicle, i, "9");
    f.ws.current.texts.vehicleComments.clear();
    f.ws.current.testChanged = false;
    f.dialogs.expectFile("Open a File", path);
    ASSERT_TRUE(openVehicle(f.ws));
    EXPECT_EQ(saved, vehicleSpecs(f.ws.current));
    EXPECT_EQ("Bracket car\r\nnew converter\r\n", f.ws.current.texts.vehicleComments);
    EXPECT_EQ(path, f.ws.current.vehiclePath);
    EXPECT_TRUE(f.ws.current.testChanged);
    EXPECT_TRUE(f.dialogs.done());
}

// With no vehicle path, saveVehicle asks nothing and writes UNTITLED in the Vehicle folder, with
// the same bytes configFileText gives. The title then shows the saved name in capitals.
TEST(VehicleFiles, AnUnnamedVehicleIsSavedAsUntitled) {
    WorkspaceFixture f;
    fillVehicle(f.ws.current);
    EXPECT_EQ("Vehicle Specs   [ Untitled ]", vehicleScreenTitle(f.ws.current));
    ASSERT_TRUE(saveVehicle(f.ws));
    fs::path untitled = f.home.path() / "Vehicle" / "UNTITLED";
    ASSERT_TRUE(fs::exists(untitled));
    EXPECT_EQ(configFileText(f.ws, ConfigKind::Vehicle), readBytes(untitled));
    EXPECT_EQ("Vehicle Specs   [ UNTITLED ]", vehicleScreenTitle(f.ws.current));
}

// An example opened from XVehicle keeps its name, but saving writes a file of that name in the
// user's Vehicle folder. The example's bytes stay unchanged and the vehicle path points to the new
// file.
TEST(VehicleFiles, AnOpenedExampleIsSavedIntoTheUsersVehiclesNotOverTheExample) {
    WorkspaceFixture f;
    const std::string exampleBytes =
        readBytes(fs::path(KORVALOG_DATA_DIR) / "XVehicle" / "Street Car");
    fs::path example = putFile(f, "XVehicle", "Street Car", exampleBytes);
    f.dialogs.expectFile("Open a File", example.string());
    ASSERT_TRUE(openExampleVehicle(f.ws));
    EXPECT_EQ("3200", f.ws.current.specValue(section::Vehicle, vehicle_spec::Weight));
    EXPECT_EQ("3", f.ws.current.specValue(section::Vehicle, vehicle_spec::Transmission));
    EXPECT_EQ("Vehicle Specs   [ Street Car ]", vehicleScreenTitle(f.ws.current));

    f.ws.current.setSpecValue(section::Vehicle, vehicle_spec::Weight, "3300");
    ASSERT_TRUE(saveVehicle(f.ws));
    EXPECT_EQ(exampleBytes, readBytes(example));
    fs::path own = f.home.path() / "Vehicle" / "Street Car";
    EXPECT_EQ(own.string(), f.ws.current.vehiclePath);
    EXPECT_NE(std::string::npos, readBytes(own).find("\r\n3300\r\n"));
}

// Each supplied example must already agree with the screen. Applying its body type changes no
// entry, its transmission position is below the first example transmission, and exactly the first
// `gears` gear ratios are nonzero.
TEST(VehicleFiles, EachApplicationTypeHasAnExampleThatAgreesWithTheScreensRules) {
    const std::pair<ApplicationType, const char*> examples[] = {
        {ApplicationType::DragRacing, "Street Car"},
        {ApplicationType::RoadRacing, "Circle Track Car"},
        {ApplicationType::Dyno, "Chassis Dyno Car"},
    };
    for (const auto& [type, name] : examples) {
        SCOPED_TRACE(name);
        WorkspaceFixture f(type);
        fs::path example = putFile(f, "XVehicle", name,
                                   readBytes(fs::path(KORVALOG_DATA_DIR) / "XVehicle" / name));
        f.dialogs.expectFile("Open a File", example.string());
        ASSERT_TRUE(openExampleVehicle(f.ws));

        VehicleEntries entries;
        for (int i = 0; i < kVehicleEntries; ++i)
            vehicleEntry(entries, i) = f.ws.current.specValue(section::Vehicle, i);
        // A second workspace on the data folder reads the supplied body list, because the
        // fixture's home holds only the copied example.
        Workspace supplied(type, KORVALOG_DATA_DIR, f.dialogs);
        auto bodies = readSpecList(supplied, section::Vehicle, vehicle_spec::BodyType);
        ASSERT_TRUE(bodies);
        VehicleEntries bodySet = entries;
        applyBodyType(bodySet, *bodies, false);
        EXPECT_EQ(entries, bodySet);
        const int gears = transmissionPosition(entries);
        ASSERT_LT(gears, kFirstExampleTransmission);
        for (int g = 0; g < kMaxGears; ++g)
            EXPECT_EQ(g < gears,
                      f.ws.current.specNumber(section::Vehicle, vehicle_spec::FirstGear + g) != 0);
        EXPECT_TRUE(f.dialogs.done());
    }
}

// All nine reader and writer pairs are tried. A file from another type gives kNotOurFileMessage
// and the file dialog again; cancelling that makes openVehicle fail and leaves the weight at 2000.
TEST(VehicleFiles, EachApplicationTypeOpensOnlyItsOwnVehicleFiles) {
    const ApplicationType types[] = {ApplicationType::DragRacing, ApplicationType::RoadRacing,
                                     ApplicationType::Dyno};
    for (ApplicationType reader : types)
        for (ApplicationType writer : types) {
            SCOPED_TRACE(std::to_string(static_cast<int>(reader)) + " reads " +
                         std::to_string(static_cast<int>(writer)));
            WorkspaceFixture f(reader);
            f.ws.current.setSpecValue(section::Vehicle, vehicle_spec::Weight, "2000");
            fs::path file = putFile(f, "Vehicle", "Car", vehicleFileOf(writer));
            f.dialogs.expectFile("Open a File", file.string());
            if (reader != writer)
                f.dialogs.expectExactly(kNotOurFileMessage)
                    .expectFile("Open a File", std::nullopt); // offered again
            EXPECT_EQ(reader == writer, openVehicle(f.ws));
            EXPECT_EQ(reader == writer ? "3450" : "2000",
                      f.ws.current.specValue(section::Vehicle, vehicle_spec::Weight));
            EXPECT_TRUE(f.dialogs.done());
        }
}

// Faults are made in a good file: it is cut off before a later spec, a number gets trailing text
// or a second point, or a list entry gets a fraction. The list-entry edit anchors on the section
// header so only spec 5 changes. Spec numbers in the messages count from 0. Each fault is shown
// with the path, the dialog opens again, and no spec or the changed flag is touched.
TEST(VehicleFiles, ADamagedFileIsRefusedWithItsFaultAndChangesNothing) {
    const std::string good = vehicleFileOf(ApplicationType::DragRacing);
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string bytes = good;
        bytes.replace(bytes.find(from), from.size(), to);
        return bytes;
    };
    struct Case {
        std::string bytes;
        const char* fault;
    };
    const Case cases[] = {
        {good.substr(0, good.find("\r\n1.48\r\n")), "It ends before all the vehicle specs."},
        {replaced("\r\n3450\r\n", "\r\n3450 lb\r\n"), "Vehicle spec 0 is not a number: 3450 lb"},
        {replaced("\r\n4.11\r\n", "\r\n4..11\r\n"), "Vehicle spec 1 is not a number: 4..11"},
        {replaced("-VEHICLE\r\n3450\r\n4.11\r\n14.2\r\n12.1\r\n0\r\n7\r\n",
                  "-VEHICLE\r\n3450\r\n4.11\r\n14.2\r\n12.1\r\n0\r\n7.5\r\n"),
         "Vehicle spec 5 is not a list choice: 7.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        WorkspaceFixture f;
        fs::path file = putFile(f, "Vehicle", "Car", c.bytes);
        const std::vector<std::string> before = vehicleSpecs(f.ws.current);
        f.dialogs.expectFile("Open a File", file.string())
            .expectExactly("This vehicle file is damaged and can not be used:\n\n    " +
                           file.string() + "\n\n" + c.fault)
            .expectFile("Open a File", std::nullopt);
        EXPECT_FALSE(openVehicle(f.ws));
        EXPECT_EQ(before, vehicleSpecs(f.ws.current));
        EXPECT_FALSE(f.ws.current.testChanged);
        EXPECT_TRUE(f.dialogs.done());
    }
}

// Cancel opens nothing and asks for no file. Yes shows the save dialog, and cancelling it also
// stops the opening. No opens the other file without saving. The question names the file by the
// last part of its path.
TEST(VehicleFiles, UnsavedVehicleChangesAreAskedAboutBeforeOpening) {
    struct Case {
        Answer answer;
        bool opened;
        bool saveScreen;
    };
    const Case cases[] = {
        {Answer::Cancel, false, false}, {Answer::Yes, false, true}, {Answer::No, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        WorkspaceFixture f;
        fs::path file = putFile(f, "Vehicle", "Other", vehicleFileOf(ApplicationType::DragRacing));
        f.ws.current.vehiclePath = (f.home.path() / "Vehicle" / "Mine").string();
        f.ws.current.vehicleChanged = true;
        f.dialogs.expectExactly("Save your changes to Mine ?\n\nChanges you have made to Mine "
                                "since you Opened it will be lost unless you save them now by "
                                "clicking on Yes.",
                                c.answer, "Update Current File before Opening New Vehicle");
        if (c.saveScreen) f.dialogs.expectFile("Save a Vehicle File", std::nullopt);
        if (c.opened) f.dialogs.expectFile("Open a File", file.string());
        EXPECT_EQ(c.opened, openVehicle(f.ws));
        EXPECT_EQ(c.opened, f.ws.current.vehiclePath == file.string());
        EXPECT_TRUE(f.dialogs.done());
    }
}

// Declining to erase keeps everything. After agreeing, a No to saving first blanks the specs,
// comments and path. A Yes blanks them only when the save dialog gets a name, and the copy is then
// written with the old specs.
TEST(VehicleFiles, NewBlanksTheVehicleOnlyWhenTheUserAgreesAndWhatWasToBeSavedIsSaved) {
    const std::string erase = "Do you want to erase all these Vehicle specs?";
    const std::string saveFirst =
        "Save these specs to a file before blanking out these inputs?  (If you say No, you must "
        "re-enter these specs by hand to recreate them.)";
    struct Case {
        const char* name;
        Answer eraseAnswer;
        std::optional<Answer> saveAnswer;
        bool saveChosen;
        bool blanked;
    };
    const Case cases[] = {
        {"keep", Answer::No, std::nullopt, false, false},
        {"blank", Answer::Yes, Answer::No, false, true},
        {"save cancelled", Answer::Yes, Answer::Yes, false, false},
        {"saved, then blank", Answer::Yes, Answer::Yes, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkspaceFixture f;
        fillVehicle(f.ws.current);
        const std::string named = (f.home.path() / "Vehicle" / "Street Car").string();
        f.ws.current.vehiclePath = named;
        const std::string copy = (f.home.path() / "Vehicle" / "Copy").string();
        f.dialogs.expectExactly(erase, c.eraseAnswer, "Erase All Specs");
        if (c.saveAnswer) f.dialogs.expectExactly(saveFirst, *c.saveAnswer, "Save Inputs");
        // The save dialog is answered with the Copy path only when the case saves, and is
        // cancelled otherwise.
        if (c.saveAnswer == Answer::Yes)
            f.dialogs.expectFile("Save a Vehicle File",
                                 c.saveChosen ? std::optional(copy) : std::nullopt);
        EXPECT_EQ(c.blanked, newVehicle(f.ws));
        EXPECT_EQ(c.blanked, f.ws.current.specValue(section::Vehicle, 0).empty());
        EXPECT_EQ(c.blanked, f.ws.current.texts.vehicleComments.empty());
        if (c.blanked) {
            EXPECT_EQ("Vehicle Specs   [ Untitled ]", vehicleScreenTitle(f.ws.current));
        } else {
            EXPECT_EQ(named, f.ws.current.vehiclePath);
        }
        EXPECT_EQ(c.saveChosen, fs::exists(copy));
        if (c.saveChosen) {
            EXPECT_NE(std::string::npos, readBytes(copy).find("\r\n3450\r\n"));
        }
        EXPECT_TRUE(f.dialogs.done());
    }
}

} // namespace
} // namespace kvl
