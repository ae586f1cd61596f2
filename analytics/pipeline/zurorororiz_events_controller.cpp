/*
 * Queues analytics events in a batch store and publishes each batch as one request; a single
 * start-up event goes out separately, with its own client and retry loop. SendEvent only queues
 * and asks for a save; the batch manager calls ProcessEventsBatch, whose answer decides whether
 * the batch is removed, retried or stops the queue. Just before a request leaves,
 * KeepBeforeSending waits for the disk write and may start a copy to a second topic. The start-up
 * event keeps its state in one process-wide object, whose online checker comes from the last
 * controller built, so a controller has to be built before SendDummyEvent.
 */
#include "analytics/pipeline/zurorororiz_events_controller.h"

#include <optional>
#include <utility>
#include <vector>

#include "analytics/center/analytics_service.h"
#include "analytics/pipeline/pub_sub_client.h"
#include "backend/connectivity/online_checker_service.h"
#include "backend/staff/is_quorim_user_static.h"
#include "data/online/online_date_service.h"
#include "foundation/json/json_array.h"
#include "foundation/json/json_string.h"
#include "foundation/tasks_extensions.h"
#include "platform/engine/device_info.h"
#include "platform/runtime/base64.h"
#include "platform/runtime/guid.h"
#include "services/application_id/application_id_static.h"
#include "services/backoff/exponential_back_off.h"
#include "services/core/services_manager.h"
#include "services/logging/drav_log.h"

