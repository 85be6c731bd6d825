#include "library/library_folders.hpp"

#include "base/paths.hpp"
#include "library/workspace.hpp"

#include <system_error>

namespace kvl {

namespace fs = std::filesystem;

fs::path libraryFolder(const Workspace& ws) {
    return ws.programFile("kvldata");
}

fs::path customerFolder(const Workspace& ws, const std::string& customer) {
    return resolveNoCase(libraryFolder(ws), customer);
}

bool sameFolder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (pathExists(a) && pathExists(b)) return fs::equivalent(a, b, ec);
    return a.lexically_normal() == b.lexically_normal();
}

bool isExamplesFolder(const Workspace& ws, const fs::path& folder) {
    return sameFolder(folder, customerFolder(ws, "EXAMPLES"));
}

bool copyTestCompanions(const std::string& fromTestPath, const std::string& toTestPath) {
    PathParts to = splitPath(toTestPath);
    bool ok = true;
    for (const char* extension : {".DAT", ".LAP", ".RAW"}) {
        fs::path source = siblingPath(fromTestPath, extension);
        if (!pathExists(source)) {
            if (std::string_view(extension) != ".RAW") ok = false;
            continue;
        }
        fs::path target = joinPath(to.folder, to.baseName + extension);
        if (sameFolder(source, target)) continue;
        std::error_code ec;
        fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
        if (ec) ok = false;
    }
    return ok;
}

} // namespace kvl
