/*
 * Finds the library and customer folders under the program folder without regard to case, maps
 * paths inside the supplied data onto the program folder's own copies, and copies the files that
 * go with a test. writeWholeTest first writes every new file as a hidden ".kvl-new" sibling of its
 * target. Only then does it move each existing target aside to a ".kvl-old" sibling and rename the
 * staged file into place, so a failure at any step lets undo put the earlier files back. The
 * set-aside files are removed only after every new file is in place.
 */
#include "library/library_folders.hpp"

#include "base/file_save.hpp"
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
    // When both paths exist, file identity decides, so differing case or links still match;
    // otherwise the paths are compared after lexical normalizing, so "a/./b" equals "a/b".
    if (pathExists(a) && pathExists(b)) return fs::equivalent(a, b, ec);
    return a.lexically_normal() == b.lexically_normal();
}

bool isExamplesFolder(const Workspace& ws, const fs::path& folder) {
    return sameFolder(folder, customerFolder(ws, "EXAMPLES"));
}

bool isSuppliedData(const Workspace& ws, const fs::path& path) {
    return liesWithin(path, ws.suppliedData);
}

std::string programCopyOf(const Workspace& ws, const std::string& path) {
    if (!isSuppliedData(ws, path)) return path;
    std::error_code ec;
    // Both sides are made canonical so that links or ".." do not hide the shared prefix; an error
    // or an empty relative path leaves the path as given.
    fs::path relative = fs::weakly_canonical(path, ec).lexically_relative(
        fs::weakly_canonical(ws.suppliedData, ec));
    if (ec || relative.empty()) return path;
    fs::path copy = ws.programFolder;
    for (const fs::path& part : relative)
        copy = resolveNoCase(copy, part.string());
    // When the program folder holds no such copy, the supplied-data path is returned unchanged.
    return pathExists(copy) ? copy.string() : path;
}

bool copyTestCompanions(const std::string& fromTestPath, const std::string& toTestPath) {
    PathParts to = splitPath(toTestPath);
    bool ok = true;
    for (const char* extension : {".DAT", ".LAP", ".RAW"}) {
        fs::path source = siblingPath(fromTestPath, extension);
        if (!pathExists(source)) {
            // A missing ".RAW" is skipped silently; a missing ".DAT" or ".LAP" makes the result
            // false, but the remaining files are still copied.
            if (std::string_view(extension) != ".RAW") ok = false;
            continue;
        }
        fs::path target = joinPath(to.folder, to.baseName + extension);
        // A test copied onto itself skips the copy, because copy_file reports an error when source
        // and target are the same file.
        if (sameFolder(source, target)) continue;
        std::error_code ec;
        fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
        if (ec) ok = false;
    }
    return ok;
}

WholeTestCopy writeWholeTest(const std::string& configBytes, const std::string& fromTestPath,
                             const std::string& toTestPath) {
    WholeTestCopy result;
    const PathParts to = splitPath(toTestPath);
    const fs::path folder = to.folder.empty() ? fs::path(".") : fs::path(to.folder);
    struct Part {
        fs::path target, staged, kept;
        bool setAside = false; // the file that was there is at `kept`
        bool placed = false;   // the new file is at `target`
    };
    std::vector<Part> parts;
    std::error_code ec;
    auto stage = [&](const fs::path& target) -> Part& {
        // For a target "RUN1.DAT", the staged name is ".RUN1.DAT.kvl-new" and the kept name is
        // ".RUN1.DAT.kvl-old", both in the target's folder, so the later renames stay within one
        // folder.
        const std::string hidden = "." + target.filename().string();
        parts.push_back({target, folder / (hidden + ".kvl-new"), folder / (hidden + ".kvl-old")});
        return parts.back();
    };
    // Puts back what was there before; the new files go.
    auto undo = [&](const std::string& error) {
        std::error_code ignored;
        for (Part& p : parts) {
            // Per part, undo takes out the placed new file first, then renames the kept old file
            // back to the target, then drops the staged copy.
            if (p.placed) fs::remove(p.target, ignored);
            if (p.setAside) fs::rename(p.kept, p.target, ignored);
            fs::remove(p.staged, ignored);
        }
        result.error = error;
        return result;
    };

    // Everything is written beside the targets first, so a full disk replaces nothing.
    Part& config = stage(resolveNoCase(folder, to.fileName));
    // The configuration file is staged first, so it comes first in `written`.
    if (SaveResult saved = saveFileAtomically(config.staged.string(), configBytes); !saved)
        return undo(saved.errorText);
    for (const char* extension : {".DAT", ".LAP", ".RAW"}) {
        fs::path source = siblingPath(fromTestPath, extension);
        if (!pathExists(source)) {
            if (std::string_view(extension) == ".RAW") continue;
            return undo("Can't find " + source.string());
        }
        Part& part = stage(resolveNoCase(folder, to.baseName + extension));
        fs::copy_file(source, part.staged, fs::copy_options::overwrite_existing, ec);
        if (ec) return undo(ec.message());
    }
    // The old files step aside until every new one is in place.
    for (Part& p : parts) {
        // A target that did not exist before has nothing to set aside, so undo only removes the
        // new file.
        if (pathExists(p.target)) {
            fs::rename(p.target, p.kept, ec);
            if (ec) return undo(ec.message());
            p.setAside = true;
        }
        fs::rename(p.staged, p.target, ec);
        if (ec) return undo(ec.message());
        p.placed = true;
    }
    for (Part& p : parts) {
        if (p.setAside) fs::remove(p.kept, ec);
        result.written.push_back(p.target.filename().string());
    }
    result.ok = true;
    return result;
}

} // namespace kvl
