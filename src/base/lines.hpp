#pragma once
// Line-oriented text files of the program: Windows-1252 on disk, UTF-8 in memory, lines ended by
// CR LF (LF alone is accepted). Readers tolerate files that end early: every read past the end
// reports false and leaves the caller's value as it was.

#include "base/text.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kvl {

inline constexpr std::string_view kBlockEnd = "-9999";
inline constexpr std::string_view kCrLf = "\r\n";

class LineReader {
  public:
    explicit LineReader(std::string bytes) : bytes_(std::move(bytes)) {}

    bool atEnd() const { return pos_ >= bytes_.size(); }

    // The next whole line as UTF-8; false at the end of the text, leaving `line` untouched.
    bool next(std::string& line);

    // The next line read as a number (blanks around it allowed); false at the end.
    bool nextNumber(double& value);
    bool nextInt(int& value);

    // A comment block up to a line "-9999" or the end: blank lines are dropped, every line is
    // followed by CR LF except a last line met at the end of the text.
    std::string block();

    // A list of texts up to a line "-9999" or the end, at most maxItems of them.
    std::vector<std::string> list(std::size_t maxItems);

  private:
    std::string bytes_;
    std::size_t pos_ = 0;
};

class LineWriter {
  public:
    void line(std::string_view text);
    // Whole numbers and counts in the sign-position form (" 5", "-5").
    void number(double value) { line(signedText(value)); }
    // A comment block: its own line breaks stay in it, and one line end follows unless it ends
    // with one already (a blank line would be dropped on reading anyway).
    void block(std::string_view text);

    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

// Reads a whole file's bytes; false when it cannot be opened.
bool readFileBytes(const std::string& path, std::string& bytes);

} // namespace kvl
