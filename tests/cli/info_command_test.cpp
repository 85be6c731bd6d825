/*
 * These tests cover the JSON writer and the info command built on it. A test file is written
 * through one fixture's workspace. It is then read by a second, fresh fixture, so only what
 * reached the file can show up in the JSON. The tests look for fields, the weather block's derived
 * numbers and left-out rows as substrings of the output. They also check that a file which is not
 * a test gives a non-zero status and no output.
 */
#include "base/json_writer.hpp"
#include "cli/info_command.hpp"

#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace kvl {
namespace {

TEST(JsonWriter, NestsAndEscapes) {
    JsonWriter j;
    j.beginObject().field("text", "a \"q\"\r\n\x01").field("n", 5).field("x", 2.5).field("b", true);
    j.key("list").beginArray().value(1).value("two").endArray();
    j.key("empty").beginObject().endObject();
    j.endObject();
    EXPECT_EQ("{\n  \"text\": \"a \\\"q\\\"\\r\\n\\u0001\",\n  \"n\": 5,\n  \"x\": 2.5,\n"
              "  \"b\": true,\n  \"list\": [\n    1,\n    \"two\"\n  ],\n  \"empty\": {}\n}",
              j.text());
}

TEST(InfoCommand, ReportsWhatTheTestHolds) {
    testing::WorkspaceFixture f;
    TestRecord& t = f.ws.current;
    t.setSpecValue(section::Logger, 0, "1");
    t.setSpecValue(section::Vehicle, 0, "3200");
    // Fills only row 1, so the check below can show that row 2, unused and without text, is
    // omitted.
    t.channels[1] = {0, 1, "EngRPM", "8 Cylinder,  4 Stroke"};
    t.texts.testComments = "Hot track\r\n";
    std::string path = f.home.file("T1.CFG");
    ASSERT_TRUE(writeConfigFile(f.ws, ConfigKind::Test, WriteMode::ChosenPath, path));

    // No .LAP was written beside T1.CFG, so reading it through g raises the "Lap File not found"
    // dialog, which is expected here.
    testing::WorkspaceFixture g;
    g.dialogs.expect("Lap File not found for:");
    std::ostringstream out, err;
    ASSERT_EQ(0, runInfoCommand(g.ws, {path}, out, err));
    std::string json = out.str();
    for (const char* part : {"\"magic\": \"KVL-ORV*2.01DR\"", "\"metric\": false",
                             "\"validFile\": 0", "\"0\": \"1\"", "\"130\": \"3200\"", "\"row\": 1",
                             "\"dataName\": \"EngRPM\"", "\"testComments\": \"Hot track\\r\\n\"",
                             "\"rawHeader\": {", "\"generation\": 1", "\"count\": 0"})
        EXPECT_NE(std::string::npos, json.find(part)) << part << "\n" << json;
    // Rows the logger does not offer and that hold no text are left out.
    EXPECT_EQ(std::string::npos, json.find("\"row\": 2"));
}

TEST(InfoCommand, ReportsTheWeatherOfTheTest) {
    testing::WorkspaceFixture f;
    TestRecord& t = f.ws.current;
    // 29.92 inches corrected to sea level at 5000 feet, 60 °F, 50 %: thinner air than standard.
    t.setSpecValue(section::TestConditions, 0, "0");
    t.setSpecValue(section::TestConditions, 1, "29.92");
    t.setSpecValue(section::TestConditions, 2, "60");
    t.setSpecValue(section::TestConditions, 3, "50");
    t.setSpecValue(section::TestConditions, 4, "5000");
    std::string path = f.home.file("W.CFG");
    ASSERT_TRUE(writeConfigFile(f.ws, ConfigKind::Test, WriteMode::ChosenPath, path));

    testing::WorkspaceFixture g;
    g.dialogs.allowAny();
    std::ostringstream out, err;
    ASSERT_EQ(0, runInfoCommand(g.ws, {path}, out, err));
    const std::string json = out.str();
    const std::size_t weather = json.find("\"weather\": {");
    ASSERT_NE(std::string::npos, weather) << json;
    // Finds a field after the weather block's start and parses the number that follows.
    // name.size() + 4 skips the two quotes, the colon and the space; for "pressure" that is 12
    // characters. If the field is missing it returns 0.0 after the failed EXPECT.
    auto number = [&](const std::string& name) {
        std::size_t at = json.find("\"" + name + "\": ", weather);
        EXPECT_NE(std::string::npos, at) << name;
        return at == std::string::npos ? 0.0
                                       : std::strtod(json.c_str() + at + name.size() + 4, nullptr);
    };
    EXPECT_NEAR(24.99, number("pressure"), 0.01);
    EXPECT_GT(number("correctionFactor"), 1.15);
    // The relative power must be the exact reciprocal of the correction factor.
    EXPECT_NEAR(1 / number("relativePower"), number("correctionFactor"), 1e-9);
    EXPECT_GT(number("densityAltitude"), 4500);
    EXPECT_GT(number("dryDensityAltitude"), 4500);
    EXPECT_GT(number("airDensity"), 0.05);
    EXPECT_LT(number("airDensity"), 0.07);
}

TEST(InfoCommand, FailsOnAFileThatIsNotATest) {
    testing::WorkspaceFixture f;
    std::string path = f.home.file("x.cfg");
    testing::writeBytes(path, "hello\r\n");
    // expectExactly requires this message. The command must fail with a non-zero status and print
    // no JSON.
    f.dialogs.expectExactly(kNotOurFileMessage);
    std::ostringstream out, err;
    EXPECT_NE(0, runInfoCommand(f.ws, {path}, out, err));
    EXPECT_TRUE(out.str().empty());
}

} // namespace
} // namespace kvl
