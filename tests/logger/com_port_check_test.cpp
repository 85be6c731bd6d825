// The "Checking Com Port" screen's logic: its port list, the silent search, the loopback of the
// chosen port and the RPM watch with its time-out and cancel.

#include "logger/com_port_check.hpp"

#include "platform/memory_serial_port.hpp"
#include "support/link_fixture.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

using testing::LinkFixture;

// What the logger prints for its RPM test: a banner, then a row per reading of the four inputs,
// each ending TAB, CR, LF.
const std::string kBanner = "T R\r\nRPM test, Q to quit\r\n";
// Each row is 30 characters: two spaces, the four-character first reading, then three fixed
// readings, each followed by TAB, and finally CR LF. kBanner is 26 characters, so kBanner plus one
// row is 56.
std::string tachRow(const std::string& first) {
    return "  " + first + "\t  3400\t     0\t     0\t\r\n";
}
// Builds the text the check hands to its callback: the heading constant, then the row without its
// two leading spaces. This is the same as kTachHeading followed by tachLine's result for one row.
std::string shownRow(const std::string& first) {
    return std::string(ComPortCheck::kTachHeading) + first + "\t  3400\t     0\t     0\t\r\n";
}

// The list has one entry per number up to 20. Numbers with no device show "(none)". There are
// always two spaces before the number, so port 20 gets no less padding than port 1.
TEST(ComPortList, NamesEachNumbersDevice) {
    PortTable table;
    table.assign(1, "/dev/ttyUSB0");
    table.assign(20, "/dev/pts/7");
    const auto list = ComPortCheck::portList(table);
    ASSERT_EQ(20u, list.size());
    EXPECT_EQ("Com Port  1  (/dev/ttyUSB0)", list[0]);
    EXPECT_EQ("Com Port  2  (none)", list[1]);
    EXPECT_EQ("Com Port  20  (/dev/pts/7)", list[19]);
}

TEST(ComPortCheck, FindPortsShowsTheReportOrHandsItBackSilently) {
    // Both modes run the same search. Ports shows the report in a dialog and leaves the window
    // open. Silent shows nothing, closes the window and leaves the report in foundPorts().
    for (auto mode : {ComPortCheck::Mode::Ports, ComPortCheck::Mode::Silent}) {
        MemorySerialPair pair;
        // Every port except 2 refuses to open, so "     2," can only come from the report's entry
        // for port 2.
        for (int n = kFirstPortNumber; n <= kLastPortNumber; ++n)
            if (n != 2) pair.host().refuseOpen(n, "missing");
        LinkFixture f;
        SerialLink link(pair.host(), f.clock, f.pump, f.dialogs, f.flags, {});
        ComPortCheck check(link, f.pump, mode);
        const bool silent = mode == ComPortCheck::Mode::Silent;
        if (!silent) f.dialogs.expect("     2,");
        check.findPorts();
        EXPECT_EQ(silent, check.closed());
        EXPECT_NE(std::string::npos, check.foundPorts().find("     2,"));
        EXPECT_TRUE(f.dialogs.done());
    }
}

// The refusal text given for port 4 must come back unchanged as the dialog. Nothing is sent while
// the port is shut.
TEST(ComPortCheck, TestsTheChosenPortAndTellsWhyOneDoesNotOpen) {
    MemorySerialPair pair;
    pair.host().refuseOpen(4, "Com Port 4 (/dev/ttyUSB3) is missing.");
    LinkFixture f;
    SerialLink link(pair.host(), f.clock, f.pump, f.dialogs, f.flags, {});
    ComPortCheck check(link, f.pump, ComPortCheck::Mode::Ports);

    // Selection starts at port 1. A number outside the port range is ignored rather than clamped.
    check.selectPort(21); // not a port: the choice stays
    EXPECT_EQ(1, check.selectedPort());
    check.selectPort(4);
    f.dialogs.expectExactly("Com Port 4 (/dev/ttyUSB3) is missing.");
    check.testComPort();

    // A clip on the other end: everything sent comes straight back.
    pair.host().refuseOpen(4, "");
    // On each pump pass the device end writes back whatever it has read. The check therefore waits
    // across passes for its own bytes to return.
    f.pump.onPass = [&](int) { pair.device().write(pair.device().read()); };
    pair.device().open();
    f.dialogs.expect("Com port is talking correctly.");
    check.testComPort();
    EXPECT_TRUE(f.dialogs.done());
    // The last dialog shown holds the "talking correctly" verdict and begins with what was sent to
    // port 4.
    EXPECT_TRUE(f.dialogs.shown().back().text.starts_with("Sent to Com 4"));
    // The port is closed again after the test, whatever the verdict.
    EXPECT_FALSE(pair.host().isOpen());
}

