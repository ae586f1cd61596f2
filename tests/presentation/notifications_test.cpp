// Local notifications: the platform's schedule across a restart, the scheduling pipeline and its
// events, the resume check, the permission flow by platform version, the remote overrides, and the
// service on focus changes serving the race's notifications neighbour.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "data/local/data_cache_local.h"
#include "game/neighbours/neighbour.h"
#include "platform/engine/local_notifications.h"
#include "platform/engine/native_bridge.h"
#include "platform/engine/notification_handler.h"
#include "platform/engine/permission.h"
#include "platform/engine/resources.h"
#include "analytics/center/analytics_service.h"
#include "data/online/online_date_service.h"
#include "platform/runtime/guid.h"
#include "platform/runtime/type_registry.h"
#include "presentation/notifications/local_notifications_debug.h"
#include "presentation/notifications/local_notifications_service.h"
#include "presentation_fixture.h"
#include "services/main_thread/main_thread_executor.h"
#include "support/service_registration.h"
#include "support/temp_data_folder.h"

namespace {

using namespace Quorim::Notifications;
using engine::LocalNotifications;

// One analytics event as the controller handed it to sendEvent, kept so that tests can check name
// and parameters afterwards.
struct SentEvent {
    std::string name;
    Quorim::Analytics::ParamDict parameters;
    std::string Text(const std::string& key) const {
        auto it = parameters.find(key);
        return it == parameters.end() || it->second.IsNull() ? "<none>" : it->second.AsString();
    }
    bool Has(const std::string& key) const { return parameters.find(key) != parameters.end(); }
};

// The pipeline without the platform's file: each schedule is recorded.
class RecordingController : public ANotificationsController {
public:
    using ANotificationsController::ANotificationsController;
    // Callback data and fire time in the order of scheduling, which lets tests check sorting and
    // limits.
    std::vector<std::pair<std::string, rt::DateTime>> scheduled;

protected:
    rt::Task<NotificationConsentResponse> AskForNotificationsPlatformSpecific() override {
        return rt::FromResult(NotificationConsentResponse::Accepted());
    }
    // Ids count up from "1". A notification without callback data is recorded with an empty text.
    std::string ScheduleLocalNotification(const Notif& n, rt::DateTime fireTime, int) override {
        scheduled.emplace_back(n.callbackData.value_or(""), fireTime);
        return std::to_string(scheduled.size());
    }
    // No notification was opened as far as this controller knows, so nothing is reported on a
    // resume.
    std::optional<OpenedNotificationData> TryGetOpenedNotificationData() override { return std::nullopt; }
    void CancelAllLocalNotificationsPlatformSpecific() override {}
};

// Schedule, last intent, permissions and bridge state are shared by the process, so they are
// cleared on the way in and mostly again on the way out. The temp folder is a member and exists
// before the constructor body runs, ahead of the store.
class NotificationsTest : public presentationtest::PresentationTest {
protected:
    NotificationsTest() {
        LocalNotifications::Reload();
        LocalNotifications::CancelAllNotifications();
        LocalNotifications::SetLastNotificationIntent(std::nullopt);
        engine::Permission::Reset();
        engine::NativeBridge::Reset();
        // A settings object with default values stands in for the asset, so tests can change
        // fields without loading resources.
        LocalNotificationsSettings::SetInstance(std::make_shared<LocalNotificationsSettings>());
        store = std::make_shared<Quorim::DataCacheLocalNS::DataCacheLocal>();
        testsupport::RegisterService(store);
        // 34 is above 33, the first level at which the permission is asked for; a test that wants
        // another level sets it itself.
        SetSdk(34);
    }
    ~NotificationsTest() override {
        LocalNotificationsSettings::SetInstance(nullptr);
        // The factory is static, so one left set would decide the controller of later tests.
        LocalNotificationsService::ControllerFactory = nullptr;
        engine::NativeBridge::Reset();
        engine::Permission::Reset();
        LocalNotifications::SetLastNotificationIntent(std::nullopt);
    }
    static void SetSdk(int level) { engine::NotificationHandlerStandIn::SetSdkVersion(level); }
    // The context holds this and raw pointers to the store and the remote controller, so a
    // controller built from it must not outlive the fixture.
    NotificationsContext Context() {
        NotificationsContext c;
        c.sendEvent = [this](const std::string& name, const Quorim::Analytics::ParamDict& p) { events.push_back({name, p}); };
        c.store = store.get();
        c.now = [] { return rt::DateTime::Now(); };
        c.remote = &remote;
        return c;
    }
    std::vector<SentEvent> Events(const std::string& name) const {
        std::vector<SentEvent> out;
        for (auto& e : events)
            if (e.name == name) out.push_back(e);
        return out;
    }
    bool Logged(engine::LogType type, const std::string& text) {
        for (auto& m : env.log().Messages(type))
            if (m.find(text) != std::string::npos) return true;
        return false;
    }

