/*
 * Builds the Dyno Specs dialog over a DynoSpecsScreen and keeps its widgets in step with that
 * logic object. Every typed entry, combo choice and menu action is passed to logic_ and then
 * followed by refresh(), which rewrites the entries, combos, derived labels and checks from
 * logic_, so the screen shows what the logic kept rather than what was typed. The refreshing_ flag
 * makes handlers ignore the signals refresh() itself causes, and checking_ stops one edit from
 * being handled twice while a warning box is up. Closing first commits the entry that holds the
 * focus, then calls logic_.leave().
 */
#include "calc/screens/frmDynoSpecs.hpp"

#include "library/help_topics.hpp"
#include "platform/qt/qt_text.hpp"
#include "platform/qt/window_fit.hpp"

#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kvl {

frmDynoSpecs::frmDynoSpecs(Workspace& ws, DynoSpecsScreen::Redetermine redetermine, QWidget* parent)
    : QDialog(parent), ws_(ws), logic_(ws, std::move(redetermine)) {
    setWindowTitle("Dyno Specs");
    setObjectName("frmDynoSpecs");
    auto* layout = new QVBoxLayout(this);
    buildMenus(layout);
    using namespace dyno_spec;

    auto* top = new QFormLayout;
    top->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    dynoType_ = new QComboBox(this);
    dynoType_->setObjectName("dynoType");
    for (const std::string& name : DynoSpecsScreen::dynoTypeNames())
        dynoType_->addItem(q(name));
    // QComboBox::activated fires only on a user's choice, not on the setCurrentIndex calls in
    // refresh(), so this handler never echoes a refresh.
    connect(dynoType_, &QComboBox::activated, this, [this](int type) {
        logic_.setDynoType(type);
        refresh();
    });
    top->addRow("Dyno Type", dynoType_);
    // numberEntry both creates the edit and records it in entries_ under its spec number;
    // refresh(), typed() and entry() find it only through that map.
    top->addRow("Dyno Gear Ratio", numberEntry(GearRatio));
    top->addRow("# Main Wheels", numberEntry(MainWheels));
    layout->addLayout(top);

    auto* sections = new QGroupBox("Inertia Wheel Sections", this);
    auto* grid = new QGridLayout(sections);
    const char* headers[] = {"Section",  "Inner Dia, in", "Outer Dia, in",   "Width, in",
                             "Material", "Weight, lbs",   "Inertia, lb ft²", "% of Total"};
    for (int c = 0; c < 8; ++c)
        grid->addWidget(new QLabel(headers[c], sections), 0, c);
    // Row 0 holds the headers, so section k sits in grid row k + 1; k = 0 is labelled "1 main
    // (roll)", k = 3 just "4".
    for (int k = 0; k < SectionRows; ++k) {
        const int row = k + 1;
        // Sections 1 to 3 are the main wheel; section 1's outside is the roll the tire rides on.
        QString name = QString::number(k + 1);
        if (k < 3) name += " main";
        if (k == 0) name += " (roll)";
        grid->addWidget(new QLabel(name, sections), row, 0);
        // The specs of one column are numbered consecutively by section, so section k's inner
        // diameter is spec InnerDiameter + k, and likewise for the other columns.
        grid->addWidget(numberEntry(InnerDiameter + k), row, 1);
        grid->addWidget(numberEntry(OuterDiameter + k), row, 2);
        grid->addWidget(numberEntry(Width + k), row, 3);
        auto* material = new QComboBox(sections);
        material->setObjectName(QString("material%1").arg(k));
        for (const std::string& m : DynoSpecsScreen::materialNames())
            material->addItem(q(m));
        // k is captured by value so each material combo reports its own section to the logic.
        connect(material, &QComboBox::activated, this, [this, k](int m) {
            logic_.setMaterial(k, m);
            refresh();
        });
        materials_[k] = material;
        grid->addWidget(material, row, 4);
        grid->addWidget(numberEntry(Weight + k), row, 5);
        inertia_[k] = new QLabel(sections);
        share_[k] = new QLabel(sections);
        grid->addWidget(inertia_[k], row, 6);
        grid->addWidget(share_[k], row, 7);
    }
    total_ = new QLabel(sections);
    total_->setObjectName("totalInertia");
    // The total sits one row below the last section, its label under the weight column and its
    // value under the inertia column.
    grid->addWidget(new QLabel("Total Inertia", sections), SectionRows + 1, 5);
    grid->addWidget(total_, SectionRows + 1, 6);
    layout->addWidget(sections);

    limit_ = new QLabel(this);
    limit_->setObjectName("limit");
    layout->addWidget(limit_);

    auto* lower = new QHBoxLayout;
    auto* coast = new QGroupBox("Coastdown Losses", this);
    auto* coastGrid = new QGridLayout(coast);
    coastGrid->addWidget(new QLabel("RPM", coast), 0, 0);
    coastGrid->addWidget(new QLabel("Time, sec", coast), 0, 1);
    coastGrid->addWidget(new QLabel("HP Loss", coast), 0, 2);
    for (int i = 0; i < 3; ++i) {
        // Coastdown specs alternate RPM and time: row i uses CoastDown + 2i for RPM and CoastDown
        // + 2i + 1 for time, e.g. i = 1 gives CoastDown + 2 and CoastDown + 3.
        coastGrid->addWidget(numberEntry(CoastDown + 2 * i), i + 1, 0);
        coastGrid->addWidget(numberEntry(CoastDown + 2 * i + 1), i + 1, 1);
        hpLoss_[i] = new QLabel(coast);
        hpLoss_[i]->setObjectName(QString("hpLoss%1").arg(i));
        coastGrid->addWidget(hpLoss_[i], i + 1, 2);
    }
    lower->addWidget(coast, 1);
    auto* options = new QGroupBox("Test Options", this);
    auto* optionsColumn = new QVBoxLayout(options);
    engineInertia_ = new QCheckBox("Correct for Eng Inertia Effects", options);
    engineInertia_->setObjectName("engineInertia");
    engineInertia_->setToolTip("Adds the engine's crank and flywheel inertia, through the Dyno "
                               "Gear Ratio, to the dyno's when torque and HP are computed.");
    connect(engineInertia_, &QCheckBox::toggled, this, [this](bool on) {
        // refresh() calls setChecked, which emits toggled when the state changes; the guard keeps
        // that echo from being written back into the logic.
        if (!refreshing_) logic_.setEngineInertiaCorrection(on);
    });
    optionsColumn->addWidget(engineInertia_);
    optionsColumn->addStretch(1);
    lower->addWidget(options);
    layout->addLayout(lower);

    // refresh() indexes entries_, materials_ and the label arrays, so it may run only after every
    // widget above exists.
    refresh();
    // Runs after refresh(), so the dialog is sized with its texts filled in.
    fitToScreen(*this);
    // Told once, as the screen opens, how this test's dyno differs from the master.
    if (ws_.library.testOpen) logic_.compareWithMaster();
}

