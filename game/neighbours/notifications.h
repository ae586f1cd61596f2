#pragma once
// What the daily race's notifications ask of the local-notifications service (implemented by the
// UI library): a scheduler callback filled on each loss of focus, and the permission request.
// Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/math.h"
#include "platform/runtime/date_time.h"

namespace Quorim {

// One local notification at a fixed local date.
class Notif {
public:
    Notif(rt::DateTime date, std::string title, std::string message, std::string callbackData)
        : date(date), title(std::move(title)), message(std::move(message)), callbackData(std::move(callbackData)) {}

    rt::DateTime date;
    std::string title;
    std::string message;
    std::string callbackData;
    std::string smallIcon;
    std::string largeIcon;
    engine::Color color{0, 0, 0, 1};
};

class ILocalNotificationsService {
public:
    using Scheduler = std::function<void(std::vector<Notif>&)>;
    virtual ~ILocalNotificationsService() = default;

    // Kept; each time the service schedules the game's notifications it calls every kept
    // scheduler, in the order they were added, with the list to fill.
    virtual void AddNotificationScheduler(Scheduler scheduler) = 0;
    // Asks for the notification permission in the background when a request is still needed.
    virtual void AskForNotifications(std::optional<std::string> location = std::nullopt) = 0;
};

}  // namespace Quorim
