/*
 * Tests the port table, which maps Com Port numbers 1 to 20 to serial device paths. The tests
 * cover parsing it from its "n=device;n=device" text and encoding it back, building a default
 * table from a list of devices and their stable by-id links, reading the machine's own table, and
 * overriding the default through KORVALOG_PORTS. An encoded table lists its entries by ascending
 * number, so parsing the encoding gives an equal table again.
 */
#include "platform/port_table.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kvl {
namespace {

TEST(PortTable, ParsesAndEncodesBackTheSameTable) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    // The second case shows that encoding sorts by number (3 before 20). The third shows that
    // blanks around numbers and paths are trimmed and that empty entries are skipped. An empty
    // text parses to an empty table rather than failing.
    for (const Case& c : {Case{"1=/dev/pts/7;2=/dev/ttyUSB0", "1=/dev/pts/7;2=/dev/ttyUSB0"},
                          Case{"20=/dev/ttyS1;3=/dev/ttyACM0", "3=/dev/ttyACM0;20=/dev/ttyS1"},
                          Case{" 4 = /dev/ttyS0 ; ;", "4=/dev/ttyS0"}, Case{"", ""}}) {
        SCOPED_TRACE(c.text);
        auto table = parsePortTable(c.text);
        ASSERT_TRUE(table.has_value());
        EXPECT_EQ(c.encoded, encodePortTable(*table));
        // Re-parsing the encoded text must give the same table, so encoding loses nothing that
        // parsing kept.
        EXPECT_EQ(table, parsePortTable(encodePortTable(*table)));
    }
    auto table = parsePortTable("1=/dev/pts/7;2=/dev/ttyUSB0");
    EXPECT_EQ("/dev/pts/7", table->deviceOf(1));
    EXPECT_EQ("/dev/ttyUSB0", table->deviceOf(2));
    // An unassigned number, and 0, which lies below the range, both give an empty path rather than
    // failing.
    EXPECT_EQ("", table->deviceOf(3));
    EXPECT_EQ("", table->deviceOf(0));
}

TEST(PortTable, RefusesNumbersOutsideTheRangeAndEmptyDevices) {
    // The refused texts cover numbers outside 1 to 20, an empty or blank device, a missing or
    // non-integer number, an entry without "=", a number given twice, and a trailing entry that
    // has no "=".
    for (const char* text :
         {"0=/dev/ttyS0", "21=/dev/ttyS0", "-1=/dev/ttyS0", "1=", "1= ", "=/dev/ttyS0",
          "x=/dev/ttyS0", "1/dev/ttyS0", "1=/dev/a;1=/dev/b", "1.5=/dev/ttyS0", "1=/dev/ttyS0;2"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parsePortTable(text).has_value());
    }
    PortTable table;
    // assign enforces the same rules as parsing, and a refused assign leaves the table unchanged,
    // as the check two lines down shows.
    EXPECT_FALSE(table.assign(21, "/dev/ttyS0"));
    EXPECT_FALSE(table.assign(1, ""));
    EXPECT_TRUE(table.entries().empty());
}

TEST(PortTable, NumbersAdaptersFirstThenBuiltInPortsInNumericOrder) {
    const std::string byId = "/dev/serial/by-id/";
    struct Case {
        const char* name;
        std::vector<std::string> devices;
        std::map<std::string, std::string> links;
        std::string expected;
    };
    // In the expected tables, ttyUSB devices come before ttyACM devices, which come before ttyS
    // devices, each in numeric order: ttyUSB11 comes after ttyUSB1 and ttyS10 after ttyS2. A by-id
    // link replaces the device it points at, and links are sorted by their own name. ttyACM0 has
    // no link, so it keeps its own path after the linked names.
    for (const Case& c : {
             Case{"numeric, not text, order",
                  {"/dev/ttyS10", "/dev/ttyS2", "/dev/ttyS0", "/dev/ttyACM0", "/dev/ttyUSB11",
                   "/dev/ttyUSB1"},
                  {},
                  "1=/dev/ttyUSB1;2=/dev/ttyUSB11;3=/dev/ttyACM0;4=/dev/ttyS0;5=/dev/ttyS2;"
                  "6=/dev/ttyS10"},
             Case{"a stable name stands for its device, sorted by name",
                  {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyS0", byId + "usb-Maker_B-if00",
                   byId + "usb-Maker_A-if00"},
                  {{byId + "usb-Maker_B-if00", "/dev/ttyUSB0"},
                   {byId + "usb-Maker_A-if00", "/dev/ttyUSB1"}},
                  "1=" + byId + "usb-Maker_A-if00;2=" + byId + "usb-Maker_B-if00;3=/dev/ttyS0"},
             Case{"a device without a stable name keeps its own",
                  {"/dev/ttyACM0", "/dev/ttyUSB0", byId + "usb-Maker_A-if00"},
                  {{byId + "usb-Maker_A-if00", "/dev/ttyUSB0"}},
                  "1=" + byId + "usb-Maker_A-if00;2=/dev/ttyACM0"},
             Case{"no serial device", {}, {}, ""},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, encodePortTable(defaultPortTable(c.devices, c.links)));
    }
}

