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

NotificationsContext Context(LocalNotificationsRemoteController* remote) {
    NotificationsContext context;
    context.remote = remote;
    context.now = [] { return rt::DateTime(2030, 6, 1, 12, 0, 0); };
    return context;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool settings = [] {
        LocalNotificationsSettings::SetInstance(std::make_shared<LocalNotificationsSettings>());
        return true;
    }();
    (void)settings;
    LocalNotificationsRemoteController remote;
    remote.Init(std::string(reinterpret_cast<const char*>(data), size));
    // The pipeline without a platform: nothing is posted.
    DummyNotificationsController controller(Context(&remote), 500);
    controller.AddNotificationScheduler([](std::vector<Notif>& list) {
        list.emplace_back(rt::DateTime(2030, 6, 2, 9, 0, 0), "Daily", "A new race!", "new_race");
        list.emplace_back(2, TIME_UNITS::Days, "", "Come back", "comeback");
        list.emplace_back(1, TIME_UNITS::Years, "", "A year", "anniversary");
    });
    (void)controller.GetNotificationsInfoString();
    controller.ScheduleLocalNotifications();
    return 0;
}
