/*
 * Turns ping answers into one ONLINE or OFFLINE status and passes changes on to subscribers,
 * analytics and queued callbacks. The start-up check, the refresh loop, returning focus and status
 * queries meet in AsyncOnlineCheck, which wraps the ping, the status update and the release of
 * waiting callbacks. While a mandatory check is pending the stored status counts as unknown, so
 * the Try methods do not report it and GetCurrentStatus pings first. AsyncInit starts the loop and
 * attaches the engine hook; resetting, quitting and destruction stop the loop through the shared
 * cancellation source.
 */
#include "backend/connectivity/online_checker_service.h"

#include <algorithm>
#include <string>
#include <utility>

#include "backend/connectivity/online_checker_config.h"
#include "backend/connectivity/ping_proxy_service.h"
#include "data/local/application_events_hook.h"
#include "foundation/cancellation_token_extensions.h"
#include "foundation/tasks_extensions.h"
#include "platform/engine/application.h"
#include "platform/engine/world.h"
#include "platform/runtime/number_format.h"
#include "platform/runtime/task_errors.h"
#include "platform/runtime/type_registry.h"
#include "services/analytics_bridge/analytics_bridge.h"
#include "services/core/services_manager.h"
#include "services/core/services_manager_events.h"
#include "services/main_thread/main_thread_executor.h"