TEST(PortTable, NumbersAtMostTwentyPorts) {
    std::vector<std::string> devices;
    // The devices are pushed from ttyS31 down to ttyS0, so the numeric sort must reverse them
    // before the table is cut at 20 entries, leaving ttyS0 as port 1 and ttyS19 as port 20.
    for (int i = 31; i >= 0; --i)
        devices.push_back("/dev/ttyS" + std::to_string(i));
    PortTable table = defaultPortTable(devices);
    EXPECT_EQ(20u, table.entries().size());
    EXPECT_EQ("/dev/ttyS0", table.deviceOf(1));
    EXPECT_EQ("/dev/ttyS19", table.deviceOf(20));
}

TEST(PortTable, TheMachinesTableHoldsOnlySerialDevices) {
    PortTable machine = machinePortTable();
    // The machine's real table may be empty, and the loop then checks nothing. Each entry it does
    // find must be either a by-id link or a tty device.
    for (const auto& [number, device] : machine.entries()) {
        SCOPED_TRACE(device);
        EXPECT_TRUE(device.starts_with("/dev/serial/by-id/") || device.starts_with("/dev/tty"));
    }
}

// Restores KORVALOG_PORTS as it was, so the tests leave the environment alone.
class PortsVariable : public ::testing::Test {
  protected:
    void SetUp() override {
        // A null result means the variable was unset, and saved_ then stays empty.
        if (const char* value = std::getenv("KORVALOG_PORTS")) saved_ = value;
    }
    void TearDown() override {
        // setenv's last argument, 1, overwrites whatever the test left behind. If the variable was
        // unset at the start, it is removed again.
        if (saved_)
            ::setenv("KORVALOG_PORTS", saved_->c_str(), 1);
        else
            ::unsetenv("KORVALOG_PORTS");
    }
    std::optional<std::string> saved_;
};

TEST_F(PortsVariable, OverridesTheDefaultTableWhenWellFormed) {
    PortTable machine = *parsePortTable("1=/dev/ttyS0;2=/dev/ttyS1");
    ::unsetenv("KORVALOG_PORTS");
    // With the variable unset, the given table comes back unchanged and without any notice.
    auto unset = portTableFromEnvironment(machine);
    EXPECT_EQ(machine, unset.value);
    EXPECT_TRUE(unset.notices.empty());

    ::setenv("KORVALOG_PORTS", "1=/dev/pts/7;2=/dev/ttyUSB0", 1);
    auto given = portTableFromEnvironment(machine);
    EXPECT_EQ("1=/dev/pts/7;2=/dev/ttyUSB0", encodePortTable(given.value));
    EXPECT_TRUE(given.notices.empty());

    ::setenv("KORVALOG_PORTS", "1=/dev/pts/7;25=/dev/ttyUSB0", 1);
    auto malformed = portTableFromEnvironment(machine);
    EXPECT_EQ(machine, malformed.value);
    ASSERT_EQ(1u, malformed.notices.size());
    EXPECT_NE(std::string::npos, malformed.notices[0].text.find("25=/dev/ttyUSB0"));
}

} // namespace
} // namespace kvl
