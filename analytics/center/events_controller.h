#pragma once
// The persisted pending queue of one record kind. A record is stored in its queue, waits at the
// hub's ready gate, is normalised (context setters included), delivered on the kind's notification
// and then removed from the queue. A record whose normalisation or delivery throws stays stored
// and is delivered again at the next start, ahead of new records.
//
// Records of one queue are delivered in the order they were sent: a record never overtakes one
// that is still waiting. The stored form is the queue file of the kind's key (pending_queue_file.h):
// storing a record and removing a delivered one cost one append each, whatever the queue's length.
// A queue still kept in the older form (the whole queue under the kind's key in the local store,
// {"value":[record,...]}) moves to its file at the first start and leaves the local store.
//
// The user-event queue first gives every event sent before the registry finished start-up an early
// copy (marked "is_early_event" and "is_quorimer") on OnEarlyEvent, as soon as the hub itself has
// initialised; such an event is kept in memory only until then.
//
// Threading: main thread only (the hub hands records over there).
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "analytics/center/analytics_records.h"
#include "analytics/center/pending_queue_file.h"
#include "platform/runtime/task.h"

namespace Quorim::Analytics {

class AnalyticsService;

template <class T>
class AEventsController {
public:
    using Record = std::shared_ptr<T>;

    AEventsController(AnalyticsService& analytics, std::string dataCacheKey);
    virtual ~AEventsController() = default;
    AEventsController(const AEventsController&) = delete;
    AEventsController& operator=(const AEventsController&) = delete;

    // Reads the stored queue and sends each stored record again, in stored order.
    void LoadAndResend();
    void Send(const Record& record) { Send(record, false); }
    // Raises the kind's notification.
    virtual void TriggerEvent(const Record& record) = 0;

    const std::string& DataCacheKey() const { return dataCacheKey_; }
    // Records in the stored queue (waiting or failed).
    std::size_t StoredCount() const { return analyticItems_.size(); }
    // Makes the queue file's appends durable.
    void SyncQueue() { queueFile_.Sync(); }

protected:
    virtual void Send(const Record& record, bool alreadyStored) { Enqueue(record, alreadyStored); }
    // Into the stored queue (unless `alreadyStored`) and on to the gate.
    void Enqueue(const Record& record, bool alreadyStored);

    AnalyticsService& analytics_;

private:
    rt::Task<void> DeliverWhenReady();
    bool Deliver(const Record& record);
    void Store(const Record& record);

    std::string dataCacheKey_;
    PendingQueueFile queueFile_;
    std::unordered_map<const T*, uint64_t> stored_;  // the queue file's number of each stored record
    std::deque<Record> analyticItems_;  // the stored queue, arrival order
    std::deque<Record> waiting_;        // not yet delivered in this run, arrival order
    bool delivering_ = false;
};

class UserEventsController final : public AEventsController<UserEvent> {
public:
    explicit UserEventsController(AnalyticsService& analytics);
    using AEventsController<UserEvent>::Send;

    void TriggerEvent(const Record& record) override;
    std::vector<std::shared_ptr<const UserEvent>> EarlyItems() const;

protected:
    void Send(const Record& record, bool alreadyStored) override;

private:
    struct Pending {
        Record record;
        bool early;   // sent before the registry finished start-up
        bool stored;  // already in the stored queue (re-sent from the store)
    };
    rt::Task<void> PassEarlyStage();
    void RaiseEarlyCopy(const Record& record);

    std::deque<Pending> earlyStage_;
    bool passing_ = false;
    mutable std::mutex earlyMutex_;  // guards earlyAnalyticItems_, read from any thread
    std::vector<std::shared_ptr<const UserEvent>> earlyAnalyticItems_;
};

class AdRevenueEventsController final : public AEventsController<AdRevenueEvent> {
public:
    explicit AdRevenueEventsController(AnalyticsService& analytics);
    void TriggerEvent(const Record& record) override;
};

class ConversionEventsController final : public AEventsController<ConversionEvent> {
public:
    explicit ConversionEventsController(AnalyticsService& analytics);
    void TriggerEvent(const Record& record) override;
};

}  // namespace Quorim::Analytics
