/*
 * Checks that generated GUIDs are distinct, random version 4 values, and that the N, D, B and P
 * text forms convert both ways while an unknown format throws and malformed text yields no value.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "platform/runtime/guid.h"

namespace {

using rt::Guid;

TEST(Guid, NewGuidIsRandomVersion4InLowerCaseHex) {
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) {
        const Guid g = Guid::NewGuid();
        const std::string n = g.ToString("N");
        ASSERT_EQ(n.size(), 32u);
        EXPECT_EQ(n.find_first_not_of("0123456789abcdef"), std::string::npos) << n;
        // Without dashes, digit 12 holds the version and digit 16 starts the variant, whose top
        // bits 10 leave 8, 9, a or b.
        EXPECT_EQ(n[12], '4');
        EXPECT_NE(std::string("89ab").find(n[16]), std::string::npos);
        seen.insert(n);
    }
    EXPECT_EQ(seen.size(), 64u);
}

TEST(Guid, FormatsAndParse) {
    const auto g = Guid::Parse("0F8FAD5B-D9CB-469F-A165-70867728950E");
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->ToString("N"), "0f8fad5bd9cb469fa16570867728950e");
    EXPECT_EQ(g->ToString(), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(g->ToString("B"), "{0f8fad5b-d9cb-469f-a165-70867728950e}");
    EXPECT_EQ(g->ToString("P"), "(0f8fad5b-d9cb-469f-a165-70867728950e)");
    for (const char* form : {"N", "D", "B", "P"}) {
        EXPECT_EQ(Guid::Parse(g->ToString(form)), g) << form;
    }
    EXPECT_EQ(Guid::Empty().ToString("N"), std::string(32, '0'));
    EXPECT_THROW(g->ToString("X"), std::invalid_argument);
    // Each text breaks one rule: nothing at all, one digit short, x for a dash, g as a digit, a
    // brace closed by a parenthesis.
    for (const char* bad : {"", "0f8fad5b-d9cb-469f-a165-70867728950", "0f8fad5bxd9cb-469f-a165-70867728950e",
                            "0f8fad5b-d9cb-469f-a165-70867728950g", "{0f8fad5b-d9cb-469f-a165-70867728950e)"}) {
        EXPECT_FALSE(Guid::Parse(bad).has_value()) << bad;
    }
}

}  // namespace
