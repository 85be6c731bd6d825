// A Calculation Menu definition file of the CALC folder.

#include "fuzz_support.hpp"
#include "graphs/calc_menu.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace kvl;
    fuzz::FuzzWorkspace f;
    fuzz::writeProgramFile(f.ws, calcMenuFile("graph"), fuzz::asText(data, size));
    (void)readCalcMenuDefinition(f.ws, "graph");
    return 0;
}
