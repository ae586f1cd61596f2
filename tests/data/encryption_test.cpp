#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "data/quorim_encryption.h"
#include "platform/runtime/base64.h"

namespace {

using Quorim::Encryption::QuorimEncryption;
namespace detail = Quorim::Encryption::detail;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kPassPhrase = "Tr4ck-S3cr3t!pass#phrase_0123456";  // 32 characters

Bytes Counting(std::size_t n, std::uint8_t first) {
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(first + i);
    return out;
}

const Bytes kSalt = Counting(32, 0);
const Bytes kIv = Counting(32, 32);

// The pass phrase is process-wide: each test sets its own and leaves none behind.
class QuorimEncryptionTest : public ::testing::Test {
protected:
    void SetUp() override { QuorimEncryption::SetPassPhrase(kPassPhrase); }
    void TearDown() override { QuorimEncryption::SetPassPhrase(""); }
};

// The stored format: this exact text must keep deciphering, whatever changes inside.
TEST_F(QuorimEncryptionTest, KnownCipherTextIsStableAndDeciphers) {
    const std::string known =
        "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+P20BdLCEw3Nu"
        "56Lv1cKh74QtzbYTDbc5LLeQ21/N6QBK";
    EXPECT_EQ(detail::EncryptWith("Hello, world", kPassPhrase, kSalt, kIv), known);
    EXPECT_EQ(QuorimEncryption::Decrypt(known), "Hello, world");

    const Bytes raw = rt::Base64Decode(known);
    ASSERT_EQ(raw.size(), 96u);
    EXPECT_EQ(Bytes(raw.begin(), raw.begin() + 32), kSalt);
    EXPECT_EQ(Bytes(raw.begin() + 32, raw.begin() + 64), kIv);
    EXPECT_STREQ(Quorim::Encryption::EncryptionVersion::Version, "2.0.1");
}

TEST_F(QuorimEncryptionTest, RoundTripsAndSizesFollowTheBlock) {
    const struct {
        std::string text;
        std::size_t bytes;  // before Base64
    } cases[] = {
        {"", 96},
        {std::string(31, 'a'), 96},
        {std::string(32, 'b'), 128},  // a whole block of padding
        {std::string(33, 'c'), 128},
        {"gr\xC3\xBC\xC3\x9F" "e \xE2\x9C\x93 \xF0\x9F\x98\x80", 96},  // multi-byte UTF-8 kept byte for byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string encrypted = QuorimEncryption::Encrypt(c.text);
        EXPECT_EQ(encrypted.size(), 4 * ((c.bytes + 2) / 3));
        EXPECT_EQ(rt::Base64Decode(encrypted).size(), c.bytes);
        EXPECT_EQ(QuorimEncryption::Decrypt(encrypted), c.text);
    }
}

TEST_F(QuorimEncryptionTest, SameTextTwiceGivesDifferentCipherTexts) {
    const std::string first = QuorimEncryption::Encrypt("same");
    const std::string second = QuorimEncryption::Encrypt("same");
    EXPECT_NE(first, second);
    EXPECT_EQ(QuorimEncryption::Decrypt(first), "same");
    EXPECT_EQ(QuorimEncryption::Decrypt(second), "same");
}

// Deciphering takes the whole encrypted part: a long text comes back complete.
TEST_F(QuorimEncryptionTest, LongTextComesBackWhole) {
    std::string text;
    for (int i = 0; text.size() < (1u << 18); ++i) text += "line " + std::to_string(i) + " \xC3\xA9\n";
    text += "end";
    EXPECT_EQ(QuorimEncryption::Decrypt(QuorimEncryption::Encrypt(text)), text);
}

TEST_F(QuorimEncryptionTest, IllFormedUtf8ComesBackReplaced) {
    const std::string encrypted = detail::EncryptWith("a\xFF" "b", kPassPhrase, kSalt, kIv);
    EXPECT_EQ(QuorimEncryption::Decrypt(encrypted), "a\xEF\xBF\xBD" "b");
}

std::string Encode(const Bytes& bytes) { return rt::Base64Encode(bytes); }

std::string Damaged(std::size_t at, std::uint8_t mask) {
    Bytes raw = rt::Base64Decode(detail::EncryptWith(std::string(40, 'x'), kPassPhrase, kSalt, kIv));
    raw[at] ^= mask;
    return Encode(raw);
}

TEST_F(QuorimEncryptionTest, BadInputFailsWithAClearError) {
    const std::string good = detail::EncryptWith(std::string(40, 'x'), kPassPhrase, kSalt, kIv);  // 128 bytes
    const Bytes goodRaw = rt::Base64Decode(good);
    enum class Kind { NotBase64, Crypto };
    const struct {
        const char* name;
        std::string cipherText;
        Kind kind;
    } cases[] = {
        {"not Base64", "not base64!", Kind::NotBase64},
        {"Base64 cut mid-quantum", good.substr(0, good.size() - 1), Kind::NotBase64},
        {"empty", "", Kind::Crypto},
        {"salt and vector only", Encode(Bytes(goodRaw.begin(), goodRaw.begin() + 64)), Kind::Crypto},
        {"one byte short of a block", Encode(Bytes(goodRaw.begin(), goodRaw.begin() + 95)), Kind::Crypto},
        {"not whole blocks", Encode(Bytes(goodRaw.begin(), goodRaw.end() - 1)), Kind::Crypto},
        {"last block dropped", Encode(Bytes(goodRaw.begin(), goodRaw.end() - 32)), Kind::Crypto},
        {"padding damaged", Damaged(127 - 32, 0x01), Kind::Crypto},
        {"last byte damaged", Damaged(127, 0x80), Kind::Crypto},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.kind == Kind::NotBase64) {
            EXPECT_THROW(QuorimEncryption::Decrypt(c.cipherText), std::invalid_argument);
        } else {
            EXPECT_THROW(QuorimEncryption::Decrypt(c.cipherText), rt::CryptoError);
        }
    }
    QuorimEncryption::SetPassPhrase("another pass phrase, 32 chars.!!");
    EXPECT_THROW(QuorimEncryption::Decrypt(good), rt::CryptoError);
}

TEST_F(QuorimEncryptionTest, WithoutAPassPhraseNothingIsEnciphered) {
    const std::string encrypted = QuorimEncryption::Encrypt("text");
    QuorimEncryption::SetPassPhrase("");
    EXPECT_TRUE(QuorimEncryption::PASS_PHRASE().empty());
    EXPECT_THROW(QuorimEncryption::Encrypt("text"), rt::CryptoError);
    EXPECT_THROW(QuorimEncryption::Decrypt(encrypted), rt::CryptoError);
}

}  // namespace
