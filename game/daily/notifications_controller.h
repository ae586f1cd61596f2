#pragma once
// NotificationsController: prepares the local notifications announcing the daily race: a
// new-city-event message in the morning and a few-hours-left message in the evening, for today
// and the next days. The dates are computed once, when the scene starts (after the game clock is
// ready and the day's race is placed, so "today's try is available" is the stored answer), and
// handed to the local-notifications service as scheduler callbacks; then the notification
// permission is asked for.
// Main thread only.
#include <string>
#include <vector>

#include "game/neighbours/notifications.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"

namespace Quorim {

class Clock;

class NotificationsController : public engine::Behaviour {
  public:
    static constexpr const char* newRaceId = "new_race";
    static constexpr const char* raceEndsSoonId = "race_expires_soon";
    static constexpr const char* TITLE = "VaultroRace";
    static constexpr const char* NOTIFICATIONS_ENABLED_EVENT = "notifications enabled";
    static constexpr const char* OPEN_FROM_NOTIF_EVENT = "open from notif";

    int newRaceNotifTime = 9;
    int timeRaceEndsSoonDelay = 6;
    std::string newRaceText = "New city event! Get to the 1st place to unlock awesome content.";
    std::string raceEndsSoonText =
        "Only %%h left to show your Vaultro skills in a new city to unlock exclusive content!";

    void Start() override;
    engine::Routine StartRoutine();

    void AddNewRaceNotif();
    void AddRaceEndsNotif();
    void OnNotificationsSettingsChanged(bool enabled);
    void OnAppLaunchedFromNotif(const std::string& notifName);

    // The lists handed to the service (for the debug editor and tests).
    const std::vector<Notif>& GetNewRaceNotifs() const { return _newRaceNotifs; }
    const std::vector<Notif>& GetRaceEndsNotifs() const { return _raceEndsNotifs; }
    // The evening message with "%%" replaced by the delay.
    std::string RaceEndsSoonMessage() const;

  private:
    static Clock* GetClock();
    static ILocalNotificationsService* GetNotificationsService();
    bool TodayTryAvailable() const;

    std::vector<Notif> _newRaceNotifs;
    std::vector<Notif> _raceEndsNotifs;
};

}  // namespace Quorim
