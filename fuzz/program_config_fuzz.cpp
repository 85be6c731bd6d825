// The program configuration file "KVConFig.ORV", with the graph and report settings it holds.
// What was read writes back, and reading that gives the same text again.

#include "app/program_config.hpp"
#include "fuzz_support.hpp"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace kvl;
    auto readBack = [](std::string_view bytes) {
        fuzz::FuzzWorkspace f;
        fuzz::writeProgramFile(f.ws, kConfigFileName, bytes);
        ProgramConfig config;
        (void)readProgramConfig(f.ws, config);
        return programConfigText(f.ws, config);
    };
    const std::string written = readBack(fuzz::asText(data, size));
    if (readBack(written) != written) std::abort();
    return 0;
}
