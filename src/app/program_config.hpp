#pragma once
// The program configuration file "KVConFig.ORV": program-wide settings that are not preferences,
// the history log, the message flags and the library's settings, read and written in one order by
// one reader and one writer. And the clean-shutdown marker "~~ok~~.orv".

#include "graphs/graph_screen.hpp"
#include "graphs/graph_settings.hpp"
#include "graphs/report_settings.hpp"
#include "reports/print_options.hpp"

#include <array>
#include <string>

namespace kvl {

struct Workspace;

inline constexpr const char* kConfigFileName = "KVConFig.ORV";
inline constexpr const char* kShutdownMarker = "~~ok~~.orv";
inline constexpr const char* kShutdownMarkerText = "Shutdown OK";
inline constexpr const char* kConfigReadError = "Possible Error reading Configuration File.";

// The settings of the file that the workspace does not hold. Settings of the screens still to be
// built keep their place here and go back as read.
struct ProgramConfig {
    std::array<std::string, 2> reserved;
    std::array<int, 8> firstSettings{};
    int beginnerLevel = 1; // 1: the program runs at "Beginner User" level
    int afterBeginner = 0;
    std::array<int, 8> secondSettings{};
    std::array<int, 9> thirdSettings{};
    int historyKept = 0; // the number of history entries in use when written
    int windowHeight = 0, windowLeft = 0, windowTop = 0;
    // The last graph and report settings, so the Calculation Menu reopens with them.
    GraphSettings graphSettings;
    ReportSettings reportSettings;
    // How the graph window was last left; of it the file keeps the RPM and time scales, the
    // printed switches and the graph comment.
    GraphViewSettings graphView;
    PrintSettings print;
};

// Reads the file into the configuration and the workspace; a file that ends early leaves the rest
// at their values. The first value that cannot be read shows kConfigReadError with the error
// number (13: a number was expected) and the rest are read on. False when there is no file.
bool readProgramConfig(Workspace& ws, ProgramConfig& config);

// The file's bytes for the configuration and the workspace.
std::string programConfigText(const Workspace& ws, const ProgramConfig& config);

// Writes "KVConFig.ORV"; false when it could not be written (the old file stays).
bool writeProgramConfig(const Workspace& ws, const ProgramConfig& config);

} // namespace kvl