    test_support::TempDataFolder folder;
    std::shared_ptr<Quorim::DataCacheLocalNS::DataCacheLocal> store;
    LocalNotificationsRemoteController remote;
    std::vector<SentEvent> events;
};

TEST_F(NotificationsTest, ChannelsAndSchedulesSurviveARestart) {
    AndroidNotificationsController controller(Context());
    const rt::DateTime now = rt::DateTime::Now();
    controller.AddNotificationScheduler([&](std::vector<Notif>& list) {
        // The later notice is added first, so the sorted result below can't come from the order of
        // insertion.
        list.emplace_back(now.AddHours(2), "", "later", "b");
        list.emplace_back(now.AddHours(1), "Title", "sooner", std::nullopt);
    });
    // Set after the scheduler was added: the default title is looked up when the notices are
    // scheduled, not when the scheduler is registered.
    LocalNotificationsSettings::Instance()->notifTitle = "Default title";
    controller.ScheduleLocalNotifications();

    LocalNotifications::Reload();  // a new process reads the platform's file
    ASSERT_EQ(LocalNotifications::GetChannels().size(), 1u);
    EXPECT_EQ(LocalNotifications::GetChannels()[0].id, "channel_id");
    EXPECT_EQ(LocalNotifications::GetChannels()[0].importance, engine::Importance::High);
    auto scheduled = LocalNotifications::ScheduledNotifications();
    ASSERT_EQ(scheduled.size(), 2u);
    // Sorted by delay; no callback data posts as "default"; an empty title takes the default.
    EXPECT_EQ(scheduled[0].notification.intentData, "default");
    EXPECT_EQ(scheduled[0].notification.title, "Title");
    EXPECT_EQ(scheduled[1].notification.intentData, "b");
    EXPECT_EQ(scheduled[1].notification.title, "Default title");
    EXPECT_EQ(scheduled[1].notification.fireTime, now.AddHours(2));

    auto sent = Events("notification_sent");
    // The events follow the sorted order too, so index 1 is the notice labelled "b".
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].Text("analytics_label"), "b");
    EXPECT_TRUE(sent[0].parameters.at("analytics_label").IsNull());  // absent label stays empty
}

TEST_F(NotificationsTest, PipelineDropsThePastKeepsNowAndHonoursTheLimit) {
    AndroidNotificationsController controller(Context());
    const rt::DateTime base = rt::DateTime::Now();
    controller.AddNotificationScheduler([&](std::vector<Notif>& list) {
        // One second before the base is past and dropped, while exactly the base is kept with a
        // delay of 0. The comparison is therefore strict.
        list.emplace_back(base.AddSeconds(-1), "", "past", "past");
        list.emplace_back(base, "", "now", "now");
        // The unit None counts in seconds, so 3 means a delay of 3.
        list.emplace_back(3, TIME_UNITS::None, "", "three seconds", "none-unit");
    });
    // Placed between two working schedulers to show that a throw is caught for each one and the
    // next still runs.
    controller.AddNotificationScheduler([](std::vector<Notif>&) { throw std::runtime_error("broken scheduler"); });
    controller.AddNotificationScheduler([](std::vector<Notif>& list) { list.emplace_back(1, TIME_UNITS::Months, "", "m", "month"); });
    auto list = controller.GetNotificationsToSchedule(base);
    ASSERT_EQ(list.size(), 3u);  // the failing scheduler cost only its own
    EXPECT_EQ(list[0].callbackData, "now");
    EXPECT_EQ(list[0].GetTriggerDelay(base), 0);
    EXPECT_EQ(list[1].GetDelay(), 3);
    // A month is a fixed 30 days: 30 * 86400 = 2592000 seconds.
    EXPECT_EQ(list[2].GetDelay(), 2592000);
    EXPECT_TRUE(Logged(engine::LogType::Error, "broken scheduler"));

    Notif year(1, TIME_UNITS::Years, "", "", "y");
    // A year, unlike a month, follows the calendar, so its length is 365 or 366 days depending on
    // the base date.
    EXPECT_EQ(year.GetDelay(), (base.AddYears(1) - base).Ticks() / rt::TimeSpan::TicksPerSecond);

    RecordingController limited(Context(), AndroidNotificationsController::AndroidScheduleLimit);
    limited.AddNotificationScheduler([&](std::vector<Notif>& l) {
        // Added from the farthest to the nearest. Sorting must come before the cut, or the 500
        // that remain would be the latest and not the soonest.
        for (int i = 600; i > 0; --i) l.emplace_back(base.AddMinutes(i), "", "n", std::to_string(i));
    });
    limited.ScheduleLocalNotifications();
    ASSERT_EQ(limited.scheduled.size(), 500u);
    EXPECT_EQ(limited.scheduled.front().first, "1");
    EXPECT_EQ(limited.scheduled.back().first, "500");
    // Only notices that were really scheduled send an event; the 100 cut off send none.
    EXPECT_EQ(Events("notification_sent").size(), 500u);
    EXPECT_TRUE(Logged(engine::LogType::Error, "Too many notifications, only 500 allowed (had 600!)"));
}

