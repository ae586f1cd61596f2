#pragma once
// Masks credentials in a text before it is logged: the values of JSON members and form or query
// fields named like a token, signature or password, "Bearer" credentials, and bcrypt texts (salt
// settings and hashes). Everything else is left as it is. Thread-safe.
#include <string>
#include <string_view>

namespace Quorim {

struct SecretMasking {
    static constexpr const char* Mask = "***";
    static std::string MaskSecrets(std::string_view text);
};

}  // namespace Quorim
