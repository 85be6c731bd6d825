// Every library window, on a small screen at the scale factor the test runs with: the whole
// window on the screen, no button narrower than its text, no grid heading cut.

#include "library/library.hpp"
#include "library/screens/frmFilter.hpp"
#include "library/screens/frmHistory.hpp"
#include "library/screens/frmOpenTest.hpp"
#include "library/screens/frmPreferences.hpp"
#include "library/screens/frmSaveTest.hpp"

#include "support/examples.hpp"
#include "support/window_fit_checks.hpp"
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

// A program folder with the supplied files, the examples opened so the history has rows.
struct Library : testing::WorkspaceFixture {
    // Copies the supplied data folder into the temporary home, then opens each .CFG in the
    // EXAMPLES folder so the history screens have rows to lay out. Dialogs are allowed before the
    // loop because opening the examples may show some.
    Library() {
        fs::copy(KORVALOG_DATA_DIR, home.path(), fs::copy_options::recursive);
        dialogs.allowAny();
        for (const auto& entry : fs::directory_iterator(home.path() / "kvldata" / "EXAMPLES"))
            if (entry.path().extension() == ".CFG") openTestFile(ws, entry.path().string(), "x");
    }
};

TEST(LibraryViews, FitASmallScreenWhole) {
    Library f;
    // The size checks only mean something on an 800x500 available area, so a screen of any other
    // size stops the test here.
    ASSERT_EQ(QSize(800, 500), QGuiApplication::primaryScreen()->availableGeometry().size())
        << "the test's screen";

    struct Case {
        const char* name;
        // A factory builds each window inside its own trace, and the window is destroyed at the
        // end of its iteration.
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
        // Lets the shown window finish its layout before any size is read.
        QApplication::processEvents();
        testing::expectFitsScreen(*window);
        // The title, measured in the window's own font, must fit within the window's width.
        EXPECT_GE(window->width(), window->fontMetrics().horizontalAdvance(window->windowTitle()));
        for (QTableWidget* grid : window->findChildren<QTableWidget*>()) {
            QHeaderView* header = grid->horizontalHeader();
            // Each column of each table child must be at least as wide as its header's size hint,
            // so no heading text is cut.
            for (int column = 0; column < grid->columnCount(); ++column)
                EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column))
                    << grid->horizontalHeaderItem(column)->text().toStdString();
        }
        window->close();
    }
}

} // namespace
} // namespace kvl
