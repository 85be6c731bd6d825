/*
 * Tests of help paging within one topic and of the info-tip flag rules: 0 shows the tip, 1 is
 * closed for this run, 2 is closed for good. They run on a workspace fixture whose TEXT folder
 * holds the help pages.
 */
#include "app/help_window.hpp"

#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace kvl {
namespace {

// The topic has five pages, helppf0 to helppf4.
TEST(HelpWindow, NextAndPreviousStayWithinTheTopicsPages) {
    testing::WorkspaceFixture f;
    std::filesystem::create_directories(f.home.path() / "TEXT");
    for (int page = 0; page <= 4; ++page)
        testing::writeBytes(f.home.path() / "TEXT" / ("helppf" + std::to_string(page) + ".txt"),
                            "Preferences " + std::to_string(page) + "\r\nText\r\n");
    HelpWindow window(f.ws, help_topic::Preferences);
    EXPECT_EQ("Preferences 0", window.page().title);
    // Previous on page 0 stays on page 0.
    window.previous();
    EXPECT_EQ(0, window.pageNumber());
    EXPECT_EQ("Preferences 0", window.page().title);
    // Six presses of Next from page 0 stop at page 4, the last page.
    for (int i = 0; i < 6; ++i)
        window.next();
    EXPECT_EQ(4, window.pageNumber());
    EXPECT_EQ("Preferences 4", window.page().title);

    // A topic number with no pages gives an empty title and text, even after Next.
    HelpWindow unknown(f.ws, 12345);
    unknown.next();
    EXPECT_EQ("", unknown.page().title);
    EXPECT_EQ("", unknown.page().text);
}

} // namespace
} // namespace kvl

namespace kvl {
namespace {

TEST(InfoTip, ShownWhileZeroAndClosedForTheRunOrForGood) {
    testing::WorkspaceFixture f;
    InfoTip tip(f.ws, 3);
    EXPECT_TRUE(tip.shouldShow());
    // close(false) stores 1, which hides the tip until the next start.
    tip.close(false);
    EXPECT_EQ(1, f.ws.messageFlags[3]);
    EXPECT_FALSE(tip.shouldShow());
    restartSessionTips(f.ws); // the next start
    EXPECT_TRUE(tip.shouldShow());
    // close(true) stores 2, which survives restartSessionTips, so the tip stays hidden.
    tip.close(true);
    restartSessionTips(f.ws);
    EXPECT_EQ(2, f.ws.messageFlags[3]);
    EXPECT_FALSE(tip.shouldShow());
    f.dialogs.expect("This message will not display again until you restart the program");
    tip.help();
    // Position 40 has no flag: the tip never shows, and closing it writes nothing.
    InfoTip outside(f.ws, 40);
    EXPECT_FALSE(outside.shouldShow());
    outside.close(true); // no flag there: nothing written
}

} // namespace
} // namespace kvl
