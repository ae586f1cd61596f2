// The game scene's buttons as the scene data wires them: each names its handler, and a finger
// tapping it through the event system has that handler's effect (the menu's daily race entry and
// play button, the retry and skip buttons of the menu and the daily end panel, the classic end
// panel's continue button, the settings panel).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fakes/neighbour_fakes.h"
#include "game/clock/clock.h"
#include "game/daily/daily_race_controller.h"
#include "game/race/controller/race_autopilot.h"
#include "game/race/ui/ui_controller.h"
#include "game/settings/settings_controller.h"
#include "game/wallet/coins_controller.h"
#include "game_scene_fixture.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/localization/localization_settings.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/selectable.h"

namespace gametests {
namespace {

using Quorim::DailyRaceController;
using Quorim::GameController;
using Quorim::WidgetTap;

class RaceButtonsTest : public GameSceneTest {
protected:
    ~RaceButtonsTest() override { engine::LocalizationSettings::ResetForTests(); }

    // The scene at that stage counter with the game clock settled, the daily race placed and the
    // menu waiting.
    void StartReady(int stage) {
        StartScene(stage);
        clock_ = std::make_shared<Quorim::Clock>();
        testsupport::RegisterService(clock_);
        game_ = GameController::Instance();
        daily_ = DailyRaceController::Instance();
        ASSERT_TRUE(game_ && daily_);
        for (int i = 0; i < 600 && !(daily_->IsReady() && game_->IsInMenu()); ++i) Frame();
        ASSERT_TRUE(daily_->IsReady());
        ASSERT_TRUE(game_->IsInMenu());
        wallet_ = Quorim::CoinsController::Instance();
        ASSERT_NE(wallet_, nullptr);
    }
    static engine::Button* ButtonAt(const std::string& path) {
        engine::GameObject* canvas = engine::GameObject::Find("Canvas");
        engine::Transform* t = canvas ? canvas->transform()->Find(path) : nullptr;
        return t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
    }
    // A finger tap on the button; fails the test when a finger cannot land on it.
    void Tap(const std::string& path) {
        SCOPED_TRACE(path);
        engine::Button* button = ButtonAt(path);
        ASSERT_NE(button, nullptr);
        const bool tapped = WidgetTap::Tap(button, [&] { Frame(); });
        if (!tapped) {
            std::string seen;
            if (auto* g = button->GetComponent<engine::Graphic>(); g && g->ScreenRect()) {
                auto r = *g->ScreenRect();
                seen = std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" + std::to_string(r.height) + " active " + std::to_string(button->gameObject()->activeInHierarchy());
                for (auto* h : engine::EventSystem::RaycastAll({r.x + r.width / 2, r.y + r.height / 2})) seen += " " + h->name();
            }
            ADD_FAILURE() << "nothing of the button under its middle: " << seen;
        }
    }
    template <class Done> bool FramesUntil(int limit, Done done) {
        for (int i = 0; i < limit && !done(); ++i) Frame();
        return done();
    }
    // In daily mode with the skip button at `path` shown (on the daily end panel when
    // `endPanel`): a tap pays 2500 coins and moves to the next day's race.
    void Skip(const char* path, bool endPanel) {
        StartReady(5);
        game_->SetDailyMode(true);
        if (endPanel) game_->_uiController->DailyEndGamePanel(daily_);
        ButtonAt(path)->gameObject()->SetActive(true);
        Frame();
        wallet_->AddCoins(3000);
        const int day = daily_->GetCurrentDayIndex();
        Tap(path);
        EXPECT_EQ(wallet_->GetCurrentCoins(), 500);
        EXPECT_EQ(daily_->GetCurrentDayIndex(), day + 1);
        EXPECT_EQ(ErrorLines(), 0u) << ErrorText();
    }
    // In daily mode with the day's try used up, so the retry buttons show.
    void NoTryLeft() {
        daily_->SetCanRace(false);
        game_->SetDailyMode(true);
        Frame();
    }

