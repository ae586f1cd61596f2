/*
 * Schedules local notifications in a temporary data folder and checks what is still there once
 * LocalNotifications has read its file again. Reload plays the part of an app restart: it drops
 * the state in memory and loads what was saved. A channel has to be registered before anything can
 * be sent to it, so the fixture reloads first and then registers one.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/atomic_file.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/local_notifications.h"
#include "support/temp_data_folder.h"

namespace {

using namespace engine;

class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocalNotifications::Reload();
        LocalNotifications::RegisterChannel(channel_);
    }
    void TearDown() override {
        // The launching notification is static, and the last test expects to find none at its
        // start, so it is cleared here.
        LocalNotifications::SetLastNotificationIntent(std::nullopt);
        LocalNotifications::Reload();
    }

    // Fills the fields that the restart test compares. The text has characters outside ASCII to
    // test the file's encoding, and 0.5 and 0.25 are exact as floats, so the colour can be
    // compared with ==.
    static LocalNotification Morning(const std::string& intent) {
        LocalNotification n;
        n.title = "Daily race";
        n.text = "A new race is waiting — ¡vamos!";
        n.fireTime = rt::DateTime(2025, 3, 14, 9, 0, 0, 0, rt::DateTimeKind::Local);
        n.smallIcon = "icon_0";
        n.largeIcon = "icon_1";
        n.intentData = intent;
        n.color = Color(1, 0.5f, 0.25f, 1);
        n.style = NotificationStyle::BigTextStyle;
        return n;
    }

    test_support::TempDataFolder folder_;
    NotificationChannel channel_{"channel_id", "Notifications", "Notifications for the game", Importance::High, true, true};
};

TEST_F(NotificationsTest, ScheduleCancelAndSurviveARestart) {
    int a = LocalNotifications::SendNotification(Morning("race_morning"), "channel_id");
    int b = LocalNotifications::SendNotification(Morning("race_evening"), "channel_id");
    int c = LocalNotifications::SendNotification(Morning(""), "channel_id");
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    // Cancelling the middle one shows that the others keep their ids and their order.
    LocalNotifications::CancelNotification(b);

    LocalNotifications::Reload();
    EXPECT_EQ(LocalNotifications::GetChannels(), std::vector<NotificationChannel>{channel_});
    auto list = LocalNotifications::ScheduledNotifications();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, a);
    EXPECT_EQ(list[1].id, c);
    const auto& n = list[0].notification;
    const auto expected = Morning("race_morning");
    EXPECT_EQ(list[0].channelId, "channel_id");
    EXPECT_EQ(n.title, expected.title);
    EXPECT_EQ(n.text, expected.text);
    EXPECT_EQ(n.fireTime.Ticks(), expected.fireTime.Ticks());
    EXPECT_EQ(n.fireTime.Kind(), rt::DateTimeKind::Local);
    EXPECT_EQ(n.smallIcon, "icon_0");
    EXPECT_EQ(n.largeIcon, "icon_1");
    EXPECT_EQ(n.intentData, "race_morning");
    ASSERT_TRUE(n.color.has_value());
    EXPECT_EQ(*n.color, (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(n.style, NotificationStyle::BigTextStyle);
    EXPECT_EQ(list[1].notification.intentData, "");

    // The id counter is saved as well, so after the restart the next id is still above the highest
    // one given out.
    EXPECT_GT(LocalNotifications::SendNotification(Morning("x"), "channel_id"), c);  // ids are not reused
    LocalNotifications::CancelAllNotifications();
    LocalNotifications::Reload();
    EXPECT_TRUE(LocalNotifications::ScheduledNotifications().empty());
    // Cancelling clears the notifications and leaves the channel registered.
    EXPECT_EQ(LocalNotifications::GetChannels().size(), 1u);
}

TEST_F(NotificationsTest, UnknownChannelIsRefused) {
    EXPECT_THROW(LocalNotifications::SendNotification(Morning("x"), "other"), std::invalid_argument);
    LocalNotifications::DeleteChannel("channel_id");
    EXPECT_THROW(LocalNotifications::SendNotification(Morning("x"), "channel_id"), std::invalid_argument);
    EXPECT_TRUE(LocalNotifications::ScheduledNotifications().empty());
}

TEST_F(NotificationsTest, AnUnreadableFileIsReportedAndSetAside) {
    LocalNotifications::SendNotification(Morning("x"), "channel_id");
    // The three cases are broken JSON, valid JSON without the expected content, and an empty file.
    for (const char* bad : {"{not json", "{\"nextId\":1}", ""}) {
        SCOPED_TRACE(bad);
        LogCapture log;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Reload reads it.
        std::ofstream(LocalNotifications::FilePath(), std::ios::trunc) << bad;
        LocalNotifications::Reload();
        EXPECT_TRUE(LocalNotifications::ScheduledNotifications().empty());
        EXPECT_TRUE(log.Contains("could not be read"));
        // The "?" tells a missing copy from an empty one, which matters for the last case. Each
        // round replaces the copy of the round before.
        EXPECT_EQ(AtomicFile::Read(LocalNotifications::FilePath() + ".corrupt").value_or("?"), bad);
    }
    LocalNotifications::RegisterChannel(channel_);  // works on from empty
    // Starting from empty also starts the ids again at 1.
    EXPECT_EQ(LocalNotifications::SendNotification(Morning("y"), "channel_id"), 1);
}

TEST_F(NotificationsTest, TheLaunchingNotificationIsSetByTheHost) {
    EXPECT_FALSE(LocalNotifications::GetLastNotificationIntent().has_value());
    // Id 7 was never scheduled: the host's value is kept apart from the list and handed back as
    // given.
    LocalNotifications::SetLastNotificationIntent(ScheduledNotification{7, "channel_id", Morning("race_morning")});
    auto intent = LocalNotifications::GetLastNotificationIntent();
    ASSERT_TRUE(intent.has_value());
    EXPECT_EQ(intent->id, 7);
    EXPECT_EQ(intent->notification.intentData, "race_morning");
}

}  // namespace
