#pragma once
// Checks of the notices a computation hands back, with readable failures.

#include "base/notices.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string_view>

namespace kvl {

inline void PrintTo(const Notice& notice, std::ostream* os) {
    *os << '"' << notice.text << '"';
    if (!notice.title.empty()) *os << " (title \"" << notice.title << "\")";
}

namespace testing {

// Exactly as many notices as `parts`, in order, each containing its part.
inline ::testing::AssertionResult noticesContain(const Notices& notices,
                                                 std::initializer_list<std::string_view> parts) {
    auto failure = [&] {
        auto f = ::testing::AssertionFailure() << "notices:";
        for (const Notice& n : notices)
            f << "\n  \"" << n.text << '"';
        return f;
    };
    if (notices.size() != parts.size())
        return failure() << "\nexpected " << parts.size() << ", got " << notices.size();
    std::size_t i = 0;
    for (std::string_view part : parts) {
        if (notices[i].text.find(part) == std::string::npos)
            return failure() << "\nnotice " << i << " lacks \"" << part << '"';
        ++i;
    }
    return ::testing::AssertionSuccess();
}

} // namespace testing
} // namespace kvl
