// The daily race controller: the race of the day, the try and its scoring, rewards, the retry,
// the skip, the progress bar and the change of day.
#include <cmath>

#include "daily_fixture.h"

namespace gametests {
namespace {

using Quorim::GameController;

// Shared helpers for the daily tests. They go through daily_ or the wallet on each call, so after
// a skip, a day change or a restart they see the new race and section and not the old ones.
class DailyControllerTest : public DailyTest {
  protected:
    // Dereferences the current race, so one must exist. Don't hold the reference over a change of
    // day: it goes on naming the earlier race.
    DailyRace& Race() { return *daily_->GetCurrentDailyRace(); }
    engine::GameObject* Section() {
        Quorim::PatternBehaviour* section = daily_->GetDailyPatternBehaviour();
        return section ? section->gameObject() : nullptr;
    }
    int Coins() { return wallet_->GetCurrentCoins(); }
    bool Enabled(const std::vector<engine::Image*>& marks, int i) { return marks[i]->enabled(); }
    int EnabledCount(const std::vector<engine::Image*>& marks) {
        int n = 0;
        for (auto* m : marks) n += m->enabled() ? 1 : 0;
        return n;
    }
};

// ---- The race of the day ----

TEST_F(DailyControllerTest, BeforeTheClockNothingIsPlacedAndTheButtonsWait) {
    MakeRaces(5);
    BuildScene(/*stage*/ 4);
    // Frames alone must not make the controller ready; that takes the clock.
    Frames(5);
    EXPECT_FALSE(daily_->IsReady());
    EXPECT_EQ(w_.remaining->text, "-:-:-");
    EXPECT_FALSE(w_.dailyButton->interactable);
    EXPECT_FALSE(w_.shopButton->interactable);
    EXPECT_EQ(daily_->GetCurrentDailyRace(), races_[0].get());  // shown until the clock answers
    EXPECT_EQ(daily_->GetDailyPatternBehaviour(), nullptr);

    StartClockOnly();
    Frames(2);
    ASSERT_TRUE(daily_->IsReady());
    EXPECT_TRUE(w_.dailyButton->interactable);
    EXPECT_TRUE(w_.shopButton->interactable);
    // Device at 14:00 local: ten hours to midnight.
    EXPECT_EQ(w_.remaining->text, "10:00:00");
    ASSERT_NE(Section(), nullptr);
    EXPECT_EQ(Section()->transform()->parent(), dailyParent_);
    EXPECT_FLOAT_EQ(Section()->transform()->localPosition().z, 40);
    EXPECT_FLOAT_EQ(Section()->transform()->localPosition().x, 0);
}

// A banner or a popup can enter the daily mode before the clock has answered, and a try started
// then must not write the race's not-yet-loaded progress over the stored one.
TEST_F(DailyControllerTest, ATryBeforeTheClockKeepsTheStoredProgress) {
    MakeRaces(1);
    StartAll(4, /*withPoint*/ true, 0);
    Try(22.5f);  // 400 points, one tier
    daily_->FinishRace();
    ASSERT_EQ(Race().PlayerPoint, 400);

    // The same day, a new process whose clock is slow to answer.
    RestartStore();
    clock_ = std::make_shared<Clock>();  // a new process: no time known yet
    // isInit is static, so building a new Clock has to leave it false; otherwise the scene below
    // would start ready and the early try would not be tested.
    ASSERT_FALSE(Clock::isInit());
    // Drops the race objects that still hold 400 points in memory, so the values checked at the
    // end can only come from the store.
    races_.clear();
    MakeRaces(1);
    BuildScene(4, true, -1);
    Frames(2);
    ASSERT_FALSE(daily_->IsReady());
    daily_->ClickOnDailyRaces();
    // The early try: it starts before the stored progress is loaded and is never finished, so the
    // try count stays at the 1 already saved.
    game_->LaunchGame();
    Frames(2);
    StartClockOnly();
    Frames(2);
    ASSERT_TRUE(daily_->IsReady());
    EXPECT_EQ(Race().PlayerPoint, 400);
    EXPECT_EQ(Race().NbRewardGet, 1);
    EXPECT_EQ(Race().CurrentNbTry, 1);
}

// StartAll has the clock running, and the shop button is live, so it is the stage that holds the
// daily button back: 3 is too low, while 4 opens it elsewhere.
TEST_F(DailyControllerTest, TheDailyButtonOpensAfterStageThree) {
    MakeRaces(1);
    StartAll(/*stage*/ 3);
    EXPECT_FALSE(w_.dailyButton->interactable);
    EXPECT_TRUE(w_.shopButton->interactable);
}

TEST_F(DailyControllerTest, OneRacePerDayIndex) {
    MakeRaces(5);
    StartAll();
    EXPECT_EQ(daily_->GetCurrentDailyRaceIndex(), 0);  // first day of play
    struct Case {
        int day, race;
    };
    // Positive days wrap around the five races: 7 gives 2, 5 gives 0, 12 gives 2. A negative day
    // gives race 0, where a bare C++ remainder would give -3. Neighbouring rows differ in race, so
    // each one needs a new section.
    for (const Case c : {Case{7, 2}, Case{-3, 0}, Case{4, 4}, Case{5, 0}, Case{12, 2}, Case{1, 1}}) {
        SCOPED_TRACE("day " + std::to_string(c.day));
        engine::GameObject* before = Section();
        daily_->ChangeInRunTimeNewDailyRace(c.day);
        EXPECT_EQ(daily_->GetCurrentDailyRaceIndex(), c.race);
        EXPECT_EQ(daily_->GetCurrentDailyRace(), races_[c.race].get());
        // The race keeps the day it was placed for, unwrapped: 12 stays 12 though the race is
        // number 2.
        EXPECT_EQ(Race().DayIndex, c.day);
        Frame();
        ASSERT_NE(Section(), nullptr);
        EXPECT_NE(Section(), before);
        EXPECT_EQ(dailyParent_->childCount(), 1) << "the previous section is gone";
    }
}

TEST_F(DailyControllerTest, ASingleRaceIsRacedEveryDay) {
    MakeRaces(1);
    StartAll();
    // With one race each of these days leads to race 0; the rows make sure that negative and large
    // days still place a section.
    for (int day : {0, 3, -1, 100}) {
        daily_->ChangeInRunTimeNewDailyRace(day);
        EXPECT_EQ(daily_->GetCurrentDailyRaceIndex(), 0);
        EXPECT_NE(daily_->GetDailyPatternBehaviour(), nullptr);
    }
}

TEST_F(DailyControllerTest, TheGamesFiveRacesPlaceTheirOwnSections) {
    engine::Resources::SetRoot("resources");  // the game's own data; the bench puts its root back
    const TownType towns[] = {TownType::NewYork, TownType::Paris, TownType::Tokyo, TownType::Rio,
                              TownType::Shanghai};
    for (int i = 0; i < 5; ++i) {
        auto race = std::dynamic_pointer_cast<DailyRace>(engine::Resources::Load(
            "Game/DailyRaces/DailyRace" + std::to_string(i), rt::TypeOf<DailyRace>()));
        ASSERT_NE(race, nullptr) << i;
        races_.push_back(race);
    }
    StartAll();
    for (int day = 0; day < 5; ++day) {
        SCOPED_TRACE(day);
        daily_->ChangeInRunTimeNewDailyRace(day);
        EXPECT_EQ(Race().TownType, towns[day]);
        Quorim::PatternBehaviour* section = daily_->GetDailyPatternBehaviour();
        ASSERT_NE(section, nullptr) << Race().Pattern;
        EXPECT_GT(section->GetEndPointPosition().z, spawn_->position().z) << "the finish lies ahead";
        EXPECT_FALSE(section->GetPlayerSpawnTransform().empty());
    }
}

TEST_F(DailyControllerTest, ASecondStartUpPlacesTheRaceOnceMore) {
    MakeRaces(2);
    StartAll();
    // Running Init again on a live scene must replace the section, not add a second one under the
    // same parent.
    daily_->Init();
    Frames(2);
    ASSERT_TRUE(daily_->IsReady());
    EXPECT_EQ(daily_->GetCurrentDailyRaceIndex(), 0);
    Frame();
    EXPECT_EQ(dailyParent_->childCount(), 1);
    EXPECT_EQ(w_.remaining->text, "10:00:00");
}

TEST_F(DailyControllerTest, TheCityFlagComesFromTheTownAndUnknownTownsShowNone) {
    struct Case {
        TownType town;
        int flag;  // -1: none
    };
    // Default, Rewarded and Premium have no flag and give null, so callers must accept a missing
    // sprite.
    for (const Case c :
         {Case{TownType::NewYork, 0}, Case{TownType::Tokyo, 2}, Case{TownType::Shanghai, 4},
          Case{TownType::Default, -1}, Case{TownType::Rewarded, -1}, Case{TownType::Premium, -1}}) {
        SCOPED_TRACE(static_cast<int>(c.town));
        EXPECT_EQ(DailyRaceController::TownSprite(flags_, static_cast<int>(c.town)),
                  c.flag < 0 ? nullptr : flags_[c.flag]);
    }
    // In the scene: a race of a town without a flag is placed and shows no flag.
    races_ = {MakeRace("0", TownType::Default), MakeRace("1", TownType::Tokyo)};
    StartAll();
    EXPECT_EQ(w_.flag->sprite, nullptr);
    EXPECT_EQ(w_.flagInGame->sprite, nullptr);
    EXPECT_EQ(daily_->GetCurrentLogo(), nullptr);
    EXPECT_NE(daily_->GetDailyPatternBehaviour(), nullptr);
    daily_->ChangeInRunTimeNewDailyRace(1);
    EXPECT_EQ(w_.flag->sprite, flags_[2]);
    EXPECT_EQ(w_.flagInGame->sprite, flagsInGame_[2]);
    EXPECT_EQ(daily_->GetCurrentLogo(), logos_[2]);
}

TEST_F(DailyControllerTest, InitHandsTheChestRoomItsCoinAmounts) {
    MakeRaces(1);
    StartAll(4, /*withPoint*/ true);
    EXPECT_EQ(chestRoom_.coinAmounts, (std::vector<int>{250, 40, 40, 20, 20, 15, 15, 10, 10}));
    // The percent variant gives larger middle amounts.
    Quorim::MyABTestController::Instance()->_withPoint = false;
    // The variant flag is read during Init, so changing it on a running scene takes effect here.
    // The pairs of 40 and 20 become 50 and 25; the first and the small amounts stay.
    daily_->Init();
    EXPECT_FALSE(daily_->WithPoint());
    EXPECT_EQ(chestRoom_.coinAmounts, (std::vector<int>{250, 50, 50, 25, 25, 15, 15, 10, 10}));
}

// ---- Retry and skip ----

struct RetryCase {
    int coins, price;
    bool bought;
};

class DailyRetryTest : public DailyControllerTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(DailyRetryTest, TheRetryCostsTheWalletsDailyPriceAndIsSavedAtOnce) {
    const RetryCase& c = GetParam();
    MakeRaces(1);
    StartAll(4, true, c.coins);
    // A price other than 500 shows that the cost is read from the wallet: 600 coins at 300 leave
    // 300.
    wallet_->_dailyTryPrice = c.price;

