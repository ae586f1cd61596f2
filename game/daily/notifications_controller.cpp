/*
 * Plans two kinds of daily race reminder and reports notification events to analytics. Start
 * launches a routine that waits for the clock and the race, builds both date lists from the
 * clock's live time, registers them and then asks for permission. Both lists are anchored on the
 * coming midnight and drop moments that have already passed. Without a clock or a notifications
 * service, the steps that need it do nothing.
 */
#include "game/daily/notifications_controller.h"

#include <utility>

#include "analytics/center/analytics_service.h"
#include "game/clock/clock.h"
#include "game/daily/daily_race_controller.h"
#include "game/neighbours/neighbour.h"
#include "platform/engine/world.h"
#include "platform/runtime/number_format.h"
#include "services/core/services_manager.h"

namespace Quorim {

namespace {

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would not end.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// Registers a callback that appends this fixed list to the service's list.
void AddScheduler(ILocalNotificationsService* service, const std::vector<Notif>& notifs) {
    if (!service) return;
    // The callback captures its own copy of the list, so clearing the member list or destroying
    // the controller later does not change what it appends.
    service->AddNotificationScheduler(
        [notifs](std::vector<Notif>& list) { list.insert(list.end(), notifs.begin(), notifs.end()); });
}

// The scene's daily race controller, also before its start-up has set the instance.
DailyRaceController* FindDailyRace() {
    if (DailyRaceController* controller = DailyRaceController::Instance()) return controller;
    engine::World* world = engine::World::Current();
    return world ? world->FindObjectOfType<DailyRaceController>(true) : nullptr;
}

}  // namespace

// Without the initialised check: a clock that timed out its start still settles later, and isInit
// tells when it has.
Clock* NotificationsController::GetClock() {
    return ServicesManager::Instance().GetService<Clock>(true);
}

ILocalNotificationsService* NotificationsController::GetNotificationsService() {
    return FindNeighbourService<ILocalNotificationsService>();
}

// A scene without a daily race controller counts as having today's try, so today's reminders are
// still planned.
bool NotificationsController::TodayTryAvailable() const {
    DailyRaceController* controller = FindDailyRace();
    return controller ? controller->CanRace() : true;
}

// Works on a copy, so raceEndsSoonText keeps its placeholder. With the default delay of 6 the
// message starts "Only 6h left"; the invariant culture keeps the number independent of the
// device's language.
std::string NotificationsController::RaceEndsSoonMessage() const {
    std::string message = raceEndsSoonText;
    ReplaceAll(message, "%%", rt::ToText(timeRaceEndsSoonDelay, rt::Culture::Invariant()));
    return message;
}

void NotificationsController::Start() {
    StartCoroutine(StartRoutine());
}

engine::Routine NotificationsController::StartRoutine() {
    // The dates come from the game clock, and "today's try is available" from the day's race: wait
    // until the clock has settled and the daily race (when the scene has one) has placed its race.
    for (;;) {
        // Looked up again on every pass, since the clock or the controller may appear after this
        // routine has started. Until both conditions hold, nothing is scheduled and no permission
        // is asked for.
        Clock* clock = GetClock();
        DailyRaceController* daily = FindDailyRace();
        if (clock && Clock::isInit() && (!daily || daily->IsReady())) break;
        co_await engine::NextFrame{};
    }
    AddNewRaceNotif();
    co_await engine::NextFrame{};
    AddRaceEndsNotif();
    co_await engine::NextFrame{};
    if (ILocalNotificationsService* service = GetNotificationsService())
        service->AskForNotifications(std::nullopt);
}

void NotificationsController::AddNewRaceNotif() {
    Clock* clock = GetClock();
    if (!clock) return;
    const rt::DateTime now = clock->GetLiveDate();
    const rt::DateTime midnight = now + clock->GetRemainingDayTime();
    _newRaceNotifs.clear();
    // newRaceNotifTime hours into today. At 08:00 with the default 9, midnight is 16 hours away
    // and this gives 09:00 today, so today, tomorrow and the day after are added. At 10:00 today's
    // moment has passed and only the other two remain.
    rt::DateTime d = midnight.AddHours(newRaceNotifTime).AddDays(-1);
    auto add = [&](const rt::DateTime& date) {
        _newRaceNotifs.emplace_back(date, TITLE, newRaceText, newRaceId);
    };
    // Only today's reminder depends on the try still being available; the later days bring new
    // races.
    if (TodayTryAvailable() && d > now) add(d);
    d = d.AddDays(1);
    if (d > now) add(d);
    d = d.AddDays(1);
    if (d > now) add(d);
    AddScheduler(GetNotificationsService(), _newRaceNotifs);
}

void NotificationsController::AddRaceEndsNotif() {
    Clock* clock = GetClock();
    if (!clock) return;
    const rt::DateTime now = clock->GetLiveDate();
    const rt::DateTime midnight = now + clock->GetRemainingDayTime();
    const std::string message = RaceEndsSoonMessage();
    _raceEndsNotifs.clear();
    // With the default delay of 6 this is 18:00 today.
    rt::DateTime d = midnight.AddHours(-timeRaceEndsSoonDelay);
    auto add = [&](const rt::DateTime& date) {
        _raceEndsNotifs.emplace_back(date, TITLE, message, raceEndsSoonId);
    };
    if (TodayTryAvailable()) {
        // With the try available two dates result: at 12:00 they are 18:00 today and tomorrow; at
        // 20:00 today's has passed, so they are 18:00 tomorrow and the day after. Once the try is
        // used, this block is skipped and only tomorrow's is added.
        if (d < now) d = d.AddDays(1);
        if (d > now) add(d);
    }
    d = d.AddDays(1);
    if (d > now) add(d);
    AddScheduler(GetNotificationsService(), _raceEndsNotifs);
}

void NotificationsController::OnNotificationsSettingsChanged(bool enabled) {
    // Without an analytics service the event is dropped.
    if (auto* hub = ServicesManager::Instance().GetService<Analytics::AnalyticsService>(true))
        hub->SendEvent(NOTIFICATIONS_ENABLED_EVENT, enabled ? 1.0f : 0.0f, nullptr);
}

void NotificationsController::OnAppLaunchedFromNotif(const std::string& notifName) {
    if (auto* hub = ServicesManager::Instance().GetService<Analytics::AnalyticsService>(true)) {
        Analytics::ParamDict parameters;
        // The dictionary is a local passed by pointer, so it is valid only until this handler
        // returns.
        parameters.insert_or_assign("name", rt::Value(notifName));
        hub->SendEvent(OPEN_FROM_NOTIF_EVENT, 1.0f, &parameters);
    }
}

}  // namespace Quorim
