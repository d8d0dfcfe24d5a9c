#include "platform/services/LowerHex.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

namespace zapper {
namespace {

TEST(LowerHex, AcceptsOnlyTheExactLengthOfLowerCaseDigits) {
    struct Case {
        std::string_view text;
        size_t length;
        bool ok;
    };
    const Case cases[] = {
        {"0123456789abcdef", 16, true},   {"", 0, true},
        {"0123456789abcde", 16, false},    // one short
        {"0123456789abcdef0", 16, false},  // one long
        {"0123456789ABCDEF", 16, false},   // upper case
        {"0123456789abcdeg", 16, false},   // just past 'f'
        {"0123456789abcde/", 16, false},   // just before '0'
        {"0123456789abcde:", 16, false},   // just past '9'
        {"0123456789abcde`", 16, false},   // just before 'a'
        {"0123456789abcde ", 16, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsLowerHex(c.text, c.length), c.ok) << c.text;
}

}  // namespace
}  // namespace zapper
