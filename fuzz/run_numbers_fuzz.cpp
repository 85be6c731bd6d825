// The run-number registry "runnum.orv" and the engine-number registry "headnum.orv", split from
// one input at fuzz::kFileSeparator. The records read write back and read the same again.

#include "fuzz_support.hpp"
#include "library/run_numbers.hpp"

#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace kvl;
    fuzz::FuzzWorkspace f;
    // The run-number file always gets the first part; the engine-number file is written only when
    // the input held a second part, and is otherwise removed so the readers also meet it missing.
    // The error_code overload keeps a failed removal from throwing.
    fuzz::SplitInput files = fuzz::splitInput(fuzz::asText(data, size));
    fuzz::writeProgramFile(f.ws, kRunNumberFile, files.first);
    std::error_code ec;
    if (files.hasSecond)
        fuzz::writeProgramFile(f.ws, kEngineNumberFile, files.second);
    else
        std::filesystem::remove(f.ws.programFile(kEngineNumberFile), ec);
    (void)fillRunsGrid(f.ws);
    (void)latestRunNumbers(f.ws, true);
    (void)latestEngineNumber(f.ws);

    const std::vector<RunRecord> runs = readRunRecords(f.ws);
    const std::vector<EngineNumberRecord> engines = readEngineNumberRecords(f.ws);
    if (!writeRunRecords(f.ws, runs) || !writeEngineNumberRecords(f.ws, engines)) std::abort();
    // The first write may normalise what was read, so the check compares the second and third
    // reads: after one round trip, writing and reading must change nothing.
    const std::vector<RunRecord> runsAgain = readRunRecords(f.ws);
    const std::vector<EngineNumberRecord> enginesAgain = readEngineNumberRecords(f.ws);
    if (!writeRunRecords(f.ws, runsAgain) || !writeEngineNumberRecords(f.ws, enginesAgain))
        std::abort();
    if (readRunRecords(f.ws) != runsAgain || readEngineNumberRecords(f.ws) != enginesAgain)
        std::abort();
    return 0;
}
