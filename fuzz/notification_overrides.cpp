// The remote notification overrides come from the remote settings: any section text must give
// overrides or none, and applying them to a day's notifications and scheduling them must never
// throw or crash, whatever the durations, units and dates.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "presentation/notifications/local_notifications.h"

namespace {

using namespace Quorim::Notifications;

// The pipeline without a platform: what would be posted is only counted.
class CountingController : public ANotificationsController {
public:
    explicit CountingController(LocalNotificationsRemoteController* remote)
        : ANotificationsController(Context(remote), 500) {}
    int posted = 0;

protected:
    static NotificationsContext Context(LocalNotificationsRemoteController* remote) {
        NotificationsContext context;
        context.remote = remote;
        context.now = [] { return rt::DateTime(2030, 6, 1, 12, 0, 0); };
        return context;
    }
    rt::Task<NotificationConsentResponse> AskForNotificationsPlatformSpecific() override {
        return rt::FromResult(NotificationConsentResponse::Accepted());
    }
    std::string ScheduleLocalNotification(const Notif&, rt::DateTime, int) override { return std::to_string(++posted); }
    std::optional<OpenedNotificationData> TryGetOpenedNotificationData() override { return std::nullopt; }
    void CancelAllLocalNotificationsPlatformSpecific() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool settings = [] {
        LocalNotificationsSettings::SetInstance(std::make_shared<LocalNotificationsSettings>());
        return true;
    }();
    (void)settings;
    LocalNotificationsRemoteController remote;
    remote.Init(std::string(reinterpret_cast<const char*>(data), size));
    CountingController controller(&remote);
    controller.AddNotificationScheduler([](std::vector<Notif>& list) {
        list.emplace_back(rt::DateTime(2030, 6, 2, 9, 0, 0), "Daily", "A new race!", "new_race");
        list.emplace_back(2, TIME_UNITS::Days, "", "Come back", "comeback");
        list.emplace_back(1, TIME_UNITS::Years, "", "A year", "anniversary");
    });
    (void)controller.GetNotificationsInfoString();
    controller.ScheduleLocalNotifications();
    return 0;
}
