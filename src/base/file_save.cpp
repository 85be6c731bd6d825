#include "base/file_save.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace kvl {
namespace {

SaveResult failure(int error) {
    SaveResult result;
    result.ok = false;
    result.errorNumber = error;
    result.errorText = std::strerror(error);
    return result;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

SaveResult saveFileAtomically(const std::string& path, std::string_view bytes) {
    std::filesystem::path target(path);
    std::filesystem::path folder = target.parent_path();
    std::string pattern =
        ((folder.empty() ? std::filesystem::path(".") : folder) / ".kvlsave-XXXXXX").string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) return failure(errno);
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) ok = false, error = errno;
    if (ok) {
        // Keep the permissions of the file being replaced; a new file gets the usual ones.
        struct stat old {};
        mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
        ::chmod(pattern.c_str(), mode);
        if (::rename(pattern.c_str(), path.c_str()) != 0) ok = false, error = errno;
    }
    if (!ok) {
        ::unlink(pattern.c_str());
        return failure(error);
    }
    return {};
}

} // namespace kvl
