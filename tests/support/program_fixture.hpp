#pragma once

#include "app/program.hpp"
#include "support/scripted_dialogs.hpp"
#include "support/temp_folder.hpp"

#include <memory>

namespace kvl::testing {

// A program on a fresh program folder whose messages are scripted.
struct ProgramFixture {
    TempFolder home;
    ScriptedDialogs dialogs;
    NoEventPump pump;
    std::unique_ptr<Clock> clock = makeSystemClock();
    Program program{ApplicationType::DragRacing, home.path(), dialogs, pump, *clock};
    Workspace& ws = program.workspace;
};

} // namespace kvl::testing
