/*
 * Checks the command line shared by all commands. It covers usage text built from option tables, a
 * one-line error with exit status 2 for a wrong command line, global options parsed before the
 * command, and which commands write. Each run uses a fresh fixture and looks the command up with
 * findCommand, the same table the tests iterate through commands().
 */
#include "cli/commands.hpp"

#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace kvl {
namespace {

struct Outcome {
    int status;
    std::string out, err;
};

Outcome run(const std::string& name, const std::vector<std::string>& args) {
    testing::WorkspaceFixture f;
    const Command* command = findCommand(name);
    EXPECT_NE(nullptr, command) << name;
    // An unknown name is already reported by the check above. The empty outcome lets the caller
    // continue.
    if (!command) return {};
    std::ostringstream out, err;
    const int status = command->run(f.ws, args, out, err);
    return {status, out.str(), err.str()};
}

TEST(CommandLine, EveryCommandPrintsItsUsageFromItsOptionTable) {
    const std::string all = globalUsage();
    for (const Command& c : commands()) {
        const Outcome o = run(c.name, {"--help"});
        EXPECT_EQ(0, o.status) << c.name;
        EXPECT_EQ("", o.err) << c.name;
        // The usage must start at the very beginning of stdout and name the command.
        EXPECT_EQ(0u, o.out.find(std::string("usage: kvl [GLOBAL OPTIONS] ") + c.name)) << o.out;
        // Each command's entry must also appear in the global usage.
        EXPECT_NE(std::string::npos, all.find(c.entry())) << c.name;
    }
    // Help after other arguments still answers, before any file is read.
    const Outcome o = run("table", {"missing.cfg", "--csv", "-h"});
    EXPECT_EQ(0, o.status);
    for (const char* option : {"--hist-start S", "--report-type NAME", "--x rpm|time|distance"})
        EXPECT_NE(std::string::npos, o.out.find(option)) << option << "\n" << o.out;
}

TEST(CommandLine, AWrongCommandLineSaysWhatIsWrongAndExitsWith2) {
    struct Case {
        const char* command;
        std::vector<std::string> args;
        const char* error;
    };
    // Each case is rejected while its arguments are parsed, and the message names the rule that
    // was broken.
    const Case cases[] = {
        {"info", {}, "info needs TEST.cfg"},
        {"info", {"T.cfg", "U.cfg"}, "unexpected argument U.cfg"},
        {"info", {"T.cfg", "--row", "1"}, "unexpected argument --row"},
        {"channel", {"T.cfg"}, "channel needs --row N"},
        {"channel", {"T.cfg", "--row"}, "--row needs a whole number from 1 to 149"},
        {"channel", {"T.cfg", "--row", "150"}, "--row needs a whole number from 1 to 149"},
        {"channel", {"T.cfg", "--row", "1", "--count", "-1"}, "--count needs a whole number"},
        {"library", {"--by-name"}, "unexpected argument --by-name"},
        {"library", {"Smith"}, "unexpected argument Smith"},
        {"find", {}, "give at least one condition"},
        {"find", {"--date", "eq", "13/01/02"}, "'13/01/02' is no date"},
        {"find", {"--date", "between", "01/01/02", "7/4/1969"}, "'7/4/1969' is no date"},
        {"find", {"--date", "eq"}, "--date eq needs a value"},
        {"find", {"--customer"}, "--customer needs a name"},
        {"runs", {"T.cfg", "--lap-time"}, "--lap-time needs a time between 10 and 500"},
        {"runs", {"T.cfg", "--beacons", "3"}, "go with --redetermine"},
        {"despike", {}, "despike needs TEST.cfg"},
        {"despike", {"T.cfg", "--fix"}, "unexpected argument --fix"},
        {"table", {"T.cfg", "--start", "x"}, "--start needs a number from -10000000 to 10000000"},
        {"table", {"T.cfg", "--report-type"}, "--report-type needs a name"},
        {"weather", {"--barometer", "29", "--barometer", "30"}, "--barometer given twice"},
        {"weather", {"--standard", "moist"}, "--standard needs dry or wet"},
        {"weather", {"T.cfg"}, "unexpected argument T.cfg"},
        {"codes", {"T.cfg", "U.cfg"}, "unexpected argument U.cfg"},
        {"codes", {"--csv"}, "unexpected argument --csv"},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.command, c.args);
        // Errors go only to stderr, start with "kvl <command>: " and end at their single newline.
        EXPECT_EQ(2, o.status) << c.command << ": " << o.err;
        EXPECT_EQ("", o.out) << c.command;
        EXPECT_EQ(0u, o.err.find(std::string("kvl ") + c.command + ": ")) << o.err;
        EXPECT_NE(std::string::npos, o.err.find(c.error)) << c.error << "\n" << o.err;
        EXPECT_EQ(o.err.size() - 1, o.err.find('\n')) << "one line: " << o.err;
    }
}

