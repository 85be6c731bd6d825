#pragma once
// Byte-exact raw data files for tests, built here independently of the writers under test.

#include "formats/raw_header.hpp"
#include "formats/test_record.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace kvl::testing {

using Samples = std::vector<int16_t>;

// Little-endian bytes of 16-bit samples and of Single values.
std::string int16Bytes(const Samples& samples);
std::string singleBytes(const std::vector<float>& values);

// A first-generation file: the header (Channels, DataStartByteCh1 = 103, EngPts, AxlePts and
// WheelPts filled from the blocks) followed by the blocks back to back.
std::string firstGenFile(DatHeaderV1& header, const std::vector<Samples>& blocks);

// A second-generation file: RPM slots, then analog slots, then timer slots, back to back from 1635.
// Strt and NumPts of every slot are filled in (0 for an empty slot).
struct SecondGenSlots {
    std::vector<Samples> rpm, analog;
    std::vector<std::vector<float>> timers;
};
std::string secondGenFile(DatHeaderV2& header, const SecondGenSlots& slots);

// A first-generation header as the download writes it: 3 channels, channel 3 a lap-beacon channel
// when `beacon` is set.
DatHeaderV1 firstGenHeader(int16_t freqHz1, bool beacon);

// A second-generation header of a layout (0: "Korva-Log v2.38", 1: "v21.1", 2: "v22.1"), every RPM
// and analog slot clocked at `rate` samples per second.
DatHeaderV2 secondGenHeader(int layout, int32_t rate);

// A test whose configuration file is `folder`/`base`.CFG.
TestRecord testIn(const std::string& folder, const std::string& base);

} // namespace kvl::testing
