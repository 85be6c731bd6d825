/*
 * Builds the printed-graph-comments dialog as a thin view over a GraphCommentsScreen it does not
 * own. Each click or edit is passed to the logic object. Where the change can affect other
 * controls, it is followed by refresh(), which copies the logic's state back into the widgets and
 * recolours the three printed items. Text edits push their text only when it differs from the
 * logic's, and refresh blocks the edits' signals while it writes, so widget and logic never feed
 * each other in a loop. However the dialog closes, done() calls the logic's ok() first.
 */
#include "graphs/screens/frmGraphComments.hpp"

#include "graphs/chart_style.hpp"
#include "platform/qt/buttons.hpp"
#include "platform/qt/qt_text.hpp"
#include "platform/qt/window_fit.hpp"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kvl {
namespace {

// kItems and kSwitchCaptions are parallel arrays: index i gives the printed item and caption of
// the i-th check box. switches_ is filled in the same order, and refresh reads it back by that
// index.
constexpr std::array<PrintedItem, 3> kItems{PrintedItem::TestSummaries, PrintedItem::TestComments,
                                            PrintedItem::GraphComment};
constexpr std::array<const char*, 3> kSwitchCaptions{"Test Summaries", "Test Comments",
                                                     "Graph Comment"};

// Both the Text and WindowText roles are set, so one call colours a plain text edit (painted with
// Text) and a label (painted with WindowText). The code is resolved to a colour through
// paletteRgb.
void setTextColour(QWidget* widget, int code) {
    const Rgb rgb = paletteRgb(code);
    QPalette palette = widget->palette();
    const QColor colour(rgb.red, rgb.green, rgb.blue);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

} // namespace

frmGraphComments::frmGraphComments(GraphCommentsScreen& logic, std::function<void()> seeTitles,
                                   QWidget* parent)
    : QDialog(parent), logic_(logic), seeTitles_(std::move(seeTitles)) {
    setObjectName("frmGraphComments");
    setWindowTitle(GraphCommentsScreen::kTitle);

    overlays_ = new QGroupBox(q(logic_.caption()), this);
    overlays_->setObjectName("overlays");
    auto* overlayRow = new QHBoxLayout(overlays_);
    overlayButtons_ = new QButtonGroup(this);
    // Buttons are captioned from 1 but registered with id k from 0, so idClicked hands
    // chooseOverlay a zero-based index.
    for (int k = 0; k < logic_.overlayCount(); ++k) {
        auto* button = new QRadioButton(QString::number(k + 1), overlays_);
        button->setObjectName(QString("overlay%1").arg(k + 1));
        overlayButtons_->addButton(button, k);
        overlayRow->addWidget(button);
    }
    overlayRow->addStretch();
    connect(overlayButtons_, &QButtonGroup::idClicked, this, [this](int k) {
        logic_.chooseOverlay(k);
        refresh();
    });

    auto* titleBox = new QGroupBox("Graph Title", this);
    auto* titleGrid = new QGridLayout(titleBox);
    standardTitles_ = new QRadioButton("Std Titles", titleBox);
    standardTitles_->setObjectName("stdTitles");
    altTitles_ = new QRadioButton("Alt. Titles", titleBox);
    altTitles_->setObjectName("altTitles");
    // Both radios share one handler, and the clicked button decides the flag: it is true only for
    // altTitles_. The refresh that follows reloads the title text for the chosen set.
    for (QRadioButton* radio : {standardTitles_, altTitles_})
        connect(radio, &QRadioButton::clicked, this, [this, radio] {
            logic_.setAltTitles(radio == altTitles_);
            refresh();
        });
    title_ = new QLineEdit(titleBox);
    title_->setObjectName("title");
    // The filter watches this field for mouse presses, so the logic hears of a click even while
    // refresh has made the field read-only.
    title_->installEventFilter(this);
    // textEdited fires only for user edits, not for setText, so refresh writing the title back
    // never re-enters setTitleText.
    connect(title_, &QLineEdit::textEdited, this,
            [this](const QString& text) { logic_.setTitleText(text.toStdString()); });
    titleGrid->addWidget(standardTitles_, 0, 0);
    titleGrid->addWidget(altTitles_, 0, 1);
    titleGrid->addWidget(title_, 1, 0, 1, 3);
    titleGrid->setColumnStretch(2, 1);

    commentLabel_ = new QLabel("Test Comment", this);
    comment_ = new QPlainTextEdit(this);
    comment_->setObjectName("comment");
    // textChanged also fires on programmatic changes, so the comparison skips the call when the
    // widget already holds the logic's text. There is no refresh here, so typing keeps its cursor.
    connect(comment_, &QPlainTextEdit::textChanged, this, [this] {
        if (q(logic_.comment()) != comment_->toPlainText())
            logic_.setComment(comment_->toPlainText().toStdString());
    });

    summaryLabel_ = new QLabel("Test Summary", this);
    summaryNote_ = new QLabel(GraphCommentsScreen::kSummaryNote, this);
    summaryNote_->setObjectName("summaryNote");
    summaryNote_->setWordWrap(true);

    graphCommentLabel_ = new QLabel("Graph Comment (1 comment on graph)", this);
    graphComment_ = new QPlainTextEdit(this);
    graphComment_->setObjectName("graphComment");
    connect(graphComment_, &QPlainTextEdit::textChanged, this, [this] {
        if (q(logic_.graphComment()) != graphComment_->toPlainText())
            logic_.setGraphComment(graphComment_->toPlainText().toStdString());
    });

    auto* include = new QGroupBox("Include on Graph", this);
    auto* includeColumn = new QVBoxLayout(include);
    for (std::size_t i = 0; i < kItems.size(); ++i) {
        auto* check = new QCheckBox(kSwitchCaptions[i], include);
        check->setObjectName(QString("include%1").arg(i));
        const PrintedItem item = kItems[i];
        // item is captured by value because the handler runs long after the loop has ended.
        connect(check, &QCheckBox::clicked, this, [this, item](bool on) {
            logic_.setIncluded(item, on);
            refresh();
        });
        includeColumn->addWidget(check);
        switches_[i] = check;
    }
    includeColumn->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Refreshes after the title editor returns, so any title it changed shows here.
    addButton(buttons, this, "seeTitles", "See Titles", [this] {
        if (seeTitles_) seeTitles_();
        refresh();
    });
    addButton(buttons, this, "ok", "OK", [this] { accept(); })->setDefault(true);

    auto* texts = new QVBoxLayout;
    texts->addWidget(titleBox);
    texts->addWidget(commentLabel_);
    texts->addWidget(comment_, 1);
    texts->addWidget(summaryLabel_);
    texts->addWidget(summaryNote_);
    texts->addWidget(graphCommentLabel_);
    texts->addWidget(graphComment_, 1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(texts, 1);
    middle->addWidget(include);
    auto* column = new QVBoxLayout(this);
    column->addWidget(overlays_);
    column->addLayout(middle, 1);
    column->addLayout(buttons);
    // Fills the widgets before fitToScreen, so the sizing sees their real content.
    refresh();
    fitToScreen(*this, {640, 560});
}

// The text and its label take separate colours from the logic. Only a QPlainTextEdit can be made
// read-only; summaryNote_ is a QLabel, so the cast yields null and it is only coloured.
void frmGraphComments::paintItem(PrintedItem item, QWidget* text, QLabel* label) {
    setTextColour(text, logic_.textColour(item));
    setTextColour(label, logic_.labelColour(item));
    if (auto* edit = qobject_cast<QPlainTextEdit*>(text)) edit->setReadOnly(!logic_.editable(item));
}

void frmGraphComments::refresh() {
    // button() returns null when the logic's overlay has no button, and then no radio is checked.
    if (QAbstractButton* button = overlayButtons_->button(logic_.overlay()))
        button->setChecked(true);
    standardTitles_->setChecked(!logic_.altTitles());
    altTitles_->setChecked(logic_.altTitles());
    // Text is written only when it differs, so an unchanged field keeps its cursor.
    if (title_->text() != q(logic_.titleText())) title_->setText(q(logic_.titleText()));
    title_->setReadOnly(!logic_.titleEditable());
    {
        // The blocker silences textChanged while the text is replaced and lifts it at the end of
        // this scope.
        const QSignalBlocker quiet(comment_);
        if (comment_->toPlainText() != q(logic_.comment()))
            comment_->setPlainText(q(logic_.comment()));
    }
    {
        const QSignalBlocker quiet(graphComment_);
        if (graphComment_->toPlainText() != q(logic_.graphComment()))
            graphComment_->setPlainText(q(logic_.graphComment()));
    }
    for (std::size_t i = 0; i < kItems.size(); ++i)
        switches_[i]->setChecked(logic_.included(kItems[i]));
    paintItem(PrintedItem::TestComments, comment_, commentLabel_);
    paintItem(PrintedItem::TestSummaries, summaryNote_, summaryLabel_);
    paintItem(PrintedItem::GraphComment, graphComment_, graphCommentLabel_);
}

// done() is the common exit for accept, reject and the window's close, so ok() runs on each of
// them.
void frmGraphComments::done(int result) {
    // The switches are kept however the screen closes.
    logic_.ok();
    QDialog::done(result);
}

bool frmGraphComments::eventFilter(QObject* watched, QEvent* event) {
    // The base result is returned, so the press still reaches the line edit after the logic is
    // told.
    if (watched == title_ && event->type() == QEvent::MouseButtonPress) logic_.clickTitle();
    return QDialog::eventFilter(watched, event);
}

} // namespace kvl
