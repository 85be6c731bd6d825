#pragma once
// The "Print Reports Options" window over its logic class.

#include "reports/print_options_screen.hpp"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;

namespace kvl {

class frmPrintReportOptions final : public QDialog {
    Q_OBJECT
  public:
    // `print` runs the printout with the switches shown; `kept` receives them on every print and
    // on close.
    frmPrintReportOptions(PrintOptionsScreen screen, PrintSettings& kept,
                          std::function<void(const PrintReportOptions&)> print,
                          QWidget* parent = nullptr);

    // "Print Report Using These Specs", as a request to print at once presses it.
    void printNow();
    QCheckBox* box(int position) const { return boxes_.at(static_cast<std::size_t>(position)); }

  protected:
    void done(int result) override;

  private:
    void refresh();

    PrintOptionsScreen screen_;
    PrintSettings& kept_;
    std::function<void(const PrintReportOptions&)> print_;
    std::array<QCheckBox*, kPrintReportSwitches> boxes_{};
    QGroupBox* categories_ = nullptr;
};

} // namespace kvl
