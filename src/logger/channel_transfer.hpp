#pragma once
// One recorded channel off the logger: its command byte, the preamble that says what the channel
// is, its byte count, and the data packets turned into stored samples appended to the raw data
// file, with the header entries that describe the channel.

#include "logger/download_session.hpp"

#include <cstdint>

namespace kvl {

// `channel` is the channel's number as the logger counts it (1 = engine RPM; switches 21 to 24).
// False when the channel failed or the user aborted, after telling the user why.
bool transferChannel(DownloadSession& session, std::uint8_t command, int channel);

} // namespace kvl
