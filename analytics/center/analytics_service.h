#pragma once
// AnalyticsService: the one way into analytics. Every subsystem sends its events, ad revenue,
// conversions and user properties here and registers context setters that enrich each record;
// consumers subscribe to the notifications. Each call becomes a record that is queued in a
// persisted queue per kind, held at the ready gate until the registry has finished start-up (and,
// out of focus, until focus returns and the holds then registered are released), normalised and
// delivered.
//
// Threading:
// - Entry points (Send*, SetUserProperty) may be called from any thread. The record is built on
//   the caller's thread (the parameters are copied before the call returns); everything after
//   that runs on the main thread: called off it, the rest is posted to rt::MainQueue(), so the
//   records of one calling thread are delivered in the order they were sent. On the main thread
//   with the gate open, delivery happens inside the call.
// - Context setters and notifications run on the main thread. Subscribing, unsubscribing and
//   registering context setters are safe from any thread.
// - AddLock, RemoveLock, the gate, the focus and start-up handlers and the service contract are
//   main thread only.
// - The statics (pools, IsFreshInstall, SystemSessionId) are safe from any thread.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analytics/center/analytics_records.h"
#include "analytics/center/handler_list.h"
#include "data/game_timer/game_timer_service.h"
#include "foundation/dict_pool.h"
#include "foundation/list_pool.h"
#include "platform/runtime/object.h"
#include "platform/runtime/task.h"
#include "services/core/service_contracts.h"

namespace Quorim::DataCacheLocalNS {
class DataCacheLocal;
}

namespace Quorim::Analytics {

struct AnalyticsCenterVersion {
    static constexpr const char* Version = "7.3.0-preview-develop.3";
};

class UserEventsController;
class AdRevenueEventsController;
class ConversionEventsController;
class UserPropertiesController;
class AnalyticsDebugSubscriber;

using ContextSetter = std::function<void(AnalyticsObject&)>;
// A hold on delivery while the application regains focus (a full-screen ad, say).
using AnalyticsHold = std::shared_ptr<rt::TaskCompletionSource<bool>>;
using ParamDictPoolType = DictPool<std::string, rt::Value, ParamDict>;
using FOCUS_STATE = GameTimer::FOCUS_STATE;

class AnalyticsService : public rt::Object, public IServiceWithDependencies, public IInitSensitiveService {
public:
    static constexpr float DEFAULT_VALUE = 1;
    static constexpr const char* PENDING_USER_EVENTS_KEY = "AnalyticsCenter.PendingUserEvents";
    static constexpr const char* PENDING_AD_EVENTS_KEY = "AnalyticsCenter.PendingAdEvents";
    static constexpr const char* PENDING_CONVERSION_EVENTS_KEY = "AnalyticsCenter.PendingConversionEvents";
    static constexpr const char* USER_PROPERTIES_KEY = "AnalyticsCenter.UserProperties";

    AnalyticsService();
    ~AnalyticsService() override;
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    // ---- Shared pools: borrow, fill, pass to an entry point, give back at once ----
    static ParamDictPoolType& ParamDictPool();  // dictionaries of capacity 64, stack 32
    static ListPool<AnalyticsAttribute>& ParamListPool();

    // ---- Entry points: return at once; delivery problems are only logged ----
    void SendEvent(const std::string& eventName, float value = DEFAULT_VALUE, const ParamDict* parameters = nullptr);
    void SendAdEvent(const std::string& eventName, const std::string& mediationName, double revenue,
                     const std::string& currency, const std::string& networkName, const std::string& adUnitIdentifier,
                     const std::string& placement, const ParamDict* parameters = nullptr);
    void SendConversionEvent(const std::string& adjustEventToken, const std::string& eventName,
                             const ParamDict* parameters = nullptr);
    // Merges one property into the persisted set (the newest value wins; null is ignored).
    void SetUserProperty(const std::string& propertyName, const rt::Value& propertyValue);
    // A later call with the same key replaces the setter, keeping its place in the order.
    void AddEventContextSetter(const std::string& setterKey, ContextSetter setter);
    void AddUserPropertyContextSetter(const std::string& setterKey, ContextSetter setter);
    AnalyticsHold AddLock();
    // Completes the hold; releasing one twice throws rt::InvalidOperationException.
    void RemoveLock(const AnalyticsHold& hold);
    std::vector<std::shared_ptr<const UserEvent>> EarlyUserEvents() const;

