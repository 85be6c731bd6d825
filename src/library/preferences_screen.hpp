#pragma once
// The "Preferences" screen's logic: its entries, frames and captions for the application type,
// the values being edited, and what each button does. The Qt view only shows and binds it.

#include "library/preferences.hpp"
#include "platform/port_table.hpp"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace kvl {

struct Workspace;

// A port number's row in the port table: the user's device or "default", and the device the
// machine would give the number.
struct PortRow {
    int number = 0;
    std::string setting;
    std::string machineDevice;
};

// One list entry of the screen: the preference it sets and the texts it offers.
struct PreferenceEntry {
    int position = 0;
    std::string label;
    std::vector<std::string> items;
    int tab = 0;
    std::string frame; // the caption of the frame it stands in, or empty
};

class PreferencesScreen {
  public:
    static constexpr const char* kTitle = "Preferences";
    static constexpr const char* kHeadingFrame = "Heading on Printouts";
    static constexpr const char* kHeadingTip =
        "Tip:  Enter text (company name, phone #, etc) which will appear at top of printouts.";
    static constexpr const char* kNewDataFrame = "When Getting New Data from Korvalog";
    static constexpr const char* kSuspensionFrame = "Paths to Suspension Analysis Programs";
    static constexpr const char* kCustomerLabel = "Test Folder Name in Program";
    // The floppy/CD "drive" letters are folders on this system, one per letter.
    static constexpr const char* kDriveFolderLabel = "Folder Used as this Removable Drive";
    static constexpr const char* kNotFound =
        "Unable to locate this Suspension Program on your system.";
    static constexpr const char* kHighBaudQuestion =
        "Using 38.4 K Baud for the Quellbox II is only designed for Orvanta troubleshooting. Are "
        "you sure you want to make this change?";
    static constexpr std::size_t kHeadingLength = 28, kCustomerLength = 9, kPathLength = 100;
    // Preferences 0 to 37 have a list on the screen; 38 and 39 are stored only.
    static constexpr int kListedEntries = 38;

    explicit PreferencesScreen(Workspace& ws);

    // Layout for the application type.
    const std::vector<std::string>& tabs() const { return tabs_; }
    // The entries shown, in screen order.
    const std::vector<PreferenceEntry>& entries() const { return entries_; }
    const PreferenceEntry* entry(int position) const;
    bool shown(int position) const { return entry(position) != nullptr; }
    bool showsSuspensionPaths() const;
    int suspensionTab() const { return suspensionTab_; }

    // Reads the preference files again and takes their values for editing.
    void open();

    // The list position chosen for a preference; it may be outside the list when the file held a
    // value the list does not offer.
    int selection(int position) const;
    void select(int position, int listIndex);

    const std::string& headingLine(int line) const;
    void setHeadingLine(int line, const std::string& text);
    const std::string& customerWord() const { return customerWord_; }
    void setCustomerWord(const std::string& text);
    // The folder of the drive letter chosen in entry 0 (empty: the removable-media folder).
    const std::string& driveFolder() const;
    void setDriveFolder(const std::string& folder);
    // Chooses that folder; false when the user chose none.
    bool browseDriveFolder();
    const std::string& suspensionPath(int which) const;
    void setSuspensionPath(int which, const std::string& text);

    // The port table, numbers 1 to 20.
    static constexpr const char* kPortsTab = "Com Ports";
    static constexpr const char* kDefaultDevice = "default";
    static constexpr const char* kPortsNote =
        "Each Com Port number opens the device given here; \"default\" takes this computer's "
        "port shown beside it (USB adapters first).";
    static constexpr const char* kPortsOverridden =
        "KORVALOG_PORTS is set: it decides the ports while it is, whatever is chosen here.";
    static constexpr const char* kBadDevice =
        "A Com Port's device is a path such as /dev/ttyUSB0, or \"default\".";
    std::vector<PortRow> portRows() const;
    // False (with a message, the setting unchanged) for a text that is no device.
    bool setPortSetting(int number, const std::string& text);
    static bool portsOverridden();
    // This machine's ports; replaceable for tests.
    std::function<PortTable()> machinePorts = machinePortTable;

    // Buttons. ok() stores everything and returns true when the screen is to close.
    bool ok();
    void cancel() {}
    void help();
    void restartHelpTips();
    void turnOffHelpTips();
    void setGraphColours();
    // Chooses the executable of suspension program 0 or 1 and shows its folder; false when none
    // was found (the folder shown stays as it was).
    bool browse(int which);

    // Called after OK so that the main screen can refresh its result grid headings.
    std::function<void()> refreshResultGrid;
    // The colour screen of the graphs, which this layer cannot reach; lent by the opener.
    std::function<void()> graphColours;

  private:
    Workspace& ws_;
    std::vector<std::string> tabs_;
    std::vector<PreferenceEntry> entries_;
    int suspensionTab_ = -1;
    std::array<int, kPreferenceCount> values_{};
    std::array<std::string, 2> headingLines_;
    std::string customerWord_;
    std::array<std::string, 2> suspensionPaths_;
    std::array<std::string, 26> driveFolders_;
    PortTable machinePorts_;
    PortTable portChoices_;
    PortTable storedChoices_;
};

} // namespace kvl
