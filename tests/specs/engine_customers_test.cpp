/*
 * Checks the customer-name list kept in the workspace home folder: turning CRLF text into a
 * bounded list without repeats, reading that list from disk, moving a name to the front and
 * writing the list back. The disk tests use WorkspaceFixture, whose home path holds kCustomerFile.
 */
#include "specs/engine_customers.hpp"

#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace kvl {
namespace {

using testing::readBytes;
using testing::WorkspaceFixture;
using testing::writeBytes;
using Names = std::vector<std::string>;

TEST(customerList, ReadingLeavesOutBlanksAndRepeatsAndCutsLongNames) {
    // "SMITH racing" is dropped as a repeat of "Smith Racing" whatever its case, so the first
    // spelling seen is kept; the blank line goes and "  Jones  " is trimmed.
    EXPECT_EQ((Names{"Smith Racing", "Jones", "Ace Engines"}),
              parseCustomerList("Smith Racing\r\n\r\n  Jones  \r\nSMITH racing\r\nAce Engines"));
    // The trailing CRLF yields no empty third name, and the 500-character line is clipped to
    // kCustomerNameLimit rather than dropped.
    Names clipped = parseCustomerList(std::string(500, 'x') + "\r\nNext\r\n");
    ASSERT_EQ(2u, clipped.size());
    EXPECT_EQ(kCustomerNameLimit, clipped[0].size());
    EXPECT_TRUE(parseCustomerList("").empty());
}

TEST(customerList, AHugeOrDamagedFileGivesABoundedList) {
    WorkspaceFixture f;
    std::string huge;
    // Writes lines until the text reaches 4 MiB, far more names than kCustomerLimit.
    for (int i = 0; huge.size() < 4u << 20; ++i)
        huge += "Customer " + std::to_string(i) + "\r\n";
    writeBytes(f.home.path() / kCustomerFile, huge);
    Names names = readCustomerList(f.ws);
    ASSERT_EQ(kCustomerLimit, names.size());
    EXPECT_EQ("Customer 0", names.front()) << "the most recent names are kept";

    // Binary junk without line ends: one clipped name, no more.
    writeBytes(f.home.path() / kCustomerFile, std::string(1u << 20, '\x01'));
    EXPECT_LE(readCustomerList(f.ws).size(), 1u);
}

TEST(customerList, TheNameGoesFirstOnceWhateverItsCase) {
    EXPECT_EQ((Names{"jones", "Smith", "Ace"}),
              withCustomerFirst({"Smith", "Jones", "Ace"}, "  jones "));
    EXPECT_EQ((Names{"Smith", "Ace"}), withCustomerFirst({"Smith", "Ace"}, "   "));
    Names full(kCustomerLimit, "");
    for (std::size_t i = 0; i < full.size(); ++i)
        full[i] = "C" + std::to_string(i);
    Names added = withCustomerFirst(full, "New");
    ASSERT_EQ(kCustomerLimit, added.size()) << "the oldest name drops off";
    EXPECT_EQ("New", added.front());
    // The full list holds C0 up to C(limit-1); with New in front, the last name kept is C98, so
    // this check assumes kCustomerLimit is 100.
    EXPECT_EQ("C98", added.back());
}

TEST(customerList, RememberingCreatesAndRewritesTheFile) {
    WorkspaceFixture f;
    const auto file = f.home.path() / kCustomerFile;
    ASSERT_TRUE(rememberCustomer(f.ws, "Smith Racing"));
    EXPECT_EQ("Smith Racing\r\n", readBytes(file)) << "a missing file is created";
    ASSERT_TRUE(rememberCustomer(f.ws, "Jones"));
    ASSERT_TRUE(rememberCustomer(f.ws, "SMITH RACING"));
    // The upper-case repeat replaces the older spelling and moves to the front, newest first.
    EXPECT_EQ("SMITH RACING\r\nJones\r\n", readBytes(file));
    ASSERT_TRUE(rememberCustomer(f.ws, ""));
    EXPECT_EQ("SMITH RACING\r\nJones\r\n", readBytes(file)) << "a blank customer changes nothing";
    ASSERT_TRUE(rememberCustomer(f.ws, "M\xc3\xbcller"));
    // The multibyte name is stored in its single-byte form and read back in its original form
    // below.
    EXPECT_EQ("M\xfcller\r\nSMITH RACING\r\nJones\r\n", readBytes(file))
        << "written in the Windows code page, as all the program's lists";
    EXPECT_EQ("M\xc3\xbcller", readCustomerList(f.ws).front());
}

} // namespace
} // namespace kvl
