#pragma once
// The game's shop: runner skins, trails and tags, each tagged with a town type that tells how the
// game hands it out. SubShopController serves the race's shop neighbour (the selected skin, trail
// and tag, the catalogue, unlocking, opening on an item, previews) while it lives; the chest room,
// the daily race and the popups use it through that interface or through Instance().
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "game/neighbours/shop.h"
#include "game/neighbours/town_type.h"
#include "platform/engine/math.h"
#include "shop/controller/shop_controller.h"
#include "shop/views/shop_item_ui.h"
#include "shop/views/shop_screen.h"

namespace engine {
class ScrollRect;
}

namespace Quorim {

class ShopPreviewManager;
class SubShopItemUI;

class SubShopItem : public Tavo::Shop::ShopItem, public IShopItem {
public:
    std::shared_ptr<engine::Prefab> trail_;  // data: "trail"
    TownType townType_ = TownType::Default;  // data: "TownType"

    // The race's view of the item.
    std::string id() const override { return ShopItem::id; }
    std::string categoryName() const override { return ShopItem::categoryName; }
    std::shared_ptr<engine::Sprite> previewImage() const override { return ShopItem::previewImage; }
    std::shared_ptr<engine::Prefab> model() const override { return template_; }
    std::shared_ptr<engine::Prefab> trail() const override { return trail_; }
    TownType townType() const override { return townType_; }
    ShopItemStatus status() const override { return GenericShopItem::status(); }
    bool IsUnlocked() const override { return GenericShopItem::IsUnlocked(); }
    bool Select() override { return ShopItem::Select(); }

    SubShopItemUI* GetSubShopItemUI() const;
};

class SubShopItemUI : public Tavo::Shop::ShopItemUI {
public:
    static constexpr const char* SELECTED_TRIGGER = "Selected";

    engine::Color unlocked3DColor = engine::Color::white();
    engine::Color locked3DColor{0.33f, 0.33f, 0.33f, 1};

    void SetItem(Tavo::Shop::ShopItem* value) override { ShopItemUI::SetItem(value); }
    void UpdateUI() override;
    void Animate3DObjectIfNeeded(ShopItemStatus status, engine::Animator* animator3D, bool newlyUnlocked) override;
    SubShopItem* GetSubShopItem() const;
};

class SubShopCategoryToggleButton : public Tavo::Shop::ShopCategoryToggleButton {
public:
    float notSelectedOffset = 20;
    void UpdateUI(bool selected) override;
};

// On a page template: the cells grouped by town type, one holder per type (clamped).
class ShopPageOrganizer : public engine::Behaviour {
public:
    std::vector<engine::Transform*> contents;
    void SetupUI();
};

// "unlocked/total" of the items of one category and town type.
class UnlockedItemsText : public engine::Behaviour {
public:
    std::string category;
    TownType type = TownType::Default;
    engine::Text* _text = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateCount();
    void OnShopItemUnlocked(const std::string& id);

private:
    int listener_ = 0;
};

class SubShopController : public Tavo::Shop::ShopController, public ISubShopController {
public:
    using ShopController::GetSelectedItem;
    using ShopController::OpenShopOnCategory;
    using ShopController::ShowCategory;
    using ShopController::StartRendering;
    using ShopController::StopRendering;
    using ShopController::UnlockItem;

    float scrollSpeed = 0.02f;
    ShopPreviewManager* previewManager = nullptr;

    static SubShopController* Instance();

    void OnCreated() override;
    void OnDestroy() override;

    std::vector<SubShopItem*> GetAllSubShopItems() const;
    SubShopItem* GetSubShopItemOf(const std::string& id) const;
    void OpenShopOnItem(Tavo::Shop::ShopItem* item);
    void OpenShopOnItem(const std::string& id);
    // The game's item, through either base without a cast.
    void OpenShopOnItem(SubShopItem* item) { OpenShopOnItem(static_cast<Tavo::Shop::ShopItem*>(item)); }
    bool UnlockItem(SubShopItem* item, bool displayNotificationUI) {
        return ShopController::UnlockItem(static_cast<Tavo::Shop::ShopItem*>(item), displayNotificationUI);
    }
    SubShopItem* GetAvailableShopItemByTownAndCategory(TownType type, const std::string& category) const;
    SubShopItem* GetLockedShopItemByTownAndCategory(TownType type, const std::string& category) const;
    engine::Coroutine ScrollTo(engine::ScrollRect* scrollView, engine::RectTransform* cell);

    void OpenShopOnCategory(Tavo::Shop::ShopCategory* category, int page) override;
    void CreateItemsUI(bool force) override;
    void ShowCategory(Tavo::Shop::ShopCategory* category) override;

    // The race's shop neighbour.
    engine::GameObject* shopViewCanvas() const override;
    std::vector<IShopItem*> items() const override;
    std::vector<IShopCategory*> categories() const override;
    IShopItem* GetSelectedItem(const std::string& categoryName) override;
    IShopItem* GetSubShopItem(const std::string& id) override { return GetSubShopItemOf(id); }
    std::vector<IShopItem*> GetAllSubShopItem() override;
    bool UnlockItem(IShopItem* item, bool displayNotificationUI) override;
    void OpenShopOnItem(IShopItem* item) override;
    void CloseShop() override { ShopController::CloseShop(); }
    void StartRendering(IShopItem* item, ShopItemStatus status, engine::Image* image, engine::RawImage* rawImage,
                        bool isCellView, engine::Animator* animator, const std::string& name,
                        const std::string& description, bool forceCreate) override;
    void StopRendering(IShopItem* item, engine::RawImage* rawImage) override;
    void StopRendering(IShopItem* item, ShopItemStatus status, engine::RawImage* rawImage) override;

    static SubShopItem* AsSubItem(IShopItem* item) { return dynamic_cast<SubShopItem*>(item); }
    static SubShopItem* AsSubItem(Tavo::Shop::ShopItem* item) { return dynamic_cast<SubShopItem*>(item); }

private:
    class CategoryView;
    mutable std::vector<std::unique_ptr<IShopCategory>> categoryViews_;
};

}  // namespace Quorim
