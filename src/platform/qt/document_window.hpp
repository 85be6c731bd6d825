#pragma once

#include <QDialog>

#include <string>

class QPlainTextEdit;

namespace kvl {

// A document's text, read-only, in a window sized to show whole lines where the screen allows;
// the user scrolls, selects and copies, and closes it with Close or the title bar.
class DocumentWindow : public QDialog {
    Q_OBJECT
  public:
    DocumentWindow(const std::string& title, const std::string& text, QWidget* parent = nullptr);

    QPlainTextEdit* view() const { return view_; }

  private:
    QPlainTextEdit* view_;
};

} // namespace kvl
