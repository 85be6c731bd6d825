#include "platform/qt/qt_dialogs.hpp"
#include "platform/qt/document_window.hpp"
#include "platform/qt/qt_text.hpp"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QStringList>

namespace kvl {
namespace {

QMessageBox::StandardButton standardButton(Answer answer) {
    switch (answer) {
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

QMessageBox::StandardButtons standardButtons(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return QMessageBox::Ok;
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon standardIcon(Icon icon) {
    switch (icon) {
    case Icon::None:
        return QMessageBox::NoIcon;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

} // namespace

Answer QtDialogs::ask(const Message& message) {
    QMessageBox box(standardIcon(message.icon), q(message.title), q(message.text),
                    standardButtons(message.buttons), parent_);
    box.setDefaultButton(standardButton(message.defaultAnswer));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        break;
    }
    // Closing a question's window counts as its cancel (or No) answer.
    if (message.buttons == Buttons::YesNo) return Answer::No;
    if (message.buttons == Buttons::Ok) return Answer::Ok;
    return Answer::Cancel;
}

std::optional<std::string> QtDialogs::input(const std::string& prompt, const std::string& title,
                                            const std::string& defaultText) {
    bool ok = false;
    QString text =
        QInputDialog::getText(parent_, q(title), q(prompt), QLineEdit::Normal, q(defaultText), &ok);
    if (!ok) return std::nullopt;
    return text.toStdString();
}

std::optional<std::string> QtDialogs::chooseFile(const std::string& title,
                                                 const std::string& folder,
                                                 const std::vector<std::string>& filters,
                                                 bool forSaving) {
    QStringList filterList;
    for (const auto& f : filters)
        filterList << q(f);
    QString filter = filterList.join(QStringLiteral(";;"));
    QString chosen = forSaving ? QFileDialog::getSaveFileName(parent_, q(title), q(folder), filter)
                               : QFileDialog::getOpenFileName(parent_, q(title), q(folder), filter);
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
}

std::optional<std::string> QtDialogs::chooseFolder(const std::string& title,
                                                   const std::string& startFolder) {
    QString chosen = QFileDialog::getExistingDirectory(parent_, q(title), q(startFolder));
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
}

bool QtDialogs::showDocument(const std::string& title, const std::string& text) {
    DocumentWindow window(title, text, parent_);
    window.exec();
    return true;
}

} // namespace kvl
