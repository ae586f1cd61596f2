// The daily race's local notifications: the morning and evening dates, their texts, and the
// wait for the clock and the day's race before anything is scheduled.
#include "analytics/center/analytics_service.h"
#include "daily_fixture.h"
#include "game/daily/notifications_controller.h"
#include "services/core/services_manager_events.h"

namespace gametests {
namespace {

using Quorim::Notif;
using Quorim::NotificationsController;

// Each test sets the device hour, lets a controller run for a few frames and compares what the
// fake service was given. The dates depend on two things: whether 09:00 and 18:00 have passed
// today, and whether today's try is still available.
class DailyNotificationsTest : public DailyTest {
  protected:
    // Device clock at a local hour of 2026-03-10 (UTC+2).
    void AtLocal(int hour) { SetDeviceUtc(DateTime(2026, 3, 10).Add(TimeSpan(hour - 2, 0, 0))); }
    // Has no two-hour shift, unlike AtLocal, because scheduled dates are compared in local time:
    // Local(10, 9) is 09:00 on the 10th, while AtLocal(9) sets the device to 07:00 UTC.
    static DateTime Local(int day, int hour) { return DateTime(2026, 3, day).Add(TimeSpan(hour, 0, 0)); }

    NotificationsController* AddController() {
        auto* go = world().CreateGameObject("Notifications");
        return go->AddComponent<NotificationsController>();
    }
    // The dates the service would get, per callback data.
    std::vector<DateTime> Dates(const std::string& callbackData) {
        // Keeps the order and any repeats of the schedule, so comparing with a whole vector also
        // catches a date that is doubled or out of place.
        std::vector<DateTime> dates;
        for (const Notif& n : service_.Schedule())
            if (n.callbackData == callbackData) dates.push_back(n.date);
        return dates;
    }

