/*
 * Brings up the Facebook SDK without holding start-up, then ties its data collection to consent.
 * AsyncInit launches Initialize in the background and returns success whatever comes of it.
 * Initialize gives SdkInit to a back-off loop, which calls it per attempt and acts on the
 * AsyncResult it returns. Consent is looked up, subscribed to and applied only after the loop
 * reports success.
 */
#include "analytics/bridges/facebook/facebook_bridge.h"

#include <climits>
#include <stdexcept>

#include "analytics/bridges/neighbours/consent_reader.h"
#include "analytics/bridges/neighbours/neighbour_types.h"
#include "foundation/tasks_extensions.h"
#include "platform/runtime/type_registry.h"
#include "platform/sdk/facebook/facebook.h"
#include "services/core/services_manager.h"
#include "services/logging/drav_log.h"
#include "services/main_thread/main_thread_executor.h"

namespace Quorim::Analytics {

using ExpBackOff::AsyncResult;

FacebookBridge::~FacebookBridge() { ResetService(); }

std::vector<const rt::TypeInfo*> FacebookBridge::GetDependencyClasses() {
    std::vector<const rt::TypeInfo*> types{&rt::TypeOf<MainThreadExecutor>()};
    AppendNeighbourTypes<IConsentReader>(types);
    return types;
}

rt::Task<ServiceInitializationResponse::Ptr> FacebookBridge::AsyncInit() {
    _mainThreadExecutor = ServicesManager::Instance().GetService<MainThreadExecutor>(true);
    TasksExtensions::HandleBackgroundException(Initialize());
    return rt::Task<ServiceInitializationResponse::Ptr>::FromResult(ServiceInitializationResponse::Success());
}

void FacebookBridge::ResetService() {
    if (_initBackoff) _initBackoff->Reset();
    if (consent_ && consentHandler_) consent_->RemoveOnUserConsentChanged(consentHandler_);
    // Zeroed so that the destructor's second call removes nothing again and a later start can
    // subscribe anew.
    consentHandler_ = 0;
}

rt::Task<bool> FacebookBridge::Initialize() {
    // Guards the members after the wait: if the bridge is destroyed meanwhile, the coroutine
    // returns without using them.
    const std::weak_ptr<char> alive = life_;
    _initBackoff = std::make_unique<ExpBackOff::ExponentialBackOffAsync>(
        [this](const std::string& loopId, int attempt) { return SdkInit(loopId, attempt); }, 5000, 5000, 1.5f, 10000,
        LOG_EMITTER, INT_MAX);
    // Kept in a member so that InitTask can hand the same outcome to others.
    _initTask = _initBackoff->Start();
    const bool started = co_await _initTask;
    if (alive.expired()) co_return started;
    if (started) {
        consent_ = FindNeighbourService<IConsentReader>();
        if (consent_ && !consentHandler_) consentHandler_ = consent_->AddOnUserConsentChanged([this] { ApplyConsent(); });
        ApplyConsent();
    }
    co_return started;
}

// One consent value drives both switches, and each route here follows a successful SDK start.
void FacebookBridge::ApplyConsent() {
    const bool granted = SdkConsent(consent_, THIRD_PARTY_ANALYTICS_KEY);
    sdk::FB::Mobile::SetAdvertiserIDCollectionEnabled(granted);
    sdk::FB::Mobile::SetAutoLogAppEventsEnabled(granted);
}

rt::Task<AsyncResult> FacebookBridge::SdkInit(const std::string&, int) {
    // An SDK that is already running counts as success, so Init is not called a second time.
    if (sdk::FB::IsInitialized()) co_return AsyncResult::SUCCEEDED;
    rt::TaskCompletionSource<AsyncResult> source;
    try {
        // Init reports through a callback, so the attempt stays suspended on the source's task
        // below until that callback runs.
        sdk::FB::Init([source] { source.TrySetResult(AsyncResult::SUCCEEDED); });
    } catch (const std::invalid_argument& e) {
        Logging::DravLog::Error(e.what());
        co_return AsyncResult::FAILED_DEFINITE;
    } catch (const sdk::FacebookNotSupportedException& e) {
        Logging::DravLog::Error(e.what());
        co_return AsyncResult::FAILED_DEFINITE;
    } catch (const std::exception& e) {
        // Only the message text tells a repeated Init from other errors: one containing
        // ALREADY_CALLED is a success, any other is worth another attempt.
        if (std::string(e.what()).find(ALREADY_CALLED) == std::string::npos) co_return AsyncResult::FAILED_RETRYABLE;
        source.TrySetResult(AsyncResult::SUCCEEDED);
        co_return AsyncResult::SUCCEEDED;
    }
    co_return co_await source.GetTask();
}

}  // namespace Quorim::Analytics
