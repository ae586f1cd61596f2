#pragma once
// LocalNotificationsDebug: the debug editor's notifications panel, a component of the scene object
// "LocalNotificationsDebug" that the service creates only where the editor exists. It shows what
// would be scheduled and can add a test notification ten seconds after the next focus loss.
// Kept across scene loads. Main thread only.
#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"

namespace Quorim::Notifications {

class LocalNotificationsService;

class LocalNotificationsDebug : public engine::Behaviour {
public:
    static constexpr const char* ObjectName = "LocalNotificationsDebug";
    static engine::GameObject* Create();

    bool sendTestPushIn10sAfterBackground = false;

    void Awake() override;
    void OnDestroy() override;

    void ShowNotifs();
    void ShowTestNotif();

    // The service the panel works on (tests set it without the registry).
    void Use(LocalNotificationsService* service) { _service = service; }

private:
    void OnServicesInitialized();
    void RegisterScheduler();

    LocalNotificationsService* _service = nullptr;
};

}  // namespace Quorim::Notifications