    gamefakes::FakeLocalNotificationsService service_;
    // Declared after service_, so it is destroyed first, while the service it points to still
    // exists.
    gamefakes::ScopedNeighbour<Quorim::ILocalNotificationsService> serviceSlot_{&service_};
};

TEST_F(DailyNotificationsTest, AtTenWithTheTryAvailable) {
    AtLocal(10);
    MakeRaces(1);
    StartAll();
    ASSERT_TRUE(daily_->CanRace());
    AddController();
    Frames(4);
    // 09:00 has passed, so the mornings begin tomorrow; 18:00 is still ahead, so today's evening
    // counts.
    EXPECT_EQ(Dates("new_race"), (std::vector<DateTime>{Local(11, 9), Local(12, 9)}));
    EXPECT_EQ(Dates("race_expires_soon"), (std::vector<DateTime>{Local(10, 18), Local(11, 18)}));
    ASSERT_EQ(service_.asks.size(), 1u);
    EXPECT_FALSE(service_.asks[0].has_value());
    // The morning list first, then the evening one, each handed over once.
    EXPECT_EQ(service_.schedulers.size(), 2u);
    EXPECT_EQ(service_.Schedule().front().callbackData, "new_race");
}

TEST_F(DailyNotificationsTest, BeforeNineWithTheTryAvailable) {
    AtLocal(7);
    MakeRaces(1);
    StartAll();
    AddController();
    Frames(4);
    // At 07:00 today's 09:00 is still to come, which adds the 10th and makes three mornings. The
    // evenings are the same as at ten.
    EXPECT_EQ(Dates("new_race"), (std::vector<DateTime>{Local(10, 9), Local(11, 9), Local(12, 9)}));
    EXPECT_EQ(Dates("race_expires_soon"), (std::vector<DateTime>{Local(10, 18), Local(11, 18)}));
}

TEST_F(DailyNotificationsTest, AtTwentyWithTheTryStillAvailable) {
    AtLocal(20);
    MakeRaces(1);
    StartAll();
    AddController();
    Frames(4);
    EXPECT_EQ(Dates("new_race"), (std::vector<DateTime>{Local(11, 9), Local(12, 9)}));
    // Today's 18:00 has passed, so both evenings move one day on.
    EXPECT_EQ(Dates("race_expires_soon"), (std::vector<DateTime>{Local(11, 18), Local(12, 18)}));
}

// Today's try was used in an earlier run: the stored answer counts, even though the
// notifications start with the scene, before the day's race is placed.
TEST_F(DailyNotificationsTest, AtTwentyAfterTheTry) {
    AtLocal(20);
    MakeRaces(1);
    StartAll();
    daily_->SetCanRace(false);

    Start(/*restart*/ true);
    // MakeRaces appends, so without this the second run would list race "0" twice.
    races_.clear();
    MakeRaces(1);
    // BuildScene and not StartAll, which would run frames and place the race before the
    // notifications controller exists.
    BuildScene();
    AddController();
    Frames(6);
    ASSERT_TRUE(daily_->IsReady());
    // SetCanRace was called on the first run's controller only, so a false answer here must have
    // come from the store.
    ASSERT_FALSE(daily_->CanRace());
    EXPECT_EQ(Dates("new_race"), (std::vector<DateTime>{Local(11, 9), Local(12, 9)}));
    // One evening fewer than in the test above, at the same hour but with the try unused.
    EXPECT_EQ(Dates("race_expires_soon"), (std::vector<DateTime>{Local(11, 18)}));
}

TEST_F(DailyNotificationsTest, NothingIsScheduledBeforeTheClock) {
    StartStore();
    AddController();
    // Ten frames are more than the four that are enough elsewhere, so an empty result means the
    // controller is waiting for the clock and not just slow.
    Frames(10);
    EXPECT_TRUE(service_.schedulers.empty());
    EXPECT_TRUE(service_.asks.empty());
    StartClockOnly();
    Frames(4);
    EXPECT_EQ(service_.schedulers.size(), 2u) << "without a daily race, today's try counts as available";
    EXPECT_EQ(service_.asks.size(), 1u);
}

TEST_F(DailyNotificationsTest, TitlesTextsAndTheEveningDelay) {
    AtLocal(10);
    Start();
    auto* go = world().CreateGameObject("Notifications");
    // Inactive while the delay is set, so the controller already has 4 when it wakes and
    // schedules.
    go->SetActive(false);
    auto* controller = go->AddComponent<NotificationsController>();
    controller->timeRaceEndsSoonDelay = 4;
    go->SetActive(true);
    Frames(4);
    const std::vector<Notif> all = service_.Schedule();
    // Without this the loop below would pass on an empty schedule.
    ASSERT_FALSE(all.empty());
    for (const Notif& n : all) {
        EXPECT_EQ(n.title, "VaultroRace");
        if (n.callbackData == "new_race")
            EXPECT_EQ(n.message, "New city event! Get to the 1st place to unlock awesome content.");
        else
            EXPECT_EQ(n.message,
                      "Only 4h left to show your Vaultro skills in a new city to unlock exclusive content!");
    }
    // The delay counts back from midnight: 24 - 4 gives 20:00, where the default of 6 gives 18:00.
    EXPECT_EQ(Dates("race_expires_soon"), (std::vector<DateTime>{Local(10, 20), Local(11, 20)}));

    auto* idle = world().CreateGameObject("Idle");
    // Never activated, so this controller adds nothing to the schedule; the message is built from
    // its fields alone.
    idle->SetActive(false);
    auto* defaults = idle->AddComponent<NotificationsController>();
    EXPECT_EQ(defaults->RaceEndsSoonMessage(),
              "Only 6h left to show your Vaultro skills in a new city to unlock exclusive content!");
    defaults->raceEndsSoonText = "%%-%%%";
    // Each "%%" pair, taken from the left, becomes the number of hours, and a single "%" left over
    // stays: "%%", "-", "%%", "%" turns into "6-6%".
    EXPECT_EQ(defaults->RaceEndsSoonMessage(), "6-6%");
}

// The two analytics events, as the hub delivers them.
TEST_F(DailyNotificationsTest, SettingsAndLaunchFromANotificationAreReported) {
    using Quorim::Analytics::AnalyticsService;
    StartStore();
    auto hub = std::make_shared<AnalyticsService>();
    hub->UseDataCache(store_.get());
    std::vector<std::string> events;
    // Flattens an event to one line, key=value, and adds only the parameter called "name", so
    // other parameters don't affect the comparison.
    hub->OnEvent.Add([&](const auto& e) {
        std::string line = e->Key + "=" + std::to_string(static_cast<int>(e->EventValue));
        for (const auto& p : e->Parameters)
            if (p.Key == "name") line += " name:" + p.Value;
        events.push_back(line);
    });
    testsupport::RegisterService(hub);
    Quorim::ServicesManager::Instance().Status = Quorim::ServicesLocatorStatus::INITIALIZED;
    Quorim::ServicesManagerEvents::InvokeOnServicesInitialized();
    time_.Pump();
    // Drops whatever the start of the services reported, leaving just the three events caused
    // below.
    events.clear();

    auto* go = world().CreateGameObject("Notifications");
    // The handlers are called directly on a controller that never wakes, so no scheduling mixes
    // with the events.
    go->SetActive(false);
    auto* controller = go->AddComponent<NotificationsController>();
    controller->OnNotificationsSettingsChanged(true);
    controller->OnNotificationsSettingsChanged(false);
    controller->OnAppLaunchedFromNotif("race_expires_soon");
    time_.Pump();
    EXPECT_EQ(events, (std::vector<std::string>{"notifications_enabled=1", "notifications_enabled=0",
                                                "open_from_notif=1 name:race_expires_soon"}));
    hub.reset();
    // The handlers and the analytics state are static and outlive this test, so they are cleared
    // here to keep them out of the next one.
    Quorim::ServicesManagerEvents::ClearForTests();
    AnalyticsService::ResetProcessStateForTests();
}

}  // namespace
}  // namespace gametests
