#pragma once
// The program-wide state and services, passed by reference instead of globals.

#include "app/program_config.hpp"
#include "app/program_folder.hpp"
#include "library/workspace.hpp"
#include "platform/clock.hpp"
#include "platform/event_pump.hpp"
#include "platform/user_dialogs.hpp"

#include <filesystem>
#include <string>

namespace kvl {

class Program;

// Writes "KVConFig.ORV", then the clean-shutdown marker.
bool saveProgramSettings(Program& program);

class Program {
  public:
    Program(ApplicationType type, std::filesystem::path folder, UserDialogs& dialogs,
            EventPump& pump, Clock& clock)
        : workspace(type, std::move(folder), dialogs), dialogs(dialogs), pump(pump), clock(clock) {
        // Every open or save of a test rewrites the program configuration.
        workspace.saveProgramSettings = [this] { kvl::saveProgramSettings(*this); };
        workspace.suppliedData = suppliedDataFolder();
    }
    // The workspace calls back into this object.
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Workspace workspace;
    UserDialogs& dialogs;
    EventPump& pump;
    Clock& clock;
    ProgramConfig config;

    TestRecord& test() { return workspace.current; }
    const std::filesystem::path& folder() const { return workspace.programFolder; }

    // The main window's caption for the open test.
    std::string title() const;
};

// The caption rule: the product line and the test's file name; a file name longer than 30
// characters leaves room by using only the first 20 characters of the product line.
std::string updateTitle(ApplicationType type, const std::string& testFileName);

} // namespace kvl
