#include "specs/screens/spec_windows.hpp"

#include "platform/qt/qt_text.hpp"
#include "specs/screens/frmSpecs.hpp"
#include "specs/vehicle_screen.hpp"

#include <QAction>

namespace kvl {

void showVehicleSpecs(Workspace& ws, const SpecScreenOptions& options, QWidget* parent) {
    VehicleScreen screen(ws, options);
    frmSpecs view(screen.screen(), parent);
    // The title names the vehicle file, which the File commands change; they run first.
    for (QAction* command : view.findChildren<QAction*>())
        if (command->objectName().startsWith("menu"))
            QObject::connect(command, &QAction::triggered, &view,
                             [&view, &screen] { view.setWindowTitle(q(screen.title())); });
    view.exec();
}

} // namespace kvl
