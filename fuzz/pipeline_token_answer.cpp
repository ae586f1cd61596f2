// Any bytes as the token endpoint's answer: the reader gives the access token of a JSON object or
// throws for anything else, never crashing; a token it gives is text the answer held.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "analytics/analytics_types.h"
#include "analytics/pipeline/google_json_web_token.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        Quorim::RegisterAnalyticsTypes();
        return true;
    }();
    (void)registered;
    const std::string_view answer(reinterpret_cast<const char*>(data), size);
    std::string token;
    try {
        token = Quorim::Zurorororiz::GoogleJsonWebToken::ReadAccessToken(answer);
    } catch (const std::exception&) {
        return 0;
    }
    if (token.size() > size) std::abort();
    return 0;
}
