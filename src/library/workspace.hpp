#pragma once
// The test data the program works on: the current test, the comparison specs, the preferences and
// the program folder they live in, with the dialogs that report on them. One per program; tests
// make as many as they like.

#include "formats/application_type.hpp"
#include "formats/preferences.hpp"
#include "formats/test_record.hpp"
#include "library/library_types.hpp"
#include "platform/port_table.hpp"
#include "platform/user_dialogs.hpp"

#include <array>
#include <filesystem>
#include <functional>
#include <string>

namespace kvl {

class InfoTipWindow;

struct Workspace {
    Workspace(ApplicationType type, std::filesystem::path folder, UserDialogs& userDialogs)
        : appType(type), programFolder(std::move(folder)), dialogs(userDialogs), current(type),
          comparison(type) {}

    ApplicationType appType;
    std::filesystem::path programFolder;
    // The supplied data the program folder was seeded from; never written to (empty: none).
    std::filesystem::path suppliedData;
    UserDialogs& dialogs;
    TestRecord current;
    ComparisonSpecs comparison;
    Preferences preferences;
    // Which device each port number opens; see port_settings.hpp.
    PortTable ports;
    bool masterLoggerExists = false;
    // Flags of the introduction and help messages the user asked not to see again; kept in the
    // program configuration file.
    std::array<int, 40> messageFlags{};
    // The history log and the library's settings, also kept in the program configuration file.
    HistoryIndex history{};
    LibrarySettings library;
    // The desktop's library and save screens; null: a plain file choice stands in.
    LibraryScreens* libraryScreens = nullptr;
    // The desktop's info-tip window; null: tips are plain messages.
    InfoTipWindow* infoTips = nullptr;
    // The desktop's help window on a topic (help_topic::); null: help is not shown.
    std::function<void(int topic)> showHelp;
    // Writes the program configuration file; set by the program shell (nothing without one).
    std::function<void()> saveProgramSettings;

    // A file or folder of the program folder, found without regard to letter case.
    std::filesystem::path programFile(std::string_view relative) const;
};

} // namespace kvl
