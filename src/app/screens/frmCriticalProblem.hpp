#pragma once

#include "app/startup.hpp"

#include <QDialog>

namespace kvl {

// "Critical Problem Encountered": the bordered text and "Cancel", "Stop Program Now", "Print".
class frmCriticalProblem : public QDialog {
    Q_OBJECT
  public:
    frmCriticalProblem(const CriticalProblemScreen& logic, UserDialogs& dialogs,
                       QWidget* parent = nullptr);

    CriticalProblemScreen::Outcome outcome() const { return outcome_; }

  private:
    const CriticalProblemScreen& logic_;
    CriticalProblemScreen::Outcome outcome_ = CriticalProblemScreen::Outcome::Continue;
};

} // namespace kvl
