/*
 * Checks, lists, finds, reads, writes and deletes format files kept in one folder, matched by name
 * without regard to case. Every find, write and delete first passes the name through
 * usableFormatName, which rejects path separators and "..". saveNamedFormat puts the user dialogs
 * around the write in a fixed order: empty name, refused name, the overwrite question, then the
 * write itself. The filesystem calls here take error codes, so their failures come back as false
 * or nullopt.
 */
#include "graphs/named_formats.hpp"

#include "base/file_save.hpp"
#include "base/lines.hpp"
#include "base/paths.hpp"
#include "base/text.hpp"

#include <algorithm>
#include <system_error>

namespace kvl {
namespace {

namespace fs = std::filesystem;

// Format files are a hundred-odd short lines; anything far larger is not one of ours.
constexpr std::uintmax_t kLargestFormatFile = 64u << 10;

} // namespace

bool usableFormatName(std::string_view name) {
    // An empty name, a leading dot (the form of hidden temporary files), or a trailing dot or
    // space is refused.
    if (name.empty() || name.front() == '.' || name.back() == '.' || name.back() == ' ')
        return false;
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        // Control characters and DEL are refused, as are the characters in the list below.
        if (byte < 0x20 || byte == 0x7F) return false;
        if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) return false;
    }
    // ".." anywhere is refused, so "a..b" fails as well.
    return name.find("..") == std::string_view::npos;
}

std::string formatNameField(std::string_view typed) {
    return clipChars(typed, kFormatNameLimit);
}

std::vector<std::string> listFormatFiles(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // Listing stops quietly at the first error and returns the names gathered so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // Entries whose type cannot be read are skipped.
        if (!it->is_regular_file(typeError)) continue;
        std::string name = it->path().filename().string();
        // Hidden files are the save's temporary files, never formats.
        if (name.empty() || name.front() == '.') continue;
        names.push_back(name);
    }
    // The sort ignores case, and names equal apart from case fall back to a plain comparison so
    // their order is fixed; for example, "Dyno" comes before "dyno".
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        std::string ua = toUpper(a), ub = toUpper(b);
        return ua != ub ? ua < ub : a < b;
    });
    return names;
}

std::optional<fs::path> findFormatFile(const fs::path& folder, std::string_view name) {
    if (!usableFormatName(name)) return std::nullopt;
    auto found = findNoCase(folder, name);
    std::error_code ec;
    // A case-insensitive match must still be a regular file to count.
    if (!found || !fs::is_regular_file(*found, ec)) return std::nullopt;
    return found;
}

bool readFormatFile(const fs::path& folder, std::string_view name, std::string& bytes) {
    auto path = findFormatFile(folder, name);
    if (!path) return false;
    std::error_code ec;
    auto size = fs::file_size(*path, ec);
    // The size is checked before reading, so a file over 64 KiB is refused without being read.
    return !ec && size <= kLargestFormatFile && readFileBytes(path->string(), bytes);
}

bool writeFormatFile(const fs::path& folder, std::string_view name, std::string_view bytes) {
    if (!usableFormatName(name)) return false;
    std::error_code ec;
    // A failure to create the folder is ignored here; the write then fails and returns false.
    fs::create_directories(folder, ec);
    return saveFileAtomically(resolveNoCase(folder, name).string(), bytes).ok;
}

bool deleteFormatFile(const fs::path& folder, std::string_view name) {
    auto path = findFormatFile(folder, name);
    std::error_code ec;
    // remove returns false when nothing was removed, so deleting a missing name gives false.
    return path && fs::remove(*path, ec);
}

std::optional<std::string> saveNamedFormat(UserDialogs& dialogs, const fs::path& folder,
                                           std::string_view typed, std::string_view kind,
                                           std::string_view bytes) {
    // The trimmed name is the one that is checked, written and returned.
    std::string name = trim(typed);
    std::string format = std::string(kind) + " Format";
    if (name.empty()) {
        dialogs.inform("You must enter some type of name before a " + format + " can be saved.");
        return std::nullopt;
    }
    if (!usableFormatName(name)) {
        dialogs.inform(kFormatNameRefused);
        return std::nullopt;
    }
    // The overwrite question defaults to No, and declining saves nothing.
    if (findFormatFile(folder, name) &&
        !dialogs.askYesNo("This name:\n" + name +
                              "\nAlready exists.  Do you want to use this name anyway and "
                              "overwrite the current " +
                              format + " Settings saved to this name?",
                          "Name Already Exists", Answer::No)) {
        dialogs.inform("Try entering a different name.");
        return std::nullopt;
    }
    if (!writeFormatFile(folder, name, bytes)) {
        // A failed write is reported with the same message as a refused name.
        dialogs.inform(kFormatNameRefused);
        return std::nullopt;
    }
    return name;
}

bool confirmFormatDelete(UserDialogs& dialogs, std::string_view name) {
    return dialogs.askYesNo("Do you want to permanently delete " + std::string(name) + " ?",
                            "Delete Format?", Answer::No);
}

} // namespace kvl
