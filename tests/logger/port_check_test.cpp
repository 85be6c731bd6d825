// The "Checking Com Port" checks: the port search and the paper-clip loopback.

#include "logger/port_check.hpp"

#include "platform/memory_serial_port.hpp"
#include "support/link_fixture.hpp"

#include <gtest/gtest.h>

#include <set>

namespace kvl {
namespace {

using testing::LinkFixture;

// Every port from kFirstPortNumber to kLastPortNumber refuses to open unless it is listed. The
// report then names only the ports that opened, each followed by a comma, and a list with port 3
// gets the modem note added.
TEST(FindPorts, ListsThePortsThatOpenAndWarnsOfComThree) {
    struct Case {
        std::set<int> opening;
        std::string report;
    };
    const std::string found = "These appear to be possible Com Ports on this computer.\n\n";
    const std::string modemNote = "\n\nNote that Com 3 is many times a modem port and may not be "
                                  "a good choice for connecting your data logger.";
    const Case cases[] = {
        {{1, 2}, found + "     1, 2,"},
        {{3, 12}, found + "     3, 12," + modemNote},
        {{13}, found + "    "}, // beyond the search
        {{}, found + "    "},
    };
    for (const Case& c : cases) {
        MemorySerialPair pair;
        for (int n = kFirstPortNumber; n <= kLastPortNumber; ++n)
            if (!c.opening.count(n)) pair.host().refuseOpen(n, "no such port");
        NoEventPump pump;
        EXPECT_EQ(c.report, findPortsReport(pair.host(), pump));
        // The search leaves the port closed whatever it found.
        EXPECT_FALSE(pair.host().isOpen());
    }
}

TEST(Loopback, SaysWhatCameBackThroughTheClip) {
    const std::string alphabet = kLoopbackText;
    struct Case {
        const char* name;
        std::string atReply, alphabetReply;
        std::string verdict;
    };
    const std::string talking = "Com port is talking correctly";
    const std::string doubleCheck = "\n\nTo double check, remove the paper clip and repeat test to "
                                    "check to see that the Com Port no longer 'talks correctly'.";
    // Each case scripts what comes back after "AT\r" and after the alphabet. The report always
    // quotes the alphabet reply as it was received; only the verdict differs.
    const Case cases[] = {
        {"clip in", "AT\r", alphabet, talking + "." + doubleCheck},
        {"late carriage return", "AT", "\r" + alphabet,
         talking + " (but has a Carriage Return character at the start)." + doubleCheck},
        {"nothing", "", "", "Com port NOT responding.  Check paper clip, cable, etc. and repeat."},
        {"dropping", "AT\r", "abcdfghij", "Com port NOT talking correctly or dropping characters."},
    };
    for (const Case& c : cases) {
        LinkFixture f;
        // An empty reply is left unscripted, so the port stays silent for that send.
        if (!c.atReply.empty()) f.port.replyTo("AT\r", c.atReply);
        if (!c.alphabetReply.empty()) f.port.replyTo(alphabet, c.alphabetReply);
        const std::string report = loopbackReport(f.link, 2);
        EXPECT_EQ("Sent to Com 2\n\n      \"" + alphabet + "\"\n\nReceived from Com 2\n\n      \"" +
                      c.alphabetReply + "\"\n\n" + c.verdict,
                  report)
            << c.name;
        // Whatever the result, the last settings applied are 9600,N,8,1 and the port is closed
        // again.
        EXPECT_EQ("9600,N,8,1", f.port.settingsSet().back()) << c.name;
        EXPECT_FALSE(f.port.isOpen()) << c.name;
    }
}

TEST(Loopback, AModemAnswersAndIsNotUsed) {
    LinkFixture f;
    // An echo followed by OK marks a modem, and the report is then the modem sentence alone, with
    // no Sent or Received part.
    f.port.replyTo("AT\r", "AT\r\r\nOK\r\n");
    EXPECT_EQ("This port appears to be a Modem port and can not be used with this hardware.",
              loopbackReport(f.link, 1));
    EXPECT_EQ("AT\r", f.port.written()); // the alphabet is never sent to a modem
    EXPECT_FALSE(f.port.isOpen());
}

} // namespace
} // namespace kvl
