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

} // namespace
} // namespace kvl
