/*
 * Checks SerialLink's dealings with the port: opening with baud, buffer and line choices, request
 * and reply with stale input thrown away, flushing, stopping a data stream, leaving the text menu
 * and pausing. Every wait runs against the fixture's clock and pumps events on each pass. This
 * lets tests prove that a wait ends by time, even across midnight, or by a quiet line. They can
 * also raise an abort mid-wait and check the STOP byte and the confirming dialog.
 */
#include "logger/serial_link.hpp"

#include "support/link_fixture.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

using testing::bytes;
using testing::LinkFixture;

// A download applies the settings twice and sets both buffers to kDownloadBufferBytes; other uses
// apply them once and leave the buffers at 0. RTS and DTR follow the isolator choice, and 38400
// replaces 9600 only with high baud.
TEST(SerialLink, OpensThePortAsTheUseAndPreferencesSay) {
    struct Case {
        bool download, highBaud, isolator;
        std::vector<std::string> settings;
        int buffer; // 0: left as the platform has it
    };
    const Case cases[] = {
        {true, false, false, {"9600,N,8,1", "9600,N,8,1"}, kDownloadBufferBytes},
        {true, true, true, {"38400,N,8,1", "38400,N,8,1"}, kDownloadBufferBytes},
        {false, false, true, {"9600,N,8,1"}, 0},
        {false, true, false, {"38400,N,8,1"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "download " << c.download << " high " << c.highBaud
                                          << " isolator " << c.isolator);
        LinkFixture f({c.highBaud, c.isolator});
        EXPECT_TRUE(f.link.openLink(3, c.download));
        EXPECT_EQ(f.port.selectedPort(), 3);
        EXPECT_TRUE(f.port.isOpen());
        EXPECT_EQ(f.port.settingsSet(), c.settings);
        EXPECT_EQ(f.port.inputBufferSize(), c.buffer);
        EXPECT_EQ(f.port.outputBufferSize(), c.buffer);
        EXPECT_EQ(f.port.rts(), c.isolator);
        EXPECT_EQ(f.port.dtr(), c.isolator);
    }
}

// Only a stored 1 turns a choice on; 0 leaves it off.
TEST(SerialLink, TakesItsChoicesFromTheNoYesPreferences) {
    for (int baud : {0, 1})
        for (int isolator : {0, 1}) {
            Preferences preferences;
            preferences.values[pref::QuellboxHighBaud] = baud;
            preferences.values[pref::OpticalIsolatorPower] = isolator;
            const LinkChoices choices = linkChoicesOf(preferences);
            EXPECT_EQ(choices.highBaud, baud == 1);
            EXPECT_EQ(choices.isolatorPower, isolator == 1);
        }
}

// A port cannot be changed while it is open, so moving from port 1 to port 2 for a download takes
// a close and a second open, which opens() counts.
TEST(SerialLink, ReopensForADownloadAPortLeftOpen) {
    LinkFixture f;
    ASSERT_TRUE(f.link.openLink(1, false));
    EXPECT_TRUE(f.link.openLink(2, true));
    EXPECT_EQ(f.port.selectedPort(), 2);
    EXPECT_EQ(f.port.inputBufferSize(), kDownloadBufferBytes);
    EXPECT_TRUE(f.port.isOpen());
    EXPECT_EQ(f.port.opens(), 2);
}

TEST(SerialLink, RequestReplySendsTheCodeAfterDiscardingStaleBytes) {
    LinkFixture f;
    // The stale bytes are let in before the request, so a reply of "1234" shows they were thrown
    // away and not taken as the first four bytes.
    f.port.send("stale");
    f.port.waitForBytes(0);
    f.port.replyTo("T", "1234xyz", {1, 1, 1, 1});
    const Reply reply = f.link.requestReply('T', 4);
    EXPECT_FALSE(reply.aborted);
    EXPECT_EQ(reply.bytes, "1234");
    EXPECT_EQ(f.port.written(), "T");
}

TEST(SerialLink, RequestReplyGivesAShortReplyWhenTheTimeRunsOut) {
    // Half past midnight minus a little: the wrap ends the wait as surely as the two seconds.
    for (double start : {12 * 3600.0, 86400.0 - 0.5}) {
        SCOPED_TRACE(start);
        LinkFixture f({}, start);
        // Only two of the seven bytes asked for ever come. The wait keeps pumping events until
        // time runs out, then returns what it has, not marked aborted.
        f.port.replyTo("I", "ab");
        const Reply reply = f.link.requestReply('I', 7);
        EXPECT_FALSE(reply.aborted);
        EXPECT_EQ(reply.bytes, "ab");
        EXPECT_GT(f.pump.passes, 1);
    }
}

TEST(SerialLink, RequestReplyAsksBeforeItAborts) {
    for (bool stop : {true, false}) {
        SCOPED_TRACE(stop);
        LinkFixture f;
        // The abort flag is raised on the first pass, while the reply is still arriving. Yes
        // writes STOP after the request and marks the reply aborted; No clears the flag, and the
        // full reply is read.
        f.pump.onPass = [&](int pass) {
            if (pass == 1) f.flags.abortRequested = true;
        };
        f.dialogs.expectExactly("Stop downloading data ?", stop ? Answer::Yes : Answer::No,
                                "Abort Downloading ?");
        f.port.replyTo("I", "abcdefg", {3, 4});
        const Reply reply = f.link.requestReply('I', 7);
        EXPECT_EQ(reply.aborted, stop);
        EXPECT_EQ(f.flags.abortRequested, stop);
        if (stop) {
            EXPECT_EQ(f.port.written(), bytes({'I', link_byte::Stop}));
        } else {
            EXPECT_EQ(reply.bytes, "abcdefg");
            EXPECT_EQ(f.port.written(), "I");
        }
        EXPECT_TRUE(f.dialogs.done());
    }
}

TEST(SerialLink, FlushesWhatHasArrivedOrUntilTheLineIsQuiet) {
    const auto flushed = [](bool untilQuiet, std::size_t sent) {
        LinkFixture f;
        // 30 bytes arrive in three chunks of ten, and only one chunk is there when the flush
        // starts: a plain flush leaves 20, and a flush until quiet leaves none.
        f.port.send(std::string(sent, 'n'), std::vector<std::size_t>(sent / 10, 10));
        f.port.waitForBytes(0);
        f.link.flushInput(untilQuiet);
        return f.port.unread();
    };
    EXPECT_EQ(flushed(false, 30), 20u);
    EXPECT_EQ(flushed(true, 30), 0u);
    // An endless talker is cut off by the clock, not read for ever.
    EXPECT_GT(flushed(true, 1000000), 0u);
}

TEST(SerialLink, DemoReadingsEndTheWaitAtOnce) {
    LinkFixture f;
    f.flags.demoReadings = true;
    const double before = f.clock.secondsSinceMidnight();
    EXPECT_EQ(f.link.requestReply('I', 7).bytes, "");
    EXPECT_LT(f.clock.secondsSinceMidnight() - before, 0.1);
}

TEST(SerialLink, StopStreamingEndsWhenTheLoggerConfirms) {
    struct Case {
        const char* name;
        std::string stream;
        std::size_t leftUnread;
    };
    const std::string tail(50, 'x');
    // The logger confirms with a STOP straight after a SYN; a zero between them keeps the mark,
    // and any other byte drops it. Reading stops right there, so the 50-byte tail stays unread.
    const Case cases[] = {
        {"SYN then stop", bytes({'a', link_byte::Syn, link_byte::Stop}) + tail, tail.size()},
        {"stop without SYN does not count",
         bytes({link_byte::Stop, 'b', link_byte::Syn, 'c', link_byte::Stop, link_byte::Syn,
                link_byte::Stop}) +
             tail,
         tail.size()},
        {"a zero keeps the SYN mark", bytes({link_byte::Syn, 0, link_byte::Stop}) + tail,
         tail.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkFixture f;
        f.port.replyTo(bytes({link_byte::Stop}), c.stream, std::vector<std::size_t>(200, 1));
        f.link.stopStreaming();
        EXPECT_EQ(f.port.written(), bytes({link_byte::Stop}));
        EXPECT_EQ(f.port.unread(), c.leftUnread);
    }
}

TEST(SerialLink, StopStreamingIsBoundedWhenTheLoggerNeverConfirms) {
    {
        // With nothing arriving, ten empty reads end the wait well inside half a second.
        SCOPED_TRACE("quiet line: ten empty reads");
        LinkFixture f;
        const double before = f.clock.secondsSinceMidnight();
        f.link.stopStreaming();
        EXPECT_LT(f.clock.secondsSinceMidnight() - before, 0.5);
        EXPECT_GE(f.pump.passes, 10);
    }
    {
        // A line that never goes quiet is cut off by the clock after two to two and a half
        // seconds, with bytes still unread.
        SCOPED_TRACE("endless stream: the clock");
        LinkFixture f;
        f.port.send(std::string(100000, 'z'), std::vector<std::size_t>(100000, 1));
        const double before = f.clock.secondsSinceMidnight();
        f.link.stopStreaming();
        const double spent = f.clock.secondsSinceMidnight() - before;
        EXPECT_GE(spent, 2.0);
        EXPECT_LT(spent, 2.5);
        EXPECT_GT(f.port.unread(), 0u);
        EXPECT_GT(f.pump.passes, 100);
    }
}

TEST(SerialLink, QuitTextMenuSendsQTwiceAndDiscardsTheMenu) {
    LinkFixture f;
    f.port.send("old");
    f.port.waitForBytes(0);
    // Each Q\r gets its own reply, and the menu text and the earlier "old" bytes all end up
    // discarded.
    f.port.replyTo("Q\r", "Main #1..Main #2...>", {5, 5, 5, 5});
    f.port.replyTo("Q\r", "\r\n>", {1, 1, 1});
    f.link.quitTextMenu();
    EXPECT_EQ(f.port.written(), "Q\rQ\r");
    EXPECT_EQ(f.port.unread(), 0u);
}

TEST(SerialLink, PauseWithEventsKeepsTheInterfaceAlive) {
    LinkFixture f;
    const double before = f.clock.secondsSinceMidnight();
    // The pause lasts at least the time asked and pumps events many times on the way.
    f.link.pauseWithEvents(0.5);
    EXPECT_GE(f.clock.secondsSinceMidnight() - before, 0.5);
    EXPECT_GT(f.pump.passes, 10);
}

} // namespace
} // namespace kvl
