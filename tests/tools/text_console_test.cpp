/*
 * Drives the emulated logger's text console through enterMenu(), take() and idle() and checks the
 * replies the program waits for. These cover entering and leaving the menu, the setting that
 * changes the segment count, and uploading the configuration in framed 512-byte packets answered
 * by ACK or NAK. They also cover a download that keeps only a sealed, marked image of the right
 * size, the memory check, and the debug console's timed tach lines. Each case builds a fresh Box,
 * so the console and the image it edits start from the same sound state.
 */
#include "text_console.hpp"

#include "logger/packet_receiver.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <sstream>

namespace kvl::emulator {
namespace {

// The control bytes the upload and download answer with.
constexpr char kAck = 6, kNak = 21;

// A sound image of 316 bytes in the layout the program writes.
ConfigImage soundImage() {
    // Zero-filled, then marked, version 1, four segments, channels programmed 1 upward, in the
    // layout writeConfigFields uses.
    ConfigImage image(316, 0);
    ConfigFields fields;
    fields.marked = true;
    fields.version = 1;
    fields.segments = 4;
    for (int c = 0; c < kConfigChannels; ++c)
        fields.channels[static_cast<std::size_t>(c)].program = c + 1;
    writeConfigFields(image, fields);
    return image;
}

// image is declared before console, so it already exists when console is built from it.
struct Box {
    Box() {
        image.config = soundImage();
        image.segments.resize(4);
        // Segment 0 holds two channels, so an erase shows as empty channels.
        image.segments[0].channels.resize(2);
    }
    LoggerImage image;
    TextConsole console{image};
};

// Frames bytes [from, from + count) of the image, which must hold that many.
std::string framed(const ConfigImage& image, std::size_t from, std::size_t count) {
    return framePacket(std::string(image.begin() + static_cast<std::ptrdiff_t>(from),
                                   image.begin() + static_cast<std::ptrdiff_t>(from + count)));
}

TEST(TextConsole, MenuIsEnteredAndLeftAsTheProgramExpects) {
    Box b;
    EXPECT_FALSE(b.console.active());
    const std::string menu = b.console.enterMenu();
    EXPECT_GT(menu.size(), 22u) << "the program waits for more than 22 bytes";
    EXPECT_NE(menu.find("Main"), std::string::npos);
    EXPECT_NE(menu.find("ain #"), std::string::npos);
    EXPECT_TRUE(b.console.active());
    EXPECT_GE(b.console.take("Q\r").size(), 20u);
    EXPECT_FALSE(b.console.active());
    // The second "Q" reaches a box already out of its menu: a short answer.
    const std::string second = b.console.take("Q\r");
    EXPECT_GE(second.size(), 3u);
    EXPECT_LT(second.size(), 20u);
    EXPECT_FALSE(b.console.active());
}

TEST(TextConsole, SettingsChangeTheSegmentCountAndEraseTheData) {
    struct Case {
        std::string command;
        std::size_t segments;
    };
    // Only 2 is taken; 0, 99 and a non-number leave the four segments as they were.
    for (const Case& c : {Case{"S 2", 2}, Case{"S 0", 4}, Case{"S 99", 4}, Case{"S x", 4}}) {
        SCOPED_TRACE(c.command);
        Box b;
        b.console.enterMenu();
        // A lone CR in the menu redraws the main prompt.
        EXPECT_NE(b.console.take("\r").find("ain #"), std::string::npos);
        EXPECT_EQ(b.console.take("C\r").find("Main"), std::string::npos)
            << "the settings prompt is not the main one";
        b.console.take("\r" + c.command + "\r");
        // X leaves the settings for the main prompt.
        EXPECT_NE(b.console.take("\rX\r").find("ain #"), std::string::npos);
        EXPECT_EQ(b.image.segments.size(), c.segments);
        EXPECT_EQ(readConfigFields(b.image.config)->segments, static_cast<int>(c.segments));
        EXPECT_TRUE(configImageIntact(b.image.config));
    }
}

TEST(TextConsole, UploadSendsTheImageInPacketsAndResendsOnNak) {
    Box b;
    b.image.config = ConfigImage(984, 0);
    // Bytes 0, 1, 2 … wrapping at 256, so a packet sent from the wrong offset differs.
    std::iota(b.image.config.begin(), b.image.config.end(), 0);
    b.console.enterMenu();
    // 984 = 512 + 472: the length line comes first, then the first packet.
    EXPECT_EQ(b.console.take("U\r"), "\r\nLength = 984 BYTES\r\n" + framed(b.image.config, 0, 512));
    // A NAK brings the same packet again, not the next.
    EXPECT_EQ(b.console.take(std::string(1, kNak)), framed(b.image.config, 0, 512));
    EXPECT_EQ(b.console.take(std::string(1, kAck)), framed(b.image.config, 512, 472));
    // The ACK of the last packet returns to the menu.
    EXPECT_NE(b.console.take(std::string(1, kAck)).find("ain #"), std::string::npos);
    EXPECT_TRUE(b.console.active()) << "back at the menu";
}

TEST(TextConsole, DownloadKeepsOnlyASoundImage) {
    const ConfigImage sound = [] {
        ConfigImage image = soundImage();
        image[10] = 7; // another rate
        // Sealing after the change keeps the checks sound, so this image is kept.
        sealConfigImage(image);
        return image;
    }();
    ConfigImage wrongBlock = sound;
    wrongBlock[3] += 1; // a block sum off while another makes up the whole
    wrongBlock[100] -= 1;
    ConfigImage unmarked = soundImage();
    unmarked[0] = 0;
    sealConfigImage(unmarked);
    struct Case {
        const char* name;
        ConfigImage sent;
        bool kept;
    };
    // 324 bytes is not the 316 the console keeps, even zeroed.
    const Case cases[] = {{"sound", sound, true},
                          {"block sum", wrongBlock, false},
                          {"unmarked", unmarked, false},
                          {"other size", ConfigImage(324, 0), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box b;
        const ConfigImage before = b.image.config;
        b.console.enterMenu();
        // The D line gets no reply; the image follows in 512-byte packets.
        EXPECT_EQ(b.console.take("D " + std::to_string(c.sent.size()) + "\r"), "");
        std::string answer;
        // The last packet carries the rest: 316 bytes go in one.
        for (std::size_t at = 0; at < c.sent.size(); at += 512)
            answer +=
                b.console.take(framed(c.sent, at, std::min<std::size_t>(512, c.sent.size() - at)));
        // A kept image is announced with its version; a refused one is not, and the old image
        // stays.
        EXPECT_EQ(answer.find("Edge Config V") != std::string::npos, c.kept) << answer;
        EXPECT_EQ(b.image.config, c.kept ? c.sent : before);
    }
}

TEST(TextConsole, DownloadNaksADamagedPacketAndTakesItsRepeat) {
    Box b;
    const ConfigImage sent = b.image.config;
    b.console.enterMenu();
    b.console.take("D 316\r");
    std::string damaged = framed(sent, 0, 316);
    // One flipped bit inside the frame fails its check, so the answer is a NAK alone.
    damaged[50] ^= 1;
    EXPECT_EQ(b.console.take(damaged), std::string(1, kNak));
    const std::string answer = b.console.take(framed(sent, 0, 316));
    EXPECT_EQ(answer.front(), kAck);
    EXPECT_NE(answer.find("Edge Config V1"), std::string::npos);
}

TEST(TextConsole, MemoryCheckReportsAndErases) {
    Box b;
    b.console.enterMenu();
    // The memory check is asked for with M 1 and started with S.
    b.console.take("M 1\r");
    const std::string report = b.console.take("S\r");
    EXPECT_NE(report.find("Memory OK"), std::string::npos);
    EXPECT_NE(report.find("ain #"), std::string::npos) << "the prompt ends the report";
    EXPECT_EQ(b.image.segments.size(), 4u);
    EXPECT_TRUE(b.image.segments[0].channels.empty());
}

TEST(TextConsole, DebugConsoleStreamsTachLinesUntilQuit) {
    Box b;
    EXPECT_EQ(b.console.idle(1.0), "") << "nothing streams before \"T R\"";
    b.console.take("DEBUG\r");
    EXPECT_TRUE(b.console.active());
    b.console.take("T R\r");
    const std::string lines = b.console.idle(1.0);
    std::size_t count = 0;
    for (std::size_t cr = lines.find('\r'); cr != std::string::npos;
         cr = lines.find('\r', cr + 1)) {
        ++count;
        // At least 26 bytes before the CR, so the substring below starts inside the text.
        ASSERT_GE(cr, 26u);
        EXPECT_EQ(lines[cr - 1], '\t');
        // The RPM check shows the 28 characters that start 26 before the CR.
        const std::string shown = lines.substr(cr - 26, 28);
        EXPECT_EQ(shown.size(), 28u);
        // The first 25 of the 28 shown characters hold the four tach columns.
        std::istringstream columns(shown.substr(0, 25));
        int tach2 = 0, tach3 = 0, tach4 = -1, tach5 = -1;
        EXPECT_TRUE(columns >> tach2 >> tach3 >> tach4 >> tach5) << shown;
        EXPECT_GT(tach2, 0);
        EXPECT_GT(tach3, tach2);
    }
    // One second at a line every quarter second gives four lines.
    EXPECT_EQ(count, 4u) << "a line every quarter second";
    EXPECT_EQ(b.console.idle(0.125), "");
    // Two eighths add to a quarter second and so one line, taking every line to be the same
    // length.
    EXPECT_EQ(b.console.idle(0.125).size(), lines.size() / 4) << "partial time adds up";
    b.console.take("Q\r");
    EXPECT_FALSE(b.console.active());
    EXPECT_EQ(b.console.idle(1.0), "");
}

} // namespace
} // namespace kvl::emulator
