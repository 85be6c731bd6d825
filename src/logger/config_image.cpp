#include "logger/config_image.hpp"

#include "base/lines.hpp"
#include "base/text.hpp"
#include "library/workspace.hpp"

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
        if (text.empty() && in.atEnd()) break;
        if (!isNumberText(text)) return std::nullopt;
        double value = numberAtStart(text);
        if (value < 0 || value > 255 || value != std::floor(value)) return std::nullopt;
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
    if (image.size() < kConfigImageMinimum) return false;
    unsigned sum = 0;
    for (std::uint8_t byte : image)
        sum = (sum + byte) % 256;
    return sum == 0;
}

std::array<int, 4> configBlockSums(const ConfigImage& image) {
    std::array<int, 4> sums{};
    std::size_t block = image.size() / 4;
    for (std::size_t b = 0; b < 4; ++b)
        for (std::size_t i = b * block; i < (b + 1) * block; ++i)
            sums[b] = (sums[b] + image[i]) % 256;
    return sums;
}

std::vector<std::uint8_t> configPayload(const ConfigImage& image) {
    std::vector<std::uint8_t> payload;
    std::size_t block = image.size() / 4;
    if (block == 0) return payload;
    for (std::size_t b = 0; b < 4; ++b)
        for (std::size_t i = b * block; i + 1 < (b + 1) * block; ++i)
            payload.push_back(image[i]);
    return payload;
}

} // namespace kvl
