// A whole download against whatever the logger's side of the line sends: identification, segment
// information, masks, preambles, byte counts and packets all come from the input. Byte 0 sets the
// size of the chunks the bytes arrive in (0: all at once), byte 1 picks the generation the specs
// expect. Other ports are tried, so a line that never answers ends the search (asked instead, a
// user who never cancels would keep it going). A download either succeeds with a file whose
// header reads back, or fails leaving the old file as it was and nothing beside it.

#include "base/lines.hpp"
#include "formats/raw_header.hpp"
#include "logger/download.hpp"
#include "scripted_line.hpp"

#include <cstdlib>
#include <filesystem>

namespace {

using namespace kvl;

class QuietView final : public DownloadView {
  public:
    void showStatus(int, const std::string&) override {}
    std::optional<int> chooseSegment(int lastSegment, int) override { return lastSegment; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view input = fuzz::asText(data, size);
    if (input.size() < 2) return -1;
    const auto chunk = static_cast<std::size_t>(data[0] % 64);
    const std::string stream(input.substr(2));

    const std::filesystem::path folder = fuzz::programFolder() / "download";
    std::filesystem::remove_all(folder);
    const std::string old = "samples of an earlier download";
    fuzz::writeFile(folder / "T.DAT", old);

    fuzz::ScriptedLine line(stream, chunk);
    QuietView view;

    TestRecord test;
    if (data[1] & 1) test.setSpecValue(section::Logger, logger_spec::LoggerType, "2");
    DownloadRequest request;
    request.path = (folder / "T").string();
    request.enginePpr = 4;
    request.channelPpr = {2, 1, 1, 1};
    request.autoCheckOtherPorts = true;
    const DownloadResult result = downloadLogger(request, test, line.link, view);

    std::string now;
    readFileBytes((folder / "T.DAT").string(), now);
    if (!result) {
        if (now != old) std::abort();
    } else {
        const std::size_t header = result.secondGeneration ? kHeaderV2Size : kHeaderV1Size;
        if (now.size() < header) std::abort();
        const Generation generation = recogniseProduct(now.substr(0, 15));
        if (generation.damaged || generation.secondGeneration != result.secondGeneration)
            std::abort();
    }
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++files;
    if (files != 1) std::abort();
    return 0;
}
