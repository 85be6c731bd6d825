// The live readings' port search: retries, the move to the next port, giving up, and the
// reopening of a port a read found closed.

#include "logger/live_port_search.hpp"

#include "platform/memory_serial_port.hpp"
#include "support/link_fixture.hpp"

#include <gtest/gtest.h>

#include <set>

namespace kvl {
namespace {

using testing::LinkFixture;

// Keeps every status and help page in order, so each case can compare whole sequences.
struct RecordingView final : LiveSearchView {
    void showStatus(const std::string& text) override { statuses.push_back(text); }
    void showHelpPage(const std::string& topic) override { pages.push_back(topic); }
    std::vector<std::string> statuses, pages;
};

using Next = LivePortSearch::Next;

// The first two time-outs retry, each telling the logger to stop. The third moves to port 3 only
// when the setting's second field is set, under three readings have completed and no more than a
// minute has passed. Otherwise it stops and shows BOXERR. With a demo offered, the answer picks
// Simulate or Stop without a help page.
TEST(LivePortSearch, RetriesTwiceThenMovesOnOrGivesUp) {
    struct Case {
        const char* name;
        LiveSearchSetting setting;
        int readingsBefore;   // completed before the time-outs
        double secondsBefore; // since the search began
        Answer demoAnswer;    // when the demo question is asked
        Next third;           // what the third time-out leads to
        int portAfter;
        std::vector<std::string> pages;
    };
    const Case cases[] = {
        {"moves on", {2, true, false}, 0, 0, Answer::Ok, Next::Retry, 3, {}},
        {"two readings count as none", {2, true, false}, 2, 0, Answer::Ok, Next::Retry, 3, {}},
        {"no other ports", {2, false, false}, 0, 0, Answer::Ok, Next::Stop, 2, {"BOXERR"}},
        {"a minute gone", {2, true, false}, 0, 61, Answer::Ok, Next::Stop, 2, {"BOXERR"}},
        {"answered before", {2, true, false}, 3, 0, Answer::Ok, Next::Stop, 2, {"BOXERR"}},
        {"demo taken", {2, false, true}, 0, 0, Answer::Yes, Next::Simulate, 2, {}},
        {"demo refused", {2, false, true}, 0, 0, Answer::No, Next::Stop, 2, {}},
    };
    for (const Case& c : cases) {
        LinkFixture f;
        RecordingView view;
        LivePortSearch search(f.link, view, c.setting);
        // readingCompleted runs before the clock moves, so the elapsed time is measured from the
        // search's start.
        for (int i = 0; i < c.readingsBefore; ++i)
            search.readingCompleted();
        f.clock.advance(c.secondsBefore);
        EXPECT_EQ(Next::Retry, search.readingTimedOut()) << c.name;
        EXPECT_EQ(Next::Retry, search.readingTimedOut()) << c.name;
        // 144 is the byte written once for each of the two retried time-outs.
        EXPECT_EQ(testing::bytes({144, 144}), f.port.written())
            << c.name; // the logger told to stop twice
        // The demo question is expected only when offered. Any other dialog would leave
        // dialogs.done false.
        if (c.setting.offerDemo)
            f.dialogs.expectExactly(LivePortSearch::kDemoQuestion, c.demoAnswer,
                                    LivePortSearch::kDemoTitle);
        EXPECT_EQ(c.third, search.readingTimedOut()) << c.name;
        EXPECT_EQ(c.portAfter, search.port()) << c.name;
        // The time-out count restarts at zero after the third time-out, whichever outcome it led
        // to.
        EXPECT_EQ(0, search.timeOuts()) << c.name;
        EXPECT_EQ(c.pages, view.pages) << c.name;
        // The third status still names port 2: it is shown before the move.
        EXPECT_EQ((std::vector<std::string>{"Checking Com Port # 2 , Attempt # 1",
                                            "Checking Com Port # 2 , Attempt # 2",
                                            "Checking Com Port # 2 , Attempt # 3"}),
                  view.statuses)
            << c.name;
        // Only a move selects a new port on the link.
        if (c.third == Next::Retry) {
            EXPECT_EQ(3, f.port.selectedPort()) << c.name;
        }
        EXPECT_TRUE(f.dialogs.done()) << c.name;
    }
}

TEST(LivePortSearch, SimulatedReadingsNeedNoSearchAndTheBackgroundPollShowsNothing) {
    LinkFixture f;
    RecordingView view;
    LivePortSearch search(f.link, view, {});
    // Passing true returns Retry without posting any status.
    EXPECT_EQ(Next::Retry, search.readingTimedOut(true));
    EXPECT_TRUE(view.statuses.empty());
    f.flags.demoReadings = true;
    // With demo readings on, the next time-out simulates right away, and timeOuts then reads 1.
    EXPECT_EQ(Next::Simulate, search.readingTimedOut());
    EXPECT_EQ(1, search.timeOuts());
}

// An abort during a search that offers the demo shows BOXERR after the third time-out. No demo
// question is expected.
TEST(LivePortSearch, AnAbortedSearchShowsTheHelpPageInsteadOfTheDemo) {
    LinkFixture f;
    RecordingView view;
    LivePortSearch search(f.link, view, {1, false, true});
    f.flags.abortRequested = true;
    for (int i = 0; i < 3; ++i)
        search.readingTimedOut();
    EXPECT_EQ(std::vector<std::string>{"BOXERR"}, view.pages);
}

// Only ports listed in opening accept an open. reopenForReading returns the port it opened, or -1
// after showing its message. The setting's own port is tried first. With the second field set and
// no reading yet, the search wraps round to port 1 but tries only ports 1 to 4.
TEST(LivePortSearch, AClosedPortIsReopenedAndTheSearchEndsWithItsMessage) {
    struct Case {
        const char* name;
        LiveSearchSetting setting;
        std::set<int> opening;
        bool readBefore;
        int port;
        std::string message;
    };
    const Case cases[] = {
        {"its own port first", {2, true, false}, {1, 2}, false, 2, ""},
        {"round to port 1", {3, true, false}, {1}, false, 1, ""},
        {"none of 1 - 4", {3, true, false}, {5}, false, -1, LivePortSearch::kNotOnFirstFour},
        {"stays without auto check", {3, false, false}, {1}, false, -1, LivePortSearch::kLost},
        {"stays once read", {3, true, false}, {1}, true, -1, LivePortSearch::kLost},
    };
    for (const Case& c : cases) {
        LinkFixture f;
        MemorySerialPair pair;
        // Every port from first to last that is not listed refuses to open.
        for (int n = kFirstPortNumber; n <= kLastPortNumber; ++n)
            if (!c.opening.count(n)) pair.host().refuseOpen(n, "missing");
        // A separate link over the memory pair's host side shares the fixture's clock, pump,
        // dialogs and flags, so refused opens reach the search.
        SerialLink link(pair.host(), f.clock, f.pump, f.dialogs, f.flags, {});
        RecordingView view;
        LivePortSearch search(link, view, c.setting);
        if (c.readBefore) search.readingCompleted();
        if (!c.message.empty()) f.dialogs.expectExactly(c.message);
        EXPECT_EQ(c.port, search.reopenForReading()) << c.name;
        // The host port ends up open exactly when a port number came back.
        EXPECT_EQ(c.port > 0, pair.host().isOpen()) << c.name;
        EXPECT_TRUE(f.dialogs.done()) << c.name;
    }
}

} // namespace
} // namespace kvl
