#pragma once
// The Rijndael block cipher with 128-, 192- or 256-bit blocks and keys, and CBC mode with PKCS#7
// padding to the block size. With a 128-bit block it is AES; the 256-bit block, which no library
// here offers, is what stored cipher texts use.
//
// Table-driven S-box lookups: not hardened against cache-timing observers on the same machine.
//
// Threading: a Rijndael holds only its expanded key and is immutable after construction; one
// instance may be used from several threads at once.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/runtime/crypto_error.h"

namespace rt {

class Rijndael {
public:
    // `key` is 16, 24 or 32 bytes; `blockSize` is 16, 24 or 32 bytes. Otherwise CryptoError.
    Rijndael(std::span<const std::uint8_t> key, std::size_t blockSize);
    Rijndael(const Rijndael&) = default;
    Rijndael& operator=(const Rijndael&) = default;
    ~Rijndael();  // wipes the expanded key

    std::size_t BlockSize() const { return 4 * nb_; }
    int Rounds() const { return rounds_; }

    // One block each; `in` and `out` are BlockSize() bytes and may be the same buffer.
    void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
    void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const;

private:
    static constexpr std::size_t kMaxRoundKeyBytes = 32 * 15;  // 8 columns, 14 rounds + 1

    std::size_t nb_;  // block length in 32-bit columns
    int rounds_;
    std::array<std::uint8_t, kMaxRoundKeyBytes> roundKeys_{};
};

// CBC over `cipher` from `iv` (BlockSize() bytes), PKCS#7 padded: always 1..BlockSize() bytes of
// padding, so the result is a non-empty multiple of the block size.
std::vector<std::uint8_t> CbcEncrypt(const Rijndael& cipher, std::span<const std::uint8_t> iv,
                                     std::span<const std::uint8_t> plain);
// The inverse. Throws CryptoError when the length is not a positive multiple of the block size
// or the padding is not well formed (wrong key or damaged data); never returns partial text.
std::vector<std::uint8_t> CbcDecrypt(const Rijndael& cipher, std::span<const std::uint8_t> iv,
                                     std::span<const std::uint8_t> encrypted);

}  // namespace rt
