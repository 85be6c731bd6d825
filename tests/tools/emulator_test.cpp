/*
 * Tests the emulated logger and its paced output. A Line joins an EmulatedLogger to the device end
 * of an in-memory serial pair and lets the test play the program on the host end, servicing the
 * logger before and after moving a TestClock. ProgramSide instead drives the program's own
 * SerialLink and packet receiver, whose polling pump services the logger and whose clock moves the
 * same TestClock. Images of two generations supply identification, masks and channel data, and
 * FaultPlans damage, drop, stall or precede packets with noise. The last test runs the emulator
 * executable on a pseudo-terminal and talks to it with raw POSIX calls.
 */
#include "emulated_logger.hpp"
#include "paced_output.hpp"

#include "logger/identification.hpp"
#include "logger/packet_receiver.hpp"
#include "logger/serial_link.hpp"
#include "platform/memory_serial_port.hpp"
#include "support/child_process.hpp"
#include "support/link_fixture.hpp"
#include "support/scripted_dialogs.hpp"
#include "support/temp_folder.hpp"
#include "support/test_clock.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <numeric>

namespace kvl::emulator {
namespace {

using testing::bytes;
using testing::TestClock;

WireChannel channel(std::uint8_t command, std::string preamble, std::size_t dataBytes) {
    // Data follows index and command, so channels of different commands differ and a misplaced
    // byte shows; command 0xA0 gives 0xA0, 0xA7, 0xAE and so on.
    std::string data(dataBytes, '\0');
    for (std::size_t i = 0; i < dataBytes; ++i)
        data[i] = static_cast<char>((i * 7 + command) % 256);
    return {command, std::move(preamble), std::move(data)};
}

// Three segments with masks and channels of their own; the second is the last recorded.
LoggerImage secondGeneration() {
    LoggerImage image;
    image.model = 42;
    image.versionWhole = 2;
    image.versionHundredths = 5;
    image.maxAnalogChannels = 20;
    for (int n = 1; n <= 3; ++n) {
        Segment segment;
        segment.rpmMask = static_cast<std::uint8_t>(n);
        // Segment 3 gets 0x03060900 + 0x30 = 0x03060930, which MasksComeFromTheChosenSegment reads
        // back as 0x30 from 0xE3 and 0x09 0x06 0x03 from 0xE6.
        segment.analogMask = 0x01020300u * static_cast<unsigned>(n) + 0x10u * n;
        segment.switchMask = static_cast<std::uint8_t>(0x10 + n);
        segment.timerMask = static_cast<std::uint8_t>(0x20 + n);
        // 1100 data bytes, more than two full data packets, so a transfer needs several
        // acknowledgements.
        segment.channels = {channel(0xA0, "segment " + std::to_string(n), 1100)};
        image.segments.push_back(segment);
    }
    // Served when no segment is chosen: 0xE2 then answers 2, segment 2's rpmMask.
    image.lastSegment = 2;
    return image;
}

LoggerImage firstGeneration() {
    LoggerImage image;
    image.model = 33;
    image.versionWhole = 1;
    image.versionHundredths = 10;
    // The first generation has one channel mask instead of segment masks; it ends the
    // identification reply, and a lone 0xE0 gets no answer.
    image.channelMask = 5;
    Segment only;
    only.channels = {channel(0xA0, "engine", 300), channel(0xA2, "wheel", 300)};
    image.segments = {only};
    return image;
}

// The logger behind the device end; the test plays the program on the host end and moves the
// clock itself.
struct Line {
    // With clockStep 0 time moves only when the test advances it; logger is declared last, so
    // image, pair and clock exist when it is built.
    explicit Line(LoggerImage image_, FaultPlan faults = {}, int baud = 0, double clockStep = 0)
        : image(std::move(image_)), clock(12 * 3600.0, clockStep),
          logger(image, pair.device(), clock, faults, baud) {
        pair.host().open();
        pair.device().open();
    }
    // Sends `sent`, lets the logger answer and then `seconds` pass, and returns what came.
    std::string exchange(std::string_view sent, double seconds = 0.5) {
        // The first service takes the request at once; the second, after time has passed, lets out
        // answers held back by time, and read returns all of it.
        pair.host().write(sent);
        logger.service();
        clock.advance(seconds);
        logger.service();
        return pair.host().read();
    }

