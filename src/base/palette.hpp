#pragma once
// The standard 16-colour palette that colour codes in tests, preferences and screens index.

#include <array>
#include <cstddef>

namespace kvl {

inline constexpr int kPaletteSize = 16;

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;

    bool operator==(const Rgb&) const = default;
};

inline constexpr std::array<Rgb, kPaletteSize> kPalette = {{
    {0, 0, 0},
    {0, 0, 128},
    {0, 128, 0},
    {0, 128, 128},
    {128, 0, 0},
    {128, 0, 128},
    {128, 128, 0},
    {192, 192, 192},
    {128, 128, 128},
    {0, 0, 255},
    {0, 255, 0},
    {0, 255, 255},
    {255, 0, 0},
    {255, 0, 255},
    {255, 255, 0},
    {255, 255, 255},
}};

// Index 0 black ... 15 white; an index outside the palette is black.
constexpr Rgb paletteRgb(int index) {
    if (index < 0 || index >= kPaletteSize) return kPalette[0];
    return kPalette[static_cast<std::size_t>(index)];
}

} // namespace kvl
