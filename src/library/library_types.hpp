#pragma once
// What the workspace keeps for the test library and the history log between runs (stored in the
// program configuration file), and the screens through which a test is chosen to open or save.

#include <array>
#include <optional>
#include <string>

namespace kvl {

struct Workspace;
enum class ConfigKind;

inline constexpr int kHistoryEntries = 100;

// One test of the history log: 15 texts and 2 Integers, in the order the configuration file keeps
// them.
struct HistoryEntry {
    std::string path;
    std::string title; // the base name at first; the user may change it (16 characters at most)
    std::string date;
    std::string time;
    std::string runCount;
    std::string runSelection;
    std::string logRun;      // race details 1, "Run #"
    std::string win;         // race details 4, "Win ?"
    std::string trackEvent;  // race details 0
    std::string dataType;    // test conditions 7
    std::string densityAlt;  // test conditions 5, "Dens Alt"
    std::string trackLength; // test conditions 8, "Trk Len"
    std::string averageMph;  // test conditions 9, "AvgMPH"
    std::string etAtMph;     // test conditions 10, "ET @ MPH"
    std::string sixtyFeet;   // test conditions 11, "60 ft"
    int keep = 0;            // marked "Save": survives clearing and dropping
    int marked = 0;          // marked "Yes" for graphing or reporting several tests

    bool empty() const { return path.empty(); }
    bool operator==(const HistoryEntry&) const = default;
};

using HistoryIndex = std::array<HistoryEntry, kHistoryEntries>;

// Settings of the library kept in the program configuration file.
struct LibrarySettings {
    // The system's file dialog instead of the program's "Save a Test File" screen.
    int systemSaveDialog = 0;
    // The last folder a test was opened from or saved to.
    std::string lastTestFolder;
    // The floppy/CD "drives" of the preference are folders here: one per letter A-Z; an empty
    // entry stands for the removable-media mount point.
    std::array<std::string, 26> driveFolders;
    // A test is open (its files exist where testPath says).
    bool testOpen = false;
};

// The screens that choose a test to open or a name to save under. The desktop installs its
// screens; without them (the command-line tool) a plain file choice stands in.
class LibraryScreens {
  public:
    virtual ~LibraryScreens() = default;
    // The library screen "Open a Test File" (engine and vehicle screens for those kinds): the
    // chosen file's path, or nothing when the user closed the screen. The screen has asked the
    // unsaved-changes question and checked the raw data file.
    virtual std::optional<std::string> chooseFileToOpen(Workspace& ws, ConfigKind kind) = 0;
    // The save screen "Save a Test File": the confirmed target path, or nothing when cancelled.
    virtual std::optional<std::string> chooseSaveTarget(Workspace& ws, ConfigKind kind) = 0;
};

} // namespace kvl
