#include "specs/screens/spec_windows.hpp"

#include "library/workspace.hpp"

namespace kvl {

void showLogBook(Workspace& ws, const SpecScreenOptions&, QWidget*) {
    ws.dialogs.inform(kNotYetAvailable);
}

} // namespace kvl
