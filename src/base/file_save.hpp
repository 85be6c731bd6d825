#pragma once
// Saving replaces a file through a temporary file in the same folder and a rename, so a crash or
// a full disk never leaves a half-written file: on failure the old file stays as it was.

#include <cstdint>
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

// A file written piece by piece at chosen positions (a download that arrives over minutes) that
// replaces `path` only on commit(); until then, and when it is dropped uncommitted, the old file
// stays as it was and the temporary file beside it is removed.
class AtomicFileWriter {
  public:
    explicit AtomicFileWriter(std::string path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False (with error() set) when the temporary file cannot be made.
    bool open();
    // Writes at the current position and moves it past the bytes.
    bool write(std::string_view bytes);
    bool writeAt(std::int64_t position, std::string_view bytes);
    // What was written from `position` on, at most `length` bytes (fewer at the end).
    std::string readAt(std::int64_t position, std::size_t length) const;
    std::int64_t position() const { return position_; }
    void seek(std::int64_t position) { position_ = position; }
    // Cuts the file to `length` bytes, makes it durable and puts it in place of `path`.
    SaveResult commit(std::int64_t length);
    // Drops what was written; the old file stays.
    void discard();
    const SaveResult& error() const { return error_; }

  private:
    std::string path_, temporary_;
    int fd_ = -1;
    std::int64_t position_ = 0;
    SaveResult error_;
};

} // namespace kvl
