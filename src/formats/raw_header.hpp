#pragma once
// The two header records of a raw data file, packed little-endian with no alignment gaps. Text
// fields keep the bytes as stored (Windows-1252), so a header read and written back is
// byte-identical.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kvl {

inline constexpr std::size_t kHeaderV1Size = 102;
inline constexpr std::size_t kHeaderV2Size = 1634;

struct DatHeaderV1 {
    std::string Product = "Korva-Log v1.1 "; // 15 bytes
    std::string Notice;                      // 28 bytes
    int16_t Laps = 0;
    int16_t Channels = 0;
    int16_t FreqHz1 = 0, FreqHz2 = 0, FreqHz3 = 0;
    int32_t Clock1 = 0, Clock2 = 0, Clock3 = 0;
    int32_t DataStartByteCh1 = static_cast<int32_t>(kHeaderV1Size) + 1;
    int32_t EngPts = 0, AxlePts = 0, WheelPts = 0;
    float EnginePPR = 0;
    std::array<int16_t, 3> PPR{};
    std::string Reserved; // 11 bytes

    std::string encode() const;
    static DatHeaderV1 decode(std::string_view bytes); // bytes.size() >= kHeaderV1Size
};

// One group of slots of the second-generation header (RPM 10, analog 50, switch 10).
template <std::size_t N> struct SlotArrays {
    std::array<int32_t, N> Strt{}, Freq{}, Clock{}, NumPts{};
    std::array<float, N> PPR{};
};

struct DatHeaderV2 {
    std::string Product; // 15 bytes
    std::string Notice;  // 31 bytes
    int16_t NumRPMChannels = 0;
    SlotArrays<10> rpm;
    int16_t NumAnalogChannels = 0;
    SlotArrays<50> analog;
    int16_t NumSwitchChannels = 0;
    SlotArrays<10> switches;
    int16_t NumTimerChannels = 0;
    std::array<int32_t, 10> timerStrt{}, timerNumPts{};
    std::string Reserved; // 100 bytes

    std::string encode() const;
    static DatHeaderV2 decode(std::string_view bytes); // bytes.size() >= kHeaderV2Size
};

// What the Product text says about the recording: first generation, or a second-generation
// layout (0 = 31 rows, 1 = 14 rows, 2 = 1 row).
struct Generation {
    bool secondGeneration = false;
    int secondGenLayout = 0;
    bool damaged = false; // the text lacks "Korva-Log"
};

Generation recogniseProduct(std::string_view product);

// The header of the open test's raw data file.
struct RawHeader {
    bool secondGeneration = false;
    int secondGenLayout = 0;
    DatHeaderV1 v1;
    DatHeaderV2 v2;
};

// The fixed notice the downloads write (27 characters and the end-of-file mark of text viewers).
std::string standardNotice();

} // namespace kvl