// Both preferences are set to 1, and checkLinkChoices turns them into the link's choices. No
// device answers, so the verdict is "NOT responding". The settings and lines still show what was
// used.
TEST(ComPortCheck, RunsAtNineThousandSixHundredBaudWithTheIsolatorAsTheLoggerHasIt) {
    Preferences preferences;
    preferences.values[pref::QuellboxHighBaud] = 1;
    preferences.values[pref::OpticalIsolatorPower] = 1;
    const LinkChoices choices = checkLinkChoices(preferences);
    LinkFixture f(choices);
    ComPortCheck check(f.link, f.pump, ComPortCheck::Mode::Ports);
    f.dialogs.expect("NOT responding");
    check.testComPort();
    EXPECT_EQ("9600,N,8,1", f.port.settingsSet().back());
    EXPECT_TRUE(f.port.rts() && f.port.dtr());
}

// Pass 3 asks for a search and pass 4 for a second test while the first test is still waiting.
// Neither may open the port again or show anything. Pass 5 cancels, which closes the window and
// the port.
TEST(ComPortCheck, ButtonsPressedWhileACheckWaitsAreIgnoredAndCancelEndsIt) {
    LinkFixture f;
    ComPortCheck check(f.link, f.pump, ComPortCheck::Mode::Ports);
    f.pump.onPass = [&](int pass) {
        if (pass == 3) check.findPorts();
        if (pass == 4) check.testComPort();
        if (pass == 5) check.cancel();
    };
    check.testComPort(); // no verdict for a closed window
    EXPECT_TRUE(f.dialogs.shown().empty());
    EXPECT_EQ(1, f.port.opens());
    EXPECT_TRUE(check.closed());
    EXPECT_FALSE(f.port.isOpen());
}

