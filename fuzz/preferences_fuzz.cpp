// The preference files "pref" and "pref2", split from one input at fuzz::kFileSeparator.

#include "fuzz_support.hpp"
#include "library/preferences.hpp"

#include <filesystem>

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
    readPreferences(f.ws);
    return 0;
}
