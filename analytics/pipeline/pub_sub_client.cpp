#include "analytics/pipeline/pub_sub_client.h"

#include <utility>

#include "analytics/pipeline/google_json_web_token.h"
#include "analytics/pipeline/in_flight_requests.h"
#include "data/online/online_date_service.h"
#include "foundation/tasks_extensions.h"
#include "platform/runtime/json_reader.h"
#include "services/logging/drav_log.h"

namespace Quorim::Zurorororiz {

namespace {

const std::string kEmitter = "ZurorororizProvider";

struct DateServices {
    ADateService* _dateService = nullptr;
    OnlineDateService* _onlineDateService = nullptr;
    std::unique_ptr<DummyDateTimeService> standBy;
};

DateServices& Dates() {
    static DateServices dates;
    return dates;
}

std::string ResultName(engine::WebRequestResult result) {
    switch (result) {
        case engine::WebRequestResult::InProgress: return "InProgress";
        case engine::WebRequestResult::Success: return "Success";
        case engine::WebRequestResult::ConnectionError: return "ConnectionError";
        case engine::WebRequestResult::ProtocolError: return "ProtocolError";
        case engine::WebRequestResult::DataProcessingError: return "DataProcessingError";
    }
    return std::to_string(static_cast<int>(result));
}

// The transport's error text without the endpoint's host, which is a setting kept out of the log.
std::string WithoutHost(std::string error, const std::string& endpoint) {
    const auto scheme = endpoint.find("://");
    if (scheme == std::string::npos) return error;
    const auto start = scheme + 3;
    const auto end = endpoint.find_first_of(":/", start);
    const std::string host = endpoint.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (host.empty()) return error;
    for (auto at = error.find(host); at != std::string::npos; at = error.find(host, at + 1))
        error.replace(at, host.size(), "<host>");
    return error;
}

}  // namespace

rt::Task<ServiceInitializationResponse::Ptr> DummyDateTimeService::AsyncInit() {
    co_await UpdateRealTime();
    co_return ServiceInitializationResponse::Success();
}

rt::Task<void> DummyDateTimeService::UpdateRealTime() {
    SyncFromDeviceClock();
    co_return;
}

PubSubClient::PubSubClient(ADateService* dateService, OnlineCheck onlineChecker, int fetchTokenMaximumRetries,
                           OnlineDateService* onlineDateService)
    : _onlineChecker(onlineChecker ? std::move(onlineChecker) : OnlineCheckOf(nullptr)) {
    DateServices& dates = Dates();
    if (onlineDateService) {
        if (!dates._dateService) {
            dates.standBy = std::make_unique<DummyDateTimeService>();
            TasksExtensions::HandleBackgroundException(dates.standBy->UpdateRealTime());
            dates._dateService = dates.standBy.get();
        }
        dates._onlineDateService = onlineDateService;
    } else if (dateService) {
        dates._dateService = dateService;
    }
    std::weak_ptr<bool> alive = _alive;
    _fetchTokenBackOff = std::make_unique<ExpBackOff::ExponentialBackOffAsync>(
        [this, alive](const std::string&, int index) -> rt::Task<ExpBackOff::AsyncResult> {
            if (alive.expired()) return rt::Task<ExpBackOff::AsyncResult>::FromResult(ExpBackOff::AsyncResult::FAILED_DEFINITE);
            return RetrieveToken(index);
        },
        200, 3000, 1.5f, 10000, kEmitter, fetchTokenMaximumRetries);
}

ADateService* PubSubClient::DateService() {
    DateServices& dates = Dates();
    if (dates._dateService && dates._dateService == dates._onlineDateService) return dates._dateService;
    if (dates._onlineDateService && dates._onlineDateService->OnlineDateSource() != ONLINE_DATE_SOURCE::EMULATED)
        dates._dateService = dates._onlineDateService;
    if (!dates._dateService) {
        dates.standBy = std::make_unique<DummyDateTimeService>();
        TasksExtensions::HandleBackgroundException(dates.standBy->UpdateRealTime());
        dates._dateService = dates.standBy.get();
    }
    return dates._dateService;
}

std::size_t PubSubClient::AcknowledgedCount(std::string_view answer) {
    try {
        const nlohmann::json response = rt::ReadJson(answer);
        if (!response.is_object()) return 0;
        const auto ids = response.find("messageIds");
        if (ids == response.end() || !ids->is_array()) return 0;
        std::size_t count = 0;
        for (const auto& id : *ids)
            if (id.is_string() ? !id.get_ref<const std::string&>().empty() : id.is_number()) ++count;
        return count;
    } catch (const std::exception&) {
        return 0;  // not whole JSON: it acknowledges nothing
    }
}

bool PubSubClient::IsTokenValid() {
    const std::int64_t now = DateService()->TimestampSecondsUtc();
    if (!_tokenMetaData.NeedsRefresh(now)) return true;
    if (!_retrievingToken) TasksExtensions::HandleBackgroundException(FetchToken());
    return false;
}

rt::Task<bool> PubSubClient::FetchToken() {
    // One loop per client: a caller that finds it running waits for the same outcome.
    if (_retrievingToken) return _tokenLoop;
    _retrievingToken = true;
    _tokenLoop = RunTokenLoop();
    return _tokenLoop;
}

rt::Task<bool> PubSubClient::RunTokenLoop() {
    std::weak_ptr<bool> alive = _alive;
    bool succeeded = false;
    try {
        succeeded = co_await _fetchTokenBackOff->Start();
    } catch (const std::exception&) {
        if (!alive.expired()) _retrievingToken = false;
        throw;
    }
    // Ended without a token (its tries used up) or with one: the next need starts a new loop.
    if (!alive.expired()) _retrievingToken = false;
    co_return succeeded;
}

rt::Task<ExpBackOff::AsyncResult> PubSubClient::RetrieveToken(int /*attemptIndex*/) {
    std::weak_ptr<bool> alive = _alive;
    TokenMetaData token;
    try {
        token = co_await GoogleJsonWebToken::GetAccessToken(DateService()->TimestampSecondsUtc(), _onlineChecker);
    } catch (const rt::OperationCanceledException&) {
        throw;
    } catch (const std::exception&) {
        // A malformed answer or an unusable key ends this attempt; the loop goes on with its back-off.
        token = GoogleJsonWebToken::EmptyTokenMetaData();
    }
    if (alive.expired()) co_return ExpBackOff::AsyncResult::FAILED_DEFINITE;
    _tokenMetaData = std::move(token);
    if (_tokenMetaData.AccessToken.empty()) co_return ExpBackOff::AsyncResult::FAILED_RETRYABLE;
    co_return ExpBackOff::AsyncResult::SUCCEEDED;
}

rt::Task<PUB_SUB_RESPONSE> PubSubClient::PushMessage(std::string jsonData, std::string endpoint, std::size_t messageCount) {
    const PushOutcome outcome = co_await Push(std::move(jsonData), std::move(endpoint), messageCount);
    co_return outcome.response;
}

rt::Task<PushOutcome> PubSubClient::Push(std::string jsonData, std::string endpoint, std::size_t messageCount) {
    return Push([body = std::move(jsonData)]() mutable { return std::move(body); }, std::move(endpoint), messageCount);
}

rt::Task<PushOutcome> PubSubClient::Push(BodyMaker makeBody, std::string endpoint, std::size_t messageCount,
                                         BeforeSend beforeSend) {
    if (!IsTokenValid()) co_return PushOutcome{};
    std::weak_ptr<bool> alive = _alive;
    const bool online = co_await _onlineChecker();
    if (!online) co_return PushOutcome{};
    if (alive.expired()) co_return PushOutcome{};
    if (beforeSend) {
        const bool go = co_await beforeSend();
        if (!go || alive.expired()) co_return PushOutcome{};
    }
    auto headers = _basicApiClient.GetRequestHeader();
    headers->Set("Authorization", "Bearer " + _tokenMetaData.AccessToken);
    WebRequestPtr request;
    {
        InFlightRequests::Scope inFlight;
        request = co_await _basicApiClient.SendPostRequest(endpoint, makeBody(), std::move(headers));
    }
    const engine::WebRequestResult result = request->result();
    const long code = request->responseCode();
    const std::string error = WithoutHost(request->error(), endpoint);
    const std::size_t acknowledged =
        result == engine::WebRequestResult::Success ? AcknowledgedCount(request->downloadText()) : 0;
    _basicApiClient.DisposeRequest(request);
    if (result == engine::WebRequestResult::Success && acknowledged >= messageCount)
        co_return PushOutcome{PUB_SUB_RESPONSE::SUCCESS, code};
    std::string detail = error;
    if (result == engine::WebRequestResult::Success)
        detail = "the answer acknowledged " + std::to_string(acknowledged) + " of " + std::to_string(messageCount) +
                 " messages";
    Logging::DravLog::Error(kEmitter, "Failed to send message to Pub/Sub. [" + ResultName(result) + "][" +
                                          std::to_string(code) + "] " + detail);
    co_return PushOutcome{PUB_SUB_RESPONSE::LOCAL_RETRYABLE_FAILURE, code};
}

void PubSubClient::ResetForTests() {
    DateServices& dates = Dates();
    dates._dateService = nullptr;
    dates._onlineDateService = nullptr;
    dates.standBy.reset();
}

}  // namespace Quorim::Zurorororiz
