// The preference files "pref" and "pref2", split from one input at fuzz::kFileSeparator. What was
// read writes back, and reading that gives the same files again.

#include "fuzz_support.hpp"
#include "library/preferences.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Reads the program folder's preference files into a fresh workspace and writes them back.
std::string readAndWriteBack() {
    kvl::fuzz::FuzzWorkspace f;
    kvl::readPreferences(f.ws);
    if (!kvl::writePreferences(f.ws)) std::abort();
    std::string both;
    for (const char* name : {"pref", "pref2"}) {
        std::ifstream in(f.ws.programFile(name), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        both += bytes.str() + kvl::fuzz::kFileSeparator;
    }
    return both;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace kvl;
    fuzz::FuzzWorkspace f;
    fuzz::SplitInput files = fuzz::splitInput(fuzz::asText(data, size));
    fuzz::writeProgramFile(f.ws, "pref", files.first);
    std::error_code ec;
    if (files.hasSecond)
        fuzz::writeProgramFile(f.ws, "pref2", files.second);
    else
        std::filesystem::remove(f.ws.programFile("pref2"), ec);
    const std::string once = readAndWriteBack();
    if (readAndWriteBack() != once) std::abort();
    return 0;
}
