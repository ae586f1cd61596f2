/*
 * Prepares the parts of a first-generation call and carries out its POST. The authorisation kind
 * decides what is added to the body: a cached token, a signature over a server time stamp, or
 * nothing. The address is then put together from the base, an entity id, the kind's word and the
 * route. Steps that can refuse a call return a Failure, and an empty optional means that the call
 * may go on. PostAndValidate sends the request and separates transport failures from HTTP error
 * answers, whose text is kept. Values that rarely change are computed on first use and kept.
 */
#include "backend/api_v1/drav_api_client.h"

#include <algorithm>
#include <cctype>

#include "backend/api_v1/drav_api_salt.h"
#include "backend/core/url.h"
#include "data/local/data_cache_local.h"
#include "foundation/secret_masking.h"
#include "platform/runtime/bcrypt.h"
#include "platform/runtime/clock.h"
#include "services/application_id/application_id_service.h"
#include "services/logging/drav_log.h"

namespace Quorim {
namespace {

using Logging::DravLog;

// The casts are needed because tolower is undefined for negative char values, which bytes above
// 127 can be.
bool ContainsIgnoreCase(const std::string& text, const std::string& word) {
    auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != text.end();
}

}  // namespace

// Both pointers may be null: the methods below test them and fall back to empty or default values.
DravApiClient::DravApiClient(IService* /*analytics*/, ApplicationIdService* applicationId,
                             DataCacheLocalNS::DataCacheLocal* dataCache)
    : _applicationId(applicationId), _dataCache(dataCache) {}

std::string DravApiClient::Salt() { return kDefaultSignatureSalt; }

// The id becomes one part of a URL path, so separators, spaces and percent signs are refused.
// "shop.v2" passes; "a/b", "a..b" and an empty id do not.
bool DravApiClient::IsValidEntityId(const std::string& entityId) {
    if (entityId.empty() || entityId.find("..") != std::string::npos) return false;
    return std::all_of(entityId.begin(), entityId.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '_' || c == '-';
    });
}

// bcrypt ignores what lies beyond its input limit, so longer ids differing only in their tails
// would get the same signature. Sizes are bytes, not characters.
bool DravApiClient::IdFitsSignature(const std::string& id, const std::string& timestamp) {
    return id.size() + timestamp.size() <= rt::kBcryptMaxPasswordBytes;
}

std::string DravApiClient::EntityId() {
    // Read once: a later change in the application id service is not seen here. An empty id
    // becomes "api", so the path never has an empty part.
    if (!_entityId) {
        std::string id = _applicationId ? _applicationId->EntityId() : std::string();
        _entityId = id.empty() ? std::string("api") : id;
    }
    return *_entityId;
}

std::string DravApiClient::BaseUrlWithEntityId() {
    if (!_baseUrlWithEntityId) _baseUrlWithEntityId = BaseUrl() + Url::PathSeparator + EntityId();
    return *_baseUrlWithEntityId;
}

std::string DravApiClient::TimeZoneDiff() {
    if (!_timeZoneDiff) {
        constexpr std::int64_t kTicksPerHour = 36'000'000'000LL;
        const std::int64_t utc = rt::Clock::Current().UtcNowTicks();
        const std::int64_t local = utc + rt::Clock::Current().LocalOffsetTicks(utc);
        const int utcHour = static_cast<int>((utc / kTicksPerHour) % 24);
        const int localHour = static_cast<int>((local / kTicksPerHour) % 24);
        // Adding 36 keeps the sum positive, and the modulo undoes the day change. At 23 h UTC and
        // 1 h local, 14 % 24 - 12 gives 2; at 3 h UTC and 22 h local, 55 % 24 - 12 gives -5.
        // Results lie between -12 and 11.
        _timeZoneDiff = std::to_string((localHour - utcHour + 36) % 24 - 12);
    }
    return *_timeZoneDiff;
}

// The three administrator kinds share one member token. Kinds that use no token get an empty key.
std::string DravApiClient::GetTokenCacheKeyForAuthType(AuthType authType) {
    switch (authType) {
        case AuthType::PLAYER: return Constants::PLAYER_AUTH_TOKEN_DATA_CACHE_KEY;
        case AuthType::ADMIN:
        case AuthType::APP_ADMIN:
        case AuthType::ORG_ADMIN: return Constants::MEMBER_AUTH_TOKEN_DATA_CACHE_KEY;
        default: return {};
    }
}

