/*
 * Edits the graph's back colour and each curve's palette code through a GraphColoursScreen, which
 * holds all state. Every widget change is passed to the logic and followed by refresh, which
 * redraws the radio buttons, the Yes/No switch, the sample strip's background and each code field
 * from the logic. The sample buttons take no focus, so a sample click applies to the code field
 * that last had focus, which eventFilter reports to the logic. OK calls logic_.ok() before
 * accepting; Cancel only rejects.
 */
#include "graphs/screens/frmGraphColors.hpp"

#include "platform/qt/buttons.hpp"
#include "platform/qt/qt_text.hpp"
#include "platform/qt/window_fit.hpp"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvl {
namespace {

// Code fields are laid out in columns of this many rows.
constexpr int kFieldRows = 8;

// Turns a palette code into a QColor through paletteRgb.
QColor paletteColour(int code) {
    const Rgb rgb = paletteRgb(code);
    return {rgb.red, rgb.green, rgb.blue};
}

} // namespace

frmGraphColors::frmGraphColors(Workspace& ws, BackColour& graphBack, QWidget* parent)
    : QDialog(parent), logic_(ws, graphBack) {
    setObjectName("frmGraphColors");
    setWindowTitle(GraphColoursScreen::kTitle);

    auto* backBox = new QGroupBox("Back Color", this);
    auto* backColumn = new QVBoxLayout(backBox);
    for (int b = 0; b < kBackColours; ++b) {
        auto* radio =
            new QRadioButton(GraphColoursScreen::kBackNames[static_cast<std::size_t>(b)], backBox);
        radio->setObjectName(QString("back%1").arg(b));
        connect(radio, &QRadioButton::clicked, this, [this, b] {
            logic_.chooseBack(b);
            refresh();
        });
        backColumn->addWidget(radio);
        backs_[static_cast<std::size_t>(b)] = radio;
    }

    switch_ = new QComboBox(this);
    switch_->setObjectName("useUserColours");
    switch_->addItems({"No", "Yes"});
    // activated fires only on the user's choice, not on refresh's setCurrentIndex, so refresh
    // cannot loop back into setUserColours; index 1 is "Yes".
    connect(switch_, &QComboBox::activated, this, [this](int index) {
        logic_.setUserColours(index == 1);
        refresh();
    });
    auto* switchRow = new QHBoxLayout;
    switchRow->addWidget(new QLabel(GraphColoursScreen::kSwitchCaption, this));
    switchRow->addWidget(switch_);
    switchRow->addStretch();

    samples_ = new QFrame(this);
    samples_->setObjectName("samples");
    samples_->setAutoFillBackground(true);
    samples_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* sampleRow = new QHBoxLayout(samples_);
    for (int code = 0; code < kPaletteSize; ++code) {
        auto* sample = new QToolButton(samples_);
        sample->setText(QString::number(code));
        sample->setObjectName(QString("sample%1").arg(code));
        sample->setAutoRaise(true);
        sample->setFocusPolicy(Qt::NoFocus); // the last focused field stays the one to set
        QPalette palette = sample->palette();
        palette.setColor(QPalette::ButtonText, paletteColour(code));
        sample->setPalette(palette);
        connect(sample, &QToolButton::clicked, this, [this, code] {
            logic_.clickSample(code);
            refresh();
        });
        sampleRow->addWidget(sample);
    }
    sampleRow->addStretch();

    auto* grid = new QGridLayout;
    // One validator, owned by the dialog, limits every field to 0 … kPaletteSize - 1.
    auto* validator = new QIntValidator(0, kPaletteSize - 1, this);
    // Two digits need no more room than this.
    const int fieldWidth = fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12;
    for (int k = 0; k < kColourCurves; ++k) {
        auto* field = new QLineEdit(this);
        field->setObjectName(QString("line%1").arg(k + 1));
        field->setValidator(validator);
        field->setMaxLength(2);
        field->setMaximumWidth(fieldWidth);
        field->installEventFilter(this);
        // textEdited fires only for typing, not for refresh's setText; an emptied field leaves the
        // code unchanged but still refreshes.
        connect(field, &QLineEdit::textEdited, this, [this, k](const QString& text) {
            if (!text.isEmpty()) logic_.setCode(k, text.toInt());
            refresh();
        });
        // Fills column pairs top to bottom: curve k = 10 lands in row 2, with its label in grid
        // column 2 and its field in column 3.
        const int row = k % kFieldRows, column = k / kFieldRows * 2;
        grid->addWidget(new QLabel(q(GraphColoursScreen::fieldLabel(k)), this), row, column);
        grid->addWidget(field, row, column + 1);
        fields_[static_cast<std::size_t>(k)] = field;
    }
    // The column after the last label/field pair takes the spare width when the curve count is a
    // multiple of kFieldRows; with 16 curves that is column 4.
    grid->setColumnStretch(kColourCurves / kFieldRows * 2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    addButton(buttons, this, "ok", "OK", [this] {
        logic_.ok();
        accept();
    })->setDefault(true);
    addButton(buttons, this, "cancel", "Cancel", [this] { reject(); });
    addButton(buttons, this, "defaults", "Load Default Colors", [this] {
        logic_.loadDefaults();
        refresh();
    });

    auto* top = new QHBoxLayout;
    top->addWidget(backBox);
    auto* right = new QVBoxLayout;
    right->addLayout(switchRow);
    right->addWidget(samples_);
    top->addLayout(right, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addLayout(grid, 1);
    column->addLayout(buttons);
    refresh();
    fitToScreen(*this, {560, 480});
}

void frmGraphColors::refresh() {
    for (int b = 0; b < kBackColours; ++b)
        backs_[static_cast<std::size_t>(b)]->setChecked(logic_.backChoice() == b);
    switch_->setCurrentIndex(logic_.userColours() ? 1 : 0);
    // The sample strip and every code field use the back colour the logic shows for samples.
    const QColor back = paletteColour(logic_.sampleBack());
    QPalette samplePalette = samples_->palette();
    samplePalette.setColor(QPalette::Window, back);
    samples_->setPalette(samplePalette);
    for (int k = 0; k < kColourCurves; ++k) {
        QLineEdit* field = fields_[static_cast<std::size_t>(k)];
        const QString text = QString::number(logic_.code(k));
        // A focused field the user has just emptied is left empty, so the old code is not written
        // back before a new one is typed; equal text is not rewritten either.
        if (field->text() != text && !(field->hasFocus() && field->text().isEmpty()))
            field->setText(text);
        // Written in its colour on the graph's back colour, so that each reads as drawn.
        QPalette palette = field->palette();
        palette.setColor(QPalette::Text, paletteColour(logic_.code(k)));
        palette.setColor(QPalette::Base, back);
        field->setPalette(palette);
        field->setEnabled(logic_.fieldsEnabled());
    }
}

// Focus entering a code field tells the logic which curve a sample click will set; the event is
// still passed on unfiltered.
bool frmGraphColors::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        for (int k = 0; k < kColourCurves; ++k)
            if (watched == fields_[static_cast<std::size_t>(k)]) logic_.focusField(k);
    return QDialog::eventFilter(watched, event);
}

} // namespace kvl
