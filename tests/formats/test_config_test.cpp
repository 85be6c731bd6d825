/*
 * Tests reading and writing of test config files. Each example is parsed by parseConfig with the
 * spec layout of its application type, copied into a TestRecord by recordOf and encoded again by
 * encodeConfig, and the bytes must match exactly. Other tests cover how writerOfTest reads the
 * first line, how a truncated file keeps what came before the cut, how foreign or empty bytes are
 * rejected, and how the older format is accepted only when every line is present.
 */
#include "formats/test_config.hpp"

#include "base/lines.hpp"
#include "formats/spec_numbers.hpp"
#include "support/examples.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

// Reads the example named with ".CFG" appended from the examples folder. A failed read is recorded
// as a test failure but does not stop the test, so the caller may go on with whatever bytes holds.
std::string exampleBytes(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(readFileBytes((testing::examplesFolder() / (name + ".CFG")).string(), bytes));
    return bytes;
}

// A test record holding what a file says, as the opening flow would take it.
TestRecord recordOf(const ConfigFile& file, ApplicationType type) {
    TestRecord t(type);
    // The index range of the test specs in the layout depends on whether the magic is the short
    // format, so a short file fills fewer slots.
    const auto [first, last] =
        specRange(t.specs.layout(), ConfigKind::Test, isShortFormat(file.magic));
    // Stops at whichever runs out first: with a range of 10 to 20 and five file specs, only slots
    // 10 to 14 are set.
    for (int i = first; i <= last && i - first < static_cast<int>(file.specs.size()); ++i)
        t.specs.setAt(i, file.specs[static_cast<std::size_t>(i - first)]);
    // Channels are numbered from 1, so row 0 of the file becomes channel 1.
    for (std::size_t r = 0; r < file.rows.size(); ++r)
        t.channels[r + 1] = file.rows[r].spec;
    t.texts = file.texts;
    // The three paths are kept in file order: test, vehicle, engine.
    t.testPath = file.paths[0], t.vehiclePath = file.paths[1], t.enginePath = file.paths[2];
    return t;
}

TEST(TestConfig, EveryExampleReadsAndWritesBackByteForByte) {
    // Each example is written by the application type that records it; the Dyno's file is the
    // short format.
    struct Example {
        const char* name;
        ApplicationType type;
        int rows;
    };
    for (Example e : {Example{"KV1 Quarter Mile", ApplicationType::DragRacing, kChannelRows},
                      Example{"KV2 Road Course", ApplicationType::RoadRacing, kChannelRows},
                      Example{"KV2 Accel Pull", ApplicationType::DragRacing, kChannelRows},
                      Example{"EZ Pull", ApplicationType::Dyno, kOlderFormatRows}}) {
        SCOPED_TRACE(e.name);
        const std::string bytes = exampleBytes(e.name);
        // The probe is built only to supply the spec layout that matches the example's application
        // type.
        const TestRecord probe(e.type);
        ConfigFile file = parseConfig(bytes, ConfigKind::Test, probe.specs.layout());
        ASSERT_TRUE(file.currentFormat);
        EXPECT_EQ(fileMagic(e.type), file.magic);
        EXPECT_FALSE(file.metric);
        EXPECT_EQ(static_cast<std::size_t>(e.rows), file.rows.size());
        const TestRecord t = recordOf(file, e.type);
        // Encoding with metric off must give back the exact bytes, which also checks the row count
        // and the order of every section.
        EXPECT_EQ(bytes, encodeConfig(t, ConfigKind::Test, e.type, false));
    }
}

// A trailing CR or CRLF is ignored and a "-METRIC" suffix does not change the writer. A bare
// "2.00" marks the Dyno, while a bare "2.01", an unknown suffix, the older magic or an empty line
// names no writer.
TEST(TestConfig, TheWriterOfATestIsToldByItsFirstLine) {
    using enum ApplicationType;
    struct Case {
        const char* line;
        std::optional<ApplicationType> writer;
    };
    for (Case c : {Case{"KVL-ORV*2.01DR", DragRacing}, Case{"KVL-ORV*2.01DR\r", DragRacing},
                   Case{"KVL-ORV*2.01CT-METRIC", RoadRacing}, Case{"KVL-ORV*2.00", Dyno},
                   Case{"KVL-ORV*2.00-METRIC\r\n", Dyno}, Case{"KVL-ORV*2.01", std::nullopt},
                   Case{"KVL-ORV*2.01DR-ENGINE", std::nullopt},
                   Case{"KVL1100CFG-ORV", std::nullopt}, Case{"", std::nullopt}}) {
        EXPECT_EQ(c.writer, writerOfTest(c.line)) << c.line;
    }
}

