/*
 * Checks Base64 encoding and decoding against fixed pairs of text, a round trip over the 256 byte
 * values and a table of malformed strings. AsText turns decoded bytes back into a string so that
 * they compare directly with plain text. Bad input has to fail in both forms: TryBase64Decode
 * returns false, while Base64Decode throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/runtime/base64.h"

namespace {

std::string AsText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(rt::Base64Encode(std::string_view(plain)), encoded);
        EXPECT_EQ(AsText(rt::Base64Decode(encoded)), plain);
    }
    // 256 is 85 groups of three bytes plus one left over, so this round trip also ends in a padded
    // group.
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(rt::Base64Decode(rt::Base64Encode(all)), all);
    // Whitespace is skipped before, between and after the groups.
    EXPECT_EQ(AsText(rt::Base64Decode(" Zm9v\r\nYmFy\t")), "foobar");
}

TEST(Base64, StrictDecodeRejectsMalformedText) {
    const char* malformed[] = {
        "Zm9",        // length not a multiple of four
        "Zm9vY",      // dangling character
        "Zm9v!mFy",   // outside the alphabet
        "Zm9-YmFy",   // URL-safe alphabet is not accepted
        "Zg=a",       // data after padding
        "Zg==Zm9v",   // padding in the middle
        "Z===",       // three padding characters
        "====",
        "Zh==",       // unused bits set
        "Zm9=",
    };
    for (const char* text : malformed) {
        SCOPED_TRACE(text);
        // Filled beforehand, so the empty check shows that a failed decode clears old contents.
        std::vector<std::uint8_t> out{1, 2, 3};
        EXPECT_FALSE(rt::TryBase64Decode(text, out));
        EXPECT_TRUE(out.empty());
        EXPECT_THROW(rt::Base64Decode(text), std::invalid_argument);
    }
}

}  // namespace
