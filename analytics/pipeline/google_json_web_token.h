#pragma once
// GoogleJsonWebToken: obtains the publish access token with the JWT-bearer grant (RFC 7523). It
// signs a JSON Web Token (RS256) with the service account's key, read from the packaged key file
// "PubSubGCP/quorim-api.p12" of the streaming-assets folder, and exchanges it at the token endpoint.
// The token is kept for the process and handed out while at least 60 s of it remain; its lifetime
// is 3300 s from the JWT's issue time on the caller's clock.
//
// Every failure (offline, key file missing or unreadable, endpoint error) yields the empty token;
// a key file missing or unreadable is reported once as a load fault, which the host shows, and
// nothing else is written to the log; a key that is not RSA or a malformed answer faults the task. The
// password, the JWT and the token are never logged.
//
// One exchange at a time: a call that needs a new token while one is on its way gets that one's
// outcome, so the endpoint never sees two requests of this process at once.
//
// Threading: main thread only (static state shared by every publish client).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "analytics/pipeline/online_check.h"
#include "analytics/pipeline/token_meta_data.h"
#include "platform/runtime/task.h"

namespace rt {
class Pkcs12Key;
}

namespace Quorim::Zurorororiz {

class GoogleJsonWebToken {
public:
    static constexpr const char* KEY_FILE_FOLDER = "PubSubGCP/";
    static constexpr const char* KEY_FILE_NAME = "quorim-api.p12";
    static constexpr std::int64_t TOKEN_LIFETIME_SECONDS = 3300;
    static constexpr const char* GRANT_TYPE = "urn:ietf:params:oauth:grant-type:jwt-bearer";

    static const TokenMetaData& EmptyTokenMetaData();

    static rt::Task<TokenMetaData> GetAccessToken(std::int64_t tsSecondsUtc, OnlineCheck onlineChecker);

    // The steps, open for the tests.
    static rt::Task<bool> GetCertificate();
    // Empty without a loaded key; throws rt::CryptoError for a key that is not RSA.
    static std::string GetJwt(std::int64_t tsSecondsUtc);
    // The access token of the endpoint's answer; empty for any failure.
    static rt::Task<std::string> FetchAccessToken(std::string jwt);
    // The access token of an answer's text; throws for text that is not a JSON object.
    static std::string ReadAccessToken(std::string_view answer);
    static std::string Base64UrlEncode(std::span<const std::uint8_t> bytes);

    // The key file's path in the streaming-assets folder.
    static std::string KeyFilePath();
    // Time-out of the token request, in seconds (the request core's default unless changed).
    static void SetRequestTimeout(int seconds);
    static bool IsRequestInFlight();
    // Forgets the token, the key and the time-out, as a new process would (tests).
    static void ResetForTests();
};

}  // namespace Quorim::Zurorororiz
