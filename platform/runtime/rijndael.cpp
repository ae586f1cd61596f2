/*
 * Implements the block cipher on a small column-wise state and chains it into CBC. The lookup
 * tables are computed at compile time from arithmetic in GF(2^8). The constructor expands the key
 * into one round key per round plus an initial one; EncryptBlock walks them upward and
 * DecryptBlock downward, undoing each step in reverse order. The CBC functions use the cipher only
 * through its block calls, and add or check the padding around them.
 */
#include "platform/runtime/rijndael.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <string>

namespace rt {
namespace {

using Bytes = std::array<std::uint8_t, 256>;

// Multiplies by x in GF(2^8). When the top bit is shifted out, 0x1B folds it back into eight bits:
// 0x80 becomes 0x1B, while 0x40 simply becomes 0x80.
constexpr std::uint8_t XTime(std::uint8_t b) {
    return static_cast<std::uint8_t>((b << 1) ^ ((b & 0x80) ? 0x1B : 0x00));
}

// Shift-and-add multiplication: `a` is doubled for every bit of `b` and added by XOR where that
// bit is set. With b = 3 the result is a ^ XTime(a).
constexpr std::uint8_t Mul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    for (; b != 0; b >>= 1, a = XTime(a)) {
        if (b & 1) product ^= a;
    }
    return product;
}

constexpr std::uint8_t RotL(std::uint8_t b, int n) {
    return static_cast<std::uint8_t>((b << n) | (b >> (8 - n)));
}

// The S-box from its definition: multiplicative inverse in GF(2^8) (walked with the generator 3),
// then the affine map. Computed at compile time so there is no hand-typed table to get wrong.
constexpr Bytes MakeSBox() {
    Bytes exp{}, log{};
    std::uint8_t x = 1;
    // The powers of 3 run through all 255 nonzero bytes before repeating, so every nonzero byte
    // gets a logarithm. log[0] has no meaning and is not read below.
    for (int i = 0; i < 255; ++i) {
        exp[static_cast<std::size_t>(i)] = x;
        log[x] = static_cast<std::uint8_t>(i);
        x = Mul(x, 3);
    }
    Bytes box{};
    for (int v = 0; v < 256; ++v) {
        // The inverse of 3^k is 3^(255 - k). The remainder matters for v = 1, whose logarithm is
        // 0: index 255 was never filled, while index 0 holds the right answer, 1. Zero has no
        // inverse and maps to 0 by definition.
        const std::uint8_t inverse = v == 0 ? 0 : exp[static_cast<std::size_t>((255 - log[v]) % 255)];
        box[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(
            inverse ^ RotL(inverse, 1) ^ RotL(inverse, 2) ^ RotL(inverse, 3) ^ RotL(inverse, 4) ^ 0x63);
    }
    return box;
}

// The S-box is a permutation, so this loop fills every slot exactly once.
constexpr Bytes MakeInverse(const Bytes& box) {
    Bytes inverse{};
    for (int v = 0; v < 256; ++v) inverse[box[static_cast<std::size_t>(v)]] = static_cast<std::uint8_t>(v);
    return inverse;
}

constexpr Bytes kSBox = MakeSBox();
constexpr Bytes kInvSBox = MakeInverse(kSBox);
// Stops the build if the table arithmetic is altered wrongly; 0x00 has inverse 0, which leaves
// just the constant 0x63.
static_assert(kSBox[0x00] == 0x63 && kSBox[0x53] == 0xED && kInvSBox[0x63] == 0x00);

// Row r of the state moves left by kShift[r] columns; the 256-bit block uses wider offsets.
constexpr std::size_t kShift[2][4] = {{0, 1, 2, 3}, {0, 1, 3, 4}};

bool ValidSize(std::size_t bytes) { return bytes == 16 || bytes == 24 || bytes == 32; }

// The state is 4 rows by nb columns, stored column after column: byte (r, c) is s[4 * c + r].
struct State {
    std::array<std::uint8_t, 32> s;
    std::size_t nb;

    void AddRoundKey(const std::uint8_t* key) {
        // XOR undoes itself, so encryption and decryption share this step.
        for (std::size_t i = 0; i < 4 * nb; ++i) s[i] ^= key[i];
    }
    void Substitute(const Bytes& box) {
        for (std::size_t i = 0; i < 4 * nb; ++i) s[i] = box[s[i]];
    }
    void ShiftRows(bool inverse) {
        const auto& shift = kShift[nb == 8 ? 1 : 0];
        // Rows are read from a copy, since writing in place would overwrite bytes still to be
        // moved. Row 0 never moves, so the loop starts at 1.
        std::array<std::uint8_t, 32> t = s;
        for (std::size_t r = 1; r < 4; ++r) {
            for (std::size_t c = 0; c < nb; ++c) {
                const std::size_t from = (c + shift[r]) % nb;
                if (inverse) {
                    s[4 * from + r] = t[4 * c + r];
                } else {
                    s[4 * c + r] = t[4 * from + r];
                }
            }
        }
    }
    // Forward: b[r] = 2a[r] ^ 3a[r+1] ^ a[r+2] ^ a[r+3]. The inverse first folds in 4(a[r] ^ a[r+2]),
    // which turns the forward matrix into its inverse (14, 11, 13, 9).
    void MixColumns(bool inverse) {
        for (std::size_t c = 0; c < nb; ++c) {
            std::uint8_t* a = &s[4 * c];
            if (inverse) {
                const std::uint8_t u = XTime(XTime(static_cast<std::uint8_t>(a[0] ^ a[2])));
                const std::uint8_t v = XTime(XTime(static_cast<std::uint8_t>(a[1] ^ a[3])));
                a[0] ^= u;
                a[1] ^= v;
                a[2] ^= u;
                a[3] ^= v;
            }
            // XORing `all` with a[r] leaves the other three bytes, and the doubled pair adds 2a[r]
            // ^ 2a[r+1], which makes up the forward formula. For the column DB 13 53 45, `all` is
            // DE and XTime(DB ^ 13) is 8B, so the first byte becomes DB ^ DE ^ 8B = 8E.
            const std::uint8_t all = static_cast<std::uint8_t>(a[0] ^ a[1] ^ a[2] ^ a[3]);
            // a[0] is already overwritten when row 3 needs it as its neighbour, so the old value
            // is kept.
            const std::uint8_t first = a[0];
            for (std::size_t r = 0; r < 4; ++r) {
                const std::uint8_t next = r == 3 ? first : a[r + 1];
                a[r] = static_cast<std::uint8_t>(a[r] ^ all ^ XTime(static_cast<std::uint8_t>(a[r] ^ next)));
            }
        }
    }
};

}  // namespace

Rijndael::Rijndael(std::span<const std::uint8_t> key, std::size_t blockSize) {
    if (!ValidSize(key.size())) {
        throw CryptoError("Rijndael: key must be 16, 24 or 32 bytes, not " + std::to_string(key.size()));
    }
    if (!ValidSize(blockSize)) {
        throw CryptoError("Rijndael: block must be 16, 24 or 32 bytes, not " + std::to_string(blockSize));
    }
    nb_ = blockSize / 4;
    const std::size_t nk = key.size() / 4;
    // The longer of block and key sets the count: 16 bytes for both gives 10 rounds, and 32 bytes
    // for either gives 14.
    rounds_ = static_cast<int>(std::max(nb_, nk)) + 6;

    // Key expansion into nb * (rounds + 1) words of 4 bytes.
    const std::size_t words = nb_ * static_cast<std::size_t>(rounds_ + 1);
    std::uint8_t* w = roundKeys_.data();
    // The key itself forms the first nk words; each later word is the word nk places back XORed
    // with a value made from its predecessor.
    for (std::size_t i = 0; i < 4 * nk; ++i) w[i] = key[i];
    std::uint8_t rcon = 1;
    for (std::size_t i = nk; i < words; ++i) {
        std::uint8_t t[4] = {w[4 * i - 4], w[4 * i - 3], w[4 * i - 2], w[4 * i - 1]};
        if (i % nk == 0) {
            // t[0] is replaced first, yet its old value is needed for t[3] to complete the
            // rotation.
            const std::uint8_t first = t[0];
            t[0] = static_cast<std::uint8_t>(kSBox[t[1]] ^ rcon);
            t[1] = kSBox[t[2]];
            t[2] = kSBox[t[3]];
            t[3] = kSBox[first];
            // Doubling in the field carries the constant past 0x80 to 0x1B and on. A 16-byte key
            // with a 32-byte block uses 29 of them, so a ten-entry table would not be enough.
            rcon = XTime(rcon);
        } else if (nk > 6 && i % nk == 4) {
            for (std::uint8_t& b : t) b = kSBox[b];
        }
        for (std::size_t j = 0; j < 4; ++j) w[4 * i + j] = static_cast<std::uint8_t>(w[4 * (i - nk) + j] ^ t[j]);
    }
}

// OPENSSL_cleanse is used because a plain memset just before destruction may be optimised away.
Rijndael::~Rijndael() { OPENSSL_cleanse(roundKeys_.data(), roundKeys_.size()); }

void Rijndael::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    const std::size_t size = BlockSize();
    State st{{}, nb_};
    // Working on a copy is what lets `in` and `out` be the same buffer, as CbcEncrypt relies on.
    std::copy(in, in + size, st.s.begin());
    st.AddRoundKey(roundKeys_.data());
    for (int round = 1; round <= rounds_; ++round) {
        st.Substitute(kSBox);
        st.ShiftRows(false);
        // The last round has no column mixing; DecryptBlock skips it for the same round number,
        // and the two must agree.
        if (round != rounds_) st.MixColumns(false);
        st.AddRoundKey(roundKeys_.data() + static_cast<std::size_t>(round) * size);
    }
    std::copy(st.s.begin(), st.s.begin() + static_cast<std::ptrdiff_t>(size), out);
}