TEST_F(NotificationsTest, ResumeReportsTheOpenedNotificationWithItsMetadataAndCancelsAll) {
    AndroidNotificationsController controller(Context());
    std::vector<std::string> launched;
    controller.AddOnAppLaunchedFromNotification([&](const std::string& data) { launched.push_back(data); });
    controller.AddNotificationScheduler([](std::vector<Notif>& list) {
        // The reference stays valid only until the list grows again, so the metadata is set right
        // away.
        Notif& n = list.emplace_back(rt::DateTime::Now().AddHours(1), "T", "M", "daily");
        // "notif" is a parameter the event sets itself, so the spoofed value must lose against
        // "daily", with a warning. "location" is free and passes through.
        n.metadata = NotificationMetadata{{{"location", "menu"}, {"notif", "spoofed"}}};
    });
    controller.ScheduleLocalNotifications();
    // The second call in the same cycle adds nothing, which is why one notification is expected
    // below.
    controller.ScheduleLocalNotifications();  // once per focus cycle
    auto scheduled = LocalNotifications::ScheduledNotifications();
    ASSERT_EQ(scheduled.size(), 1u);
    // The metadata goes to the store because the process that scheduled the notice may be gone
    // when it is tapped.
    ASSERT_TRUE(store->HasDataKey(ANotificationsController::NotificationsMetadataStructKey));

    // Plays the user's tap: the platform now names this notification as the one that opened the
    // app.
    LocalNotifications::SetLastNotificationIntent(scheduled[0]);
    // The check must come before the cancel-all, which deletes the stored metadata. In the other
    // order the open event would lose its "location".
    controller.CheckAppResumedFromNotification();
    controller.CancelAllLocalNotifications();
    EXPECT_EQ(launched, std::vector<std::string>{"daily"});
    auto open = Events("notification_open");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].Text("notif"), "daily");  // a metadata key given again is skipped
    EXPECT_EQ(open[0].Text("notification_id"), std::to_string(scheduled[0].id));
    EXPECT_EQ(open[0].Text("location"), "menu");
    EXPECT_TRUE(Logged(engine::LogType::Warning, "reserved"));
    EXPECT_TRUE(LocalNotifications::ScheduledNotifications().empty());
    EXPECT_FALSE(store->HasDataKey(ANotificationsController::NotificationsMetadataStructKey));

    controller.ScheduleLocalNotifications();  // the cancel-all opened a new cycle
    EXPECT_EQ(LocalNotifications::ScheduledNotifications().size(), 1u);
}

TEST_F(NotificationsTest, PermissionFollowsThePlatformVersionAndIsAskedUntilAnswered) {
    struct Case {
        int sdk;
        // What the user is scripted to answer. At level 32 the answer is set but goes unused,
        // because no permission is requested there.
        std::optional<engine::PermissionAnswer> answer;
        bool asked;
        std::string status, detail;
    } cases[] = {
        {32, engine::PermissionAnswer::Granted, false, "", ""},
        {33, engine::PermissionAnswer::Granted, true, "accepted", ""},
        {34, engine::PermissionAnswer::Denied, true, "denied", "deny_regular"},
        {34, engine::PermissionAnswer::DeniedAndDontAskAgain, true, "denied", "deny_dont-ask"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sdk);
        // The stored mark that the question was answered would end the next row's request at once,
        // so it is removed before each row.
        store->DeleteKey(ANotificationsController::NotificationSettingsStatusChangedKey);
        engine::Permission::Reset();
        events.clear();
        SetSdk(c.sdk);
        engine::Permission::ScriptAnswer(AndroidNotificationsController::AndroidPermissionId, c.answer);
        AndroidNotificationsController controller(Context());
        // Left empty so that a callback that never came differs from one that reported false; the
        // denied rows need that difference.
        std::optional<bool> changed;
        controller.AddOnNotificationsSettingsChanged([&](bool v) { changed = v; });
        auto task = controller.AskForNotificationsAsync(std::nullopt);
        RunUntil(task);
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        auto consent = Events("notification_consent");
        if (!c.asked) {
            EXPECT_TRUE(consent.empty());
            EXPECT_TRUE(engine::Permission::Requests().empty());
            // Below level 33 the request ends successfully with no question and no consent event,
            // so there is nothing more to check.
            continue;
        }
        ASSERT_EQ(consent.size(), 1u);
        EXPECT_EQ(consent[0].Text("status"), c.status);
        EXPECT_EQ(consent[0].Text("status_detail"), c.detail);
        EXPECT_EQ(consent[0].Text("location"), "<none>");
        EXPECT_EQ(changed, c.status == "accepted");
        // Answered once: later requests end at once.
        auto again = controller.AskForNotificationsAsync(std::string("menu"));
        // No frame is run here: the stored answer completes the task inside the call, and no
        // second event is sent.
        EXPECT_TRUE(again.IsCompleted());
        EXPECT_EQ(Events("notification_consent").size(), 1u);
    }
}