    // On its first call, true when the local store's folder does not exist; later calls repeat it.
    static bool IsFreshInstall();
    // "<unix seconds>_<32 hex digits>", made on the first call.
    static std::string SystemSessionId();
    // Forgets both, as a new process would (tests).
    static void ResetProcessStateForTests();

    // ---- Notifications (main thread; see handler_list.h) ----
    AnalyticsNotification<UserEvent> OnEvent;
    AnalyticsNotification<UserEvent> OnEarlyEvent;
    AnalyticsNotification<AdRevenueEvent> OnAdRevenue;
    AnalyticsNotification<ConversionEvent> OnConversionEvent;
    // Each notification carries a snapshot of the set, which later changes leave alone.
    AnalyticsNotification<UserProperties> OnUserProperty;

    void TriggerUserEvent(const std::shared_ptr<const UserEvent>& e) { OnEvent.Invoke(e); }
    void TriggerEarlyEvent(const std::shared_ptr<const UserEvent>& e) { OnEarlyEvent.Invoke(e); }
    void TriggerAdRevenueEvent(const std::shared_ptr<const AdRevenueEvent>& e) { OnAdRevenue.Invoke(e); }
    void TriggerConversionEvent(const std::shared_ptr<const ConversionEvent>& e) { OnConversionEvent.Invoke(e); }
    void TriggerUserProperty(const std::shared_ptr<const UserProperties>& p) { OnUserProperty.Invoke(p); }

    // ---- Service contract ----
    // Loads and re-sends the stored records (ahead of anything sent meanwhile), subscribes to the
    // focus, session and start-up events and sends "session_start".
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    // Unsubscribes, drops the event context setters and the holds (without completing them) and
    // closes the gate until the registry reports start-up again. Queues and the property set stay.
    void ResetService() override;
    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;

    // ---- Ready gate (main thread) ----
    rt::Task<void> WaitToBeReadyToProcess();
    rt::Task<void> WaitForLocksToResolve();
    // True when a record may go through without waiting.
    bool IsReadyToProcess() const;

    void OnServicesInitialized();
    void OnFocusChanged(bool focusIsOn);
    void OnSessionStart(const std::string& reason);

    // Context setters of the kind, then the record's own normalisation. A setter's exception
    // reaches the caller.
    void NormalizeEvent(AnalyticsObject& record);
    void NormalizeUserProperty(AnalyticsObject& record);

    // ---- Persistence ----
    // The registry's local store, fetched on first need (or the one given here).
    DataCacheLocalNS::DataCacheLocal* DataCache();
    void UseDataCache(DataCacheLocalNS::DataCacheLocal* store) { dataCache_ = store; }
    // Makes the queue files' appends durable (each append is written at once, unsynced).
    void SavePendingQueues();

    // ---- For the controllers ----
    std::weak_ptr<void> LifeToken() const { return life_; }
    // Logs a delivery fault the way unawaited tasks' faults are logged.
    static void ReportBackgroundFault(std::exception_ptr error);

private:
    struct Setters;
    // Runs `work` now on the main thread, or posts it there (dropped if the hub is gone by then).
    void OnMainThread(std::function<void()> work);
    void CreateControllers();
    void Subscribe(bool subscribe);
    static void AddSetter(Setters& setters, const std::string& key, ContextSetter setter);
    static void RunSetters(const Setters& setters, AnalyticsObject& record);

    std::shared_ptr<char> life_ = std::make_shared<char>();
    std::unique_ptr<Setters> eventSetters_;
    std::unique_ptr<Setters> userPropertySetters_;

    std::unique_ptr<UserEventsController> userEvents_;
    std::unique_ptr<AdRevenueEventsController> adEvents_;
    std::unique_ptr<ConversionEventsController> conversionEvents_;
    std::unique_ptr<UserPropertiesController> userProperties_;
    // What arrives before the controllers exist, replayed after the stored records.
    std::vector<std::function<void()>> beforeInit_;

    std::vector<AnalyticsHold> locks_;
    FOCUS_STATE lastFocusState_ = FOCUS_STATE::UNKNOWN;
    std::optional<rt::TaskCompletionSource<FOCUS_STATE>> waitForFocusTcs_;
    std::optional<rt::TaskCompletionSource<bool>> waitForServicesManagerInit_;

    bool subscribed_ = false;
    std::uint64_t focusHandler_ = 0;
    std::uint64_t sessionHandler_ = 0;
    DataCacheLocalNS::DataCacheLocal* dataCache_ = nullptr;
    std::unique_ptr<AnalyticsDebugSubscriber> debugLog_;
};

}  // namespace Quorim::Analytics
