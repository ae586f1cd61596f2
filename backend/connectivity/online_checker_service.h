#pragma once
// OnlineCheckerService: the program's one answer to whether the device is online. The status is
// kept up to date by connectivity pings at start-up, at a fixed interval while the application has
// focus, and shortly after focus returns. Callers ask before they touch the network, queue work to
// run once the device is online, or follow the status-change event. The status also goes to
// analytics: a user property on every change and a parameter on every event.
//
// Threading: main thread only (every wait resumes there). At most one check runs at a time; callers
// arriving meanwhile share it. The service must outlive its own background work (services live for
// the whole process; tests reset it and let that work end before dropping it).
#include <memory>
#include <optional>
#include <vector>

#include "backend/connectivity/event_handlers.h"
#include "backend/connectivity/online_status.h"
#include "platform/runtime/object.h"
#include "platform/runtime/task.h"
#include "services/core/service_contracts.h"
#include "services/core/service_event.h"

namespace Quorim {

namespace DataCacheLocalNS {
class ApplicationEventsHook;
}
class MainThreadExecutor;
class OnlineCheckerConfig;
class PingProxyService;

struct Online_checkerVersion {
    static constexpr const char* Version = "1.2.6-preview-services-reset.1";
};

class OnlineCheckerService : public rt::Object, public IServiceWithDependencies, public IServiceTimeoutOverride {
public:
    static constexpr const char* ANALYTICS_USER_PROPERTY_ONLINE_STATE = "is_online";
    static constexpr const char* ContextSetterKey = "OnlineCheckerService";

    // OFFLINE with a mandatory check pending; follows the registry's reset event.
    OnlineCheckerService();
    ~OnlineCheckerService() override;
    OnlineCheckerService(const OnlineCheckerService&) = delete;
    OnlineCheckerService& operator=(const OnlineCheckerService&) = delete;

    // The analytics hub (when there is one), the main-thread executor, the ping service.
    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    int InitTimeoutDelay() override { return -1; }
    // Throws rt::InvalidOperationException without the settings object.
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    // Stops the loop and the focus and quit handlers; waiting callbacks are dropped.
    void ResetService() override;

    // True when ONLINE; runs (or joins) a check first while a mandatory check is pending, otherwise
    // answers at once. Network failures only mean OFFLINE.
    rt::Task<bool> IsOnline();
    rt::Task<OnlineStatus> GetCurrentStatus();
    // The status when it is known (no mandatory check pending); never checks.
    std::optional<OnlineStatus> TryGetCurrentStatus() const;
    bool TryIsOnline() const;
    // Runs the callback now when online, else once the device comes online (at most once per call).
    // An equal callback (same target and operation) already waiting is replaced by this one, at the end.
    void DoWhenOnline(ServiceEventHandler callback);
    // Removes the first equal callback from the waiting list.
    void CancelDoWhenOnline(const ServiceEventHandler& callback);
    // One check; joins the one in flight. `allowCachedPing`: the ping's last answer is enough.
    rt::Task<void> AsyncOnlineCheck(bool allowCachedPing = false);

    // Raised with the new status on every change, before the analytics user property is sent.
    EventHandlers<OnlineStatus> OnOnlineStatusChanged;

    // The engine's notifications (what the attached hook calls).
    void ApplicationOnfocusChanged(bool hasFocus);
    void OnApplicationQuitting();

    size_t WaitingCallbackCount() const { return _whenOnlineActions.size(); }

private:
    rt::Task<void> AsyncOnlineCheckInternal(bool allowCachedPing);
    rt::Task<void> DoWhenOnlineInternal(ServiceEventHandler callback);
    rt::Task<void> CheckOnlineInterval(std::shared_ptr<rt::CancellationTokenSource> source);
    rt::Task<void> CheckAfterFocus();
    void LaunchCheckOnlineInterval();
    void UpdateStatus(OnlineStatus status);
    void OnServicesReset();
    PingProxyService* Ping();

    std::shared_ptr<OnlineCheckerConfig> _onlineCheckerConfig;
    IService* _analytics = nullptr;
    MainThreadExecutor* _mainThreadExecutor = nullptr;
    PingProxyService* _pingProxy = nullptr;
    OnlineStatus _currentStatus = OnlineStatus::OFFLINE;
    std::shared_ptr<rt::CancellationTokenSource> _cancellationTokenSource;
    rt::Task<void> _currentCheckTask;
    bool _isMandatoryCheckNeeded = true;
    std::vector<ServiceEventHandler> _whenOnlineActions;
    std::unique_ptr<DataCacheLocalNS::ApplicationEventsHook> _applicationEvents;
    bool _focusSubscribed = false;
    bool _quitSubscribed = false;
};

}  // namespace Quorim
