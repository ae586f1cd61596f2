/*
 * Describes the chest room, popup and rating types to the runtime type registry, under the module
 * "Quorim.Meta". One function does it all in sequence: first the game, shop and presentation
 * types, then this module's own, with base classes ahead of the classes derived from them. The
 * registered strings are separate from the C++ names and differ from them in places, so a C++
 * rename must leave them as they are wherever data or code looks a type up by name.
 */
#include "meta/meta_types.h"

#include "game/game_types.h"
#include "shop/shop_types.h"
#include "presentation/presentation_types.h"
#include "meta/chest_room/chest_room_wrapper.h"
#include "meta/meta_palettes.h"
#include "meta/popups/end_of_race_popups.h"
#include "meta/popups/popup_free_skin.h"
#include "meta/popups/popup_new_skin.h"
#include "meta/popups/popups_controller.h"
#include "meta/rating/rating_popup_service.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/prefab.h"
#include "platform/engine/rendering/sprite.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"
#include "platform/runtime/type_registry.h"

namespace Quorim {

void RegisterMetaTypes() {
    // These come first because types below build on them; the palettes, for example, name the
    // presentation's ColorPaletteScriptable as their base.
    RegisterGameTypes();
    RegisterShopTypes();
    RegisterPresentationTypes();
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Meta");
    using namespace Tavo::ChestRoom;
    using namespace Tavo::PopupsManager;

    // The registered base is ColorPaletteScriptable, although in C++ FixedNamesColorPalette stands
    // between the two. That class gets no entry here, so a field added to it would need a
    // registration of its own.
    rt::DefineSubclass<ChestRoomColorPaletteScriptable, ColorPaletteScriptable>(
        m, "Quorim.Tavo.ChestRoom.ChestRoomColorPaletteScriptable");
    rt::DefineSubclass<PopupColorPaletteScriptable, ColorPaletteScriptable>(
        m, "Quorim.Tavo.PopupsManager.PopupColorPaletteScriptable");
    RT_CLASS(m, ChestRoomController, "Quorim.Tavo.ChestRoom.ChestRoomController")
        RT_BASE(engine::Behaviour)
        RT_FIELD(chestRoomUI) RT_FIELD(nbKeys) RT_FIELD(canHaveMoreChancesWithRewarded) RT_FIELD(displayMoneyAmount)
        RT_FIELD(coinImg) RT_FIELD(coinAmounts) RT_FIELD(colorPalette)
        RT_METHOD(Init) RT_METHOD(Close) RT_METHOD(UpdateUI) RT_METHOD(WatchRewardedForKeys)
    RT_END();
    // Only the base's members are registered. The key set state and weightsByKeySet have no entry,
    // so code has to fill them in before Show reads them.
    rt::DefineSubclass<SubChestRoomController, ChestRoomController>(m, "Quorim.SubChestRoomController");
    RT_CLASS(m, ChestRoomUI, "Quorim.Tavo.ChestRoom.ChestRoomUI")
        RT_BASE(engine::Behaviour)
        RT_FIELD(controller) RT_FIELD(animator) RT_FIELD(MoneyDisplayHolder) RT_FIELD(moneyText) RT_FIELD(ChestsHolder)
        RT_FIELD(openXChestsText) RT_FIELD(bestRewardUI) RT_FIELD(KeysHolder) RT_FIELD(rewardedButton)
        RT_FIELD(closeButton) RT_FIELD(noThanksButton) RT_FIELD(chestUITemplate) RT_FIELD(keyUITemplate)
        RT_METHOD(Close) RT_METHOD(WatchRewarded) RT_METHOD(DeactivateSceneObject)
    RT_END();
    // Has a full entry instead of DefineSubclass because it adds a field, moreKeysText.
    RT_CLASS(m, SubChestRoomUI, "Quorim.SubChestRoomUI") RT_BASE(ChestRoomUI) RT_FIELD(moreKeysText) RT_END();
    RT_CLASS(m, ChestRoomItemUI, "Quorim.Tavo.ChestRoom.ChestRoomItemUI")
        RT_BASE(engine::Behaviour)
        RT_FIELD(isBestRewardUI) RT_FIELD(image) RT_FIELD(coinsImage) RT_FIELD(nbText) RT_FIELD(texture3D)
        RT_FIELD(texture3DFrame) RT_FIELD(coinsTexture3D) RT_FIELD(animator3DFrame) RT_FIELD(animator)
        RT_FIELD(chestHolder) RT_FIELD(coinsHolder) RT_FIELD(itemHolder) RT_FIELD(_fxImage)
        RT_METHOD(OnClick)
    RT_END();
    // OnClick is registered on the base alone; it is virtual, so a call through the base still
    // reaches the override that may swap chests.
    rt::DefineSubclass<SubChestRoomItemUI, ChestRoomItemUI>(m, "Quorim.SubChestRoomItemUI");
    // The two button bridges carry methods but no fields. Their method names repeat those
    // registered for the item view and the room view.
    RT_CLASS(m, ChestRoomItemButtonBridge, "Quorim.Tavo.ChestRoom.ChestRoomItemButtonBridge")
        RT_BASE(engine::Behaviour) RT_METHOD(OnClick)
    RT_END();
    RT_CLASS(m, ChestRoomUIButtonBridge, "Quorim.Tavo.ChestRoom.ChestRoomUIButtonBridge")
        RT_BASE(engine::Behaviour) RT_METHOD(WatchRewarded) RT_METHOD(Close)
    RT_END();
    // The name has the nested form, with a plus sign, while the C++ class stands at namespace
    // level. It is registered ahead of the wrapper, whose two configuration lists hold it.
    RT_RECORD(m, ChestRoomConfig, "Quorim.ChestRoomWrapper+ChestRoomConfig")
        RT_FIELD(bestItem) RT_FIELD(weightedRandomValues)
    RT_END();
    // Just the settings are listed. Running state such as _keysCount, _nbChestRoomOpened and
    // _chestRoomBestReward has no entry, and neither does OpenFromEndPanel, so that one cannot be
    // reached by name.
    RT_CLASS(m, ChestRoomWrapper, "Quorim.ChestRoomWrapper")
        RT_BASE(engine::Behaviour)
        RT_FIELD(_buttonGetMyLoot) RT_FIELD(_keysToOpen) RT_FIELD(_instancesConfig) RT_FIELD(_instancesNewConfig)
        RT_METHOD(OpenChestRoom) RT_METHOD(OpenWithRewarded)
    RT_END();

    RT_ENUM(m, PopupDisplayMode, "Quorim.Tavo.PopupsManager.PopupDisplayMode")
        RT_ENUM_VALUE(SemiRandom) RT_ENUM_VALUE(ForcedIfAvailable)
    RT_END();
    RT_CLASS(m, Popup, "Quorim.Tavo.PopupsManager.Popup")
        RT_BASE(engine::Behaviour)
        RT_FIELD(animator) RT_FIELD(displayMode) RT_FIELD(randomWeight) RT_FIELD(showPriority)
        RT_FIELD(callFrequencyCooldown) RT_FIELD(blockPopupAfterAd)
        RT_METHOD(Hide)
    RT_END();
    // The member is called template_ because template is a C++ keyword, so its registered name is
    // spelled out by hand instead of coming from RT_FIELD.
    RT_RECORD(m, PopupConfig, "Quorim.Tavo.PopupsManager.PopupConfig")
        RT_FIELD(id) .Field<&PopupConfig::template_>("template")
    RT_END();
    RT_CLASS(m, PopupsController, "Quorim.Tavo.PopupsManager.PopupsController")
        RT_BASE(engine::Behaviour) RT_FIELD(popupsRootTransform) RT_FIELD(popupsConfig) RT_FIELD(colorPalette)
    RT_END();
    rt::DefineSubclass<SubPopupsController, PopupsController>(m, "Quorim.SubPopupsController");
    // With Popup as its base, this entry lists only the two images; animator, the display settings
    // and Hide come from Popup's entry.
    RT_CLASS(m, PopupNewSkin, "Quorim.Tavo.PopupsManager.PopupNewSkin")
        RT_BASE(Popup) RT_FIELD(image2D) RT_FIELD(image3D)
    RT_END();
    rt::DefineSubclass<SubPopupNewSkin, PopupNewSkin>(m, "Quorim.SubPopupNewSkin");
    RT_CLASS(m, PopupNewSkinButtonBridge, "Quorim.Tavo.PopupsManager.PopupNewSkinButtonBridge")
        RT_BASE(engine::Behaviour) RT_METHOD(OnClickHide)
    RT_END();
    // The outer part of this name lacks the "Tavo.PopupsManager" that PopupFreeSkin is registered
    // with below, so neither string can be derived from the other.
    RT_ENUM(m, UnlockedAction, "Quorim.PopupFreeSkin+UnlockedAction")
        RT_ENUM_VALUE(None) RT_ENUM_VALUE(ShowNewSkinPopup) RT_ENUM_VALUE(OpenShop)
    RT_END();
    RT_CLASS(m, PopupFreeSkin, "Quorim.Tavo.PopupsManager.PopupFreeSkin")
        RT_BASE(Popup) RT_FIELD(image2D) RT_FIELD(image3D) RT_FIELD(skinUnlockedAction)
        RT_METHOD(OnRewardedClicked) RT_METHOD(Hide)
    RT_END();
    // Unlike SubPopupNewSkin, this one is registered on engine::Behaviour and not on the popup it
    // resembles. It inherits none of that entry's members, which is why animator, the images,
    // skinUnlockedAction and both methods are listed again.
    RT_CLASS(m, SubPopupFreeSkin, "Quorim.SubPopupFreeSkin")
        RT_BASE(engine::Behaviour)
        RT_FIELD(_skintextGo) RT_FIELD(_trailtextGo) RT_FIELD(_tagtextGo) RT_FIELD(animator) RT_FIELD(image2D)
        RT_FIELD(image3D) RT_FIELD(skinUnlockedAction)
        RT_METHOD(OnRewardedClicked) RT_METHOD(Hide)
    RT_END();
    RT_CLASS(m, SubPopupDailyRace, "Quorim.SubPopupDailyRace")
        RT_BASE(engine::Behaviour) RT_FIELD(animator) RT_METHOD(OpenDaily) RT_METHOD(Close)
    RT_END();
    // The hiding method is OnClickHide here but Hide on the popups, so a button wired by name must
    // use the name of the type it targets.
    RT_CLASS(m, PopupFreeSkinButtonBridge, "Quorim.PopupFreeSkinButtonBridge")
        RT_BASE(engine::Behaviour) RT_METHOD(OnRewardedClicked) RT_METHOD(OnClickHide)
    RT_END();

    RT_ENUM(m, MESSAGE_STATE, "Quorim.MESSAGE_STATE")
        RT_ENUM_VALUE(OK) RT_ENUM_VALUE(YES) RT_ENUM_VALUE(NO) RT_ENUM_VALUE(RATED) RT_ENUM_VALUE(REMIND)
        RT_ENUM_VALUE(DECLINED) RT_ENUM_VALUE(CLOSED) RT_ENUM_VALUE(NOT_SHOWN)
    RT_END();
    RT_CLASS(m, AndroidRateUsPopUp, "Quorim.AndroidRateUsPopUp")
        RT_BASE(engine::Behaviour) RT_METHOD(OnRatePopUpCallBack)
    RT_END();
    // Not a behaviour: the entry names two interfaces and no fields or methods, so the service is
    // known to the registry only by its type and what it implements.
    RT_CLASS(m, RatingPopUpService, "Quorim.RatingPopUpService")
        RT_IMPLEMENTS(IServiceWithDependencies) RT_IMPLEMENTS(IRatingPopUpService)
    RT_END();
}

}  // namespace Quorim
