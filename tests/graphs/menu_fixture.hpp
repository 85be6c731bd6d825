/*
 * Builds a fake program folder for calculation-menu tests. crlf joins lines into CRLF text and
 * plotLine lays out one fixed-column plot-type line; the inline constants are built from them.
 * MenuFixture's constructor writes those texts under CALC, TEXT and COMBO and sizes the current
 * test's runs, so every file is in place before any screen is built. graphMenu and reportMenu then
 * build a CalcMenuScreen in the matching mode over the workspace and the fixture's own graph and
 * report settings. graphHooks and reportHooks fill only the callbacks each kind of menu needs.
 */
#pragma once
// A program folder holding small menu definitions, plot-type lists, report-type records and the
// data-type list, written byte for byte by the tests, and a current test with a chosen number of
// runs.

#include "formats/spec_store.hpp"
#include "graphs/calc_menu_screen.hpp"
#include "support/workspace_fixture.hpp"

#include <cstdio>
#include <string>

namespace kvl::testing {

// One plot-type line laid out by columns: short name in columns 1-15, long name from column 15,
// the multiplier exponent around column 44 and the code after column 49.
inline std::string plotLine(const char* shortName, const char* longName, int exponent, int code) {
    char line[80];
    // Field widths are 14, a space, 28, 5 and 7, which gives 55 characters with these arguments
    // and fits the 80-byte buffer. For example, plotLine("Tq", "Torque (from Accel)", -1, 6) gives
    // "Tq" padded to 14, a space, the long name padded to 28, "   -1" and "      6".
    std::snprintf(line, sizeof line, "%-14s %-28s%5d%7d", shortName, longName, exponent, code);
    return line;
}

// Every line, the last included, gets its own CRLF, so any non-empty list yields text that ends in
// CRLF, and an empty list yields an empty string.
inline std::string crlf(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// Each line that starts with cmb is followed by a count and then exactly that many option lines;
// for example, cmbGraph Type has 7 and cmbData Filtering has 4. Changing an option list means
// changing its count as well.
inline const std::string kGraphMenu = crlf({"Graph Settings",
                                            "Result",
                                            "1",
                                            "-1",
                                            "0",
                                            "Explanation",
                                            "Data Selected",
                                            "1",
                                            "Choose up to 8 types of data from the list.",
                                            "0",
                                            "7, 2, 4, 3",
                                            "What To Graph",
                                            "cmbGraph Type",
                                            "7",
                                            "Standard Graph (Data vs X Axis)",
                                            "Histogram, Time at RPM, sec",
                                            "Histogram, Time at RPM, sec (Accels only)",
                                            "Histogram, Time at RPM, %",
                                            "Histogram, Time at RPM, % (Accels only)",
                                            "Shock Velocity Histogram, sec",
                                            "Shock Velocity Histogram, %",
                                            "cmbX Axis (Horizontal)",
                                            "3",
                                            "Engine RPM",
                                            "Time, sec",
                                            "Distance, ft",
                                            "cmbRun or Lap to Graph",
                                            "1",
                                            "All Data",
                                            "cmbData Filtering",
                                            "4",
                                            "None",
                                            "Light",
                                            "Medium",
                                            "Heavy",
                                            "Histogram Settings",
                                            "cmbHistogram RPM Increment",
                                            "6",
                                            "100",
                                            "200",
                                            "250",
                                            "400",
                                            "500",
                                            "1000",
                                            "Histogram, Starting RPM",
                                            "20000, 0",
                                            "Histogram, Ending RPM",
                                            "30000, 3000"});

// The dyno menu has no graph-type combo and only two x-axis choices. It names the run combo "Pull
// to Graph" and adds a Grid Lines combo.
inline const std::string kDynoGraphMenu = crlf({"Graph Settings",
                                                "Result",
                                                "1",
                                                "-1",
                                                "0",
                                                "n",
                                                "0",
                                                "7, 2, 4, 3",
                                                "What To Graph",
                                                "cmbX Axis (Horizontal)",
                                                "2",
                                                "Engine RPM",
                                                "Time, sec",
                                                "cmbPull to Graph",
                                                "1",
                                                "All Data",
                                                "cmbData Filtering",
                                                "4",
                                                "None",
                                                "Light",
                                                "Medium",
                                                "Heavy",
                                                "cmbGrid Lines",
                                                "2",
                                                "Yes",
                                                "No",
                                                "Histogram Settings",
                                                "cmbHistogram RPM Increment",
                                                "6",
                                                "100",
                                                "200",
                                                "250",
                                                "400",
                                                "500",
                                                "1000",
                                                "Histogram, Starting RPM",
                                                "20000, 0",
                                                "Histogram, Ending RPM",
                                                "30000, 3000"});

// The three arguments fill one line each, so the counts of 4 stay correct. The drag and dyno
// report menus differ only in these lines.
inline std::string reportMenuText(const char* lastType, const char* basis2, const char* basis3) {
    return crlf({"Report Settings",
                 "Result",
                 "1",
                 "-1",
                 "0",
                 "Explanation",
                 "Data to Report",
                 "1",
                 "Choose up to 8 types of data from the list.",
                 "0",
                 "11, 2, 4, 7",
                 "What To Report",
                 "cmbReport Type",
                 "4",
                 "Standard Report (Time, RPM or Distance)",
                 "Segment Time Analysis",
                 "Comparison Report",
                 lastType,
                 "cmbTime or RPM Report",
                 "4",
                 "RPM",
                 "Time",
                 basis2,
                 basis3,
                 "cmbRun or Lap to Report",
                 "1",
                 "All Data",
                 "cmbAverage, Max or Min",
                 "3",
                 "Average",
                 "Maximum",
                 "Minimum",
                 "Range and Increments",
                 "Starting RPM",
                 "99999, 0",
                 "Ending RPM",
                 "99999, 0",
                 "RPM Increment",
                 "99999, 0",
                 "cmbTime Zero at",
                 "2",
                 "Start of Run",
                 "Start of Recording",
                 "cmbShow Average of a Range",
                 "2",
                 "Yes",
                 "No",
                 "Range Start",
                 "99999, 0",
                 "Range End",
                 "99999, 0"});
}

// Positions with a logger of three channels: 1 Engine RPM, 2 and 3 the channels, then the file's
// lines from position 4; the blank line lands on position 9 and is not listed.
inline const std::string kPlotTypes = crlf(
    {plotLine("Engine RPM", "Engine RPM", -2, 1),
     plotLine("Vehicle MPH", "Vehicle Speed, MPH", 0, 4),
     plotLine("Accel Gs", "Acceleration, g's", 1, 5), plotLine("Feet", "Distance, feet", -1, 12),
     plotLine("RF Shock Vel", "RF Shock Velocity, in/sec", 0, -17),
     plotLine("LF Shock Vel", "LF Shock Velocity, in/sec", 0, -18), "",
     plotLine("Tq", "Torque (from Accel)", -1, 6), plotLine("HP", "HP (from Accel)", -1, 7),
     plotLine("Corr Tq", "Corr. Torque (from Accel)", -1, 16),
     plotLine("Corr HP", "Corr. HP (from Accel)", -1, 17),
     plotLine("Trans Ratio", "Measured Overall Ratio", 1, 8), "End"});

// Each record is a name followed by four number lines. The list closes with an "End" record
// followed by four zero lines.
inline const std::string kReportTypes = crlf({"Standard Report (Time, RPM or Distance)",
                                              "1",
                                              "1",
                                              "8",
                                              "0",
                                              "Segment Time Analysis",
                                              "2",
                                              "1",
                                              "4",
                                              "1",
                                              "Accel Summary",
                                              "0",
                                              "1",
                                              "8",
                                              "0",
                                              "Lap Summary, Avg+Max+Min",
                                              "1",
                                              "1",
                                              "8",
                                              "2",
                                              "End",
                                              "0",
                                              "0",
                                              "0",
                                              "0"});

// The data types are listed in order, with unused slots written as "Type Not Used", and the list
// is closed by -9999.
inline const std::string kDataTypes =
    crlf({"Drag Race Runs", "Type Not Used", "Type Not Used", "Accel to Measure Torque and HP",
          "Custom Run", "-9999"});

// Only openGraph is set; every other hook is left empty.
inline CalcMenuHooks graphHooks(std::function<void(bool)> open) {
    CalcMenuHooks hooks;
    hooks.openGraph = std::move(open);
    return hooks;
}

// open defaults to an empty function, so a test that only computes a report can omit it.
inline CalcMenuHooks reportHooks(std::function<std::optional<int>(const ReportRequest&)> compute,
                                 std::function<void(const ReportRequest&, int)> open = {}) {
    CalcMenuHooks hooks;
    hooks.computeReport = std::move(compute);
    hooks.openReport = std::move(open);
    return hooks;
}

struct MenuFixture : WorkspaceFixture {
    explicit MenuFixture(ApplicationType type = ApplicationType::DragRacing, int runs = 5)
        : WorkspaceFixture(type) {
        // Files with the ID prefix are the dyno variants of each menu.
        writeBytes(home.path() / "CALC" / "graph.CLC", kGraphMenu);
        writeBytes(home.path() / "CALC" / "IDgraph.CLC", kDynoGraphMenu);
        writeBytes(
            home.path() / "CALC" / "report.CLC",
            reportMenuText("Performance Summary", "Distance, ft", "Distance, ft (each increment)"));
        writeBytes(home.path() / "CALC" / "IDreport.CLC",
                   reportMenuText("Accel Summary", "MPH", "KPH"));
        // The same plot-type list is written to all four plot and report-spec files.
        for (const char* name : {"EZPLOT.CLC", "IDEZPLOT.CLC", "REPTSPC.CLC", "IDREPTSP.CLC"})
            writeBytes(home.path() / "CALC" / name, kPlotTypes);
        writeBytes(home.path() / "TEXT" / "REPTSPC", kReportTypes);
        writeBytes(home.path() / "COMBO" / "CMB3-7", kDataTypes);
        // The current test gets runs default-constructed runs, which is five unless another count
        // is passed.
        ws.current.runs.runs.resize(static_cast<std::size_t>(runs));
    }

    void setDataType(int type) {
        // The data type is stored as text in item 7 of the TestConditions section.
        ws.current.setSpecValue(section::TestConditions, 7, std::to_string(type));
    }

    // The hooks are moved into the screen, and the two builders differ only in CalcMenuMode.
    CalcMenuScreen graphMenu(CalcMenuHooks hooks = {}) {
        return CalcMenuScreen(ws, CalcMenuMode::Graph, graph, report, std::move(hooks));
    }
    CalcMenuScreen reportMenu(CalcMenuHooks hooks = {}) {
        return CalcMenuScreen(ws, CalcMenuMode::Report, graph, report, std::move(hooks));
    }

    // These settings start default-constructed for each fixture and are handed to every menu it
    // builds.
    GraphSettings graph;
    ReportSettings report;
};

} // namespace kvl::testing
