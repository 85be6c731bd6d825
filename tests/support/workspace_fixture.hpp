#pragma once

#include "library/workspace.hpp"
#include "support/scripted_dialogs.hpp"
#include "support/temp_folder.hpp"

namespace kvl::testing {

// A workspace on a fresh program folder whose messages are scripted.
struct WorkspaceFixture {
    explicit WorkspaceFixture(ApplicationType type = ApplicationType::DragRacing)
        : ws(type, home.path(), dialogs) {}
    TempFolder home;
    ScriptedDialogs dialogs;
    Workspace ws;
};

} // namespace kvl::testing