TEST_F(NotificationsTest, APermissionAnsweredAfterTheWaitIsStillRecorded) {
    LocalNotificationsSettings::Instance()->permissionTimeoutSeconds = 60;
    AndroidNotificationsController controller(Context());
    // No answer is scripted, so the request stays open until the time limit passes.
    auto task = controller.AskForNotificationsAsync(std::string("startup"));
    // One second more than the 60 allowed. The waiting task ends, but running out of time is not a
    // denial, so no consent event goes out yet.
    env.clock().Advance(61);
    Frame();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_TRUE(Events("notification_consent").empty());
    // The late answer still reaches the controller, which remembers the location "startup" from
    // the request it belongs to.
    engine::Permission::Answer(AndroidNotificationsController::AndroidPermissionId, engine::PermissionAnswer::Granted);
    auto consent = Events("notification_consent");
    ASSERT_EQ(consent.size(), 1u);
    EXPECT_EQ(consent[0].Text("status"), "accepted");
    EXPECT_EQ(consent[0].Text("location"), "startup");
    EXPECT_TRUE(store->GetBool(ANotificationsController::NotificationSettingsStatusChangedKey));
}

TEST_F(NotificationsTest, RemoteOverridesAddChangeAndRemoveNotices) {
    env.clock().SetLocalOffsetTicks(2 * rt::TimeSpan::TicksPerHour);  // a local zone two hours east
    // An entry whose callbackData is already in the list changes only the fields it gives. Any
    // other entry becomes a new notice, provided it has a time trigger; "title_only_new" and
    // "bad_date" have none and are left out.
    remote.Init(R"({
      "notificationsToAdd": [
        {"callbackData": "new_race", "title": "Remote title"},
        {"callbackData": "two_days", "duration": 2, "timeUnit": "days", "message": "m"},
        {"callbackData": "bad_unit", "duration": 2, "timeUnit": "fortnights", "message": "m"},
        {"callbackData": "local_nine", "date": "2030-01-01T09:00:00.000Z", "isLocalDate": true, "message": "m"},
        {"callbackData": "utc_nine", "date": "2030-01-01T09:00:00.000Z", "message": "m"},
        {"callbackData": "bad_date", "date": "1/1/2030 9:00", "message": "m"},
        {"callbackData": "title_only_new", "title": "t"},
        {"callbackData": "dup", "title": "changed"}
      ],
      "notificationsToRemove": [{"callbackData": "dup"}, {"callbackData": "gone"}]
    })");
    ASSERT_TRUE(remote.HasRemoteData());
    const rt::DateTime date(2029, 6, 1, 8, 0, 0);
    std::vector<Notif> list;
    list.emplace_back(date, "Old", "msg", "new_race");
    // Two notices share the id "dup", to show that a change and a removal each touch the first
    // match alone.
    list.emplace_back(date, "a", "first", "dup");
    list.emplace_back(date, "b", "second", "dup");
    list.emplace_back(date, "c", "x", "gone");
    remote.ApplyRemoteSettings(list);

    auto find = [&](const std::string& id) -> const Notif* {
        // Returns the first match, so for "dup" it shows which of the two is left.
        for (auto& n : list)
            if (n.callbackData == id) return &n;
        return nullptr;
    };
    ASSERT_NE(find("new_race"), nullptr);
    EXPECT_EQ(find("new_race")->title, "Remote title");
    EXPECT_EQ(find("new_race")->message, "msg");
    // The remote entry gave only a title, so message and date stay as the scheduler set them.
    EXPECT_EQ(find("new_race")->date, date);
    ASSERT_NE(find("two_days"), nullptr);
    // A duration gives a relative notice, which is not tied to a fixed date.
    EXPECT_FALSE(find("two_days")->fixedDate);
    EXPECT_EQ(find("two_days")->timeUnit, TIME_UNITS::Days);
    ASSERT_NE(find("bad_unit"), nullptr);
    // An unknown unit is logged and falls back to seconds; the entry itself is kept.
    EXPECT_EQ(find("bad_unit")->timeUnit, TIME_UNITS::Seconds);
    EXPECT_TRUE(Logged(engine::LogType::Error, "Failed parsing time unit fortnights"));
    ASSERT_NE(find("local_nine"), nullptr);
    // With isLocalDate the clock time is taken as it stands: 09:00 stays 09:00 in the local zone,
    // despite the Z at its end.
    EXPECT_EQ(find("local_nine")->date, rt::DateTime(2030, 1, 1, 9, 0, 0));
    ASSERT_NE(find("utc_nine"), nullptr);
    // Without the flag the time is UTC and is moved to local time: 09:00 + 2 h = 11:00.
    EXPECT_EQ(find("utc_nine")->date, rt::DateTime(2030, 1, 1, 11, 0, 0));
    EXPECT_EQ(find("bad_date"), nullptr);  // no time trigger: skipped
    EXPECT_TRUE(Logged(engine::LogType::Error, "Failed parsing date 1/1/2030 9:00"));
    EXPECT_EQ(find("title_only_new"), nullptr);
    EXPECT_EQ(find("gone"), nullptr);
    // The override changed the first "dup", then the removal took it; the second stays.
    ASSERT_NE(find("dup"), nullptr);
    EXPECT_EQ(find("dup")->message, "second");

    LocalNotificationsRemoteController none;
    none.Init(std::string("not json"));
    // Text that is not JSON counts as having no remote data, and Init does not throw.
    EXPECT_FALSE(none.HasRemoteData());
}

