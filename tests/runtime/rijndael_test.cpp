/*
 * Checks the library's Rijndael block cipher and its CBC mode against independent results. Small
 * helpers make repeatable inputs, and the reference namespace holds a second, slow cipher with its
 * own tables and key schedule. The block tests tie both implementations to known AES values, then
 * compare them on the wider blocks that AES does not define. The CBC tests use OpenSSL for the
 * 16-byte block and round trips for the 32-byte one, and end with input that must be refused.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/runtime/crypto.h"
#include "platform/runtime/rijndael.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads two digits per byte, so "2b7e" gives 43 and 126. A single digit left over at the end is
// ignored, and std::stoi throws if a pair does not start with a number.
Bytes FromHex(const std::string& hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

Bytes Counting(std::size_t n, std::uint8_t first = 0) {
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(first + i);
    return out;
}

// The output sequence of std::mt19937 is fixed by the C++ standard, so a seed gives the same bytes
// on every platform and a failure can be repeated. Each byte is the low 8 bits of one draw.
Bytes Seeded(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    Bytes out(n);
    for (auto& b : out) b = static_cast<std::uint8_t>(gen());
    return out;
}

// A deliberately plain second implementation, written from the cipher's definition in its own
// style (4 x Nb state matrix, S-box by searching for inverses, matrix products over GF(2^8)), so the
// wide-block path of the library can be checked against something other than itself.
namespace reference {

// Multiplies in GF(2^8) by shift and add: for each set bit of b the current a is XORed in, then a
// is doubled. When doubling pushes out the top bit, 0x1B reduces the result back to a byte.
// Mul(0x80, 2) skips bit 0, turns a into 0x1B and adds that for bit 1, giving 0x1B.
std::uint8_t Mul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t p = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (b & (1 << bit)) p ^= a;
        a = static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
    }
    return p;
}

// Builds the S-box and its inverse together. For each x the multiplicative inverse is found by
// trying the candidates, with 0 mapped to 0, and then goes through the affine step. For x = 1 the
// inverse is 1, the rotations set bits 0 to 4 (0x1F), and XOR with 0x63 gives 0x7C.
struct Tables {
    std::array<std::uint8_t, 256> sbox{}, inverse{};
    Tables() {
        for (int x = 0; x < 256; ++x) {
            int inv = 0;
            for (int y = 1; y < 256 && x != 0; ++y) {
                if (Mul(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)) == 1) inv = y;
            }
            int s = 0;
            for (int i = 0; i < 8; ++i) {
                const int bit = ((inv >> i) ^ (inv >> ((i + 4) % 8)) ^ (inv >> ((i + 5) % 8)) ^
                                 (inv >> ((i + 6) % 8)) ^ (inv >> ((i + 7) % 8)) ^ (0x63 >> i)) & 1;
                s |= bit << i;
            }
            sbox[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(s);
            // The S-box is a permutation, so each entry of the inverse table is written exactly
            // once.
            inverse[static_cast<std::size_t>(s)] = static_cast<std::uint8_t>(x);
        }
    }
};

// The tables are built on the first call and then shared, since the search for inverses is too
// much work to repeat for each byte.
const Tables& T() {
    static const Tables tables;
    return tables;
}

// Keeps sizes in 4-byte words: nb_ for the block, nk_ for the key, nr_ for the rounds. The key
// schedule w_ is filled once in the constructor, and Encrypt and Decrypt only read it. Callers
// pass key and block lengths of 16, 24 or 32 bytes, and input of exactly one block.
class Cipher {
public:
    Cipher(const Bytes& key, int blockBytes) : nb_(blockBytes / 4), nk_(static_cast<int>(key.size()) / 4) {
        // The longer of block and key sets the round count: 16 and 16 bytes give 4 + 6 = 10, while
        // a 32-byte block with a 16-byte key gives 8 + 6 = 14.
        nr_ = std::max(nb_, nk_) + 6;
        // One round key of nb_ words is needed before the first round and one after each round, so
        // a 16-byte block and key take 4 * 11 = 44 words.
        w_.assign(static_cast<std::size_t>(nb_ * (nr_ + 1)), {});
        for (int i = 0; i < nk_; ++i) {
            for (int r = 0; r < 4; ++r) w_[static_cast<std::size_t>(i)][static_cast<std::size_t>(r)] = key[static_cast<std::size_t>(4 * i + r)];
        }
        // Doubled with Mul, not shifted, because a wide block with a short key needs many round
        // constants: a 32-byte block and 16-byte key use 29 of them, and after 0x80 the next is
        // 0x1B.
        std::uint8_t rcon = 1;
        for (int i = nk_; i < nb_ * (nr_ + 1); ++i) {
            std::array<std::uint8_t, 4> t = w_[static_cast<std::size_t>(i - 1)];
            if (i % nk_ == 0) {
                // Rotates the word by one byte while substituting. The right-hand side is complete
                // before t is overwritten, so it still reads the old bytes.
                t = {static_cast<std::uint8_t>(T().sbox[t[1]] ^ rcon), T().sbox[t[2]], T().sbox[t[3]], T().sbox[t[0]]};
                rcon = Mul(rcon, 2);
            } else if (nk_ > 6 && i % nk_ == 4) {
                // Keys longer than 24 bytes get an extra substitution, without rotation or
                // constant, halfway through each group of eight words.
                for (auto& b : t) b = T().sbox[b];
            }
            for (int r = 0; r < 4; ++r) {
                w_[static_cast<std::size_t>(i)][static_cast<std::size_t>(r)] =
                    w_[static_cast<std::size_t>(i - nk_)][static_cast<std::size_t>(r)] ^ t[static_cast<std::size_t>(r)];
            }
        }
    }

    Bytes Encrypt(const Bytes& in) const {
        State a = Load(in);
        AddKey(a, 0);
        for (int round = 1; round <= nr_; ++round) {
            for (auto& row : a) for (auto& b : row) b = T().sbox[b];
            Shift(a, false);
            // The last round leaves out the column mixing, and Decrypt relies on that by starting
            // without its inverse.
            if (round < nr_) Mix(a, {2, 3, 1, 1});
            AddKey(a, round);
        }
        return Store(a);
    }

    // Undoes Encrypt from the last round key backwards. The round key has to come off before the
    // columns are unmixed, because Encrypt mixed first and added the key afterwards. Round 0 has
    // only the initial key to remove, hence no Mix.
    Bytes Decrypt(const Bytes& in) const {
        State a = Load(in);
        AddKey(a, nr_);
        for (int round = nr_ - 1; round >= 0; --round) {
            Shift(a, true);
            for (auto& row : a) for (auto& b : row) b = T().inverse[b];
            AddKey(a, round);
            if (round > 0) Mix(a, {14, 11, 13, 9});
        }
        return Store(a);
    }

private:
    using State = std::array<std::array<std::uint8_t, 8>, 4>;  // [row][column]

    // Fills the state column by column, so byte 5 lands in row 1, column 1. Columns beyond nb_
    // stay zero and take no part.
    State Load(const Bytes& in) const {
        State a{};
        for (int c = 0; c < nb_; ++c) for (int r = 0; r < 4; ++r) a[r][c] = in[static_cast<std::size_t>(4 * c + r)];
        return a;
    }
    Bytes Store(const State& a) const {
        Bytes out(static_cast<std::size_t>(4 * nb_));
        for (int c = 0; c < nb_; ++c) for (int r = 0; r < 4; ++r) out[static_cast<std::size_t>(4 * c + r)] = a[r][c];
        return out;
    }
    void AddKey(State& a, int round) const {
        for (int c = 0; c < nb_; ++c) {
            for (int r = 0; r < 4; ++r) a[r][c] ^= w_[static_cast<std::size_t>(round * nb_ + c)][static_cast<std::size_t>(r)];
        }
    }
    // Row 0 stays put and the others rotate by 1, 2, 3 columns, or 1, 3, 4 for the 32-byte block.
    // There, column 0 of row 2 takes column 3 going forward and column (0 - 3 + 8) % 8 = 5 going
    // back; adding nb_ keeps the remainder from going negative.
    void Shift(State& a, bool inverse) const {
        const int offsets[4] = {0, 1, nb_ == 8 ? 3 : 2, nb_ == 8 ? 4 : 3};
        for (int r = 1; r < 4; ++r) {
            std::array<std::uint8_t, 8> row{};
            for (int c = 0; c < nb_; ++c) {
                const int shifted = inverse ? (c - offsets[r] + nb_) % nb_ : (c + offsets[r]) % nb_;
                row[static_cast<std::size_t>(c)] = a[r][static_cast<std::size_t>(shifted)];
            }
            a[r] = row;
        }
    }
    // m is the first row of the matrix, and each later row is the same row rotated by one. The
    // column is copied first, since all four results need its old bytes. {14, 11, 13, 9} undoes
    // {2, 3, 1, 1}.
    void Mix(State& a, std::array<std::uint8_t, 4> m) const {
        for (int c = 0; c < nb_; ++c) {
            std::uint8_t col[4];
            for (int r = 0; r < 4; ++r) col[r] = a[r][c];
            for (int r = 0; r < 4; ++r) {
                a[r][c] = Mul(m[0], col[r]) ^ Mul(m[1], col[(r + 1) % 4]) ^ Mul(m[2], col[(r + 2) % 4]) ^
                          Mul(m[3], col[(r + 3) % 4]);
            }
        }
    }

    int nb_, nk_, nr_;
    std::vector<std::array<std::uint8_t, 4>> w_;
};

}  // namespace reference

// The cipher receives bare pointers and no length, so in must hold exactly one block of the size
// the cipher was built with.
Bytes EncryptBlock(const rt::Rijndael& cipher, const Bytes& in) {
    Bytes out(in.size());
    cipher.EncryptBlock(in.data(), out.data());
    return out;
}

Bytes DecryptBlock(const rt::Rijndael& cipher, const Bytes& in) {
    Bytes out(in.size());
    cipher.DecryptBlock(in.data(), out.data());
    return out;
}

struct BlockVector {
    const char* key;
    const char* plain;
    const char* encrypted;
};

// FIPS-197 Appendix B and C.1-C.3: the 128-bit block, all three key lengths.
TEST(Rijndael, MatchesTheAesVectorsBothHereAndInTheReference) {
    const BlockVector vectors[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734", "3925841d02dc09fbdc118597196a0b32"},
        {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
         "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "00112233445566778899aabbccddeeff",
         "8ea2b7ca516745bfeafc49904b496089"},
    };
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.key);
        const Bytes key = FromHex(v.key), plain = FromHex(v.plain), encrypted = FromHex(v.encrypted);
        const rt::Rijndael cipher(key, 16);
        EXPECT_EQ(cipher.Rounds(), static_cast<int>(key.size()) / 4 + 6);
        EXPECT_EQ(EncryptBlock(cipher, plain), encrypted);
        EXPECT_EQ(DecryptBlock(cipher, encrypted), plain);
        // Running the reference on the same vectors is what lets the next tests use it as a
        // yardstick for wider blocks.
        const reference::Cipher ref(key, 16);
        EXPECT_EQ(ref.Encrypt(plain), encrypted);
        EXPECT_EQ(ref.Decrypt(encrypted), plain);
    }
}

// Every block and key length against the reference, on seeded inputs, plus the way back.
TEST(Rijndael, AgreesWithTheReferenceForEveryBlockAndKeyLength) {
    // Counts on through the loops, so each key and each plaintext gets a seed of its own.
    unsigned seed = 1;
    for (const int block : {16, 24, 32}) {
        for (const int keyLength : {16, 24, 32}) {
            SCOPED_TRACE(std::to_string(block) + "-byte block, " + std::to_string(keyLength) + "-byte key");
            const Bytes key = Seeded(static_cast<std::size_t>(keyLength), seed++);
            const rt::Rijndael cipher(key, static_cast<std::size_t>(block));
            const reference::Cipher ref(key, block);
            EXPECT_EQ(cipher.Rounds(), std::max(block, keyLength) / 4 + 6);
            for (int i = 0; i < 4; ++i) {
                const Bytes plain = Seeded(static_cast<std::size_t>(block), seed++);
                const Bytes encrypted = EncryptBlock(cipher, plain);
                EXPECT_EQ(encrypted, ref.Encrypt(plain));
                EXPECT_EQ(DecryptBlock(cipher, encrypted), plain);
                EXPECT_EQ(ref.Decrypt(encrypted), plain);
            }
        }
    }
}

// The 256-bit block with the 256-bit key, pinned. The value was produced by the reference above
// (which itself reproduces the AES vectors), not copied from a published table.
TEST(Rijndael, WideBlockValueIsPinned) {
    const Bytes key = Counting(32), plain = Counting(32);
    const rt::Rijndael cipher(key, 32);
    const Bytes encrypted = EncryptBlock(cipher, plain);
    // The literal catches a change that hits library and reference alike, which the comparison
    // below would miss.
    EXPECT_EQ(rt::HexLower(encrypted), "623d2bd4ca3796dc3d02ecf2f37fb637fd3da58509cebb67ab9265b04db51e7d");
    EXPECT_EQ(encrypted, reference::Cipher(key, 32).Encrypt(plain));
}

TEST(Rijndael, RejectsUnsupportedSizes) {
    // Pairs of key length and block length. In the first four only the key is wrong, in the last
    // three only the block; 20 shows that being a multiple of 4 is not enough.
    const std::pair<std::size_t, std::size_t> sizes[] = {{0, 16}, {15, 16}, {20, 16}, {33, 32}, {16, 0}, {16, 8}, {16, 64}};
    for (const auto& [keyLength, block] : sizes) {
        EXPECT_THROW(rt::Rijndael(Bytes(keyLength), block), rt::CryptoError) << keyLength << "/" << block;
    }
}

// With the 128-bit block our CBC and PKCS#7 must give exactly what OpenSSL's AES-CBC gives.
TEST(RijndaelCbc, MatchesOpenSslAesCbcForEveryLength) {
    for (const std::size_t keyLength : {16u, 24u, 32u}) {
        const Bytes key = Seeded(keyLength, 100 + static_cast<unsigned>(keyLength));
        const Bytes iv = Seeded(16, 7);
        const EVP_CIPHER* aes = keyLength == 16 ? EVP_aes_128_cbc() : keyLength == 24 ? EVP_aes_192_cbc() : EVP_aes_256_cbc();
        const rt::Rijndael cipher(key, 16);
        // Runs through empty input and the lengths on either side of 16, 32 and 48. An exact
        // multiple gains a whole block of padding, so 16 bytes become 32.
        for (std::size_t length = 0; length <= 50; ++length) {
            SCOPED_TRACE(std::to_string(keyLength) + "-byte key, length " + std::to_string(length));
            const Bytes plain = Seeded(length, static_cast<unsigned>(length));
            Bytes expected(length + 16);
            int written = 0, last = 0;
            // The smart pointer frees the context even when an ASSERT below leaves the test early.
            std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
            ASSERT_EQ(EVP_EncryptInit_ex(ctx.get(), aes, nullptr, key.data(), iv.data()), 1);
            ASSERT_EQ(EVP_EncryptUpdate(ctx.get(), expected.data(), &written, plain.data(), static_cast<int>(length)), 1);
            ASSERT_EQ(EVP_EncryptFinal_ex(ctx.get(), expected.data() + written, &last), 1);
            // The buffer allows for the largest padding, 16 bytes, so it is cut to what was
            // written. For length 20 the update yields 16 bytes and the final call 16 more.
            expected.resize(static_cast<std::size_t>(written + last));

            const Bytes encrypted = rt::CbcEncrypt(cipher, iv, plain);
            EXPECT_EQ(encrypted, expected);
            EXPECT_EQ(rt::CbcDecrypt(cipher, iv, encrypted), plain);
        }
    }
}

TEST(RijndaelCbc, WideBlockPadsToWholeBlocksAndRoundTrips) {
    const rt::Rijndael cipher(Seeded(32, 1), 32);
    const Bytes iv = Seeded(32, 2);
    for (std::size_t length = 0; length <= 97; ++length) {
        const Bytes plain = Seeded(length, static_cast<unsigned>(length) + 3);
        const Bytes encrypted = rt::CbcEncrypt(cipher, iv, plain);
        // Padding adds between 1 and 32 bytes: 31 bytes give one block of 32, and 32 bytes give
        // 64.
        EXPECT_EQ(encrypted.size(), (length / 32 + 1) * 32) << length;
        EXPECT_EQ(rt::CbcDecrypt(cipher, iv, encrypted), plain) << length;
    }
}

// Cipher texts whose deciphered last block ends in the given bytes: the padding check must refuse
// each of them rather than hand back a guess.
TEST(RijndaelCbc, StrictUnpaddingRejectsMalformedInput) {
    const rt::Rijndael cipher(Seeded(32, 5), 32);
    const Bytes iv = Seeded(32, 6);
    // One raw block with the given tail, enciphered as CBC would.
    auto withTail = [&](const Bytes& tail) {
        Bytes block = Seeded(32, 9);
        std::copy(tail.begin(), tail.end(), block.end() - static_cast<std::ptrdiff_t>(tail.size()));
        // Decryption deciphers the block and then XORs the vector, so applying the vector here
        // makes the chosen tail reappear just where the padding check looks.
        for (std::size_t i = 0; i < 32; ++i) block[i] ^= iv[i];
        return EncryptBlock(cipher, block);
    };
    // Each row breaks one rule. In {0x02, 0x03, 0x03} the last byte asks for three bytes of 3 and
    // finds only two. The last row has a proper cipher text, so its 16-byte vector for a 32-byte
    // block is the only thing wrong.
    const struct {
        const char* name;
        Bytes encrypted;
        Bytes iv;
    } cases[] = {
        {"empty", {}, iv},
        {"not whole blocks", Bytes(33), iv},
        {"pad byte zero", withTail({0x00}), iv},
        {"pad byte above the block", withTail({33}), iv},
        {"pad bytes disagree", withTail({0x02, 0x03, 0x03}), iv},
        {"short vector", rt::CbcEncrypt(cipher, iv, Bytes(3)), Bytes(16)},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(rt::CbcDecrypt(cipher, c.iv, c.encrypted), rt::CryptoError) << c.name;
    }
    // The edges that are well formed: a full block of padding and a single padding byte.
    EXPECT_TRUE(rt::CbcDecrypt(cipher, iv, withTail(Bytes(32, 32))).empty());
    // One byte of value 1 is removed from the 32, which leaves 31.
    EXPECT_EQ(rt::CbcDecrypt(cipher, iv, withTail({0x01})).size(), 31u);
}

}  // namespace
