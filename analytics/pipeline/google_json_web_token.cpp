#include "analytics/pipeline/google_json_web_token.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "analytics/center/analytics_service.h"
#include "analytics/pipeline/in_flight_requests.h"
#include "analytics/pipeline/pub_sub_settings.h"
#include "backend/core/basic_api_client.h"
#include "foundation/json/json_extensions.h"
#include "foundation/json/json_object.h"
#include "platform/engine/application.h"
#include "platform/engine/load_faults.h"
#include "platform/runtime/crypto.h"
#include "platform/runtime/crypto/base64url.h"
#include "platform/runtime/crypto/pkcs12_key.h"
#include "platform/runtime/json_utility.h"

namespace Quorim::Zurorororiz {

namespace {

struct State {
    BasicApiClient client;
    TokenMetaData token;
    std::shared_ptr<const rt::Pkcs12Key> certificate;
    std::int64_t _tokenExpiration = 0;
    // The one exchange on its way: whoever needs a token meanwhile waits for its outcome, so that
    // however often or on whatever clock callers ask, no second request goes out beside it.
    std::optional<rt::Task<TokenMetaData>> exchange;
    bool toldNoKey = false;  // the missing or unreadable key was reported
};

State& Shared() {
    static auto* state = new State();  // lives for the process: requests may still be in flight at exit
    return *state;
}

std::optional<std::vector<std::uint8_t>> ReadKeyFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Compact JSON of a dictionary borrowed from the hub's pool, given back afterwards.
template <class Fill>
std::string PooledJson(Fill fill) {
    auto dict = Analytics::AnalyticsService::ParamDictPool().GetOne();
    fill(*dict);
    std::string text = JSONExtensions::ConvertToJson(*dict)->ToString();
    Analytics::AnalyticsService::ParamDictPool().ReturnOne(std::move(dict));
    return text;
}

}  // namespace

const TokenMetaData& GoogleJsonWebToken::EmptyTokenMetaData() {
    static const TokenMetaData empty;
    return empty;
}

std::string GoogleJsonWebToken::KeyFilePath() {
    return (std::filesystem::path(engine::Application::streamingAssetsPath()) / KEY_FILE_FOLDER / KEY_FILE_NAME).string();
}

namespace {

// A token request past the cache: online, key, signed assertion, exchange.
rt::Task<TokenMetaData> Exchange(std::int64_t tsSecondsUtc, OnlineCheck onlineChecker) {
    State& state = Shared();
    if (!onlineChecker) co_return GoogleJsonWebToken::EmptyTokenMetaData();
    const bool online = co_await onlineChecker();
    if (!online) co_return GoogleJsonWebToken::EmptyTokenMetaData();
    const bool certificate = co_await GoogleJsonWebToken::GetCertificate();
    if (!certificate) co_return GoogleJsonWebToken::EmptyTokenMetaData();
    std::string jwt = GoogleJsonWebToken::GetJwt(tsSecondsUtc);
    if (jwt.empty()) co_return GoogleJsonWebToken::EmptyTokenMetaData();
    // The expiry of this assertion, on the clock its issue time was read from.
    const std::int64_t expiration = state._tokenExpiration;
    std::string token = co_await GoogleJsonWebToken::FetchAccessToken(std::move(jwt));
    if (token.empty()) co_return GoogleJsonWebToken::EmptyTokenMetaData();
    state.token = TokenMetaData(std::move(token), expiration);
    co_return state.token;
}

}  // namespace

rt::Task<TokenMetaData> GoogleJsonWebToken::GetAccessToken(std::int64_t tsSecondsUtc, OnlineCheck onlineChecker) {
    State& state = Shared();
    if (!state.token.NeedsRefresh(tsSecondsUtc)) return rt::Task<TokenMetaData>::FromResult(state.token);
    if (!state.exchange || state.exchange->IsCompleted()) state.exchange = Exchange(tsSecondsUtc, std::move(onlineChecker));
    return *state.exchange;
}

rt::Task<bool> GoogleJsonWebToken::GetCertificate() {
    State& state = Shared();
    if (state.certificate) co_return true;
    const std::string path = KeyFilePath();
    const auto bytes = ReadKeyFile(path);
    std::shared_ptr<const rt::Pkcs12Key> key;
    if (bytes) {
        try {
            key = rt::Pkcs12Key::Load(*bytes, PubSubSettings::Instance()->keyFilePassword);
        } catch (const rt::CryptoError&) {
            // Unreadable or the wrong password: no token, and the next call reads again.
        }
    }
    if (!key) {
        state._tokenExpiration = 0;
        // Without a key nothing is ever published: said once, where the host shows faults of the
        // packaged data, so that a deployment without the key does not publish nothing silently.
        if (!state.toldNoKey) {
            state.toldNoKey = true;
            engine::LoadFaults::Report(path, bytes ? "the analytics pipeline cannot publish: the key file " + path +
                                                         " cannot be read with the configured password"
                                                   : "the analytics pipeline cannot publish: no key file at " + path,
                                       false);
        }
        co_return false;
    }
    state.certificate = std::move(key);
    co_return true;
}

std::string GoogleJsonWebToken::GetJwt(std::int64_t tsSecondsUtc) {
    State& state = Shared();
    if (!state.certificate) return {};
    const auto settings = PubSubSettings::Instance();
    const std::string header = PooledJson([](Analytics::ParamDict& d) {
        d.insert_or_assign("typ", rt::Value(std::string("JWT")));
        d.insert_or_assign("alg", rt::Value(std::string("RS256")));
    });
    state._tokenExpiration = tsSecondsUtc + TOKEN_LIFETIME_SECONDS;
    const std::string claims = PooledJson([&](Analytics::ParamDict& d) {
        d.insert_or_assign("iss", rt::Value(settings->serviceAccountEmail));
        d.insert_or_assign("scope", rt::Value(settings->scope));
        d.insert_or_assign("aud", rt::Value(settings->tokenEndpoint));
        d.insert_or_assign("iat", rt::Value(tsSecondsUtc));
        d.insert_or_assign("exp", rt::Value(state._tokenExpiration));
    });
    const std::string signingInput = rt::Base64UrlEncode(header) + "." + rt::Base64UrlEncode(claims);
    const auto signature = state.certificate->SignRs256(rt::ByteView(signingInput));
    return signingInput + "." + Base64UrlEncode(signature);
}

rt::Task<std::string> GoogleJsonWebToken::FetchAccessToken(std::string jwt) {
    State& state = Shared();
    auto body = state.client.GetRequestBody();
    body->Set("grant_type", GRANT_TYPE);
    body->Set("assertion", std::move(jwt));
    WebRequestPtr request;
    {
        InFlightRequests::Scope inFlight;
        request = co_await state.client.SendPostRequest(PubSubSettings::Instance()->tokenEndpoint, std::move(body), nullptr);
    }
    const bool success = request && request->result() == engine::WebRequestResult::Success;
    const std::string text = success ? request->downloadText() : std::string();
    state.client.DisposeRequest(request);
    if (!success) co_return std::string();
    co_return ReadAccessToken(text);
}

std::string GoogleJsonWebToken::ReadAccessToken(std::string_view answer) {
    return rt::JsonUtility::FromJson<AccessTokenResponse>(answer).access_token;
}

std::string GoogleJsonWebToken::Base64UrlEncode(std::span<const std::uint8_t> bytes) { return rt::Base64UrlEncode(bytes); }

void GoogleJsonWebToken::SetRequestTimeout(int seconds) { Shared().client.Timeout = seconds; }

bool GoogleJsonWebToken::IsRequestInFlight() { return InFlightRequests::Any(); }

void GoogleJsonWebToken::ResetForTests() {
    State& state = Shared();
    state.token = TokenMetaData();
    state.certificate.reset();
    state._tokenExpiration = 0;
    state.exchange.reset();
    state.toldNoKey = false;
    state.client.Timeout = AbstractApiClient::DEFAULT_TIMEOUT;
}

}  // namespace Quorim::Zurorororiz
