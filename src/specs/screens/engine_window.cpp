/*
 * Shows the engine specs screen and the engine log book modally, each in a frmSpecs view; the
 * specs screen is given a callback that opens the log book over the same parent.
 */
#include "specs/screens/frmSpecs.hpp"
#include "specs/screens/spec_windows.hpp"

#include "library/workspace.hpp"
#include "specs/engine_log_book_screen.hpp"
#include "specs/engine_specs_screen.hpp"

namespace kvl {

void showEngineSpecs(Workspace& ws, const SpecScreenOptions& options, QWidget* parent) {
    EngineSpecsScreen screen(
        ws, options, [&options, parent](Workspace& w) { showEngineLogBook(w, options, parent); });
    frmSpecs view(screen.screen(), parent);
    view.exec();
}

void showEngineLogBook(Workspace& ws, const SpecScreenOptions& options, QWidget* parent) {
    // Application types that keep no engine log book get no window at all.
    if (!engineLogBookKept(ws.appType)) return;
    EngineLogBookScreen screen(ws, options);
    frmSpecs view(screen.screen(), parent);
    view.exec();
}

} // namespace kvl
