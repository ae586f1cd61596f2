// Credentials are masked in logged texts; everything else is left alone.
#include <gtest/gtest.h>

#include "foundation/secret_masking.h"

namespace {

// Each row pairs a raw text with its exact masked form. The first row has an escaped quote inside
// the token, so masking must run on to the real closing quote and not leave def behind.
TEST(SecretMasking, MasksTokensSignaturesAndBcryptTexts) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {R"({"id":"a1","token":"abc\"def","userExists":true})", R"({"id":"a1","token":"***","userExists":true})"},
        {R"({"authToken": "t0k"})", R"({"authToken": "***"})"},
        {"id=d1&token=abc&timestamp=5&signature=$2a$10$xyz", "id=d1&token=***&timestamp=5&signature=***"},
        {"Authorization: Bearer abc.def", "Authorization: Bearer ***"},
        {"hash $2a$10$Qu0r1mRacerDevSalt.Kje!", "hash ***!"},
        {"status: RETRY (2), message: INVALID_SIGNATURE", "status: RETRY (2), message: INVALID_SIGNATURE"},
        {"", ""},
    };
    // The input is printed on failure because the rows share one assertion.
    for (const auto& c : cases) EXPECT_EQ(Quorim::SecretMasking::MaskSecrets(c.in), c.out) << c.in;
}

}  // namespace
