/*
 * Reads and writes Korvalog II configuration images: it parses the standard files, which hold one
 * decimal value per line, checks the sums of the whole image and of each block, and maps the
 * payload bytes to ConfigFields and back. configPayload and payloadPositions walk the same bytes,
 * every block but its last byte, so readConfigFields and writeConfigFields agree on offsets.
 * writeConfigFields ends by resealing the check bytes; an image edited by other means needs
 * sealConfigImage.
 */
#include "logger/config_image.hpp"

#include "base/lines.hpp"
#include "base/text.hpp"
#include "library/workspace.hpp"

#include <algorithm>
#include <cmath>

namespace kvl {

std::string standardConfigFile(int size) {
    return "TEXT\\KVLIIConfig." + std::to_string(size);
}

std::optional<ConfigImage> parseConfigImage(std::string bytes, int size) {
    if (size <= 0) return std::nullopt;
    LineReader in(std::move(bytes));
    ConfigImage image;
    std::string line;
    while (in.next(line)) {
        std::string text = trim(line);
        // A blank line is accepted only at the end; anywhere else it fails as a non-number.
        if (text.empty() && in.atEnd()) break;
        if (!isNumberText(text)) return std::nullopt;
        double value = numberAtStart(text);
        if (value < 0 || value > 255 || value != std::floor(value)) return std::nullopt;
        // The count is checked for each value, so a 316-byte file with 317 values fails on the
        // 317th.
        if (image.size() >= static_cast<std::size_t>(size)) return std::nullopt;
        image.push_back(static_cast<std::uint8_t>(value));
    }
    if (image.size() != static_cast<std::size_t>(size)) return std::nullopt;
    return image;
}

std::optional<ConfigImage> readStandardConfigImage(const Workspace& ws, int size) {
    std::string bytes;
    if (!readFileBytes(ws.programFile(standardConfigFile(size)).string(), bytes))
        return std::nullopt;
    return parseConfigImage(std::move(bytes), size);
}

bool configImageIntact(const ConfigImage& image) {
    // Images under 40 bytes are rejected even when their sum is a multiple of 256, so an empty
    // image is never intact.
    if (image.size() < kConfigImageMinimum) return false;
    unsigned sum = 0;
    for (std::uint8_t byte : image)
        sum = (sum + byte) % 256;
    return sum == 0;
}

std::array<int, 4> configBlockSums(const ConfigImage& image) {
    std::array<int, 4> sums{};
    // A size that is not a multiple of 4 leaves its last bytes outside every block: 318 gives
    // blocks of 79, and bytes 316 and 317 are not summed.
    std::size_t block = image.size() / 4;
    for (std::size_t b = 0; b < 4; ++b)
        for (std::size_t i = b * block; i < (b + 1) * block; ++i)
            sums[b] = (sums[b] + image[i]) % 256;
    return sums;
}

std::vector<std::uint8_t> configPayload(const ConfigImage& image) {
    std::vector<std::uint8_t> payload;
    // A 316-byte image has blocks of 79 bytes and a payload of 312 bytes.
    std::size_t block = image.size() / 4;
    if (block == 0) return payload;
    for (std::size_t b = 0; b < 4; ++b)
        for (std::size_t i = b * block; i + 1 < (b + 1) * block; ++i)
            payload.push_back(image[i]);
    return payload;
}

namespace {

constexpr std::size_t kHeaderBytes = 8, kEntryBytes = 6;
// 8 header bytes plus 31 entries of 6 bytes make 194 payload bytes.
constexpr std::size_t kFieldBytes = kHeaderBytes + kEntryBytes * kConfigChannels;

// Where each payload byte lies in the image: every block but its last byte.
std::vector<std::size_t> payloadPositions(std::size_t size) {
    std::vector<std::size_t> positions;
    const std::size_t block = size / 4;
    for (std::size_t b = 0; b < 4 && block > 0; ++b)
        for (std::size_t i = b * block; i + 1 < (b + 1) * block; ++i)
            positions.push_back(i);
    return positions;
}

std::uint8_t byteOf(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

} // namespace

std::optional<ConfigFields> readConfigFields(const ConfigImage& image) {
    const std::vector<std::uint8_t> p = configPayload(image);
    if (p.size() < kFieldBytes) return std::nullopt;
    ConfigFields f;
    f.marked = p[0] == 'K' && p[1] == 'V';
    f.version = p[2];
    f.segments = p[3];
    f.rateChoice = p[4];
    f.engineFiltering = p[5] != 0;
    f.enginePpr = p[6];
    for (std::size_t c = 0; c < kConfigChannels; ++c) {
        const std::uint8_t* e = &p[kHeaderBytes + c * kEntryBytes];
        // The rate is stored low byte first: bytes 232 and 3 give 1000 tenths.
        f.channels[c] = {e[0] != 0, e[1], e[2], e[3], e[4] + 256 * e[5]};
    }
    return f;
}

bool writeConfigFields(ConfigImage& image, const ConfigFields& f) {
    const std::vector<std::size_t> at = payloadPositions(image.size());
    if (at.size() < kFieldBytes) return false;
    // byteOf clamps each value into 0 to 255, so a count of 300 segments is written as 255.
    auto put = [&](std::size_t index, int value) { image[at[index]] = byteOf(value); };
    put(0, f.marked ? 'K' : 0);
    put(1, f.marked ? 'V' : 0);
    put(2, f.version);
    put(3, f.segments);
    put(4, f.rateChoice);
    put(5, f.engineFiltering ? 1 : 0);
    put(6, f.enginePpr);
    for (std::size_t c = 0; c < kConfigChannels; ++c) {
        const ConfigEntry& e = f.channels[c];
        const std::size_t base = kHeaderBytes + c * kEntryBytes;
        put(base, e.enabled ? 1 : 0);
        put(base + 1, e.kind);
        put(base + 2, e.pulsesPerRev);
        put(base + 3, e.program);
        const int tenths = std::clamp(e.tenthsPerSecond, 0, 65535);
        put(base + 4, tenths % 256);
        put(base + 5, tenths / 256);
    }
    sealConfigImage(image);
    return true;
}

void sealConfigImage(ConfigImage& image) {
    const std::size_t block = image.size() / 4;
    if (block == 0) return;
    for (std::size_t b = 0; b < 4; ++b) {
        unsigned sum = 0;
        for (std::size_t i = b * block; i + 1 < (b + 1) * block; ++i)
            sum += image[i];
        // A block whose other bytes sum to 300 gets 212, which brings its sum to 512; a sum that
        // is already a multiple of 256 gets 0.
        image[(b + 1) * block - 1] = static_cast<std::uint8_t>((256 - sum % 256) % 256);
    }
}

} // namespace kvl
