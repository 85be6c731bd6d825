#pragma once
// Paths as the program stores them: they may come from Windows (backslashes, drive letters), so
// both separators split them; names the program builds itself are found without regard to case.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kvl {

struct PathParts {
    std::string folder;     // everything before the last separator
    std::string fileName;   // after it
    std::string baseName;   // the file name without a trailing ".CFG" (any case)
    std::string lastFolder; // the name of the last folder
};

// A test's configuration file name: it ends in ".CFG", whatever the letter case.
bool endsWithCfg(std::string_view name);

PathParts splitPath(std::string_view path);

// The folder joined with a name using this machine's separator.
std::string joinPath(std::string_view folder, std::string_view name);

// Whether something is at `path`; an error (no permission, a bad path) counts as nothing.
bool pathExists(const std::filesystem::path& path);

// The entry of `folder` whose name equals `name` without regard to case; the exact name wins.
std::optional<std::filesystem::path> findNoCase(const std::filesystem::path& folder,
                                                std::string_view name);

// `folder`/`name` when such an entry exists in any letter case, else `folder`/`name` as given.
std::filesystem::path resolveNoCase(const std::filesystem::path& folder, std::string_view name);

// A sibling of a test's configuration file: same folder and base name, another extension
// (".DAT", ".LAP"), found without regard to case.
std::filesystem::path siblingPath(std::string_view testPath, std::string_view extension);

// Whether `path` is `folder` or lies anywhere below it, links and ".." resolved; an empty folder
// holds nothing.
bool liesWithin(const std::filesystem::path& path, const std::filesystem::path& folder);

} // namespace kvl