    // A daily try starts: it is used up, and stored so.
    daily_->ClickOnDailyRaces();
    ASSERT_TRUE(game_->IsDailyModeActive());
    game_->LaunchGame();
    EXPECT_FALSE(daily_->CanRace());
    // The default of true would show up if the key had never been written.
    EXPECT_FALSE(store_->GetBool(Race().CanPlayKey(), true));

    game_->BuyDailyChance();
    EXPECT_EQ(Coins(), c.bought ? c.coins - c.price : c.coins);
    EXPECT_EQ(daily_->CanRace(), c.bought);
    EXPECT_EQ(Race().CanPlay, c.bought);
    // The bought retry is on disk before any race is run.
    EXPECT_EQ(store_->GetBool(Race().CanPlayKey(), !c.bought), c.bought);
}

// Equal coins and price still buy, as in 500 and 500; 400 against 450 is refused and nothing is
// taken.
INSTANTIATE_TEST_SUITE_P(Prices, DailyRetryTest,
                         ::testing::Values(RetryCase{600, 500, true}, RetryCase{600, 300, true},
                                           RetryCase{500, 500, true}, RetryCase{200, 500, false},
                                           RetryCase{400, 450, false}));

TEST_F(DailyControllerTest, ABoughtRetrySurvivesARestart) {
    MakeRaces(1);
    StartAll(4, true, 1000);
    // Uses up the day's try without running a race. The retry then costs the default 500, leaving
    // 500 of 1000.
    daily_->SetCanRace(false);
    game_->BuyDailyChance();
    ASSERT_TRUE(daily_->CanRace());

    // A new process on the same day (its race assets loaded again): the retry is still there.
    Start(/*restart*/ true);
    races_.clear();
    MakeRaces(1);
    BuildScene(4, true, /*keep the stored coins*/ -1);
    Frames(2);
    ASSERT_TRUE(daily_->IsReady());
    EXPECT_TRUE(daily_->CanRace());
    EXPECT_EQ(Coins(), 500);
}

TEST_F(DailyControllerTest, SkipDayForExactlyThePriceMovesToTheNextRace) {
    MakeRaces(5);
    StartAll(4, true, 2500);
    EXPECT_EQ(daily_->_skipDayPrice, 2500);
    const std::int64_t firstLogin = store_->GetLong(Clock::FIRST_LOGIN_TIMESTAMP_KEY, 0);
    engine::GameObject* before = Section();
    // Shown by hand, so that finding it hidden later is the work of SkipDay.
    w_.skip->SetActive(true);

    daily_->SkipDay(/*endgame*/ true);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(daily_->GetCurrentDailyRaceIndex(), 1);
    EXPECT_EQ(daily_->GetCurrentDayIndex(), 1);
    EXPECT_FALSE(w_.skip->activeSelf());
    // The skip moves the first-start record back by 86400 s, one day, so the clock counts day 1
    // from now on and a restart keeps it.
    EXPECT_EQ(store_->GetLong(Clock::FIRST_LOGIN_TIMESTAMP_KEY, 0), firstLogin - 86400);
    Frame();
    ASSERT_NE(Section(), nullptr);
    EXPECT_NE(Section(), before);
    // The day index of this run and of the clock agree again.
    EXPECT_EQ(clock_->GetDayIndex(), daily_->GetCurrentDayIndex());
}

TEST_F(DailyControllerTest, SkipDayWithoutEnoughCoinsChangesNothing) {
    MakeRaces(5);
    StartAll(4, true, 2499);
    const std::int64_t firstLogin = store_->GetLong(Clock::FIRST_LOGIN_TIMESTAMP_KEY, 0);
    engine::GameObject* before = Section();
    // One coin short: both the menu and the end-of-race form are refused, with nothing taken or
    // stored.
    daily_->SkipDay(false);
    daily_->SkipDay(true);
    EXPECT_EQ(Coins(), 2499);
    EXPECT_EQ(daily_->GetCurrentDailyRaceIndex(), 0);
    EXPECT_EQ(Section(), before);
    EXPECT_EQ(store_->GetLong(Clock::FIRST_LOGIN_TIMESTAMP_KEY, 0), firstLogin);
    EXPECT_FALSE(game_->IsDailyModeActive());
}

TEST_F(DailyControllerTest, SkipDayFromTheMenuLeavesTheDailyMode) {
    MakeRaces(5);
    StartAll(4, true, 5000);
    daily_->ClickOnDailyRaces();
    ASSERT_TRUE(game_->IsDailyModeActive());
    daily_->SkipDay(false);
    EXPECT_FALSE(game_->IsDailyModeActive());
    EXPECT_EQ(daily_->GetCurrentDailyRaceIndex(), 1);
    EXPECT_EQ(Coins(), 2500);
}

// ---- Scores and reward tiers ----

// One try per case, on a fresh scene. Times: 22.5 s gives a true 94.5 % (two tiers), 27 s 84 %
// (one tier, 300 points); a try under the best reward time after two tries and with no best time
// gives at least 99 % (three tiers, 2000 points).
struct TierCase {
    const char* name;
    int owned;  // reward items owned when the day begins (the first ones)
    bool withPoint;
    bool veteran;  // two tries already, no best time
    float seconds;
    int coins;
    std::vector<std::string> unlocks;
    int tiers;
};

class DailyTierTest : public DailyControllerTest, public ::testing::WithParamInterface<TierCase> {};

// Tiers are paid in order, and one whose item is owned already pays coins. With the skin owned,
// 22.5 s pays 100 coins for the first tier and unlocks the trail for the second; with all three
// owned, three tiers pay 600 together.
TEST_P(DailyTierTest, PaysEachNewTierOnceInOrder) {
    const TierCase& c = GetParam();
    MakeRaces(1);
    // Must come before StartAll, which counts the items owned when the day begins.
    for (int i = 0; i < c.owned; ++i) Item(0, i)->unlocked = true;
    StartAll(4, c.withPoint, 0);
    EXPECT_EQ(Race().NbCoinsReward, c.owned);
    if (c.veteran) {
        Race().CurrentNbTry = 2;
        Race().PlayerBestTime = 0;
    }
    Try(c.seconds);
    daily_->FinishRace();
    EXPECT_EQ(Race().NbRewardGet, c.tiers);
    EXPECT_EQ(Coins(), c.coins);
    std::vector<std::string> unlocks;
    // rfind with position 0 tests for a prefix, so Open and Close calls are left out.
    for (const auto& call : shop_.calls)
        if (call.rfind("Unlock:", 0) == 0) unlocks.push_back(call);
    EXPECT_EQ(unlocks, c.unlocks);
    // Saved with the try.
    auto saved = store_->GetDictionary<std::string, int, Quorim::OrderedDictionary<std::string, int>>(
        Race().ArrayKey());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->at("NbRewardGet"), c.tiers);
    EXPECT_EQ(saved->at("CurrentNbTry"), c.veteran ? 3 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Tiers, DailyTierTest,
    ::testing::Values(
        TierCase{"NothingOwnedTwoTiers", 0, false, false, 22.5f, 0, {"Unlock:R0Skin", "Unlock:R0Trail"}, 2},
        TierCase{"AllOwnedPaysCoins", 3, false, true, 15.0f, 600, {}, 3},
        TierCase{"AllOwnedPointsPaysCoins", 3, true, true, 15.0f, 600, {}, 3},
        TierCase{"SkinOwnedOneTierInCoins", 1, true, false, 27.0f, 100, {}, 1},
        TierCase{"SkinOwnedThenTrailUnlocked", 1, false, false, 22.5f, 100, {"Unlock:R0Trail"}, 2}),
    [](const ::testing::TestParamInfo<TierCase>& info) { return std::string(info.param.name); });

TEST_F(DailyControllerTest, ATierIsNeverPaidTwice) {
    MakeRaces(1);
    StartAll(4, /*withPoint*/ false, 0);
    Try(22.5f);  // 94.5 %: two tiers
    daily_->FinishRace();
    Try(35.0f);  // 62.5 %: none
    daily_->FinishRace();
    EXPECT_EQ(Race().NbRewardGet, 2) << "a weaker try keeps the tiers reached";
    // NbRewardGet already stands at 2, so the second 94.5 % passes no new tier: still two unlocks,
    // no coins. The weak try between must not have lowered that count, or both would be paid
    // again.
    Try(22.5f);  // two tiers again
    daily_->FinishRace();
    EXPECT_EQ(shop_.Count("Unlock:"), 2);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Race().NbRewardGet, 2);
    EXPECT_EQ(Race().CurrentNbTry, 3);
}

TEST_F(DailyControllerTest, TheWonItemIsShownInTheShopOnce) {
    MakeRaces(1);
    StartAll(4, false, 0);
    Try(22.5f);
    daily_->FinishRace();
    ASSERT_EQ(daily_->GetLastShopItemReward(), Item(0, 1));
    // The first return opens the shop on the trail, the later of the two items won, and clears the
    // reward; the second finds nothing to show.
    daily_->ReturnToMenu();
    daily_->ReturnToMenu();
    EXPECT_EQ(shop_.Count("Open:"), 1);
    EXPECT_EQ(shop_.calls.back(), "Open:R0Trail");
    EXPECT_EQ(Item(0, 1)->selects, 1);
    EXPECT_EQ(daily_->GetLastShopItemReward(), nullptr);
}

TEST_F(DailyControllerTest, TheDisplayedScoreOfThePointsVariant) {
    MakeRaces(1);
    StartAll(4, /*withPoint*/ true, 0);
    Try(22.5f);  // 94.5 %: 400 points
    daily_->FinishRace();
    EXPECT_EQ(Race().PlayerPoint, 400);
    // One label of the four is shown, chosen by the score: slot 2 for 94.5 %, slot 0 for 60 %.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w_.fasterWithGo[i]->activeSelf(), i == 2) << i;
    EXPECT_EQ(w_.fasterWith[2]->text, "94.50%");
    EXPECT_FLOAT_EQ(w_.fillMain->fillAmount(), 0.4f);

    Try(36.0f);  // second try, 60 %: 200 points
    daily_->FinishRace();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w_.fasterWithGo[i]->activeSelf(), i == 0) << i;
    EXPECT_EQ(w_.fasterWith[0]->text, "60.00%");
    // Points add up over the day's tries: 400 + 200.
    EXPECT_EQ(Race().PlayerPoint, 600);
}

