/*
 * Reads a private key out of PKCS#12 data and uses it to make and check RS256 signatures. Load
 * makes the legacy provider available, decodes the container, opens it with the password and keeps
 * the private key, discarding the certificates. The resulting object owns the OpenSSL key and
 * frees it in its destructor; signing and verifying each build a fresh digest context, so calls
 * share nothing but the key.
 */
#include "platform/runtime/crypto/pkcs12_key.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

#include <climits>
#include <memory>
#include <string>

#include "platform/runtime/crypto_error.h"

namespace rt {
namespace {

[[noreturn]] void Fail(const char* what) { ThrowCryptoFailure(what); }

// Loaded once for the process and given back at exit; a system without the module reads modern
// key files only.
void LoadLegacyProvider() {
    struct Legacy {
        // The last argument keeps OpenSSL's fallback loading on; without it, loading this provider
        // by hand would stop the default one from loading by itself.
        OSSL_PROVIDER* provider = OSSL_PROVIDER_try_load(nullptr, "legacy", 1);
        ~Legacy() {
            if (provider) OSSL_PROVIDER_unload(provider);
        }
    };
    static const Legacy legacy;
    // A missing module is acceptable, so its error must not surface in a later report.
    if (!legacy.provider) ERR_clear_error();
}

using Md = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

}  // namespace

std::shared_ptr<const Pkcs12Key> Pkcs12Key::Load(std::span<const std::uint8_t> data, std::string_view password) {
    LoadLegacyProvider();
    if (data.size() > static_cast<std::size_t>(LONG_MAX)) throw CryptoError("PKCS#12: input too large");
    const unsigned char* cursor = data.data();
    std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(d2i_PKCS12(nullptr, &cursor, static_cast<long>(data.size())),
                                                        &PKCS12_free);
    if (!p12) Fail("PKCS#12 read");
    // The view need not end in a zero byte, which PKCS12_parse expects; the copy provides one.
    const std::string pass(password);
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    STACK_OF(X509)* chain = nullptr;
    const int ok = PKCS12_parse(p12.get(), pass.c_str(), &key, &cert, &chain);
    // Freed before the result is tested, so that the throwing paths below do not leak them; both
    // calls accept null.
    X509_free(cert);
    sk_X509_pop_free(chain, X509_free);
    if (!ok) Fail("PKCS#12 parse");
    if (!key) throw CryptoError("PKCS#12: no private key");
    return std::shared_ptr<const Pkcs12Key>(new Pkcs12Key(key));
}

Pkcs12Key::~Pkcs12Key() { EVP_PKEY_free(key_); }

bool Pkcs12Key::IsRsa() const { return EVP_PKEY_get_base_id(key_) == EVP_PKEY_RSA; }

std::vector<std::uint8_t> Pkcs12Key::SignRs256(std::span<const std::uint8_t> data) const {
    if (!IsRsa()) throw CryptoError("RS256: the key is not an RSA key");
    Md ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // RSA keys sign with PKCS#1 v1.5 padding unless told otherwise.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key_) != 1) Fail("RS256 init");
    // The first call, without a buffer, yields the largest possible signature size; the second
    // signs and sets the real length, to which the vector is then cut.
    std::size_t length = 0;
    if (EVP_DigestSign(ctx.get(), nullptr, &length, data.data(), data.size()) != 1) Fail("RS256 sign");
    std::vector<std::uint8_t> signature(length);
    if (EVP_DigestSign(ctx.get(), signature.data(), &length, data.data(), data.size()) != 1) Fail("RS256 sign");
    signature.resize(length);
    return signature;
}

bool Pkcs12Key::VerifyRs256(std::span<const std::uint8_t> data, std::span<const std::uint8_t> signature) const {
    if (!IsRsa()) return false;
    Md ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key_) != 1) Fail("RS256 init");
    const int result = EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), data.data(), data.size());
    // A signature that does not match can leave library errors queued; here that is an ordinary
    // false.
    ERR_clear_error();
    return result == 1;
}

}  // namespace rt
