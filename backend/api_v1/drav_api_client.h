#pragma once
// DravApiClient: the base of the first-generation backend clients. Every call is a form POST to
// BaseUrl / entity id (or "api") / authorisation word / route, carrying the common fields
// ("platform", "app_version", "appBuildNumber", "timezoneDiff") and its proof: the stored player
// or staff token as "token", or for SIGNED calls a bcrypt "signature" over the body's "id" and a
// "timestamp" asked from the server. Every outcome is an envelope whose status tells the caller
// what to do; HTTP and backend failures never throw.
//
// Refusals before sending: no token (AUTH_REQUIRED), no "id" or an id plus time stamp longer than
// bcrypt's 72 bytes (ID_REQUIRED), an entity id outside [A-Za-z0-9._-] or holding ".." (CANCELLED).
// Answers: an HTTP status of 400 or more is never SUCCESS, nor is an empty body; tokens,
// signatures and salts are masked in every logged text.
//
// Threading: main thread (sends start and resume there); the URI cache has its own lock.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "backend/api_v1/drav_api_response.h"
#include "backend/core/abstract_api_client.h"
// The texture answer names its type (DravApiResponse's TypeName), which needs the complete type.
#include "platform/engine/rendering/sprite.h"

namespace Quorim {

// Which request outcomes are reported to analytics.
enum class AnalyticsLevels : int { None = 0, Sending = 1, Success = 2, Failure = 4, All = 7 };

struct AnalyticsLevelsExtensions {
    static bool HasFlagNonAlloc(AnalyticsLevels levels, AnalyticsLevels flag) {
        return (static_cast<int>(levels) & static_cast<int>(flag)) == static_cast<int>(flag);
    }
};

class ApplicationIdService;
class IService;
namespace DataCacheLocalNS {
class DataCacheLocal;
}

class DravApiClient : public AbstractApiClient {
public:
    static constexpr const char* Platform = "android";

    // Analytics may be null: request analytics are then skipped.
    DravApiClient(IService* analytics, ApplicationIdService* applicationId, DataCacheLocalNS::DataCacheLocal* dataCache);

    // The backend's base URL, without a trailing "/".
    virtual std::string BaseUrl() = 0;
    // The bcrypt salt setting signatures are made with.
    virtual std::string Salt();
    // The outcomes reported to analytics; the base reports none.
    virtual AnalyticsLevels DefaultAnalyticsLevel() { return AnalyticsLevels::None; }

    std::string EntityId();
    std::string BaseUrlWithEntityId();
    std::string TimeZoneDiff();
    AnalyticsLevels CurrentAnalyticsLevel();

    // Downloads a PNG picture as a sprite over the whole texture, named after the answer's ETag.
    rt::Task<DravApiResponse<std::shared_ptr<engine::Sprite>>::Ptr> GetTexture(std::string uri);
    // Reports one outcome (Sending, Success or Failure) of a request when the current level has it.
    void SendAnalyticsEvent(AnalyticsLevels flag, const std::string& uri, const std::string& requestId,
                            const std::string& errorMessage = "");

    // The whole pipeline (proof, common fields, URI, send, validate, parse). The body is consumed.
    template <class T>
    rt::Task<typename DravApiResponse<T>::Ptr> SendRequest(AuthType authType, std::string route,
                                                           StringDictionaryPtr body = nullptr) {
        if (!body) body = GetRequestBody();
        std::optional<Failure> refused = co_await TryUpdateBodyForAuthType(authType, route, *body);
        if (refused) co_return MakeFailure<T>(std::move(*refused));
        AddCommonBodyEntries(*body);
        std::string uri;
        if (auto bad = GetUriFromCache(authType, route, *body, uri)) co_return MakeFailure<T>(std::move(*bad));
        co_return co_await SendRequest<T>(std::move(route), std::move(uri), std::move(body));
    }

    // Send, validate and parse for an already built URI and a finished body.
    template <class T>
    rt::Task<typename DravApiResponse<T>::Ptr> SendRequest(std::string route, std::string uri, StringDictionaryPtr body) {
        Answer answer = co_await PostAndValidate(route, uri, std::move(body));
        if (answer.failure) co_return MakeFailure<T>(std::move(*answer.failure));
        co_return TryParseResponse<T>(route, answer);
    }