TEST_F(NotificationsTest, PayloadsMapToTheTappedEvent) {
    // A payload without AnalyticsData is treated as a local notification, and its label comes from
    // IntentData.
    auto local = NotificationBridgeAndroid::MapToPayload(R"({"Title":"t","FireTimeTs":1000,"IntentData":"daily"})");
    ASSERT_TRUE(local);
    EXPECT_TRUE(local->LocalNotification);
    EXPECT_EQ(local->AnalyticLabel, "daily");
    EXPECT_EQ(local->CampaignName, "");
    // AnalyticsData marks a push message. Its Google label is empty here, so CallbackData supplies
    // the label "cb", ahead of IntentData. The sender is read from From, "123", and not from
    // SenderId.
    auto push = NotificationBridgeAndroid::MapToPayload(
        R"({"AnalyticsData":{"CampaignName":"c","SentTs":5,"SenderId":"s","From":"123","GoogleAnalyticsLabel":"","CallbackData":"cb"},"IntentData":"i"})");
    ASSERT_TRUE(push);
    EXPECT_FALSE(push->LocalNotification);
    EXPECT_EQ(push->AnalyticLabel, "cb");
    EXPECT_EQ(push->SenderId, "123");
    EXPECT_FALSE(NotificationBridgeAndroid::MapToPayload("{broken"));
    EXPECT_TRUE(Logged(engine::LogType::Warning, "not JSON"));

    // Installs the payload that HandleNotification will read, as if this notification had opened
    // the app.
    engine::NotificationHandlerStandIn::Install(std::string(R"({"FireTimeTs":0,"IntentData":"daily"})"));
    AnalyticsNotificationEvents tapped([this](const std::string& n, const Quorim::Analytics::ParamDict& p) { events.push_back({n, p}); });
    tapped.HandleNotification(true);
    auto sent = Events("notification_tapped");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Text("analytics_label"), "daily");
    EXPECT_TRUE(sent[0].parameters.at("is_local_notification").AsBool());
}

// The race's neighbour on the real service: its notices go out on each focus loss and are
// cancelled on the next focus gain.
TEST_F(NotificationsTest, TheRaceNoticesAreScheduledOnFocusLossAndCancelledOnFocusGain) {
    // Turned off so that no permission question mixes with the scheduling under test.
    LocalNotificationsSettings::Instance()->AskForPermissionOnStartup = false;
    auto* host = engine::GameObject::Create("MainThreadExecutor");
    testsupport::RegisterComponentService(host->AddComponent<Quorim::MainThreadExecutor>());
    auto service = std::make_shared<LocalNotificationsService>();
    testsupport::RegisterService(service);
    Frame();

    auto* neighbour = Quorim::FindNeighbourService<Quorim::ILocalNotificationsService>();
    ASSERT_EQ(neighbour, service.get());
    const rt::DateTime now = rt::DateTime::Now();
    std::vector<Quorim::Notif> notices{{now.AddHours(9), "Daily", "A new race!", "new_race"},
                                       {now.AddHours(21), "Daily", "Ends soon", "race_ends_soon"}};
    // The lambda owns a copy of the notices, because the scheduler runs again on each focus loss.
    neighbour->AddNotificationScheduler([notices](std::vector<Quorim::Notif>& l) { l.insert(l.end(), notices.begin(), notices.end()); });

    env.world().SetFocus(false);
    Frame();
    auto scheduled = LocalNotifications::ScheduledNotifications();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].notification.intentData, "new_race");
    EXPECT_EQ(scheduled[0].notification.fireTime, now.AddHours(9));
    EXPECT_EQ(scheduled[1].notification.intentData, "race_ends_soon");

    // One hour is far from the first notice at nine hours, so an empty schedule afterwards is the
    // work of the focus gain and not of notices coming due.
    env.clock().Advance(3600);
    env.world().SetFocus(true);
    Frame();
    EXPECT_TRUE(LocalNotifications::ScheduledNotifications().empty());

    env.world().SetFocus(false);  // a new cycle schedules afresh
    Frame();
    // Both fire times are still ahead after the hour, so both are scheduled again.
    EXPECT_EQ(LocalNotifications::ScheduledNotifications().size(), 2u);
}