void frmDynoSpecs::buildMenus(QVBoxLayout* layout) {
    auto* menus = new QMenuBar(this);
    // Back goes through close(), so it reaches closeEvent and its leaving questions just as the
    // close box does.
    connect(menus->addAction("Back"), &QAction::triggered, this, [this] { close(); });
    QMenu* file = menus->addMenu("File");
    connect(file->addAction("Open Master Dyno Specs"), &QAction::triggered, this, [this] {
        // The screen is redrawn only when the logic reports the master specs were opened.
        if (logic_.openMasterDynoSpecs()) refresh();
    });
    connect(file->addAction("Save As Master Dyno Specs"), &QAction::triggered, this,
            [this] { logic_.saveAsMasterDynoSpecs(); });
    QMenu* torque = menus->addMenu("Torque Measurement");
    // An action group is exclusive by default, so only one torque method shows a check at a time.
    auto* group = new QActionGroup(this);
    for (const DynoSpecsScreen::TorqueChoice& choice : DynoSpecsScreen::torqueChoices()) {
        QAction* action = torque->addAction(choice.caption);
        action->setCheckable(true);
        group->addAction(action);
        // torqueActions_ maps each method back to its action, so refresh() can check the one the
        // logic holds.
        const int method = choice.method;
        connect(action, &QAction::triggered, this, [this, method] {
            logic_.setTorqueMethod(method);
            refresh(); // a refused change puts the check back
        });
        torqueActions_[method] = action;
    }
    connect(menus->addAction("More Info on RPM Limit"), &QAction::triggered, this,
            [this] { logic_.showRpmLimitInfo(); });
    connect(menus->addAction("Help"), &QAction::triggered, this,
            [this] { showHelpTopic(ws_, help_topic::DynoSpecs); });
    layout->setMenuBar(menus);
}

