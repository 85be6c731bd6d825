/*
 * Checks the fixed-size raw header records of both generations: each encodes to its declared size,
 * chosen fields land at fixed byte offsets low byte first, decoding any byte pattern and encoding
 * again gives the same bytes, and the product text alone sets the generation, layout and damaged
 * flag.
 */
#include "formats/raw_header.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

TEST(RawHeader, RecordsHaveTheirFixedSizes) {
    EXPECT_EQ(kHeaderV1Size, DatHeaderV1{}.encode().size());
    EXPECT_EQ(kHeaderV2Size, DatHeaderV2{}.encode().size());
}

TEST(RawHeader, FieldsSitAtTheirOffsets) {
    DatHeaderV1 h;
    h.EngPts = 0x01020304;
    h.FreqHz3 = -99;
    h.EnginePPR = 2.0f;
    std::string b = h.encode();
    EXPECT_EQ("Korva-Log v1.1 ", b.substr(0, 15));
    // EngPts spans bytes 69 to 72 low byte first, so 0x01020304 puts 0x04 at the start and 0x01 at
    // the end.
    EXPECT_EQ('\x04', b[69]);
    EXPECT_EQ('\x01', b[72]);
    EXPECT_EQ('\x9d', b[51]); // -99 little-endian
    EXPECT_EQ('\xff', b[52]);
    // 2.0f is 0x40000000 in IEEE-754 single precision, stored low byte first.
    EXPECT_EQ(std::string("\x00\x00\x00\x40", 4), b.substr(81, 4));
    EXPECT_EQ('\x67', b[65]); // DataStartByteCh1 = 103

    DatHeaderV2 v2;
    v2.NumAnalogChannels = 21;
    v2.analog.NumPts[0] = 7;
    v2.timerNumPts[1] = 3;
    v2.NumTimerChannels = 2;
    std::string c = v2.encode();
    EXPECT_EQ('\x15', c[248]);
    EXPECT_EQ('\x07', c[850]);
    EXPECT_EQ('\x02', c[1452]);
    // Index 1 sits four bytes past the array start at 1494, so each timer count takes four bytes.
    EXPECT_EQ('\x03', c[1494 + 4]);
}

TEST(RawHeader, DecodeThenEncodeIsByteIdentical) {
    for (std::size_t size : {kHeaderV1Size, kHeaderV2Size}) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 37 + 11) % 256);
        std::string again = size == kHeaderV1Size ? DatHeaderV1::decode(bytes).encode()
                                                  : DatHeaderV2::decode(bytes).encode();
        EXPECT_EQ(bytes, again) << size;
    }
}

struct ProductCase {
    const char* product;
    bool second;
    int layout;
    bool damaged;
};

TEST(RawHeader, ProductTextDecidesTheGeneration) {
    const ProductCase cases[] = {
        {"Korva-Log v21.1", true, 1, false}, {"Korva-Log v22.1", true, 2, false},
        {"Korva-Log v2.38", true, 0, false}, {"Korva-Log v1.1 ", false, 0, false},
        {"Garbage v2.38  ", true, 0, true},  {"               ", false, 0, true},
    };
    for (const auto& c : cases) {
        Generation g = recogniseProduct(c.product);
        EXPECT_EQ(c.second, g.secondGeneration) << c.product;
        EXPECT_EQ(c.layout, g.secondGenLayout) << c.product;
        EXPECT_EQ(c.damaged, g.damaged) << c.product;
    }
}

} // namespace
} // namespace kvl
