#pragma once
// LocalNotificationsService: the registry's face of the notifications controller. It schedules on
// each focus loss and runs the resume check and cancel-all on the next focus gain (the start-up run
// counts as the first); AnalyticsNotificationService reports launches with a notification payload.
// It also serves the race's notifications neighbour.
// Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/neighbours/notifications.h"
#include "platform/engine/game_object.h"
#include "platform/runtime/object.h"
#include "presentation/notifications/local_notifications.h"
#include "services/core/i_service.h"
#include "services/core/service_contracts.h"
#include "services/core/service_event.h"

namespace Quorim {
class OnlineDateService;
}

namespace Quorim::Notifications {

// The consent manager's first-open consent must be settled before the permission dialog; with no
// such neighbour, consent counts as settled.
class INotificationsConsentGate {
public:
    virtual ~INotificationsConsentGate() = default;
    virtual rt::Task<void> WaitUntilConsentSettled() = 0;
};

class AnalyticsNotificationService : public rt::Object, public IServiceWithDependencies {
public:
    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override {}
    const AnalyticsNotificationEvents& Events() const { return *events_; }

private:
    std::unique_ptr<AnalyticsNotificationEvents> events_;
};

class LocalNotificationsService : public rt::Object,
                                  public IServiceWithDependencies,
                                  public IServiceTimeoutOverride,
                                  public IUserInteractiveService,
                                  public ILocalNotificationsService {
public:
    void AddOnUserInteractionStart(ServiceEventHandler h) override { _onStart.Add(std::move(h)); }
    void RemoveOnUserInteractionStart(const ServiceEventHandler& h) override { _onStart.Remove(h); }
    void AddOnUserInteractionEnd(ServiceEventHandler h) override { _onEnd.Add(std::move(h)); }
    void RemoveOnUserInteractionEnd(const ServiceEventHandler& h) override { _onEnd.Remove(h); }
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override;
    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    int InitTimeoutDelay() override { return -1; }
    // The registered names of the dependencies that live above this library.
    static constexpr const char* RemoteSettingsServiceType = "Quorim.RemoteSettingsService";
    static constexpr const char* ConsentManagerType = "Quorim.GDPR.GDPRManager";

    void AddNotificationScheduler(ANotificationsController::Scheduler scheduler);
    // The race's neighbour: its fixed-date notices join the schedule as they are.
    void AddNotificationScheduler(ILocalNotificationsService::Scheduler scheduler) override;
    void SendLocalNotifications();
    std::vector<Notif> GetNotificationToSchedule();
    rt::Task<void> AskForNotificationsAsync(std::optional<std::string> locationOfAsk);
    void AskForNotifications(std::optional<std::string> locationOfAsk) override;
    void ResetAllActionsOnApplicationClose();
    std::string ShowNotifs();
    void HandleFocusChange(bool focus);

    std::vector<std::function<void(bool)>> OnNotificationsSettingsChanged;
    std::vector<std::function<void(const std::string&)>> OnAppLaunchedFromNotification;

    INotificationsController* Controller() const { return _controller.get(); }
    // How the controller is made (the Android one by default); for runs without the platform.
    static inline std::function<std::unique_ptr<INotificationsController>(NotificationsContext)> ControllerFactory;

private:
    std::unique_ptr<INotificationsController> CreateNotificationsController(NotificationsContext context);
    void NotifyNotificationsSettingsChanged(bool accepted);
    void NotifyAppLaunchedFromNotification(const std::string& data);
    void PerformResumeActions();
    ServiceEvent _onStart;
    ServiceEvent _onEnd;
    std::unique_ptr<LocalNotificationsRemoteController> _remote;
    std::unique_ptr<INotificationsController> _controller;
    OnlineDateService* _onlineDateService = nullptr;
    engine::Ref<engine::GameObject> _debug;  // the debug panel, only where the editor exists
    bool _hasPerformedResumeActions = false;
    bool _forwarding = false;
};

}  // namespace Quorim::Notifications
