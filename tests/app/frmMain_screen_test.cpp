// The main window on a small screen, in each application type, with an example test open.

#include "app/program.hpp"
#include "app/screens/frmMain.hpp"

#include "support/examples.hpp"
#include "support/scripted_dialogs.hpp"
#include "support/temp_folder.hpp"
#include "support/window_fit_checks.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace kvl {
namespace {

// For each example type, starts the main window from a home that holds only the copied example
// under kvldata/EXAMPLES, then checks the layout.
TEST(frmMainOnASmallScreen, FitsTheScreenWithEveryButtonWholeAndTheSummaryGetsTheRoom) {
    for (const testing::TypedExample& c : testing::kExampleOfEachType) {
        SCOPED_TRACE(c.name);
        testing::TempFolder home;
        const auto examples = home.path() / "kvldata" / "EXAMPLES";
        std::filesystem::create_directories(examples);
        testing::copyExample(examples, c.name);
        testing::ScriptedDialogs dialogs;
        NoEventPump pump;
        auto clock = makeSystemClock();
        Program program(c.type, home.path(), dialogs, pump, *clock);
        frmMain window(program);
        window.setAskOnClose(false);
        window.start();
        window.show();
        QApplication::processEvents();

        // The test screen must offer 800 by 500 pixels, the size the fit checks are meant for.
        EXPECT_EQ(QSize(800, 500), window.screen()->availableGeometry().size());
        testing::expectFitsScreen(window);
        auto* runs = window.findChild<QListWidget*>("runs");
        ASSERT_NE(nullptr, runs);
        ASSERT_GT(runs->count(), 0);
        // Every run line must end inside the list's viewport, so no line is cut off on the right.
        for (int i = 0; i < runs->count(); ++i)
            EXPECT_LE(runs->visualItemRect(runs->item(i)).right(), runs->viewport()->width())
                << runs->item(i)->text().toStdString();
        // No numbered test yet: the list is its count alone, and the summary has the room.
        auto* numbered = window.findChild<QTableWidget*>("numbered");
        ASSERT_NE(nullptr, numbered);
        EXPECT_FALSE(numbered->isVisible());
        auto* summary = window.findChild<QGroupBox*>("summaryPanel");
        auto* numberedPanel = window.findChild<QGroupBox*>("numberedPanel");
        // The numbered panel may stay visible showing its count alone. When it does, the summary
        // must be more than twice its height.
        if (numberedPanel->isVisible()) {
            EXPECT_GT(summary->height(), 2 * numberedPanel->height());
        }
        window.close();
    }
}

} // namespace
} // namespace kvl
