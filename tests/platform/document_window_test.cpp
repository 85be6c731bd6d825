/*
 * Checks the Qt DocumentWindow, a read-only text dialog. CR LF line ends are shown as plain
 * newlines, the window is sized to fit the primary screen's free area, and Close rejects the
 * dialog. A Print button appears only when a print function is given.
 */
#include "platform/qt/document_window.hpp"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

#include <string>

namespace kvl {
namespace {

TEST(DocumentWindow, ShowsTheTextReadOnlyInAWindowThatFitsTheScreen) {
    std::string text = "Korvalog Analyzer - Recent Changes\r\n",
                shown = "Korvalog Analyzer - Recent Changes\n";
    // 300 lines of over 150 characters each give the window more text than it can show, which puts
    // the fit to the screen to the test.
    for (int i = 0; i < 300; ++i) {
        const std::string line = "- line " + std::to_string(i) + std::string(150, '.');
        text += line + "\r\n";
        shown += line + "\n";
    }
    DocumentWindow window("readme1.doc", text);
    EXPECT_EQ("readme1.doc", window.windowTitle().toStdString());
    EXPECT_TRUE(window.view()->isReadOnly());
    EXPECT_EQ(shown, window.view()->toPlainText().toStdString());
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(window.width(), room.width());
    EXPECT_LE(window.height(), room.height());
    EXPECT_GT(window.width(), 200);

    // Close ends it as the title bar's [X] does.
    auto* buttons = window.findChild<QDialogButtonBox*>();
    ASSERT_NE(nullptr, buttons);
    window.show();
    buttons->button(QDialogButtonBox::Close)->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(QDialog::Rejected, window.result());
}

// Print appears only when the program can print, and hands over the document as shown.
TEST(DocumentWindow, PrintHandsTheDocumentToThePrinter) {
    // Without a print function, no button named "print" exists.
    EXPECT_EQ(nullptr, DocumentWindow("plain", "text").findChild<QPushButton*>("print"));
    std::string printedTitle, printedText;
    QWidget* printedOver = nullptr;
    DocumentWindow window("Correlation Results", "r = 0.950\r\n", nullptr,
                          [&](const std::string& title, const std::string& text, QWidget* over) {
                              printedTitle = title;
                              printedText = text;
                              printedOver = over;
                          });
    auto* print = window.findChild<QPushButton*>("print");
    ASSERT_NE(nullptr, print);
    EXPECT_EQ("Print", print->text().toStdString());
    print->click();
    EXPECT_EQ("Correlation Results", printedTitle);
    EXPECT_EQ("r = 0.950\r\n", printedText);
    EXPECT_EQ(&window, printedOver);
}

} // namespace
} // namespace kvl
