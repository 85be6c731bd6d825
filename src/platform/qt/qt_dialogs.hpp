#pragma once

#include "platform/qt/document_window.hpp"
#include "platform/user_dialogs.hpp"

namespace kvl {

// Message boxes, input boxes, file choices and document windows of the desktop application.
class QtDialogs final : public UserDialogs {
  public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    // Documents get a "Print" button once the program can print them.
    void setDocumentPrinter(DocumentWindow::Printer print) { printDocument_ = std::move(print); }

    Answer ask(const Message& message) override;
    std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                     const std::string& defaultText) override;
    std::optional<std::string> chooseFile(const std::string& title, const std::string& folder,
                                          const std::vector<std::string>& filters,
                                          bool forSaving) override;
    std::optional<std::string> chooseFolder(const std::string& title,
                                            const std::string& startFolder) override;
    bool showDocument(const std::string& title, const std::string& text) override;

  private:
    QWidget* parent_;
    DocumentWindow::Printer printDocument_;
};

} // namespace kvl
