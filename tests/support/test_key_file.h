#pragma once
// A service-account key file made at run time: a fresh RSA (or EC) key with a self-signed
// certificate, packed as PKCS#12 with the given password at "<folder>/PubSubGCP/quorim-api.p12",
// where the publish access token looks for it in the streaming-assets folder. The public half is
// kept to check signatures made with it.
#include <openssl/evp.h>
#include <openssl/pkcs12.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "http_test_server.h"

namespace test_support {

class TestKeyFile {
public:
    enum class Kind { Rsa, Ec };

    TestKeyFile(const std::string& folder, const std::string& password, Kind kind = Kind::Rsa)
        : key_(kind == Kind::Rsa ? EVP_RSA_gen(2048) : EVP_EC_gen("P-256"), &EVP_PKEY_free),
          path_((std::filesystem::path(folder) / "PubSubGCP" / "quorim-api.p12").string()) {
        auto cert = detail::MakeCertificate(key_.get(), "quorim-api", nullptr, nullptr, 1, {});
        std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(
            PKCS12_create(password.c_str(), "quorim-api", key_.get(), cert.get(), nullptr, 0, 0, 0, 0, 0), &PKCS12_free);
        if (!p12) throw std::runtime_error("test key file: PKCS12_create failed");
        unsigned char* der = nullptr;
        const int length = i2d_PKCS12(p12.get(), &der);
        if (length <= 0) throw std::runtime_error("test key file: i2d_PKCS12 failed");
        bytes_.assign(reinterpret_cast<char*>(der), static_cast<size_t>(length));
        OPENSSL_free(der);
        Write();
    }

    const std::string& path() const { return path_; }
    const std::string& bytes() const { return bytes_; }
    void Write() const {
        std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
        std::ofstream(path_, std::ios::binary) << bytes_;
    }
    void Remove() const { std::filesystem::remove(path_); }

    // RSASSA-PKCS1-v1_5 with SHA-256 over `input`, checked with the key's public half.
    bool VerifyRs256(const std::string& input, const std::string& signature) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        if (EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key_.get()) != 1) return false;
        return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                                reinterpret_cast<const unsigned char*>(input.data()), input.size()) == 1;
    }

private:
    detail::KeyPtr key_;
    std::string path_;
    std::string bytes_;
};

}  // namespace test_support