TEST(CommandLine, GlobalOptionsComeBeforeTheCommandAndAnswersCountAnywhere) {
    using P = ConsoleDialogs::Policy;
    struct Case {
        std::vector<std::string> args;
        Parsed parsed;
        std::vector<std::string> command;
        P policy;
        ApplicationType type;
    };
    // The type used when --type is not given.
    const auto drag = ApplicationType::DragRacing;
    // --home and --type count only before the command. --yes and --no set the policy wherever they
    // stand and are dropped from the command's arguments. --help before the command asks for
    // global help, while after it the flag goes to the command.
    const std::vector<Case> cases = {
        // Options after the command are the command's own.
        {{"--home", "H", "table", "T", "--data", "5,7", "--yes"},
         Parsed::Run,
         {"table", "T", "--data", "5,7"},
         P::Yes,
         drag},
        {{"--type", "road", "--no", "info", "T"},
         Parsed::Run,
         {"info", "T"},
         P::No,
         ApplicationType::RoadRacing},
        {{"runs", "--no", "T", "--redetermine"},
         Parsed::Run,
         {"runs", "T", "--redetermine"},
         P::No,
         drag},
        {{"table", "--help"}, Parsed::Run, {"table", "--help"}, P::Default, drag},
        {{"--help", "table"}, Parsed::Help, {}, P::Default, drag},
        {{}, Parsed::Run, {}, P::Default, drag},
        {{"--home"}, Parsed::Wrong, {}, P::Default, drag},
        {{"--type", "boat", "info", "T"}, Parsed::Wrong, {}, P::Default, drag},
        {{"--verbose", "info", "T"}, Parsed::Wrong, {}, P::Default, drag},
    };
    for (const Case& c : cases) {
        GlobalOptions options;
        std::string error;
        // The first argument labels the case, or "(none)" for an empty command line.
        const std::string shown = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(c.parsed, parseGlobalOptions(c.args, options, error)) << shown << " " << error;
        // An error message is filled exactly when parsing returns Wrong.
        EXPECT_EQ(c.parsed == Parsed::Wrong, !error.empty()) << shown;
        // Help and Wrong leave no command to compare.
        if (c.parsed != Parsed::Run) continue;
        EXPECT_EQ(c.command, options.command) << shown;
        EXPECT_EQ(c.policy, options.policy) << shown;
        EXPECT_EQ(c.type, options.start.applicationType) << shown;
    }
}

TEST(CommandLine, OnlyRedeterminingAndEditingSpikesWrite) {
    struct Case {
        const char* command;
        std::vector<std::string> args;
        bool writes;
    };
    const Case cases[] = {
        {"info", {"T.cfg"}, false},
        {"channel", {"T.cfg", "--row", "1"}, false},
        {"table", {"T.cfg"}, false},
        {"library", {}, false},
        {"find", {"--comments", "blank"}, false},
        {"weather", {}, false},
        {"codes", {"T.cfg"}, false},
        {"runs", {"T.cfg"}, false},
        {"runs", {"T.cfg", "--redetermine"}, true},
        {"despike", {"T.cfg", "--check"}, false},
        {"despike", {"T.cfg"}, true},
        // The box, not a file: only a comparison leaves it alone.
        {"configure", {"T.cfg", "--port", "1", "--compare"}, false},
        {"configure", {"T.cfg", "--port", "1", "--save"}, true},
        {"configure", {"T.cfg", "--port", "1", "--check-memory"}, true},
    };
    // writes decides from the arguments alone. runs writes only with --redetermine, despike writes
    // unless --check is given, and configure stays read-only only with --compare.
    for (const Case& c : cases)
        EXPECT_EQ(c.writes, findCommand(c.command)->writes(c.args)) << c.command;
}

} // namespace
} // namespace kvl
