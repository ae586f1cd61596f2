#include "platform/runtime/bcrypt.h"

#include <crypt.h>
#include <openssl/crypto.h>

#include <memory>

#include "platform/runtime/crypto.h"

namespace rt {
namespace {

constexpr std::string_view kAlphabet = "./ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// crypt_rn signals failure by a null result or an output beginning with '*'.
std::string CryptOrThrow(std::string_view password, std::string_view setting) {
    if (password.size() > kBcryptMaxPasswordBytes)
        throw CryptoError("bcrypt: the text to hash is longer than 72 bytes");
    if (password.find('\0') != std::string_view::npos) throw CryptoError("bcrypt: the text to hash holds a NUL byte");
    auto data = std::make_unique<crypt_data>();
    const std::string phrase(password);
    const std::string salt(setting);
    const char* out = crypt_rn(phrase.c_str(), salt.c_str(), data.get(), sizeof(crypt_data));
    OPENSSL_cleanse(data->input, sizeof data->input);
    if (!out || out[0] == '*') throw CryptoError("bcrypt: libcrypt refused the salt setting");
    return out;
}

}  // namespace

std::string BcryptSaltProblem(std::string_view setting) {
    if (setting.size() != kBcryptSaltLength) return "a bcrypt salt setting has 29 characters";
    if (setting.substr(0, 4) != "$2a$" && setting.substr(0, 4) != "$2b$" && setting.substr(0, 4) != "$2y$")
        return "a bcrypt salt setting begins with $2a$, $2b$ or $2y$";
    const char c0 = setting[4], c1 = setting[5];
    if (c0 < '0' || c0 > '9' || c1 < '0' || c1 > '9' || setting[6] != '$') return "the bcrypt cost is two digits and '$'";
    const int cost = (c0 - '0') * 10 + (c1 - '0');
    if (cost < 4 || cost > 31) return "the bcrypt cost is from 04 to 31";
    for (char c : setting.substr(7))
        if (kAlphabet.find(c) == std::string_view::npos) return "the bcrypt salt holds a character outside its alphabet";
    // 22 salt characters carry 132 bits of which bcrypt keeps 128: libcrypt drops the low four bits
    // of the last character and writes its own form back, so a salt whose last character has any of
    // them set is not the one that was configured. Checked here rather than by hashing once, which
    // would double the cost of every hash.
    if (kAlphabet.find(setting.back()) % 16 != 0) return "libcrypt would rewrite this bcrypt salt";
    return {};
}

std::string BcryptHash(std::string_view password, std::string_view setting) {
    if (std::string problem = BcryptSaltProblem(setting); !problem.empty()) throw CryptoError("bcrypt: " + problem);
    std::string hash = CryptOrThrow(password, setting);
    if (hash.size() != kBcryptHashLength) throw CryptoError("bcrypt: unexpected hash length");
    return hash;
}

bool BcryptVerify(std::string_view password, std::string_view hash) {
    if (hash.size() != kBcryptHashLength) return false;
    std::string computed;
    try {
        computed = BcryptHash(password, hash.substr(0, kBcryptSaltLength));
    } catch (const CryptoError&) {
        return false;
    }
    return computed.size() == hash.size() && CRYPTO_memcmp(computed.data(), hash.data(), hash.size()) == 0;
}

std::string BcryptGenerateSalt(int cost) {
    if (cost < 4 || cost > 31) throw CryptoError("bcrypt: the cost is from 4 to 31");
    const auto random = RandomBytes(16);
    char out[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn("$2b$", static_cast<unsigned long>(cost), reinterpret_cast<const char*>(random.data()),
                          static_cast<int>(random.size()), out, sizeof out))
        throw CryptoError("bcrypt: libcrypt could not make a salt");
    return out;
}

}  // namespace rt
