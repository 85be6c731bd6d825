/*
 * Builds the Preferences dialog over a PreferencesScreen: one scrolling page per name in
 * logic_.tabs(), a ports page and a column of buttons. logic_.open() runs before any widget is
 * built, so each field starts from the values just read. Every edit and list choice is written
 * into logic_ as it happens. OK accepts only when logic_.ok() succeeds, and Cancel calls
 * logic_.cancel() before rejecting. The starting size is worked out from the largest page, so the
 * biggest tab shows without scrolling where the screen has room.
 */
#include "library/screens/frmPreferences.hpp"

#include "platform/qt/buttons.hpp"
#include "platform/qt/qt_text.hpp"
#include "platform/qt/window_fit.hpp"
#include "platform/serial_port.hpp"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace kvl {
namespace {

// Makes a named line edit holding text and limited to length characters. Every text field on the
// pages is made here.
QLineEdit* textField(QWidget* parent, const QString& name, const std::string& text,
                     std::size_t length) {
    auto* edit = new QLineEdit(q(text), parent);
    edit->setObjectName(name);
    edit->setMaxLength(static_cast<int>(length));
    return edit;
}

} // namespace

frmPreferences::frmPreferences(Workspace& ws, QWidget* parent) : QDialog(parent), logic_(ws) {
    // Must come before the pages are built, because each widget takes its starting value from
    // logic_.
    logic_.open();
    setWindowTitle(PreferencesScreen::kTitle);
    setObjectName("frmPreferences");

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName("tabs");
    // Pages scroll on a screen too small for them; where there is room the window shows the
    // largest page whole.
    QSize largestPage;
    for (int t = 0; t < static_cast<int>(logic_.tabs().size()); ++t) {
        QWidget* page = buildTab(t);
        // expandedTo keeps the widest width and the tallest height separately, which may come from
        // two different pages.
        largestPage = largestPage.expandedTo(page->sizeHint());
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(page);
        tabs->addTab(scroll, q(logic_.tabs()[static_cast<std::size_t>(t)]));
    }
    {
        // The ports page is added without a scroll area of its own.
        QWidget* page = buildPortsPage();
        largestPage = largestPage.expandedTo(page->sizeHint());
        tabs->addTab(page, PreferencesScreen::kPortsTab);
    }
    tabs->setCurrentIndex(0);

    auto* buttons = new QVBoxLayout;
    // OK is the default button, so Enter runs pressOk.
    addButton(buttons, this, "ok", "OK", [this] { pressOk(); })->setDefault(true);
    addButton(buttons, this, "cancel", "Cancel", [this] { pressCancel(); });
    addButton(buttons, this, "help", "Help", [this] { logic_.help(); });
    addButton(buttons, this, "restartTips", "Restart Showing Help Tips",
              [this] { logic_.restartHelpTips(); });
    addButton(buttons, this, "graphColours", "Set Graph Colors",
              [this] { logic_.setGraphColours(); });
    addButton(buttons, this, "tipsOff", "Turn Off all Help Tips",
              [this] { logic_.turnOffHelpTips(); });
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);
    const QMargins margins = layout->contentsMargins();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // For example, a 400×300 page, a 16-pixel scroll bar, a 150-pixel button column, margins of 11
    // and spacing of 6 give 400+16+150+22+18 = 606 wide. The height is 300 plus the tab bar, 22
    // and 12.
    fitToScreen(*this, {largestPage.width() + scrollBar + buttons->sizeHint().width() +
                            margins.left() + margins.right() + 3 * layout->spacing(),
                        largestPage.height() + tabs->tabBar()->sizeHint().height() + margins.top() +
                            margins.bottom() + 2 * layout->spacing()});
}