// Payloads come from outside: one that does not read is reported, names its reason and yields no
// tapped event; nothing is thrown at the caller.
TEST_F(NotificationsTest, PayloadsThatDoNotReadAreReportedAndIgnored) {
    const struct {
        const char* json;
        // The part of the warning that names field and cause. 999999999999999999 is a whole number
        // but no date in the calendar, whereas 18446744073709551615 is more than a signed 64-bit
        // integer holds and is reported like 1.5, as not a whole number.
        const char* reason;
    } cases[] = {
        {R"({"FireTimeTs": 999999999999999999, "IntentData": "daily"})", "\"FireTimeTs\" is out of the calendar's range"},
        {R"({"FireTimeTs": -999999999999999999})", "\"FireTimeTs\" is out of the calendar's range"},
        {R"({"FireTimeTs": 18446744073709551615})", "\"FireTimeTs\" is not a whole number"},
        {R"({"FireTimeTs": 1.5})", "\"FireTimeTs\" is not a whole number"},
        {R"({"AnalyticsData": {"SentTs": "x"}})", "\"SentTs\" is not a whole number"},
        {R"({"AnalyticsData": {"SentTs": 9999999999999999}})", "\"SentTs\" is out of the calendar's range"},
        {R"({"AnalyticsData": {"From": 12}})", "\"From\" is not a text"},
        {R"({"AnalyticsData": "campaign"})", "\"AnalyticsData\" is not an object"},
        {R"({"IntentData": ["a"]})", "\"IntentData\" is not a text"},
        {R"([1, 2])", "not a JSON object"},
    };
    AnalyticsNotificationEvents tapped([this](const std::string& n, const Quorim::Analytics::ParamDict& p) { events.push_back({n, p}); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_FALSE(NotificationBridgeAndroid::MapToPayload(c.json));
        EXPECT_TRUE(Logged(engine::LogType::Warning, std::string("Notification payload ignored, ") + c.reason));
        // The same text also goes through the handler's path, to show that the caller sees neither
        // an exception nor an event.
        engine::NotificationHandlerStandIn::Install(std::string(c.json));
        EXPECT_NO_THROW(tapped.HandleNotification(true));
    }
    EXPECT_TRUE(Events("notification_tapped").empty());

    // The calendar's last millisecond still reads; null fields keep their defaults.
    auto last = NotificationBridgeAndroid::MapToPayload(R"({"FireTimeTs": 253402300799999, "Title": null})");
    ASSERT_TRUE(last);
    // SentDate is a text, so the expected date is formatted the same way, in UTC.
    EXPECT_EQ(last->SentDate, rt::DateTime(9999, 12, 31, 23, 59, 59, 999, rt::DateTimeKind::Utc).ToString());
    auto reading = ReadAndroidNotification(R"({"AnalyticsData": {"SentTs": 5, "GoogleAnalyticsLabel": "g", "From": "7"}})");
    ASSERT_TRUE(reading.notification);
    // A Google label that is set serves as the identifier, and the project number comes from From.
    EXPECT_EQ(reading.notification->AnalyticsData->NotificationIdentifier(), "g");
    EXPECT_EQ(reading.notification->AnalyticsData->FirebaseProjectNumber(), "7");
}

// A remote override whose delay the calendar cannot hold is refused alone, with its reason; the
// other overrides and every scheduler's notification are scheduled.
TEST_F(NotificationsTest, AnOverrideOutOfRangeIsRefusedAlone) {
    // The first two entries read well, but their dates lie past the year 9999. The next two fail
    // while being read: "x" is no number, and 1e12 arrives as 1000000000000.0. Only "kept" and
    // "added" remain.
    remote.Init(R"({
      "notificationsToAdd": [
        {"callbackData": "years", "duration": 20000, "timeUnit": "Years", "message": "m"},
        {"callbackData": "days", "duration": 100000000, "timeUnit": "Days", "message": "m"},
        {"callbackData": "text", "duration": "x", "timeUnit": "Days", "message": "m"},
        {"callbackData": "huge", "duration": 1e12, "timeUnit": "Seconds", "message": "m"},
        {"callbackData": "kept", "duration": 400, "timeUnit": "Years", "message": "m"},
        {"callbackData": "added", "duration": 2, "timeUnit": "Days", "message": "m"}
      ]
    })");
    ASSERT_TRUE(remote.HasRemoteData());
    // A limit of 0 does not cut the list, as the three scheduled notices show.
    RecordingController controller(Context(), 0);
    const rt::DateTime base = rt::DateTime::Now();
    controller.AddNotificationScheduler([&](std::vector<Notif>& list) {
        list.emplace_back(base.AddHours(9), "", "race", "new_race");
        // The remote entry of the same id replaces the three hours with 400 years, which moves
        // this notice from first to last.
        list.emplace_back(3, TIME_UNITS::Hours, "", "three hours", "kept");
        // The range check covers a scheduler's own notices too: this one is left out and logged,
        // and the others go on.
        list.emplace_back(9000, TIME_UNITS::Years, "", "own", "own_years");  // beyond the calendar
    });
    controller.ScheduleLocalNotifications();
    std::vector<std::string> scheduled;
    for (const auto& [id, when] : controller.scheduled) scheduled.push_back(id);
    // Sorted by delay: nine hours, two days, 400 years.
    EXPECT_EQ(scheduled, (std::vector<std::string>{"new_race", "added", "kept"}));
    EXPECT_EQ(controller.scheduled[2].second, base.AddYears(400));  // the override in range applied
    EXPECT_TRUE(Logged(engine::LogType::Error, "Remote notification years refused: a delay of 20000 Years is out of range"));
    EXPECT_TRUE(Logged(engine::LogType::Error, "Remote notification days refused: a delay of 100000000 Days is out of range"));
    EXPECT_TRUE(Logged(engine::LogType::Error, "Remote notification entry refused: duration \"x\""));
    EXPECT_TRUE(Logged(engine::LogType::Error, "Remote notification entry refused: duration 1000000000000.0"));
    EXPECT_TRUE(Logged(engine::LogType::Error, "Notification own_years left out: a delay of 9000 Years is out of range"));
    // The refused and left-out notices send no event, so the count matches the schedule.
    EXPECT_EQ(Events("notification_sent").size(), 3u);
}