TEST_F(DailyControllerTest, TheDisplayedScoreOfThePercentVariant) {
    MakeRaces(1);
    StartAll(4, /*withPoint*/ false, 0);
    Try(22.5f);
    daily_->FinishRace();
    EXPECT_EQ(w_.bestScore->text, "94.50%");
    EXPECT_EQ(w_.fasterWithout->text, "94.50%");
    EXPECT_EQ(w_.fasterMainWithout->text, "94.50%");
    EXPECT_NEAR(w_.sliderBest->value(), 0.815f, 1e-4);
    Try(36.0f);
    daily_->FinishRace();
    // This text follows the latest try, while the next one keeps the day's highest.
    EXPECT_EQ(w_.bestScore->text, "60.00%");
    EXPECT_EQ(w_.fasterWithout->text, "94.50%") << "the best of the day stays";
}

TEST_F(DailyControllerTest, AllTiersWonOffersTheSkipInsteadOfTheReplay) {
    MakeRaces(1);
    StartAll(4, false, 0);
    Try(22.5f);
    daily_->FinishRace();
    EXPECT_FALSE(w_.endSkip->activeSelf());
    EXPECT_TRUE(w_.replayReward->activeSelf());
    EXPECT_TRUE(w_.endReplayCoin->activeSelf());
    // Two tries done and no best time: with these values a fast run counts as at least 99 %, which
    // the third tier needs.
    Race().CurrentNbTry = 2;
    Race().PlayerBestTime = 0;
    Try(15.0f);  // third tier
    daily_->FinishRace();
    ASSERT_EQ(Race().NbRewardGet, 3);
    EXPECT_TRUE(w_.skip->activeSelf());
    EXPECT_TRUE(w_.endSkip->activeSelf());
    for (auto* go : {w_.replayReward, w_.replayCoin, w_.endReplayReward, w_.endReplayCoin})
        EXPECT_FALSE(go->activeSelf());
}

