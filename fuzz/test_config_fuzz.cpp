// Configuration files (".CFG"): tests of the current and the older "KVL1100CFG-ORV" format,
// engine and vehicle files, read for opening, comparing and searching under every application
// type. Byte 0 of the input picks kind, purpose and application type; the rest is the file.

#include "fuzz_support.hpp"
#include "library/config_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace kvl;
    if (size < 1) return -1;
    constexpr ConfigKind kinds[] = {ConfigKind::Test, ConfigKind::Engine, ConfigKind::Vehicle};
    constexpr int purposes[] = {read_purpose::Open, read_purpose::Compare, read_purpose::Search};
    constexpr ApplicationType types[] = {ApplicationType::DragRacing, ApplicationType::RoadRacing,
                                         ApplicationType::Dyno};
    const unsigned selector = data[0];

    fuzz::FuzzWorkspace f(types[selector / 9 % 3]);
    static const std::string path = (fuzz::programFolder() / "tests" / "FUZZ.CFG").string();
    fuzz::writeFile(path, fuzz::asText(data + 1, size - 1));
    (void)readConfigFile(f.ws, kinds[selector % 3], purposes[selector / 3 % 3], path);
    return 0;
}
