#pragma once
// Korvalog II configuration images: the box's configuration as a block of bytes whose size
// depends on its firmware. The program keeps a standard image per size in its TEXT folder,
// "KVLIIConfig." + size, one byte value per line as decimal text.
//
// The image is four equal blocks; the last byte of each block makes that block's byte sum a
// multiple of 256, and so the whole image's. The payload (the bytes outside those check bytes,
// in order) starts with "K", "V", the layout version, the number of segments, the rate choice,
// engine RPM filtering (1 on), the engine pulses per revolution and a spare byte, followed by
// one 6-byte entry per channel: enabled, kind (0 engine RPM, 1 frequency, 2 analog, 3 standard
// internal thermocouple, 4 switch, 5 timer), pulses per revolution, program number (the row of
// the channel table), samples per second in tenths (low byte, high byte). Entries run from row 1
// in row order; the rest of the payload is zero. The engine's pulses are the header's; the engine
// entry's own pulses byte is written alike and not read.
//
// Over the text menu an image travels as framed packets (framePacket) of at most 512 data bytes,
// each answered by ACK, or by NAK upon which it is sent again:
//  - "U" CR: the box answers "Length = " n " BYTES" CR LF, then sends its image, then its prompt.
//  - "D " n CR: the program sends an image of n bytes; the box checks it (its own size, byte
//    sums, "K" "V") and answers "Edge Config V" + layout version + CR LF when it keeps it, or
//    "Config REJECTED" CR LF, then its prompt.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvl {

struct Workspace;

inline constexpr std::array<int, 3> kStandardConfigSizes = {316, 324, 984};
inline constexpr std::size_t kConfigImageMinimum = 40;
inline constexpr int kConfigPacketBytes = 512;
inline constexpr int kConfigChannels = 31; // rows 1 to 31
inline constexpr int kConfigLayoutVersion = 1;

using ConfigImage = std::vector<std::uint8_t>;

std::string standardConfigFile(int size); // "TEXT\KVLIIConfig.316"

// One decimal byte value per line; empty when a line is not a byte value or the count differs
// from `size`.
std::optional<ConfigImage> parseConfigImage(std::string bytes, int size);

// The standard image of a size; empty when there is none or it cannot be read.
std::optional<ConfigImage> readStandardConfigImage(const Workspace& ws, int size);

// False for a corrupted or blank image: shorter than 40 bytes or a byte sum that is not a
// multiple of 256.
bool configImageIntact(const ConfigImage& image);

// The byte sums, modulo 256, of the four equal blocks (0 each for a sound image).
std::array<int, 4> configBlockSums(const ConfigImage& image);

// The payload bytes, in order, without the blocks' check bytes.
std::vector<std::uint8_t> configPayload(const ConfigImage& image);

namespace config_kind {
inline constexpr int Engine = 0, Frequency = 1, Analog = 2, Thermocouple = 3, Switch = 4, Timer = 5;
}

struct ConfigEntry {
    bool enabled = false;
    int kind = config_kind::Analog;
    int pulsesPerRev = 0;
    int program = 0;
    int tenthsPerSecond = 0; // samples per second times ten

    bool operator==(const ConfigEntry&) const = default;
};

// The fields of an image's payload.
struct ConfigFields {
    bool marked = false; // starts with "K", "V"
    int version = 0;
    int segments = 0;
    int rateChoice = 0;
    bool engineFiltering = true;
    int enginePpr = 0;
    std::array<ConfigEntry, kConfigChannels> channels{}; // index 0 is row 1

    bool operator==(const ConfigFields&) const = default;
};

// Empty when the image is too short to hold them.
std::optional<ConfigFields> readConfigFields(const ConfigImage& image);
// Writes the fields into the payload of `image` (the rest stays) and sets every block's check
// byte. False when the image is too short.
bool writeConfigFields(ConfigImage& image, const ConfigFields& fields);
// Sets the check byte of every block from the bytes before it.
void sealConfigImage(ConfigImage& image);

} // namespace kvl
