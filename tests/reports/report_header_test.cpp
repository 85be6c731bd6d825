/*
 * Tests reportHeaderBlocks, which turns a ReportHeaderFacts record into four newline-joined text
 * blocks for a report header. The lines in each block depend on the application type. Drag racing
 * shows run, weather and timing facts. Lap-based racing names the lap, shortens the track length
 * and shows lap time and position. Dyno shows the operator, the correction standard, the peaks and
 * the engine size.
 */
#include "reports/report_header.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

// Fills the facts used by both racing types and leaves the dyno fields at their defaults.
ReportHeaderFacts racingFacts(ApplicationType type) {
    ReportHeaderFacts f;
    f.appType = type;
    f.dataTypeName = "Full Pass";
    f.trackLength = "1320 ft drag";
    f.runNumber = " 2";
    f.runCount = " 4";
    f.testTime = "7:45 pm";
    f.testDate = "06/14/2026";
    f.densityAltitude = "2150";
    f.airTemperature = "78";
    f.elapsedTime = "10.512";
    f.trapSpeed = "128.4";
    f.sixtyFoot = "1.402";
    f.lapTime = "61.200";
    f.position = "3";
    f.event = "Summer Nationals";
    f.logBookRun = "7";
    f.description = "after the jetting change";
    return f;
}

TEST(ReportHeader, DragRacingBlocks) {
    const ReportHeaderBlocks b = reportHeaderBlocks(racingFacts(ApplicationType::DragRacing));
    // The run number keeps its leading space, giving two spaces after "Run #", but the run count
    // is shown without its leading space.
    EXPECT_EQ("Type: Full Pass\nTrk Len: 1320 ft drag\nRun #  2 of 4", b[0]);
    EXPECT_EQ("7:45 pm 06/14/2026\nDnsty Altitude: 2150\nAir Temp: 78", b[1]);
    EXPECT_EQ("E.T.: 10.512\nMPH: 128.4\n60 ft: 1.402", b[2]);
    EXPECT_EQ("Event: Summer Nationals\nRun #: 7\nDesc: after the jetting change", b[3]);
}

TEST(ReportHeader, LapBasedBlocksCutTheTrackAndNameTheLap) {
    ReportHeaderFacts f = racingFacts(ApplicationType::RoadRacing);
    f.dataTypeName = "Measured Laps";       // no "Type: " before a measured type
    f.event = "Twenty-six characters long"; // 26: left off
    const ReportHeaderBlocks b = reportHeaderBlocks(f);
    // For road racing, the track length keeps only the text before its first space, the run line
    // becomes "Lap #:", and the 26-character event is left out, so the block starts with an empty
    // line.
    EXPECT_EQ("Measured Laps\nTrk Len: 1320\nLap #:  2 of 4", b[0]);
    EXPECT_EQ("Time: 61.200\nMPH: 128.4\nPosition: 3", b[2]);
    EXPECT_EQ("\nRun #: 7\nDesc: after the jetting change", b[3]);
    // With lapSummary set, the lap number is replaced by the word Summary.
    f.lapSummary = true;
    EXPECT_EQ("Measured Laps\nTrk Len: 1320\nLap #: Summary of 4", reportHeaderBlocks(f)[0]);
}

TEST(ReportHeader, DynoBlocksShowTheCorrectionPeaksAndDisplacement) {
    ReportHeaderFacts f;
    f.appType = ApplicationType::Dyno;
    f.operatorName = "Sam";
    f.engineNumber = "E-17";
    f.customer = "Hill Racing";
    f.testTime = "10:02 am";
    f.testDate = "01/05/2026";
    f.correctionFactor = "Corr. Factor 1.023";
    f.bore = 4.03;
    f.stroke = 3.48;
    f.cylinders = 8;
    f.torqueFormat = "####.0";
    f.torquePeak = ReportPeak{"Corr Tq", "412.0", "4500", 412};
    f.powerPeak = ReportPeak{"HP", "389.0", "6200", 389};
    struct Case {
        bool wet;
        const char *standard, *peaks;
    };
    // Wet peaks by hand: 412 / 1.045 = 394.26, 389 / 1.045 = 372.25.
    for (const Case& c :
         {Case{false, "29.92/60 dry", "Pk Tq 412.0 @ 4500\nPk ObsHP 389.0 @ 6200"},
          Case{true, "29.60/77 wet", "Pk Tq 394.3 @ 4500\nPk ObsHP 372.2 @ 6200"}}) {
        // Wet correction changes the standard line and divides both peaks by 1.045 before they are
        // written in torqueFormat. 389 / 1.045 is 372.249…, so it shows as 372.2.
        f.wetCorrection = c.wet;
        const ReportHeaderBlocks b = reportHeaderBlocks(f);
        EXPECT_EQ("Operator: Sam\nEng #: E-17\nCustomer: Hill Racing", b[0]);
        EXPECT_EQ(std::string("10:02 am 01/05/2026\nCorr. To: ") + c.standard +
                      "\nCorr. Factor 1.023",
                  b[1]);
        // 0.7854 × 4.03² × 3.48 × 8 = 355.1…
        EXPECT_EQ(std::string(c.peaks) + "\n355.12 cid  4 Cycle", b[2]);
        EXPECT_EQ("4.03\" Bore\n3.48\" Stroke\n8 Cylinders", b[3]);
    }
}

} // namespace
} // namespace kvl
