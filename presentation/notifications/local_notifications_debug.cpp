/*
 * Puts a switchable test notification into the service's normal scheduling path. Once the services
 * are initialized the panel finds the service and registers a scheduler with it; that scheduler
 * runs whenever notifications are collected and adds its record only while the panel's flag is
 * set. The panel posts nothing itself, and without a service it registers nothing.
 */
#include "presentation/notifications/local_notifications_debug.h"

#include "data/online/online_date_service.h"
#include "platform/engine/debug_log.h"
#include "platform/runtime/culture.h"
#include "presentation/notifications/local_notifications_service.h"
#include "services/core/services_manager.h"
#include "services/core/services_manager_events.h"

namespace Quorim::Notifications {

engine::GameObject* LocalNotificationsDebug::Create() {
    engine::GameObject* object = engine::GameObject::Create(ObjectName);
    object->AddComponent<LocalNotificationsDebug>();
    return object;
}

void LocalNotificationsDebug::Awake() {
    engine::Object::DontDestroyOnLoad(gameObject());
    ServicesManagerEvents::OnServicesInitialized().Add(
        ServiceEventHandler::Of(this, &LocalNotificationsDebug::OnServicesInitialized));
}

void LocalNotificationsDebug::OnDestroy() {
    ServicesManagerEvents::OnServicesInitialized().Remove(
        ServiceEventHandler::Of(this, &LocalNotificationsDebug::OnServicesInitialized));
}

void LocalNotificationsDebug::OnServicesInitialized() {
    // A service already set through Use is kept, so the registry is asked only when there is none.
    if (!_service) _service = ServicesManager::Instance().GetService<LocalNotificationsService>();
    RegisterScheduler();
}

void LocalNotificationsDebug::RegisterScheduler() {
    if (!_service) return;
    // The scheduler stays in the controller's list and can outlive this panel, so it holds a Ref
    // and checks it on each run instead of capturing this.
    engine::Ref<LocalNotificationsDebug> self(this);
    _service->AddNotificationScheduler(ANotificationsController::Scheduler([self](std::vector<Notif>& list) {
        LocalNotificationsDebug* panel = self.Get();
        if (!panel || !panel->sendTestPushIn10sAfterBackground) return;
        auto* dates = ServicesManager::Instance().GetService<OnlineDateService>();
        const rt::DateTime now = dates ? dates->Now() : rt::DateTime::Now();
        // The record is added with an empty message because its text quotes the record's own
        // trigger date, which needs the duration and unit in place first.
        Notif& test = list.emplace_back(10, TIME_UNITS::Seconds, "Test Notification!", "", "test-notif-callback-data");
        test.multiLine = true;
        test.message = "This is a test notification.\nSchedule time: " + now.ToString(rt::Culture::Invariant()) +
                       "\nDelivery time: " + test.GetTriggerDate().ToString(rt::Culture::Invariant());
        test.metadata = NotificationMetadata{{{"location", "in-game_editor"}}};
        engine::Debug::Log("Test notification is now scheduled.");
    }));
}

void LocalNotificationsDebug::ShowNotifs() {
    const std::string info = _service ? _service->ShowNotifs() : std::string();
    engine::Debug::Log("Show Local Notifications done: " + info);
}

void LocalNotificationsDebug::ShowTestNotif() {
    sendTestPushIn10sAfterBackground = true;
    RegisterScheduler();
}

}  // namespace Quorim::Notifications
