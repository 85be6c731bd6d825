#include "platform/qt/document_window.hpp"
#include "platform/qt/qt_text.hpp"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace kvl {
namespace {

// Room for a document's usual lines; a longer one wraps rather than widening past the screen.
constexpr int kColumns = 96, kLines = 40;

} // namespace

DocumentWindow::DocumentWindow(const std::string& title, const std::string& text, QWidget* parent,
                               Printer print)
    : QDialog(parent), view_(new QPlainTextEdit(this)) {
    setWindowTitle(q(title));
    // Plain text lines its columns up with blanks, so it keeps a fixed-width font.
    view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Documents come with CR LF; a lone CR would show as a stray mark.
    view_->setPlainText(q(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    view_->setReadOnly(true);
    view_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    if (print) {
        QPushButton* printButton =
            buttons->addButton(QStringLiteral("Print"), QDialogButtonBox::ActionRole);
        printButton->setObjectName(QStringLiteral("print"));
        connect(printButton, &QPushButton::clicked, this,
                [this, title, text, print] { print(title, text, this); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_);
    layout->addWidget(buttons);

    const QFontMetrics metrics(view_->font());
    QSize wanted(metrics.horizontalAdvance(QString(kColumns, QLatin1Char('M'))),
                 metrics.lineSpacing() * kLines);
    wanted += QSize(40, buttons->sizeHint().height() + 40);
    QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QSize room = screen->availableGeometry().size() * 9 / 10;
        wanted = wanted.boundedTo(room);
    }
    resize(wanted);
}

} // namespace kvl
