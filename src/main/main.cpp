#include "app/program.hpp"
#include "app/program_folder.hpp"
#include "app/screens/frmHelp.hpp"
#include "app/screens/frmInfoTip.hpp"
#include "app/screens/frmMain.hpp"
#include "app/screens/frmSplash.hpp"
#include "app/start_options.hpp"
#include "library/library.hpp"
#include "library/screens/frmSaveTest.hpp"
#include "platform/console_dialogs.hpp"
#include "platform/launcher.hpp"
#include "platform/qt/qt_dialogs.hpp"
#include "platform/qt/qt_event_pump.hpp"
#include "reports/screens/qt_print_jobs.hpp"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <iostream>
#include <optional>

namespace {

// Answers the command line; nothing when the program is to run.
std::optional<int> answerCommandLine(int argc, char** argv, kvl::StartOptions& options,
                                     bool toolkitOptionsPending) {
    std::string error;
    switch (kvl::parseDesktopOptions(std::vector<std::string>(argv + 1, argv + argc), options,
                                     error, toolkitOptionsPending)) {
    case kvl::StartRequest::Help:
        std::cout << kvl::startOptionsUsage("korvalog");
        return 0;
    case kvl::StartRequest::Error:
        std::cerr << "korvalog: " << error << "\n" << kvl::startOptionsUsage("korvalog");
        return 2;
    case kvl::StartRequest::Run:
        break;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    kvl::StartOptions options;
    // Help and mistakes are answered before anything starts: no display, no program folder.
    if (auto exitCode = answerCommandLine(argc, argv, options, true)) return *exitCode;
    QApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(":/korvalog.svg"));
    // Ties the windows to the installed desktop entry (its name and icon in the task bar).
    QGuiApplication::setDesktopFileName("korvalog");
    // What the toolkit did not take as its own is a mistake too.
    options = {};
    if (auto exitCode = answerCommandLine(argc, argv, options, false)) return *exitCode;
    std::string error;
    std::filesystem::path folder = kvl::chooseProgramFolder(options.home);
    if (!kvl::seedProgramFolder(folder, kvl::suppliedDataFolder(), error)) {
        std::cerr << "korvalog: " << error << "\n";
        return 1;
    }

    kvl::QtDialogs qtDialogs;
    // A start that closes at once is a check run by scripts: a message is printed and a question
    // answered No (nothing written), never waited for.
    kvl::ConsoleDialogs consoleDialogs(std::cerr, kvl::ConsoleDialogs::Policy::No);
    kvl::UserDialogs& dialogs =
        options.quitAfterStart ? static_cast<kvl::UserDialogs&>(consoleDialogs) : qtDialogs;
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
    qtDialogs.setParent(&window);
    qtDialogs.setDocumentPrinter(
        [&program](const std::string& title, const std::string& text, QWidget* over) {
            kvl::printTextWindow(over, program.workspace, title, text, program.dialogs);
        });
    program.workspace.showHelp = [&program](int topic) {
        kvl::frmHelp page(program.workspace, topic, 0, QApplication::activeWindow());
        page.exec();
    };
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