    std::shared_ptr<Quorim::Clock> clock_;
    GameController* game_ = nullptr;
    DailyRaceController* daily_ = nullptr;
    Quorim::CoinsController* wallet_ = nullptr;
};

TEST_F(RaceButtonsTest, EachButtonNamesTheHandlerItCallsToday) {
    StartReady(5);
    EXPECT_EQ(ErrorLines(), 0u) << ErrorText();
    const std::string gc = "Quorim.GameController.", dr = "Quorim.DailyRaceController.";
    const struct {
        const char* path;
        std::string handler;  // empty: not wired (its handler lives outside the race)
    } cases[] = {
        {"Menu/Daily/DailyRaceButton", dr + "ClickOnDailyRaces"},
        {"Menu/DailyCanvas/PlayDailyButton", gc + "LaunchGame"},
        {"Menu/DailyCanvas/CoinsRetry/CoinsRetryButton", gc + "BuyDailyChance"},
        {"Menu/DailyCanvas/RewardedRetry/RewardedRetryButton", gc + "RewardedDailyChance"},
        {"Menu/DailyCanvas/SkipDayButton", dr + "SkipDay"},
        {"Menu/DailyCanvas/ReplayRewardButton", gc + "RewardedDailyChance"},
        {"Menu/DailyCanvas/ReplayCoinButton", gc + "BuyDailyChance"},
        {"EndPanel/ContinueButton", "Quorim.UiController.ClickOnReturnToMenu"},
        {"DailyEndPanel/CoinsRetryDailyEnd", gc + "BuyDailyChance"},
        {"DailyEndPanel/RewardedRetryDailyEnd", gc + "RewardedDailyChance"},
        {"DailyEndPanel/EndGameSkipDayButton", dr + "SkipDay"},
        {"DailyEndPanel/EndGameReplayRewardButton", gc + "RewardedDailyChance"},
        {"DailyEndPanel/EndGameReplayCoinButton", gc + "BuyDailyChance"},
        {"Settings/SettingsButton", "Quorim.SettingsController.ToggleSettings"},
        {"Settings/Sound", "Quorim.SettingsFlagToggle.OnClick"},
        {"Settings/Haptic", "Quorim.SettingsFlagToggle.OnClick"},
        {"Settings/Language", "Quorim.ChangeLangage.NextLangage"},
        {"Menu/Shop/ShopButton", "Quorim.Tavo.Shop.ShopController.OpenShop"},
        {"EndPanel/ChestRoomButton", ""},
        {"EndPanel/RewardedChestRoomButton", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        engine::Button* button = ButtonAt(c.path);
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(button->onClickCalls.size(), c.handler.empty() ? 0u : 1u);
        if (!c.handler.empty()) {
            EXPECT_EQ(button->onClickCalls.Describe(0), c.handler);
        }
    }
}

TEST_F(RaceButtonsTest, TheMenuDailyButtonsSwitchModeRetryAndStartATry) {
    StartReady(5);
    Tap("Menu/Daily/DailyRaceButton");
    EXPECT_TRUE(game_->IsDailyModeActive());
    // The background's change of city holds the button for a while.
    ASSERT_TRUE(FramesUntil(300, [&] { return daily_->_dailyRaceButton->IsInteractable(); }));
    Tap("Menu/Daily/DailyRaceButton");
    EXPECT_FALSE(game_->IsDailyModeActive());

    // The coin retry: 500 coins buy the try back.
    NoTryLeft();
    wallet_->AddCoins(600);
    Tap("Menu/DailyCanvas/CoinsRetry/CoinsRetryButton");
    EXPECT_TRUE(daily_->CanRace());
    EXPECT_EQ(wallet_->GetCurrentCoins(), 100);

    // The rewarded retry: an ad, whose reward gives the try back.
    gamefakes::FakeAdsService ads;
    ads.answer = Quorim::AD_STATUS::SUCCESS_REWARD;
    gamefakes::ScopedNeighbour<Quorim::IAdsService> adsSlot(&ads);
    NoTryLeft();
    Tap("Menu/DailyCanvas/RewardedRetry/RewardedRetryButton");
    EXPECT_EQ(ads.calls, std::vector<std::string>{"ShowRewarded:DailyRetry"});
    EXPECT_TRUE(daily_->CanRace());
    EXPECT_TRUE(game_->HasWatchedRewarded());

    // The play button starts the try.
    Tap("Menu/DailyCanvas/PlayDailyButton");
    EXPECT_FALSE(game_->IsInMenu());
    EXPECT_TRUE(FramesUntil(180, [&] { return game_->IsInGame(); }));
    EXPECT_EQ(ErrorLines(), 0u) << ErrorText();
}

TEST_F(RaceButtonsTest, TheMenuSkipButtonPaysAndMovesToTheNextRace) { Skip("Menu/DailyCanvas/SkipDayButton", false); }

TEST_F(RaceButtonsTest, TheDailyEndPanelSkipButtonPaysAndMovesToTheNextRace) {
    Skip("DailyEndPanel/EndGameSkipDayButton", true);
}

TEST_F(RaceButtonsTest, TheDailyEndPanelRetryBuysATryAndClosesThePanel) {
    StartReady(5);
    NoTryLeft();
    game_->_uiController->DailyEndGamePanel(daily_);
    Frame();
    wallet_->AddCoins(500);
    Tap("DailyEndPanel/CoinsRetryDailyEnd");
    EXPECT_TRUE(daily_->CanRace());
    EXPECT_EQ(wallet_->GetCurrentCoins(), 0);
    EXPECT_TRUE(FramesUntil(600, [&] { return !game_->_uiController->IsDailyRaceEndPanelActive(); }));
    EXPECT_EQ(ErrorLines(), 0u) << ErrorText();
}

TEST_F(RaceButtonsTest, TheClassicEndPanelContinueButtonGoesBackToTheMenu) {
    StartReady(5);
    game_->LaunchGame();
    ASSERT_TRUE(FramesUntil(180, [&] { return game_->IsInGame(); }));
    game_->EndGame(2);
    Frame();
    ASSERT_FALSE(game_->IsInMenu());
    Tap("EndPanel/ContinueButton");
    EXPECT_TRUE(FramesUntil(600, [&] { return game_->IsInMenu() && !game_->IsReturningToMenu(); }));
    EXPECT_EQ(ErrorLines(), 0u) << ErrorText();
}

TEST_F(RaceButtonsTest, TheSettingsPanelFlipsItsFlagsOpensAndCyclesTheLanguage) {
    StartReady(0);
    ASSERT_NE(Quorim::SettingsController::Instance(), nullptr);
    Tap("Settings/Sound");
    EXPECT_FALSE(Quorim::SettingsController::IsSoundEnabled());
    Tap("Settings/Sound");
    EXPECT_TRUE(Quorim::SettingsController::IsSoundEnabled());
    Tap("Settings/Haptic");
    EXPECT_FALSE(Quorim::SettingsController::IsHapticEnabled());

    engine::Animator* panel = Quorim::SettingsController::Instance()->settingsAnimator;
    ASSERT_NE(panel, nullptr);
    Tap("Settings/SettingsButton");
    EXPECT_TRUE(panel->GetBool(Quorim::SettingsController::settingsStatusHash()));
    Tap("Settings/SettingsButton");
    EXPECT_FALSE(panel->GetBool(Quorim::SettingsController::settingsStatusHash()));

    Tap("Settings/Language");
    EXPECT_EQ(engine::LocalizationSettings::SelectedLanguage(), "English");
    Tap("Settings/Language");
    EXPECT_EQ(engine::LocalizationSettings::SelectedLanguage(), "French");
    // None of these taps launched a race.
    EXPECT_TRUE(game_->IsInMenu());
}

}  // namespace
}  // namespace gametests