// ---- Slider mappings and the bar animation ----

TEST(DailySliderMapping, PercentAndPointsPutTheTiersAtTheSamePlaces) {
    struct Case {
        float in, out;
    };
    // The rows fit straight lines between fixed points: 94.5 lies midway between 90 and 99, and
    // 0.815 midway between 0.63 and 1. Likewise 1350 points lie midway between 700 and 2000,
    // giving 0.85. Percents below 0 and scores past the top are clamped.
    for (const Case c : {Case{0, 0}, Case{50, 0.1125f}, Case{75, 0.16875f}, Case{82.5f, 0.4275f},
                         Case{90, 0.63f}, Case{94.5f, 0.815f}, Case{99, 1}, Case{99.88f, 1}, Case{-5, 0}})
        EXPECT_NEAR(DailyRaceController::GetSliderValueByPourcent(c.in), c.out, 1e-5) << c.in;
    for (const Case c : {Case{0, 0}, Case{200, 0.2f}, Case{300, 0.3f}, Case{700, 0.7f}, Case{1350, 0.85f},
                         Case{2000, 1}, Case{2600, 1}})
        EXPECT_NEAR(DailyRaceController::GetSliderValueByPoint(static_cast<int>(c.in)), c.out, 1e-5) << c.in;
}

TEST_F(DailyControllerTest, ATwoTierTryAnimatesBothCheckMarks) {
    MakeRaces(1);
    StartAll(4, false, 0);
    Try(22.5f);
    daily_->FinishRace();
    EXPECT_EQ(EnabledCount(w_.mainMarks), 0) << "set when the bar has ended";
    for (auto* animator : w_.previews) EXPECT_FALSE(animator->enabled()) << "off while the bar waits";
    AfterBar();
    EXPECT_NEAR(w_.sliderProgress->value(), 0.815f, 1e-5);
    EXPECT_TRUE(Enabled(w_.marks, 0));
    EXPECT_TRUE(Enabled(w_.marks, 1));
    EXPECT_FALSE(Enabled(w_.marks, 2));
    EXPECT_EQ(EnabledCount(w_.mainMarks), 2);
    EXPECT_TRUE(w_.previews[0]->enabled());
    EXPECT_TRUE(w_.previews[1]->enabled());
    EXPECT_FALSE(w_.previews[2]->enabled());
}

