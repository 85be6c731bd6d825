// The graph window and its format panel on a small screen, at the scale factor the test runs
// with: the whole window on the screen and no button narrower than its text.

#include "graphs/screens/frmGraph.hpp"
#include "graphs/screens/frmGraphFormats.hpp"

#include "support/window_fit_checks.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

TEST(GraphWindowsOnASmallScreen, FitWithEveryButtonWhole) {
    testing::WorkspaceFixture f;
    f.dialogs.allowAny();
    GraphSettings settings;
    GraphViewSettings view;
    frmGraph window(f.ws, settings, view, {});
    window.show();
    testing::expectFitsScreen(window);

    frmGraphFormats panel(window.logic().formats(), &window);
    panel.show();
    testing::expectFitsScreen(panel);
}

} // namespace
} // namespace kvl