// Builds one table row per entry of logic_.portRows(). Column 0 holds the editable setting and
// column 1 the device this computer has, shown as "(none)" when empty. Column 1 cannot be edited.
QWidget* frmPreferences::buildPortsPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* note = new QLabel(PreferencesScreen::kPortsNote, page);
    note->setWordWrap(true);
    layout->addWidget(note);
    // The extra notice appears only when PreferencesScreen reports that the ports are overridden.
    if (PreferencesScreen::portsOverridden()) {
        auto* overridden = new QLabel(PreferencesScreen::kPortsOverridden, page);
        overridden->setObjectName("portsOverridden");
        overridden->setWordWrap(true);
        layout->addWidget(overridden);
    }
    const std::vector<PortRow> rows = logic_.portRows();
    auto* table = new QTableWidget(static_cast<int>(rows.size()), 2, page);
    table->setObjectName("ports");
    table->setHorizontalHeaderLabels({"Device", "This Computer's Port"});
    for (int r = 0; r < table->rowCount(); ++r) {
        const PortRow& row = rows[static_cast<std::size_t>(r)];
        table->setVerticalHeaderItem(r,
                                     new QTableWidgetItem(QString("Com Port %1").arg(row.number)));
        table->setItem(r, 0, new QTableWidgetItem(q(row.setting)));
        auto* machine =
            new QTableWidgetItem(q(row.machineDevice.empty() ? "(none)" : row.machineDevice));
        machine->setFlags(machine->flags() & ~Qt::ItemIsEditable);
        table->setItem(r, 1, machine);
    }
    // Room for a typical device path before the user types one.
    table->resizeColumnsToContents();
    // Column 0 is at least as wide as a sample device path, even when every setting is short.
    table->setColumnWidth(0, std::max(table->columnWidth(0),
                                      table->fontMetrics().horizontalAdvance("/dev/ttyUSB00  ")));
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(table, &QTableWidget::itemChanged, this, [this, table](QTableWidgetItem* item) {
        // Changes to the read-only device column are ignored.
        if (item->column() != 0) return;
        // Table row r stands for port r + kFirstPortNumber. For example, row 2 is the third port
        // from kFirstPortNumber.
        const int number = item->row() + kFirstPortNumber;
        logic_.setPortSetting(number, item->text().toStdString());
        // The cell shows what was kept: "default" for an emptied one, the old text for a refusal.
        const QString kept = q(logic_.portRows()[static_cast<std::size_t>(item->row())].setting);
        if (item->text() != kept) {
            // Signals are blocked so that putting back the kept text does not run this handler
            // again.
            const QSignalBlocker quiet(table);
            item->setText(kept);
        }
    });
    layout->addWidget(table, 1);
    return page;
}

// Makes a combo box for one entry, selected at logic_.selection(). A selection outside the item
// range leaves the list blank (index -1). The handler is connected only after that, so the
// starting selection is not sent back to logic_.
QComboBox* frmPreferences::buildList(const PreferenceEntry& entry) {
    auto* list = new QComboBox;
    list->setObjectName(QString("list%1").arg(entry.position));
    list->setEditable(false);
    for (const auto& item : entry.items)
        list->addItem(q(item));
    int chosen = logic_.selection(entry.position);
    list->setCurrentIndex(chosen >= 0 && chosen < list->count() ? chosen : -1);
    int position = entry.position;
    connect(list, &QComboBox::currentIndexChanged, this, [this, position](int index) {
        // A cleared list (index -1) is not passed to select. For the FloppyDrive entry, the drive
        // folder field is redrawn when a refresh callback has been set by the time the list
        // changes.
        if (index >= 0) logic_.select(position, index);
        if (position == pref::FloppyDrive && driveFolderRefresh_) driveFolderRefresh_();
    });
    return list;
}

QWidget* frmPreferences::buildHeadingFrame() {
    auto* frame = new QGroupBox(PreferencesScreen::kHeadingFrame);
    auto* form = new QFormLayout(frame);
    // Builds two heading lines, each limited to kHeadingLength and written to logic_ on every
    // keystroke.
    for (int line = 0; line < 2; ++line) {
        auto* edit = textField(frame, QString("headingLine%1").arg(line), logic_.headingLine(line),
                               PreferencesScreen::kHeadingLength);
        connect(edit, &QLineEdit::textChanged, this, [this, line](const QString& text) {
            logic_.setHeadingLine(line, text.toStdString());
        });
        form->addRow(line == 0 ? "First" : "Second", edit);
    }
    auto* tip = new QLabel(PreferencesScreen::kHeadingTip, frame);
    tip->setWordWrap(true);
    form->addRow(tip);
    return frame;
}

