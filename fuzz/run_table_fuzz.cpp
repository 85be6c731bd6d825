// A run index (".LAP") read for a recording described by the input's first bytes.

#include "formats/run_table.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace kvl;
    std::string_view input = fuzz::asText(data, size);
    if (input.size() < fuzz::kRunHeaderBytes) return -1;
    const RawHeader header = fuzz::runHeaderOf(input);
    Notices notices;
    RunTable table = parseRunTable(input.substr(fuzz::kRunHeaderBytes), header, "FUZZ", notices);
    // What was read must write back.
    (void)encodeRunTable(table);
    return 0;
}
