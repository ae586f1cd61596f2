/*
 * Describes the race controllers to the type registry: for each class its name, its base, the
 * fields listed by name and the methods that can be called by name. A member that is not listed in
 * its block is not registered here, even when it is public.
 */
#include "game/race/controller/controller_types.h"

#include "game/race/controller/animator_events.h"
#include "game/race/controller/finish_line_behaviour.h"
#include "game/race/controller/game_controller.h"
#include "game/race/controller/my_ab_test_controller.h"
#include "game/race/controller/player_controller.h"
#include "game/daily/daily_race_controller.h"
#include "game/race/camera/camera_controller.h"
#include "game/race/patterns/pattern_controller.h"
#include "game/race/runner/player_behaviour.h"
#include "game/race/ui/ui_controller.h"
#include "game/runners/nicknames.h"
#include "game/wallet/coins_controller.h"
#include "platform/engine/rendering/material.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/runtime/type_registry.h"

namespace Quorim {

void RegisterRaceControllerTypes() {
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Game.RaceControllers");
    // The six fields are the parts that Init sets up and the race drives.
    RT_CLASS(m, GameController, "Quorim.GameController")
        RT_BASE(engine::Behaviour) RT_FIELD(_playerController) RT_FIELD(_patternController) RT_FIELD(_uiController)
        RT_FIELD(_cameraController) RT_FIELD(_coinsController) RT_FIELD(_dailyRaceController)
        // What the scene's buttons call.
        RT_METHOD(LaunchGame) RT_METHOD(SetDailyMode) RT_METHOD(ApplyDailyMode) RT_METHOD(BuyDailyChance)
        RT_METHOD(RewardedDailyChance) RT_METHOD(ReloadScene) RT_METHOD(ReturnToMenu)
    RT_END();
    // Its two handlers are added in code by Awake, so only the controller reference is listed.
    RT_CLASS(m, AnimatorEvents, "Quorim.AnimatorEvents") RT_BASE(engine::Behaviour) RT_FIELD(_gameController) RT_END();
    // Only fields are listed here, no methods.
    RT_CLASS(m, MyABTestController, "Quorim.MyABTestController")
        RT_BASE(engine::Behaviour) RT_FIELD(_withPoint) RT_FIELD(_withNerf) RT_FIELD(_haveBanner) RT_FIELD(_newChestRoom)
        RT_FIELD(_newSensibility)
    RT_END();
    // Besides the shop, GameController::Start calls EquipPlayer directly.
    RT_CLASS(m, PlayerController, "Quorim.PlayerController")
        RT_BASE(engine::Behaviour) RT_FIELD(_gameController) RT_FIELD(_patternController) RT_FIELD(_nameController)
        RT_FIELD(_playerBehaviours) RT_FIELD(_playerBehavioursChase) RT_FIELD(_raceSpawns) RT_FIELD(_textPlayerRank)
        RT_FIELD(_sliderPlayerZ) RT_FIELD(_chasedEnemiesGo) RT_FIELD(_raceEnemiesGo) RT_FIELD(_matPlayer1)
        RT_FIELD(_matPlayer2)
        // The shop's selection re-dresses the player's runner.
        RT_METHOD(EquipPlayer)
    RT_END();
    // OnTriggerEnter hands runners to this controller and ignores every crossing while it is
    // unset.
    RT_CLASS(m, FinishLineBehaviour, "Quorim.FinishLineBehaviour")
        RT_BASE(engine::Behaviour) RT_FIELD(_playerController)
    RT_END();
}

}  // namespace Quorim
