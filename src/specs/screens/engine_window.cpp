#include "specs/screens/spec_windows.hpp"

#include "library/workspace.hpp"

namespace kvl {

void showEngineSpecs(Workspace& ws, const SpecScreenOptions&, QWidget*) {
    ws.dialogs.inform(kNotYetAvailable);
}

void showEngineLogBook(Workspace& ws, const SpecScreenOptions&, QWidget*) {
    ws.dialogs.inform(kNotYetAvailable);
}

} // namespace kvl