namespace Quorim {
namespace {

// Truncates towards zero: 0.25 becomes 250, and anything under a millisecond becomes 0. The
// product has to fit an int, which limits the input to about 2.1 million seconds.
int Milliseconds(float seconds) { return static_cast<int>(seconds * 1000); }

// Having no current world counts as having focus, so the refresh loop goes on pinging in a process
// without one.
bool ApplicationHasFocus() {
    const engine::World* world = engine::World::Current();
    return !world || world->hasFocus();
}

}  // namespace

OnlineCheckerService::OnlineCheckerService() {
    ServicesManagerEvents::OnServicesReset().Add(ServiceEventHandler::Of(this, &OnlineCheckerService::OnServicesReset));
}

// Of builds a handler equal to the one added in the constructor, which is how Remove finds it.
// Left registered, it would call into a destroyed object.
OnlineCheckerService::~OnlineCheckerService() {
    ServicesManagerEvents::OnServicesReset().Remove(ServiceEventHandler::Of(this, &OnlineCheckerService::OnServicesReset));
    CancellationTokenExtensions::SafeCancel(_cancellationTokenSource);
}

// Keep this in step with the services AsyncInit fetches. Analytics is optional and is left out
// when the bridge reports no type.
std::vector<const rt::TypeInfo*> OnlineCheckerService::GetDependencyClasses() {
    std::vector<const rt::TypeInfo*> types;
    if (const rt::TypeInfo* analytics = IAnalyticsBridge::AnalyticsServiceType()) types.push_back(analytics);
    types.push_back(&rt::TypeOf<MainThreadExecutor>());
    types.push_back(&rt::TypeOf<PingProxyService>());
    return types;
}

// Looks the service up again while none is held, so a check made before AsyncInit can still ping.
// The result may be null, which the check treats as offline.
PingProxyService* OnlineCheckerService::Ping() {
    if (!_pingProxy) _pingProxy = ServicesManager::Instance().GetService<PingProxyService>();
    return _pingProxy;
}

rt::Task<ServiceInitializationResponse::Ptr> OnlineCheckerService::AsyncInit() {
    ServicesManager& services = ServicesManager::Instance();
    const rt::TypeInfo* analyticsType = IAnalyticsBridge::AnalyticsServiceType();
    _analytics = analyticsType ? services.GetService(*analyticsType) : nullptr;
    _mainThreadExecutor = services.GetService<MainThreadExecutor>();
    _pingProxy = services.GetService<PingProxyService>();
    _onlineCheckerConfig = OnlineCheckerConfig::Instance();
    if (!_onlineCheckerConfig) {
        throw rt::InvalidOperationException(std::string("Config not found at ") + OnlineCheckerConfig::kFolderPath +
                                            "/" + OnlineCheckerConfig::kFileName);
    }
    // The local copy keeps the strategies read after the awaited check on the same settings object
    // as those read before it.
    const std::shared_ptr<OnlineCheckerConfig> config = _onlineCheckerConfig;

    // Awaited, so that initialisation ends with a known status; the ping service's last answer is
    // good enough here. If the check throws, neither the loop nor the hook is started.
    if (config->startupStrategy) co_await AsyncOnlineCheck(true);
    if (config->refreshStrategy) LaunchCheckOnlineInterval();
    // The hook is attached even with the focus strategy off, because quitting must still stop the
    // loop. The two flags decide which of its notifications are acted on.
    _focusSubscribed = config->focusStrategy;
    _quitSubscribed = true;
    _applicationEvents = std::make_unique<DataCacheLocalNS::ApplicationEventsHook>(
        "OnlineCheckerService",
        [this](bool hasFocus) {
            if (_focusSubscribed) ApplicationOnfocusChanged(hasFocus);
        },
        [this] {
            if (_quitSubscribed) OnApplicationQuitting();
        });

    IAnalyticsBridge* bridge = IAnalyticsBridge::Instance();
    if (_analytics && bridge) {
        bridge->AddEventContextSetter(*_analytics, ContextSetterKey, [this](AnalyticsAttributeList& parameters) {
            // Reads the status without pinging, so an event sent while the status is still unknown
            // carries false.
            ParametersListExtensions::AddParameter(parameters, ANALYTICS_USER_PROPERTY_ONLINE_STATE,
                                                   rt::ToText(TryIsOnline()), MODE::KEEP_NEW);
        });
    }
    co_return ServiceInitializationResponse::Success();
}

void OnlineCheckerService::ResetService() {
    _quitSubscribed = false;
    if (_onlineCheckerConfig && _onlineCheckerConfig->focusStrategy) _focusSubscribed = false;
    // The source exists only if the refresh strategy launched the loop, hence the condition. The
    // status itself and the subscribers of the change event are left as they are.
    if (_onlineCheckerConfig && _onlineCheckerConfig->refreshStrategy) {
        CancellationTokenExtensions::SafeCancel(_cancellationTokenSource);
    }
    _applicationEvents.reset();
    _whenOnlineActions.clear();
}

void OnlineCheckerService::OnServicesReset() {
    // A known ONLINE survives a reset of the services; OFFLINE or unknown makes the next query
    // ping again.
    if (!TryIsOnline()) _isMandatoryCheckNeeded = true;
}

rt::Task<bool> OnlineCheckerService::IsOnline() {
    co_return co_await GetCurrentStatus() == OnlineStatus::ONLINE;
}

rt::Task<OnlineStatus> OnlineCheckerService::GetCurrentStatus() {
    if (_isMandatoryCheckNeeded) co_await AsyncOnlineCheck(false);
    co_return _currentStatus;
}

std::optional<OnlineStatus> OnlineCheckerService::TryGetCurrentStatus() const {
    if (_isMandatoryCheckNeeded) return std::nullopt;
    return _currentStatus;
}

// An empty optional never equals ONLINE, so an unknown status gives false.
bool OnlineCheckerService::TryIsOnline() const { return TryGetCurrentStatus() == OnlineStatus::ONLINE; }

rt::Task<void> OnlineCheckerService::AsyncOnlineCheck(bool allowCachedPing) {
    // A caller that joins gets the running check's outcome, including its exception, and its own
    // allowCachedPing has no effect.
    if (_currentCheckTask) {
        co_await _currentCheckTask;
        co_return;
    }
    const rt::Task<void> check = AsyncOnlineCheckInternal(allowCachedPing);
    _currentCheckTask = check;
    // A check that ended by a cancellation or an error stops counting as in flight, so the next
    // caller starts its own ping.
    try {
        co_await check;
    } catch (...) {
        if (_currentCheckTask == check) _currentCheckTask = {};
        throw;
    }
    // The comparison keeps this call from clearing a newer check that has taken the slot.
    if (_currentCheckTask == check) _currentCheckTask = {};
    // Reached only when the check did not throw, so a failed one leaves the mandatory check
    // pending. It also comes after the status event and the waiting callbacks, which during a
    // mandatory check still see the Try methods report an unknown status.
    _isMandatoryCheckNeeded = false;
}

rt::Task<void> OnlineCheckerService::AsyncOnlineCheckInternal(bool allowCachedPing) {
    const OnlineStatus before = _currentStatus;
    bool success = false;
    if (PingProxyService* ping = Ping()) {
        const PingResponse::Ptr response = co_await ping->PingAsync(allowCachedPing);
        // Timeout, Cancelled, Error and OfflineMode all count as offline.
        success = response->Result == PingResult::Success;
    }
    UpdateStatus(success ? OnlineStatus::ONLINE : OnlineStatus::OFFLINE);
    if (before == OnlineStatus::OFFLINE && success) {
        // Callbacks that register again while these run wait for the next transition.
        const std::vector<ServiceEventHandler> waiting = std::exchange(_whenOnlineActions, {});
        for (const ServiceEventHandler& action : waiting) action();
    }
}

void OnlineCheckerService::UpdateStatus(OnlineStatus status) {
    // A check that confirms the status raises nothing. A new service starts OFFLINE, so a failed
    // first ping is silent while a successful one raises ONLINE.
    if (status == _currentStatus) return;
    _currentStatus = status;
    OnOnlineStatusChanged.Invoke(status);
    IAnalyticsBridge* bridge = IAnalyticsBridge::Instance();
    if (_analytics && bridge) {
        bridge->SetUserProperty(*_analytics, ANALYTICS_USER_PROPERTY_ONLINE_STATE, rt::Value(status == OnlineStatus::ONLINE));
    }
}

// Returns without waiting for the check. Exceptions from the check or the callback go to the
// background handler, not to the caller. Before AsyncInit there is no executor, so the task is
// watched directly.
void OnlineCheckerService::DoWhenOnline(ServiceEventHandler callback) {
    rt::Task<void> task = DoWhenOnlineInternal(std::move(callback));
    if (_mainThreadExecutor) {
        TasksExtensions::HandleBackgroundException(_mainThreadExecutor->RunTask(task));
    } else {
        TasksExtensions::HandleBackgroundException(task);
    }
}

rt::Task<void> OnlineCheckerService::DoWhenOnlineInternal(ServiceEventHandler callback) {
    if (co_await IsOnline()) {
        callback();
        co_return;
    }
    CancelDoWhenOnline(callback);
    _whenOnlineActions.push_back(std::move(callback));
}

void OnlineCheckerService::CancelDoWhenOnline(const ServiceEventHandler& callback) {
    auto it = std::find(_whenOnlineActions.begin(), _whenOnlineActions.end(), callback);
    if (it != _whenOnlineActions.end()) _whenOnlineActions.erase(it);
}

void OnlineCheckerService::LaunchCheckOnlineInterval() {
    // A cancelled source stays cancelled, so each launch needs a new one. The loop holds its own
    // reference and keeps its token even if this member is replaced later.
    _cancellationTokenSource = std::make_shared<rt::CancellationTokenSource>();
    TasksExtensions::HandleBackgroundException(CheckOnlineInterval(_cancellationTokenSource));
}

rt::Task<void> OnlineCheckerService::CheckOnlineInterval(std::shared_ptr<rt::CancellationTokenSource> source) {
    const rt::CancellationToken token = source->Token();
    while (!token.IsCancellationRequested()) {
        // The wait comes first, so the loop does not repeat the start-up check at once. The ping's
        // time is added to the interval: with 5 seconds and a 2-second ping, checks start 7
        // seconds apart. Without focus the loop keeps ticking but skips the ping.
        co_await rt::Delay(Milliseconds(_onlineCheckerConfig->refreshInterval), token);
        if (ApplicationHasFocus()) co_await AsyncOnlineCheck(false);
    }
}

void OnlineCheckerService::ApplicationOnfocusChanged(bool hasFocus) {
    if (!hasFocus) return;
    TasksExtensions::HandleBackgroundException(CheckAfterFocus());
}

rt::Task<void> OnlineCheckerService::CheckAfterFocus() {
    // With no network at all a known ONLINE drops to OFFLINE at once, without the delay or a ping.
    // If the status is already OFFLINE, the normal delayed check follows.
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable &&
        _currentStatus == OnlineStatus::ONLINE) {
        UpdateStatus(OnlineStatus::OFFLINE);
        co_return;
    }
    // A default token is never cancelled; it serves when the refresh loop was not launched.
    // Otherwise the loop's token also ends this delay on quitting.
    rt::CancellationToken token;
    if (_cancellationTokenSource && !_cancellationTokenSource->IsDisposed()) token = _cancellationTokenSource->Token();
    const float delay = _onlineCheckerConfig ? _onlineCheckerConfig->checkOnFocusDelay : 3.0f;
    co_await rt::Delay(Milliseconds(delay), token);
    TasksExtensions::HandleBackgroundException(AsyncOnlineCheck(false));
}

void OnlineCheckerService::OnApplicationQuitting() {
    CancellationTokenExtensions::SafeCancel(_cancellationTokenSource);
    // The hook ignores any further quit notification once this is cleared.
    _quitSubscribed = false;
}

}  // namespace Quorim
