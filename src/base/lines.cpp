/*
 * Reads and writes the program's line-based text files, which are stored in code page 1252 with
 * CRLF line ends and handled in memory as UTF-8. LineReader walks a byte buffer line by line, and
 * its number, block and list readers are built on next(). LineWriter appends converted lines
 * ending in CRLF.
 */
#include "base/lines.hpp"

#include "base/text.hpp"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kvl {

bool LineReader::next(std::string& line) {
    if (atEnd()) return false;
    std::size_t end = bytes_.find('\n', pos_);
    std::size_t stop = end == std::string::npos ? bytes_.size() : end;
    std::size_t textEnd = stop;
    // Accepts both CRLF and LF: "a\r\nb" yields "a" and then "b", since the last line needs no
    // line end.
    if (textEnd > pos_ && bytes_[textEnd - 1] == '\r') --textEnd;
    line = cp1252ToUtf8(std::string_view(bytes_).substr(pos_, textEnd - pos_));
    pos_ = end == std::string::npos ? bytes_.size() : end + 1;
    return true;
}

bool LineReader::nextNumber(double& value) {
    std::string text;
    if (!next(text)) return false;
    value = numberAtStart(text);
    return true;
}

bool LineReader::nextInt(int& value) {
    double number = 0;
    if (!nextNumber(number)) return false;
    // The value is clamped to the 16-bit range, so 40000 reads as 32767; the cast then drops any
    // fraction toward zero.
    if (number > 32767) number = 32767;
    if (number < -32768) number = -32768;
    value = static_cast<int>(number);
    return true;
}

std::string LineReader::block() {
    std::string text;
    std::string line;
    while (next(line)) {
        if (line == kBlockEnd) break;
        if (trim(line).empty()) continue;
        text += line;
        // Lines are joined with CRLF, but none is added after a line when the reader is at its
        // end.
        if (!atEnd()) text += kCrLf;
    }
    return text;
}

std::vector<std::string> LineReader::list(std::size_t maxItems) {
    std::vector<std::string> items;
    std::string line;
    // The size is checked first, so a full list stops before reading the end marker, which stays
    // unread.
    while (items.size() < maxItems && next(line)) {
        if (line == kBlockEnd) break;
        items.push_back(line);
    }
    return items;
}

void LineWriter::line(std::string_view text) {
    bytes_ += utf8ToCp1252(text);
    bytes_ += kCrLf;
}

void LineWriter::block(std::string_view text) {
    bytes_ += utf8ToCp1252(text);
    // No second CRLF is added when the text already ends with one.
    if (!text.ends_with(kCrLf)) bytes_ += kCrLf;
}

bool readFileBytes(const std::string& path, std::string& bytes) {
    // A folder opens as a stream on this platform, and the stream throws on its first read.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        bytes.clear();
        return false;
    }
    return !in.bad();
}

} // namespace kvl
