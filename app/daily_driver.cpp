#include "app/daily_driver.h"
#include "app/shop_driver.h"

#include <cstdlib>
#include <ostream>
#include <string>

#include "game/daily/daily_race.h"
#include "game/neighbours/ads_service.h"
#include "game/neighbours/neighbour.h"
#include "game/daily/daily_race_controller.h"
#include "game/race/controller/game_controller.h"
#include "game/race/controller/race_autopilot.h"
#include "game/race/ui/ui_controller.h"
#include "game/wallet/coins_controller.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/ui/selectable.h"
#include "platform/runtime/number_format.h"

namespace Quorim {

namespace {

constexpr const char* TRUE_POURCENT_PREFIX = "True pourcent : ";

const char* TownName(TownType town) {
    switch (town) {
        case TownType::Rewarded:
            return "Rewarded";
        case TownType::Default:
            return "Default";
        case TownType::NewYork:
            return "NewYork";
        case TownType::Paris:
            return "Paris";
        case TownType::Tokyo:
            return "Tokyo";
        case TownType::Rio:
            return "Rio";
        case TownType::Shanghai:
            return "Shanghai";
        case TownType::Coins:
            return "Coins";
        case TownType::Premium:
            return "Premium";
    }
    return "?";
}

std::string Percent(float value) {
    return rt::FormatDouble(value, "F2", rt::Culture::Invariant()) + "%";
}

int PointsOf(float pourcent) {
    return pourcent >= 99 ? 2000 : pourcent >= 90 ? 400 : pourcent >= 75 ? 300 : 200;
}

// Steps frames until `done` holds; whether it did within `limit` frames.
template <class Done>
bool StepUntil(const std::function<void()>& stepFrame, int limit, Done done) {
    for (int i = 0; i < limit && !done(); ++i) stepFrame();
    return done();
}

// The true percentage of the try, as the race logs it while scoring (read on the main thread).
class TruePourcentListener {
  public:
    TruePourcentListener() {
        id_ = engine::Debug::AddMainThreadCallback([this](const engine::LogEntry& entry) {
            if (entry.message.rfind(TRUE_POURCENT_PREFIX, 0) != 0) return;
            value_ = std::strtof(entry.message.c_str() + std::char_traits<char>::length(TRUE_POURCENT_PREFIX),
                                 nullptr);
            seen_ = true;
        });
    }
    ~TruePourcentListener() { engine::Debug::RemoveCallback(id_); }
    TruePourcentListener(const TruePourcentListener&) = delete;
    TruePourcentListener& operator=(const TruePourcentListener&) = delete;
    void Reset() { seen_ = false; }
    bool Seen() const { return seen_; }
    float Value() const { return value_; }