void Rijndael::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    const std::size_t size = BlockSize();
    State st{{}, nb_};
    std::copy(in, in + size, st.s.begin());
    // Starts with the last round key and undoes each round back to front. Round key 0, which
    // encryption added before its first round, comes off after the loop.
    for (int round = rounds_; round >= 1; --round) {
        st.AddRoundKey(roundKeys_.data() + static_cast<std::size_t>(round) * size);
        if (round != rounds_) st.MixColumns(true);
        st.ShiftRows(true);
        st.Substitute(kInvSBox);
    }
    st.AddRoundKey(roundKeys_.data());
    std::copy(st.s.begin(), st.s.begin() + static_cast<std::ptrdiff_t>(size), out);
}

namespace {

void CheckIv(const Rijndael& cipher, std::span<const std::uint8_t> iv) {
    if (iv.size() != cipher.BlockSize()) {
        throw CryptoError("CBC: initialisation vector must be " + std::to_string(cipher.BlockSize()) +
                          " bytes, not " + std::to_string(iv.size()));
    }
}

}  // namespace

std::vector<std::uint8_t> CbcEncrypt(const Rijndael& cipher, std::span<const std::uint8_t> iv,
                                     std::span<const std::uint8_t> plain) {
    CheckIv(cipher, iv);
    const std::size_t size = cipher.BlockSize();
    // Lies between 1 and `size`. With 16-byte blocks, 20 bytes of text get 12 bytes of padding,
    // and 16 bytes get a full extra block, so the last byte always states a padding length.
    const std::size_t pad = size - plain.size() % size;
    std::vector<std::uint8_t> out(plain.begin(), plain.end());
    out.resize(plain.size() + pad, static_cast<std::uint8_t>(pad));
    const std::uint8_t* previous = iv.data();
    for (std::size_t at = 0; at < out.size(); at += size) {
        std::uint8_t* block = out.data() + at;
        for (std::size_t i = 0; i < size; ++i) block[i] ^= previous[i];
        cipher.EncryptBlock(block, block);
        // Points into `out`, which must not be resized while the loop runs.
        previous = block;
    }
    return out;
}

