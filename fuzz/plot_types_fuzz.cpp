// The plot-type lists of the CALC folder, as the graph and report menus read them under every
// application type. Byte 0 of the input picks the list, the application type and the dyno type;
// the rest is the file.

#include "fuzz_support.hpp"
#include "graphs/plot_types.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace kvl;
    if (size < 1) return -1;
    constexpr ApplicationType types[] = {ApplicationType::DragRacing, ApplicationType::RoadRacing,
                                         ApplicationType::Dyno};
    const unsigned selector = data[0];
    const PlotListKind kind = selector & 1 ? PlotListKind::Report : PlotListKind::Graph;
    fuzz::FuzzWorkspace f(types[(selector >> 1) % 3]);
    fuzz::writeProgramFile(f.ws, plotTypeFile(f.ws.appType, kind),
                           fuzz::asText(data + 1, size - 1));
    (void)PLOTTYPES(f.ws, kind, static_cast<int>(selector >> 3) % 5, (selector & 0x80) != 0);
    return 0;
}
