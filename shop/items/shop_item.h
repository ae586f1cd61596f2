#pragma once
// Shop items: the entries of the shop catalogue (settings objects made outside the program), the
// rules that tell whether an item is locked, unlocked or selected, how a tap on a locked item
// unlocks it, the flags kept in the local store behind those states, and the picture, colour and
// 3D preview shown for each state.
//
// Stored per item (local store, keys end with the id): "QuorimShopItemUnlocked-" (bool),
// "QuorimShopShowUnlockNotificationUI-" (bool: the new-item badge), "QuorimShopItemRemainingRewarded-"
// (int: rewarded ads still needed). The selection of a category is the controller's.
//
// Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/neighbours/ads_types.h"
#include "game/neighbours/shop.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/scriptable_object.h"
#include "platform/runtime/task.h"
#include "shop/renderer3d/renderer3d_controller.h"

namespace engine {
class AnimatorController;
class Prefab;
class Sprite;
class Transform;
}  // namespace engine

namespace Quorim::DataCacheLocalNS {
class DataCacheLocal;
}

namespace Quorim::Tavo::Shop {

using Quorim::ShopItemStatus;

enum class ShopItemType : int { Normal = 0, Rewarded = 1, MultiRewarded = 2, Social = 3 };
enum class ShopItemSocialNetwork : int { Quorim = 0, Facebook = 1, Twitter = 2, Instagram = 3, Youtube = 4 };

// The state's name as ids and logs write it: "Locked", "Unlocked", "Selected".
const char* StatusName(ShopItemStatus status);

struct ShopCategory;
class ShopController;
class ShopItemUI;
class ShopRendererController;

// The scene set-up around a previewed model (a pedestal, say): the model goes under `holder`.
class Shop3DItemContainer : public engine::Behaviour {
public:
    engine::Transform* holder = nullptr;
};

// A shop preview: one state of one item, with the container its model stands in.
class ShopSpecificRenderItem : public Tools::UI::RenderObjectData {
public:
    using RenderObjectData::RenderObjectData;
    engine::GameObject* rootObject() const override {
        if (Shop3DItemContainer* holder = container.Get()) return holder->gameObject();
        return object3D.Get();
    }
    ShopItemStatus status = ShopItemStatus::Locked;
    engine::Ref<Shop3DItemContainer> container;
    std::shared_ptr<engine::Prefab> containerTemplate;
};

class GenericShopItem : public engine::ScriptableObject {
public:
    static constexpr const char* ItemUnlockedKey = "QuorimShopItemUnlocked-";
    static constexpr const char* ItemRemainingrewardedKey = "QuorimShopItemRemainingRewarded-";
    static constexpr const char* ShowUnlockNotificationUIKey = "QuorimShopShowUnlockNotificationUI-";

    std::string id;
    std::string itemName;
    std::string description;
    std::shared_ptr<engine::Sprite> previewImage;
    engine::Color spriteColor = engine::Color::white();
    engine::Color spriteLockedColor = engine::Color::white();
    engine::Color SpriteSelectedColor = engine::Color::white();
    bool useLockedSprite = false;
    std::shared_ptr<engine::Sprite> lockedSprite;
    bool useSelectedSprite = false;
    std::shared_ptr<engine::Sprite> selectedSprite;
    int pageIndex = 0;
    ShopItemType type = ShopItemType::Normal;
    ShopItemSocialNetwork socialNetwork = ShopItemSocialNetwork::Quorim;
    int nbRewarded = 2;
    std::string categoryName = "Main";
    // The cell bound at run time.
    engine::Ref<ShopItemUI> shopItemUi;

    virtual std::string ToString() const { return id; }
    ShopCategory* GetCategory() const;
    virtual void OnClick();
    virtual bool Unlock(bool displayNotificationUI);
    virtual bool Lock();
    virtual bool CanUnlock() { return true; }
    virtual bool IsUnlocked() const;
    virtual bool Select() = 0;
    virtual void ClickedLocked() = 0;
    virtual void UpdateUI();
    // Shows no ad (the item kinds that watch one have their own form): ends at once with whether
    // the item is unlocked.
    virtual rt::Task<bool> WatchRewarded(std::string source);
    virtual int GetRemainingRewardedToUnlock() const;
    virtual void SetRemainingRewardedToUnlock(int value);

    // Selected when it is its category's selection in the live controller, else from the stored flag.
    ShopItemStatus status() const;
    void set_status(ShopItemStatus value);