std::vector<std::uint8_t> CbcDecrypt(const Rijndael& cipher, std::span<const std::uint8_t> iv,
                                     std::span<const std::uint8_t> encrypted) {
    CheckIv(cipher, iv);
    const std::size_t size = cipher.BlockSize();
    // Rejecting empty input here also guarantees that out.back() below has a byte to read.
    if (encrypted.empty() || encrypted.size() % size != 0) {
        throw CryptoError("CBC: encrypted length " + std::to_string(encrypted.size()) +
                          " is not a positive multiple of the " + std::to_string(size) + "-byte block");
    }
    std::vector<std::uint8_t> out(encrypted.size());
    const std::uint8_t* previous = iv.data();
    for (std::size_t at = 0; at < encrypted.size(); at += size) {
        cipher.DecryptBlock(encrypted.data() + at, out.data() + at);
        for (std::size_t i = 0; i < size; ++i) out[at + i] ^= previous[i];
        // Chaining needs the encrypted block, not the decrypted one, so the pointer stays on the
        // input; `out` is a separate buffer and leaves it intact.
        previous = encrypted.data() + at;
    }
    // Check the whole padding before trusting any of it; a wrong key nearly always lands here.
    const std::size_t pad = out.back();
    // The upper bound keeps the loop below inside the last block. A final byte of 0x0C asks for
    // twelve bytes of 0x0C.
    bool good = pad >= 1 && pad <= size;
    for (std::size_t i = 0; good && i < pad; ++i) good = out[out.size() - 1 - i] == pad;
    if (!good) {
        OPENSSL_cleanse(out.data(), out.size());
        throw CryptoError("CBC: padding is invalid (wrong key or damaged data)");
    }
    out.resize(out.size() - pad);
    return out;
}

}  // namespace rt
