#pragma once
// The four text blocks above a report's grid, from the test's own entries.

#include "formats/application_type.hpp"
#include "reports/report_grid.hpp"
#include "reports/report_single.hpp"

#include <string>

namespace kvl {

struct Workspace;

// The entries the blocks show, as texts; numbers the test does not hold are blank.
struct ReportHeaderFacts {
    ApplicationType appType = ApplicationType::DragRacing;
    std::string dataTypeName, trackLength;
    std::string runNumber, runCount; // the lap number and count in the lap-based type
    bool lapSummary = false;
    std::string testTime, testDate, densityAltitude, airTemperature;
    std::string elapsedTime, trapSpeed, sixtyFoot; // drag racing
    std::string lapTime, position;                 // lap-based (trapSpeed as its MPH)
    std::string event, logBookRun, description;
    // Dyno
    std::string operatorName, engineNumber, customer;
    bool wetCorrection = false;
    std::string correctionFactor = "Corr. Factor 1.000";
    double bore = 0, stroke = 0, cylinders = 0;
    int cycleCode = 0; // 0 four-stroke, 1 two-stroke
    std::string torqueWord = "Tq", powerWord = "HP";
    std::string torqueFormat = "######0";
    std::optional<ReportPeak> torquePeak, powerPeak;
};

ReportHeaderBlocks reportHeaderBlocks(const ReportHeaderFacts& facts);

// The current test's entries for run (or lap) `runNumber`, 0 for all data, with the peaks of its
// report.
ReportHeaderFacts reportHeaderFacts(const Workspace& ws, int runNumber,
                                    const SingleTestReport& report, bool lapSummary);

} // namespace kvl