TEST_F(DailyControllerTest, TheBarEndsAtItsEndAboveNinetyNinePercent) {
    MakeRaces(1);
    StartAll(4, false, 0);
    Race().CurrentNbTry = 2;
    Race().PlayerBestTime = 0;
    Try(15.0f);
    daily_->FinishRace();
    ASSERT_GE(Race().PlayerLastPourcent, 99.0f);
    AfterBar();
    // A percentage of 99 or more maps to 1, the end of the slider, so the bar has to stop there
    // and still set the marks.
    EXPECT_FLOAT_EQ(w_.sliderProgress->value(), 1.0f);
    EXPECT_EQ(EnabledCount(w_.mainMarks), 3) << "the animation reached its end";
    EXPECT_EQ(EnabledCount(w_.marks), 3);
}

TEST_F(DailyControllerTest, TheBarEndsWithAStepOfZero) {
    MakeRaces(1);
    StartAll(4, /*withPoint*/ true, 0);
    // With a zero step the value would never get nearer; the animation must still end at its
    // target, 400 points or 0.4, and set its mark.
    daily_->_endAnimSpeed = 0;
    Try(22.5f);  // 400 points: one tier
    daily_->FinishRace();
    AfterBar();
    EXPECT_FLOAT_EQ(w_.fill->fillAmount(), 0.4f);
    EXPECT_EQ(EnabledCount(w_.mainMarks), 1) << "the animation reached its end";
}