QLineEdit* frmDynoSpecs::numberEntry(int spec) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString("spec%1").arg(spec));
    // Room for the longest number an entry takes ("20000.00").
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance("0000000.00"));
    connect(edit, &QLineEdit::editingFinished, this, [this, spec] { typed(spec); });
    entries_[spec] = edit;
    return edit;
}

// Uses find so an unknown spec gives nullptr instead of inserting an empty slot, as entries_[spec]
// would.
QLineEdit* frmDynoSpecs::entry(int spec) const {
    auto it = entries_.find(spec);
    return it == entries_.end() ? nullptr : it->second;
}

void frmDynoSpecs::typed(int spec) {
    // The warning box takes the focus, which would finish the edit a second time.
    if (refreshing_ || checking_) return;
    // Held while setField may show its warning and while refresh() runs, so the focus change the
    // warning causes is ignored.
    checking_ = true;
    QLineEdit* edit = entries_[spec];
    // setField reports whether the text was kept; refresh() then shows the logic's value either
    // way.
    const bool kept = logic_.setField(spec, edit->text().toStdString());
    refresh();
    // A refused entry gets the focus back so it can be corrected at once.
    if (!kept) edit->setFocus();
    checking_ = false;
}

void frmDynoSpecs::refresh() {
    refreshing_ = true;
    using namespace dyno_spec;
    // Only entries whose text differs from the logic's field are rewritten, so unchanged entries
    // keep their cursor and selection.
    for (auto& [spec, edit] : entries_)
        if (edit->text().toStdString() != logic_.field(spec)) edit->setText(q(logic_.field(spec)));
    dynoType_->setCurrentIndex(logic_.dynoType());
    for (int k = 0; k < SectionRows; ++k) {
        const DynoSpecsScreen::SectionRow row = logic_.sectionRow(k);
        materials_[k]->setCurrentIndex(row.material);
        // The weight entry becomes read-only whenever the logic computes that section's weight.
        entries_[Weight + k]->setReadOnly(row.weightComputed);
        inertia_[k]->setText(q(row.inertia));
        share_[k]->setText(q(row.share));
    }
    total_->setText(q(logic_.totalInertiaText()));
    limit_->setText(q(logic_.limitText()));
    for (int i = 0; i < 3; ++i)
        hpLoss_[i]->setText(q(logic_.hpLossText(i)));
    for (auto& [method, action] : torqueActions_)
        action->setChecked(method == logic_.torqueMethod());
    engineInertia_->setChecked(logic_.engineInertiaCorrection());
    refreshing_ = false;
}

void frmDynoSpecs::closeEvent(QCloseEvent* event) {
    // An entry still being typed counts, as it would when its box lost the focus.
    if (auto* edit = qobject_cast<QLineEdit*>(focusWidget()))
        for (auto& [spec, e] : entries_)
            if (e == edit) typed(spec);
    // Runs after the focused entry was committed, so the leaving questions see its value.
    logic_.leave();
    event->accept();
}

} // namespace kvl
