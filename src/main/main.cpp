#include "app/program.hpp"
#include "app/program_folder.hpp"
#include "app/screens/frmMain.hpp"
#include "app/start_options.hpp"
#include "platform/qt/qt_dialogs.hpp"
#include "platform/qt/qt_event_pump.hpp"
#include "testdata/preferences.hpp"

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
    kvl::readPreferences(program.workspace);
    if (options.openPath) kvl::openTestAtStart(program, *options.openPath);

    kvl::frmMain window(program);
    dialogs.setParent(&window);
    window.show();
    if (options.quitAfterStart) QTimer::singleShot(0, &application, [&window] { window.close(); });
    return QApplication::exec();
}