TEST_F(DailyControllerTest, TheBarEndsWhenItCannotReachTheTarget) {
    MakeRaces(1);
    StartAll(4, /*withPoint*/ false, 0);
    // The slider clamps to 0.5, so its value never reads 0.815. An end test that waits for the
    // target alone would run on for good and the marks would not be set.
    w_.sliderProgress->set_maxValue(0.5f);
    Try(22.5f);  // target 0.815
    daily_->FinishRace();
    AfterBar();
    EXPECT_FLOAT_EQ(w_.sliderProgress->value(), 0.5f);
    EXPECT_EQ(EnabledCount(w_.mainMarks), 2) << "the animation reached its end";
}

TEST_F(DailyControllerTest, APercentTryBelowTheBestShowsNoBarAnimation) {
    MakeRaces(1);
    StartAll(4, false, 0);
    Race().PlayerBestScore = 97;
    // A recognisable start value; finding it unchanged shows that the bar was not touched.
    w_.sliderProgress->set_value(0.25f);
    Try(22.5f);  // 94.5 %: two tiers, below the day's best
    daily_->FinishRace();
    AfterBar();
    EXPECT_FLOAT_EQ(w_.sliderProgress->value(), 0.25f);
    for (auto* animator : w_.previews) EXPECT_TRUE(animator->enabled());
    // The main marks are set at the end of the bar animation, so without one they stay off.
    EXPECT_EQ(EnabledCount(w_.mainMarks), 0);
}

