// bcrypt through libcrypt: a published vector, verification, the 72-byte limit and salt checks.
#include <gtest/gtest.h>

#include <crypt.h>

#include <memory>
#include <string_view>

#include "platform/runtime/bcrypt.h"

namespace {

TEST(Bcrypt, MatchesAPublishedVectorAndVerifies) {
    // The OpenBSD test vector for "U*U" under cost 5.
    const std::string hash = rt::BcryptHash("U*U", "$2a$05$CCCCCCCCCCCCCCCCCCCCC.");
    EXPECT_EQ(hash, "$2a$05$CCCCCCCCCCCCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOeW");
    EXPECT_TRUE(rt::BcryptVerify("U*U", hash));
    EXPECT_FALSE(rt::BcryptVerify("U*V", hash));
    EXPECT_FALSE(rt::BcryptVerify("U*U", "not a hash"));
    const std::string salt = rt::BcryptGenerateSalt(4);
    EXPECT_EQ(rt::BcryptSaltProblem(salt), "");
    EXPECT_NE(rt::BcryptGenerateSalt(4), salt);
}

TEST(Bcrypt, RefusesWhatItWouldCutOrRewrite) {
    const std::string salt = "$2a$05$CCCCCCCCCCCCCCCCCCCCC.";
    EXPECT_NO_THROW(rt::BcryptHash(std::string(72, 'a'), salt));
    EXPECT_THROW(rt::BcryptHash(std::string(73, 'a'), salt), rt::CryptoError);
    EXPECT_THROW(rt::BcryptHash(std::string("a\0b", 3), salt), rt::CryptoError);
    for (const char* bad : {"$2a$05$CCCCCCCCCCCCCCCCCCCCCC", "$2a$03$CCCCCCCCCCCCCCCCCCCCC.", "$2a$5$CCCCCCCCCCCCCCCCCCCCC.",
                            "$2q$05$CCCCCCCCCCCCCCCCCCCCC.", "$2a$05$CCCCCCCCCCCCCCCCCCCC!.", "$2a$05$short", ""}) {
        EXPECT_NE(rt::BcryptSaltProblem(bad), "") << bad;
        EXPECT_THROW(rt::BcryptHash("x", bad), rt::CryptoError) << bad;
    }
    try {
        rt::BcryptHash("secret-text", "$2a$05$CCCCCCCCCCCCCCCCCCCCCC");
    } catch (const rt::CryptoError& e) {
        EXPECT_EQ(std::string(e.what()).find("CCCC"), std::string::npos);
        EXPECT_EQ(std::string(e.what()).find("secret-text"), std::string::npos);
    }
}

// The salt check is by its text alone: for every last character it agrees with what libcrypt does,
// keeping exactly the salts it writes back unchanged.
TEST(Bcrypt, TheSaltCheckAgreesWithLibcryptOnEveryLastCharacter) {
    constexpr std::string_view alphabet = "./ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    auto data = std::make_unique<crypt_data>();
    for (char last : alphabet) {
        const std::string salt = std::string("$2b$04$abcdefghijklmnopqrstu") + last;
        const char* out = crypt_rn("x", salt.c_str(), data.get(), sizeof(crypt_data));
        ASSERT_NE(out, nullptr) << salt;
        const bool keptAsIs = std::string_view(out).substr(0, salt.size()) == salt;
        EXPECT_EQ(rt::BcryptSaltProblem(salt).empty(), keptAsIs) << salt;
    }
}

}  // namespace
