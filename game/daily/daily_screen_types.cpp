/*
 * Describes the daily race's behaviours to the runtime type registry, so that scene data and
 * buttons can reach their members by name. One function opens the "Quorim.Game" module and adds an
 * entry per class: the registered name, the engine::Behaviour base, then the exposed fields and
 * methods. A new editor field or button handler has to be listed in its class's entry here as well
 * as declared in the class.
 */
#include "game/daily/daily_screen_types.h"

#include "game/daily/daily_race.h"
#include "game/daily/daily_race_controller.h"
#include "game/daily/notifications_controller.h"
#include "game/daily/screens/banniere_behaviour.h"
#include "game/daily/screens/daily_race_button_teaser.h"
#include "game/daily/screens/enable_daily_race_shop.h"
#include "game/daily/screens/preview_ref.h"
#include "game/daily/screens/remaining_time_text.h"
#include "game/daily/screens/shop_item_displayer.h"
#include "game/race/camera/background_controller.h"
#include "game/race/controller/game_controller.h"
#include "game/race/controller/player_controller.h"
#include "game/race/patterns/pattern_controller.h"
#include "game/race/ui/ui_controller.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/runtime/type_registry.h"

namespace Quorim {

// A lookup by name finds these types only once this has run, so it has to come before a scene that
// uses them is loaded.
void RegisterDailyScreenTypes() {
    // Held by reference, so the entries below go into the registry's own module and not into a
    // copy.
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Game");

    RT_CLASS(m, PreviewRef, "Quorim.PreviewRef")
    RT_BASE(engine::Behaviour) RT_FIELD(Image) RT_FIELD(RawImage) RT_END();
    // _registered and _rendered are left out because the banner's own callbacks set them at run
    // time.
    RT_CLASS(m, BanniereBehaviour, "Quorim.BanniereBehaviour")
    RT_BASE(engine::Behaviour)
    RT_FIELD(Parent) RT_FIELD(RemainingText) RT_FIELD(Logo) RT_FIELD(PreviewRefs) RT_METHOD(ClickOnBanniere) RT_END();
    RT_CLASS(m, RemainingTimeText, "Quorim.RemainingTimeText") RT_BASE(engine::Behaviour) RT_END();
    RT_CLASS(m, ShopItemDisplayer, "Quorim.ShopItemDisplayer")
    RT_BASE(engine::Behaviour) RT_FIELD(img) RT_FIELD(rawImg) RT_END();
    RT_CLASS(m, DailyRaceButtonTeaser, "Quorim.DailyRaceButtonTeaser")
    RT_BASE(engine::Behaviour) RT_FIELD(previews) RT_FIELD(logo) RT_FIELD(remainingTimeText) RT_END();
    RT_CLASS(m, EnableDailyRaceShop, "Quorim.EnableDailyRaceShop")
    RT_BASE(engine::Behaviour) RT_FIELD(_dailyGo) RT_END();
    // The two hour values and the two texts can be tuned; the ids and the title are constants, and
    // StartRoutine fills the notification lists.
    RT_CLASS(m, NotificationsController, "Quorim.NotificationsController")
    RT_BASE(engine::Behaviour)
    RT_FIELD(newRaceNotifTime) RT_FIELD(timeRaceEndsSoonDelay) RT_FIELD(newRaceText)
        RT_FIELD(raceEndsSoonText) RT_END();
    // The fields mirror the controller's public editor data; state such as _canRace or the placed
    // day is left out because the controller sets it while running. SkipDay is the one exposed
    // method that takes an argument, the bool endgame, which the calling button has to supply.
    RT_CLASS(m, DailyRaceController, "Quorim.DailyRaceController")
    RT_BASE(engine::Behaviour)
    RT_FIELD(_listDailyRaces)
    RT_FIELD(_coinReward) RT_FIELD(_logoTowns) RT_FIELD(_flagTowns) RT_FIELD(_flagTownsIngame) RT_FIELD(
        _coinSprite) RT_FIELD(_initSpawnPoint) RT_FIELD(_dailyParentTransf) RT_FIELD(_dailyRaceButton)
        RT_FIELD(_shopButton) RT_FIELD(_textRemainingTimeMain) RT_FIELD(_imgFlagDailyRace)
            RT_FIELD(_imgFlagDailyRaceInGame) RT_FIELD(_textBestScore) RT_FIELD(_textFasterThanWithout)
                RT_FIELD(_textFasterThanMainWithout) RT_FIELD(_sliderProgress) RT_FIELD(_sliderBestProgress)
                    RT_FIELD(_textFasterThanWith) RT_FIELD(_goFasterThanWith) RT_FIELD(_imgSliderWith)
                        RT_FIELD(_imgSliderMainWith) RT_FIELD(_imgCheckmark) RT_FIELD(_imgMainCheckmark)
                            RT_FIELD(_coinRewardTextGo) RT_FIELD(_coinRewardMainTextGo)
                                RT_FIELD(_previewAnimator) RT_FIELD(_skipDayButtonGO)
                                    RT_FIELD(_replayRewardButtonGO) RT_FIELD(_replayCoinButtonGO)
                                        RT_FIELD(_endGameSkipDayButtonGO)
                                            RT_FIELD(_endGameReplayRewardButtonGO)
                                                RT_FIELD(_endGameReplayCoinButtonGO) RT_FIELD(_uiController)
                                                    RT_FIELD(_patternController) RT_FIELD(_playerController)
                                                        RT_FIELD(_backgroundController)
                                                            RT_FIELD(_gameController) RT_FIELD(_endAnimSpeed)
                                                                RT_FIELD(_skipDayPrice)
        // What the scene's buttons call.
        RT_METHOD(ClickOnDailyRaces) RT_METHOD(SkipDay) RT_METHOD(ReturnToMenu)
    RT_END();
}

}  // namespace Quorim
