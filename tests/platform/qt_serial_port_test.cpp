/*
 * Tests QtSerialPort against a pseudo-terminal whose far end the test reads, writes, inspects and
 * hangs up. The fixture sets things up in the order the port needs: the device is assigned to a
 * table number, the port is built on that table, then the number is selected, line settings are
 * applied, and the port is opened. The tests check raw byte transfer, read-length limits, bounded
 * waits, settings changes while open, the behaviour of a closed or hung-up port, and the text of
 * open failures.
 */
#include "platform/qt/qt_serial_port.hpp"

#include "support/pseudo_terminal.hpp"

#include <gtest/gtest.h>

#include <termios.h>

namespace kvl {
namespace {

// All 256 values, including NUL and control bytes, pass through unchanged only if the line does no
// translation.
std::string allByteValues() {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

// Port 3 of the table is the pseudo-terminal, opened as the link opens a logger's port.
struct OverPseudoTerminal : ::testing::Test {
    void SetUp() override {
        // A failed ASSERT in SetUp stops the test before any of the steps below it run.
        ASSERT_TRUE(far.ok()) << "no pseudo-terminal";
        ASSERT_TRUE(table.assign(3, far.devicePath()));
        port = std::make_unique<QtSerialPort>(table);
        ASSERT_TRUE(port->selectPort(3));
        ASSERT_TRUE(port->setSettings("9600,N,8,1"));
        ASSERT_TRUE(port->open()) << port->openError();
    }
    // Waits on the port's readiness, a bounded number of times, until `count` bytes wait.
    bool awaitBytes(int count) {
        // The loop makes at most 100 waits of 100 ms each, so a stalled port fails after about ten
        // seconds instead of hanging the run.
        for (int tries = 0; tries < 100 && port->bytesWaiting() < count; ++tries)
            port->waitForBytes(100);
        return port->bytesWaiting() >= count;
    }
    termios farSettings() {
        termios settings{};
        // The settings the port applied are read back through the far end's master descriptor.
        EXPECT_EQ(0, ::tcgetattr(far.masterFd(), &settings));
        return settings;
    }

    testing::PseudoTerminal far;
    PortTable table;
    std::unique_ptr<QtSerialPort> port;
};

TEST_F(OverPseudoTerminal, CarriesEveryByteValueBothWays) {
    ASSERT_TRUE(port->write(allByteValues()));
    EXPECT_EQ(allByteValues(), far.read(256));

    far.write(allByteValues());
    ASSERT_TRUE(awaitBytes(256));
    EXPECT_EQ(256, port->bytesWaiting());
    EXPECT_EQ(allByteValues(), port->read());
    EXPECT_EQ(0, port->bytesWaiting());
    // With nothing waiting, read returns at once with an empty string.
    EXPECT_EQ("", port->read()) << "a read never blocks";
}

// After a 3-byte read, 4 of the 7 bytes remain. A read length of 0 lifts the limit, so the last
// read takes the remaining "efg".
TEST_F(OverPseudoTerminal, ReadsAtMostTheReadLength) {
    far.write("abcdefg");
    ASSERT_TRUE(awaitBytes(7));
    port->setReadLength(3);
    EXPECT_EQ("abc", port->read());
    EXPECT_EQ(4, port->bytesWaiting());
    port->setReadLength(1);
    EXPECT_EQ("d", port->read());
    port->setReadLength(0);
    EXPECT_EQ("efg", port->read());
}

TEST_F(OverPseudoTerminal, WaitsUntilBytesComeOrTheBoundPasses) {
    EXPECT_FALSE(port->waitForBytes(0));
    EXPECT_FALSE(port->waitForBytes(50));
    far.write("x");
    EXPECT_TRUE(port->waitForBytes(10000));
    EXPECT_TRUE(port->waitForBytes(0)) << "bytes already waiting";
    EXPECT_EQ("x", port->read());
}

TEST_F(OverPseudoTerminal, AppliesTheLineSettingsAtOnce) {
    termios opened = farSettings();
    // "9600,N,8,1" should appear at the far end as 9600 baud, 8 data bits, no parity, and CSTOPB
    // clear, which means one stop bit.
    EXPECT_EQ(B9600, ::cfgetospeed(&opened));
    EXPECT_EQ(CS8, opened.c_cflag & CSIZE);
    EXPECT_EQ(0u, opened.c_cflag & (PARENB | CSTOPB));

    ASSERT_TRUE(port->setSettings("38400,N,8,1"));
    EXPECT_EQ(B38400, ::cfgetospeed(&(opened = farSettings())));
    // A pseudo-terminal keeps 8 data bits without parity whatever it is told, so only the speed
    // and the stop bits show a change here.
    ASSERT_TRUE(port->setSettings("2400,N,8,2"));
    termios changed = farSettings();
    EXPECT_EQ(B2400, ::cfgetospeed(&changed));
    EXPECT_EQ(CSTOPB, changed.c_cflag & CSTOPB);
    // A text with three fields is refused, as parseLineSettings refuses it.
    EXPECT_FALSE(port->setSettings("2400,N,8"));
}

TEST_F(OverPseudoTerminal, AClosedPortNeitherReadsNorWrites) {
    far.write("pending");
    ASSERT_TRUE(awaitBytes(7));
    // While the port is open, the selected number cannot be changed.
    EXPECT_FALSE(port->selectPort(4)) << "no port change while open";
    port->close();
    EXPECT_FALSE(port->isOpen());
    // The 7 pending bytes are no longer visible once the port is closed.
    EXPECT_EQ(0, port->bytesWaiting());
    EXPECT_EQ("", port->read());
    EXPECT_FALSE(port->write("x"));
    EXPECT_FALSE(port->waitForBytes(10));
    ASSERT_TRUE(port->open()) << "reopens: " << port->openError();
}

// After a hang-up, the bytes still pending may or may not arrive. Later waits and reads return
// nothing, and lostError names the device. Writing and closing afterwards must not crash.
TEST_F(OverPseudoTerminal, AFarEndThatHangsUpGivesEmptyReadsNotACrash) {
    far.write("last");
    ASSERT_TRUE(awaitBytes(4));
    far.hangUp();
    port->setReadLength(0);
    std::string rest = port->read();
    EXPECT_TRUE(rest == "last" || rest.empty()) << rest;
    EXPECT_FALSE(port->waitForBytes(50));
    EXPECT_EQ("", port->read());
    EXPECT_EQ(0, port->bytesWaiting());
    EXPECT_NE(std::string::npos, port->lostError().find(far.devicePath())) << port->lostError();
    port->write("anyone?");
    port->close();
    EXPECT_FALSE(port->isOpen());
}

// The fixture's port still holds the device, so this second open fails with the "in use" message.
TEST_F(OverPseudoTerminal, ASecondOpenOfTheSameDeviceSaysItIsInUse) {
    QtSerialPort second(table);
    ASSERT_TRUE(second.selectPort(3));
    EXPECT_FALSE(second.open());
    EXPECT_NE(std::string::npos, second.openError().find(far.devicePath()));
    EXPECT_NE(std::string::npos, second.openError().find("in use by another program"))
        << second.openError();
}

TEST(QtSerialPort, OpenFailuresNameThePortAndTheDevice) {
    PortTable table;
    ASSERT_TRUE(table.assign(2, "/dev/kvl-test-no-such-adapter"));
    QtSerialPort port(table);

    ASSERT_TRUE(port.selectPort(2));
    EXPECT_FALSE(port.open());
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(
        "The serial device /dev/kvl-test-no-such-adapter of Com Port 2 does not exist: is the "
        "adapter plugged in? Choose the port on the Preferences screen.",
        port.openError());

    // Port 5 was never assigned, so the open fails before any device is touched.
    ASSERT_TRUE(port.selectPort(5));
    EXPECT_FALSE(port.open());
    EXPECT_NE(std::string::npos, port.openError().find("Com Port 5 has no serial device"));
}

} // namespace
} // namespace kvl
