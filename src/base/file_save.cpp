/*
 * Writes files so that the target is replaced only by renaming a fully written temporary file made
 * beside it with mkstemp. saveFileAtomically does the write, fsync, close and rename in one call.
 * AtomicFileWriter keeps the temporary descriptor open across calls, so pieces can be written at
 * any position and read back before a commit or discard. Both give the replacement the old file's
 * permission bits and remove the temporary file on failure.
 */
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
        // A short write is normal, so the loop writes the rest; an interrupted call is retried.
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A temporary file beside `path`, so the final rename stays on one file system.
int makeTemporaryBeside(const std::string& path, std::string& temporary) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    temporary =
        ((folder.empty() ? std::filesystem::path(".") : folder) / ".kvlsave-XXXXXX").string();
    // mkstemp replaces the XXXXXX inside the string itself, so `temporary` ends up holding the
    // real name.
    return ::mkstemp(temporary.data());
}

// Gives the temporary file the permissions of the file it replaces (a new file the usual ones)
// and renames it into place.
bool putInPlace(const std::string& temporary, const std::string& path) {
    struct stat old {};
    // Masking with 07777 keeps the permission and special bits; a missing target gives 0644.
    mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    ::chmod(temporary.c_str(), mode);
    return ::rename(temporary.c_str(), path.c_str()) == 0;
}

} // namespace

SaveResult saveFileAtomically(const std::string& path, std::string_view bytes) {
    std::string pattern;
    int fd = makeTemporaryBeside(path, pattern);
    if (fd < 0) return failure(errno);
    // fsync before the rename makes the data durable before the name points to it.
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // errno is taken before close, which could change it.
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) ok = false, error = errno;
    if (ok && !putInPlace(pattern, path)) ok = false, error = errno;
    if (!ok) {
        ::unlink(pattern.c_str());
        return failure(error);
    }
    return {};
}

AtomicFileWriter::AtomicFileWriter(std::string path) : path_(std::move(path)) {}

AtomicFileWriter::~AtomicFileWriter() {
    discard();
}

bool AtomicFileWriter::open() {
    discard();
    fd_ = makeTemporaryBeside(path_, temporary_);
    if (fd_ < 0) error_ = failure(errno);
    position_ = 0;
    return fd_ >= 0;
}

bool AtomicFileWriter::write(std::string_view bytes) {
    if (!writeAt(position_, bytes)) return false;
    position_ += static_cast<std::int64_t>(bytes.size());
    return true;
}

bool AtomicFileWriter::writeAt(std::int64_t position, std::string_view bytes) {
    if (fd_ < 0) return false;
    while (!bytes.empty()) {
        // pwrite leaves the descriptor's offset alone, so writes at out-of-order positions do not
        // disturb one another. Writing past the end leaves a gap that reads back as zeros.
        ssize_t written = ::pwrite(fd_, bytes.data(), bytes.size(), position);
        if (written < 0) {
            if (errno == EINTR) continue;
            error_ = failure(errno);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        position += written;
    }
    return true;
}

std::string AtomicFileWriter::readAt(std::int64_t position, std::size_t length) const {
    std::string bytes(length, '\0');
    std::size_t got = 0;
    while (fd_ >= 0 && got < length) {
        ssize_t read = ::pread(fd_, bytes.data() + got, length - got,
                               position + static_cast<std::int64_t>(got));
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) break;
        got += static_cast<std::size_t>(read);
    }
    bytes.resize(got);
    return bytes;
}

SaveResult AtomicFileWriter::commit(std::int64_t length) {
    // Without a descriptor, the error from open() is returned. EBADF is returned when open() was
    // never called or after a successful commit.
    if (fd_ < 0) return error_.ok ? failure(EBADF) : error_;
    // ftruncate also cuts whatever was written past `length`: pieces written up to byte 1200 and
    // committed with 1000 keep only the first 1000 bytes.
    bool ok = ::ftruncate(fd_, length) == 0 && ::fsync(fd_) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd_) != 0 && ok) ok = false, error = errno;
    fd_ = -1;
    if (ok && !putInPlace(temporary_, path_)) ok = false, error = errno;
    if (!ok) {
        ::unlink(temporary_.c_str());
        error_ = failure(error);
        return error_;
    }
    // Cleared so the destructor's discard() does not unlink the file now standing at `path`.
    temporary_.clear();
    return {};
}

void AtomicFileWriter::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

} // namespace kvl
