#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QPlainTextEdit;

namespace kvl {

// A document's text, read-only, in a window sized to show whole lines where the screen allows;
// the user scrolls, selects and copies, prints it when the program can, and closes it with Close or
// the title bar.
class DocumentWindow : public QDialog {
    Q_OBJECT
  public:
    // Prints the document (its title and text) over the window that asks.
    using Printer =
        std::function<void(const std::string& title, const std::string& text, QWidget* over)>;

    DocumentWindow(const std::string& title, const std::string& text, QWidget* parent = nullptr,
                   Printer print = {});

    QPlainTextEdit* view() const { return view_; }

  private:
    QPlainTextEdit* view_;
};

} // namespace kvl
