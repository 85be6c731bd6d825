/*
 * Runs the program's real channel transfer against a scripted line and reads back what it wrote.
 * For each channel, the fixture's port answers the channel's command byte with the framed
 * preamble, a four-byte length and the data in packets. transferChannel then stores the samples in
 * a raw file, past a slot left for the header. The header is filled with the product, channel
 * counts and pulses per revolution before the transfers. It is written into its slot afterwards,
 * and the committed file is opened for its samples.
 */
#include "segment_download.hpp"

#include "image_from_test.hpp"
#include "recording_image.hpp"

#include "logger/channel_transfer.hpp"
#include "logger/packet_receiver.hpp"
#include "support/link_fixture.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

namespace kvl::emulator {
namespace {

// Drops every status and declines every segment choice, so the session runs without waiting on a
// person.
class QuietView final : public DownloadView {
  public:
    void showStatus(int, const std::string&) override {}
    std::optional<int> chooseSegment(int, int) override { return std::nullopt; }
};

// Low byte first, four bytes, so bits above 32 are dropped: 0x01020304 becomes 04 03 02 01, the
// length packet the download reads.
std::string le32(std::size_t v) {
    std::string out;
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
    return out;
}

// The channel number the download asks a command with.
int channelOf(std::uint8_t command, bool secondGeneration) {
    // First generation: 0xB0 is channel 1, and any other command 0xA0+n is channel n+1, so 0xA3
    // asks for channel 4.
    if (!secondGeneration) return command == 0xB0 ? 1 : command - 0xA0 + 1; // 0xB0: lap timer
    if (command < 0xB0) return command - 0xA0 + 1;
    // Second generation: 0xD2 gives 3, 0xC8 to 0xCF give 21 to 28, and 0xB0 to 0xC7 give 1 to 24.
    if (command >= 0xD0) return command - 0xD0 + 1;
    if (command >= 0xC8) return 21 + command - 0xC8;
    return command - 0xB0 + 1;
}

} // namespace

RawChannelData downloadSegment(const Segment& segment, const RawHeader& source,
                               const PulseSetup& pulses, int rateChoice) {
    const bool second = source.secondGeneration;
    testing::LinkFixture f;
    QuietView view;
    testing::TempFolder folder;
    const std::string path = folder.file("T.DAT");
    AtomicFileWriter file{path};
    EXPECT_TRUE(file.open());
    DownloadSession session{f.link, view, file};
    session.secondGeneration = second;
    session.rateChoice = rateChoice;
    // The pulse counts go into the session's own header before any channel is transferred, where
    // the download puts them.
    RawHeader& h = session.header;
    h.secondGeneration = second;
    if (second) {
        h.v2.Product = source.v2.Product;
        h.v2.NumRPMChannels = 5;
        h.v2.NumAnalogChannels = 21;
        h.v2.NumSwitchChannels = 4;
        h.v2.NumTimerChannels = 2;
        h.v2.rpm.PPR[0] = static_cast<float>(pulses.enginePPR);
        for (std::size_t k = 0; k < 4; ++k)
            h.v2.rpm.PPR[k + 1] = static_cast<float>(pulses.channelPPR[k]);
    } else {
        h.v1.EnginePPR = static_cast<float>(pulses.enginePPR);
        for (std::size_t k = 0; k < 3; ++k)
            h.v1.PPR[k] = static_cast<std::int16_t>(pulses.channelPPR[k]);
    }
    // Channel data starts past the header's size, so the header can be written into the front of
    // the file at the end.
    file.seek(static_cast<std::int64_t>(second ? kHeaderV2Size : kHeaderV1Size));
    for (const WireChannel& c : segment.channels) {
        std::string stream = framePacket(c.preamble) + framePacket(le32(c.data.size()));
        for (std::size_t at = 0; at < c.data.size(); at += kDataPacketBytes)
            stream += framePacket(c.data.substr(at, kDataPacketBytes));
        // The scripted reply is keyed on the single command byte the transfer sends.
        f.port.replyTo(std::string(1, static_cast<char>(c.command)), stream);
        EXPECT_TRUE(transferChannel(session, c.command, channelOf(c.command, second)))
            << "command " << int(c.command);
    }
    // The header is written only after every channel, into the slot the seek left free.
    EXPECT_TRUE(file.writeAt(0, second ? h.v2.encode() : h.v1.encode()));
    EXPECT_TRUE(file.commit(file.position()).ok);
    return recordedSamples(RawData::open(path));
}

} // namespace kvl::emulator
