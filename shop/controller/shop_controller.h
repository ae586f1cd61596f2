#pragma once
// The shop's scene controller: the catalogue, the categories with their pages, each category's
// selection (stored as "QuorimShopSelectedItem-" + the category's save key), the large preview,
// the build of the category views, pages and cells, and the shop's notifications and events.
//
// Notifications (event dispatcher, value: the item id where there is one):
// "Tavo-ShopItemSelectedNotification", "Tavo-ShopItemUnlockedNotification",
// "Tavo-LockedShopItemClickedNotification", "Tavo-ShopUIUpdatedNotification",
// "Tavo-ShopCellsFilledNotification". The inspector events run their code listeners, then the
// calls the scene data wires (fields "OnOpenShop", "OnCloseShop", "OnItemSelected", ...).
//
// Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/statics/scene_singleton.h"
#include "platform/engine/stored_calls.h"
#include "platform/engine/ui/ui_event.h"
#include "shop/items/shop_item.h"

namespace engine {
class Animator;
class Image;
class PagedScrollSnap;
class Prefab;
class RawImage;
class Sprite;
class Text;
class Transform;
}  // namespace engine

namespace Quorim::Tavo::Shop {

class CategoryScrollViewManager;
class ShopViewCanvasReferencer;

struct ShopPage {
    std::string name;
    std::string templatePath;  // data: "template", the page template's resource path
    std::shared_ptr<engine::Prefab> template_;  // loaded from templatePath when not set in code
    int index = 0;
    engine::Ref<engine::Transform> cellsHolder;
    engine::Ref<engine::GameObject> pageObject;
};

struct ShopCategory {
    static constexpr const char* MAIN_CATEGORY_NAME = "Main";
    static constexpr const char* MAIN_CATEGORY_KEY = "main";

    ShopCategory() = default;
    explicit ShopCategory(std::string categoryName) : name(std::move(categoryName)) {}

    std::string name = MAIN_CATEGORY_NAME;
    std::string saveKey;  // empty: derived from the name
    std::string templatePath;  // data: "template", the view template's resource path
    std::shared_ptr<engine::Prefab> template_;  // loaded from templatePath when not set in code
    engine::Ref<CategoryScrollViewManager> instance;
    std::vector<ShopPage> pages;
    std::shared_ptr<engine::Sprite> toggleButtonSprite;

    // "main" for "Main", else the name in lower case with "_" for each " ".
    std::string SaveKey() const;
    std::string ToString() const { return name; }
    void Show();
    ShopItem* GetSelectedItem() const;
};

// On a page template: where its cells go.
class ShopPageUIRefs : public engine::Behaviour {
public:
    engine::Transform* cellsHolder = nullptr;
};

class ShopController : public SceneSingleton<ShopController> {
public:
    static constexpr const char* ItemSelectedKey = "QuorimShopSelectedItem-";
    static constexpr const char* SHOP_ITEM_SELECTED_NOTIFICATION = "Tavo-ShopItemSelectedNotification";
    static constexpr const char* SHOP_ITEM_UNLOCKED_NOTIFICATION = "Tavo-ShopItemUnlockedNotification";
    static constexpr const char* LOCKED_SHOP_ITEM_CLICKED_NOTIFICATION = "Tavo-LockedShopItemClickedNotification";
    static constexpr const char* SHOP_UI_UPDATED_NOTIFICATION = "Tavo-ShopUIUpdatedNotification";
    static constexpr const char* SHOP_CELLS_FILLED_NOTIFICATION = "Tavo-ShopCellsFilledNotification";
    static constexpr const char* RENDERER_ID = "ShopRenderer";

    ShopController();

    ShopViewCanvasReferencer* shopViewCanvas = nullptr;
    engine::Text* NbItemsUnlockedText = nullptr;
    engine::Text* SelectedItemNameText = nullptr;
    engine::Text* SelectedItemNameDescription = nullptr;
    engine::Image* SelectedItemPreviewImage = nullptr;
    engine::Animator* SelectedItemPreviewAnimator = nullptr;
    engine::RawImage* SelectedItemPreviewRenderTexture = nullptr;
    std::shared_ptr<engine::Prefab> shopItemUi;
    std::vector<std::shared_ptr<ShopItem>> items;
    bool MultiPages = false;
    std::map<std::string, std::shared_ptr<ShopItem>> selectedItem;
    std::shared_ptr<ShopItem> previewingItem;
    bool canPreviewLockedItems = false;
    bool useDifferentViewForSelectedItem = false;
    bool useCategories = false;
    std::vector<ShopCategory> categories;
    bool moveCategoryScrollViewDownIfCategoriesEnabled = true;
    float categoryScrollviewOffset = 55;
    std::string activeCategory;
    bool FirstEnable = true;

