/*
 * Checks small rules of the ad and notification types: which statuses count as success, who owns
 * an ad's context, and how schedulers build the list of notifications.
 */
#include <string>
#include <vector>

#include "game_fixture.h"

namespace gametests {
namespace {

using Quorim::AD_STATUS;

TEST(AdsTypesTest, OddStatusesAreSuccesses) {
    const std::pair<AD_STATUS, bool> cases[] = {{AD_STATUS::SUCCESS, true},
                                                {AD_STATUS::FAILURE_DEFINITE, false},
                                                {AD_STATUS::SUCCESS_REWARD, true},
                                                {AD_STATUS::FAILURE_RETRYABLE, false}};
    // Both failures count alike, whether final or open to a retry, and a success needs no reward
    // to count.
    for (const auto& [status, success] : cases) EXPECT_EQ(Quorim::IsSuccessOrReward(status), success);
}

TEST(AdsTypesTest, AdDataKeepsItsOwnCopyOfTheContext) {
    Quorim::AdContext context;
    context["screen"] = rt::Value(std::string("end"));
    Quorim::AdData data("FreeSkin", Quorim::AD_TYPE::REWARDED, Quorim::ACTION::DISPLAY, "funnel", &context, true);
    // Added after construction: if the context were shared, the caller's map would grow to 2
    // entries as well.
    data.context["extra"] = rt::Value(1);
    EXPECT_EQ(context.size(), 1u);
    EXPECT_EQ(data.context.size(), 2u);
    EXPECT_EQ(data.location, "FreeSkin");
    EXPECT_TRUE(data.forceShouldDisplay);
    // A null context is allowed and gives an empty map.
    EXPECT_TRUE(Quorim::AdData("x", Quorim::AD_TYPE::BANNER, Quorim::ACTION::LOAD, "", nullptr, false).context.empty());
}

TEST(NotificationsTest, SchedulersFillTheListInTheOrderAdded) {
    gamefakes::FakeLocalNotificationsService service;
    const rt::DateTime at(2026, 12, 27, 9, 0, 0);
    service.AddNotificationScheduler([&](std::vector<Quorim::Notif>& list) { list.emplace_back(at, "Morning", "Race!", "m"); });
    service.AddNotificationScheduler([&](std::vector<Quorim::Notif>& list) { list.emplace_back(at, "Evening", "Last call", "e"); });
    // The schedulers run here, not when added, so what they capture by reference must still be
    // alive at this call.
    const auto list = service.Schedule();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].title, "Morning");
    EXPECT_EQ(list[1].callbackData, "e");
    EXPECT_TRUE(list[0].smallIcon.empty() && list[0].largeIcon.empty());
    EXPECT_EQ(list[0].color, engine::Color(0, 0, 0, 1));
}

}  // namespace
}  // namespace gametests
