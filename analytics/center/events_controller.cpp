/*
 * Moves analytics records through a persisted queue to their notification, one at a time and in
 * order. A record is written to the queue file, waits at the hub's ready gate, is normalised and
 * raised, and leaves the file once delivery succeeds. User events may first pass an in-memory
 * early stage that raises a marked copy. Each stage is a coroutine guarded by a flag, so a send
 * made while it runs only joins its deque. Records stored by an earlier run take the same path
 * again.
 */
#include "analytics/center/events_controller.h"

#include <algorithm>
#include <exception>

#include "analytics/center/analytics_service.h"
#include "analytics/center/parameters_list_extensions.h"
#include "backend/staff/is_quorim_user_static.h"
#include "data/local/data_cache_local.h"
#include "foundation/tasks_extensions.h"
#include "platform/engine/debug_log.h"
#include "platform/runtime/json_utility.h"
#include "platform/runtime/type_registry.h"
#include "services/core/services_manager.h"

namespace Quorim::Analytics {
namespace {

// Marks a stage as running for the life of its coroutine, also when the frame is dropped while it
// waits (a wait nobody can complete any more), as long as the hub still exists.
class RunningFlag {
public:
    RunningFlag(bool& flag, std::weak_ptr<void> life) : flag_(flag), life_(std::move(life)) { flag_ = true; }
    ~RunningFlag() {
        // The flag is a member of a controller the hub owns, so once the life token has expired
        // the reference may dangle and must not be written.
        if (!life_.expired()) flag_ = false;
    }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;
    bool HubGone() const { return life_.expired(); }

private:
    bool& flag_;
    std::weak_ptr<void> life_;
};

}  // namespace

template <class T>
AEventsController<T>::AEventsController(AnalyticsService& analytics, std::string dataCacheKey)
    : analytics_(analytics), dataCacheKey_(dataCacheKey), queueFile_(PendingQueueFile::PathFor(dataCacheKey)) {}

template <class T>
void AEventsController<T>::LoadAndResend() {
    std::vector<Record> stored;
    auto* store = analytics_.DataCache();
    if (queueFile_.Exists()) {
        for (const auto& [seq, json] : queueFile_.Load()) {
            Record r;
            try {
                r = rt::JsonUtility::FromJson<Record>(json);
            } catch (const std::exception& e) {
                engine::Debug::LogError("Analytics queue " + dataCacheKey_ + ": a stored record is unreadable: " + e.what());
            }
            if (!r) {
                queueFile_.Remove(seq);
                continue;
            }
            // Keyed by raw pointer, which stays valid because analyticItems_ keeps the record
            // alive until it is delivered.
            stored_[r.get()] = seq;
            stored.push_back(std::move(r));
        }
    } else if (store && store->HasDataKey(dataCacheKey_)) {
        // The older form: the whole queue in the local store. Into the file, then out of the store.
        for (Record& r : store->GetObject<std::vector<Record>>(dataCacheKey_, {}, true)) {
            if (!r) continue;
            Store(r);
            stored.push_back(std::move(r));
        }
        // The moved records must be durable before the old key is deleted below, or a crash in
        // between could lose both forms.
        queueFile_.Sync();
    }
    // Nothing may bring the older form back after the file took over.
    if (store && store->HasDataKey(dataCacheKey_)) store->DeleteKey(dataCacheKey_);
    // All records are listed before the first is sent: with the gate open, Send can deliver at
    // once, and whatever a subscriber sends in response must line up behind the stored ones.
    for (const Record& r : stored) analyticItems_.push_back(r);
    for (const Record& r : stored) Send(r, true);
}

// Serialises before touching the file, so a failure leaves any earlier entry as it was. The first
// store adds an entry and keeps its number; a later one, after a failed delivery, updates that
// number instead of adding a duplicate. A record that cannot be serialised is still delivered, but
// from memory only.
template <class T>
void AEventsController<T>::Store(const Record& record) {
    std::string json;
    try {
        json = rt::JsonUtility::ToJson(*record);
    } catch (const std::exception& e) {
        engine::Debug::LogError("Analytics queue " + dataCacheKey_ + ": a record cannot be stored: " + e.what());
        return;
    }
    if (auto it = stored_.find(record.get()); it != stored_.end()) queueFile_.Update(it->second, json);
    else stored_[record.get()] = queueFile_.Add(json);
}

template <class T>
void AEventsController<T>::Enqueue(const Record& record, bool alreadyStored) {
    if (!alreadyStored) {
        analyticItems_.push_back(record);
        Store(record);
    }
    waiting_.push_back(record);
    // A single coroutine drains waiting_. An event sent by a subscriber during delivery is
    // appended and picked up by the loop already running, so deliveries do not nest.
    if (!delivering_) TasksExtensions::HandleBackgroundException(DeliverWhenReady());
}

template <class T>
rt::Task<void> AEventsController<T>::DeliverWhenReady() {
    RunningFlag running(delivering_, analytics_.LifeToken());
    while (!waiting_.empty()) {
        if (!analytics_.IsReadyToProcess()) {
            co_await analytics_.WaitToBeReadyToProcess();
            // The hub may have been destroyed during the wait, and this controller with it, so no
            // member may be touched from here on.
            if (running.HubGone()) co_return;
        }
        // Taken off before delivery, so a failing record is not retried in this run and does not
        // block those behind it.
        Record record = std::move(waiting_.front());
        waiting_.pop_front();
        if (!Deliver(record)) {
            Store(record);  // as far as it got (normalised or not), for the next start
            continue;
        }
        // Usually the oldest record; failed ones ahead of it stay where they are.
        auto it = std::find(analyticItems_.begin(), analyticItems_.end(), record);
        // If A failed and B was delivered, analyticItems_ holds [A, B]: the search passes A and
        // erases B, and A stays stored.
        if (it != analyticItems_.end()) analyticItems_.erase(it);
        if (auto s = stored_.find(record.get()); s != stored_.end()) {
            queueFile_.Remove(s->second);
            stored_.erase(s);
        }
    }
}

template <class T>
bool AEventsController<T>::Deliver(const Record& record) {
    try {
        // A re-sent record may already be normalised; running the context setters again would
        // enrich it twice.
        if (!record->HasBeenNormalized) analytics_.NormalizeEvent(*record);
        // A throwing subscriber stops those after it and fails the delivery, so on redelivery the
        // ones before it see the record again.
        TriggerEvent(record);
        return true;
    } catch (...) {
        AnalyticsService::ReportBackgroundFault(std::current_exception());
        return false;
    }
}

// The template's members are defined in this source file, so a new record kind needs its own
// instantiation here to link.
template class AEventsController<UserEvent>;
template class AEventsController<AdRevenueEvent>;
template class AEventsController<ConversionEvent>;

// ---- User events and their early copies ----

UserEventsController::UserEventsController(AnalyticsService& analytics)
    : AEventsController<UserEvent>(analytics, AnalyticsService::PENDING_USER_EVENTS_KEY) {}

void UserEventsController::Send(const Record& record, bool alreadyStored) {
    const bool early = !ServicesManager::Instance().IsInitialized();
    // If A still waits in the early stage when start-up finishes, a later B also goes through the
    // stage, without an early copy, and stays behind A.
    if (!early && earlyStage_.empty()) {
        Enqueue(record, alreadyStored);
        return;
    }
    // Behind the early stage, so that nothing overtakes an event still waiting there.
    earlyStage_.push_back(Pending{record, early, alreadyStored});
    if (!passing_) TasksExtensions::HandleBackgroundException(PassEarlyStage());
}

rt::Task<void> UserEventsController::PassEarlyStage() {
    RunningFlag running(passing_, analytics_.LifeToken());
    while (!earlyStage_.empty()) {
        if (earlyStage_.front().early) {
            // The hub's own start-up result; its value does not matter.
            auto& registry = ServicesManager::Instance();
            if (registry.TryGetRecord(rt::TypeOf<AnalyticsService>())) {
                auto hubReady = registry.WaitForService<AnalyticsService>();
                if (!hubReady.IsCompleted()) {
                    co_await hubReady;
                    if (running.HubGone()) co_return;
                }
            }
        }
        Pending next = std::move(earlyStage_.front());
        earlyStage_.pop_front();
        if (next.early) RaiseEarlyCopy(next.record);
        // Enqueue rather than Send, which would put the record back into the stage while passing_
        // is set.
        Enqueue(next.record, next.stored);
    }
}

void UserEventsController::RaiseEarlyCopy(const Record& record) {
    // A failing setter or subscriber costs only the copy: the event itself goes on to its queue.
    try {
        // The markers and the early normalisation go on a clone; the original is normalised
        // separately when its own delivery comes.
        std::shared_ptr<UserEvent> copy = record->Clone();
        ParametersListExtensions::AddParameter(copy->Parameters, EventParametersKeys::IS_EARLY_EVENT, "true",
                                               MODE::KEEP_NEW);
        ParametersListExtensions::AddParameter(copy->Parameters, EventParametersKeys::IS_QUORIMER,
                                               IsQuorimUserStatic::IsQuorimUser() ? "true" : "false", MODE::KEEP_NEW);
        if (!copy->HasBeenNormalized) analytics_.NormalizeEvent(*copy);
        {
            // Released before the notification is raised, because a subscriber that calls
            // EarlyItems would otherwise deadlock on this non-recursive mutex.
            std::lock_guard lock(earlyMutex_);
            earlyAnalyticItems_.push_back(copy);
        }
        analytics_.TriggerEarlyEvent(copy);
    } catch (...) {
        AnalyticsService::ReportBackgroundFault(std::current_exception());
    }
}

void UserEventsController::TriggerEvent(const Record& record) { analytics_.TriggerUserEvent(record); }

std::vector<std::shared_ptr<const UserEvent>> UserEventsController::EarlyItems() const {
    std::lock_guard lock(earlyMutex_);
    return earlyAnalyticItems_;
}

// ---- Ad revenue and conversions ----

AdRevenueEventsController::AdRevenueEventsController(AnalyticsService& analytics)
    : AEventsController<AdRevenueEvent>(analytics, AnalyticsService::PENDING_AD_EVENTS_KEY) {}

void AdRevenueEventsController::TriggerEvent(const Record& record) { analytics_.TriggerAdRevenueEvent(record); }

// Uses the base Send, so a conversion sent before start-up has no early copy and is stored at
// once.
ConversionEventsController::ConversionEventsController(AnalyticsService& analytics)
    : AEventsController<ConversionEvent>(analytics, AnalyticsService::PENDING_CONVERSION_EVENTS_KEY) {}

void ConversionEventsController::TriggerEvent(const Record& record) { analytics_.TriggerConversionEvent(record); }

}  // namespace Quorim::Analytics