// The controller where no platform exists posts nothing, grants the permission and names each
// notification "Editor-" and a fresh GUID.
TEST_F(NotificationsTest, TheDummyControllerPostsNothingAndGrants) {
    std::vector<std::string> ids;
    // Opens the protected scheduling call to the test, so that the returned id can be checked
    // directly.
    class Probe : public DummyNotificationsController {
    public:
        using DummyNotificationsController::DummyNotificationsController;
        std::string Schedule(const Notif& n) { return ScheduleLocalNotification(n, rt::DateTime::Now(), 0); }
    } controller(Context());
    const Notif n(1, TIME_UNITS::Hours, "", "m", "cb");
    // The same notification is scheduled twice, so a difference between the ids can only come from
    // the GUID.
    const std::string first = controller.Schedule(n), second = controller.Schedule(n);
    EXPECT_EQ(first.rfind("Editor-", 0), 0u);
    // "Editor-" has 7 characters; what follows must parse as a GUID.
    EXPECT_TRUE(rt::Guid::Parse(first.substr(7)));
    EXPECT_NE(first, second);
    std::optional<bool> changed;
    controller.AddOnNotificationsSettingsChanged([&](bool v) { changed = v; });
    auto asked = controller.AskForNotificationsAsync(std::string("menu"));
    RunUntil(asked);
    EXPECT_EQ(changed, true);
    controller.AddNotificationScheduler([](std::vector<Notif>& l) { l.emplace_back(1, TIME_UNITS::Hours, "", "m", "cb"); });
    controller.ScheduleLocalNotifications();
    EXPECT_TRUE(LocalNotifications::ScheduledNotifications().empty());
    // The event is sent although nothing reached the platform, because sending belongs to the
    // shared pipeline.
    EXPECT_EQ(Events("notification_sent").size(), 1u);
}

