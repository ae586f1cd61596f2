/*
 * Runs the in-game shop: it builds a scroll view per category with pages and item cells, tracks
 * one selected item per category, and drives the large preview. OnCreated leads to StartUp, which
 * builds the views and then restores or defaults each selection, so selection code can already
 * reach the cells. Selecting an item swaps the statuses of the old and new items, saves both,
 * moves the preview and then tells listeners. Categories are matched by name throughout, and
 * selectedItem, activeCategory and previewingItem are the state these steps share.
 */
#include "shop/controller/shop_controller.h"

#include <algorithm>
#include <cctype>

#include "analytics/center/analytics_service.h"
#include "data/local/data_cache_local.h"
#include "foundation/scene_object_extensions.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/prefab.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/paged_scroll_snap.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"
#include "platform/engine/world.h"
#include "presentation/layout/adjust_grid_layout_cell_size.h"
#include "services/core/services_manager.h"
#include "services/events/event_dispatcher.h"
#include "services/shell_log/shell_log.h"
#include "shop/renderer/shop_renderer_controller.h"
#include "shop/shop_routines.h"
#include "shop/views/shop_item_ui.h"
#include "shop/views/shop_screen.h"

namespace Quorim::Tavo::Shop {

using Services::DevTools::Event::EventDispatcher;

namespace {

// Fetched at each use and possibly null, so callers test the result before reading or writing.
DataCacheLocalNS::DataCacheLocal* Store() { return GenericShopItem::Store(); }

const rt::TypeInfo& StringType() { return rt::TypeOf<std::string>(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Categories

std::string ShopCategory::SaveKey() const {
    // An explicit saveKey wins, then the fixed key of the main category, then one derived from the
    // name: "Gold Hats" becomes "gold_hats". The result is part of the key under which the
    // selection is stored, so renaming a category that has no saveKey loses its stored selection.
    if (!saveKey.empty()) return saveKey;
    if (name == MAIN_CATEGORY_NAME) return MAIN_CATEGORY_KEY;
    std::string key = name;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (char& c : key) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

void ShopCategory::Show() {
    if (ShopController* controller = ShopController::Live()) controller->ShowCategory(this);
}

ShopItem* ShopCategory::GetSelectedItem() const {
    ShopController* controller = ShopController::Live();
    return controller ? controller->GetSelectedItem(this) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Start-up

ShopController::ShopController()
    : OnItemSelectedCalls({&StringType()}), OnItemUnlockedCalls({&StringType()}) {
    categories.emplace_back(ShopCategory::MAIN_CATEGORY_NAME);
}

ShopController* ShopController::Live() {
    // Never made on demand: without a shop in the scene there is none.
    if (IsApplicationQuitting()) return nullptr;
    return live_.Get();
}

void ShopController::OnCreated() {
    SceneSingleton<ShopController>::OnCreated();
    // Set before StartUp, so that ShopCategory methods called while the shop is being built
    // already find this controller through Live().
    live_ = this;
    StartUp();
}

void ShopController::OnDestroy() {
    // Compared first, so that destroying an older controller does not clear the reference to a
    // newer one that has taken its place.
    if (live_.Get() == this) live_ = nullptr;
    SceneSingleton<ShopController>::OnDestroy();
}

void ShopController::StartUp() {
    // The views, cells and selections are built once per controller; further calls return here
    // without raising OnShopInitialized again.
    if (startedUp_) return;
    startedUp_ = true;
    if (ShopRendererController* old = _renderer3D.Get()) engine::Object::DestroyImmediate(old->gameObject());
    // Renderers with this shop's id that are still in the world are removed at once, before
    // CreateItemsUI asks renderer3D() for one under the same id. Renderers with other names are
    // left alone.
    for (ShopRendererController* stale : engine::World::Require().FindObjectsOfType<ShopRendererController>(true))
        if (stale->gameObject()->name() == RENDERER_ID) engine::Object::DestroyImmediate(stale->gameObject());
    _renderer3D = nullptr;
    isInitialized_ = false;
    // Entries without an id go first, because the id serves as look-up key, as cell name and as
    // the stored selection.
    std::erase_if(items, [](const std::shared_ptr<ShopItem>& item) { return !item || item->id.empty(); });
    UpdateRefs();
    CreateItemsUI(true);
    for (ShopCategory& category : categories) {
        auto kept = selectedItem.find(category.name);
        // A selection already held in memory takes precedence over the stored one and is not
        // announced again.
        if (kept != selectedItem.end() && kept->second && !kept->second->id.empty()) continue;
        DataCacheLocalNS::DataCacheLocal* store = Store();
        const std::string stored = store ? store->GetString(ItemSelectedKey + category.SaveKey(), "") : "";
        // GetItem returns null for an id that is no longer in the list, which leads to the default
        // item below just as a refused selection does.
        ShopItem* item = stored.empty() ? nullptr : GetItem(stored);
        // A stored selection that is no longer unlocked (or no longer sold) falls back to the
        // default item: every category keeps a selection.
        if (!item || !SelectItem(item)) SelectDefaultItem(&category);
    }
    // Set before the event, so that listeners which look at the flag see a finished shop.
    isInitialized_ = true;
    Raise(OnShopInitialized, OnShopInitializedCalls);
}

void ShopController::OnEnable() {
    // The title is refreshed on each enabling, the first included, when the active category has a
    // view with a title text. Only the full UpdateShopUI below is skipped the first time.
    if (CategoryScrollViewManager* view = GetActiveCategory() ? GetActiveCategory()->instance.Get() : nullptr;
        view && view->pageTitleText)
        view->pageTitleText->text = GetCurrentPageName();
    if (FirstEnable) {
        FirstEnable = false;
        return;
    }
    UpdateShopUI();
}

void ShopController::RaiseItemUnlocked(const std::string& id) { Raise(OnItemUnlocked, OnItemUnlockedCalls, id); }

void ShopController::Raise(const engine::UiEvent<>& event, const engine::StoredCalls& calls) {
    // Listeners on the event run before the stored calls; the overload with an id keeps the same
    // order and passes the id to both.
    event.Invoke();
    calls.Invoke();
}

void ShopController::Raise(const engine::UiEvent<std::string>& event, const engine::StoredCalls& calls,
                           const std::string& id) {
    event.Invoke(id);
    calls.Invoke({rt::Value(id)});
}

// ---------------------------------------------------------------------------------------------
// Look-ups

ShopItem* ShopController::GetItem(const std::string& id) const {
    // Linear search in list order, so with duplicate ids the first entry is the one found.
    for (const auto& item : items)
        if (item && item->id == id) return item.get();
    return nullptr;
}

ShopCategory* ShopController::GetCategory(const std::string& name) {
    // The pointer refers to the entry inside categories, so do not hold it across changes to that
    // list.
    for (ShopCategory& c : categories)
        if (c.name == name) return &c;
    return nullptr;
}

ShopCategory* ShopController::CategoryOf(const std::string& categoryName) {
    // An item whose category name matches nothing is treated as belonging to the first category,
    // so it still shares that category's single selection slot. Null comes back only when there
    // are no categories.
    if (ShopCategory* c = GetCategory(categoryName)) return c;
    return categories.empty() ? nullptr : &categories.front();
}

ShopCategory* ShopController::GetActiveCategory() {
    // An empty name is filled in and kept, so this getter can change state. A non-empty name that
    // matches no category gives null instead of falling back.
    if (activeCategory.empty() && !categories.empty()) activeCategory = categories.front().name;
    return GetCategory(activeCategory);
}

ShopItem* ShopController::GetSelectedItem(const ShopCategory* category) {
    // Null stands for the first category. GetSelectedItemOf relies on this look-up, so an unknown
    // name there also yields the first category's selection.
    if (!category) category = categories.empty() ? nullptr : &categories.front();
    if (!category) return nullptr;
    auto it = selectedItem.find(category->name);
    return it == selectedItem.end() ? nullptr : it->second.get();
}

ShopItem* ShopController::GetSelectedItemOf(const std::string& categoryName) {
    return GetSelectedItem(GetCategory(categoryName));
}

engine::PagedScrollSnap* ShopController::GetCurrentScrollView() {
    ShopCategory* category = GetActiveCategory();
    CategoryScrollViewManager* view = category ? category->instance.Get() : nullptr;
    return view ? view->pagedScrollView : nullptr;
}

ShopPage* ShopController::GetCurrentPage() {
    ShopCategory* category = GetActiveCategory();
    if (!category || category->pages.empty()) return nullptr;
    engine::PagedScrollSnap* view = GetCurrentScrollView();
    // Keeps the index inside the page list: with 3 pages, a view reporting 5 gives page 2 and one
    // reporting -1 gives page 0. The emptiness test above must stay ahead of it, because
    // std::clamp is undefined when the upper bound is below the lower one.
    const int page = std::clamp(view ? view->CurrentPage() : 0, 0, static_cast<int>(category->pages.size()) - 1);
    return &category->pages[static_cast<size_t>(page)];
}

std::string ShopController::GetCurrentPageName() {
    ShopPage* page = GetCurrentPage();
    return page && !page->name.empty() ? page->name : "Items";
}

engine::GameObject* ShopController::ScreenObject() const {
    return engine::Object::IsAlive(shopViewCanvas) ? shopViewCanvas->gameObject() : nullptr;
}

ShopRendererController* ShopController::renderer3D() {
    // Obtained on first use and again whenever the reference has become empty, as it does after
    // StartUp clears it.
    if (!_renderer3D.Get()) _renderer3D = ShopRendererController::GetOrCreateRenderer(RENDERER_ID, true, false, true);
    return _renderer3D.Get();
}

void ShopController::UpdateRefs() {
    // A reference that is dead or points outside the scene is dropped, and the first referencer
    // that belongs to the scene replaces it.
    if (!engine::Object::IsAlive(shopViewCanvas) || !SceneObjectExtensions::IsSceneObject(shopViewCanvas->gameObject())) {
        shopViewCanvas = nullptr;
        for (ShopViewCanvasReferencer* found : engine::World::Require().FindObjectsOfType<ShopViewCanvasReferencer>(true))
            if (SceneObjectExtensions::IsSceneObject(found->gameObject())) {
                shopViewCanvas = found;
                break;
            }
    }
    ShopViewCanvasReferencer* screen = shopViewCanvas;
    if (!screen) return;
    // Fills just the references that are still empty, so those already set on the controller win
    // over the ones on the screen.
    if (!NbItemsUnlockedText) NbItemsUnlockedText = screen->NbItemsUnlockedText;
    if (!SelectedItemNameText) SelectedItemNameText = screen->SelectedItemNameText;
    if (!SelectedItemNameDescription) SelectedItemNameDescription = screen->SelectedItemNameDescription;
    if (!SelectedItemPreviewImage) SelectedItemPreviewImage = screen->SelectedItemPreviewImage;
    if (!shopItemUi) shopItemUi = screen->shopItemUi;
    if (!SelectedItemPreviewAnimator) SelectedItemPreviewAnimator = screen->SelectedItemPreviewAnimator;
    if (!SelectedItemPreviewRenderTexture) SelectedItemPreviewRenderTexture = screen->SelectedItemPreviewRenderTexture;
}

// ---------------------------------------------------------------------------------------------
// Categories and pages

void ShopController::ShowCategory(ShopCategory* category) {
    if (!category) return;
    // Must be set before the calls below: GetCurrentScrollView reads it to find the view whose
    // page is reported.
    activeCategory = category->name;
    for (ShopCategory& c : categories)
        if (CategoryScrollViewManager* view = c.instance.Get()) view->gameObject()->SetActive(c.name == category->name);
    // Null when the category has no selection yet; the preview then keeps showing what it showed
    // before.
    SetSelectedPreviewItem(GetSelectedItem(category), false);
    engine::PagedScrollSnap* view = GetCurrentScrollView();
    OnShopPageChangeEvent(view ? view->CurrentPage() : 0);
}

void ShopController::ShowCategory(int index) {
    if (index >= 0 && index < static_cast<int>(categories.size())) ShowCategory(&categories[static_cast<size_t>(index)]);
}

void ShopController::OnShopPageChangeEvent(int page) { OnShopPageChange.Invoke(page); }

// ---------------------------------------------------------------------------------------------
// Selection and unlocking

bool ShopController::SelectItem(const std::string& id) {
    ShopItem* item = GetItem(id);
    if (item) {
        ShopItem* current = GetSelectedItem(CategoryOf(item->categoryName));
        // An item that is already selected counts as success and returns before the other
        // overload, so no event is raised and the preview stays as it is.
        if (current && current->id == id) return true;
    }
    if (!item) {
        ShellLog::Log(LogSource::Shop, "Item not found: Can not select");
        return false;
    }
    return SelectItem(item);
}

bool ShopController::SelectItem(ShopItem* item) {
    if (!item) {
        ShellLog::Log(LogSource::Shop, "Item not found: Can not select");
        return false;
    }
    ShopCategory* category = CategoryOf(item->categoryName);
    if (!category) return false;
    ShopItem* previous = GetSelectedItem(category);
    if (previous && previous->id == item->id) {
        // After a locked item has been previewed, choosing the selected item again brings the
        // large preview back to it. Nothing is saved or announced, since the selection itself has
        // not changed.
        if (canPreviewLockedItems && previewingItem.get() != previous) SetSelectedPreviewItem(previous, false);
        return true;
    }
    // Tested after the already-selected case and before any state changes, so a refusal leaves the
    // old selection, its cell and the store untouched.
    if (!item->IsUnlocked()) {
        ShellLog::Log(LogSource::Shop, "Item `" + item->id + "' is not unlocked: Can not select");
        return false;
    }
    // Holds the old item alive: the assignment below overwrites the map entry that may be its last
    // owner, and the item is still updated and saved further down.
    std::shared_ptr<ShopItem> kept = previous ? std::static_pointer_cast<ShopItem>(previous->shared_from_this()) : nullptr;
    selectedItem[category->name] = std::static_pointer_cast<ShopItem>(item->shared_from_this());
    ShopItemUI* cell = item->shopItemUi.Get();
    // The cell is detached from the Unlocked renderer before the status changes; afterwards its
    // status would point at the Selected one. The old item gets the mirrored treatment below, from
    // Selected to Unlocked.
    if (cell && cell->rawImageToDrawTexture)
        if (auto it = item->renderers.find(ShopItemStatus::Unlocked); it != item->renderers.end() && it->second)
            it->second->RemoveRenderDisplay(cell->rawImageToDrawTexture->rectTransform());
    item->set_status(ShopItemStatus::Selected);
    if (cell) cell->EnableNewItemNotificationUI(false);
    item->UpdateUI();
    SaveItem(item);
    if (kept) {
        ShopItemUI* oldCell = kept->shopItemUi.Get();
        if (oldCell && oldCell->rawImageToDrawTexture)
            if (auto it = kept->renderers.find(ShopItemStatus::Selected); it != kept->renderers.end() && it->second)
                it->second->RemoveRenderDisplay(oldCell->rawImageToDrawTexture->rectTransform());
        kept->set_status(ShopItemStatus::Unlocked);
        kept->UpdateUI();
        SaveItem(kept.get());
    }
    // Written under the category's key, which is where StartUp looks on the next run.
    if (DataCacheLocalNS::DataCacheLocal* store = Store()) store->SetString(ItemSelectedKey + category->SaveKey(), item->id);
    // A selection made in a category that is not on display must not take over the large preview;
    // ShowCategory moves the preview when that category is opened.
    if (GetActiveCategory() == category) SetSelectedPreviewItem(item, false);
    ShellLog::Log(LogSource::Shop, "Selected item: " + item->id);
    if (auto* hub = ServicesManager::Instance().GetService<Analytics::AnalyticsService>(true))
        hub->SetUserProperty("shop item", rt::Value(item->id));
    // Notifications come last, so handlers that query the shop find both items' statuses and the
    // selection already updated.
    EventDispatcher::Trigger(SHOP_ITEM_SELECTED_NOTIFICATION, rt::Value(item->id));
    Raise(OnItemSelected, OnItemSelectedCalls, item->id);
    return true;
}

void ShopController::SelectDefaultItem(ShopCategory* category) {
    if (!category) return;
    ShopItem* first = nullptr;
    for (const auto& item : items)
        if (item && item->categoryName == category->name) {
            first = item.get();
            break;
        }
    if (!first) return;
    // SelectItem refuses locked items, so the default is unlocked first, without the notification
    // display.
    if (!first->IsUnlocked()) first->Unlock(false);
    SelectItem(first);
    SaveItem(first);
}

bool ShopController::UnlockItem(ShopItem* item, bool displayNotificationUI) {
    // A null item or a refused unlock ends here, so the notification and the save happen only
    // after a successful unlock.
    if (!item || !item->Unlock(displayNotificationUI)) return false;
    EventDispatcher::Trigger(SHOP_ITEM_UNLOCKED_NOTIFICATION, rt::Value(item->id));
    SaveItem(item);
    return true;
}

bool ShopController::UnlockItem(const std::string& id, bool displayNotificationUI) {
    return UnlockItem(GetItem(id), displayNotificationUI);
}

bool ShopController::IsItemUnlocked(ShopItem* item) { return item && item->status() == ShopItemStatus::Unlocked; }

bool ShopController::CanUnlockItem(ShopItem* item) { return item && item->CanUnlock(); }

void ShopController::ClickedLocked(ShopItem* item) {
    if (!item) return;
    // A tap on a locked item can change the preview but not the selection; listeners are told in
    // either case.
    if (canPreviewLockedItems) SetSelectedPreviewItem(item, false);
    EventDispatcher::Trigger(LOCKED_SHOP_ITEM_CLICKED_NOTIFICATION, rt::Value(item->id));
    OnLockedItemClicked.Invoke(item->id);
}

// ---------------------------------------------------------------------------------------------
// The large preview and the displays of an item

void ShopController::SetSelectedPreviewItem(ShopItem* item, bool force) {
    if (!item) return;
    // The same item is skipped unless force is set, which redraws it, for instance after its
    // status has changed.
    if (previewingItem.get() == item && !force) return;
    if (ShopItem* shown = previewingItem.get(); shown && shown != item) {
        const bool locked = shown->status() == ShopItemStatus::Locked;
        // Must name the renderer the preview was attached to. Locked items are previewed through
        // their Unlocked renderer, and by the time SelectItem gets here the old item's status is
        // already Unlocked although its preview was drawn as Selected, so its current status
        // cannot be used.
        StopRendering(shown, locked ? ShopItemStatus::Unlocked : ShopItemStatus::Selected, SelectedItemPreviewRenderTexture);
        if (locked) {
            shown->UpdateUI();
        } else if (useDifferentViewForSelectedItem) {
            if (ShopItemUI* cell = shown->shopItemUi.Get()) cell->AutoSetUIForState(ShopItemStatus::Unlocked, false);
        }
    }
    const ShopItemStatus s = item->status();
    const bool locked = s == ShopItemStatus::Locked;
    // A locked item is drawn with its Unlocked look and with creation forced, while other items
    // use the renderer of their own status.
    StartRendering(item, locked ? ShopItemStatus::Unlocked : s, SelectedItemPreviewImage, SelectedItemPreviewRenderTexture,
                   false, SelectedItemPreviewAnimator, SelectedItemNameText, SelectedItemNameDescription, locked);
    previewingItem = std::static_pointer_cast<ShopItem>(item->shared_from_this());
}

void ShopController::StartRendering(ShopItem* item, ShopItemStatus status, engine::Image* image, engine::RawImage* rawImage,
                                    bool isCellView, engine::Animator* animator, engine::Text* nameText,
                                    engine::Text* descriptionText, bool forceCreate) {
    if (!item) return;
    if (rawImage) rawImage->set_enabled(true);
    // Drawing goes through the item's cell, even for the large preview, so an item without a cell
    // shows nothing new.
    if (ShopItemUI* cell = item->shopItemUi.Get())
        cell->SetUIForState(status, image, rawImage, false, isCellView, animator, nameText, descriptionText, forceCreate);
}

void ShopController::StopRendering(ShopItem* item, engine::RawImage* rawImage) {
    // Uses the item's current status. The fallback for a null item merely avoids dereferencing it,
    // as the called overload returns on null.
    StopRendering(item, item ? item->status() : ShopItemStatus::Unlocked, rawImage);
}

void ShopController::StopRendering(ShopItem* item, ShopItemStatus status, engine::RawImage* rawImage) {
    if (!item || !rawImage) return;
    auto it = item->renderers.find(status);
    if (it != item->renderers.end() && it->second) it->second->RemoveRenderDisplay(rawImage->rectTransform());
}

// ---------------------------------------------------------------------------------------------
// The global view, new items

void ShopController::UpdateShopUI(bool updateAllItems) {
    ShellLog::Log(LogSource::Shop, std::string("Updating global UI (updateAllItems = ") + (updateAllItems ? "True" : "False") + ")");
    int unlocked = 0;
    for (const auto& item : items) {
        if (!item) continue;
        if (item->IsUnlocked()) ++unlocked;
        if (updateAllItems) item->UpdateUI();
    }
    // Shows unlocked over total, for example "3/10" with 3 unlocked items in a list of 10.
    if (engine::Object::IsAlive(NbItemsUnlockedText))
        NbItemsUnlockedText->text = std::to_string(unlocked) + "/" + std::to_string(items.size());
    EventDispatcher::Trigger(SHOP_UI_UPDATED_NOTIFICATION);
    OnShopUIUpdate.Invoke();
}

int ShopController::GetNbNewItems() const {
    int count = 0;
    for (const auto& item : items) count += item && item->IsNewlyUnlocked() ? 1 : 0;
    return count;
}

void ShopController::ResetNewItems() {
    DataCacheLocalNS::DataCacheLocal* store = Store();
    for (const auto& item : items) {
        if (!item) continue;
        // Removes the stored marker and hides the badge in the cell; an item without a cell still
        // loses its marker.
        if (store) store->DeleteKey(GenericShopItem::ShowUnlockNotificationUIKey + item->id);
        if (ShopItemUI* cell = item->shopItemUi.Get(); cell && cell->notificationUIImage) cell->notificationUIImage->SetActive(false);
    }
}

// ---------------------------------------------------------------------------------------------
// Building the views and cells

void ShopController::CreateItemsUI(bool /*force*/) {
    // The items' renderer maps are emptied together with the shared renderer, since their entries
    // belong to the previous build and would no longer match it.
    for (const auto& item : items)
        if (item) item->renderers.clear();
    renderer3D()->ClearAll();
    activeCategory = categories.empty() ? "" : categories.front().name;
    engine::GameObject* screen = ScreenObject();
    if (screen)
        for (engine::GameObject* child : SceneObjectExtensions::GetChildren(screen))
            if (child->GetComponent<CategoryScrollViewManager>()) engine::Object::Destroy(child);
    for (auto at = categories.begin(); at != categories.end(); ++at) {
        ShopCategory& category = *at;
        // A template that is already assigned wins; the path is loaded only when there is none,
        // and the loaded prefab is kept for later rebuilds.
        if (!category.template_ && !category.templatePath.empty()) category.template_ = engine::Resources::LoadPrefab(category.templatePath);
        for (ShopPage& page : category.pages)
            if (!page.template_ && !page.templatePath.empty()) page.template_ = engine::Resources::LoadPrefab(page.templatePath);
        // The views are built in category order up to the first category that cannot have one.
        if (!category.template_ || category.pages.empty() || !screen) {
            ShellLog::LogError(LogSource::Shop, "Shop category \"" + category.name +
                                                    "\" has no view template, pages or screen: it and the categories "
                                                    "after it get no view");
            // Clears the views of this category and the later ones, so none keeps a reference to a
            // view of the previous build. The return also skips the pagination dots, the cell
            // sizing and the cells-filled events.
            for (; at != categories.end(); ++at) at->instance = nullptr;
            return;
        }
        engine::GameObject* made = category.template_->Instantiate(screen->transform());
        if (!made) continue;
        made->set_name(category.name + " Scrollview");
        auto* view = made->GetComponent<CategoryScrollViewManager>();
        if (!view) view = made->AddComponent<CategoryScrollViewManager>();
        // The view's settings are assigned before CreateUI, so they are in place when it runs.
        view->category = category.name;
        view->moveCategoryScrollViewDownIfCategoriesEnabled = moveCategoryScrollViewDownIfCategoriesEnabled;
        view->categoryScrollviewOffset = categoryScrollviewOffset;
        view->CreateUI();
        if (auto* rect = dynamic_cast<engine::RectTransform*>(made->transform())) {
            // With zero offsets the view spans the full width and the lower 68% of the screen
            // object: a height of 1000 gives a view 680 high.
            rect->set_anchorMin({0, 0});
            rect->set_anchorMax({1, 0.68f});
            rect->set_offsetMin({0, 0});
            rect->set_offsetMax({0, 0});
        }
        category.instance = view;
        made->SetActive(category.name == activeCategory);
        for (size_t n = 0; n < category.pages.size(); ++n) {
            ShopPage& page = category.pages[n];
            // Derived from the position in the list on each build; the filter below compares it
            // with the item's pageIndex, so reordering pages moves items to other pages.
            page.index = static_cast<int>(n);
            engine::Transform* pagesHolder = view->pagesHolder ? view->pagesHolder : made->transform();
            engine::GameObject* pageObject = page.template_ ? page.template_->Instantiate(pagesHolder) : nullptr;
            if (!pageObject) continue;
            pageObject->set_name(page.name);
            float holderWidth = 0;
            if (auto* holderRect = dynamic_cast<engine::RectTransform*>(pagesHolder)) holderWidth = holderRect->rect().width;
            engine::Vector3 at = pageObject->transform()->localPosition();
            // Pages are laid out in steps of twice the holder's width: with a width of 400 they
            // shift by 0, 800 and 1600. A holder without a RectTransform gives width 0 and no
            // shift.
            at.x += 2 * holderWidth * static_cast<float>(n);
            pageObject->transform()->set_localPosition(at);
            page.pageObject = pageObject;
            auto* refs = pageObject->GetComponent<ShopPageUIRefs>();
            page.cellsHolder = refs && refs->cellsHolder ? refs->cellsHolder : pageObject->transform();
            engine::Transform* holder = page.cellsHolder.Get();
            // Clears whatever the page template holds in its cell area before the real cells are
            // added.
            for (engine::GameObject* child : SceneObjectExtensions::GetChildren(holder->gameObject())) engine::Object::Destroy(child);
            if (!shopItemUi) continue;
            for (const auto& item : items) {
                if (!item) continue;
                // One page per item set: without pages every page holds the whole catalogue.
                if (MultiPages && (item->pageIndex != page.index || item->categoryName != category.name)) continue;
                engine::GameObject* cellObject = shopItemUi->Instantiate(holder);
                if (!cellObject) continue;
                cellObject->set_name(item->id);
                auto* cell = cellObject->GetComponent<ShopItemUI>();
                if (!cell) continue;
                cell->SetItem(item.get());
                item->shopItemUi = cell;
                if (item->IsUnlocked()) item->set_status(ShopItemStatus::Unlocked);
                if (cell->CellItemPreviewAnimator && item->cellAnimatorController)
                    cell->CellItemPreviewAnimator->set_runtimeAnimatorController(item->cellAnimatorController.get());
                // The work below runs a frame later, so the shared pointer keeps the item alive
                // until then, even if it leaves the list in the meantime.
                std::shared_ptr<ShopItem> keep = item;
                if (gameObject()->activeInHierarchy())
                    StartCoroutine(ShopRoutines::AfterFrames(1, [this, keep] {
                        auto preview = keep->GetRenderer({0, 0}, false);
                        // Looked up when the routine runs, so the preview is enabled according to
                        // whether the screen is visible at that moment.
                        engine::GameObject* shown = ScreenObject();
                        if (preview) preview->Enable(shown && shown->activeInHierarchy());
                    }));
                SaveItem(item.get());
            }
        }
    }
    if (MultiPages) SetupPaginationDots();
    if (gameObject()->activeInHierarchy()) StartCoroutine(AutoAdjustCellSizeCoroutine());
    EventDispatcher::Trigger(SHOP_CELLS_FILLED_NOTIFICATION);
    OnShopCellsCreated.Invoke();
}

void ShopController::SetupPaginationDots() {
    if (!MultiPages) return;
    for (ShopCategory& category : categories) {
        CategoryScrollViewManager* view = category.instance.Get();
        engine::Transform* dots = view && view->pagedScrollView ? view->pagedScrollView->pagination : nullptr;
        // Dots that already match the page count are left alone, so a repeated call changes
        // nothing.
        if (!dots || dots->childCount() == static_cast<int>(category.pages.size())) continue;
        // Removes from the end and keeps child 0 as the pattern for the copies. With 4 pages, one
        // dot stays and three are cloned.
        for (int i = dots->childCount() - 1; i >= 1; --i) engine::Object::Destroy(dots->GetChild(i)->gameObject());
        if (dots->childCount() == 0) continue;
        engine::GameObject* dot = dots->GetChild(0)->gameObject();
        for (size_t i = 1; i < category.pages.size(); ++i) {
            engine::GameObject* copy = engine::World::Require().Instantiate(*dot, dots);
            if (auto* toggle = copy->GetComponent<engine::Toggle>()) {
                // Set without notifying, so that preparing the dots does not trigger toggle
                // listeners. They are not interactable because they only display the position.
                toggle->SetIsOnWithoutNotify(false);
                toggle->interactable = false;
            }
        }
        if (auto* toggle = dot->GetComponent<engine::Toggle>()) {
            toggle->SetIsOnWithoutNotify(true);
            toggle->interactable = false;
        }
    }
}

engine::Routine ShopController::AutoAdjustCellSizeCoroutine() {
    // Waits a frame, so the grids are measured after the frame in which the cells were created.
    co_await engine::NextFrame{};
    AutoAdjustCellSize();
}

void ShopController::AutoAdjustCellSize() {
    engine::GameObject* screen = ScreenObject();
    if (!screen) return;
    for (auto* grid : screen->GetComponentsInChildren<AdjustGridLayoutCellSize>(true)) grid->UpdateCellSize();
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

void ShopController::OpenShop() {
    if (shopViewCanvas) shopViewCanvas->OpenShopAnimated();
}

void ShopController::CloseShop() {
    if (shopViewCanvas) shopViewCanvas->CloseShopAnimated();
}

void ShopController::ChangePageWhenShown(engine::PagedScrollSnap* view, int page, float extraSeconds) {
    // Without a view, or while the controller is inactive and cannot run the routine, the request
    // is dropped and not retried.
    if (!view || !gameObject()->activeInHierarchy()) return;
    // The view may be destroyed during the wait, so the routine holds a reference that is tested
    // again before the page changes.
    engine::Ref<engine::PagedScrollSnap> target(view);
    // Two stages: wait until the screen is active, then wait extraSeconds more before moving,
    // which gives the opening animation time.
    StartCoroutine(ShopRoutines::PollThen(
        0.1f, [this] { engine::GameObject* s = ScreenObject(); return s && s->activeInHierarchy(); },
        [this, target, page, extraSeconds] {
            StartCoroutine(ShopRoutines::AfterSeconds(extraSeconds, [target, page] {
                if (engine::PagedScrollSnap* v = target.Get()) v->GoToScreen(page);
            }, true));
        }));
}

void ShopController::OpenShopOnPage(int page) {
    OpenShop();
    if (MultiPages) ChangePageWhenShown(GetCurrentScrollView(), page, 1.0f);
}

void ShopController::OpenShopOnCategory(ShopCategory* category, int page) {
    OpenShop();
    if (!useCategories) return;
    // Comes before the next line because GetCurrentScrollView returns the view of the active
    // category. A null category leaves the active one in place, and the page then applies to that
    // one.
    ShowCategory(category);
    ChangePageWhenShown(GetCurrentScrollView(), page, 1.0f);
}

void ShopController::OpenShopOnCategory(int categoryIndex, int page) {
    // An index out of range does nothing at all, whereas an unknown name in the overload below
    // still opens the shop.
    if (categoryIndex >= 0 && categoryIndex < static_cast<int>(categories.size()))
        OpenShopOnCategory(&categories[static_cast<size_t>(categoryIndex)], page);
}

void ShopController::OpenShopOnCategory(const std::string& categoryName, int page) {
    OpenShopOnCategory(GetCategory(categoryName), page);
}

// ---------------------------------------------------------------------------------------------
// Editor commands

void ShopController::UnlockAllItems() {
    for (const auto& item : items)
        if (item) item->Unlock(false);
    // The cells are rebuilt after the statuses change, and UpdateShopUI runs last so that its
    // count and cell refresh cover the new cells. LockAllItems follows the same order.
    UpdateRefs();
    CreateItemsUI(true);
    UpdateShopUI();
}

void ShopController::LockAllItems() {
    for (const auto& item : items)
        if (item) item->Lock();
    UpdateRefs();
    CreateItemsUI(true);
    UpdateShopUI();
}

}  // namespace Quorim::Tavo::Shop
