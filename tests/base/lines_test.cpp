/*
 * Tests the line-based text reader and writer used for the program's files. The reader splits on
 * CR LF or LF, reads numbers, and gathers blocks and lists that end at the -9999 marker. The
 * writer turns UTF-8 into single code-page bytes and ends every line with CR LF.
 */
#include "base/lines.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

// CR LF and a lone LF both end a line, and the last line needs no ending. A failed next leaves the
// output string untouched.
TEST(LineReader, AcceptsCrLfAndLfAndReportsTheEnd) {
    LineReader r("one\r\ntwo\nthree");
    std::string line = "unchanged";
    ASSERT_TRUE(r.next(line));
    EXPECT_EQ("one", line);
    ASSERT_TRUE(r.next(line));
    EXPECT_EQ("two", line);
    ASSERT_TRUE(r.next(line));
    EXPECT_EQ("three", line);
    EXPECT_FALSE(r.next(line));
    EXPECT_EQ("three", line);
}

TEST(LineReader, ANumberPastTheEndKeepsItsValue) {
    // Spaces around the number are ignored.
    LineReader r(" 7 \r\n");
    int value = -1;
    ASSERT_TRUE(r.nextInt(value));
    EXPECT_EQ(7, value);
    EXPECT_FALSE(r.nextInt(value));
    EXPECT_EQ(7, value);
}

TEST(LineReader, BlocksEndAtTheMarkerDropBlankLinesAndKeepNoEndOnTheLastLineOfAFile) {
    // Blank and space-only lines are dropped, and -9999 ends the first block. The last block keeps
    // no line ending it lacked, and past the end an empty block comes back.
    LineReader r("a\r\n\r\n  \r\nb\r\n-9999\r\nc\r\nd");
    EXPECT_EQ("a\r\nb\r\n", r.block());
    EXPECT_EQ("c\r\nd", r.block());
    EXPECT_EQ("", r.block());
}

TEST(LineReader, ListsStopAtTheMarkerOrTheLimit) {
    LineReader r("x\r\ny\r\n-9999\r\nz\r\n");
    // 41 is above the number of lines, so the marker stops this list. The limit of 2 stops the
    // second list.
    EXPECT_EQ((std::vector<std::string>{"x", "y"}), r.list(41));
    LineReader limited("1\r\n2\r\n3\r\n");
    EXPECT_EQ((std::vector<std::string>{"1", "2"}), limited.list(2));
}

TEST(LineWriter, WritesCodePageBytesWithCrLf) {
    // Positive numbers are written with a leading space. A block without a final line ending gets
    // one.
    LineWriter w;
    w.line("30\xC2\xB0"); // degree sign
    w.number(5);
    w.number(-3);
    w.block("a\r\nb\r\n");
    w.block("c");
    EXPECT_EQ("30\xB0\r\n 5\r\n-3\r\na\r\nb\r\nc\r\n", w.bytes());
}

} // namespace
} // namespace kvl
