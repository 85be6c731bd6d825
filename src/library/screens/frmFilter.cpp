/*
 * Builds the filter dialog as a Qt front over a FilterScreen held in logic_: three condition rows,
 * a checkable customer list and a column of buttons. Each widget signal writes its change straight
 * into logic_, so logic_ holds the whole filter. The dialog reads back from it only to refill a
 * row's relation list and to enable that row's second value box. "Show" closes the dialog only
 * when logic_.show() succeeds, while "Turn Off Filtering" always closes it as accepted.
 */
#include "library/screens/frmFilter.hpp"

#include "platform/qt/buttons.hpp"

#include "library/workspace.hpp"
#include "platform/qt/qt_text.hpp"
#include "platform/qt/window_fit.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvl {
// Grid row 0 holds the headings, and condition row n uses grid row 2n for its join line and 2n+1
// for its fields. For example, condition 2 puts its join line at grid row 4 and its fields at grid
// row 5. Condition 0 has no join line, so its fields at grid row 1 sit directly under the
// headings.
frmFilter::frmFilter(Workspace& ws, QWidget* parent) : QDialog(parent), logic_(ws) {
    setWindowTitle(FilterScreen::kTitle);
    setObjectName("frmFilter");
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("This comment or spec", this), 0, 1);
    grid->addWidget(new QLabel("Has this relationship", this), 0, 2);
    grid->addWidget(new QLabel("To what I entered here", this), 0, 3);
    for (int row = 0; row < 3; ++row) {
        std::size_t r = static_cast<std::size_t>(row);
        if (row > 0) {
            include_[r] = new QCheckBox("Include this condition also", this);
            include_[r]->setObjectName(QString("include%1").arg(row));
            joins_[r] = new QComboBox(this);
            joins_[r]->setObjectName(QString("join%1").arg(row));
            joins_[r]->addItems({"And", "Or"});
            // The checkbox and the join list share this lambda, so logic_ always gets both values
            // together. Combo index 1 ("Or") maps to Join::Or and any other index maps to And.
            auto update = [this, row, r] {
                logic_.include(row, include_[r]->isChecked(),
                               joins_[r]->currentIndex() == 1 ? Join::Or : Join::And);
            };
            connect(include_[r], &QCheckBox::toggled, this, update);
            connect(joins_[r], &QComboBox::currentIndexChanged, this, update);
            auto* joinRow = new QHBoxLayout;
            joinRow->addWidget(joins_[r]);
            joinRow->addWidget(include_[r]);
            joinRow->addStretch();
            grid->addLayout(joinRow, 2 * row, 1, 1, 3);
        }
        // The field list is kept only by its signal handler. Its item order follows
        // FilterScreen::fields(), so the combo index is passed to logic_ as the field index.
        auto* field = new QComboBox(this);
        field->setObjectName(QString("field%1").arg(row));
        for (const auto& f : FilterScreen::fields())
            field->addItem(q(f.label));
        relations_[r] = new QComboBox(this);
        relations_[r]->setObjectName(QString("relation%1").arg(row));
        first_[r] = new QLineEdit(this);
        first_[r]->setObjectName(QString("value%1").arg(row));
        second_[r] = new QLineEdit(this);
        second_[r]->setObjectName(QString("secondValue%1").arg(row));
        // chooseField must run before fillRelations, because fillRelations reads the field back
        // through logic_.fieldOf(row).
        connect(field, &QComboBox::currentIndexChanged, this, [this, row](int index) {
            logic_.chooseField(row, index);
            fillRelations(row);
        });
        connect(relations_[r], &QComboBox::currentIndexChanged, this, [this, row, r](int index) {
            logic_.chooseRelation(row, index);
            // Only some relations take a second value, so the second box is enabled only for
            // those.
            second_[r]->setEnabled(logic_.takesSecondValue(row));
        });
        // Either line edit sends both texts, so logic_ never holds a half-updated pair.
        auto values = [this, row, r] {
            logic_.setValues(row, first_[r]->text().toStdString(),
                             second_[r]->text().toStdString());
        };
        connect(first_[r], &QLineEdit::textChanged, this, values);
        connect(second_[r], &QLineEdit::textChanged, this, values);
        auto* entered = new QHBoxLayout;
        entered->addWidget(first_[r]);
        entered->addWidget(new QLabel("And", this));
        entered->addWidget(second_[r]);
        grid->addWidget(new QLabel(QString::number(row + 1), this), 2 * row + 1, 0);
        grid->addWidget(field, 2 * row + 1, 1);
        grid->addWidget(relations_[r], 2 * row + 1, 2);
        grid->addLayout(entered, 2 * row + 1, 3);
        // Fills the relation list for the row's starting field. Signals are blocked inside, so
        // this does not call chooseRelation.
        fillRelations(row);
    }

    searchAll_ = new QCheckBox("Search All Customers", this);
    searchAll_->setObjectName("searchAll");
    connect(searchAll_, &QCheckBox::toggled, this, [this](bool on) { logic_.searchAll = on; });
    customers_ = new QListWidget(this);
    customers_->setObjectName("customers");
    // Items are added in the order of logic_.customers(), so list row i stands for
    // logic_.chosen[i].
    for (const auto& c : logic_.customers()) {
        auto* item = new QListWidgetItem(q(c), customers_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    connect(customers_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        int row = customers_->row(item);
        // Rows outside logic_.chosen are ignored rather than written out of bounds.
        if (row >= 0 && row < static_cast<int>(logic_.chosen.size()))
            logic_.chosen[static_cast<std::size_t>(row)] = item->checkState() == Qt::Checked;
    });
    // logic_ is updated once through selectAll, then the boxes are ticked with signals blocked.
    // This stops the itemChanged handler from writing each entry a second time.
    auto setAll = [this](bool on) {
        logic_.selectAll(on);
        QSignalBlocker block(customers_);
        for (int i = 0; i < customers_->count(); ++i)
            customers_->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    };

    auto* buttons = new QVBoxLayout;
    addButton(buttons, this, "show", "Show only files fitting these limits",
              [this] { pressShow(); });
    // Filtering is turned off and the dialog accepted without any check.
    addButton(buttons, this, "off", "Turn Off Filtering (show all files)", [this] {
        logic_.turnOff();
        accept();
    });
    addButton(buttons, this, "print", "Print list of all files fitting these limits",
              [this] { logic_.notYetAvailable(); });
    addButton(buttons, this, "cancel", "Cancel", [this] { reject(); });
    addButton(buttons, this, "help", "Help", [this] { logic_.help(); });
    addButton(buttons, this, "selectAll", "Select All", [setAll] { setAll(true); });
    addButton(buttons, this, "deselectAll", "De-select All", [setAll] { setAll(false); });

    auto* side = new QVBoxLayout;
    side->addWidget(searchAll_);
    side->addWidget(customers_, 1);
    auto* lower = new QHBoxLayout;
    lower->addLayout(side, 1);
    lower->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(lower, 1);
    fitToScreen(*this);
}

// Refills the relation list for the field logic_ currently has for this row. Signals are blocked,
// so clearing the list and showing index 0 never reach logic_.chooseRelation.
void frmFilter::fillRelations(int row) {
    std::size_t r = static_cast<std::size_t>(row);
    QSignalBlocker block(relations_[r]);
    relations_[r]->clear();
    int field = logic_.fieldOf(row);
    // The field's condition kind picks which relation texts FilterScreen::relations() offers.
    FieldKind kind = FilterScreen::fields()[static_cast<std::size_t>(field)].condition.kind;
    for (const auto& text : FilterScreen::relations(kind))
        relations_[r]->addItem(q(text));
    relations_[r]->setCurrentIndex(0);
    second_[r]->setEnabled(logic_.takesSecondValue(row));
}

// When show() returns false the dialog stays open so the conditions can be corrected.
void frmFilter::pressShow() {
    if (logic_.show()) accept();
}

} // namespace kvl
