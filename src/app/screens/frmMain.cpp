#include "app/screens/frmMain.hpp"

#include "app/program.hpp"

#include "testdata/screens/frmPreferences.hpp"

#include <QLabel>
#include <QMenuBar>

namespace kvl {

frmMain::frmMain(Program& program, QWidget* parent) : QMainWindow(parent), program_(program) {
    auto* help = new QLabel(
        QStringLiteral("Click on Spec Value for explanation of spec to be given here."), this);
    help->setMargin(12);
    setCentralWidget(help);
    QAction* preferences = menuBar()->addAction(QStringLiteral("&Preferences"));
    connect(preferences, &QAction::triggered, this, [this] {
        frmPreferences screen(program_.workspace, this);
        screen.exec();
    });
    resize(900, 600);
    updateTitle();
}

void frmMain::updateTitle() {
    setWindowTitle(QString::fromStdString(program_.title()));
}

} // namespace kvl
