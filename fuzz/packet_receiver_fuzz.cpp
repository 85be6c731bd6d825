// The packet receiver fed whatever the logger's side of the line sends. Byte 0 sets the size of
// the chunks in which the bytes arrive (0: all at once), byte 1 how many packets are asked for
// in a row; the rest is the stream. What is received must be bytes of the stream, acknowledged.

#include "logger/packet_receiver.hpp"
#include "scripted_line.hpp"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace kvl;
    std::string_view input = fuzz::asText(data, size);
    if (input.size() < 2) return -1;
    const auto chunk = static_cast<std::size_t>(data[0] % 32);
    const int packets = 1 + data[1] % 4;
    const std::string stream(input.substr(2));

    fuzz::ScriptedLine line(stream, chunk);
    const testing::ScriptedPort& port = line.port;
    SerialLink& link = line.link;
    for (int i = 0; i < packets; ++i) {
        const std::size_t acks = std::count(port.written().begin(), port.written().end(),
                                            static_cast<char>(link_byte::Ack));
        const Packet packet = receivePacket(link);
        if (packet.data.size() > static_cast<std::size_t>(kMaxPacketData)) std::abort();
        if (packet.status != Packet::Status::Received) {
            if (!packet.data.empty()) std::abort();
            continue;
        }
        if (stream.find(packet.data) == std::string::npos) std::abort();
        if (std::count(port.written().begin(), port.written().end(),
                       static_cast<char>(link_byte::Ack)) != static_cast<long>(acks) + 1)
            std::abort();
    }
    return 0;
}