    LoggerImage image;
    MemorySerialPair pair;
    TestClock clock;
    EmulatedLogger logger;
};

TEST(EmulatedLoggerTest, AnswersIdentificationAndSegmentInformation) {
    struct Case {
        const char* name;
        LoggerImage image;
        std::string sent, reply;
    };
    const Case cases[] = {
        {"second generation", secondGeneration(), bytes({0xE0, 0xE1, 0xE2}),
         bytes({42, 0, 0, 0, 2, 5, 0})},
        {"first generation", firstGeneration(), bytes({0xE0, 0xE1, 0xE2}),
         bytes({33, 0, 0, 0, 1, 10, 5})},
        {"lone 0xE0", secondGeneration(), bytes({0xE0}), bytes({0, 0, 20, 0x23})},
        {"no segments in the first generation", firstGeneration(), bytes({0xE0}), ""},
        // The next command does not wait for the grace: the segment information comes first.
        {"0xE0 then a mask", secondGeneration(), bytes({0xE0, 0xE5}),
         bytes({0, 0, 20, 0x23, 0x12})},
        {"0xE0 0xE1 left unfinished", secondGeneration(), bytes({0xE0, 0xE1}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line line(c.image);
        EXPECT_EQ(line.exchange(c.sent), c.reply);
        // Answered once: nothing more comes later.
        EXPECT_EQ(line.exchange("", 1.0), "");
    }
}

TEST(EmulatedLoggerTest, LoneIdentificationByteWaitsForTheRestBeforeAnswering) {
    Line line(secondGeneration());
    // A partial request with only 0.01 s after it gets no answer; only the whole request is
    // answered.
    EXPECT_EQ(line.exchange(bytes({0xE0}), 0.01), "");
    EXPECT_EQ(line.exchange(bytes({0xE1}), 0.01), "");
    EXPECT_EQ(line.exchange(bytes({0xE2})), bytes({42, 0, 0, 0, 2, 5, 0}));
}

TEST(EmulatedLoggerTest, IdentificationSurvivesAClockThatMovesWhileItIsHandled) {
    // A real clock moves between the reads of one pass: the rest of the request must still be
    // awaited, not taken for the masks.
    Line line(secondGeneration(), {}, 0, 0.001);
    EXPECT_EQ(line.exchange(bytes({0xE0}), 0.01), "");
    EXPECT_EQ(line.exchange(bytes({0xE1}), 0.01), "");
    EXPECT_EQ(line.exchange(bytes({0xE2})), bytes({42, 0, 0, 0, 2, 5, 0}));
}

TEST(EmulatedLoggerTest, MasksComeFromTheChosenSegment) {
    struct Case {
        int segment; // 0: none chosen, the last recorded one (2) is served
        int command;
        std::string reply;
    };
    const Case cases[] = {
        {0, 0xE2, bytes({2})},    {1, 0xE2, bytes({1})},
        {3, 0xE3, bytes({0x30})}, {3, 0xE6, bytes({0x09, 0x06, 0x03})},
        {1, 0xE5, bytes({0x11})}, {3, 0xE7, bytes({0x23})},
        {9, 0xE2, bytes({2})}, // a segment the logger does not have changes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "segment " << c.segment << " command " << c.command);
        Line line(secondGeneration());
        if (c.segment != 0) {
            // Choosing a segment with 0xE4 and its number gets no reply.
            EXPECT_EQ(line.exchange(bytes({0xE4, c.segment})), "");
        }
        EXPECT_EQ(line.exchange(bytes({c.command})), c.reply);
    }
}

// The program's own receiver, its polling loop driving the logger.
struct ProgramSide {
    // Servicing the logger on every polling pass lets receiver and logger take turns on one
    // thread.
    explicit ProgramSide(Line& line_)
        : line(line_), link(line.pair.host(), clock, pump, dialogs, flags, {}) {
        pump.onPass = [this](int) { line.logger.service(); };
    }
    struct Channel {
        std::string preamble, data;
        std::uint32_t count = 0;
        int failedAttempts = 0;
        bool whole = true;
    };
    // Sends the channel command, then takes the preamble packet, the count packet and data packets
    // until the count is reached or a packet fails.
    Channel receive(std::uint8_t command) {
        Channel got;
        link.sendByte(command);
        std::vector<Packet> packets;
        const auto next = [&] {
            packets.push_back(receivePacket(link));
            got.failedAttempts += packets.back().failedAttempts;
            got.whole = got.whole && packets.back().status == Packet::Status::Received;
            return packets.back().data;
        };
        got.preamble = next();
        const std::string count = next();
        // The count is little-endian: bytes 0x4C 0x04 0 0 give 0x044C = 1100.
        for (std::size_t i = 0; i < 4 && i < count.size(); ++i)
            got.count |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(count[i])) << 8 * i;
        // Stops at the first packet not received whole, so a failed transfer cannot loop forever.
        while (got.whole && got.data.size() < got.count)
            got.data += next();
        return got;
    }

    Line& line;
    // The receiver's clock moves a little on every read, the logger's with it.
    struct SharedClock final : Clock {
        explicit SharedClock(TestClock& t) : test(t) {}
        // Each read moves shared time by 0.001 plus the TestClock's own step, so the logger's time
        // moves with the receiver's polling.
        double secondsSinceMidnight() override {
            test.advance(0.001);
            return test.secondsSinceMidnight();
        }
        DateTime now() override { return test.now(); }
        void pause(double seconds) override { test.advance(seconds); }
        TestClock& test;
    } clock{line.clock};
    testing::ScriptedPump pump;
    testing::ScriptedDialogs dialogs;
    LinkFlags flags;
    SerialLink link;
};

TEST(EmulatedLoggerTest, ChannelGoesOutAsAcknowledgedPacketsWhateverTheLineDoes) {
    struct Case {
        const char* name;
        FaultPlan faults;
        int resent, failedAttempts;
    };
    // Builds a FaultPlan with one int field set, named by a pointer to member.
    const auto plan = [](int FaultPlan::*field, int n) {
        FaultPlan faults;
        faults.*field = n;
        return faults;
    };
    FaultPlan stall;
    stall.stallAfter = 1;
    stall.stallSeconds = 5; // longer than the receiver's wait: its NAK meets a packet on its way
    FaultPlan noisy;
    noisy.garbage = true;
    // Of the five packets, damaging every second resends two, damaging each resends all five, and
    // dropping every third resends one.
    const Case cases[] = {
        {"clean line", {}, 0, 0},
        {"every second packet damaged", plan(&FaultPlan::corruptEvery, 2), 2, 2},
        {"every packet damaged once", plan(&FaultPlan::corruptEvery, 1), 5, 5},
        {"every third packet dropped", plan(&FaultPlan::dropEvery, 3), 1, 1},
        {"a stall", stall, 0, 1},
        {"noise before the answer", noisy, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line line(secondGeneration(), c.faults);
        ProgramSide program(line);
        const auto got = program.receive(0xA0);
        // Index 1 is segment 2, the last recorded one, served because none was chosen.
        const WireChannel& sent = line.image.segments[1].channels[0];
        EXPECT_TRUE(got.whole);
        EXPECT_EQ(got.preamble, sent.preamble);
        EXPECT_EQ(got.count, sent.data.size());
        EXPECT_EQ(got.data, sent.data);
        EXPECT_EQ(line.logger.packetsSent(), 5); // preamble, count, 512 + 512 + 76
        EXPECT_EQ(line.logger.packetsResent(), c.resent);
        EXPECT_EQ(got.failedAttempts, c.failedAttempts);
        // Back in command mode once the last packet is acknowledged.
        EXPECT_TRUE(
            line.exchange(bytes({0xE0, 0xE1, 0xE2})).ends_with(bytes({42, 0, 0, 0, 2, 5, 0})));
    }
}

TEST(EmulatedLoggerTest, ServesTheChannelsOfTheSegmentAndGeneration) {
    struct Case {
        const char* name;
        LoggerImage image;
        std::string before;
        int command;
        std::string preamble; // empty: the logger stays silent
    };
    const Case cases[] = {
        {"last recorded segment", secondGeneration(), "", 0xA0, "segment 2"},
        {"chosen segment", secondGeneration(), bytes({0xE4, 3}), 0xA0, "segment 3"},
        {"channel not recorded", secondGeneration(), "", 0xA1, ""},
        {"first generation", firstGeneration(), "", 0xA2, "wheel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line line(c.image);
        // An empty before still services the logger and moves the clock.
        line.exchange(c.before);
        if (c.preamble.empty()) {
            // Even 5 seconds bring nothing for a channel the segment did not record.
            EXPECT_EQ(line.exchange(bytes({c.command}), 5.0), "");
            continue;
        }
        ProgramSide program(line);
        EXPECT_EQ(program.receive(static_cast<std::uint8_t>(c.command)).preamble, c.preamble);
    }
}

TEST(EmulatedLoggerTest, NakGetsTheSamePacketAgainAndAckTheNext) {
    Line line(secondGeneration());
    // Four SYN fill bytes come before the first packet.
    const std::string syn(4, static_cast<char>(link_byte::Syn));
    const std::string preamble = framePacket("segment 2");
    // The count packet holds 1100 as 0x4C 0x04 0 0.
    const std::string count = framePacket(bytes({0x4C, 0x04, 0, 0}));
    EXPECT_EQ(line.exchange(bytes({0xA0})), syn + preamble);
    EXPECT_EQ(line.exchange(bytes({link_byte::Syn})), ""); // the program's answer to the fill
    EXPECT_EQ(line.exchange(bytes({link_byte::Nak})), preamble);
    EXPECT_EQ(line.exchange(bytes({link_byte::Nak})), preamble);
    EXPECT_EQ(line.exchange(bytes({link_byte::Ack})), count);
    EXPECT_EQ(line.exchange(bytes({link_byte::Nak})), count);
    // The stop byte ends the transfer; the logger confirms it.
    EXPECT_EQ(line.exchange(bytes({link_byte::Stop})), bytes({link_byte::Syn, link_byte::Stop}));
    // After the stop an ACK brings no further packet.
    EXPECT_EQ(line.exchange(bytes({link_byte::Ack}), 5.0), "");
    // Three NAKs, three resends; the ACKs and the stop add none.
    EXPECT_EQ(line.logger.packetsResent(), 3);
}

TEST(EmulatedLoggerTest, ProgramAskingForSomethingElseEndsTheTransfer) {
    Line line(secondGeneration());
    // Leaves the transfer unanswered; the next command is handled as in command mode.
    line.exchange(bytes({0xA0}));
    EXPECT_EQ(line.exchange(bytes({0xE0, 0xE1, 0xE2})), bytes({42, 0, 0, 0, 2, 5, 0}));
    EXPECT_EQ(line.exchange(bytes({link_byte::Ack}), 5.0), "");
}

TEST(EmulatedLoggerTest, HangsUpAfterTheGivenPackets) {
    FaultPlan faults;
    faults.hangupAfter = 2;
    Line line(secondGeneration(), faults);
    // The preamble, then after the ACK the count: two packets, after which the next ACK makes the
    // logger hang up.
    EXPECT_FALSE(line.exchange(bytes({0xA0})).empty());
    EXPECT_FALSE(line.exchange(bytes({link_byte::Ack})).empty());
    EXPECT_TRUE(line.logger.service());
    line.pair.host().write(bytes({link_byte::Ack}));
    // service returns false once hung up, closes the device end and stays false.
    EXPECT_FALSE(line.logger.service());
    EXPECT_TRUE(line.logger.hungUp());
    EXPECT_FALSE(line.pair.device().isOpen());
    EXPECT_EQ(line.pair.host().read(), "");
    EXPECT_FALSE(line.logger.service());
}

TEST(EmulatedLoggerTest, StopsStreamingOnlyOnTheStopByte) {
    Line line(secondGeneration());
    // While streaming, an identification request gets no identification reply, only streamed data
    // starting with SYN.
    line.logger.startStreaming();
    const std::string streamed = line.exchange("", 0.2) + line.exchange(bytes({0xE0, 0xE1, 0xE2}));
    ASSERT_GE(streamed.size(), 3u);
    EXPECT_EQ(streamed[0], link_byte::Syn);
    EXPECT_EQ(streamed.find(bytes({42, 0, 0, 0})), std::string::npos);
    // The stop byte is confirmed with SYN and the stop byte, and streaming ends.
    EXPECT_EQ(line.exchange(bytes({link_byte::Stop})), bytes({link_byte::Syn, link_byte::Stop}));
    EXPECT_EQ(line.exchange("", 1.0), "");
    EXPECT_EQ(line.exchange(bytes({0xE0, 0xE1, 0xE2})), bytes({42, 0, 0, 0, 2, 5, 0}));
    // A logger in command mode confirms the stop byte as well.
    EXPECT_EQ(line.exchange(bytes({link_byte::Stop})), bytes({link_byte::Syn, link_byte::Stop}));
}

TEST(EmulatedLoggerTest, ProgramRecoversAStreamingLoggerWithItsStopCommand) {
    // Baud 0 sends unpaced; 9600 paces the output.
    for (int baud : {0, 9600}) {
        SCOPED_TRACE(baud);
        Line line(secondGeneration(), {}, baud);
        line.logger.startStreaming();
        ProgramSide program(line);
        // Asked for 7 bytes while streaming, the reply is stream data that looksStreaming
        // recognises.
        const Reply streaming = program.link.requestReply(0xE0, 7);
        EXPECT_TRUE(looksStreaming(streaming.bytes));
        program.link.stopStreaming();
        // Leftover streamed bytes are discarded before the identification request.
        program.link.flushInput(true);
        program.link.sendByte(0xE0);
        program.link.sendByte(0xE1);
        EXPECT_EQ(program.link.requestReply(0xE2, 7).bytes, bytes({42, 0, 0, 0, 2, 5, 0}));
    }
}

TEST(EmulatedLoggerTest, NoiseComesOnlyBeforeTheFirstAnswer) {
    FaultPlan faults;
    faults.garbage = true;
    Line line(secondGeneration(), faults);
    const auto isNoise = [](char c) {
        const auto b = static_cast<std::uint8_t>(c);
        return b >= 0x80 && b <= 0x8F;
    };
    const auto answered = [&](const std::string& got, const std::string& answer) {
        // The reply must be longer than the answer, so some noise came before it.
        ASSERT_GT(got.size(), answer.size());
        const std::string noise = got.substr(0, got.size() - answer.size());
        EXPECT_LE(noise.size(), 4u);
        EXPECT_TRUE(std::all_of(noise.begin(), noise.end(), isNoise));
        EXPECT_EQ(got.substr(noise.size()), answer);
    };
    answered(line.exchange(bytes({0xE0, 0xE1, 0xE2})), bytes({42, 0, 0, 0, 2, 5, 0}));
    // A mask has no check byte that would show noise: it comes clean.
    EXPECT_EQ(line.exchange(bytes({0xE6})), bytes({0x06, 0x04, 0x02}));
    // After the first answer no noise comes at all, even over long waits.
    EXPECT_EQ(line.exchange(bytes({0xE4, 1}), 5.0), "");
    EXPECT_EQ(line.exchange(bytes({0xA5}), 5.0), "");
    EXPECT_EQ(line.exchange("", 5.0), "");
}

TEST(EmulatedLoggerTest, TextMenuTakesTheLineUntilItIsLeft) {
    Line line(secondGeneration());
    // Byte 155 makes the logger answer with its menu text instead of a byte reply.
    EXPECT_NE(line.exchange(bytes({155})).find("ain #"), std::string::npos);
    // Two Q lines leave the menu, after which byte commands are answered again.
    line.exchange("Q\r");
    line.exchange("Q\r");
    EXPECT_EQ(line.exchange(bytes({0xE0, 0xE1, 0xE2})), bytes({42, 0, 0, 0, 2, 5, 0}));
}

// Ten bits a byte: 9600 baud releases about 960 bytes a second, so 1000 steps of 1 ms release
// about baud / 10.
TEST(PacedOutputTest, ReleasesTenBitsAByteAtTheBaudRate) {
    for (int baud : {2400, 9600, 38400}) {
        SCOPED_TRACE(baud);
        TestClock clock(12 * 3600.0, 0.0);
        PacedOutput output(clock, baud);
        output.push(std::string(20000, 'x'));
        // One byte goes out at once, before any time passes.
        std::size_t released = output.release().size();
        EXPECT_EQ(released, 1u);
        for (int step = 1; step <= 1000; ++step) {
            clock.advance(0.001);
            released += output.release().size();
        }
        EXPECT_NEAR(static_cast<double>(released), baud / 10.0, 1.0);
        // A quiet line does not bank its idle time.
        output.clear();
        clock.advance(10.0);
        output.push(std::string(20000, 'x'));
        clock.advance(0.5);
        // After 10 idle seconds, 0.5 s releases only about baud / 20 bytes, 480 at 9600, not the
        // idle backlog.
        EXPECT_NEAR(static_cast<double>(output.release().size()), baud / 20.0, 1.0);
        ASSERT_TRUE(output.secondsUntilDue().has_value());
        // The next byte is due within one byte time, 10 / baud seconds.
        EXPECT_LE(*output.secondsUntilDue(), 10.0 / baud + 1e-9);
    }
}

TEST(PacedOutputTest, UnpacedReleasesAllButNotDuringAHold) {
    TestClock clock(12 * 3600.0, 0.0);
    PacedOutput output(clock, 0);
    output.push("abc");
    // holdFor keeps every byte back for 2 seconds even without pacing.
    output.holdFor(2.0);
    EXPECT_EQ(output.release(), "");
    EXPECT_NEAR(*output.secondsUntilDue(), 2.0, 1e-9);
    clock.advance(2.0);
    EXPECT_EQ(output.release(), "abc");
    EXPECT_FALSE(output.secondsUntilDue().has_value());
}

TEST(EmulatedLoggerTest, PacedChannelKeepsTheLineBusy) {
    // The program acknowledges each packet the moment it is whole; the line should not idle.
    LoggerImage image = secondGeneration();
    // 20000 bytes keep the transfer going through the whole 2-second loop.
    image.segments[1].channels[0] = channel(0xA0, "big", 20000);
    Line line(image, {}, 9600);
    line.pair.host().write(bytes({0xA0}));
    std::string pending;
    std::size_t total = 0;
    for (int ms = 0; ms < 2000; ++ms) {
        line.logger.service();
        const std::string got = line.pair.host().read();
        total += got.size();
        pending += got;
        const auto stx = pending.find(static_cast<char>(link_byte::Stx));
        // A packet is STX, a little-endian length in two bytes, the data and one more byte: 4 +
        // length bytes from the STX, 516 for 512 data bytes.
        if (stx != std::string::npos && pending.size() >= stx + 3) {
            const std::size_t length = static_cast<std::uint8_t>(pending[stx + 1]) +
                                       256u * static_cast<std::uint8_t>(pending[stx + 2]);
            if (pending.size() >= stx + 4 + length) {
                pending.erase(0, stx + 4 + length);
                // Acknowledges a packet the moment it is whole.
                line.pair.host().write(bytes({link_byte::Ack}));
            }
        }
        line.clock.advance(0.001);
    }
    // 2 s at 960 bytes a second allow 1920 bytes, plus the first byte released at once; at least
    // 98% of that shows the line barely idled between packets.
    EXPECT_GE(total, 0.98 * 2 * 960);
    EXPECT_LE(total, 2 * 960 + 1);
}

std::string askIdentification(const std::string& device) {
    // O_NOCTTY keeps the device from becoming the controlling terminal; raw mode passes bytes
    // unchanged.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0) return "cannot open";
    termios raw{};
    ::tcgetattr(fd, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(fd, TCSANOW, &raw);
    for (int b : {0xE0, 0xE1, 0xE2}) {
        const char byte = static_cast<char>(b);
        EXPECT_EQ(::write(fd, &byte, 1), 1);
    }
    std::string reply;
    pollfd ready{fd, POLLIN, 0};
    char buffer[16];
    // Reads until 7 bytes have come or 5 seconds pass with nothing.
    while (reply.size() < 7 && ::poll(&ready, 1, 5000) > 0) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        reply.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return reply;
}

TEST(EmulatorExecutableTest, ServesThePseudoTerminalAcrossReopeningsAndLinksIt) {
    testing::TempFolder folder;
    const std::string link = folder.file("logger");
    // Model 41 and version 2.05 come back in the reply as 41 and 2, 5.
    testing::ChildProcess emulator(KVL_EMULATOR_PATH,
                                   {"--model", "41", "--version", "2.05", "--link", link});
    // The emulator prints its device path as its first line, and the link must point at it.
    const std::string device = emulator.firstLine();
    ASSERT_FALSE(device.empty());
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), device);
    EXPECT_EQ(askIdentification(device), bytes({41, 0, 0, 0, 2, 5, 0}));
    // The program closes and reopens the device during its recoveries.
    EXPECT_EQ(askIdentification(link), bytes({41, 0, 0, 0, 2, 5, 0}));
    EXPECT_EQ(0, emulator.stop());
    // A clean stop exits with 0 and removes the link.
    EXPECT_FALSE(std::filesystem::is_symlink(link));
}

} // namespace
} // namespace kvl::emulator
