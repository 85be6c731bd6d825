#include "app/program.hpp"
#include "app/program_folder.hpp"
#include "app/screens/frmInfoTip.hpp"
#include "app/screens/frmMain.hpp"
#include "app/screens/frmSplash.hpp"
#include "app/start_options.hpp"
#include "library/library.hpp"
#include "library/screens/frmSaveTest.hpp"
#include "platform/launcher.hpp"
#include "platform/qt/qt_dialogs.hpp"
#include "platform/qt/qt_event_pump.hpp"

#include <QApplication>
#include <QTimer>

#include <iostream>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    kvl::StartOptions options;
    std::string error;
    if (!kvl::parseStartOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::cerr << "korvalog: " << error << "\n" << kvl::startOptionsUsage("korvalog");
        return 2;
    }
    std::filesystem::path folder = kvl::chooseProgramFolder(options.home);
    if (!kvl::seedProgramFolder(folder, kvl::suppliedDataFolder(), error)) {
        std::cerr << "korvalog: " << error << "\n";
        return 1;
    }

    kvl::QtDialogs dialogs;
    kvl::QtEventPump pump;
    auto clock = kvl::makeSystemClock();
    kvl::Program program(options.applicationType, folder, dialogs, pump, *clock);
    kvl::QtLibraryScreens libraryScreens;
    program.workspace.libraryScreens = &libraryScreens;
    kvl::QtInfoTips infoTips;
    program.workspace.infoTips = &infoTips;

    auto launcher = kvl::makeSystemLauncher();
    kvl::frmMain window(program);
    window.logic().setLauncher(launcher.get());
    dialogs.setParent(&window);
    libraryScreens.setParent(&window);
    infoTips.setParent(&window);
    window.start();
    // A test named on the command line replaces the one the start-up chose.
    if (options.openPath && kvl::openTestAtStart(program, *options.openPath)) {
        kvl::afterOpen(program.workspace, false);
        window.refresh();
    }
    window.show();
    if (options.quitAfterStart) {
        window.setAskOnClose(false);
        QTimer::singleShot(0, &application, [&window] { window.close(); });
    } else {
        // The start screens follow the splash screen, once the window is enabled again.
        auto* splash = new kvl::frmSplash(&window);
        QObject::connect(splash, &kvl::frmSplash::finished, &window, [&window, splash] {
            splash->deleteLater();
            QTimer::singleShot(600, &window, [&window] { window.showStartScreens(); });
        });
        splash->start();
    }
    return QApplication::exec();
}
