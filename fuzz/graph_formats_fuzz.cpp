// A saved graph format, read in both layouts (the standard types' and the Dyno's). A format read
// writes back, and reading that gives the same format again.

#include "fuzz_support.hpp"
#include "graphs/graph_formats.hpp"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace kvl;
    const std::string bytes(fuzz::asText(data, size));
    for (bool dyno : {false, true}) {
        GraphFormat format;
        if (!parseGraphFormat(bytes, dyno, format)) continue;
        const std::string written = graphFormatText(format, dyno);
        GraphFormat reread;
        if (!parseGraphFormat(written, dyno, reread) || !(reread == format)) std::abort();
    }
    return 0;
}
