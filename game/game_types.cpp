/*
 * Fills the type registry in one pass: other registration functions run first, then the game
 * module's own types are described by string name, then four subsystems add theirs. Each block
 * opened by RT_ENUM, RT_CLASS or RT_INTERFACE writes into the module m and is closed by RT_END.
 * The lists are kept by hand, so a new enumerator or field is not described until it is added
 * here.
 */
#include "game/game_types.h"

#include "analytics/analytics_types.h"
#include "data/data_types.h"
#include "game/clock/clock.h"
#include "game/daily/daily_race.h"
#include "game/daily/daily_screen_types.h"
#include "game/neighbours/ads_service.h"
#include "game/neighbours/chest_room.h"
#include "game/neighbours/consent.h"
#include "game/neighbours/notifications.h"
#include "game/neighbours/popups.h"
#include "game/neighbours/shop.h"
#include "game/race/controller/controller_types.h"
#include "game/race/patterns/scene_types.h"
#include "game/race/runner/runner_types.h"
#include "game/runners/nicknames.h"
#include "game/settings/settings_types.h"
#include "game/statics/assets_example.h"
#include "game/statics/banner_controller.h"
#include "game/wallet/coin_button_quick_fix.h"
#include "game/wallet/coins_controller.h"
#include "game/wallet/currency_counter_behaviour.h"
#include "platform/runtime/type_registry.h"
#include "services/services_types.h"

