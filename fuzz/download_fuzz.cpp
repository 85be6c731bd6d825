// A whole download against whatever the logger's side of the line sends: identification, segment
// information, masks, preambles, byte counts and packets all come from the input. Byte 0 sets the
// size of the chunks the bytes arrive in (0: all at once), byte 1 picks the generation the specs
// expect. Other ports are tried, so a line that never answers ends the search (asked instead, a
// user who never cancels would keep it going). A download either succeeds with a file whose
// header reads back, or fails leaving the old file as it was and nothing beside it.

#include "formats/raw_header.hpp"
#include "fuzz_support.hpp"
#include "logger/download.hpp"
#include "support/scripted_port.hpp"
#include "support/test_clock.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace kvl;

class QuietView final : public DownloadView {
  public:
    void showStatus(int, const std::string&) override {}
    std::optional<int> chooseSegment(int lastSegment, int) override { return lastSegment; }
};

std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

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

    testing::TestClock clock;
    testing::ScriptedPort port(&clock);
    port.send(stream, chunk == 0 ? std::vector<std::size_t>{}
                                 : std::vector<std::size_t>(stream.size() / chunk + 1, chunk));
    NoEventPump pump;
    fuzz::QuietDialogs dialogs;
    LinkFlags flags;
    SerialLink link(port, clock, pump, dialogs, flags, {});
    QuietView view;

    TestRecord test;
    if (data[1] & 1) test.setSpecValue(section::Logger, logger_spec::LoggerType, "2");
    DownloadRequest request;
    request.path = (folder / "T").string();
    request.enginePpr = 4;
    request.channelPpr = {2, 1, 1, 1};
    request.autoCheckOtherPorts = true;
    const DownloadResult result = downloadLogger(request, test, link, view);

    const std::string now = contentsOf(folder / "T.DAT");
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