    engine::UiEvent<> OnOpenShop, OnCloseShop, OnShopUIUpdate, OnShopCellsCreated, OnShopInitialized;
    engine::UiEvent<std::string> OnItemSelected, OnItemUnlocked, OnLockedItemClicked;
    engine::UiEvent<int> OnShopPageChange;
    // What the scene data wires to the events.
    engine::StoredCalls OnOpenShopCalls, OnCloseShopCalls, OnShopInitializedCalls;
    engine::StoredCalls OnItemSelectedCalls, OnItemUnlockedCalls;

    bool IsInitialized() const { return isInitialized_; }

    // Engine entry points: the creation step runs the start-up (the singleton's registration first).
    void OnCreated() override;
    void OnEnable() override;
    void OnDestroy() override;

    virtual void OpenShop();
    virtual void OpenShopOnPage(int page);
    virtual void OpenShopOnCategory(ShopCategory* category, int page);
    void OpenShopOnCategory(int categoryIndex, int page);
    void OpenShopOnCategory(const std::string& categoryName, int page);
    virtual void CloseShop();
    virtual void UpdateShopUI() { UpdateShopUI(true); }
    virtual void UpdateShopUI(bool updateAllItems);
    virtual bool SelectItem(ShopItem* item);
    bool SelectItem(const std::string& id);
    virtual void SetSelectedPreviewItem(ShopItem* item, bool force);
    virtual bool UnlockItem(ShopItem* item, bool displayNotificationUI);
    bool UnlockItem(const std::string& id, bool displayNotificationUI);
    virtual bool IsItemUnlocked(ShopItem* item);
    bool IsItemUnlocked(const std::string& id) { return IsItemUnlocked(GetItem(id)); }
    virtual bool CanUnlockItem(ShopItem* item);
    bool CanUnlockItem(const std::string& id) { return CanUnlockItem(GetItem(id)); }
    virtual void SaveItem(ShopItem* /*item*/) {}
    virtual void SelectDefaultItem(ShopCategory* category);
    virtual void ClickedLocked(ShopItem* item);
    virtual void On3DItemCreated(engine::GameObject* /*object3D*/, ShopItem* /*item*/) {}
    virtual void CreateItemsUI(bool force);
    virtual void SetupPaginationDots();
    virtual void OnShopPageChangeEvent(int page);
    virtual void ShowCategory(ShopCategory* category);
    void ShowCategory(const std::string& name) { ShowCategory(GetCategory(name)); }
    void ShowCategory(int index);

    ShopItem* GetItem(const std::string& id) const;
    const std::vector<std::shared_ptr<ShopItem>>& GetAllItems() const { return items; }
    ShopCategory* GetCategory(const std::string& name);
    // The category an item belongs to: by name, else the first one; none without categories.
    ShopCategory* CategoryOf(const std::string& categoryName);
    ShopCategory* GetActiveCategory();
    // That category's selection (no category, or an unknown name: the first category's).
    ShopItem* GetSelectedItem(const ShopCategory* category);
    ShopItem* GetSelectedItemOf(const std::string& categoryName);
    engine::PagedScrollSnap* GetCurrentScrollView();
    ShopPage* GetCurrentPage();
    std::string GetCurrentPageName();
    int GetNbNewItems() const;
    void ResetNewItems();
    void StartRendering(ShopItem* item, ShopItemStatus status, engine::Image* image, engine::RawImage* rawImage,
                        bool isCellView, engine::Animator* animator, engine::Text* nameText,
                        engine::Text* descriptionText, bool forceCreate);
    void StopRendering(ShopItem* item, engine::RawImage* rawImage);
    void StopRendering(ShopItem* item, ShopItemStatus status, engine::RawImage* rawImage);
    void UpdateRefs();
    void AutoAdjustCellSize();
    // The same, one frame later (once the new cells have their layout).
    engine::Routine AutoAdjustCellSizeCoroutine();
    ShopRendererController* renderer3D();
    void UnlockAllItems();
    void LockAllItems();
    void ResetService() {}

    // The item-unlocked event, its code listeners and then its wired calls.
    void RaiseItemUnlocked(const std::string& id);

    // The live controller, without making one (an item or a view outside a shop scene finds none).
    static ShopController* Live();

protected:
    // Every stored call of an event runs after its code listeners.
    void Raise(const engine::UiEvent<>& event, const engine::StoredCalls& calls);
    void Raise(const engine::UiEvent<std::string>& event, const engine::StoredCalls& calls, const std::string& id);
    engine::GameObject* ScreenObject() const;
    // The page change once the screen is shown, `extraSeconds` later.
    void ChangePageWhenShown(engine::PagedScrollSnap* view, int page, float extraSeconds);

private:
    void StartUp();
    static inline engine::Ref<ShopController> live_;
    bool isInitialized_ = false;
    bool startedUp_ = false;
    engine::Ref<ShopRendererController> _renderer3D;
};

}  // namespace Quorim::Tavo::Shop
