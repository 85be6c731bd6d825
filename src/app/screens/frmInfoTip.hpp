#pragma once

#include "library/info_tips.hpp"

#include <QDialog>

class QCheckBox;

namespace kvl {

// The info-tip window: the tip's text, "OK", "No", "Help" and "Don't show this again". "OK" and
// "No" close it and set the tip's flag.
class frmInfoTip : public QDialog {
    Q_OBJECT
  public:
    frmInfoTip(Workspace& ws, int flag, const InfoTipText& tip, QWidget* parent = nullptr);

    // How the window was closed; "No" also when closed with Esc or the window's [X].
    InfoTipAnswer answer() const { return answer_; }

  private:
    void finish(bool ok);

    InfoTip logic_;
    QCheckBox* dontShow_ = nullptr;
    InfoTipAnswer answer_{false, false};
};

// Shows the tips of the workspace in frmInfoTip above `parent`.
class QtInfoTips final : public InfoTipWindow {
  public:
    explicit QtInfoTips(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    InfoTipAnswer show(Workspace& ws, int flag, const InfoTipText& tip) override;

  private:
    QWidget* parent_;
};

} // namespace kvl
