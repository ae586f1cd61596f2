#pragma once
// PubSubClient: sends one publish request of the own pipeline and classifies its outcome for the
// batch stores and the retry loops. It keeps the bearer token fresh in the background (its token
// loop) and refuses to send while it has no valid token or the device is offline, so that callers
// can tell "nothing can be sent now" from the failure of one request.
//
// A publish counts as a success only when the server answered whole JSON with one message id per
// message sent: a success status without them, or an answer cut short, leaves the messages to be
// sent again. A token attempt that fails in any way (an answer that is not JSON included) ends that
// attempt only; the client's one token loop goes on with its back-off. A failed publish logs
// "Failed to send message to Pub/Sub. [<result>][<code>] <error>": never the body (it holds the
// player's identifiers) nor the Authorization header.
//
// Threading: main thread only. The static date-service choice is shared by every client.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "analytics/pipeline/online_check.h"
#include "analytics/pipeline/token_meta_data.h"
#include "backend/core/basic_api_client.h"
#include "data/online/a_date_service.h"
#include "platform/runtime/task.h"
#include "services/backoff/exponential_back_off.h"

namespace Quorim {
class OnlineDateService;
}

namespace Quorim::Zurorororiz {

enum class PUB_SUB_RESPONSE : int {
    SUCCESS = 0,
    LOCAL_RETRYABLE_FAILURE = 1,   // this request failed; retry it
    GLOBAL_RETRYABLE_FAILURE = 2,  // nothing can be sent now: no token or offline
    LOCAL_FATAL_FAILURE = 3,       // this request can never succeed (the client never answers it)
};

// A publish's answer with the HTTP status it came with (0 when no request went out).
struct PushOutcome {
    PUB_SUB_RESPONSE response = PUB_SUB_RESPONSE::GLOBAL_RETRYABLE_FAILURE;
    long responseCode = 0;

    // The server refused the request for good: a 4xx other than 401 (the token) and 429 (the rate).
    bool IsRefused() const {
        return response == PUB_SUB_RESPONSE::LOCAL_RETRYABLE_FAILURE && responseCode >= 400 && responseCode < 500 &&
               responseCode != 401 && responseCode != 429;
    }
};

// A stand-by clock: its dates are the device clock's.
class DummyDateTimeService : public ADateService {
public:
    std::vector<const rt::TypeInfo*> GetDependencyClasses() override { return {}; }
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override {}
    rt::Task<void> UpdateRealTime() override;
};

class PubSubClient {
public:
    static constexpr int UNLIMITED_RETRIES = 2147483647;

    // `onlineDateService` marks the given date service as the online one (it is used once it has a
    // server-based or fallback date); any other date service is used at once.
    PubSubClient(ADateService* dateService, OnlineCheck onlineChecker, int fetchTokenMaximumRetries,
                 OnlineDateService* onlineDateService = nullptr);
    PubSubClient(const PubSubClient&) = delete;
    PubSubClient& operator=(const PubSubClient&) = delete;

    // The date service token times are read from.
    static ADateService* DateService();

    // Valid with at least 60 s left; otherwise starts the token loop unless it is running.
    bool IsTokenValid();
    // Starts the token loop, or joins the one running; true once a token arrived. A loop that
    // ends (a token, or its tries used up) lets the next need start another.
    rt::Task<bool> FetchToken();
    rt::Task<ExpBackOff::AsyncResult> RetrieveToken(int attemptIndex);

    // `messageCount`: the messages of the body, each of which the answer must acknowledge.
    rt::Task<PUB_SUB_RESPONSE> PushMessage(std::string jsonData, std::string endpoint, std::size_t messageCount = 1);
    rt::Task<PushOutcome> Push(std::string jsonData, std::string endpoint, std::size_t messageCount);
    // The same, with the body made only once the request is about to go out (a valid token and
    // online): a batch retried while offline costs no message building.
    using BodyMaker = std::function<std::string()>;
    // With `beforeSend`, awaited once the request is about to go out (after the token and online
    // checks); false stops it there, as an offline push does.
    using BeforeSend = std::function<rt::Task<bool>()>;
    rt::Task<PushOutcome> Push(BodyMaker makeBody, std::string endpoint, std::size_t messageCount,
                               BeforeSend beforeSend = {});

    // The message ids of a publish answer that are not empty; 0 for text that is not whole JSON
    // of that form.
    static std::size_t AcknowledgedCount(std::string_view answer);

    const TokenMetaData& CurrentToken() const { return _tokenMetaData; }
    bool IsRetrievingToken() const { return _retrievingToken; }
    // Time-out of the publish requests, in seconds (the request core's default unless changed).
    void SetRequestTimeout(int seconds) { _basicApiClient.Timeout = seconds; }

    // Forgets the shared date services (tests).
    static void ResetForTests();

private:
    rt::Task<bool> RunTokenLoop();

    std::unique_ptr<ExpBackOff::ExponentialBackOffAsync> _fetchTokenBackOff;
    rt::Task<bool> _tokenLoop;
    BasicApiClient _basicApiClient;
    OnlineCheck _onlineChecker;
    bool _retrievingToken = false;
    TokenMetaData _tokenMetaData;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Quorim::Zurorororiz