// The bar of a race that is left while it still animates (a skip straight after the third tier)
// must not run on into the next race's panel.
class DailyBarAfterSkipTest : public DailyControllerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DailyBarAfterSkipTest, TheNextRaceKeepsItsOwnBar) {
    const bool withPoint = GetParam();
    MakeRaces(2);
    StartAll(4, withPoint, 2500);
    Race().CurrentNbTry = 2;
    Race().PlayerBestTime = 0;
    Try(15.0f);  // all three tiers
    daily_->FinishRace();
    ASSERT_EQ(Race().NbRewardGet, 3);
    ASSERT_TRUE(w_.endSkip->activeSelf());
    // No frame passes between the finish and the skip, so the old bar is still pending when the
    // next race takes the panel.
    daily_->SkipDay(/*endgame*/ true);
    ASSERT_EQ(daily_->GetCurrentDailyRaceIndex(), 1);
    ASSERT_EQ(Race().NbRewardGet, 0);
    // Gives the old bar time to run to its end, so a leftover would now have moved the new race's
    // bar or set its marks.
    AfterBar();
    // The points variant draws on the fill image, the percent variant on the slider.
    if (withPoint)
        EXPECT_FLOAT_EQ(w_.fill->fillAmount(), 0.0f);
    else
        EXPECT_FLOAT_EQ(w_.sliderProgress->value(), 0.0f);
    EXPECT_EQ(EnabledCount(w_.marks), 0);
    EXPECT_EQ(EnabledCount(w_.mainMarks), 0);
}

INSTANTIATE_TEST_SUITE_P(Variants, DailyBarAfterSkipTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Points" : "Percent");
                         });

// ---- Modes ----