  private:
    int id_ = 0;
    bool seen_ = false;
    float value_ = 0;
};

}  // namespace

int RunDailyRace(const std::function<void()>& runFrame, const DailyDriverOptions& options,
                 std::ostream& out) {
    constexpr int kSetupFrames = 60 * 60;
    constexpr int kAdWaitFrames = 60 * 5;
    // The built-in steering holds the finger on the course while a race runs.
    RaceSteering steering;
    const std::function<void()> stepFrame = [&] {
        steering.Step();
        runFrame();
    };
    DailyRaceController* daily = DailyRaceController::Instance();
    GameController* game = GameController::Instance();
    if (!daily || !game) {
        out << "daily race: the game scene has no daily race" << std::endl;
        return 0;
    }
    if (!StepUntil(stepFrame, kSetupFrames, [&] { return daily->IsReady(); }) ||
        !daily->GetCurrentDailyRace()) {
        out << "daily race: the game clock never became ready" << std::endl;
        return 0;
    }
    const std::string name = "daily race " + std::to_string(daily->GetCurrentDailyRaceIndex()) + " (" +
                             TownName(daily->GetCurrentDailyRace()->TownType) + ")";
    StepUntil(stepFrame, kSetupFrames, [&] { return game->IsInMenu(); });
    CloseShopOverMenu(stepFrame);
    UiController* ui = game->_uiController;
    // The menu's daily race button switches to the daily race; the game unlocks it from the
    // fourth classic stage on.
    const auto enterDailyMode = [&] {
        if (game->IsDailyModeActive()) return true;
        return WidgetTap::Tap(daily->_dailyRaceButton, stepFrame) && game->IsDailyModeActive();
    };
    engine::Button* dailyButton = daily->_dailyRaceButton;
    if (!game->IsDailyModeActive() && engine::Object::IsAlive(dailyButton) && !dailyButton->IsInteractable()) {
        out << name << ": the daily race button is locked at stage " << game->GetCurrentStage() << std::endl;
        return 0;
    }
    if (!enterDailyMode()) {
        out << name << ": the daily race button cannot be tapped" << std::endl;
        return 0;
    }
    // Taps a button of the daily screens once a finger can land on it (panels may still be
    // opening); whether it was tapped.
    const auto tapWhenShown = [&](engine::Button* button) {
        StepUntil(stepFrame, 600, [&] { return WidgetTap::PointOn(button).has_value(); });
        return WidgetTap::Tap(button, stepFrame);
    };

    TruePourcentListener truePourcent;
    const int tries = options.retry ? 2 : 1;
    int finished = 0;
    for (int attempt = 1; attempt <= tries; ++attempt) {
        DailyRace* race = daily->GetCurrentDailyRace();
        if (!daily->CanRace()) {
            if (!options.retry) {
                out << name << ": no try left today" << std::endl;
                break;
            }
            // A rewarded ad when one is offered: the built-in player watches it to the reward. The
            // rewarded button is clicked as such (a finger's tap on the end panel's lands on the
            // panel's own artwork above it); else the coin retry.
            // After a try the daily end panel offers the retry; a player back with no try left
            // finds the same two buttons on the menu's daily screen.
            const bool endPanel = ui && ui->IsDailyRaceEndPanelActive();
            IAdsService* ads = FindNeighbourService<IAdsService>();
            engine::Button* rewarded = ui ? (endPanel ? ui->_buttonRewardedRetryDailyEnd : ui->_buttonRewardedRetry) : nullptr;
            engine::Button* coins = ui ? (endPanel ? ui->_buttonCoinsRetryDailyEnd : ui->_buttonCoinsRetry) : nullptr;
            // (An ad still loading gets a few seconds, as a player waits for its button.)
            if (ads && StepUntil(stepFrame, kAdWaitFrames, [&] { return ads->IsAdReady(AD_TYPE::REWARDED); }) &&
                engine::Object::IsAlive(rewarded) &&
                StepUntil(stepFrame, 600, [&] { return WidgetTap::PointOn(rewarded).has_value(); }) && rewarded->Press() &&
                StepUntil(stepFrame, kSetupFrames, [&] { return daily->CanRace(); })) {
                out << name << ": retry by rewarded ad" << std::endl;
            } else if (!ui || !tapWhenShown(coins)) {
                out << name << ": the retry button cannot be tapped" << std::endl;
                break;
            }
            if (!daily->CanRace()) {
                CoinsController* wallet = CoinsController::Instance();
                out << name << ": retry not bought (coins " << (wallet ? wallet->GetCurrentCoins() : 0)
                    << ", price " << (wallet ? wallet->GetDailyPrice() : 0) << ")" << std::endl;
                break;
            }
            // The bought retry goes back to the menu through the end panel's close animation.
            if (!StepUntil(stepFrame, kSetupFrames, [&] { return game->IsInMenu(); }) || !enterDailyMode()) {
                out << name << ": the menu did not come back after the retry" << std::endl;
                break;
            }
        }
        const int triesBefore = race->CurrentNbTry;
        truePourcent.Reset();
        // The daily screen's play button; the menu's close animation starts the race.
        if (!ui || !tapWhenShown(ui->_buttonPlayDaily) ||
            !StepUntil(stepFrame, 180, [&] { return game->IsInGame(); })) {
            out << name << ": try " << attempt << " did not start" << std::endl;
            break;
        }
        if (!StepUntil(stepFrame, options.maxFramesPerTry,
                       [&] { return race->CurrentNbTry > triesBefore; })) {
            out << name << ": try " << attempt << " did not finish" << std::endl;
            break;
        }
        ++finished;
        const float displayed = race->PlayerLastPourcent;
        out << name << ": try " << attempt
            << " true=" << (truePourcent.Seen() ? Percent(truePourcent.Value()) : "?")
            << " displayed=" << Percent(displayed) << " points=" << PointsOf(displayed)
            << " tiers=" << race->NbRewardGet << std::endl;
    }
    if (options.backToClassic) {
        // The daily end panel's only way out is its coin retry button: it buys a try when the
        // wallet holds the price and goes back to the menu either way.
        if (ui && ui->IsDailyRaceEndPanelActive()) {
            // (Pressed as such, like the rewarded retry: a finger on its middle lands on the
            // panel's artwork.)
            if (!StepUntil(stepFrame, 600, [&] { return WidgetTap::PointOn(ui->_buttonCoinsRetryDailyEnd).has_value(); }) ||
                !ui->_buttonCoinsRetryDailyEnd->Press())
                out << name << ": the daily end panel cannot be left" << std::endl;
            else if (daily->CanRace())
                out << name << ": a try bought for later" << std::endl;
        }
        // The menu's daily race button switches back to the classic races.
        if (!StepUntil(stepFrame, kSetupFrames, [&] { return game->IsInMenu() && !game->IsReturningToMenu(); }) ||
            (game->IsDailyModeActive() &&
             (!StepUntil(stepFrame, 600, [&] { return WidgetTap::PointOn(dailyButton).has_value(); }) ||
              !WidgetTap::Tap(dailyButton, stepFrame))) ||
            game->IsDailyModeActive())
            out << name << ": the classic races cannot be chosen again" << std::endl;
    }
    return finished;
}

}  // namespace Quorim