QWidget* frmPreferences::buildSuspensionFrame() {
    auto* frame = new QGroupBox(PreferencesScreen::kSuspensionFrame);
    auto* form = new QFormLayout(frame);
    for (int which = 0; which < 2; ++which) {
        auto* edit = textField(frame, QString("suspensionPath%1").arg(which),
                               logic_.suspensionPath(which), PreferencesScreen::kPathLength);
        connect(edit, &QLineEdit::textChanged, this, [this, which](const QString& text) {
            logic_.setSuspensionPath(which, text.toStdString());
        });
        // Kept so that browse() can show a path that logic_.browse chose.
        pathEdits_[static_cast<std::size_t>(which)] = edit;
        auto* browseButton = new QPushButton("Browse", frame);
        browseButton->setObjectName(QString("browse%1").arg(which));
        connect(browseButton, &QPushButton::clicked, this, [this, which] { browse(which); });
        auto* row = new QHBoxLayout;
        row->addWidget(edit, 1);
        row->addWidget(browseButton);
        form->addRow(which == 0 ? "1st Program" : "2nd Program", row);
    }
    // Only entries whose frame caption equals kSuspensionFrame are put in this box.
    for (const auto& entry : logic_.entries())
        if (entry.frame == PreferencesScreen::kSuspensionFrame)
            form->addRow(q(entry.label), buildList(entry));
    return frame;
}

QLayout* frmPreferences::buildDriveFolderRow(QWidget* page) {
    auto* edit =
        textField(page, "driveFolder", logic_.driveFolder(), PreferencesScreen::kPathLength);
    edit->setPlaceholderText(QStringLiteral("removable media"));
    // textEdited fires only for typing. The refresh below can then set the text without writing it
    // back into logic_.
    connect(edit, &QLineEdit::textEdited, this,
            [this](const QString& text) { logic_.setDriveFolder(text.toStdString()); });
    // The folder shown follows the drive letter chosen in its list (see buildList).
    auto refresh = [this, edit] { edit->setText(q(logic_.driveFolder())); };
    // Stored for buildList, whose FloppyDrive handler calls it.
    driveFolderRefresh_ = refresh;
    auto* browseButton = new QPushButton("Browse", page);
    browseButton->setObjectName("browseDriveFolder");
    connect(browseButton, &QPushButton::clicked, this, [this, refresh] {
        // The field is redrawn only when logic_ reports that a folder was chosen.
        if (logic_.browseDriveFolder()) refresh();
    });
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(browseButton);
    return row;
}

QWidget* frmPreferences::buildTab(int tab) {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    // Tab 0 also carries the heading box, the customer word and the drive folder row, ahead of its
    // lists.
    if (tab == 0) {
        column->addWidget(buildHeadingFrame());
        auto* form = new QFormLayout;
        auto* customer = textField(page, "customerWord", logic_.customerWord(),
                                   PreferencesScreen::kCustomerLength);
        connect(customer, &QLineEdit::textChanged, this,
                [this](const QString& text) { logic_.setCustomerWord(text.toStdString()); });
        form->addRow(PreferencesScreen::kCustomerLabel, customer);
        form->addRow(PreferencesScreen::kDriveFolderLabel, buildDriveFolderRow(page));
        column->addLayout(form);
    }
    // The suspension tab holds only the suspension box, which gathers that tab's lists itself, so
    // the function returns early.
    if (tab == logic_.suspensionTab()) {
        column->addWidget(buildSuspensionFrame());
        column->addStretch();
        return page;
    }

    // Entries without a frame first, then one box per frame in the order met.
    auto* plain = new QFormLayout;
    std::vector<std::pair<std::string, QFormLayout*>> frames;
    for (const auto& entry : logic_.entries()) {
        if (entry.tab != tab) continue;
        QFormLayout* target = plain;
        if (!entry.frame.empty()) {
            target = nullptr;
            // Framed entries go into the box already made for their caption. A new box is added to
            // the column the first time a caption appears.
            for (auto& [caption, form] : frames)
                if (caption == entry.frame) target = form;
            if (target == nullptr) {
                auto* box = new QGroupBox(q(entry.frame));
                target = new QFormLayout(box);
                frames.emplace_back(entry.frame, target);
                column->addWidget(box);
            }
        }
        target->addRow(q(entry.label), buildList(entry));
    }
    // Index 2 on tab 0 places the unframed lists after the heading box and the customer form. On
    // other tabs index 0 places them above every box.
    column->insertLayout(tab == 0 ? 2 : 0, plain);
    column->addStretch();
    return page;
}

void frmPreferences::pressOk() {
    if (logic_.ok()) accept();
}

void frmPreferences::pressCancel() {
    logic_.cancel();
    reject();
}

void frmPreferences::browse(int which) {
    if (logic_.browse(which))
        pathEdits_[static_cast<std::size_t>(which)]->setText(q(logic_.suspensionPath(which)));
}

} // namespace kvl
