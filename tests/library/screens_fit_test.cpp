// Every library window, on a small screen at the scale factor the test runs with: the whole
// window on the screen, no button narrower than its text, no grid heading cut.

#include "library/library.hpp"
#include "library/screens/frmFilter.hpp"
#include "library/screens/frmHistory.hpp"
#include "library/screens/frmOpenTest.hpp"
#include "library/screens/frmPreferences.hpp"
#include "library/screens/frmSaveTest.hpp"

#include "support/examples.hpp"
#include "support/workspace_fixture.hpp"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace kvl {
namespace {

namespace fs = std::filesystem;

std::string text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

// A program folder with the supplied files, the examples opened so the history has rows.
struct Library : testing::WorkspaceFixture {
    Library() {
        fs::copy(KORVALOG_DATA_DIR, home.path(), fs::copy_options::recursive);
        dialogs.allowAny();
        for (const auto& entry : fs::directory_iterator(home.path() / "kvldata" / "EXAMPLES"))
            if (entry.path().extension() == ".CFG") openTestFile(ws, entry.path().string(), "x");
    }
};

TEST(LibraryViews, FitASmallScreenWhole) {
    Library f;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(QSize(800, 500), available.size()) << "the test's screen";

    struct Case {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> make;
    };
    const Case cases[] = {
        {"frmOpenTest", [&] { return std::make_unique<frmOpenTest>(f.ws); }},
        {"frmSaveTest", [&] { return std::make_unique<frmSaveTest>(f.ws, ConfigKind::Test); }},
        {"frmHistory",
         [&] { return std::make_unique<frmHistory>(f.ws, HistoryScreen::Purpose::Graph, "Main"); }},
        {"frmFilter", [&] { return std::make_unique<frmFilter>(f.ws); }},
        {"frmPreferences", [&] { return std::make_unique<frmPreferences>(f.ws); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> window = c.make();
        window->show();
        QApplication::processEvents();
        EXPECT_TRUE(available.contains(window->frameGeometry())) << text(window->frameGeometry());
        EXPECT_GE(window->width(), window->fontMetrics().horizontalAdvance(window->windowTitle()));
        for (QPushButton* button : window->findChildren<QPushButton*>()) {
            if (!button->isVisibleTo(window.get())) continue;
            const QString caption = button->text();
            EXPECT_GE(button->width(), button->sizeHint().width()) << caption.toStdString();
            EXPECT_GE(button->height(), button->sizeHint().height()) << caption.toStdString();
            const QRect inWindow(button->mapTo(window.get(), QPoint(0, 0)), button->size());
            EXPECT_TRUE(window->rect().contains(inWindow))
                << caption.toStdString() << " at " << text(inWindow);
        }
        for (QTableWidget* grid : window->findChildren<QTableWidget*>()) {
            QHeaderView* header = grid->horizontalHeader();
            for (int column = 0; column < grid->columnCount(); ++column)
                EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column))
                    << grid->horizontalHeaderItem(column)->text().toStdString();
        }
        window->close();
    }
}

} // namespace
} // namespace kvl