// The kBanner + row case is 56 characters; cut to 50, the row loses its closing characters and no
// line is returned. In the third case the first row fills characters 1 to 30, so the line returned
// is the second row.
TEST(TachLine, IsFoundFromTheThirtiethCharacterOn) {
    const std::string row = tachRow("1200");
    struct Case {
        const char* name;
        std::string collected, line;
    };
    // In the last case the row uses spaces where the others have TAB, so its CR follows a space,
    // not a TAB, and nothing is found.
    const Case cases[] = {
        {"banner and a row", kBanner + row, row.substr(2)},
        {"fifty characters are not enough", (kBanner + row).substr(0, 50), ""},
        // A row ending before the 30th character is passed over for the next one.
        {"early row skipped", row + tachRow("1300") + tachRow("1400"), tachRow("1300").substr(2)},
        {"CR without TAB", kBanner + "  1200   3400     0     0  \r\n" + std::string(20, ' '), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.line, tachLine(c.collected)) << c.name;
}

// The fourth constructor argument is the port used for the watch, here 3. The check expects the
// DEBUG prompt reply before it sends "T R".
TEST(ComPortCheck, RpmWatchShowsTachLinesUntilCancelled) {
    LinkFixture f;
    ComPortCheck check(f.link, f.pump, ComPortCheck::Mode::Rpm, 3);
    f.port.replyTo("DEBUG\r", "DEBUG\r\n>");
    // The reply to "T R" arrives in three chunks of 56, 30 and 30 characters, so each chunk
    // completes exactly one row.
    f.port.replyTo("T R\r", kBanner + tachRow("1200") + tachRow("1300") + tachRow("1400"),
                   {kBanner.size() + 30, 30, 30});
    f.dialogs.expectExactly(ComPortCheck::kCyclePower);
    std::vector<std::string> shown;
    check.checkRpms([&](const std::string& line) {
        shown.push_back(line);
        // Cancelling from inside the callback ends the watch after its second line. This still
        // sends Q and closes the port.
        if (shown.size() == 2) check.cancel();
    });
    // After a line the collecting starts anew, so the row right behind it is too early to count.
    EXPECT_EQ((std::vector<std::string>{shownRow("1200"), shownRow("1400")}), shown);
    // Q\r is written only on cancel, after the DEBUG and T R commands.
    EXPECT_EQ("DEBUG\rT R\rQ\r", f.port.written());
    EXPECT_EQ(3, f.port.selectedPort());
    EXPECT_EQ("9600,N,8,1", f.port.settingsSet().back());
    EXPECT_FALSE(f.port.isOpen());
    EXPECT_FALSE(check.rpmCheckRunning());
    EXPECT_TRUE(check.closed());
    EXPECT_TRUE(f.dialogs.done());
}

// The first "T R" reply holds no tach row, so the watch times out. The dialog shows everything
// collected so far. The watch then reopens the port and repeats DEBUG and T R, which meets the
// second scripted reply.
TEST(ComPortCheck, RpmWatchStartsOverAfterATimeOut) {
    LinkFixture f;
    ComPortCheck check(f.link, f.pump, ComPortCheck::Mode::Rpm, 1);
    f.port.replyTo("T R\r", "T R\r\nno tach\r\n");
    f.port.replyTo("T R\r", kBanner + tachRow("1200"));
    f.dialogs.expectExactly(ComPortCheck::kCyclePower)
        .expectExactly("Timed Out, will try running again.\n\nT R\r\nno tach\r\n");
    int lines = 0;
    // checkRpms returns true because the watch did run, even though the first attempt timed out.
    EXPECT_TRUE(check.checkRpms([&](const std::string&) {
        ++lines;
        check.cancel();
    }));
    EXPECT_EQ(1, lines);
    // One open for each start: the first try and the one after the time-out.
    EXPECT_EQ(2, f.port.opens());
    EXPECT_EQ("DEBUG\rT R\rDEBUG\rT R\rQ\r", f.port.written());
    EXPECT_TRUE(f.dialogs.done());
}

// Pass 5 falls in the pause after DEBUG. Cancelling there means T R is never written, and Q\r
// still follows.
TEST(ComPortCheck, CancelDuringTheDebugPauseEndsTheWatch) {
    LinkFixture f;
    ComPortCheck check(f.link, f.pump, ComPortCheck::Mode::Rpm, 1);
    f.dialogs.expectExactly(ComPortCheck::kCyclePower);
    f.pump.onPass = [&](int pass) {
        if (pass == 5) check.cancel();
    };
    check.checkRpms([](const std::string&) { FAIL() << "no tach line was sent"; });
    EXPECT_EQ("DEBUG\rQ\r", f.port.written());
    EXPECT_FALSE(f.port.isOpen());
}

// Outside Rpm mode, checkRpms returns false at once and writes nothing. In Rpm mode, the
// power-cycle dialog comes first. When port 2 then fails to open, its refusal text is shown and
// the watch never starts.
TEST(ComPortCheck, RpmWatchOnlyInItsModeAndOnAPortThatOpens) {
    LinkFixture f;
    ComPortCheck ports(f.link, f.pump, ComPortCheck::Mode::Ports);
    EXPECT_FALSE(ports.checkRpms([](const std::string&) {}));
    EXPECT_EQ("", f.port.written());

    MemorySerialPair pair;
    pair.host().refuseOpen(2, "Com Port 2 (/dev/ttyS1) is busy.");
    SerialLink link(pair.host(), f.clock, f.pump, f.dialogs, f.flags, {});
    ComPortCheck rpm(link, f.pump, ComPortCheck::Mode::Rpm, 2);
    f.dialogs.expectExactly(ComPortCheck::kCyclePower)
        .expectExactly("Com Port 2 (/dev/ttyS1) is busy.");
    EXPECT_FALSE(rpm.checkRpms([](const std::string&) {}));
    EXPECT_FALSE(rpm.rpmCheckRunning());
    EXPECT_TRUE(f.dialogs.done());
}

} // namespace
} // namespace kvl
