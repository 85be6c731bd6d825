// Configuration files (".CFG"): tests of the current and the older "KVL1100CFG-ORV" format,
// engine and vehicle files, read for opening, comparing and searching under every application
// type. Byte 0 of the input picks kind, purpose and application type; the rest is the file.

#include "fuzz_support.hpp"
#include "library/config_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace kvl;
    if (size < 1) return -1;
    constexpr ConfigKind kinds[] = {ConfigKind::Test, ConfigKind::Engine, ConfigKind::Vehicle};
    constexpr ReadPurpose purposes[] = {ReadPurpose::Open, ReadPurpose::Compare,
                                        ReadPurpose::Search};
    constexpr ApplicationType types[] = {ApplicationType::DragRacing, ApplicationType::RoadRacing,
                                         ApplicationType::Dyno};
    const unsigned selector = data[0];

    fuzz::FuzzWorkspace f(types[selector / 9 % 3]);
    static const std::string path = (fuzz::programFolder() / "tests" / "FUZZ.CFG").string();
    fuzz::writeFile(path, fuzz::asText(data + 1, size - 1));
    const ConfigKind kind = kinds[selector % 3];
    (void)readConfigFile(f.ws, kind, purposes[selector / 3 % 3], path);
    // The codec alone, bytes to fields, and its writer.
    const std::string_view bytes = fuzz::asText(data + 1, size - 1);
    const ConfigFile file = parseConfig(bytes, kind, f.ws.current.specs.layout());
    (void)encodeConfig(f.ws.current, kind, f.ws.appType, file.metric);
    return 0;
}