// The settings are an asset of the resources: the shipped one gives the title and channel; without
// it the service fails its start and says where it looked.
TEST_F(NotificationsTest, TheSettingsAssetIsLoadedAndItsAbsenceFailsTheService) {
    const std::string previousRoot = engine::Resources::Root();
    // Removes the fixture's settings object; otherwise Instance() would return it and load
    // nothing.
    LocalNotificationsSettings::SetInstance(nullptr);
    engine::Resources::SetRoot(std::string(QR_SOURCE_DIR) + "/resources");
    auto shipped = LocalNotificationsSettings::Instance();
    // The root is put back before the first assertion, so a failed one can't leave later tests
    // reading from the source folder.
    engine::Resources::SetRoot(previousRoot);
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->notifTitle, "Quorim Racer");
    EXPECT_EQ(shipped->notifChannel.channelId, "channel_id");
    EXPECT_EQ(shipped->notifChannel.importance, ChannelImportance::High);

    LocalNotificationsSettings::SetInstance(nullptr);
    // The cached asset has to go along with the instance, or the service would still find the
    // settings loaded a moment ago.
    engine::Resources::UnloadAll();
    auto service = std::make_shared<LocalNotificationsService>();
    auto wrapper = testsupport::RegisterService(service);
    Frame();
    // The start fails through the status of the wrapper and a log entry that names the path, not
    // through an exception.
    EXPECT_EQ(wrapper->status(), Quorim::ServiceStatus::FAILURE);
    EXPECT_TRUE(Logged(engine::LogType::Error, "Config not found at QuorimServices/UX/LocalNotifications"));
    EXPECT_EQ(engine::GameObject::Find(LocalNotificationsDebug::ObjectName), nullptr);  // no editor here
}

// The debug panel's scheduler adds the test notification once asked, with its metadata.
TEST_F(NotificationsTest, TheDebugPanelSchedulesItsTestNotification) {
    LocalNotificationsSettings::Instance()->AskForPermissionOnStartup = false;
    auto service = std::make_shared<LocalNotificationsService>();
    testsupport::RegisterService(service);
    Frame();
    auto* object = LocalNotificationsDebug::Create();
    auto* panel = object->GetComponent<LocalNotificationsDebug>();
    // The panel keeps the raw pointer and uses it in the calls below, so the service must outlive
    // the panel.
    panel->Use(service.get());
    panel->ShowTestNotif();
    // Asks for the list directly, so the test needs no focus change and nothing is posted.
    auto list = service->GetNotificationToSchedule();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].title, "Test Notification!");
    EXPECT_EQ(list[0].callbackData, "test-notif-callback-data");
    EXPECT_TRUE(list[0].multiLine);
    EXPECT_EQ(list[0].GetDelay(), 10);
    // The schedule and delivery times vary, so only the fixed text around them is compared.
    EXPECT_EQ(list[0].message.rfind("This is a test notification.\nSchedule time: ", 0), 0u);
    EXPECT_NE(list[0].message.find("\nDelivery time: "), std::string::npos);
    ASSERT_TRUE(list[0].metadata);
    EXPECT_EQ(list[0].metadata->context.at("location"), "in-game_editor");
    EXPECT_TRUE(Logged(engine::LogType::Log, "Test notification is now scheduled."));
    panel->ShowNotifs();
    EXPECT_TRUE(Logged(engine::LogType::Log, "Show Local Notifications done:  notifications: \nnotif[0] Duration: 10"));
    engine::Object::Destroy(object);
    Frame();
}

// The remote settings and the consent manager are dependencies whether or not they are
// registered: without their types (this library's tests have neither) the start fails rather
// than running without them.
TEST_F(NotificationsTest, TheServiceDependsOnTheRemoteSettingsAndTheConsentManager) {
    // The service is neither registered nor started here; the list of dependencies can be asked
    // for without that.
    LocalNotificationsService service;
    const auto types = service.GetDependencyClasses();
    // The checks below go by position, so adding or moving a dependency means changing the indexes
    // too.
    ASSERT_EQ(types.size(), 7u);
    EXPECT_EQ(types[0], &rt::TypeOf<Quorim::Analytics::AnalyticsService>());
    EXPECT_EQ(types[3], &rt::TypeOf<Quorim::OnlineDateService>());
    // These two are looked up by full name at run time, so this library needs no link to their
    // types. An unknown name stays in the list as a null entry, which is why the count is still 7,
    // and it is logged as an error.
    EXPECT_EQ(types[4], rt::TypeRegistry::Instance().FindByFullName(LocalNotificationsService::RemoteSettingsServiceType));
    EXPECT_EQ(types[5], rt::TypeRegistry::Instance().FindByFullName(LocalNotificationsService::ConsentManagerType));
    EXPECT_EQ(types[6], &rt::TypeOf<AnalyticsNotificationService>());
    // This library's tests register neither type.
    EXPECT_EQ(types[4], nullptr);
    EXPECT_TRUE(Logged(engine::LogType::Error, "dependency not registered: Quorim.RemoteSettingsService"));
}

}  // namespace
