/*
 * Builds the port check window and wires its buttons to ComPortCheck, which does the work over a
 * port and link that the window creates and owns. In loopback mode the left side shows the hints,
 * a drawing of the cable end with its clip, and the instructions. The right side lists the ports,
 * and choosing a row passes its port number to the check. In RPM mode those parts are hidden, and
 * a large fixed-width label shows each line that checkRpms reports. Each way of leaving the window
 * cancels the check first.
 */
#include "logger/screens/frmCkCom.hpp"

#include "library/workspace.hpp"
#include "platform/qt/buttons.hpp"
#include "platform/qt/qt_text.hpp"
#include "platform/qt/window_fit.hpp"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kvl {
namespace {

// The 9-pin socket as the user sees it holding the cable's end: pins 5 to 1 above, 9 to 6
// below, and the clip whose ends sit in sockets 2 and 3.
class CableEnd final : public QWidget {
  public:
    explicit CableEnd(QWidget* parent) : QWidget(parent) {
        setObjectName("cableEnd");
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        const int d = pitch();
        // Seven pitches across give the five upper sockets a pitch of margin on each side. The 4.4
        // pitches of height cover the shell and the clip's bend, which reaches 4.1.
        return {7 * d, d * 22 / 5};
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double d = pitch();
        // Room between the shell's edge and the upper row's numbers.
        const double top = 0.3 * d, upper = top + 0.9 * d, lower = upper + d;
        const double left = d, right = 6 * d, bottom = lower + 0.8 * d;
        // The shell narrows downward, as the plug's D does.
        QPainterPath shell;
        shell.moveTo(left, top);
        shell.lineTo(right, top);
        // The lower edge is inset 0.4 pitch on each side.
        shell.lineTo(right - 0.4 * d, bottom);
        shell.lineTo(left + 0.4 * d, bottom);
        shell.closeSubpath();
        p.setPen(QPen(palette().color(QPalette::WindowText), 2));
        p.setBrush(palette().color(QPalette::Base));
        p.drawPath(shell);

        const double radius = 0.22 * d;
        auto socket = [&](double x, double y, int pin, bool numberAbove) {
            p.setBrush(palette().color(QPalette::Mid));
            p.drawEllipse(QPointF(x, y), radius, radius);
            // The number box is one pitch wide and half a pitch high, centred on the socket. It
            // sits above an upper-row socket and below a lower-row socket.
            const QRectF box(x - d / 2, numberAbove ? y - d * 0.75 : y + radius, d, d * 0.5);
            p.drawText(box, Qt::AlignCenter, QString::number(pin));
        };
        const double x0 = left + 0.5 * d;
        for (int i = 0; i < 5; ++i)
            socket(x0 + i * d, upper, 5 - i, true);
        for (int j = 0; j < 4; ++j)
            socket(x0 + (j + 0.5) * d, lower, 9 - j, false);

        // The clip: its ends in sockets 3 and 2, its bend below the shell.
        const double x3 = x0 + 2 * d, x2 = x0 + 3 * d, bend = bottom + 0.6 * d;
        QPainterPath clip;
        clip.moveTo(x3, upper);
        clip.lineTo(x3, bend);
        // The arc starts at the left point and sweeps 180 degrees through the bottom of a
        // one-pitch circle, ending at x2, which forms the U below the shell.
        clip.arcTo(QRectF(x3, bend - d / 2, d, d), 180, 180);
        clip.lineTo(x2, upper);
        p.setBrush(Qt::NoBrush);
        // The pen width scales with the pitch, so the clip keeps its proportions at any font size.
        p.setPen(QPen(QColor(90, 90, 160), 0.12 * d, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(clip);
    }

  private:
    // The pitch is two text lines, so the whole drawing grows with the font.
    int pitch() const { return fontMetrics().height() * 2; }
};

QLabel* wrappedLabel(const char* text, const char* name, QWidget* owner) {
    auto* label = new QLabel(q(text), owner);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Members are built in declaration order: port_, flags_, link_ and then logic_. This lets link_
// take *port_ and flags_, and lets logic_ take *link_; reordering the fields would hand over
// objects not yet constructed.
frmCkCom::frmCkCom(Workspace& ws, EventPump& pump, Clock& clock, ComPortCheck::Mode mode,
                   int loggerPort, QWidget* parent)
    : QDialog(parent), port_(makeSerialPort(ws.ports)),
      link_(std::make_unique<SerialLink>(*port_, clock, pump, ws.dialogs, flags_,
                                         checkLinkChoices(ws.preferences))),
      logic_(std::make_unique<ComPortCheck>(*link_, pump, mode, loggerPort)) {
    setObjectName("frmCkCom");
    setWindowTitle(ComPortCheck::kCaption);
    const bool rpm = mode == ComPortCheck::Mode::Rpm;

    // On a small screen the texts and the drawing scroll rather than being squeezed.
    auto* leftPage = new QWidget(this);
    auto* left = new QVBoxLayout(leftPage);
    left->setContentsMargins(0, 0, 0, 0);
    auto* hint = wrappedLabel(ComPortCheck::kHint, "hint", leftPage);
    auto* drawing = new CableEnd(leftPage);
    auto* cableEnd = new QLabel(ComPortCheck::kCableEnd, leftPage);
    auto* instruction = wrappedLabel(ComPortCheck::kInstruction, "instruction", leftPage);
    left->addWidget(hint);
    left->addWidget(drawing, 0, Qt::AlignHCenter);
    left->addWidget(cableEnd, 0, Qt::AlignHCenter);
    left->addWidget(instruction);
    left->addStretch();
    // In RPM mode all of the loopback explanation is hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{hint, drawing, cableEnd, instruction})
        w->setVisible(!rpm);

    tach_ = new QLabel(leftPage);
    tach_->setObjectName("tach");
    QFont big = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    big.setPointSizeF(big.pointSizeF() * 2);
    tach_->setFont(big);
    // The label is at least as wide as 44 'M' characters in the doubled font.
    tach_->setMinimumWidth(QFontMetrics(big).horizontalAdvance(QString(44, 'M')));
    tach_->setVisible(rpm);
    left->addWidget(tach_);

    ports_ = new QListWidget(this);
    ports_->setObjectName("ports");
    for (const std::string& entry : ComPortCheck::portList(ws.ports))
        ports_->addItem(q(entry));
    // Row 0 is selected before the signal below is connected, so this first selection does not
    // reach logic_.
    ports_->setCurrentRow(0);
    // The list is wide enough for its widest entry, a vertical scroll bar and the frame on both
    // sides.
    ports_->setMinimumWidth(ports_->sizeHintForColumn(0) +
                            ports_->verticalScrollBar()->sizeHint().width() +
                            2 * ports_->frameWidth());
    connect(ports_, &QListWidget::currentRowChanged, this,
            [this](int row) { logic_->selectPort(row + kFirstPortNumber); });
    ports_->setVisible(!rpm);

    auto* buttons = new QVBoxLayout;
    addButton(buttons, this, "findPorts", "&Find Ports", [this] {
        logic_->findPorts();
        // Finding ports may close the check, in which case the window closes as accepted.
        if (logic_->closed()) accept();
    });
    if (!rpm)
        addButton(buttons, this, "testComPort", "&Test Com Port",
                  [this] { logic_->testComPort(); });
    if (rpm) addButton(buttons, this, "checkRpms", "Check &RPMs", [this] { checkRpms(); });
    addButton(buttons, this, "cancel", "&Cancel", [this] { reject(); });
    buttons->addStretch();

    auto* right = new QVBoxLayout;
    right->addWidget(ports_, 1);
    right->addLayout(buttons);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(leftPage);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addLayout(right);
    // The whole page unscrolled where the screen has room for it.
    const int bar = scroll->verticalScrollBar()->sizeHint().width();
    scroll->setMinimumWidth(drawing->sizeHint().width() + bar);
    // This is the extra size the scroll area needs to show the page unscrolled beside a scroll
    // bar. expandedTo keeps each dimension from going negative, so the window is never asked to be
    // smaller than its hint.
    const QSize unscrolled = leftPage->sizeHint() + QSize(bar, 0) - scroll->sizeHint();
    fitToScreen(*this, sizeHint() + unscrolled.expandedTo({0, 0}));
    // The texts wrap to the width the window got, which a narrow screen makes more lines. The
    // viewport of a window not yet shown has no size, the scroll area has.
    layout->activate();
    // This is the height the page needs at the width it received, less the height the scroll area
    // has; only a shortfall grows the window.
    const int wrapped = leftPage->heightForWidth(scroll->width() - bar) - scroll->height();
    if (wrapped > 0) fitToScreen(*this, size() + QSize(0, wrapped));
}

frmCkCom::~frmCkCom() {
    // The check is cancelled in the body, while logic_, link_ and port_ still exist; they are
    // destroyed afterwards in reverse declaration order.
    logic_->cancel();
}

void frmCkCom::checkRpms() {
    logic_->checkRpms([this](const std::string& line) {
        // The readings under their heading, the logger's tabs as blanks.
        QString text = QString::fromLatin1(line.data(), qsizetype(line.size()))
                           .replace('\t', "    ")
                           .remove('\r')
                           .remove('\n');
        // The line is broken after as many characters as the heading has, counted after tabs are
        // widened and CR and LF removed.
        text.insert(int(std::string_view(ComPortCheck::kTachHeading).size()), '\n');
        tach_->setText(text);
    });
}

void frmCkCom::closeEvent(QCloseEvent* event) {
    // The check stops before the window closes.
    logic_->cancel();
    QDialog::closeEvent(event);
}

void frmCkCom::reject() {
    // Cancel and Escape both lead here, so the check is stopped on either.
    logic_->cancel();
    QDialog::reject();
}

} // namespace kvl
