/*
 * Converts the two header records to and from their file bytes. Packer appends each field's
 * in-memory bytes and Unpacker copies them back from a running offset, so encode and decode must
 * list the same fields in the same order and widths. The static_assert makes those in-memory bytes
 * the file's little-endian bytes. Text fields are cut or space-padded to a fixed width on write
 * and read back verbatim, which keeps every record at a fixed size. recogniseProduct sorts a
 * Product text into a generation and layout.
 */
#include "formats/raw_header.hpp"

#include <bit>
#include <cstring>

namespace kvl {
namespace {

static_assert(std::endian::native == std::endian::little,
              "raw data files are little-endian; add byte swapping for this machine");

class Packer {
  public:
    template <typename T> void put(T value) {
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        out_.append(bytes, sizeof(T));
    }
    template <typename T, std::size_t N> void put(const std::array<T, N>& values) {
        for (T v : values)
            put(v);
    }
    void text(const std::string& value, std::size_t width) {
        std::string field = value.substr(0, width);
        field.resize(width, ' ');
        out_ += field;
    }
    std::string take() { return std::move(out_); }

  private:
    std::string out_;
};

class Unpacker {
  public:
    explicit Unpacker(std::string_view bytes) : in_(bytes) {}
    // There is no length check here, so decode callers must pass at least the whole record's size.
    template <typename T> void get(T& value) {
        std::memcpy(&value, in_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
    }
    template <typename T, std::size_t N> void get(std::array<T, N>& values) {
        for (T& v : values)
            get(v);
    }
    void text(std::string& value, std::size_t width) {
        value = std::string(in_.substr(pos_, width));
        pos_ += width;
    }

  private:
    std::string_view in_;
    std::size_t pos_ = 0;
};

// The fields are written one after another: all N Strt values, then all N Freq values, and so on.
// In the RPM group the ten Strt values therefore fill the first 40 bytes.
template <std::size_t N> void putSlots(Packer& p, const SlotArrays<N>& s) {
    p.put(s.Strt), p.put(s.Freq), p.put(s.Clock), p.put(s.NumPts), p.put(s.PPR);
}
template <std::size_t N> void getSlots(Unpacker& u, SlotArrays<N>& s) {
    u.get(s.Strt), u.get(s.Freq), u.get(s.Clock), u.get(s.NumPts), u.get(s.PPR);
}

} // namespace

std::string standardNotice() {
    return std::string("Korvalog raw data. Orvanta.") + '\x1a';
}

// The widths add up to kHeaderV1Size: 15 + 28 text, five int16 (10), seven int32 (28), a float
// (4), three int16 (6) and 11 reserved make 102.
std::string DatHeaderV1::encode() const {
    Packer p;
    p.text(Product, 15);
    p.text(Notice, 28);
    p.put(Laps), p.put(Channels), p.put(FreqHz1), p.put(FreqHz2), p.put(FreqHz3);
    p.put(Clock1), p.put(Clock2), p.put(Clock3);
    p.put(DataStartByteCh1), p.put(EngPts), p.put(AxlePts), p.put(WheelPts);
    p.put(EnginePPR), p.put(PPR);
    p.text(Reserved, 11);
    return p.take();
}

DatHeaderV1 DatHeaderV1::decode(std::string_view bytes) {
    DatHeaderV1 h;
    Unpacker u(bytes);
    u.text(h.Product, 15);
    u.text(h.Notice, 28);
    u.get(h.Laps), u.get(h.Channels), u.get(h.FreqHz1), u.get(h.FreqHz2), u.get(h.FreqHz3);
    u.get(h.Clock1), u.get(h.Clock2), u.get(h.Clock3);
    u.get(h.DataStartByteCh1), u.get(h.EngPts), u.get(h.AxlePts), u.get(h.WheelPts);
    u.get(h.EnginePPR), u.get(h.PPR);
    u.text(h.Reserved, 11);
    return h;
}

// The 15 + 31 text bytes, four int16 counts (8), slot groups of 200, 1000 and 200 bytes, timer
// arrays of 80 and 100 reserved bytes make kHeaderV2Size, 1634.
std::string DatHeaderV2::encode() const {
    Packer p;
    p.text(Product, 15);
    p.text(Notice, 31);
    p.put(NumRPMChannels);
    putSlots(p, rpm);
    p.put(NumAnalogChannels);
    putSlots(p, analog);
    p.put(NumSwitchChannels);
    putSlots(p, switches);
    p.put(NumTimerChannels);
    p.put(timerStrt), p.put(timerNumPts);
    p.text(Reserved, 100);
    return p.take();
}

DatHeaderV2 DatHeaderV2::decode(std::string_view bytes) {
    DatHeaderV2 h;
    Unpacker u(bytes);
    u.text(h.Product, 15);
    u.text(h.Notice, 31);
    u.get(h.NumRPMChannels);
    getSlots(u, h.rpm);
    u.get(h.NumAnalogChannels);
    getSlots(u, h.analog);
    u.get(h.NumSwitchChannels);
    getSlots(u, h.switches);
    u.get(h.NumTimerChannels);
    u.get(h.timerStrt), u.get(h.timerNumPts);
    u.text(h.Reserved, 100);
    return h;
}

Generation recogniseProduct(std::string_view product) {
    Generation g;
    g.damaged = product.find("Korva-Log") == std::string_view::npos;
    // "v21." and "v22." are tested before "v2." because both contain it. A text with none of them,
    // such as the default "v1.1", stays first generation. damaged is kept whatever the generation.
    if (product.find("v21.") != std::string_view::npos)
        g = {true, 1, g.damaged};
    else if (product.find("v22.") != std::string_view::npos)
        g = {true, 2, g.damaged};
    else if (product.find("v2.") != std::string_view::npos)
        g = {true, 0, g.damaged};
    return g;
}

} // namespace kvl
