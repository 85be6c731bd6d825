#include "graphs/calc_menu.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace kvl {
namespace {

// The head of a definition up to its explanation's line count, as a damaged file may hold it.
std::string definitionWithExplanationLines(const std::string& count) {
    return "Graph Settings\r\nResult\r\n1\r\n-1\r\n0\r\nExplanation\r\nData Selected\r\n" + count +
           "\r\nChoose from the list.\r\n";
}

TEST(CalcMenuDefinition, ExplanationLineCountStaysAWholeNumberWhateverTheFileSays) {
    // A count far outside int once converted without bounds.
    const struct {
        const char* count;
        int expected;
    } cases[] = {
        {"3", 3},
        {"5555555555555555555555555555555", std::numeric_limits<int>::max()},
        {"-1e300", std::numeric_limits<int>::min()},
    };
    for (const auto& c : cases) {
        CalcMenuDefinition menu = parseCalcMenuDefinition(definitionWithExplanationLines(c.count));
        EXPECT_TRUE(menu.hasExplanation) << c.count;
        EXPECT_EQ("Data Selected", menu.explanationCaption) << c.count;
        EXPECT_EQ(c.expected, menu.explanationLines) << c.count;
        EXPECT_FALSE(menu.complete) << c.count; // the file ends before its results
    }
}

} // namespace
} // namespace kvl
