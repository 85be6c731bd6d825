#include "logger/channel_transfer.hpp"

#include "logger/channel_preamble.hpp"
#include "logger/packet_receiver.hpp"

namespace kvl {

// Stand-in until the full transfer arrives: receives the channel and appends its bytes as they
// came, so the download sequence around it can run.
bool transferChannel(DownloadSession& session, std::uint8_t command, int channel) {
    SerialLink& link = session.link;
    link.flushInput();
    link.sendByte(command);
    const Packet preamble = receivePacket(link);
    if (preamble.status != Packet::Status::Received) return false;
    const ChannelPreamble p = parsePreamble(preamble.data, session.secondGeneration, channel);
    const Packet count = receivePacket(link);
    if (count.status != Packet::Status::Received || count.data.size() < 4) return false;
    long total = 0;
    for (int i = 3; i >= 0; --i)
        total = total * 256 + static_cast<unsigned char>(count.data[i]);
    while (total > 0) {
        const Packet data = receivePacket(link);
        session.packetsResent += data.failedAttempts;
        if (data.status != Packet::Status::Received || data.data.empty()) return false;
        if (!session.file.write(data.data)) return false;
        total -= static_cast<long>(data.data.size());
    }
    if (!session.secondGeneration) {
        static constexpr int flags[] = {0, channel_flag::Engine, channel_flag::Axle,
                                        channel_flag::Wheel, channel_flag::Analog};
        session.channelFlags |=
            p.kind == ChannelKind::LapTimer ? channel_flag::LapTimer : flags[p.slot];
    }
    return true;
}

} // namespace kvl