namespace Quorim::Zurorororiz {

using BatchProcessor::BATCH_RESPONSE;

std::string ZurorororizEventsController::defaultUserId;
std::string ZurorororizEventsController::temporarySessionId;

namespace {

constexpr const char* kDummyEventName = "temporary_user_id_attribution";

// The start-up event's shared state: its client, its retry loop and the clocks it reads.
struct StartupEvent {
    OnlineCheck onlineChecker;  // the last one a controller was built with
    OnlineDateService* onlineDateService = nullptr;
    DummyDateTimeService standBy;
    std::unique_ptr<PubSubClient> client;
    std::unique_ptr<ExpBackOff::ExponentialBackOffAsync> loop;
    // Made once per SendDummyEvent call, so each retry carries the same event id and date.
    std::string body;
};

StartupEvent& Startup() {
    static auto* state = new StartupEvent();  // for the process: its loop may run until exit
    return *state;
}

std::string NewId() { return rt::Guid::NewGuid().ToString("N"); }

std::shared_ptr<JSONString> Text(const std::string& value) { return std::make_shared<JSONString>(value); }

// Null until the service is registered and its initialisation has succeeded; the start-up loop
// asks again at each attempt until it gets one.
OnlineDateService* RegisteredOnlineDateService() {
    auto& registry = ServicesManager::Instance();
    if (!registry.TryGetRecord(rt::TypeOf<OnlineDateService>())) return nullptr;
    if (registry.GetServiceStatus<OnlineDateService>() != ServiceStatus::SUCCESS) return nullptr;
    return registry.GetService<OnlineDateService>();
}

OnlineCheckerService* RegisteredOnlineChecker() {
    auto& registry = ServicesManager::Instance();
    if (!registry.TryGetRecord(rt::TypeOf<OnlineCheckerService>())) return nullptr;
    return registry.GetService<OnlineCheckerService>(true);
}

// One try of the start-up event: it moves to the online clock once that is available, refreshes
// the clock, gets a token, then publishes. Apart from a fatal answer and a cancellation, a failure
// comes back as FAILED_RETRYABLE, which leaves the next try to the loop.
rt::Task<ExpBackOff::AsyncResult> DummyEventAttempt() {
    StartupEvent& s = Startup();
    try {
        if (!s.onlineDateService) {
            if (OnlineDateService* online = RegisteredOnlineDateService()) {
                s.onlineDateService = online;
                // Replaces the stand-by client together with its token. The new client is given 3
                // token retries instead of UNLIMITED_RETRIES.
                s.client = std::make_unique<PubSubClient>(online, OnlineCheckOf(RegisteredOnlineChecker()), 3, online);
            }
        }
        // The clock is brought up to date first, because token times are read from the date
        // service.
        if (s.onlineDateService)
            co_await s.onlineDateService->UpdateRealTime();
        else
            co_await s.standBy.UpdateRealTime();
        PubSubClient* client = s.client.get();
        // The result is not needed: without a token PushMessage answers GLOBAL_RETRYABLE_FAILURE,
        // which becomes a retry below.
        co_await client->FetchToken();
        TasksExtensions::HandleBackgroundException(ZurorororizEventsController::SendToQuorimersTopic(s.body, 1, client));
        const PUB_SUB_RESPONSE response = co_await client->PushMessage(s.body, ZurorororizEventsController::PublishEventsUrl(), 1);
        switch (response) {
            case PUB_SUB_RESPONSE::SUCCESS: co_return ExpBackOff::AsyncResult::SUCCEEDED;
            case PUB_SUB_RESPONSE::LOCAL_FATAL_FAILURE: co_return ExpBackOff::AsyncResult::FAILED_DEFINITE;
            default: co_return ExpBackOff::AsyncResult::FAILED_RETRYABLE;
        }
    } catch (const rt::OperationCanceledException&) {
        // Cancellation is passed on, so that the handler below cannot turn it into another retry.
        throw;
    } catch (const std::exception&) {
        co_return ExpBackOff::AsyncResult::FAILED_RETRYABLE;
    }
}

}  // namespace

ZurorororizEventsController::ZurorororizEventsController(const std::string& batchStoreSuffix,
                                                         DataCacheLocalNS::DataCacheLocal& dataCache,
                                                         PubSubClient* pubSubClient, OnlineCheck onlineChecker,
                                                         const ZurorororizConfig& config)
    : ZurorororizController(pubSubClient), _dataCache(&dataCache), _maxRefusedBatchAttempts(config.maxRefusedBatchAttempts) {
    Startup().onlineChecker = std::move(onlineChecker);
    auto options = BatchProcessor::BatchOptions::WithSizeAndTimeLimit(
        config.batchingIntervalInSec, ITEMS_LIMIT_PER_BATCH, batchStoreSuffix, config.maxBatchesToKeep,
        config.batchesToDeleteAtLimit);
    _eventBatchManager = std::make_unique<BatchProcessor::BatchManager<AnalyticsEvent>>(
        dataCache, [this](const BatchProcessor::Batch<AnalyticsEvent>& batch) { return ProcessEventsBatch(batch); },
        std::move(options), LOG_EMITTER);
}

ZurorororizEventsController::~ZurorororizEventsController() { Dispose(); }

void ZurorororizEventsController::SendEvent(const Analytics::UserEvent& userEvent) {
    if (!_eventBatchManager) return;
    _eventBatchManager->AddToBatch(AnalyticsEvent(userEvent));
    // Kept once its group (this frame's changes) is on disk; the main thread does not wait for it.
    _dataCache->RequestSaveInGroup();
}

rt::Task<void> ZurorororizEventsController::SendPendingEvents() {
    if (!_eventBatchManager) return rt::CompletedTask();
    return _eventBatchManager->Flush();
}

void ZurorororizEventsController::Dispose() {
    if (_eventBatchManager) _eventBatchManager->Dispose();
}

// Sends one batch and tells the queue what to do with it. Success or a fatal answer removes it; a
// missing token or network stops the whole pass, since the next batches would fail alike; other
// failures retry it, unless the refusal limit is reached.
rt::Task<BATCH_RESPONSE> ZurorororizEventsController::ProcessEventsBatch(const BatchProcessor::Batch<AnalyticsEvent>& batch) {
    if (batch.Count() == 0) co_return BATCH_RESPONSE::REMOVE;
    // One message per record, made only when a request goes out: a batch retried while there is no
    // token or no network is not turned into a body each time.
    auto made = std::make_shared<std::optional<std::string>>();
    // Copies of this function share made, so Push and KeepBeforeSending get the same text from one
    // build. It refers to batch, which must therefore live until the awaited push is done.
    const PubSubClient::BodyMaker body = [made, &batch]() -> std::string {
        if (!*made) {
            std::vector<std::shared_ptr<JSONObject>> messages;
            messages.reserve(batch.Items().size());
            // The loop takes a copy of each record, because building a message erases entries that
            // the stored batch must keep for a retry.
            for (AnalyticsEvent record : batch.Items()) messages.push_back(GenerateMessageAttributesFromList(record));
            *made = PublishBody(messages);
        }
        return **made;
    };
    // What is needed after the await is copied into locals here, as the controller may be
    // destroyed while the push is under way.
    const std::size_t count = batch.Items().size();
    const std::uint32_t maxRefused = _maxRefusedBatchAttempts;
    const int attempts = batch.Attempts();
    PubSubClient* client = _pubSubClient;
    // The batch and its attempt count are on disk before it goes out: a kill before the answer
    // sends it again at the next start. The write joins this frame's group, off the main thread,
    // and is awaited only when a request is about to leave (not for a pass without a token or
    // network, whose attempt count the store's next flush keeps).
    const std::weak_ptr<int> alive = _alive;
    DataCacheLocalNS::DataCacheLocal* store = _dataCache;
    // A named local, not a closure temporary in the awaited call (g++ 12 destroys those twice).
    const PubSubClient::BeforeSend keep = [store, alive, body, count, client] {
        return KeepBeforeSending(store, alive, body, count, client);
    };
    const PushOutcome outcome = co_await client->Push(body, PublishEventsUrl(), count, keep);
    // A controller taken down before the request left gets a push that did not go out: the pass
    // stops there and the batch stays kept for the next start.
    switch (outcome.response) {
        case PUB_SUB_RESPONSE::SUCCESS: co_return BATCH_RESPONSE::REMOVE;
        case PUB_SUB_RESPONSE::GLOBAL_RETRYABLE_FAILURE: co_return BATCH_RESPONSE::STOP_PROCESSING_QUEUE;
        case PUB_SUB_RESPONSE::LOCAL_FATAL_FAILURE: co_return BATCH_RESPONSE::REMOVE;
        case PUB_SUB_RESPONSE::LOCAL_RETRYABLE_FAILURE: break;
    }
    // With a limit of 3, a batch answered with 403 is retried while its attempt count is 1 or 2
    // and dropped at 3. Answers such as 401, 429 and 500 are no refusals and are retried whatever
    // the count; a limit of 0 never drops.
    if (outcome.IsRefused() && maxRefused > 0 && attempts >= static_cast<int>(maxRefused)) {
        Logging::DravLog::Error(LOG_EMITTER, "Dropped a batch of " + std::to_string(count) + " events refused with [" +
                                                 std::to_string(outcome.responseCode) + "] after " +
                                                 std::to_string(attempts) + " attempts");
        co_return BATCH_RESPONSE::REMOVE;
    }
    co_return BATCH_RESPONSE::RETRY;
}

// Takes what it needs as arguments rather than from the controller, which may be gone by the time
// the write ends.
rt::Task<bool> ZurorororizEventsController::KeepBeforeSending(DataCacheLocalNS::DataCacheLocal* store,
                                                             std::weak_ptr<int> alive, std::function<std::string()> body,
                                                             std::size_t count, PubSubClient* client) {
    co_await store->SaveInGroup();
    // Checked before body and client are touched, since both may have gone with the controller;
    // false keeps the request from leaving.
    if (alive.expired()) co_return false;
    if (IsQuorimUserStatic::IsQuorimUser() && client)
        TasksExtensions::HandleBackgroundException(SendToQuorimersTopic(body(), count, client));
    co_return true;
}

// The body is taken by value, because callers leave this running in the background after their own
// text may be gone. The client is a plain pointer and must outlive the request. A failure is
// logged and not retried here.
rt::Task<void> ZurorororizEventsController::SendToQuorimersTopic(std::string body, std::size_t messageCount,
                                                                 PubSubClient* client) {
    if (!IsQuorimUserStatic::IsQuorimUser() || !client) co_return;
    const PUB_SUB_RESPONSE response = co_await client->PushMessage(std::move(body), PublishQuorimEventsUrl(), messageCount);
    if (response != PUB_SUB_RESPONSE::SUCCESS)
        Logging::DravLog::Error(LOG_EMITTER, "Failed to send event to quorimer topic");
}

// Flushes right after queueing instead of waiting for the batching interval. The flush is not
// awaited, so its exceptions go to the background handler. The ad revenue and conversion senders
// below work alike.
void ZurorororizUserEventsController::SendEarlyEvent(const Analytics::UserEvent& e) {
    SendEvent(e);
    TasksExtensions::HandleBackgroundException(SendPendingEvents());
}

void ZurorororizAdRevenueController::SendAdRevenue(const Analytics::AdRevenueEvent& e) {
    SendEvent(e);
    TasksExtensions::HandleBackgroundException(SendPendingEvents());
}

void ZurorororizConversionEventsController::SendConversionEvent(const Analytics::ConversionEvent& e) {
    SendEvent(e);
    TasksExtensions::HandleBackgroundException(SendPendingEvents());
}

// Builds the start-up message directly instead of through GenerateMessageAttributesFromList, so no
// attribute limit or cut applies. It also sets defaultUserId and temporarySessionId anew at each
// call.
std::string ZurorororizEventsController::DummyEventBody() {
    defaultUserId = DataCacheLocalNS::DataCacheLocal::GetStringFromFileStatic("QuorimUserId");
    if (defaultUserId.empty()) defaultUserId = engine::DeviceInfo::deviceUniqueIdentifier();
    temporarySessionId = "temporary_" + NewId();

    auto attributes = std::make_shared<JSONObject>();
    attributes->Set("name", Text(kDummyEventName));
    attributes->Set("app_slug", Text(AppSlug()));
    attributes->Set("app_version", Text(AppVersion()));
    attributes->Set("app_build", Text(AppBuild()));
    attributes->Set("platform", Text(GetPlatform()));
    attributes->Set("date", Text(UtcNowText()));
    attributes->Set("id", Text(NewId()));
    attributes->Set("is_quorimer", Text(BoolText(IsQuorimUserStatic::IsQuorimUser())));

    JSONObject data;
    // The data repeats the eight attributes, id and date included, and then gains six fields of
    // its own.
    for (const auto& [key, node] : attributes->Members()) data.Set(key, Text(node->Value()));
    data.Set("system_session_id", Text(Analytics::AnalyticsService::SystemSessionId()));
    data.Set("user_id", Text(defaultUserId));
    data.Set("is_fresh_install", Text(BoolText(Analytics::AnalyticsService::IsFreshInstall())));
    data.Set("session_id", Text(temporarySessionId));
    data.Set("system_device_id", Text(engine::DeviceInfo::deviceUniqueIdentifier()));
    data.Set("session_number", Text("0"));

    auto message = std::make_shared<JSONObject>();
    message->Set("attributes", attributes);
    message->Set("data", Text(rt::Base64Encode(EscapeControlCharacters(data.ToString()))));
    return PublishBody({message});
}

// A later call makes a new body and replaces the loop, but keeps the existing client and so any
// token it holds.
void ZurorororizEventsController::SendDummyEvent() {
    StartupEvent& s = Startup();
    s.body = DummyEventBody();
    if (!s.client)
        s.client = std::make_unique<PubSubClient>(&s.standBy, s.onlineChecker, PubSubClient::UNLIMITED_RETRIES);
    s.loop = std::make_unique<ExpBackOff::ExponentialBackOffAsync>([](const std::string&, int) { return DummyEventAttempt(); },
                                                                   3000, 3000, 1.0f, 10000, LOG_EMITTER);
    TasksExtensions::HandleBackgroundException(s.loop->Start());
}

void ZurorororizEventsController::ResetForTests() {
    StartupEvent& s = Startup();
    // The loop goes first, because its attempts use the client and the body that are released
    // after it.
    s.loop.reset();
    s.client.reset();
    s.onlineChecker = nullptr;
    s.onlineDateService = nullptr;
    s.body.clear();
    defaultUserId.clear();
    temporarySessionId.clear();
}

}  // namespace Quorim::Zurorororiz
