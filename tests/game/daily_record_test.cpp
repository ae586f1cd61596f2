/*
 * Checks how a daily race turns finish times into scores, points, reward tiers and saved progress,
 * by calling the race directly with no scene around it. The fixture builds races over fake shop
 * items whose ownership each test chooses, because owned items change the tiers and coins a race
 * starts with. Calls on a race change its state, so the order of tries inside a test decides the
 * values expected later. Days are plain indexes passed to Init or SetDay, and a new index resets
 * the day's progress. The last test reads the game's own race resources instead.
 */
#include <memory>
#include <string>
#include <vector>

#include "clock_fixture.h"
#include "fakes/shop_fakes.h"
#include "game/daily/daily_race.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"

namespace gametests {
namespace {

using Quorim::DailyRace;

class DailyRecordTest : public ClockTest {
protected:
    // A fixed seed makes the random draws inside the score bands repeat from run to run.
    DailyRecordTest() { engine::Random::InitState(7); }

    // Builds a race whose ShopItems follow the order of the owned flags. Races made with the
    // default id share one set of saved keys, so a test that needs separate progress passes its
    // own id.
    std::shared_ptr<DailyRace> NewRace(std::vector<bool> owned = {false, false, false}, std::string id = "0") {
        auto race = engine::ScriptableObject::CreateInstance<DailyRace>();
        race->Id = std::move(id);
        for (bool o : owned) {
            items_.push_back(std::make_unique<gamefakes::FakeShopItem>("item", "Skins"));
            items_.back()->unlocked = o;
            // The race gets a raw pointer. Each item sits behind its own unique_ptr, so the
            // pointer stays valid when items_ grows for a later race.
            race->ShopItems.push_back(items_.back().get());
        }
        return race;
    }
    std::vector<std::unique_ptr<gamefakes::FakeShopItem>> items_;  // every race's items, alive for the test
};

TEST_F(DailyRecordTest, TruePercentageFollowsTheRewardTimes) {
    StartStore();
    auto race = NewRace();  // reward times 20, 25, 30, 40
    struct Case {
        float time, expected;
    };
    // The reward times carry the scores 99, 90, 75 and 50, with straight lines between them. For
    // example, 35 lies halfway between 30 and 40 and gives 62.5, and 27.5 gives 82.5. Past 40 the
    // score falls to 0 at 80 and stays there, so 60 gives 25.
    const Case cases[] = {{40, 50},   {30, 75},   {25, 90},     {35, 62.5f}, {27.5f, 82.5f},
                          {22.5f, 94.5f}, {60, 25}, {80, 0},    {200, 0}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(race->GetTruePourcentWithTime(c.time), c.expected) << c.time;
    // The top band: a draw of at least 99, within its bounds.
    race->PlayerBestTime = 10;
    // Both times are slower than the best time of 10 set above. Only a range can be checked, since
    // the score is drawn at random.
    for (float p : {race->GetTruePourcentWithTime(20), race->GetTruePourcentWithTime(15)}) {
        EXPECT_GE(p, 99.0f);
        EXPECT_LE(p, 99.72f);
    }
    race->PlayerBestTime = DailyRace::UNSET_BEST_TIME;
    // With no best time set, the same band reaches a little higher, up to 99.88.
    const float best = race->GetTruePourcentWithTime(12);
    EXPECT_GE(best, 99.0f);
    EXPECT_LE(best, 99.88f);
}

// Each row is one day played from a fresh Init, with its tries fed in order. A slow first try
// shows at least 75 although its true score is lower: 35 is truly worth 62.5.
TEST_F(DailyRecordTest, DisplayedScoreSteersTheFirstTriesIntoTheirBands) {
    struct Try {
        float time;
        bool withNerf;
        float lo, hi;  // the displayed score's band
    };
    struct Day {
        const char* name;
        std::vector<Try> tries;
    };
    const Day days[] = {
        {"slow first try", {{35, true, 75, 78.4f}}},
        {"middle first try keeps its true score", {{25, true, 90, 90}}},
        {"fast first try", {{15, true, 96, 98.8f}}},
        {"faster but slow second try", {{36, true, 75, 78.4f}, {32, true, 75, 77.8f}}},
        {"fast second try", {{26, true, 87, 87}, {19, false, 95, 98.8f}}},
        {"later best try rises from the best score", {{35, true, 75, 78.4f}, {33, true, 75, 77.8f}, {21, true, 75, 99.88f}}},
    };
    StartStore();
    for (const Day& day : days) {
        SCOPED_TRACE(day.name);
        auto race = NewRace();
        race->Init(0);
        float best = 0;
        for (const Try& t : day.tries) {
            // This call also counts the try and updates the last and best scores, so it must run
            // exactly once per row entry.
            const float p = race->GetPourcentWithTime(t.time, t.withNerf);
            EXPECT_GE(p, t.lo);
            EXPECT_LE(p, t.hi);
            best = std::max(best, p);
            EXPECT_EQ(race->PlayerLastPourcent, p);
            EXPECT_EQ(race->PlayerBestScore, best);
        }
        EXPECT_EQ(race->CurrentNbTry, static_cast<int>(day.tries.size()));
    }
}

TEST_F(DailyRecordTest, BestTimeStartsUnsetEachDaySoTheBestTimeBandsApply) {
    StartStore();
    auto race = NewRace();
    race->Init(0);
    EXPECT_EQ(race->PlayerBestTime, DailyRace::UNSET_BEST_TIME);
    race->GetPourcentWithTime(26, true);
    EXPECT_EQ(race->PlayerBestTime, 26.0f);
    race->GetPourcentWithTime(28, true);
    // A slower try leaves the best time alone.
    EXPECT_EQ(race->PlayerBestTime, 26.0f);
    // The help: fast tries lose one second per earlier try (at most five).
    race->GetPourcentWithTime(19, true);
    // Two tries came before this one, so 19 counts as 19 - 2 = 17, and that helped time is what
    // becomes the best.
    EXPECT_EQ(race->PlayerBestTime, 17.0f);
    race->Init(1);
    EXPECT_EQ(race->PlayerBestTime, DailyRace::UNSET_BEST_TIME);
    // The log shows both scores with two decimals.
    log_.Clear();
    // Init has started a new day, so this is a first try again. A time of 25 is truly worth 90 and
    // is shown unchanged, which makes both logged scores equal.
    race->GetPourcentWithTime(25, true);
    EXPECT_TRUE(log_.Contains("True pourcent : 90.00"));
    EXPECT_TRUE(log_.Contains("Fake pourcent : 90.00"));
}

TEST_F(DailyRecordTest, ScoresAndPointsGiveTheThreeTiers) {
    struct Case {
        float value;
        int byScore, byPoint;
    };
    // Values sit on and just below each threshold: 75, 90 and 99 for scores, 300, 700 and 2000 for
    // points. Reaching a threshold exactly already earns its tier.
    const Case cases[] = {{0, 0, 0},      {74.99f, 0, 0}, {75, 1, 0},    {89.9f, 1, 0},   {90, 2, 0},
                          {98.99f, 2, 0}, {99, 3, 0},     {299, 3, 0},   {300, 3, 1},     {699, 3, 1},
                          {700, 3, 2},    {1999, 3, 2},   {2000, 3, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(DailyRace::GetNbRewardByPourcent(c.value), c.byScore) << c.value;
        EXPECT_EQ(DailyRace::GetNbRewardByPoint(c.value), c.byPoint) << c.value;
    }
    StartStore();
    auto race = NewRace();
    struct Points {
        float score;
        int points, total;
    };
    // Points add up over the tries, 200 + 300 + 400 = 900, but the total stops at 2000: the 2000
    // points of the fourth try do not make 2900, and the last 200 add nothing.
    const Points tries[] = {{50, 200, 200}, {75, 300, 500}, {90, 400, 900}, {99.5f, 2000, 2000}, {10, 200, 2000}};
    for (const Points& t : tries) {
        EXPECT_EQ(race->GetPointByPourcent(t.score), t.points);
        EXPECT_EQ(race->PlayerPoint, t.total);
    }
}

TEST_F(DailyRecordTest, TiersReachedAgainByAWeakerTryDoNotPayAgain) {
    StartStore();
    auto race = NewRace();
    race->Init(0);
    struct Step {
        int reached, paid, tiers;
    };
    // The return value counts only tiers above the highest one reached so far: going from 2 to 3
    // pays 1, and falling back to 1 pays 0. A request for 7 is held at 3, which was already paid.
    const Step steps[] = {{2, 2, 2}, {1, 0, 2}, {2, 0, 2}, {3, 1, 3}, {0, 0, 3}, {7, 0, 3}};
    for (const Step& s : steps) {
        EXPECT_EQ(race->SetNbReward(s.reached), s.paid) << s.reached;
        EXPECT_EQ(race->NbRewardGet, s.tiers);
        EXPECT_EQ(race->NbSkinGet, s.tiers);
    }
}

TEST_F(DailyRecordTest, ProgressIsSavedPerRaceAndResetOnAnotherDay) {
    StartStore();
    auto race = NewRace({true, false, true}, "3");
    race->Init(5);
    // A new day: no tiers yet, and the two items owned are handed out as coins.
    EXPECT_EQ(race->NbRewardGet, 0);
    EXPECT_EQ(race->NbSkinGet, 2);
    EXPECT_EQ(race->NbCoinsReward, 2);
    race->GetPourcentWithTime(26, true);
    race->GetPointByPourcent(80);
    // A score with three decimals shows what survives the save.
    race->PlayerBestScore = 87.456f;
    race->SetNbReward(1);
    race->SetCanPlay(false);
    race->Save();
    EXPECT_EQ(store_->GetBool("SaveDailyRaceCanPlay3", true), false);
    const std::string text = store_->GetStringFromFile("SaveDailyRaceArray3");
    EXPECT_NE(text.find("\"DayIndex\",\"CurrentNbTry\",\"PlayerPoint\",\"PlayerBestScore\",\"NbRewardGet\",\"NbSkinGet\","
                        "\"NbCoinsReward\""),
              std::string::npos)
        << text;
    race->CheckSave();
    // The score is kept as whole hundredths with the rest cut off: 87.456 becomes 8745 and loads
    // as 87.45.
    EXPECT_TRUE(log_.Contains("Save : PlayerBestScore Value: 8745"));

    // Same day after a restart: the progress comes back.
    RestartStore();
    auto again = NewRace({true, false, true}, "3");
    again->Init(5);
    EXPECT_FLOAT_EQ(again->PlayerBestScore, 87.45f);
    EXPECT_EQ(again->CurrentNbTry, 1);
    EXPECT_EQ(again->PlayerPoint, 300);
    EXPECT_EQ(again->NbRewardGet, 1);
    EXPECT_FALSE(again->CanPlay);
    EXPECT_EQ(again->PlayerLastTime, 0.0f);

    // Another day: a fresh start, and coins stand for every item owned by then.
    auto allOwned = NewRace({true, true, true}, "3");
    allOwned->Init(6);
    EXPECT_EQ(allOwned->DayIndex, 6);
    EXPECT_EQ(allOwned->CurrentNbTry, 0);
    EXPECT_EQ(allOwned->PlayerPoint, 0);
    EXPECT_TRUE(allOwned->CanPlay);
    EXPECT_EQ(allOwned->NbSkinGet, 3);
    EXPECT_EQ(allOwned->NbCoinsReward, 3);
    // Another race keeps its own keys.
    auto other = NewRace({false, false, false}, "4");
    other->Init(5);
    EXPECT_EQ(other->CurrentNbTry, 0);
}

TEST_F(DailyRecordTest, OwnedItemsRaiseTheTiersOfTheStoredDayInOrder) {
    struct Case {
        std::vector<bool> owned;
        int tiers;
    };
    // Tiers count owned items from the first one until a gap. In the last case the first item is
    // missing, so the two owned after it give 0.
    const Case cases[] = {{{false, false, false}, 0}, {{true, false, false}, 1}, {{true, true, false}, 2},
                          {{true, true, true}, 3},    {{false, true, true}, 0}};
    StartStore();
    auto stored = NewRace();
    stored->Init(0);
    // Without this stored day, Init would see a new day and turn owned items into coins instead of
    // tiers.
    stored->QuickSave();  // day 0 stored for race "0", no tiers
    for (const Case& c : cases) {
        auto race = NewRace(c.owned);
        race->Init(0);
        EXPECT_EQ(race->NbRewardGet, c.tiers);
    }
}

TEST_F(DailyRecordTest, OneRacePerCalendarDayAndADayChangeAdvancesItOnce) {
    // 23:59:00 local on the first start.
    SetDeviceUtc(DateTime(2026, 3, 10).Add(TimeSpan(21, 59, 0)));
    Clock& clock = Start();
    auto race = NewRace();
    race->Init(clock.GetDayIndex());
    // A played and closed race makes the reset after midnight visible.
    race->GetPourcentWithTime(30, true);
    race->SetCanPlay(false);
    race->Save();
    int dayChanges = 0;
    for (int second = 0; second < 120; ++second) {
        time_.Advance(1);
        // SetDay reports true only when the index differs from the race's day, so polling it every
        // second counts midnight once.
        if (race->SetDay(clock.GetDayIndex())) ++dayChanges;
    }
    EXPECT_EQ(dayChanges, 1);
    EXPECT_EQ(race->DayIndex, 1);
    EXPECT_TRUE(race->CanPlay);
    EXPECT_EQ(race->CurrentNbTry, 0);

    // A skipped day advances the race once, and the live day does not move back.
    const DateTime liveDay = clock.GetLiveDay();
    clock.SkipDay();
    EXPECT_TRUE(race->SetDay(clock.GetDayIndex()));
    EXPECT_EQ(race->DayIndex, 2);
    for (int second = 0; second < 60; ++second) {
        time_.Advance(1);
        EXPECT_FALSE(race->SetDay(clock.GetDayIndex()));
        EXPECT_EQ(clock.GetLiveDay(), liveDay);
    }
}

TEST_F(DailyRecordTest, TheGameHoldsFiveDailyRacesInItsResources) {
    // Tests run in the source folder, where the game's resources are.
    const std::string previousRoot = engine::Resources::Root();
    engine::Resources::SetRoot("resources");
    std::vector<Quorim::TownType> towns;
    for (int i = 0; i < 5; ++i) {
        auto* race = engine::Resources::Load<DailyRace>("Game/DailyRaces/DailyRace" + std::to_string(i));
        ASSERT_NE(race, nullptr) << engine::Resources::LastError();
        EXPECT_EQ(race->Id, std::to_string(i));
        // A shorter time earns more, so the reward times must rise strictly.
        EXPECT_LT(race->BestRewardTime, race->SecondRewardTime);
        EXPECT_LT(race->SecondRewardTime, race->ThirdRewardTime);
        EXPECT_LT(race->ThirdRewardTime, race->FourthRewardTime);
        EXPECT_EQ(race->ShopItemIds.size(), 3u);
        towns.push_back(race->TownType);
    }
    EXPECT_EQ(towns, (std::vector<Quorim::TownType>{Quorim::TownType::NewYork, Quorim::TownType::Paris,
                                                     Quorim::TownType::Tokyo, Quorim::TownType::Rio,
                                                     Quorim::TownType::Shanghai}));
    engine::Resources::UnloadAll();
    engine::Resources::SetRoot(previousRoot);
}

}  // namespace
}  // namespace gametests
