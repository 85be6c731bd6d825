/*
 * Checks that graph and report settings survive a trip through the program configuration file,
 * that a configuration file without them leaves the in-memory settings alone, and that normalise
 * pulls damaged values back into range. The round trip writes with writeProgramConfig in one
 * fixture, copies the raw file into a second fixture's home and reads it there with
 * readProgramConfig. Because of that copy, the comparison covers what reached the disk and not
 * what one object still holds in memory.
 */
#include "graphs/graph_settings.hpp"
#include "graphs/report_settings.hpp"

#include "app/program_config.hpp"
#include "support/program_fixture.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

using Home = testing::ProgramFixture;

// Every field is moved away from its default, including flags 7 and 100 of selected, so a field
// that the writer or reader drops shows up as a mismatch in the equality checks.
TEST(GraphSettings, KeptInTheProgramConfiguration) {
    Home a;
    GraphSettings& g = a.program.config.graphSettings;
    g.graphType = 5;
    g.xAxis = XAxis::Distance;
    g.runOrLap = 6;
    g.filtering = 3;
    g.histogramIncrement = 4;
    g.histogramStart = -20;
    g.histogramEnd = 70000;
    g.dynoChoice = 1;
    setFlag(g.selected, 7, true);
    setFlag(g.selected, 100, true);
    g.lapList = "3, 2";
    g.severalLaps = true;
    g.formatName = "Shocks";
    ReportSettings& r = a.program.config.reportSettings;
    // The last value holds a newline, which cannot survive a file that keeps one value per line;
    // the expected copy below allows for that.
    r.values = {"1", "2", "3", "0", "", "8000", "250", "0", "1", "", "x\ny"};
    setFlag(r.selected, 1, true);
    ASSERT_TRUE(writeProgramConfig(a.ws, a.program.config));

    Home b;
    // Reading into a fresh fixture means every compared value must have come from the copied file.
    testing::writeBytes(b.home.path() / kConfigFileName,
                        testing::readBytes(a.home.path() / kConfigFileName));
    ASSERT_TRUE(readProgramConfig(b.ws, b.program.config));
    EXPECT_EQ(g, b.program.config.graphSettings);
    // The embedded newline is read back as a space, so the expectation is changed rather than r
    // itself.
    ReportSettings expected = r;
    expected.values[10] = "x y"; // one value per line
    EXPECT_EQ(expected, b.program.config.reportSettings);
}

TEST(GraphSettings, AnOlderFileLeavesTheSettingsAsTheyWere) {
    Home a;
    a.program.config.graphSettings.xAxis = XAxis::Distance;
    std::string text = programConfigText(a.ws, a.program.config);
    // The file as written before the settings were kept: without their 222 lines, and those
    // kept after them (scales, printed switches, page orientation, report-print switches).
    const int later = kStoredScaleItems + 3 + 1 + kPrintReportSwitches;
    // Each pass moves end back to the previous CRLF. For "a\r\nb\r\n", the first pass lands on the
    // CRLF after b and the second on the one after a, so substr(0, end + 2) then keeps "a\r\n".
    std::size_t end = text.size();
    for (int line = 0; line < 222 + later; ++line)
        end = text.rfind("\r\n", end - 1);
    std::string older = text.substr(0, end + 2);
    ASSERT_EQ("0\r\n", older.substr(older.size() - 3)) << "ends with the window's top";

    Home b;
    // Fixture b holds values that differ both from the defaults and from a's file, so they remain
    // only if reading stops where the shortened file ends.
    b.program.config.graphSettings.xAxis = XAxis::Time;
    setFlag(b.program.config.reportSettings.selected, 3, true);
    testing::writeBytes(b.home.path() / kConfigFileName, older);
    ASSERT_TRUE(readProgramConfig(b.ws, b.program.config));
    EXPECT_EQ(XAxis::Time, b.program.config.graphSettings.xAxis);
    EXPECT_TRUE(isFlagged(b.program.config.reportSettings.selected, 3));
}

TEST(GraphSettings, DamagedValuesComeBackIntoRange) {
    GraphSettings odd;
    odd.selected[0] = 7;
    odd.selected[1] = -3;
    odd.graphType = -4;
    // Out-of-range flag entries, whether too large or negative, come back as 1, and a negative
    // graph type comes back as 0.
    normalise(odd);
    EXPECT_EQ(1, odd.selected[0]);
    EXPECT_EQ(1, odd.selected[1]);
    EXPECT_EQ(0, odd.graphType);

    int count = 0;
    SelectionFlags none{};
    // With no flag set, firstFlagged reports a count of 0 through its reference argument.
    firstFlagged(none, count);
    EXPECT_EQ(0, count);
}

} // namespace
} // namespace kvl
