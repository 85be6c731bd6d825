/*
 * Picks the program folder from an explicit option or the environment, finds the supplied data to
 * seed it from, and copies that data in without overwriting. chooseProgramFolder and
 * suppliedDataFolder only compute paths; seedProgramFolder is the step that touches the disk and
 * reports a failure as text.
 */
#include "app/program_folder.hpp"

#include "base/paths.hpp"

#include <cstdlib>
#include <system_error>

namespace kvl {
namespace {

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and one set to the empty string both count as absent, so the next choice
    // in line is tried.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

} // namespace

std::filesystem::path chooseProgramFolder(const std::optional<std::string>& homeOption) {
    if (homeOption && !homeOption->empty()) return *homeOption;
    if (auto home = environment("KORVALOG_HOME")) return *home;
    if (auto xdg = environment("XDG_DATA_HOME")) return std::filesystem::path(*xdg) / "korvalog";
    if (auto home = environment("HOME"))
        return std::filesystem::path(*home) / ".local" / "share" / "korvalog";
    // With neither XDG_DATA_HOME nor HOME set, the folder sits under the current working
    // directory.
    return std::filesystem::current_path() / "korvalog";
}

std::filesystem::path suppliedDataFolder() {
    if (auto data = environment("KORVALOG_DATA")) return *data;
    // An installed program finds its data beside the folder of its executable; one run from its
    // build tree, in the source tree.
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the executable's path can't be read, or no kvldata folder is beside it, the build's
    // source-tree data folder is used.
    if (!ec) {
        const auto installed = (program.parent_path() / KORVALOG_INSTALLED_DATA).lexically_normal();
        if (std::filesystem::is_directory(installed / "kvldata", ec)) return installed;
    }
    return KORVALOG_DATA_DIR;
}

bool seedProgramFolder(const std::filesystem::path& folder, const std::filesystem::path& supplied,
                       std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The user's settings and tests would be written into what every new folder is seeded from.
    if (liesWithin(folder, supplied)) {
        error = "The program folder " + folder.string() + " lies in the supplied data " +
                supplied.string() +
                ", which the program never changes: choose another with --home or KORVALOG_HOME";
        return false;
    }
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        error = "Can't make the program folder " + folder.string() + ": " + ec.message();
        return false;
    }
    if (!fs::is_directory(supplied, ec)) return true;
    for (auto it = fs::recursive_directory_iterator(supplied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        fs::path target = folder / fs::relative(it->path(), supplied, ec);
        if (it->is_directory(ec))
            fs::create_directories(target, ec);
        else if (!fs::exists(target, ec))
            fs::copy_file(it->path(), target, ec);
        // The error is cleared for each entry, so one failed copy or folder skips only that entry;
        // an error from the iterator's own step ends the walk.
        ec.clear();
    }
    return true;
}

} // namespace kvl
