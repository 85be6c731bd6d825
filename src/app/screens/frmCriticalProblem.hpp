#pragma once

#include "app/startup.hpp"

#include <QDialog>

#include <functional>

namespace kvl {

// "Critical Problem Encountered": the bordered text and "Cancel", "Stop Program Now", "Print".
class frmCriticalProblem : public QDialog {
    Q_OBJECT
  public:
    // `print` puts a picture of the window on paper.
    frmCriticalProblem(const CriticalProblemScreen& logic, std::function<void(QWidget&)> print,
                       QWidget* parent = nullptr);

    CriticalProblemScreen::Outcome outcome() const { return outcome_; }

  private:
    const CriticalProblemScreen& logic_;
    CriticalProblemScreen::Outcome outcome_ = CriticalProblemScreen::Outcome::Continue;
};

} // namespace kvl
