// The graph window, its format panel and the screens of the user's settings on a small screen, at
// the scale factor the test runs with: the whole window on the screen and no button narrower than
// its text.

#include "graphs/screens/frmGraph.hpp"
#include "graphs/screens/frmGraphColors.hpp"
#include "graphs/screens/frmGraphComments.hpp"
#include "graphs/screens/frmGraphFormats.hpp"
#include "graphs/screens/frmGraphScales.hpp"
#include "graphs/screens/frmGraphTitles.hpp"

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

    GraphScalesScreen scales = window.logic().scalesScreen();
    frmGraphScales scalesScreen(scales, &window);
    scalesScreen.show();
    testing::expectFitsScreen(scalesScreen);
    frmGraphColors colours(f.ws, view.back, &window);
    colours.show();
    testing::expectFitsScreen(colours);
    GraphTitlesScreen titles = window.logic().titlesScreen({});
    frmGraphTitles titlesScreen(titles, {}, &window);
    titlesScreen.show();
    testing::expectFitsScreen(titlesScreen);
    GraphCommentsScreen comments = window.logic().commentsScreen();
    frmGraphComments commentsScreen(comments, {}, &window);
    commentsScreen.show();
    testing::expectFitsScreen(commentsScreen);
}

} // namespace
} // namespace kvl
