/*
 * Shows the program's UserDialogs with the Qt toolkit's standard dialogs, each modal over parent_.
 * The helpers translate the shared Answer, Buttons and Icon values into QMessageBox ones. ask and
 * input widen their windows to the width widthForTitle gives for the window's title, and a choice
 * the user cancels comes back as an empty optional.
 */
#include "platform/qt/qt_dialogs.hpp"
#include "platform/qt/document_window.hpp"
#include "platform/qt/qt_text.hpp"
#include "platform/qt/window_fit.hpp"

#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QSpacerItem>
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
    // A value outside the enum gives no default button.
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
    // Unknown values fall back to a single Ok button.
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
    // The default answer becomes the button that Enter presses.
    box.setDefaultButton(standardButton(message.defaultAnswer));
    // A message box sizes itself when shown; a spacer across its grid is the width it keeps.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(widthForTitle(box, box.windowTitle()), 0), grid->rowCount(),
                      0, 1, grid->columnCount());
    // exec returns the standard button clicked. Yes, No and Cancel map straight back to answers,
    // and any other result, such as Ok, falls through to the checks below.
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
    // An Ok-only message answers Ok whether it is clicked or closed.
    if (message.buttons == Buttons::Ok) return Answer::Ok;
    return Answer::Cancel;
}

std::optional<std::string> QtDialogs::input(const std::string& prompt, const std::string& title,
                                            const std::string& defaultText) {
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(q(title));
    dialog.setLabelText(q(prompt));
    dialog.setTextValue(q(defaultText));
    // The dialog's layout fixes its own minimum size, so the width goes to the prompt's label.
    if (auto* label = dialog.findChild<QLabel*>())
        label->setMinimumWidth(widthForTitle(dialog, dialog.windowTitle()));
    // Only a rejected dialog gives no value; accepting an emptied field returns an empty string.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue().toStdString();
}

std::optional<std::string> QtDialogs::chooseFile(const std::string& title,
                                                 const std::string& folder,
                                                 const std::vector<std::string>& filters,
                                                 bool forSaving) {
    QStringList filterList;
    for (const auto& f : filters)
        filterList << q(f);
    // Qt's filter text separates filters with ";;", so {"Text (*.txt)", "All (*)"} becomes "Text
    // (*.txt);;All (*)".
    QString filter = filterList.join(QStringLiteral(";;"));
    QString chosen = forSaving ? QFileDialog::getSaveFileName(parent_, q(title), q(folder), filter)
                               : QFileDialog::getOpenFileName(parent_, q(title), q(folder), filter);
    // Qt reports a cancelled dialog as an empty name.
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
    // The Print button appears only when printDocument_ holds a printer; the window is modal and
    // the result is always true.
    DocumentWindow window(title, text, parent_, printDocument_);
    window.exec();
    return true;
}

} // namespace kvl
