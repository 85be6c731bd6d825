/*
 * Tests the ports command, which reads its port table from the KORVALOG_PORTS variable. Each case
 * sets that variable through PortsVariable before it builds a WorkspaceFixture and calls
 * runPortsCommand, and the variable is put back when the case ends. The cases cover listing the
 * table as text and as JSON, a malformed table that is reported and then ignored, argument
 * combinations that are refused with status 2, and a port with no device that fails with status 1.
 */
#include "cli/ports_command.hpp"

#include "library/port_settings.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace kvl {
namespace {

// Sets KORVALOG_PORTS for one case and puts the old value back.
class PortsVariable {
  public:
    // If the variable is unset, old_ stays empty and the destructor unsets it again rather than
    // leaving the test's value behind. The final argument 1 to setenv overwrites any existing
    // value.
    explicit PortsVariable(const char* value) {
        if (const char* old = std::getenv("KORVALOG_PORTS")) old_ = old;
        ::setenv("KORVALOG_PORTS", value, 1);
    }
    ~PortsVariable() {
        if (old_)
            ::setenv("KORVALOG_PORTS", old_->c_str(), 1);
        else
            ::unsetenv("KORVALOG_PORTS");
    }

  private:
    // An empty value means the variable was not set before the case.
    std::optional<std::string> old_;
};

TEST(PortsCommand, ListsTheTableKorvalogPortsGives) {
    struct Case {
        const char* variable;
        std::vector<std::string> args;
        std::string out;
    };
    // Port 3's device path does not exist, so the listing marks it "(not present)" but still shows
    // it. The JSON case reports the same facts as a boolean "present" field.
    const Case cases[] = {
        {"1=/dev/null;3=/no/such/device",
         {},
         "Com Port 1: /dev/null\nCom Port 3: /no/such/device  (not present)\n"},
        {"2=/dev/null",
         {"--json"},
         "{\n  \"ports\": [\n    {\n      \"port\": 2,\n      \"device\": \"/dev/null\",\n"
         "      \"present\": true\n    }\n  ]\n}\n"},
    };
    for (const Case& c : cases) {
        PortsVariable ports(c.variable);
        testing::WorkspaceFixture f;
        // A well-formed table produces no notices.
        EXPECT_TRUE(loadPortTable(f.ws, {}).empty());
        std::ostringstream out, err;
        EXPECT_EQ(0, runPortsCommand(f.ws, c.args, out, err)) << c.variable;
        EXPECT_EQ(c.out, out.str()) << c.variable;
        EXPECT_EQ("", err.str()) << c.variable;
    }
}

TEST(PortsCommand, AMalformedTableIsToldAndNotUsed) {
    // The entry for port 25 makes the table malformed, and the well-formed port 1 entry is dropped
    // along with it, as the listing check below shows.
    PortsVariable ports("1=/dev/null;25=/dev/ttyS0");
    testing::WorkspaceFixture f;
    const Notices told = loadPortTable(f.ws, {});
    ASSERT_EQ(1u, told.size());
    EXPECT_NE(std::string::npos, told[0].text.find("KORVALOG_PORTS")) << told[0].text;
    std::ostringstream out, err;
    // A malformed table is only reported. The command still succeeds with status 0, and it simply
    // lists none of the table's devices.
    EXPECT_EQ(0, runPortsCommand(f.ws, {}, out, err));
    EXPECT_EQ(std::string::npos, out.str().find("/dev/null")) << out.str();
}

TEST(PortsCommand, RefusesChecksItCannotRun) {
    // Each argument list must be refused with status 2 and a message on err. The lists cover port
    // numbers 0 and 21 for --test, a non-whole port for --rpm, --find combined with --test,
    // --seconds alone, and --json combined with --find.
    const std::vector<std::string> cases[] = {
        {"--test", "0"},           {"--test", "21"},   {"--rpm", "2.5"},
        {"--find", "--test", "1"}, {"--seconds", "5"}, {"--json", "--find"},
    };
    for (const auto& args : cases) {
        testing::WorkspaceFixture f;
        std::ostringstream out, err;
        // Every case has at least two arguments, so args[1] is always in range.
        EXPECT_EQ(2, runPortsCommand(f.ws, args, out, err)) << args[0] << " " << args[1];
        EXPECT_FALSE(err.str().empty());
    }
}

TEST(PortsCommand, APortWithoutADeviceFailsItsTest) {
    testing::WorkspaceFixture f;
    std::ostringstream out, err;
    // This test sets no KORVALOG_PORTS value, so port 7 has no device and its test ends with
    // status 1.
    EXPECT_EQ(1, runPortsCommand(f.ws, {"--test", "7"}, out, err));
    EXPECT_NE(std::string::npos, out.str().find("Com Port 7")) << out.str();
    // An --rpm failure is reported through a dialog rather than on out. allowAny lets the fixture
    // accept that dialog, and shown().back() is the last one it recorded.
    f.dialogs.allowAny();
    EXPECT_EQ(1, runPortsCommand(f.ws, {"--rpm", "7", "--seconds", "1"}, out, err));
    EXPECT_NE(std::string::npos, f.dialogs.shown().back().text.find("Com Port 7"));
}

} // namespace
} // namespace kvl
