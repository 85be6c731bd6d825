// The port table the program uses: the machine's ports, the user's own devices kept in the
// program folder, and KORVALOG_PORTS over both.

#include "library/port_settings.hpp"

#include "base/lines.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace kvl {
namespace {

// Builds a table by assigning each pair in turn, so expected tables can be written as literals and
// compared with ==.
PortTable table(std::initializer_list<std::pair<int, std::string>> entries) {
    PortTable t;
    for (const auto& [n, device] : entries)
        t.assign(n, device);
    return t;
}

class PortSettings : public ::testing::Test {
  protected:
    // KORVALOG_PORTS overrides the file, so it is saved and cleared before each test and put back,
    // or cleared again, afterwards; otherwise the host's setting would decide the results.
    void SetUp() override {
        if (const char* old = std::getenv("KORVALOG_PORTS")) old_ = old;
        ::unsetenv("KORVALOG_PORTS");
    }
    void TearDown() override {
        if (old_)
            ::setenv("KORVALOG_PORTS", old_->c_str(), 1);
        else
            ::unsetenv("KORVALOG_PORTS");
    }
    std::optional<std::string> old_;
    testing::WorkspaceFixture f;
    // Stands for the ports found on the machine, passed on each load as the base the user's
    // choices are laid over.
    const PortTable machine = table({{1, "/dev/ttyUSB0"}, {2, "/dev/ttyS0"}});
};

TEST_F(PortSettings, ChoicesAreWrittenReadBackAndLaidOverTheMachinesPorts) {
    ASSERT_TRUE(writePortChoices(f.ws, table({{2, "/dev/pts/9"}, {12, "/dev/ttyACM1"}})));
    std::string file;
    ASSERT_TRUE(readFileBytes((f.home.path() / kPortSettingsFile).string(), file));
    // One number=device line per choice, each ended by a bare newline, in the order given.
    EXPECT_EQ("2=/dev/pts/9\n12=/dev/ttyACM1\n", file);

    // An empty notice list means the file was accepted: port 2 is replaced, port 12 is added and
    // port 1 is kept from the machine.
    EXPECT_TRUE(loadPortTable(f.ws, machine).empty());
    EXPECT_EQ(table({{1, "/dev/ttyUSB0"}, {2, "/dev/pts/9"}, {12, "/dev/ttyACM1"}}), f.ws.ports);

    // No choices left: the machine's own again.
    ASSERT_TRUE(writePortChoices(f.ws, {}));
    loadPortTable(f.ws, machine);
    EXPECT_EQ(machine, f.ws.ports);
}

TEST_F(PortSettings, TheEnvironmentWinsOverTheFile) {
    ASSERT_TRUE(writePortChoices(f.ws, table({{1, "/dev/pts/9"}})));
    ::setenv("KORVALOG_PORTS", "3=/dev/pts/4", 1);
    // With the variable set, neither the file's port 1 nor the machine's ports remain, only port
    // 3.
    EXPECT_TRUE(loadPortTable(f.ws, machine).empty());
    EXPECT_EQ(table({{3, "/dev/pts/4"}}), f.ws.ports);
}

TEST_F(PortSettings, AFileThatIsNoTableIsToldAndNotHalfUsed) {
    // Port 25, port 1 given twice, and a line with no number each get the whole file refused, with
    // one notice naming the file and the machine's table left as it was.
    for (const char* text :
         {"1=/dev/pts/9\n25=/dev/ttyS0\n", "1=/dev/pts/9\r\n1=/dev/ttyS1\r\n", "/dev/ttyS0\n"}) {
        std::ofstream(f.home.path() / kPortSettingsFile, std::ios::binary) << text;
        const Notices told = loadPortTable(f.ws, machine);
        ASSERT_EQ(1u, told.size()) << text;
        EXPECT_NE(std::string::npos, told[0].text.find(kPortSettingsFile));
        EXPECT_EQ(machine, f.ws.ports) << text;
    }
    // Line ends of either kind read alike.
    std::ofstream(f.home.path() / kPortSettingsFile, std::ios::binary) << "2=/dev/pts/9\r\n";
    EXPECT_TRUE(loadPortTable(f.ws, machine).empty());
    EXPECT_EQ("/dev/pts/9", f.ws.ports.deviceOf(2));
}

} // namespace
} // namespace kvl
