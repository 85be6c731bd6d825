#pragma once
// Saving replaces a file through a temporary file in the same folder and a rename, so a crash or
// a full disk never leaves a half-written file: on failure the old file stays as it was.

#include <string>
#include <string_view>

namespace kvl {

struct SaveResult {
    bool ok = true;
    int errorNumber = 0;   // the system's error number, 0 when saved
    std::string errorText; // the system's description of the error
    explicit operator bool() const { return ok; }
};

SaveResult saveFileAtomically(const std::string& path, std::string_view bytes);

} // namespace kvl
