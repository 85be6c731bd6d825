// The program configuration file "KVConFig.ORV", with the graph and report settings it holds.

#include "app/program_config.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace kvl;
    fuzz::FuzzWorkspace f;
    fuzz::writeProgramFile(f.ws, kConfigFileName, fuzz::asText(data, size));
    ProgramConfig config;
    (void)readProgramConfig(f.ws, config);
    // What was read must write back.
    (void)programConfigText(f.ws, config);
    return 0;
}