TEST_F(DailyControllerTest, TheToggleSwitchesTheGameBetweenClassicAndDaily) {
    MakeRaces(1);
    StartAll();
    auto* view = world().CreateGameObject("ShopView");
    // With a view set the shop counts as open, so entering the daily mode has something to close;
    // leaving the mode adds no second Close.
    shop_.view = view;
    daily_->ClickOnDailyRaces();
    EXPECT_TRUE(game_->IsDailyModeActive());
    EXPECT_EQ(shop_.Count("Close"), 1) << "the open shop closes";
    daily_->ClickOnDailyRaces();
    EXPECT_FALSE(game_->IsDailyModeActive());
    EXPECT_EQ(shop_.Count("Close"), 1);
}

// ---- Change of day ----

class DailyDayChangeTest : public DailyControllerTest {
  protected:
    // The body runs before a test starts the game, so the first start is recorded at 22:00, two
    // hours before midnight.
    DailyDayChangeTest() {
        // 22:00 local on the first day.
        SetDeviceUtc(DateTime(2026, 3, 10).Add(TimeSpan(20, 0, 0)));
    }
    // Real time in 30 s frames.
    void RunHours(double hours) { Frames(static_cast<int>(hours * 120), 30.0); }
};

TEST_F(DailyDayChangeTest, MidnightMovesToTheNextRaceOnce) {
    MakeRaces(5);
    StartAll();
    ASSERT_EQ(daily_->GetCurrentDailyRaceIndex(), 0);
    // RunHours turns 1.5 hours into 180 frames of 30 s, ending at 23:30; the next 1.5 end at
    // 01:00, past midnight. The six hours after that, to 07:00, must not move the race again.
    RunHours(1.5);
    EXPECT_EQ(daily_->GetCurrentDailyRaceIndex(), 0);
    RunHours(1.5);  // past midnight
    EXPECT_EQ(daily_->GetCurrentDailyRaceIndex(), 1);
    EXPECT_EQ(daily_->GetCurrentDayIndex(), 1);
    EXPECT_EQ(Race().DayIndex, 1);
    RunHours(6);
    EXPECT_EQ(daily_->GetCurrentDailyRaceIndex(), 1);
    EXPECT_EQ(clock_->GetDayIndex(), daily_->GetCurrentDayIndex());
}

TEST_F(DailyDayChangeTest, ASkipThenMidnightAdvancesTwiceNotThrice) {
    MakeRaces(5);
    StartAll(4, true, 2500);
    // Moves the clock's own first-start record back a day, so the clock and the controller both
    // stand at 1. Midnight makes it 2; counting the skip once more on top would give 3.
    daily_->SkipDay(true);
    ASSERT_EQ(daily_->GetCurrentDailyRaceIndex(), 1);
    RunHours(1);
    EXPECT_EQ(daily_->GetCurrentDailyRaceIndex(), 1) << "the skip alone moves nothing more";
    RunHours(2);
    EXPECT_EQ(daily_->GetCurrentDailyRaceIndex(), 2);
    RunHours(6);
    EXPECT_EQ(daily_->GetCurrentDailyRaceIndex(), 2);
    EXPECT_EQ(clock_->GetDayIndex(), 2);
    EXPECT_EQ(daily_->GetCurrentDayIndex(), 2);
}

TEST_F(DailyDayChangeTest, ADailyRaceAcrossMidnightFinishesFirst) {
    MakeRaces(5);
    StartAll();
    daily_->ClickOnDailyRaces();
    game_->LaunchGame();
    game_->Play();
    ASSERT_TRUE(game_->IsInGame());
    // Ends at 01:00 with the race still running, so the change is only noted and waits.
    RunHours(3);
    EXPECT_EQ(daily_->GetCurrentDailyRaceIndex(), 0) << "not during the race";
    EXPECT_TRUE(daily_->IsWaitingTillNewGame());
    game_->EndGame(1);
    EXPECT_EQ(Race().CurrentNbTry, 1) << "the try counts for the race it was run on";
    // The change of day follows in the frames after the race, once the try has been counted for
    // race 0.
    Frames(60);
    EXPECT_EQ(daily_->GetCurrentDailyRaceIndex(), 1);
    EXPECT_FALSE(daily_->IsWaitingTillNewGame());
    EXPECT_FALSE(game_->IsDailyModeActive()) << "back to the classic race";
    // Three more hours show that the postponed change is applied once.
    RunHours(3);
    EXPECT_EQ(daily_->GetCurrentDailyRaceIndex(), 1);
}

}  // namespace
}  // namespace gametests
