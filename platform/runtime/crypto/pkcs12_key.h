#pragma once
// A private key read from PKCS#12 data (a password-protected key file), for RS256 signatures:
// RSASSA-PKCS1-v1_5 over a SHA-256 digest. Key files made by older tools protect their contents
// with ciphers OpenSSL keeps in its "legacy" provider, which is loaded beside the default one
// when present.
//
// Failures throw rt::CryptoError: data that is not PKCS#12, a wrong password, no key inside, or
// (for signing) a key that is not RSA. The password is never part of an error text.
//
// Threading: loading is a pure function; a loaded key is immutable and may sign on any thread.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

struct evp_pkey_st;

namespace rt {

class Pkcs12Key {
public:
    static std::shared_ptr<const Pkcs12Key> Load(std::span<const std::uint8_t> data, std::string_view password);
    ~Pkcs12Key();
    Pkcs12Key(const Pkcs12Key&) = delete;
    Pkcs12Key& operator=(const Pkcs12Key&) = delete;

    bool IsRsa() const;
    // Throws rt::CryptoError when the key is not RSA.
    std::vector<std::uint8_t> SignRs256(std::span<const std::uint8_t> data) const;
    // Checks a signature with the key's public half.
    bool VerifyRs256(std::span<const std::uint8_t> data, std::span<const std::uint8_t> signature) const;

private:
    explicit Pkcs12Key(evp_pkey_st* key) : key_(key) {}
    evp_pkey_st* key_;
};

}  // namespace rt
