/*
 * Checks MemorySerialPair, two linked in-memory ports where bytes written at one end wait to be
 * read at the other. The tests cover every byte value, the read-length cap, waiting, and closing.
 * They also cover the port number, buffer and settings rules, which refuse some changes while a
 * port is open.
 */
#include "platform/memory_serial_port.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

std::string allByteValues() {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

// Opens both ends before each test. host and device are declared after pair, so they bind to its
// ends once pair exists.
struct OpenPair : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(pair.host().open());
        ASSERT_TRUE(pair.device().open());
    }
    MemorySerialPair pair;
    MemorySerialPort& host = pair.host();
    MemorySerialPort& device = pair.device();
};

TEST_F(OpenPair, CarriesEveryByteValueBothWays) {
    EXPECT_TRUE(host.write(allByteValues()));
    // The device sends the upper 128 values and a zero, 129 bytes in all, to show that a zero byte
    // is carried and does not end the data.
    EXPECT_TRUE(device.write(allByteValues().substr(128) + '\0'));
    EXPECT_EQ(256, device.bytesWaiting());
    EXPECT_EQ(allByteValues(), device.read());
    EXPECT_EQ(allByteValues().substr(128) + '\0', host.read());
    EXPECT_EQ(0, host.bytesWaiting());
    EXPECT_EQ("", host.read());
}

// A read takes at most the read length and leaves the rest waiting; a length of 0 takes
// everything.
TEST_F(OpenPair, ReadsAtMostTheReadLength) {
    device.write("abcdefg");
    host.setReadLength(3);
    EXPECT_EQ("abc", host.read());
    EXPECT_EQ(4, host.bytesWaiting());
    host.setReadLength(1);
    EXPECT_EQ("d", host.read());
    host.setReadLength(10);
    EXPECT_EQ("efg", host.read());
    device.write("hij");
    host.setReadLength(0);
    EXPECT_EQ("hij", host.read());
}

TEST_F(OpenPair, WaitingOnlyLooksWhetherBytesHaveCome) {
    EXPECT_FALSE(host.waitForBytes(0));
    EXPECT_FALSE(host.waitForBytes(60000)); // returns at once: nothing can arrive meanwhile
    device.write("x");
    EXPECT_TRUE(host.waitForBytes(0));
    EXPECT_TRUE(host.waitForBytes(50));
    EXPECT_EQ("x", host.read());
}

// Closing drops what was waiting, and a closed end refuses writes. Bytes sent to a closed end are
// lost for good: after reopening, only later bytes arrive.
TEST_F(OpenPair, AClosedEndNeitherReadsNorWritesAndLosesWhatWaited) {
    device.write("before");
    host.close();
    EXPECT_FALSE(host.isOpen());
    EXPECT_EQ(0, host.bytesWaiting());
    EXPECT_EQ("", host.read());
    EXPECT_FALSE(host.waitForBytes(10));
    EXPECT_FALSE(host.write("lost"));
    EXPECT_EQ(0, device.bytesWaiting());

    device.write("nobody listens");
    ASSERT_TRUE(host.open());
    EXPECT_EQ(0, host.bytesWaiting());
    device.write("after");
    EXPECT_EQ("after", host.read());
}

// Port numbers run from 1 to 20, with 1 selected at the start, and settings need all four fields.
// Port and buffer choices are refused while the port is open, though settings still apply.
TEST(MemorySerialPort, KeepsPortAndBufferChoicesAsTheInterfaceSays) {
    MemorySerialPair pair;
    MemorySerialPort& port = pair.host();
    EXPECT_EQ(1, port.selectedPort());
    EXPECT_FALSE(port.selectPort(0));
    EXPECT_FALSE(port.selectPort(21));
    EXPECT_TRUE(port.selectPort(20));
    EXPECT_TRUE(port.setBufferSizes(4096, 4096));
    EXPECT_FALSE(port.setSettings("9600,N,8"));
    EXPECT_TRUE(port.setSettings("38400,N,8,1"));
    ASSERT_TRUE(port.open());
    EXPECT_EQ(38400, port.settings().baud);
    EXPECT_EQ(4096, port.inputBufferSize());
    EXPECT_FALSE(port.selectPort(2)) << "no port change while open";
    EXPECT_FALSE(port.setBufferSizes(1024, 1024)) << "no buffer change while open";
    EXPECT_EQ(20, port.selectedPort());
    EXPECT_EQ(4096, port.outputBufferSize());
    EXPECT_TRUE(port.setSettings("2400,N,8,1"));
    EXPECT_EQ(2400, port.settings().baud) << "applies at once to an open port";
    port.setRts(true);
    port.setDtr(true);
    port.clearParityReplace();
    EXPECT_TRUE(port.rts() && port.dtr() && port.parityReplaceCleared());
}

TEST(MemorySerialPort, ARefusedPortDoesNotOpenAndSaysWhy) {
    MemorySerialPair pair;
    MemorySerialPort& port = pair.host();
    // refuseOpen makes one port number fail to open with the given message, which openError
    // reports. Opening another port succeeds and clears the message.
    port.refuseOpen(2, "Com Port 2 is busy");
    ASSERT_TRUE(port.selectPort(2));
    EXPECT_FALSE(port.open());
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ("Com Port 2 is busy", port.openError());
    EXPECT_FALSE(port.write("x"));
    ASSERT_TRUE(port.selectPort(3));
    EXPECT_TRUE(port.open());
    EXPECT_EQ("", port.openError());
    port.close();
    port.refuseOpen(2, "");
    ASSERT_TRUE(port.selectPort(2));
    EXPECT_TRUE(port.open());
}

} // namespace
} // namespace kvl
