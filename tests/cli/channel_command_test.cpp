/*
 * Checks the channel command, which prints one channel of a test's raw data as JSON. The output
 * holds its label, units, conversion, scale and the samples selected by --first and --count.
 * writeTest builds a small Korvalog II test with two pulse and two analog channels, and
 * parseChannelArgs is tested on its own against bad command lines.
 */
#include "cli/channel_command.hpp"

#include "library/config_file.hpp"
#include "support/raw_fixtures.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace kvl {
namespace {

// A Korvalog II test with an engine, a wheel, a volts channel and a table channel.
std::string writeTest(testing::WorkspaceFixture& f) {
    TestRecord& t = f.ws.current;
    t.setSpecValue(section::Logger, 0, "2");
    t.channels[1] = {0, 1, "EngRPM", "8 Cylinder,  4 Stroke"};
    t.channels[2] = {1, 1, "Rear Wheel", "Rear Wheel RPM, 4 Magnets"};
    t.channels[6] = {2, 1, "Volts In", "Std 0-5 Volts"};
    // The table maps 1000 counts to 10 and 3000 counts to 40.
    t.channels[7] = {2, 1, "Level", "Cstm Table (4096) 1000/10 3000/40 "};
    std::string path = f.home.file("T1.CFG");
    EXPECT_TRUE(writeConfigFile(f.ws, ConfigKind::Test, WriteMode::ChosenPath, path));
    DatHeaderV2 header = testing::secondGenHeader(0, 100);
    testing::SecondGenSlots slots;
    // Pulse slots hold the engine and wheel samples, and analog slots hold rows 6 and 7. -99 marks
    // a missing sample in each.
    slots.rpm = {{1000, 2000, 3000, 4000, 5000}, {0, 10, -99, 30, 40}};
    slots.analog = {{0, 4096, -99, 2048, 100}, {0, 2000, 4000, -99, 800}};
    testing::writeBytes(f.home.file("T1.DAT"), testing::secondGenFile(header, slots));
    return path;
}

std::string run(const std::vector<std::string>& args, int expectedStatus = 0) {
    // The command runs in a fresh fixture, so it depends only on the path passed in, not on the
    // workspace that wrote the test.
    testing::WorkspaceFixture g;
    std::ostringstream out, err;
    EXPECT_EQ(expectedStatus, runChannelCommand(g.ws, args, out, err)) << err.str();
    return out.str();
}

// Substring checks print the whole output when a part is missing. The JSON layout, down to indents
// and newlines, is part of what is tested.
void expectParts(const std::string& json, std::initializer_list<const char*> parts) {
    for (const char* part : parts)
        EXPECT_NE(std::string::npos, json.find(part)) << part << "\n" << json;
}

TEST(ChannelCommand, ConvertsAnAnalogChannelAndKeepsMissingSamples) {
    testing::WorkspaceFixture f;
    std::string path = writeTest(f);
    // --first counts from zero, so from 1 the three samples are 4096, -99 and 2048. At 5/4096 V
    // per count these give 5, -99 and 2.5.
    std::string json = run({path, "--row", "6", "--first", "1", "--count", "3"});
    expectParts(json,
                {"\"label\": \"Volts In Volts\"", "\"units\": \"Volts\"", "\"a0\": 0",
                 "\"a1\": 0.001220703125", "\"countScale\": 4096", "\"samplesInFile\": 5",
                 "\"first\": 1", "\"count\": 3", "\"values\": [\n    5,\n    -99,\n    2.5\n  ]"});
}

TEST(ChannelCommand, TablesPulseChannelsAndTheWholeChannel) {
    testing::WorkspaceFixture f;
    std::string path = writeTest(f);
    // Table values interpolate between points and hold the end values outside them. 2000 counts
    // give 25, 0 and 800 give 10, 4000 gives 40, and -99 passes through.
    expectParts(run({path, "--row", "7"}), {"\"table\": {", "\"x\": [\n      1000,",
                                            "10,\n    25,\n    40,\n    -99,\n    10\n"});
    // A count past the end is cut to the five samples in the file.
    expectParts(run({path, "--row", "2", "--count", "99"}),
                {"\"magnets\": 4", "\"label\": \"Rear Wheel RPM\"", "\"count\": 5",
                 "0,\n    10,\n    -99,\n    30,\n    40\n"});
    // An 8-cylinder 4-stroke engine gives 4 pulses per revolution. A first past the end yields an
    // empty list rather than an error.
    expectParts(run({path, "--row", "1", "--first", "9"}),
                {"\"pulsesPerRev\": 4", "\"count\": 0", "\"values\": []"});
}

TEST(ChannelCommand, RefusesWrongArguments) {
    // Each line breaks one rule: no row, no path, a row missing, out of 1 to 149 or not a number,
    // a negative count, two paths, or an unknown option.
    const std::vector<std::vector<std::string>> bad = {{"T.cfg"},
                                                       {"--row", "3"},
                                                       {"T.cfg", "--row"},
                                                       {"T.cfg", "--row", "0"},
                                                       {"T.cfg", "--row", "150"},
                                                       {"T.cfg", "--row", "x"},
                                                       {"T.cfg", "--row", "2", "--count", "-1"},
                                                       {"T.cfg", "U.cfg", "--row", "2"},
                                                       {"T.cfg", "--row", "2", "--fast"}};
    for (const auto& args : bad) {
        ChannelQuery q;
        std::string error;
        EXPECT_FALSE(parseChannelArgs(args, q, error)) << args.size();
        EXPECT_FALSE(error.empty());
    }
    ChannelQuery q;
    std::string error;
    // Options may come before the path, and an absent --count stays at -1.
    ASSERT_TRUE(parseChannelArgs({"--row", "12", "T.cfg", "--first", "5"}, q, error));
    EXPECT_EQ("T.cfg", q.path);
    EXPECT_EQ(12, q.row);
    EXPECT_EQ(5, q.first);
    EXPECT_EQ(-1, q.count);
    // A command line without --row exits with status 2.
    run({"T.cfg"}, 2);
}

} // namespace
} // namespace kvl
