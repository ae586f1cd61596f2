#pragma once
// Masks what must never leave the device in an exception text: bearer and basic credentials,
// token, key, secret, password and signature values (as "name=value", "name: value" or JSON
// members), signed web tokens and private-key blocks. Everything else is kept as it was.
// Stateless and thread-safe.
#include <string>

namespace Quorim::Analytics {

class SecretScrubber {
public:
    static constexpr const char* MASK = "***";
    static std::string Scrub(const std::string& text);
};

}  // namespace Quorim::Analytics
