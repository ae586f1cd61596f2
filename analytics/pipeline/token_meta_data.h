#pragma once
// An access token with the time it is taken to expire, and the token endpoint's answer.
// Threading: plain values.
#include <cstdint>
#include <string>

namespace Quorim::Zurorororiz {

class TokenMetaData {
public:
    TokenMetaData() = default;
    TokenMetaData(std::string accessToken, std::int64_t tokenExpiration)
        : AccessToken(std::move(accessToken)), TokenExpiration(tokenExpiration) {}

    std::string AccessToken;           // empty: no token
    std::int64_t TokenExpiration = 0;  // Unix seconds (UTC)

    // No token, or fewer than 60 s of it left at tsSecondsUtc.
    bool NeedsRefresh(std::int64_t tsSecondsUtc) const {
        return AccessToken.empty() || TokenExpiration - tsSecondsUtc < 60;
    }
};

// The member of the token endpoint's JSON answer that is read; the others are ignored.
struct AccessTokenResponse {
    std::string access_token;
};

}  // namespace Quorim::Zurorororiz
