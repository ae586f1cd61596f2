/*
 * Decides the entry's visibility on each enable, hiding it without a game controller.
 */
#include "game/daily/screens/enable_daily_race_shop.h"

#include "game/race/controller/game_controller.h"

namespace Quorim {

void EnableDailyRaceShop::OnEnable() {
    if (!_dailyGo) return;
    GameController* game = GameController::Instance();
    // Strict comparison: 3 hides, 4 shows.
    _dailyGo->SetActive(game && game->GetCurrentStage() > MIN_STAGE);
}

}  // namespace Quorim
