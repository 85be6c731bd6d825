#pragma once
// The synthesized example tests the program ships, copied where a test may change them, and the
// truth files that say what the model that made them really did.

#include "formats/test_config.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kvl::testing {

inline std::filesystem::path examplesFolder() {
    return std::filesystem::path(KORVALOG_DATA_DIR) / "kvldata" / "EXAMPLES";
}

// Copies the example's .CFG, .DAT and .LAP into `folder` under the name `as` (its own name when
// empty); the path of the copied .CFG.
inline std::string copyExample(const std::filesystem::path& folder, const std::string& name,
                               std::string as = {}) {
    if (as.empty()) as = name;
    for (const char* ext : {".CFG", ".DAT", ".LAP"})
        std::filesystem::copy_file(examplesFolder() / (name + ext), folder / (as + ext),
                                   std::filesystem::copy_options::overwrite_existing);
    return (folder / (as + ".CFG")).string();
}

// The application type the example was written by: it opens there without being converted.
inline ApplicationType exampleType(const std::string& name) {
    std::ifstream in(examplesFolder() / (name + ".CFG"), std::ios::binary);
    std::string firstLine;
    std::getline(in, firstLine);
    return writerOfTest(firstLine).value_or(ApplicationType::DragRacing);
}

// An example of each application type, saved by that type: a drag pass, a road course, a pull.
struct TypedExample {
    ApplicationType type;
    const char* name;
};
inline constexpr TypedExample kExampleOfEachType[] = {
    {ApplicationType::DragRacing, "KV1 Quarter Mile"},
    {ApplicationType::RoadRacing, "KV1 Road Course"},
    {ApplicationType::Dyno, "EZ Pull"},
};

// The text of the example's truth file.
inline std::string exampleTruth(const std::string& name) {
    std::ifstream in(examplesFolder() / (name + ".truth.json"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every number of `key` inside the truth's list `section` ("passes", "pulls", "laps", "runs"),
// in order.
inline std::vector<double> truthNumbers(const std::string& json, const std::string& section,
                                        const std::string& key) {
    std::vector<double> out;
    const std::size_t open = json.find("\"" + section + "\": [");
    if (open == std::string::npos) return out;
    std::size_t depth = 0, end = open;
    for (std::size_t i = json.find('[', open); i < json.size(); ++i) {
        if (json[i] == '[') ++depth;
        if (json[i] == ']' && --depth == 0) {
            end = i;
            break;
        }
    }
    const std::string needle = "\"" + key + "\": ";
    for (std::size_t at = json.find(needle, open); at != std::string::npos && at < end;
         at = json.find(needle, at + 1))
        out.push_back(std::stod(json.substr(at + needle.size(), 32)));
    return out;
}

} // namespace kvl::testing
