#pragma once
// One packet from the logger: SYN fill (answered now and then so the logger knows we listen),
// STX, the data length (low byte, high byte), the data and a check byte that makes the sum of
// data and check a multiple of 256. A good packet is answered by ACK, a bad one by NAK, upon
// which the logger sends it again. An attempt is bad when no byte comes for 3 seconds before the
// STX or the packet is not whole 10 seconds after the last SYN; the eleventh bad attempt fails.

#include "logger/serial_link.hpp"

#include <string>
#include <string_view>

namespace kvl {

inline constexpr int kMaxPacketData = 513;

struct Packet {
    enum class Status { Received, Aborted, Failed };
    Status status = Status::Failed;
    std::string data; // one character per byte; empty for demo readings
    // Index of the last data byte received (in the last attempt, when none succeeded); -1 none.
    int lastIndex = -1;
    // Bad attempts; each but a last one that gives up was answered by NAK and sent again.
    int failedAttempts = 0;
};

// A packet framed as the logger sends it; `data` holds at most kMaxPacketData bytes.
std::string framePacket(std::string_view data);

// Receives one packet. After repeated bad attempts it fails: nothing is made up.
Packet receivePacket(SerialLink& link);

} // namespace kvl
