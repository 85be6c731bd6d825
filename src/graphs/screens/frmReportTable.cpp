/*
 * Shows an OutputTable in a read-only table dialog. There is one column per values entry and
 * t.rowCount rows. The first column comes from xAt, and the others are values divided by their
 * multipliers, rounded to three decimals. The window is sized to the columns' total width and
 * thirty text lines, through fitToScreen.
 */
#include "graphs/screens/frmReportTable.hpp"

#include "base/text.hpp"
#include "platform/qt/buttons.hpp"
#include "platform/qt/qt_text.hpp"
#include "platform/qt/window_fit.hpp"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvl {
namespace {

constexpr double kNoReading = -99;
constexpr int kDecimals = 3;

// Joins label and unit: "Speed" and "km/h" give "Speed (km/h)". With an empty unit, the label
// stands alone.
QString heading(const OutputTable& t, std::size_t column) {
    const std::string& unit = t.unit[column];
    return q(unit.empty() ? t.label[column] : t.label[column] + " (" + unit + ")");
}

} // namespace

frmReportTable::frmReportTable(const OutputTable& t, const std::string& title, QWidget* parent)
    : QDialog(parent) {
    setObjectName("frmReportTable");
    setWindowTitle(q(title));
    setSizeGripEnabled(true);
    const int columns = static_cast<int>(t.values.size());
    auto* table = new QTableWidget(t.rowCount, columns, this);
    table->setObjectName("table");
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    QStringList headings;
    for (int c = 0; c < columns; ++c)
        headings << heading(t, static_cast<std::size_t>(c));
    table->setHorizontalHeaderLabels(headings);
    for (int r = 0; r < t.rowCount; ++r) {
        const auto row = static_cast<std::size_t>(r);
        // Column 0 is always the x value from xAt, so values[0] is not read here.
        auto* x = new QTableWidgetItem(q(roundedNumber(t.xAt(r), kDecimals)));
        x->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(r, 0, x);
        for (int c = 1; c < columns; ++c) {
            const auto k = static_cast<std::size_t>(c);
            // A column shorter than rowCount is padded with kNoReading, and any cell equal to
            // kNoReading is shown empty.
            const double v = row < t.values[k].size() ? t.values[k][row] : kNoReading;
            // The table holds the graph's display multipliers; a report reads in real units.
            const double m = k < t.multiplier.size() && t.multiplier[k] != 0 ? t.multiplier[k] : 1;
            auto* cell = new QTableWidgetItem(v == kNoReading ? QString()
                                                              : q(roundedNumber(v / m, kDecimals)));
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(r, c, cell);
        }
    }
    table->resizeColumnsToContents();
    table->resizeRowsToContents();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    addButton(buttons, this, "close", "Close", [this] { accept(); })->setDefault(true);
    auto* column = new QVBoxLayout(this);
    column->addWidget(table, 1);
    column->addLayout(buttons);

    // The width is the sum of all column widths plus the header, the frame and a margin, so every
    // column fits without scrolling where the screen allows.
    int width = table->verticalHeader()->width() + 4 * table->frameWidth() + 24;
    for (int c = 0; c < columns; ++c)
        width += table->columnWidth(c);
    fitToScreen(*this, {width, fontMetrics().height() * 30});
}

} // namespace kvl
