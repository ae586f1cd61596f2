#pragma once
// The event controllers of the own pipeline: each turns hub records of its kind into pipeline
// records, keeps them in a persisted batch store and publishes each batch as one request to the
// user-events topic; a staff player's batches also go to the staff topic.
//
// Nothing the server has not acknowledged is lost to a kill: a record is in the local store before
// the hub's handler returns and on disk once that frame's group of store changes is written (a kill
// loses at most that group); a batch is written again (with its attempt count) and is on disk
// before it is sent, and it is removed only once the server answered one message id per record.
// The writes go through the store's grouped saves, so the main thread never waits for the disk.
// A restart sends what was kept.
//
// The start-up event (SendDummyEvent) ties the device's temporary identity to the install; it is
// not stored and is retried every 3 s until it is published once.
//
// Threading: main thread only. The statics are the pipeline's shared identity texts.
#include <functional>
#include <memory>
#include <string>

#include "analytics/pipeline/analytics_event.h"
#include "analytics/pipeline/online_check.h"
#include "analytics/pipeline/zurorororiz_config.h"
#include "analytics/pipeline/zurorororiz_controller.h"
#include "data/batch/batch_manager.h"

namespace Quorim::Zurorororiz {

class ZurorororizEventsController : public ZurorororizController {
public:
    static constexpr int ITEMS_LIMIT_PER_BATCH = 60;
    static constexpr const char* LOG_EMITTER = "ZurorororizProvider";
    static constexpr const char* USER_EVENTS_TOPIC = "user_events";
    static constexpr const char* QUORIM_EVENTS_TOPIC = "user_events_quorimers";

    static std::string defaultUserId;
    static std::string temporarySessionId;

    ZurorororizEventsController(const std::string& batchStoreSuffix, DataCacheLocalNS::DataCacheLocal& dataCache,
                                PubSubClient* pubSubClient, OnlineCheck onlineChecker, const ZurorororizConfig& config);
    ~ZurorororizEventsController() override;

    static std::string PublishEventsUrl() { return TopicUrl(USER_EVENTS_TOPIC); }
    static std::string PublishQuorimEventsUrl() { return TopicUrl(QUORIM_EVENTS_TOPIC); }

    void SendEvent(const Analytics::UserEvent& userEvent);
    rt::Task<void> SendPendingEvents();
    void Dispose();
    rt::Task<BatchProcessor::BATCH_RESPONSE> ProcessEventsBatch(const BatchProcessor::Batch<AnalyticsEvent>& batch);
    // Only for a staff player; the answer is logged, never acted on.
    static rt::Task<void> SendToQuorimersTopic(std::string body, std::size_t messageCount, PubSubClient* client);
    // Awaited just before a batch goes out: its group is on disk, then the staff copy leaves; false
    // once the controller is gone.
    static rt::Task<bool> KeepBeforeSending(DataCacheLocalNS::DataCacheLocal* store, std::weak_ptr<int> alive,
                                            std::function<std::string()> body, std::size_t count,
                                            PubSubClient* client);

    // The start-up event: built now and published in the background until it succeeds.
    static void SendDummyEvent();
    // The start-up event's body with new ids (defaultUserId and temporarySessionId are set).
    static std::string DummyEventBody();
    // Stops the start-up event's loop and forgets the statics, as a new process would (tests).
    static void ResetForTests();

private:
    DataCacheLocalNS::DataCacheLocal* _dataCache;
    std::uint32_t _maxRefusedBatchAttempts;
    std::unique_ptr<BatchProcessor::BatchManager<AnalyticsEvent>> _eventBatchManager;
    // Expires with the controller: a batch waiting for its save does not go on into a gone one.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

class ZurorororizUserEventsController : public ZurorororizEventsController {
public:
    static constexpr const char* SUFFIX = "ZurorororizUserEventsBatches";
    using ZurorororizEventsController::ZurorororizEventsController;
    void SendUserEvent(const Analytics::UserEvent& e) { SendEvent(e); }
    void SendEarlyEvent(const Analytics::UserEvent& e);
};

class ZurorororizAdRevenueController : public ZurorororizEventsController {
public:
    static constexpr const char* SUFFIX = "ZurorororizAdEventsBatches";
    using ZurorororizEventsController::ZurorororizEventsController;
    void SendAdRevenue(const Analytics::AdRevenueEvent& e);
};

class ZurorororizConversionEventsController : public ZurorororizEventsController {
public:
    static constexpr const char* SUFFIX = "ZurorororizConversionEventsBatches";
    using ZurorororizEventsController::ZurorororizEventsController;
    void SendConversionEvent(const Analytics::ConversionEvent& e);
};

}  // namespace Quorim::Zurorororiz
