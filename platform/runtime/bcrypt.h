#pragma once
// bcrypt through the system's libcrypt (crypt_rn): hashing a password under a given salt setting
// ("$2a$10$" + 22 salt characters), checking such a setting, verifying a hash, and making a fresh
// setting from the secure generator.
//
// bcrypt reads at most 72 bytes of the password; longer input is refused here (rt::CryptoError),
// never cut, so two different texts can never share a hash by truncation. Every failure throws
// rt::CryptoError; the password and the salt never appear in an error text.
//
// Threading: pure functions; safe on any thread (each call has its own crypt_data).
#include <string>
#include <string_view>

#include "platform/runtime/crypto_error.h"

namespace rt {

inline constexpr std::size_t kBcryptMaxPasswordBytes = 72;
inline constexpr std::size_t kBcryptSaltLength = 29;   // "$2a$10$" + 22
inline constexpr std::size_t kBcryptHashLength = 60;

// Empty when `setting` is a bcrypt salt setting that libcrypt uses exactly as written (version
// 2a, 2b or 2y, cost 04 to 31, 22 characters of bcrypt's alphabet whose last one carries no unused
// bits); otherwise why not, without quoting the setting.
std::string BcryptSaltProblem(std::string_view setting);

// The 60-character bcrypt text of `password` under `setting`.
std::string BcryptHash(std::string_view password, std::string_view setting);

// True when `hash` is the bcrypt hash of `password` (the salt is taken from `hash`); compared in
// constant time. A malformed hash is false, not an error.
bool BcryptVerify(std::string_view password, std::string_view hash);

// A fresh "$2b$<cost>$..." setting with 16 random bytes of salt.
std::string BcryptGenerateSalt(int cost);

}  // namespace rt
