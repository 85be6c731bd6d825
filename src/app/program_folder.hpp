#pragma once
// The program folder holds the supplied data and the user's library and settings. It is chosen
// by --home, else KORVALOG_HOME, else the user's data folder, and seeded from the supplied data on
// first use.

#include <filesystem>
#include <optional>
#include <string>

namespace kvl {

std::filesystem::path chooseProgramFolder(const std::optional<std::string>& homeOption);

// The supplied data the folder is seeded from: KORVALOG_DATA, else the installed copy beside the
// program, else the source tree this build was made from.
std::filesystem::path suppliedDataFolder();

// Copies every supplied file that the program folder does not have yet; the user's own files are
// never overwritten. False with a reason when the folder cannot be made or lies in the supplied
// data itself.
bool seedProgramFolder(const std::filesystem::path& folder, const std::filesystem::path& supplied,
                       std::string& error);

} // namespace kvl
