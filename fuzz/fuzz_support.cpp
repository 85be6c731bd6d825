#include "fuzz_support.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace kvl::fuzz {
namespace fs = std::filesystem;
namespace {

// An empty TMPDIR counts as unset. /dev/shm is tested with an error_code, so an unreadable path
// falls through to /tmp instead of throwing.
fs::path temporaryRoot() {
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) return tmp;
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec)) return "/dev/shm";
    return "/tmp";
}

class TemporaryFolder {
  public:
    TemporaryFolder() {
        // mkdtemp fills in the trailing XXXXXX in place, so after the call the string's buffer
        // holds the created folder's name.
        std::string pattern = (temporaryRoot() / "kvl-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("kvl fuzz: cannot make a temporary folder");
            std::abort();
        }
        path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ec;
        // Errors are swallowed into ec because this runs at process exit, where a throw would
        // terminate.
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// memcpy reads a T at any offset regardless of alignment, in host byte order; the caller keeps
// offset + sizeof(T) within bytes.
template <typename T> T valueAt(std::string_view bytes, std::size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

template <typename T> void putValue(std::string& bytes, std::size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

} // namespace

const fs::path& programFolder() {
    // Made on the first call and destroyed at normal exit, which removes the folder; an abort
    // skips that.
    static const TemporaryFolder folder;
    return folder.path();
}

std::string_view asText(const uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

void writeFile(const fs::path& path, std::string_view bytes) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check makes a failed flush show in the stream state, as well as a failed
    // open or write.
    out.close();
    if (!out) {
        std::fprintf(stderr, "kvl fuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
}

void writeProgramFile(const Workspace& ws, std::string_view relative, std::string_view bytes) {
    writeFile(ws.programFile(relative), bytes);
}

SplitInput splitInput(std::string_view input) {
    std::size_t cut = input.find(kFileSeparator);
    // Only the first separator cuts: "ab\0cd\0e" gives "ab" and "cd\0e". With no separator, the
    // whole input is the first file.
    if (cut == std::string_view::npos) return {input, {}, false};
    return {input.substr(0, cut), input.substr(cut + 1), true};
}

RawHeader runHeaderOf(std::string_view prefix) {
    RawHeader h;
    // Example: byte 0x05 sets bit 0, so the header is second generation, and (5 >> 1) % 3 = 2
    // gives layout 2. Byte 0x07 gives 3 % 3 = layout 0.
    auto selector = static_cast<unsigned char>(prefix[0]);
    h.secondGeneration = (selector & 1) != 0;
    h.secondGenLayout = (selector >> 1) % 3;
    h.v1.Channels = static_cast<int8_t>(prefix[1]);
    h.v1.FreqHz1 = valueAt<int16_t>(prefix, 2);
    h.v1.FreqHz2 = valueAt<int16_t>(prefix, 4);
    h.v1.FreqHz3 = valueAt<int16_t>(prefix, 6);
    // Each 32-bit field is stored in both its v1 and its v2 place, so the header holds the value
    // whichever generation later code reads.
    h.v1.EngPts = h.v2.rpm.NumPts[0] = valueAt<int32_t>(prefix, 8);
    h.v1.AxlePts = h.v2.rpm.Freq[0] = valueAt<int32_t>(prefix, 12);
    h.v1.WheelPts = h.v2.rpm.Clock[0] = valueAt<int32_t>(prefix, 16);
    return h;
}

std::string runHeaderPrefix(const RawHeader& h) {
    std::string prefix(kRunHeaderBytes, '\0');
    // For layouts 0 to 2 the shifted layout fits in bits 1 and 2, so runHeaderOf reading this byte
    // gives back the same generation and layout.
    prefix[0] = static_cast<char>((h.secondGeneration ? 1 : 0) | (h.secondGenLayout << 1));
    prefix[1] = static_cast<char>(h.v1.Channels);
    putValue(prefix, 2, h.v1.FreqHz1);
    putValue(prefix, 4, h.v1.FreqHz2);
    putValue(prefix, 6, h.v1.FreqHz3);
    putValue(prefix, 8, h.secondGeneration ? h.v2.rpm.NumPts[0] : h.v1.EngPts);
    putValue(prefix, 12, h.secondGeneration ? h.v2.rpm.Freq[0] : h.v1.AxlePts);
    putValue(prefix, 16, h.secondGeneration ? h.v2.rpm.Clock[0] : h.v1.WheelPts);
    return prefix;
}

} // namespace kvl::fuzz