// The route is taken by value, so the coroutine owns it across the wait. The body is a reference
// and must stay alive until the task has finished.
rt::Task<std::optional<DravApiClient::Failure>> DravApiClient::TryUpdateBodyForAuthType(AuthType authType,
                                                                                         std::string route,
                                                                                         StringDictionary& body) {
    switch (authType) {
        case AuthType::PLAYER:
        case AuthType::ADMIN:
        case AuthType::APP_ADMIN:
        case AuthType::ORG_ADMIN: co_return TryAddTokenToBody(authType, route, body);
        case AuthType::SIGNED: co_return co_await TryMeetSignedRequestBody(std::move(route), body);
        // PUBLIC calls need no extra fields and go on unchanged.
        default: co_return std::nullopt;
    }
}

std::optional<DravApiClient::Failure> DravApiClient::TryAddTokenToBody(AuthType authType, const std::string& route,
                                                                       StringDictionary& body) {
    const std::string token = _dataCache ? _dataCache->GetString(GetTokenCacheKeyForAuthType(authType)) : std::string();
    // A missing cache and a missing token end the same way: the call is refused with AUTH_REQUIRED
    // and the body is left as it was.
    if (token.empty()) {
        DravLog::Error("Failed to send request to " + route +
                       ", as you are not authenticated!\nPlease wait for DravLogin service to be initialized before "
                       "issuing this request.");
        return Refusal(ResponseStatus::AUTH_REQUIRED, route, Constants::TOKEN_NOT_FOUND_ERROR_MESSAGE);
    }
    body.Add("token", token);
    return std::nullopt;
}

rt::Task<std::optional<DravApiClient::Failure>> DravApiClient::TryMeetSignedRequestBody(std::string route,
                                                                                         StringDictionary& body) {
    const std::string* idField = body.Find("id");
    if (!idField) {
        DravLog::Error("Failed to send signed request to " + route +
                       ", as no 'id' has been found to sign the request with!");
        co_return Refusal(ResponseStatus::ID_REQUIRED, route, Constants::AUTH_ID_NOT_FOUND_ERROR_MESSAGE);
    }
    // Copied before the wait below, so that signing does not rely on a pointer into the body.
    const std::string id = *idField;
    // The widest time stamp the server can send: an id longer than this cannot be signed whole.
    if (!IdFitsSignature(id, std::to_string(INT64_MAX))) {
        DravLog::Error("Failed to send signed request to " + route + ", as its 'id' is too long to be signed");
        co_return Refusal(ResponseStatus::ID_REQUIRED, route, Constants::AUTH_ID_TOO_LONG_ERROR_MESSAGE);
    }
    // The PUBLIC kind adds nothing to the body, so fetching the stamp does not itself ask for
    // another signature.
    auto stamp = co_await SendRequest<TimestampData>(AuthType::PUBLIC, "timestamp", nullptr);
    // A success without a time stamp cannot be signed: it counts as a failed time-stamp call.
    if (stamp->Status() != ResponseStatus::SUCCESS || !stamp->data) {
        DravLog::Error("Failed to send signed request to " + route + " because timestamp request failed with response:\n" +
                       SecretMasking::MaskSecrets(stamp->ToString()));
        Failure f = Refusal(ResponseStatus::RETRY, route, Constants::TIMESTAMP_REQUEST_ERROR_MESSAGE);
        // The errors of the inner call are appended, so the caller sees the reason as well as the
        // step that failed.
        if (stamp->errors) f.errors.insert(f.errors.end(), stamp->errors->begin(), stamp->errors->end());
        co_return f;
    }
    const std::string t = std::to_string(stamp->data->timestamp);
    std::string signature;
    try {
        // The id and the stamp are joined without a separator: "player7" and "1700" are hashed as
        // "player71700".
        signature = rt::BcryptHash(id + t, Salt());
    } catch (const rt::CryptoError& e) {
        DravLog::Error("Failed to sign request to " + route + ": " + e.what());
        co_return Refusal(ResponseStatus::RETRY, route, Constants::SIGNATURE_FAILED_ERROR_MESSAGE);
    }
    // Both fields are added only after hashing has worked, so a refused call leaves the body
    // unsigned. The stamp goes along because it is part of the hashed text.
    body.Add("signature", signature);
    body.Add("timestamp", t);
    co_return std::nullopt;
}

void DravApiClient::AddCommonBodyEntries(StringDictionary& body) {
    body.Add("platform", Platform);
    // Without an application id service the version is empty and the build number is "0".
    body.Add("app_version", _applicationId ? _applicationId->Version() : std::string());
    body.Add("appBuildNumber", std::to_string(_applicationId ? _applicationId->BuildNumber() : 0));
    body.Add("timezoneDiff", TimeZoneDiff());
}

