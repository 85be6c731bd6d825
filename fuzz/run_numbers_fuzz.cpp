// The run-number registry "runnum.orv" and the engine-number registry "headnum.orv", split from
// one input at fuzz::kFileSeparator.

#include "fuzz_support.hpp"
#include "library/run_numbers.hpp"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace kvl;
    fuzz::FuzzWorkspace f;
    fuzz::SplitInput files = fuzz::splitInput(fuzz::asText(data, size));
    fuzz::writeProgramFile(f.ws, kRunNumberFile, files.first);
    std::error_code ec;
    if (files.hasSecond)
        fuzz::writeProgramFile(f.ws, kEngineNumberFile, files.second);
    else
        std::filesystem::remove(f.ws.programFile(kEngineNumberFile), ec);
    (void)readRunRecords(f.ws);
    (void)fillRunsGrid(f.ws);
    (void)latestRunNumbers(f.ws, true);
    (void)readEngineNumberRecords(f.ws);
    (void)latestEngineNumber(f.ws);
    return 0;
}