TEST(TestConfig, AFileCutShortKeepsWhatItHoldsAndSaysHowFarARowWent) {
    const std::string bytes = exampleBytes("KV1 Quarter Mile");
    const TestRecord probe;
    const SpecLayout& layout = probe.specs.layout();
    const ConfigFile whole = parseConfig(bytes, ConfigKind::Test, layout);
    // Cut inside the channel table at every line of row 2: the row has as many fields as lines.
    LineReader lines(bytes);
    std::string line;
    std::size_t at = 0;
    // The number of lines before row 2's first field. The loop below cuts after one to four of its
    // lines, and the row should report exactly that many fields each time.
    const std::size_t rowTwo = 1 + whole.specs.size() + 4;
    for (std::size_t n = 0; n < rowTwo + 4 && lines.next(line); ++n) {
        // Keeps the byte offset in step with the line reader, so the cut after line n ends just
        // past that line's newline.
        at = bytes.find('\n', at) + 1;
        // Lines up to and including row one are only counted. Cutting starts with the first line
        // of row two.
        if (n + 1 <= rowTwo) continue;
        const ConfigFile cut = parseConfig(bytes.substr(0, at), ConfigKind::Test, layout);
        ASSERT_EQ(2u, cut.rows.size()) << n;
        EXPECT_EQ(static_cast<int>(n + 1 - rowTwo), cut.rows[1].fields) << n;
        // Specs come before the table, so a cut inside the table leaves them whole, while the
        // texts that follow the table stay empty.
        EXPECT_EQ(whole.specs, cut.specs);
        EXPECT_TRUE(cut.texts.testComments.empty());
    }
}

TEST(TestConfig, ForeignBytesAreNotOfTheCurrentFormat) {
    const TestRecord probe;
    for (const std::string& bytes :
         {std::string(), std::string("KVL1100CFG-ORV\r\n1\r\n"),
          std::string("\xff\xfe\x00garbage", 10), std::string("KVL-ORV*1.99\r\n")}) {
        const ConfigFile file = parseConfig(bytes, ConfigKind::Test, probe.specs.layout());
        EXPECT_FALSE(file.currentFormat);
        EXPECT_TRUE(file.specs.empty());
        EXPECT_TRUE(file.rows.empty());
    }
    // A header line alone is enough to count as the current format. The "-METRIC" suffix is
    // stripped from the magic and recorded in the metric flag.
    const ConfigFile metric =
        parseConfig("KVL-ORV*2.01DR-METRIC\r\n", ConfigKind::Test, probe.specs.layout());
    EXPECT_TRUE(metric.currentFormat);
    EXPECT_TRUE(metric.metric);
    EXPECT_EQ("KVL-ORV*2.01DR", metric.magic);
}

TEST(TestConfig, AnOlderFileIsTakenOnlyWhole) {
    // Builds a full older file: the magic, then "line n" for every later line up to
    // kOlderConfigLines.
    std::string bytes = std::string(kOlderMagic) + "\r\n";
    for (int n = 2; n <= kOlderConfigLines; ++n)
        bytes += "line " + std::to_string(n) + "\r\n";
    const auto whole = parseOlderConfig(bytes);
    ASSERT_TRUE(whole);
    EXPECT_EQ("line 37", (*whole)[37]);
    // Cut before its last line, or not of the older format: nothing.
    EXPECT_FALSE(parseOlderConfig(bytes.substr(0, bytes.size() - 9)));
    // Swaps the older magic line for a current-format header while keeping every later line, and
    // the file is still refused.
    EXPECT_FALSE(parseOlderConfig("KVL-ORV*2.01DR\r\n" + bytes.substr(16)));
    EXPECT_FALSE(parseOlderConfig(""));
}

} // namespace
} // namespace kvl
