/*
 * Checks key derivation, hashing, HMAC and random bytes from the runtime's crypto functions. Text
 * inputs are wrapped in ByteView and results are turned into lower-case hex, so they compare
 * directly with the published strings. Bad arguments must raise CryptoError with a message that
 * names the problem.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/crypto.h"

namespace {

struct Pbkdf2Case {
    // std::string rather than a C string, since one case holds a zero byte and must keep the bytes
    // after it.
    std::string password;
    std::string salt;
    int iterations;
    std::size_t length;
    const char* hex;
};

// The published PBKDF2-HMAC-SHA1 vectors (RFC 6070).
TEST(Crypto, Pbkdf2HmacSha1MatchesPublishedVectors) {
    // The 25-byte case needs two SHA-1 blocks: 20 bytes from the first and 5 from the second. A
    // mistake in the block counter would show only there.
    const Pbkdf2Case cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        EXPECT_EQ(rt::HexLower(rt::Pbkdf2HmacSha1(rt::ByteView(c.password), rt::ByteView(c.salt), c.iterations,
                                                  c.length)),
                  c.hex);
    }
}

TEST(Crypto, Sha256AndHmacMatchPublishedVectors) {
    EXPECT_EQ(rt::HexLower(rt::Sha256(rt::ByteView(""))),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(rt::HexLower(rt::Sha256(rt::ByteView("abc"))),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // RFC 4231, test case 2.
    EXPECT_EQ(rt::HexLower(rt::HmacSha256(rt::ByteView("Jefe"), rt::ByteView("what do ya want for nothing?"))),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(Crypto, RandomBytesHaveTheLengthAskedAndDiffer) {
    EXPECT_TRUE(rt::RandomBytes(0).empty());
    const std::vector<std::uint8_t> a = rt::RandomBytes(32);
    const std::vector<std::uint8_t> b = rt::RandomBytes(32);
    ASSERT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);  // equal only with probability 2^-256
}

TEST(Crypto, BadArgumentsThrowWithText) {
    // Caught by hand instead of with EXPECT_THROW, because the message is checked too.
    try {
        rt::Pbkdf2HmacSha1(rt::ByteView("p"), rt::ByteView("salt"), 0, 32);
        FAIL() << "no error";
    } catch (const rt::CryptoError& e) {
        EXPECT_NE(std::string(e.what()).find("iteration"), std::string::npos);
    }
    // A length of zero is valid and yields no bytes, even with an empty password and salt.
    EXPECT_TRUE(rt::Pbkdf2HmacSha1(rt::ByteView(""), rt::ByteView(""), 1, 0).empty());
}

}  // namespace