namespace Quorim {

void RegisterGameTypes() {
    // These calls come before the game module is defined, so the services, data, analytics and
    // settings types are registered by the time it is filled.
    RegisterServicesTypes();
    RegisterDataTypes();
    RegisterAnalyticsTypes();
    RegisterSettingsTypes();
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Game");

    // Neighbour vocabulary.
    RT_ENUM(m, AD_TYPE, "Quorim.AD_TYPE")
        RT_ENUM_VALUE(REWARDED) RT_ENUM_VALUE(INTERSTITIAL) RT_ENUM_VALUE(BANNER) RT_ENUM_VALUE(CROSS_PROMOTION)
        RT_ENUM_VALUE(NONE)
    RT_END();
    RT_ENUM(m, ACTION, "Quorim.ACTION") RT_ENUM_VALUE(DISPLAY) RT_ENUM_VALUE(LOAD) RT_END();
    // The values have gaps (1, 2, 5, 6), so a position in this list is not the value:
    // SUCCESS_REWARD comes third but equals 5. A fresh AdData holds adStatus 0, which matches none
    // of these names.
    RT_ENUM(m, AD_STATUS, "Quorim.AD_STATUS")
        RT_ENUM_VALUE(SUCCESS) RT_ENUM_VALUE(FAILURE_DEFINITE) RT_ENUM_VALUE(SUCCESS_REWARD)
        RT_ENUM_VALUE(FAILURE_RETRYABLE)
    RT_END();
    RT_ENUM(m, STATUS, "Quorim.STATUS")
        RT_ENUM_VALUE(SPAMMING) RT_ENUM_VALUE(REQUEST) RT_ENUM_VALUE(SHOULD) RT_ENUM_VALUE(READY) RT_ENUM_VALUE(NOT_READY)
        RT_ENUM_VALUE(START_LOAD_BEFORE) RT_ENUM_VALUE(FAILED_LOAD_BEFORE) RT_ENUM_VALUE(SUCCESS_LOAD_BEFORE)
        RT_ENUM_VALUE(START) RT_ENUM_VALUE(RETRY) RT_ENUM_VALUE(FAILED) RT_ENUM_VALUE(PAID) RT_ENUM_VALUE(SUCCESS)
        RT_ENUM_VALUE(SKIPPED) RT_ENUM_VALUE(GOT_REWARD_FOR) RT_ENUM_VALUE(FORCED_REWARD_FOR)
        RT_ENUM_VALUE(GET_REWARD_BUTTON_CLICK_WHILE) RT_ENUM_VALUE(DISPLAY_WAITING_FOR_REWARD_POPUP_WHILE)
        RT_ENUM_VALUE(DISPLAY_CLAIM_REWARD_BUTTON_WHILE) RT_ENUM_VALUE(CLOSE_WAITING_REWARD_POPUP_FOR)
        RT_ENUM_VALUE(REWARDED_BUTTON_IMPRESSION)
    RT_END();
    // Every data member of AdData is listed except context, so code that walks the registered
    // fields does not see the request's analytics keys.
    RT_CLASS(m, AdData, "Quorim.AdData")
        RT_FIELD(index) RT_FIELD(numberOfSpams) RT_FIELD(value) RT_FIELD(time) RT_FIELD(revenue) RT_FIELD(placement)
        RT_FIELD(adUnitIdentifier) RT_FIELD(networkName) RT_FIELD(currency) RT_FIELD(mediationName) RT_FIELD(funnelId)
        RT_FIELD(location) RT_FIELD(error) RT_FIELD(comingFromRewarded) RT_FIELD(forceShouldDisplay)
        RT_FIELD(rewardedButtonInteractable) RT_FIELD(adType) RT_FIELD(status) RT_FIELD(adStatus) RT_FIELD(action)
    RT_END();
    RT_ENUM(m, ShopItemStatus, "Quorim.ShopItemStatus")
        RT_ENUM_VALUE(Locked) RT_ENUM_VALUE(Unlocked) RT_ENUM_VALUE(Selected)
    RT_END();
    RT_ENUM(m, TownType, "Quorim.TownType")
        RT_ENUM_VALUE(Rewarded) RT_ENUM_VALUE(Default) RT_ENUM_VALUE(NewYork) RT_ENUM_VALUE(Paris) RT_ENUM_VALUE(Tokyo)
        RT_ENUM_VALUE(Rio) RT_ENUM_VALUE(Shanghai) RT_ENUM_VALUE(Coins) RT_ENUM_VALUE(Premium)
    RT_END();
    // The interface entries carry a name and no members. Finding a neighbour does not rest on
    // them: FindNeighbourService tests the service instances with dynamic_cast, and NeighbourSlot
    // holds a plain pointer.
    RT_INTERFACE(m, IAdsService, "Quorim.IAdsService") RT_END();
    RT_INTERFACE(m, IGDPRManager, "Quorim.IGDPRManager") RT_END();
    RT_INTERFACE(m, ILocalNotificationsService, "Quorim.ILocalNotificationsService") RT_END();
    RT_INTERFACE(m, IRatingPopUpService, "Quorim.IRatingPopUpService") RT_END();
    RT_INTERFACE(m, ISubShopController, "Quorim.ISubShopController") RT_END();
    RT_INTERFACE(m, IChestRoomWrapper, "Quorim.IChestRoomWrapper") RT_END();
    RT_INTERFACE(m, ISubPopupDailyRace, "Quorim.ISubPopupDailyRace") RT_END();
    RT_INTERFACE(m, ISubPopupFreeSkin, "Quorim.ISubPopupFreeSkin") RT_END();

    // Scene components and settings objects.
    RT_CLASS(m, CoinsController, "Quorim.CoinsController") RT_BASE(engine::Behaviour) RT_FIELD(_dailyTryPrice) RT_END();
    RT_CLASS(m, CurrencyCounterBehaviour, "Quorim.CurrencyCounterBehaviour")
        RT_BASE(engine::Behaviour) RT_FIELD(counterText)
    RT_END();
    RT_CLASS(m, CoinButtonQuickFix, "Quorim.CoinButtonQuickFix") RT_BASE(engine::Behaviour) RT_FIELD(_animator) RT_END();
    RT_CLASS(m, NameController, "Quorim.NameController") RT_BASE(engine::Behaviour) RT_FIELD(_nameList) RT_END();
    RT_CLASS(m, BannerController, "Quorim.BannerController") RT_BASE(engine::Behaviour) RT_FIELD(_bannerGO) RT_END();
    RT_CLASS(m, AssetsExample, "Quorim.AssetsExample") RT_BASE(engine::ScriptableObject) RT_END();

    // Game clock and daily races.
    RT_CLASS(m, Clock, "Quorim.Clock") RT_IMPLEMENTS(IServiceWithDependencies) RT_END();
    // RT_FIELD(TownType) names the race's member, not the enum of the same name registered above.
    // The four reward times are separate fields, while the item ids share ShopItemIds.
    RT_CLASS(m, DailyRace, "Quorim.DailyRace")
        RT_BASE(engine::ScriptableObject) RT_FIELD(Id) RT_FIELD(DebugMode) RT_FIELD(TownType) RT_FIELD(Pattern)
        RT_FIELD(BestRewardTime) RT_FIELD(SecondRewardTime) RT_FIELD(ThirdRewardTime) RT_FIELD(FourthRewardTime)
        RT_FIELD(DebugTime) RT_FIELD(ShopItemIds)
    RT_END();

    // These calls take no module argument and run last, when the shared enums, interfaces and
    // components above are already described. Keep them after those blocks if their types come to
    // refer to them.
    RegisterRaceRunnerTypes();
    RegisterRaceSceneTypes();
    RegisterRaceControllerTypes();
    RegisterDailyScreenTypes();
}

}  // namespace Quorim
