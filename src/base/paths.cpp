/*
 * Splits, joins and looks up program paths. splitPath cuts at the last slash or backslash and
 * derives the base and last-folder names. The lookups try the exact name before scanning the
 * folder without regard to case. liesWithin compares resolved paths component by component, and
 * filesystem errors are taken through error codes and count as not found.
 */
#include "base/paths.hpp"

#include "base/text.hpp"

#include <algorithm>
#include <system_error>

namespace kvl {

bool endsWithCfg(std::string_view name) {
    return name.size() >= 4 && equalsNoCase(name.substr(name.size() - 4), ".CFG");
}

// Example: "C:\T\A.cfg" gives folder "C:\T", file name "A.cfg", base name "A" and last folder "T";
// a path with no separator has an empty folder and an empty last folder.
PathParts splitPath(std::string_view path) {
    PathParts parts;
    std::size_t cut = path.find_last_of("\\/");
    if (cut == std::string_view::npos) {
        parts.fileName = std::string(path);
    } else {
        parts.folder = std::string(path.substr(0, cut));
        parts.fileName = std::string(path.substr(cut + 1));
    }
    parts.baseName = parts.fileName;
    if (endsWithCfg(parts.baseName)) parts.baseName.resize(parts.baseName.size() - 4);
    std::size_t folderCut = parts.folder.find_last_of("\\/");
    parts.lastFolder =
        folderCut == std::string::npos ? parts.folder : parts.folder.substr(folderCut + 1);
    return parts;
}

std::string joinPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string out(folder);
    // Only a folder not already ending in a separator gets a '/', so "a/" and "a" both give
    // "a/name"; an empty folder adds nothing.
    if (out.back() != '/' && out.back() != '\\') out += '/';
    out += name;
    return out;
}

std::optional<std::filesystem::path> findNoCase(const std::filesystem::path& folder,
                                                std::string_view name) {
    std::error_code ec;
    // An empty folder means the current one, and the result is then a bare file name, so it stays
    // relative as the caller gave it.
    std::filesystem::path exact = (folder.empty() ? std::filesystem::path(".") : folder) /
                                  std::filesystem::path(std::string(name));
    if (std::filesystem::exists(exact, ec)) return folder.empty() ? exact.filename() : exact;
    std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec);
    // A folder that cannot be listed finds nothing rather than throwing.
    if (ec) return std::nullopt;
    for (const auto& entry : it) {
        if (equalsNoCase(entry.path().filename().string(), name))
            return folder.empty() ? entry.path().filename() : entry.path();
    }
    return std::nullopt;
}

std::filesystem::path resolveNoCase(const std::filesystem::path& folder, std::string_view name) {
    if (auto found = findNoCase(folder, name)) return *found;
    return folder / std::filesystem::path(std::string(name));
}

std::filesystem::path siblingPath(std::string_view testPath, std::string_view extension) {
    PathParts parts = splitPath(testPath);
    return resolveNoCase(parts.folder, parts.baseName + std::string(extension));
}

bool pathExists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool liesWithin(const std::filesystem::path& path, const std::filesystem::path& folder) {
    if (folder.empty() || path.empty()) return false;
    auto resolved = [](const std::filesystem::path& p) {
        std::error_code ec;
        // weakly_canonical resolves links and ".." for the part that exists; when it fails, the
        // path is only made absolute and normalised lexically.
        std::filesystem::path r = std::filesystem::weakly_canonical(p, ec);
        if (ec) r = std::filesystem::absolute(p, ec).lexically_normal();
        // "a/b/" names the same folder as "a/b".
        return r.has_filename() ? r : r.parent_path();
    };
    const std::filesystem::path inner = resolved(path), outer = resolved(folder);
    // Whole components are compared, so "/a/bc" does not lie within "/a/b", while a folder does
    // lie within itself.
    auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return o == outer.end();
}

} // namespace kvl
