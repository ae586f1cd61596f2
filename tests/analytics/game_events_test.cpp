// Navigation and arcade-game events, timed in play time.
#include <gtest/gtest.h>

#include "analytics/game_events/arcade_game_events_service.h"
#include "analytics/game_events/navigation_events_service.h"
#include "analytics/session/session_tracker_service.h"
#include "analytics_fixture.h"
#include "data/game_timer/game_timer_service.h"

namespace Quorim::Analytics::Tests {
namespace {

// Drives the navigation and arcade services against the hub, a session tracker and a play timer,
// and checks the events that reach events_. The constructor starts the hub first, because the
// tracker and both services take a pointer to it, and the timer before the tracker that uses it.
// Tests move time with time_.Advance, so expected durations are exact numbers.
class GameEventsTest : public AnalyticsTest {
protected:
    GameEventsTest() {
        // The history is reached through a static Instance, so it is reset here and in the
        // destructor; a level cleared in one test would otherwise change last_cleared in the next.
        GameModesHistory::ResetForTests();
        StartOpenHub();
        timer_.AsyncInit();
        tracker_.UseDependencies({hub_.get(), nullptr, store_.get(), nullptr, &timer_});
        tracker_.AsyncInit();
        nav_.UseDependencies(hub_.get(), &tracker_);
        nav_.AsyncInit();
        arcade_.UseDependencies(hub_.get(), &tracker_, store_.get());
        arcade_.AsyncInit();
        // Work queued by the starts runs before the list is emptied, so a test counts just its own
        // events.
        time_.Pump();
        events_.clear();
    }
    ~GameEventsTest() override {
        // hub_ belongs to the base fixture and would otherwise outlive the services below, since
        // members of the derived class are destroyed first.
        hub_.reset();
        GameModesHistory::ResetForTests();
    }
    // Searches from the back, so the newest event with the key wins. A miss marks the test as
    // failed without stopping it, and the static record keeps the returned reference valid.
    const UserEvent& Last(const std::string& key) {
        for (auto it = events_.rbegin(); it != events_.rend(); ++it)
            if ((*it)->Key == key) return **it;
        ADD_FAILURE() << "no " << key;
        static UserEvent none;
        return none;
    }

    GameTimer::GameTimerService timer_;
    SessionTrackerService tracker_;
    NavigationEventsService nav_;
    ArcadeGameEventsService arcade_;
};

TEST_F(GameEventsTest, MenusAreTimedAndCarriedByLaterEvents) {
    nav_.OpenMenu("shop");
    EXPECT_EQ(Param(Last("open_menu"), "menu"), "shop");
    time_.Advance(12);
    // Opening a second menu closes the first: close_menu for "shop" comes before open_menu for
    // "chest", with the 12 seconds as both value and "time".
    nav_.OpenMenu("chest", Params({{"from", "home"}}).get());
    ASSERT_EQ(EventNames(), (std::vector<std::string>{"open_menu", "close_menu", "open_menu"}));
    const UserEvent& closed = *events_[1];
    EXPECT_EQ(closed.EventValue, 12);
    EXPECT_EQ(Param(closed, "time"), "12");
    EXPECT_EQ(Param(closed, "item_id"), "shop");
    EXPECT_EQ(Param(*events_[2], "from"), "home");
    // This event goes straight to the hub, so its "menu" can come only from a context setter that
    // follows the open menu.
    hub_->SendEvent("later");
    EXPECT_EQ(Param(Last("later"), "menu"), "chest");
}

TEST_F(GameEventsTest, PopupsAreTimedFromWhenShown) {
    nav_.ClosePopup("rate", "home");
    EXPECT_EQ(Param(Last("close_popup"), "time"), "-1");
    nav_.ShowPopup("rate", "home");
    time_.Advance(30);
    nav_.ClosePopup("rate", "home");
    EXPECT_EQ(Param(Last("close_popup"), "time"), "30");
    EXPECT_EQ(Param(Last("close_popup"), "location"), "home");
    // The first close used up the recorded show, so a second close has no start time and reports
    // -1 again.
    nav_.ClosePopup("rate", "home");
    EXPECT_EQ(Param(Last("close_popup"), "time"), "-1");
}

TEST_F(GameEventsTest, GamesReportTheBestClearedLevelAndKeepIt) {
    EXPECT_EQ(Param(events_.empty() ? UserEvent() : *events_.back(), "mode"), "<absent>");
    const std::string skin = "tiger";
    arcade_.StartGame("classic", 3, &skin);
    const UserEvent& start = Last("start_game");
    EXPECT_EQ(Keys(start.Parameters).front(), "skin_name");
    EXPECT_EQ(Param(start, "skin_name"), "tiger");
    EXPECT_EQ(Param(start, "last_cleared"), "-1");
    time_.Advance(20);
    const std::string place = "2";
    // The event's "score" is the second argument, 3; its mode and level come from the StartGame
    // call.
    arcade_.EndGame(COMPLETION_STATUS::COMPLETE, 3, &place, 100, Params({{"score", 99}, {"extra", 1}}).get());
    const UserEvent& end = Last("end_game");
    EXPECT_EQ(Keys(end.Parameters)[0], "score");
    EXPECT_EQ(Param(end, "score"), "3");  // a custom "score" does not replace the service's
    EXPECT_EQ(Param(end, "status"), "COMPLETE");
    EXPECT_EQ(Param(end, "death_item"), "2");
    EXPECT_EQ(Param(end, "time"), "20");
    // The report carries the best level from before this win, still -1; the win is in the history
    // by the time it is asked below, which answers 3.
    EXPECT_EQ(Param(end, "last_cleared"), "-1");
    EXPECT_EQ(Param(end, "extra"), "1");
    EXPECT_EQ(Param(end, "mode"), "classic");
    EXPECT_EQ(Param(end, "level"), "3");
    EXPECT_EQ(GameModesHistory::Instance(store_.get()).StartGame("classic"), 3);

    arcade_.StartGame("classic", 4);
    EXPECT_EQ(Param(Last("start_game"), "skin_name"), "NONE");
    EXPECT_EQ(Param(Last("start_game"), "last_cleared"), "3");
    arcade_.EndGameFailed(nullptr, 40);
    EXPECT_EQ(Param(Last("end_game"), "last_cleared"), "3");
    EXPECT_EQ(Param(Last("end_game"), "status"), "FAIL");
    EXPECT_EQ(Param(Last("end_game"), "death_item"), "NONE");

    arcade_.StartGame("dailyrace", 0);
    arcade_.EndGameFailed(nullptr, 10);  // a lost game in a new mode records nothing
    EXPECT_EQ(Param(Last("end_game"), "last_cleared"), "-1");
    EXPECT_EQ(Param(Last("end_game"), "level"), "0");
    // Only "classic" is listed: the lost "dailyrace" game added no entry.
    EXPECT_EQ(GameModesHistory::Instance(store_.get()).Modes().size(), 1u);
    EXPECT_NE(StoredText(GameModesHistory::KEY).find("{\"name\":\"classic\",\"lastCleared\":3}"), std::string::npos);
}

}  // namespace
}  // namespace Quorim::Analytics::Tests
