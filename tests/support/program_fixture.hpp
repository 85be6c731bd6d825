#pragma once

#include "app/program.hpp"
#include "support/scripted_dialogs.hpp"
#include "support/temp_folder.hpp"

#include <memory>

namespace kvl::testing {

// A program on a fresh program folder whose messages are scripted.
struct ProgramFixture {
    explicit ProgramFixture(ApplicationType type = ApplicationType::DragRacing)
        : program(type, home.path(), dialogs, pump, *clock) {}
    TempFolder home;
    ScriptedDialogs dialogs;
    NoEventPump pump;
    std::unique_ptr<Clock> clock = makeSystemClock();
    Program program;
    Workspace& ws = program.workspace;
};

} // namespace kvl::testing
