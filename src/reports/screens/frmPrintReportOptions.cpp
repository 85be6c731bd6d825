/*
 * Shows one check box per print switch of PrintOptionsScreen. Toggling a box updates the screen,
 * then refresh re-enables the category boxes by its rules. Printing hands the chosen options to
 * the print callback, and both printing and closing first copy the switches into the kept
 * settings.
 */
#include "reports/screens/frmPrintReportOptions.hpp"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvl {

frmPrintReportOptions::frmPrintReportOptions(PrintOptionsScreen screen, PrintSettings& kept,
                                             std::function<void(const PrintReportOptions&)> print,
                                             QWidget* parent)
    : QDialog(parent), screen_(std::move(screen)), kept_(kept), print_(std::move(print)) {
    setWindowTitle(PrintOptionsScreen::kTitle);
    auto* layout = new QVBoxLayout(this);
    categories_ = new QGroupBox(PrintOptionsScreen::kCategoriesFrame, this);
    auto* categoryLayout = new QVBoxLayout(categories_);
    for (int p = 0; p < kPrintReportSwitches; ++p) {
        auto* check = new QCheckBox(QString::fromStdString(screen_.caption(p)), this);
        check->setChecked(screen_.isOn(p));
        connect(check, &QCheckBox::toggled, this, [this, p](bool on) {
            screen_.set(p, on);
            refresh();
        });
        boxes_[static_cast<std::size_t>(p)] = check;
        // Switches before MainLogBook sit directly in the window; those from MainLogBook on go
        // into the categories frame.
        if (p < print_switch::MainLogBook)
            layout->addWidget(check);
        else
            categoryLayout->addWidget(check);
    }
    layout->addWidget(categories_);
    auto* buttons = new QHBoxLayout;
    auto* printButton = new QPushButton(PrintOptionsScreen::kPrintButton, this);
    auto* closeButton = new QPushButton(PrintOptionsScreen::kCloseButton, this);
    auto* note = new QLabel(PrintOptionsScreen::kNote, this);
    note->setWordWrap(true);
    buttons->addWidget(printButton);
    buttons->addWidget(closeButton);
    buttons->addWidget(note, 1);
    layout->addLayout(buttons);
    connect(printButton, &QPushButton::clicked, this, &frmPrintReportOptions::printNow);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    printButton->setDefault(true);
    refresh();
}

void frmPrintReportOptions::refresh() {
    // Only the category boxes change their enabled state; the boxes above them are not touched
    // here.
    for (int p = print_switch::MainLogBook; p < kPrintReportSwitches; ++p)
        box(p)->setEnabled(screen_.enabled(p));
}

void frmPrintReportOptions::printNow() {
    // The settings are kept before the callback runs, so they match what is printed.
    screen_.keep(kept_);
    if (print_) print_(screen_.options());
}

void frmPrintReportOptions::done(int result) {
    // The Close button, Escape and the window's close box all reach done through reject, so every
    // way out keeps the switches.
    screen_.keep(kept_);
    QDialog::done(result);
}

} // namespace kvl
