/*
 * Takes analytics calls from any thread, turns events into records on the calling thread and
 * passes them to the controller for their kind on the main thread. Calls made before the
 * controllers exist wait in a list that CreateControllers empties. The hub also offers
 * normalisation, which runs the registered context setters and then fixes the record's form, and a
 * ready gate that opens once the services have started and focus is not lost. A life token tells
 * posted work and suspended coroutines that the hub is gone.
 */
#include "analytics/center/analytics_service.h"

#include <filesystem>

#include "analytics/center/analytics_debug_subscriber.h"
#include "analytics/center/events_controller.h"
#include "analytics/center/user_properties_controller.h"
#include "analytics/session/session_events.h"
#include "data/local/data_cache_local.h"
#include "data/local/file_storage.h"
#include "foundation/tasks_extensions.h"
#include "platform/runtime/date_time.h"
#include "platform/runtime/guid.h"
#include "platform/runtime/main_thread_queue.h"
#include "services/core/services_manager.h"
#include "services/core/services_manager_events.h"
#include "services/logging/drav_log.h"

namespace Quorim::Analytics {

using DataCacheLocalNS::DataCacheLocal;

// Copy-on-write: normalisation runs the setters over the list as it stood, while any thread may
// register another.
struct AnalyticsService::Setters {
    using Map = OrderedDictionary<std::string, ContextSetter>;
    mutable std::mutex mutex;
    std::shared_ptr<const Map> map = std::make_shared<Map>();
};

namespace {

struct ProcessState {
    std::mutex mutex;
    std::optional<bool> freshInstall;
    std::optional<std::string> systemSessionId;
};

ProcessState& Process() {
    static ProcessState state;
    return state;
}

}  // namespace

AnalyticsService::AnalyticsService()
    : eventSetters_(std::make_unique<Setters>()), userPropertySetters_(std::make_unique<Setters>()) {
    waitForServicesManagerInit_.emplace();
#if QR_DRAVLOG_DEVELOPMENT
    debugLog_ = std::make_unique<AnalyticsDebugSubscriber>(*this);
#endif
}

AnalyticsService::~AnalyticsService() {
    // The token goes first, so work that was posted or suspended and runs later sees it expired
    // and leaves the members alone.
    life_.reset();
    Subscribe(false);
    // The subscriber takes its handlers off this hub's notifications, so it has to go while those
    // still exist.
    debugLog_.reset();
}

// ---- Statics ----

ParamDictPoolType& AnalyticsService::ParamDictPool() {
    static ParamDictPoolType pool(64, 32);
    return pool;
}

ListPool<AnalyticsAttribute>& AnalyticsService::ParamListPool() {
    static ListPool<AnalyticsAttribute> pool(64, 32);
    return pool;
}

bool AnalyticsService::IsFreshInstall() {
    ProcessState& p = Process();
    std::lock_guard lock(p.mutex);
    if (!p.freshInstall) {
        std::error_code error;
        // Asked once and remembered, because the storage path may come into being later in the
        // same run. The error_code overload keeps a failed check from throwing.
        p.freshInstall = !std::filesystem::exists(DataCacheLocalNS::FileStorage::StoragePath(), error);
    }
    return *p.freshInstall;
}

std::string AnalyticsService::SystemSessionId() {
    ProcessState& p = Process();
    std::lock_guard lock(p.mutex);
    if (!p.systemSessionId) {
        const std::int64_t seconds = (rt::DateTime::UtcNow().Ticks() - rt::DateTime::UnixEpochTicks) / rt::TimeSpan::TicksPerSecond;
        p.systemSessionId = std::to_string(seconds) + "_" + rt::Guid::NewGuid().ToString("N");
    }
    return *p.systemSessionId;
}

void AnalyticsService::ResetProcessStateForTests() {
    ProcessState& p = Process();
    std::lock_guard lock(p.mutex);
    p.freshInstall.reset();
    p.systemSessionId.reset();
}

void AnalyticsService::ReportBackgroundFault(std::exception_ptr error) {
    rt::TaskCompletionSource<void> failed;
    failed.TrySetException(std::move(error));
    TasksExtensions::HandleBackgroundException(failed.GetTask());
}

// ---- Entry points ----

void AnalyticsService::OnMainThread(std::function<void()> work) {
    // On the main thread the work runs before this returns, so such a call can overtake one posted
    // earlier from another thread.
    if (rt::MainQueue().IsMainThread()) {
        work();
        return;
    }
    // The hub may be destroyed before the queue gets here, so the closure holds a weak token and
    // checks it before the work touches the hub.
    rt::MainQueue().Post([life = std::weak_ptr<void>(life_), work = std::move(work)] {
        if (!life.expired()) work();
    });
}

void AnalyticsService::SendEvent(const std::string& eventName, float value, const ParamDict* parameters) {
    // Built before the thread switch: the parameters need only live for this call, and time and
    // occurrence count are those of the call, not of the delivery.
    auto record = UserEvent::GetOne(eventName, value, parameters);
    OnMainThread([this, record] {
        // Entries join the waiting list on the main thread, whatever thread made the call. The
        // stored closure looks the controller up when it runs, by which time CreateControllers has
        // set it.
        if (userEvents_) userEvents_->Send(record);
        else beforeInit_.push_back([this, record] { userEvents_->Send(record); });
    });
}

void AnalyticsService::SendAdEvent(const std::string& eventName, const std::string& mediationName, double revenue,
                                   const std::string& currency, const std::string& networkName,
                                   const std::string& adUnitIdentifier, const std::string& placement,
                                   const ParamDict* parameters) {
    auto record = AdRevenueEvent::GetOne(eventName, mediationName, revenue, currency, networkName, adUnitIdentifier,
                                         placement, parameters);
    OnMainThread([this, record] {
        if (adEvents_) adEvents_->Send(record);
        else beforeInit_.push_back([this, record] { adEvents_->Send(record); });
    });
}

void AnalyticsService::SendConversionEvent(const std::string& adjustEventToken, const std::string& eventName,
                                           const ParamDict* parameters) {
    auto record = ConversionEvent::GetOne(adjustEventToken, eventName, parameters);
    OnMainThread([this, record] {
        if (conversionEvents_) conversionEvents_->Send(record);
        else beforeInit_.push_back([this, record] { conversionEvents_->Send(record); });
    });
}

void AnalyticsService::SetUserProperty(const std::string& propertyName, const rt::Value& propertyValue) {
    OnMainThread([this, propertyName, propertyValue] {
        auto send = [this, propertyName, propertyValue] {
            TasksExtensions::HandleBackgroundException(userProperties_->Send(propertyName, propertyValue));
        };
        if (userProperties_) send();
        else beforeInit_.push_back(send);
    });
}

void AnalyticsService::AddSetter(Setters& setters, const std::string& key, ContextSetter setter) {
    std::lock_guard lock(setters.mutex);
    auto next = std::make_shared<Setters::Map>(*setters.map);
    next->insert_or_assign(key, std::move(setter));
    setters.map = std::move(next);
}

void AnalyticsService::RunSetters(const Setters& setters, AnalyticsObject& record) {
    std::shared_ptr<const Setters::Map> snapshot;
    {
        std::lock_guard lock(setters.mutex);
        // Only the pointer is taken under the lock. A setter may therefore register another
        // without deadlock, and the new one first runs for a later record.
        snapshot = setters.map;
    }
    for (const auto& [key, setter] : *snapshot)
        if (setter) setter(record);
}

void AnalyticsService::AddEventContextSetter(const std::string& setterKey, ContextSetter setter) {
    AddSetter(*eventSetters_, setterKey, std::move(setter));
}

void AnalyticsService::AddUserPropertyContextSetter(const std::string& setterKey, ContextSetter setter) {
    AddSetter(*userPropertySetters_, setterKey, std::move(setter));
}

void AnalyticsService::NormalizeEvent(AnalyticsObject& record) {
    // Setters go first so that the keys they add are harmonised and their null values dropped with
    // the rest. If one throws, the later setters and Normalize do not run.
    RunSetters(*eventSetters_, record);
    record.Normalize(true);
}

void AnalyticsService::NormalizeUserProperty(AnalyticsObject& record) {
    RunSetters(*userPropertySetters_, record);
    record.Normalize(false);
}

AnalyticsHold AnalyticsService::AddLock() {
    auto hold = std::make_shared<rt::TaskCompletionSource<bool>>();
    locks_.push_back(hold);
    return hold;
}

void AnalyticsService::RemoveLock(const AnalyticsHold& hold) {
    if (!hold) return;
    // Removed before it is completed, so that code resumed by the result no longer finds it in the
    // list.
    std::erase(locks_, hold);
    hold->SetResult(true);
}

std::vector<std::shared_ptr<const UserEvent>> AnalyticsService::EarlyUserEvents() const {
    return userEvents_ ? userEvents_->EarlyItems() : std::vector<std::shared_ptr<const UserEvent>>{};
}

// ---- Ready gate ----

bool AnalyticsService::IsReadyToProcess() const {
    // Only OFF blocks, so any other focus state passes. Open locks are not looked at here.
    return !waitForServicesManagerInit_ && lastFocusState_ != FOCUS_STATE::OFF;
}

rt::Task<void> AnalyticsService::WaitToBeReadyToProcess() {
    // Taken before the first suspension and tested after each one: the hub may be gone when the
    // coroutine resumes, and then no member may be read.
    std::weak_ptr<void> life = life_;
    if (waitForServicesManagerInit_) {
        auto started = waitForServicesManagerInit_->GetTask();
        co_await started;
        if (life.expired()) co_return;
    }
    if (lastFocusState_ != FOCUS_STATE::OFF) {
        if (waitForFocusTcs_) {
            // The source is copied out and cleared before it completes, so a waiter that resumes
            // at once and has to wait again gets a new source instead of the finished one.
            auto focus = *waitForFocusTcs_;
            waitForFocusTcs_.reset();
            focus.TrySetResult(FOCUS_STATE::ON);
        }
        co_return;
    }
    if (!waitForFocusTcs_) waitForFocusTcs_.emplace();
    auto focusBack = waitForFocusTcs_->GetTask();
    co_await focusBack;
    if (life.expired()) co_return;
    co_await WaitForLocksToResolve();
}

rt::Task<void> AnalyticsService::WaitForLocksToResolve() {
    if (locks_.empty()) co_return;
    std::weak_ptr<void> life = life_;
    std::vector<rt::Task<void>> holds;
    holds.reserve(locks_.size());
    // Waits on the holds present now; one added during the wait is not part of it.
    for (const auto& hold : locks_) holds.emplace_back(hold->GetTask());
    co_await rt::WhenAll(holds);
    if (life.expired()) co_return;
    // Focus may have been lost while the holds were open, so the gate is tested again from the
    // start.
    co_await WaitToBeReadyToProcess();
}

void AnalyticsService::OnServicesInitialized() {
    // Runs for a failed start as well as a successful one; whichever comes first opens the gate
    // and later calls find it open.
    if (!waitForServicesManagerInit_) return;
    auto started = *waitForServicesManagerInit_;
    waitForServicesManagerInit_.reset();
    started.TrySetResult(true);
}

void AnalyticsService::OnFocusChanged(bool focusIsOn) {
    // Set before waiters are released, since they may test the gate again at once. By the time
    // "lose_focus" is sent the state is already OFF.
    lastFocusState_ = focusIsOn ? FOCUS_STATE::ON : FOCUS_STATE::OFF;
    if (focusIsOn && waitForFocusTcs_) {
        auto focus = *waitForFocusTcs_;
        waitForFocusTcs_.reset();
        focus.TrySetResult(FOCUS_STATE::ON);
    }
    SendEvent(focusIsOn ? "gain_focus" : "lose_focus", 1, nullptr);
}

void AnalyticsService::OnSessionStart(const std::string& reason) {
    auto parameters = ParamDictPool().GetOne();
    parameters->insert_or_assign("session_start_reason", reason);
    SendEvent("session_start", 1, parameters.get());
    ParamDictPool().ReturnOne(std::move(parameters));
}

// ---- Service contract ----

void AnalyticsService::CreateControllers() {
    userEvents_ = std::make_unique<UserEventsController>(*this);
    adEvents_ = std::make_unique<AdRevenueEventsController>(*this);
    conversionEvents_ = std::make_unique<ConversionEventsController>(*this);
    userProperties_ = std::make_unique<UserPropertiesController>(*this);
    // Stored records are loaded before the waiting calls are sent, so those of an earlier run come
    // first.
    userEvents_->LoadAndResend();
    adEvents_->LoadAndResend();
    conversionEvents_->LoadAndResend();
    userProperties_->LoadAndReport();
    auto waiting = std::move(beforeInit_);
    beforeInit_.clear();
    for (auto& send : waiting) send();
}

void AnalyticsService::Subscribe(bool subscribe) {
    const auto initialized = ServiceEventHandler::Of(this, &AnalyticsService::OnServicesInitialized);
    if (subscribe == subscribed_) return;
    subscribed_ = subscribe;
    if (subscribe) {
        focusHandler_ = SessionEvents::OnFocusChanged().Add([this](bool focusIsOn) { OnFocusChanged(focusIsOn); });
        sessionHandler_ = SessionEvents::OnSessionRestart().Add([this](const std::string& reason) { OnSessionStart(reason); });
        ServicesManagerEvents::OnServicesInitialized().Add(initialized);
        ServicesManagerEvents::OnServicesInitializationFailed().Add(initialized);
    } else {
        SessionEvents::OnFocusChanged().Remove(focusHandler_);
        SessionEvents::OnSessionRestart().Remove(sessionHandler_);
        ServicesManagerEvents::OnServicesInitialized().Remove(initialized);
        ServicesManagerEvents::OnServicesInitializationFailed().Remove(initialized);
    }
}

rt::Task<ServiceInitializationResponse::Ptr> AnalyticsService::AsyncInit() {
    // A second start after a reset keeps the queues it has: reloading them would deliver twice.
    if (!userEvents_) CreateControllers();
    Subscribe(true);
    OnSessionStart("game launched");
    co_return ServiceInitializationResponse::Success();
}

void AnalyticsService::ResetService() {
    Subscribe(false);
    {
        std::lock_guard lock(eventSetters_->mutex);
        // A new map replaces the old one, so a normalisation in progress finishes with the setters
        // it took. User-property setters stay registered.
        eventSetters_->map = std::make_shared<Setters::Map>();
    }
    // Clearing does not complete the holds: a wait already begun on them ends when their owners
    // call RemoveLock, which completes a hold even if it is no longer listed.
    locks_.clear();
    // Closes the gate again until the next start; a source still being waited for is kept, so its
    // waiters are not stranded.
    if (!waitForServicesManagerInit_) waitForServicesManagerInit_.emplace();
    SavePendingQueues();
}

std::vector<const rt::TypeInfo*> AnalyticsService::GetDependencyClasses() { return {&rt::TypeOf<DataCacheLocal>()}; }

// ---- Persistence ----

DataCacheLocal* AnalyticsService::DataCache() {
    // A lookup that gives null is not remembered, so the next call tries again.
    if (!dataCache_) dataCache_ = ServicesManager::Instance().GetService<DataCacheLocal>();
    return dataCache_;
}

void AnalyticsService::SavePendingQueues() {
    if (userEvents_) userEvents_->SyncQueue();
    if (adEvents_) adEvents_->SyncQueue();
    if (conversionEvents_) conversionEvents_->SyncQueue();
}

}  // namespace Quorim::Analytics