std::optional<DravApiClient::Failure> DravApiClient::GetUriFromCache(AuthType authType, const std::string& route,
                                                                     const StringDictionary& body, std::string& uri) {
    // The application's own id is checked even when the body names another entity.
    if (!IsValidEntityId(EntityId())) {
        DravLog::Error("Failed to send request to " + route + ": the application's entity id is not a valid path part");
        return Refusal(ResponseStatus::CANCELLED, route, Constants::INVALID_ENTITY_ID_ERROR_MESSAGE);
    }
    if (const std::string* entity = body.Find("entityId")) {
        if (!IsValidEntityId(*entity)) {
            DravLog::Error("Failed to send request to " + route + ": its entityId is not a valid path part");
            return Refusal(ResponseStatus::CANCELLED, route, Constants::INVALID_ENTITY_ID_ERROR_MESSAGE);
        }
        // Not cached: the cache is keyed by route and kind alone, so one entity's address would be
        // handed to calls for another.
        uri = BuildUri(authType, route, *entity);
        return std::nullopt;
    }
    // The lock covers the lookup, the insertion and the copy into `uri`, so calls from several
    // threads can share the map.
    std::lock_guard lock(uriCacheMutex_);
    auto& byAuth = _uriByRouteCache[route];
    auto it = byAuth.find(authType);
    if (it == byAuth.end()) it = byAuth.emplace(authType, BuildUri(authType, route, "")).first;
    uri = it->second;
    return std::nullopt;
}

std::string DravApiClient::BuildUri(AuthType authType, const std::string& route, const std::string& entityId) {
    // An entity id equal to the application's own gives the same prefix as none at all. For entity
    // "e7", kind APP_ADMIN and route "items", the parts after the base are e7, app-admin and
    // items.
    const std::string prefix = entityId.empty() || entityId == EntityId()
                                   ? BaseUrlWithEntityId()
                                   : BaseUrl() + Url::PathSeparator + entityId;
    return prefix + Url::PathSeparator + AuthTypeExtensions::ToStringForUrl(authType) + Url::PathSeparator + route;
}

std::string DravApiClient::ExtractApiErrorMessage(const engine::WebRequest& request) {
    if (request.result() == engine::WebRequestResult::DataProcessingError)
        return Constants::DEFAULT_DATA_PROCESSING_ERROR_MESSAGE;
    // The transport reports a timeout only in its error text, so the words are searched for there
    // without regard to case.
    return ContainsIgnoreCase(request.error(), Constants::REQUEST_TIMEOUT_MESSAGE_KW)
               ? Constants::REQUEST_TIMEOUT_ERROR_MESSAGE
               : Constants::DEFAULT_CONNECTION_ERROR_MESSAGE;
}

void DravApiClient::LogParseFailure(const std::string& route, const std::string& text, const std::string& reason) {
    // The reason is masked as well as the content, since a parser's message can quote part of the
    // text it failed on.
    DravLog::Error("Failed to parse response from " + route + "!\nresponseContent: " + SecretMasking::MaskSecrets(text) +
                   "\n" + SecretMasking::MaskSecrets(reason));
}

rt::Task<DravApiClient::Answer> DravApiClient::PostAndValidate(std::string route, std::string uri,
                                                               StringDictionaryPtr body) {
    WebRequestPtr request = co_await SendPostRequest(uri, std::move(body), nullptr);
    Answer answer;
    // The request can be disposed of during the wait. Its result is then not read, and the other
    // pending requests are cancelled too.
    if (IsDisposed(request)) {
        answer.failure = Refusal(ResponseStatus::RETRY, route, Constants::REQUEST_DISPOSED_ERROR_MESSAGE);
        CancelPendingRequests();
        DisposeRequest(request);
        co_return answer;
    }
    switch (request->result()) {
        case engine::WebRequestResult::Success: break;
        case engine::WebRequestResult::ProtocolError:
            DravLog::Error("Response from " + uri + " returned with an error:\n" + request->error());
            // No failure is set here, so the body is still read below and the caller can use the
            // server's own error answer.
            answer.protocolError = true;
            break;
        case engine::WebRequestResult::ConnectionError:
        case engine::WebRequestResult::DataProcessingError: {
            const std::string message = ExtractApiErrorMessage(*request);
            DravLog::Error("Request " + uri + " failed. Message: " + message);
            answer.failure = Refusal(ResponseStatus::RETRY, route, message);
            break;
        }
        default:
            DravLog::Error("Response from " + uri + " returned with an error:\n" + request->error());
            answer.failure = Refusal(ResponseStatus::RETRY, route, Constants::UNHANDLED_ERROR_MESSAGE);
            break;
    }
    answer.responseCode = request->responseCode();
    // A transfer that "succeeded" with an error status is still an error status.
    if (!answer.failure && answer.responseCode >= 400) answer.protocolError = true;
    if (answer.failure) {
        // Reached for transport failures only; an HTTP error status cancels nothing.
        CancelPendingRequests();
    } else {
        answer.text = request->downloadText();
    }
    // The code and the text were copied into the answer before this, as the request is not to be
    // read once disposed of.
    DisposeRequest(request);
    co_return answer;
}

}  // namespace Quorim
