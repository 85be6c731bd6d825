/*
 * Builds a path under the program folder from a relative name split at either slash, resolving
 * each non-empty part without regard to case; repeated, leading or trailing separators add
 * nothing.
 */
#include "library/workspace.hpp"

#include "base/paths.hpp"

namespace kvl {

std::filesystem::path Workspace::programFile(std::string_view relative) const {
    std::filesystem::path path = programFolder;
    std::size_t begin = 0;
    while (begin <= relative.size()) {
        std::size_t end = relative.find_first_of("\\/", begin);
        if (end == std::string_view::npos) end = relative.size();
        if (end > begin) path = resolveNoCase(path, relative.substr(begin, end - begin));
        begin = end + 1;
    }
    return path;
}

} // namespace kvl
