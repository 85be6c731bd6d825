/*
 * Drives receivePacket through a LinkFixture whose port plays the logger. send queues bytes to
 * arrive in the given chunk sizes, and replyTo sets bytes that come back once the receiver writes
 * the given answer. Each test checks the returned Packet's status, data, lastIndex and
 * failedAttempts, and the exact bytes the receiver wrote. The pump and the scripted dialogs let a
 * test raise an abort or a timeout question while a packet is coming in.
 */
#include "logger/packet_receiver.hpp"

#include "support/link_fixture.hpp"

#include <gtest/gtest.h>

#include <random>

namespace kvl {
namespace {

using testing::bytes;
using testing::LinkFixture;

// One-byte strings of the link control bytes, so expected output can be built by concatenation, as
// kNak + kAck for a refused and then accepted packet.
const std::string kAck = bytes({link_byte::Ack}), kNak = bytes({link_byte::Nak}),
                  kSyn = bytes({link_byte::Syn}), kStop = bytes({link_byte::Stop});
const std::string kTimeoutQuestion = "An error (timeout error) has occurred during downloading "
                                     "data.  Do you want to abort downloading ?";

// Raises the last byte of a frame by one, which spoils its check, as the 226 and 227 frames below
// show.
std::string damaged(std::string packet) {
    packet.back() = static_cast<char>(packet.back() + 1);
    return packet;
}

// Step 37 is coprime with 256, so any 256 bytes in a row hold every byte value once, control byte
// values included.
std::string dataOfSize(std::size_t size) {
    std::string data;
    for (std::size_t i = 0; i < size; ++i)
        data += static_cast<char>((i * 37 + 11) % 256);
    return data;
}

TEST(PacketReceiver, ReceivesTheSamePacketHoweverItArrives) {
    std::mt19937 random(20260613);
    // Lengths 2 and 258 have STX as their low byte.
    for (std::size_t size : {0, 1, 2, 255, 256, 258, kMaxPacketData}) {
        const std::string data = dataOfSize(size);
        // The two SYNs come before the frame: the first must be answered with SYN and the second
        // not, and the final written check relies on that.
        const std::string stream = kSyn + kSyn + framePacket(data);
        // An empty chunk list and a list of single bytes come first, and five random splits are
        // added below; the packet must come out the same for each.
        std::vector<std::vector<std::size_t>> chunkings = {{}, std::vector<std::size_t>(600, 1)};
        for (int split = 0; split < 5; ++split) {
            std::vector<std::size_t> chunks;
            // Chunk sizes of 1 to 40 are drawn until they cover the stream, so the last one may
            // run past its end.
            for (std::size_t at = 0; at < stream.size(); at += chunks.back())
                chunks.push_back(std::uniform_int_distribution<std::size_t>(1, 40)(random));
            chunkings.push_back(chunks);
        }
        for (const auto& chunks : chunkings) {
            SCOPED_TRACE(::testing::Message()
                         << "size " << size << ", " << chunks.size() << " chunks");
            LinkFixture f;
            f.port.send(stream, chunks);
            const Packet packet = receivePacket(f.link);
            EXPECT_EQ(packet.status, Packet::Status::Received);
            EXPECT_EQ(packet.data, data);
            // lastIndex is one less than the data size, so an empty packet gives -1.
            EXPECT_EQ(packet.lastIndex, static_cast<int>(size) - 1);
            EXPECT_EQ(packet.failedAttempts, 0);
            // The first SYN of a call is answered, then the packet.
            EXPECT_EQ(f.port.written(), kSyn + kAck);
        }
    }
}

TEST(PacketReceiver, AcknowledgesAGoodCheckAndRefusesABadOne) {
    LinkFixture f;
    // 226 is the check framePacket makes for data 10, 20, after the length 2, 0 (low byte first);
    // the frame sent first carries 227 instead.
    const std::string good = bytes({link_byte::Stx, 2, 0, 10, 20, 226});
    EXPECT_EQ(framePacket(bytes({10, 20})), good);
    f.port.send(bytes({link_byte::Stx, 2, 0, 10, 20, 227}));
    // The good frame is held back until the receiver refuses the bad one with NAK.
    f.port.replyTo(kNak, good);
    const Packet packet = receivePacket(f.link);
    EXPECT_EQ(packet.status, Packet::Status::Received);
    EXPECT_EQ(packet.data, bytes({10, 20}));
    EXPECT_EQ(packet.lastIndex, 1);
    EXPECT_EQ(packet.failedAttempts, 1);
    EXPECT_EQ(f.port.written(), kNak + kAck);
}

TEST(PacketReceiver, RefusesAnImpossibleLengthAndDropsWhatFollows) {
    // What follows the length would pass as a good packet if it were not thrown away.
    const std::string decoy = framePacket("decoy");
    // The length comes low byte first, so these headers read 1280, 514 and 1279, and each must be
    // answered with NAK.
    for (const std::string& header :
         {bytes({link_byte::Stx, 0, 5}), bytes({link_byte::Stx, 2, 2}), // 514
          bytes({link_byte::Stx, 255, 4})}) {                           // 1279
        SCOPED_TRACE(static_cast<int>(header[2]));
        LinkFixture f;
        f.port.send(header + decoy);
        f.port.replyTo(kNak, framePacket("good"));
        const Packet packet = receivePacket(f.link);
        EXPECT_EQ(packet.status, Packet::Status::Received);
        EXPECT_EQ(packet.data, "good");
        EXPECT_EQ(f.port.written(), kNak + kAck);
    }
}

TEST(PacketReceiver, AnswersSynFillAfterTheFirstAndEveryTwentieth) {
    struct Case {
        const char* name;
        std::string fill;
        int answers;
    };
    // The first SYN of a run is answered, then every twentieth after it: 21 SYNs get answers at
    // the 1st and 21st, and 45 at the 1st, 21st and 41st.
    const Case cases[] = {
        {"one", kSyn, 1},
        {"twenty", std::string(20, link_byte::Syn), 1},
        {"twenty-one", std::string(21, link_byte::Syn), 2},
        {"forty-five", std::string(45, link_byte::Syn), 3},
        // Noise makes the next SYN answered again.
        {"noise", kSyn + kSyn + "x" + kSyn + kSyn, 2},
        {"none", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkFixture f;
        f.port.send(c.fill + framePacket("ab"), std::vector<std::size_t>(100, 1));
        const Packet packet = receivePacket(f.link);
        EXPECT_EQ(packet.status, Packet::Status::Received);
        EXPECT_EQ(f.port.written(), std::string(c.answers, link_byte::Syn) + kAck);
    }
}

TEST(PacketReceiver, AsksBeforeItAborts) {
    for (bool stop : {true, false}) {
        SCOPED_TRACE(stop);
        LinkFixture f;
        // The abort flag is raised while the packet is still arriving. Yes leaves the flag set and
        // sends STOP; No clears it, and the packet completes with ACK.
        f.pump.onPass = [&](int pass) {
            if (pass == 3) f.flags.abortRequested = true;
        };
        f.dialogs.expectExactly("Stop downloading data ?", stop ? Answer::Yes : Answer::No,
                                "Abort Downloading ?");
        f.port.send(framePacket("abc"), std::vector<std::size_t>(10, 1));
        const Packet packet = receivePacket(f.link);
        EXPECT_EQ(packet.status, stop ? Packet::Status::Aborted : Packet::Status::Received);
        EXPECT_EQ(f.flags.abortRequested, stop);
        EXPECT_EQ(f.port.written(), stop ? kStop : kAck);
        EXPECT_TRUE(f.dialogs.done());
    }
}

TEST(PacketReceiver, AsksWhenTheLengthDoesNotCome) {
    for (bool stop : {true, false}) {
        SCOPED_TRACE(stop);
        LinkFixture f;
        f.dialogs.expectExactly(kTimeoutQuestion, stop ? Answer::Yes : Answer::No,
                                "Abort Downloading ?");
        // Only the low length byte arrives, so the wait for the high byte times out and the user
        // is asked. No goes on with a NAK and takes the resent frame; Yes sends STOP with no NAK.
        f.port.send(bytes({link_byte::Stx, 3}));
        f.port.replyTo(kNak, framePacket("abc"));
        const Packet packet = receivePacket(f.link);
        EXPECT_EQ(packet.status, stop ? Packet::Status::Aborted : Packet::Status::Received);
        EXPECT_EQ(f.flags.abortRequested, stop);
        EXPECT_EQ(f.port.written(), stop ? kStop : kNak + kAck);
        EXPECT_TRUE(f.dialogs.done());
    }
}

TEST(PacketReceiver, ResendsAPacketWhoseDataStall) {
    for (std::size_t arrived : {0, 1, 40}) {
        SCOPED_TRACE(arrived);
        LinkFixture f;
        const std::string packet = framePacket(dataOfSize(100));
        // The header and 0, 1 or 40 data bytes arrive and the rest never does; the stall is
        // answered with NAK without asking the user.
        f.port.send(packet.substr(0, 3 + arrived));
        f.port.replyTo(kNak, packet, {7, 7, 7});
        const Packet received = receivePacket(f.link);
        EXPECT_EQ(received.status, Packet::Status::Received);
        EXPECT_EQ(received.data, dataOfSize(100));
        EXPECT_EQ(f.port.written(), kNak + kAck);
    }
}

TEST(PacketReceiver, FailsAfterRepeatedBadAttemptsWithoutMakingDataUp) {
    struct Case {
        const char* name;
        std::string first;  // sent at once
        std::string resent; // sent in reply to every NAK
    };
    const Case cases[] = {
        {"silence", "", ""},
        {"acknowledgements in the sync", kAck + kNak + kNak, ""},
        {"bad check every time", damaged(framePacket("abc")), damaged(framePacket("abc"))},
        {"noise every time", "garbage", "garbage"},
        {"stalls every time", framePacket("abcdef").substr(0, 5),
         framePacket("abcdef").substr(0, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkFixture f;
        f.port.send(c.first);
        for (int i = 0; i < 20; ++i)
            f.port.replyTo(kNak, c.resent);
        const Packet packet = receivePacket(f.link);
        EXPECT_EQ(packet.status, Packet::Status::Failed);
        EXPECT_EQ(packet.data, "");
        // Eleven failed attempts get ten NAKs: the last failure ends the receive with empty data.
        // Twenty queued resends are more than it ever takes.
        EXPECT_EQ(packet.failedAttempts, 11);
        EXPECT_EQ(f.port.written(), std::string(10, link_byte::Nak));
    }
}

TEST(PacketReceiver, DemoReadingsNeedNoLogger) {
    LinkFixture f;
    f.flags.demoReadings = true;
    // With demo readings on, the receive succeeds without writing a byte.
    const Packet packet = receivePacket(f.link);
    EXPECT_EQ(packet.status, Packet::Status::Received);
    EXPECT_EQ(f.port.written(), "");
}

} // namespace
} // namespace kvl
