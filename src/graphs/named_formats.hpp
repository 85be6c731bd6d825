#pragma once
// Settings the user saves by name ("ReportFormats", "GraphFormats"): one plain file per name,
// without extension, in a folder of its own under the program folder, with one set of name
// checks and messages for every panel that saves them.

#include "platform/user_dialogs.hpp"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvl {

inline constexpr std::size_t kFormatNameLimit = 40;

inline constexpr const char* kFormatNameRefused =
    "The program can not use this name.  Try again, using just letters and numbers (not special "
    "characters).";
inline constexpr const char* kFormatMissing = "File appears to be missing.";

// Whether a name can be a file of the folder: not empty, no path separators, no "..", no
// characters a Windows file name cannot hold, no control characters. A name that could reach
// outside the folder is never used as a path.
bool usableFormatName(std::string_view name);

// The name field's text: the first 40 characters of what was typed.
std::string formatNameField(std::string_view typed);

// The names of the folder's formats, sorted without regard to case.
std::vector<std::string> listFormatFiles(const std::filesystem::path& folder);

// The format file of that name (any letter case); nothing when the name is unusable or there is
// no such file.
std::optional<std::filesystem::path> findFormatFile(const std::filesystem::path& folder,
                                                    std::string_view name);

// The file's bytes; false when the name is unusable, there is no such file or it is far too
// large to be a format.
bool readFormatFile(const std::filesystem::path& folder, std::string_view name, std::string& bytes);

// Writes through a temporary file, making the folder when missing; false when the name is
// unusable or the file could not be written (an old file of that name then stays as it was). An
// existing file keeps its letter case.
bool writeFormatFile(const std::filesystem::path& folder, std::string_view name,
                     std::string_view bytes);

// False when the name is unusable or nothing was deleted.
bool deleteFormatFile(const std::filesystem::path& folder, std::string_view name);

// A panel's "Save": checks the typed name (empty, refused, already there and not to be
// overwritten), telling the user why, then writes `bytes`. `kind` names the format in the
// messages ("Report", "Graph"). The name written under, or nothing.
std::optional<std::string> saveNamedFormat(UserDialogs& dialogs,
                                           const std::filesystem::path& folder,
                                           std::string_view typed, std::string_view kind,
                                           std::string_view bytes);

// A panel's "Delete" question; true when the user answered Yes.
bool confirmFormatDelete(UserDialogs& dialogs, std::string_view name);

} // namespace kvl
