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
// internal thermocouple, 4 switch, 5 timer), pulses per revolution, program number, samples per
// second (low byte, high byte).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvl {

struct Workspace;

inline constexpr std::array<int, 3> kStandardConfigSizes = {316, 324, 984};
inline constexpr std::size_t kConfigImageMinimum = 40;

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

} // namespace kvl