    // The local store (none: nothing is stored or read).
    static DataCacheLocalNS::DataCacheLocal* Store();
    static void ResetForTests();

protected:
    std::string Key(const char* prefix) const { return prefix + id; }
};

class ShopItem2D : public GenericShopItem {};

class ShopItem2DAnimated : public ShopItem2D {
public:
    std::shared_ptr<engine::AnimatorController> selectedAnimatorController;
    std::shared_ptr<engine::AnimatorController> cellAnimatorController;
    std::string cellUnlockedTrigger = "Unlocked";
    std::string cellUnlockingTrigger = "Unlocking";
    std::string cellLockedTrigger = "Locked";
};

class ShopItem3D : public GenericShopItem {
public:
    std::shared_ptr<engine::Prefab> template_;  // data: "template"
    bool useLockedTemplate = false;
    std::shared_ptr<engine::Prefab> lockedTemplate;
    bool useSelectedTemplate = false;
    std::shared_ptr<engine::Prefab> selectedTemplate;
    Tools::UI::CameraSettings cameraSettings;
    std::shared_ptr<engine::Prefab> selected3DItemContainer;
    std::shared_ptr<engine::Prefab> unlocked3DItemContainer;
    std::shared_ptr<engine::Prefab> locked3DItemContainer;
    // The item's previews by state; rebuilt with the cells.
    std::map<ShopItemStatus, std::shared_ptr<ShopSpecificRenderItem>> renderers;

    // The framing record as the renderer holds it: the same record each time, with the field's values.
    std::shared_ptr<Tools::UI::CameraSettings> CameraSettingsPtr();

private:
    std::shared_ptr<Tools::UI::CameraSettings> cameraSettingsShared_;
};

class ShopItem3DAnimated : public ShopItem3D {
public:
    std::shared_ptr<engine::AnimatorController> selectedAnimatorController;
    std::shared_ptr<engine::AnimatorController> cellAnimatorController;
    std::string cellUnlockedTrigger = "Unlocked";
    std::string cellUnlockingTrigger = "Unlocking";
    std::string cellLockedTrigger = "Locked";
    bool animate3DObject = true;
    std::string object3DUnlockedTrigger = "Unlocked";
    std::string object3DUnlockingTrigger = "Unlocking";
    std::string object3DLockedTrigger = "Locked";
};

class ShopItem : public ShopItem3DAnimated {
public:
    ShopItem();
    // "shop_" + id, rewarded, shown at once; built when the item is loaded.
    AdData rewardedAdData;

    std::string ToString() const override;
    bool Unlock(bool displayNotificationUI) override;
    bool Lock() override;
    bool Select() override;
    void ClickedLocked() override;

    // Asks the ad service for a rewarded ad; `onSuccess` runs when the reward is earned. Ends with
    // whether the ad was shown (false when there is no ad service to ask).
    rt::Task<bool> WatchRewarded(std::function<void()> onSuccess);
    using GenericShopItem::WatchRewarded;
    void OpenSocial();
    bool IsNewlyUnlocked() const;

    std::shared_ptr<engine::Sprite> GetSprite() const { return GetSpriteFor(status()); }
    std::shared_ptr<engine::Sprite> GetSpriteFor(ShopItemStatus s) const;
    engine::Color GetSpriteColor() const { return GetSpriteColorFor(status()); }
    engine::Color GetSpriteColorFor(ShopItemStatus s) const;
    std::shared_ptr<engine::Prefab> Get3DTemplate() const { return Get3DTemplateFor(status()); }
    std::shared_ptr<engine::Prefab> Get3DTemplateFor(ShopItemStatus s) const;
    std::shared_ptr<engine::Prefab> Get3DContainerTemplate() const { return Get3DContainerTemplateFor(status()); }
    std::shared_ptr<engine::Prefab> Get3DContainerTemplateFor(ShopItemStatus s) const;
    bool ShouldEnable2DImage(bool isCellView) const { return ShouldEnable2DImageFor(status(), isCellView); }
    bool ShouldEnable2DImageFor(ShopItemStatus s, bool isCellView) const;
    std::string GetSpecific3DRendererId() const { return GetSpecific3DRendererIdFor(status()); }
    std::string GetSpecific3DRendererIdFor(ShopItemStatus s) const;

    // The state's preview at that size in pixels (zero: the bound cell's raw image's size, when
    // there is a cell), found or made; none without a model and a container.
    std::shared_ptr<ShopSpecificRenderItem> GetRenderer(engine::Vector2 size, bool forceCreate) {
        return GetRendererFor(status(), size, forceCreate);
    }
    std::shared_ptr<ShopSpecificRenderItem> GetRendererFor(ShopItemStatus s, engine::Vector2 size, bool forceCreate);
    std::shared_ptr<ShopSpecificRenderItem> GetSimilarRenderer(const std::shared_ptr<engine::Prefab>& model,
                                                               const std::shared_ptr<engine::Prefab>& container) const;

    // A new item of that type (ShopItem or derived) with every field of this one copied by name;
    // rt::InvalidCastException for any other type.
    std::shared_ptr<ShopItem> ToType(const rt::TypeInfo& target) const;

    // Where the social pages lead (settings); Quorim and Youtube both lead to the maker's site.
    static std::string SocialPageUrl(ShopItemSocialNetwork network);
    // What opens a web page (the engine's by default; tests record the address).
    static std::function<void(const std::string&)> openUrl;

protected:
    // Detaches the cell's raw image from the current state's preview when the target state's
    // preview stands on another model.
    void DetachCellFromCurrentPreview(ShopItemStatus target);
};

}  // namespace Quorim::Tavo::Shop
