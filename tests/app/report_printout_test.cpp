/*
 * Builds a workspace with screen caption files and a filled-in test record, then checks the
 * printout assembled from them. It checks that section captions come from those files, the
 * customer name is put in capitals, the folder is stripped from the test name and the logger
 * channels are counted. The fixture's home folder supplies the TEXT files that the printout reads.
 */
#include "app/report_printout.hpp"

#include "formats/spec_numbers.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kvl {
namespace {

using testing::WorkspaceFixture;
namespace s = print_switch;

// Creates any missing parent folders first so the write cannot fail for want of a folder; binary
// mode keeps the CR LF endings exactly as given.
void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(ReportPrintoutContents, SpecSectionsTakeTheirCaptionsFromTheScreenTextFiles) {
    WorkspaceFixture f;
    // help4.txt holds entries of four lines each: a caption, a help text and two numbers. The
    // captions "Weight" and "Final Drive" become the line prefixes checked below.
    writeFile(
        f.home.path() / "TEXT" / "help4.txt",
        "Weight\r\nhelp\r\n9999\r\n0\r\nFinal Drive\r\nhelp\r\n9\r\n0\r\nTire\r\nh\r\n9\r\n0\r\n");
    // The first line names the first user-defined record. The second line is blank, so the second
    // record keeps "User Defined" as its caption, as the check below shows.
    writeFile(f.home.path() / "TEXT" / "UserDefn.orv", "Shock clicks\r\n\r\n");
    TestRecord& t = f.ws.current;
    t.testPath = "/tmp/Friday Pass 3.CFG";
    t.setSpecValue(section::Vehicle, vehicle_spec::Weight, "2450");
    t.setSpecValue(section::Vehicle, vehicle_spec::FinalDrive, "4.11");
    t.setSpecValue(section::Engine, engine_spec::Customer, "smith racing");
    t.setSpecValue(section::Records, 0, "12");
    t.setSpecValue(section::Records, 1, "soft");
    t.texts.testComments = "Cold track";
    t.channels[1] = {0, 1, "Eng RPM", ""};
    t.channels[3] = {2, 1, "Oil", ""};
    f.ws.preferences.customerWord = "Client";

    // The last argument is a fixed timestamp, so the result does not depend on the clock.
    const ReportPrintout r = reportPrintoutFor(f.ws, {}, {}, {2026, 1, 2, 3, 4, 5});
    EXPECT_EQ("Friday Pass 3.CFG", r.heading.testName);
    // The customer is stored in lower case; the heading carries it in capitals.
    EXPECT_EQ("SMITH RACING", r.heading.customerName);
    EXPECT_EQ("Client", r.heading.customerLabel);
    EXPECT_EQ("Cold track", r.testComment);
    EXPECT_EQ(3, r.loggerChannels);
    EXPECT_FALSE(r.dynoType);
    // at() throws when a section is absent, so a missing section fails the test instead of reading
    // default content.
    const PrintSection& vehicle = r.sections.at(s::DynoOrVehicleSpecs);
    EXPECT_EQ("Vehicle Specs", vehicle.heading);
    EXPECT_EQ((std::vector<std::string>{"Weight: 2450", "Final Drive: 4.11"}), vehicle.lines);
    EXPECT_EQ((std::vector<std::string>{"Shock clicks: 12", "User Defined: soft"}),
              r.sections.at(s::UserDefined).lines);
    // A screen whose text file is missing prints its heading with no lines.
    EXPECT_TRUE(r.sections.at(s::Conditions).lines.empty());
    EXPECT_EQ("Track Conditions", r.sections.at(s::Conditions).heading);
}

} // namespace
} // namespace kvl