    // An id plus time stamp that bcrypt can sign whole (a time stamp has up to 13 digits now).
    static bool IdFitsSignature(const std::string& id, const std::string& timestamp);
    // [A-Za-z0-9._-]+ without "..".
    static bool IsValidEntityId(const std::string& entityId);

protected:
    IService* _analytics;
    ApplicationIdService* _applicationId;
    DataCacheLocalNS::DataCacheLocal* _dataCache;

private:
    struct Failure {
        ResponseStatus status;
        DravApiErrors errors;
    };
    struct Answer {
        std::optional<Failure> failure;
        std::string text;
        bool protocolError = false;
        long responseCode = 0;
    };

    template <class T> static typename DravApiResponse<T>::Ptr MakeFailure(Failure failure) {
        auto r = DravApiResponse<T>::Failure(failure.status);
        r->errors = std::move(failure.errors);
        return r;
    }
    static Failure Refusal(ResponseStatus status, const std::string& route, const std::string& message) {
        return Failure{status, {DravApiError(route, message)}};
    }

    rt::Task<std::optional<Failure>> TryUpdateBodyForAuthType(AuthType authType, std::string route, StringDictionary& body);
    std::optional<Failure> TryAddTokenToBody(AuthType authType, const std::string& route, StringDictionary& body);
    rt::Task<std::optional<Failure>> TryMeetSignedRequestBody(std::string route, StringDictionary& body);
    void AddCommonBodyEntries(StringDictionary& body);
    static std::string GetTokenCacheKeyForAuthType(AuthType authType);
    std::optional<Failure> GetUriFromCache(AuthType authType, const std::string& route, const StringDictionary& body,
                                           std::string& uri);
    std::string BuildUri(AuthType authType, const std::string& route, const std::string& entityId);
    rt::Task<Answer> PostAndValidate(std::string route, std::string uri, StringDictionaryPtr body);
    static std::string ExtractApiErrorMessage(const engine::WebRequest& request);
    static void LogParseFailure(const std::string& route, const std::string& text, const std::string& reason);

    template <class T> typename DravApiResponse<T>::Ptr TryParseResponse(const std::string& route, const Answer& answer) {
        typename DravApiResponse<T>::Ptr parsed;
        try {
            if (rt::JsonUtility::IsBlank(answer.text)) throw std::invalid_argument("empty response");
            parsed = DravApiResponse<T>::Parse(answer.text);
        } catch (const std::exception& e) {
            LogParseFailure(route, answer.text, e.what());
            Failure f = Refusal(ResponseStatus::RETRY, route,
                                std::string(Constants::RESPONSE_PARSE_ERROR_MESSAGE) + ": " + e.what());
            if (answer.protocolError) f.errors[0].httpStatus = static_cast<int>(answer.responseCode);
            return MakeFailure<T>(std::move(f));
        }
        if (!answer.protocolError) return parsed;
        if (!parsed->errors || parsed->errors->empty()) {
            Failure f = Refusal(ResponseStatus::RETRY, route, Constants::FAILURE_RESULT_BUT_NO_ERRORS_MESSAGE);
            f.errors[0].httpStatus = static_cast<int>(answer.responseCode);
            return MakeFailure<T>(std::move(f));
        }
        for (auto& e : *parsed->errors)
            if (e.httpStatus == 0) e.httpStatus = static_cast<int>(answer.responseCode);
        // An error status is never a success, whatever the body claims.
        if (parsed->Status() == ResponseStatus::SUCCESS) parsed->status = static_cast<int>(ResponseStatus::RETRY);
        return parsed;
    }

    std::optional<std::string> _entityId;
    std::optional<std::string> _baseUrlWithEntityId;
    std::optional<std::string> _timeZoneDiff;
    int _currentAnalyticsLevel = -1;
    std::mutex uriCacheMutex_;
    std::map<std::string, std::unordered_map<AuthType, std::string, AuthTypeComparer, AuthTypeComparer>,
             engine::CaseInsensitiveLess>
        _uriByRouteCache;
};

}  // namespace Quorim
