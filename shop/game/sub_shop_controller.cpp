/*
 * Extends the shop controller with items sorted by town type, scrolling to an item's cell, and the
 * interface used by the race. OnCreated registers the controller in a NeighbourSlot as
 * ISubShopController, while cells and counters here reach it through Instance(). CreateItemsUI
 * lets the base build the pages, then has their organizers spread the cells by town type.
 * OpenShopOnItem opens the item's category and page, then scrolls to its cell after a delay. The
 * overloads at the end turn IShopItem pointers back into SubShopItem and forward to the base
 * controller, which holds the items and selections.
 */
#include "shop/game/sub_shop_controller.h"

#include <algorithm>

#include "foundation/scene_object_extensions.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/paged_scroll_snap.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/text.h"
#include "shop/game/shop_preview_manager.h"
#include "shop/shop_routines.h"

namespace Quorim {

using Tavo::Shop::ShopCategory;
using Tavo::Shop::ShopItem;
using Tavo::Shop::ShopItemUI;

// ---------------------------------------------------------------------------------------------
// Items and cells

SubShopItemUI* SubShopItem::GetSubShopItemUI() const { return dynamic_cast<SubShopItemUI*>(shopItemUi.Get()); }

// The controller's catalogue entry with the bound item's id comes first; the bound item itself is
// the fallback when no controller is live or the id isn't found there.
SubShopItem* SubShopItemUI::GetSubShopItem() const {
    ShopItem* bound = item();
    if (!bound) return nullptr;
    if (SubShopController* controller = SubShopController::Instance())
        if (SubShopItem* found = controller->GetSubShopItemOf(bound->id)) return found;
    return dynamic_cast<SubShopItem*>(bound);
}

// Tints whichever graphic shows the item. A template takes precedence over a preview image, so an
// item with both has its raw image tinted; an item with neither keeps its colours.
void SubShopItemUI::UpdateUI() {
    ShopItemUI::UpdateUI();
    ShopItem* bound = item();
    if (!bound) return;
    engine::Graphic* tinted = nullptr;
    if (bound->template_)
        tinted = rawImageToDrawTexture;
    else if (bound->previewImage)
        tinted = previewImage;
    if (!tinted) return;
    tinted->color = bound->status() == ShopItemStatus::Locked ? locked3DColor : unlocked3DColor;
}

void SubShopItemUI::Animate3DObjectIfNeeded(ShopItemStatus status, engine::Animator* animator3D, bool newlyUnlocked) {
    Animate3DObject(status, animator3D, newlyUnlocked, SELECTED_TRIGGER);
}

// The base runs first, then the unselected look overrides its offsets. With notSelectedOffset at
// 10, both vertical offsets of the border become -10 and the lower one of the logo becomes 5. A
// selected button keeps what the base set.
void SubShopCategoryToggleButton::UpdateUI(bool selected) {
    ShopCategoryToggleButton::UpdateUI(selected);
    if (selected) return;
    if (BorderImg)
        if (auto* rect = BorderImg->rectTransform()) {
            rect->set_offsetMin({rect->offsetMin().x, -notSelectedOffset});
            rect->set_offsetMax({rect->offsetMax().x, -notSelectedOffset});
        }
    if (LogoImg)
        if (auto* rect = LogoImg->rectTransform()) rect->set_offsetMin({rect->offsetMin().x, notSelectedOffset * 0.5f});
}

// Spreads the cells of the first container over all containers by town type. Only the first one is
// walked, so cells moved by an earlier call stay where they are.
void ShopPageOrganizer::SetupUI() {
    if (contents.empty() || !contents.front()) return;
    const int last = static_cast<int>(contents.size()) - 1;
    std::vector<ShopItemUI*> cells;
    for (int i = 0; i < contents.front()->childCount(); ++i)
        if (auto* cell = contents.front()->GetChild(i)->gameObject()->GetComponent<ShopItemUI>()) cells.push_back(cell);
    // A separate pass, because SetParent takes children out of the container and would shift the
    // indexes while it is being walked.
    for (ShopItemUI* cell : cells) {
        auto* item = dynamic_cast<SubShopItem*>(cell->item());
        // With three containers, town type 5 is clamped to slot 2. A cell whose item is no
        // SubShopItem goes to slot 0.
        const int slot = std::clamp(item ? static_cast<int>(item->townType_) : 0, 0, last);
        if (contents[static_cast<size_t>(slot)]) cell->transform()->SetParent(contents[static_cast<size_t>(slot)], false);
    }
}

void UnlockedItemsText::Awake() { _text = GetComponent<engine::Text>(); }

void UnlockedItemsText::OnEnable() {
    // Counts at once, since unlocks made while this was disabled were not heard.
    UpdateCount();
    if (SubShopController* controller = SubShopController::Instance())
        listener_ = controller->OnItemUnlocked.AddListener([this](const std::string& id) { OnShopItemUnlocked(id); });
}

void UnlockedItemsText::OnDisable() {
    if (SubShopController* controller = SubShopController::Instance(); controller && listener_)
        controller->OnItemUnlocked.RemoveListener(listener_);
    // Zero marks "not listening", so a further OnDisable doesn't remove the listener again.
    listener_ = 0;
}

// Writes unlocked over total for this label's category and town type, such as "3/8"; with no
// matching item it reads "0/0".
void UnlockedItemsText::UpdateCount() {
    SubShopController* controller = SubShopController::Instance();
    if (!controller || !_text) return;
    int total = 0, unlocked = 0;
    for (SubShopItem* item : controller->GetAllSubShopItems()) {
        if (item->ShopItem::categoryName != category || item->townType_ != type) continue;
        ++total;
        unlocked += item->IsUnlocked() ? 1 : 0;
    }
    _text->text = std::to_string(unlocked) + "/" + std::to_string(total);
}

void UnlockedItemsText::OnShopItemUnlocked(const std::string& id) {
    SubShopController* controller = SubShopController::Instance();
    SubShopItem* item = controller ? controller->GetSubShopItemOf(id) : nullptr;
    // Unlocks of other categories or town types can't change this label, so the recount is skipped
    // for them.
    if (item && item->townType_ == type && item->ShopItem::categoryName == category) UpdateCount();
}

// ---------------------------------------------------------------------------------------------
// The controller

class SubShopController::CategoryView : public IShopCategory {
public:
    // Keeps the category's name rather than a pointer into the category list, and looks the
    // selection up on each call, so the answer is current. The owner must outlive the view.
    CategoryView(SubShopController* owner, std::string name) : owner_(owner), name_(std::move(name)) {}
    IShopItem* GetSelectedItem() override { return AsSubItem(owner_->GetSelectedItemOf(name_)); }

private:
    SubShopController* owner_;
    std::string name_;
};

// Null when no controller is live or when the live one is of another type; callers have to check.
SubShopController* SubShopController::Instance() { return dynamic_cast<SubShopController*>(ShopController::Live()); }

void SubShopController::OnCreated() {
    // Registered before the base call, which runs the start-up, so code reached from there already
    // finds this controller in the slot.
    NeighbourSlot<ISubShopController>::Set(this);
    ShopController::OnCreated();
}

void SubShopController::OnDestroy() {
    // Cleared only while it still points here, so that a controller registered later isn't wiped
    // by the end of an earlier one.
    if (NeighbourSlot<ISubShopController>::Get() == this) NeighbourSlot<ISubShopController>::Set(nullptr);
    ShopController::OnDestroy();
}

// Keeps catalogue order and leaves out items of other types. The pointers don't own: the shared
// pointers in the catalogue do.
std::vector<SubShopItem*> SubShopController::GetAllSubShopItems() const {
    std::vector<SubShopItem*> out;
    for (const auto& item : ShopController::items)
        if (auto* sub = dynamic_cast<SubShopItem*>(item.get())) out.push_back(sub);
    return out;
}

SubShopItem* SubShopController::GetSubShopItemOf(const std::string& id) const { return dynamic_cast<SubShopItem*>(GetItem(id)); }

// The first match in catalogue order wins; null when this town type has nothing unlocked in the
// category.
SubShopItem* SubShopController::GetAvailableShopItemByTownAndCategory(TownType type, const std::string& category) const {
    for (SubShopItem* item : GetAllSubShopItems())
        if (item->townType_ == type && item->ShopItem::categoryName == category && item->IsUnlocked()) return item;
    return nullptr;
}

SubShopItem* SubShopController::GetLockedShopItemByTownAndCategory(TownType type, const std::string& category) const {
    for (SubShopItem* item : GetAllSubShopItems())
        if (item->townType_ == type && item->ShopItem::categoryName == category && !item->IsUnlocked()) return item;
    return nullptr;
}

void SubShopController::OpenShopOnItem(ShopItem* item) {
    // Accepts only the very object the catalogue holds under this id; a copy with the same id is
    // turned away.
    if (!item || !GetItem(item->id) || GetItem(item->id) != item) return;
    ShopCategory* category = CategoryOf(item->categoryName);
    if (!category) return;
    OpenShopOnCategory(category, item->pageIndex);
    if (!gameObject()->activeInHierarchy()) return;
    // Holds the item through the half-second wait, so the callback can still read its page index
    // and cell.
    std::shared_ptr<ShopItem> keep = std::static_pointer_cast<ShopItem>(item->shared_from_this());
    StartCoroutine(ShopRoutines::AfterSeconds(0.5f, [this, keep] {
        // View, page and cell are looked up when the wait ends; if one is gone by then, the shop
        // simply stays unscrolled.
        engine::PagedScrollSnap* paged = GetCurrentScrollView();
        engine::GameObject* page = paged ? paged->Page(keep->pageIndex) : nullptr;
        auto* scroll = page ? page->GetComponentInChildren<engine::ScrollRect>() : nullptr;
        ShopItemUI* cell = keep->shopItemUi.Get();
        if (scroll && cell) ScrollTo(scroll, cell->rectTransform());
    }));
}

// The cast picks the ShopItem overload. A bare SubShopItem pointer converts to IShopItem as well,
// which would make the call ambiguous.
void SubShopController::OpenShopOnItem(const std::string& id) { OpenShopOnItem(static_cast<ShopItem*>(GetSubShopItemOf(id))); }

namespace {

// Moves the view a little each frame until the cell is fully visible. It takes Refs by value
// because view and cell may be destroyed between frames, and a raw pointer would then dangle.
engine::Routine ScrollRoutine(engine::Ref<engine::ScrollRect> view, engine::Ref<engine::RectTransform> cell, float step) {
    engine::ScrollRect* scroll = view.Get();
    engine::RectTransform* target = cell.Get();
    if (!scroll || !target) co_return;
    const engine::Vector2 start = scroll->normalizedPosition();
    const float screenMiddle = static_cast<float>(engine::Screen::height()) / 2;
    // Chosen once, before the first move. On a screen 1920 high the middle is 960: a cell at y 870
    // is 90 below it and scrolls with +1, one at 860 is exactly 100 below and scrolls with -1.
    const engine::Vector2 direction = target->position().y - screenMiddle > -100 ? engine::Vector2{0, 1} : engine::Vector2{0, -1};
    float timer = 0;
    for (;;) {
        // Fetched again after each wait, since either object may have gone in the meantime.
        scroll = view.Get();
        target = cell.Get();
        if (!scroll || !target || ShellRectTransformExtensions::IsFullyVisible(target)) co_return;
        // The move is per frame, not per second: a step of 0.01 adds 0.015 each frame, so a higher
        // frame rate scrolls faster.
        scroll->set_normalizedPosition(scroll->normalizedPosition() + direction * (step * 1.5f));
        co_await engine::NextFrame{};
        timer += engine::Time::unscaledDeltaTime();
        // Gives up after 3.5 seconds and restores the starting position, so a cell that never
        // becomes fully visible can't keep the loop running. Unscaled time lets this limit count
        // even when game time is stopped.
        if (timer > 3.5f) {
            if (engine::ScrollRect* s = view.Get()) s->set_normalizedPosition(start);
            co_return;
        }
    }
}

}  // namespace

// An inactive controller starts nothing and returns an empty coroutine.
engine::Coroutine SubShopController::ScrollTo(engine::ScrollRect* scrollView, engine::RectTransform* cell) {
    if (!gameObject()->activeInHierarchy()) return {};
    return StartCoroutine(ScrollRoutine(scrollView, cell, scrollSpeed));
}

void SubShopController::OpenShopOnCategory(ShopCategory* category, int page) {
    OpenShop();
    if (!useCategories) return;
    ShowCategory(category);
    // The view is asked for after ShowCategory, so the page change goes to the new category's
    // view. Without categories the page argument has no effect.
    ChangePageWhenShown(GetCurrentScrollView(), page, 0.5f);
}

void SubShopController::CreateItemsUI(bool force) {
    // The base has to create the pages and cells first, as the organizers move cells that already
    // exist.
    ShopController::CreateItemsUI(force);
    for (ShopCategory& category : ShopController::categories)
        for (auto& page : category.pages)
            if (engine::GameObject* pageObject = page.pageObject.Get())
                if (auto* organizer = pageObject->GetComponent<ShopPageOrganizer>()) organizer->SetupUI();
}

void SubShopController::ShowCategory(ShopCategory* category) {
    ShopController::ShowCategory(category);
    if (!category) return;
    // Looked up on first need and then kept.
    if (!previewManager && ShopController::shopViewCanvas)
        previewManager = ShopController::shopViewCanvas->GetComponentInChildren<ShopPreviewManager>(true);
    if (previewManager) previewManager->SetAnimatorTriggerForCategory(category->name);
    // Refreshes the shown category's items only; the others get their turn when their own category
    // is shown.
    for (const auto& item : ShopController::items)
        if (item && item->categoryName == category->name) item->UpdateUI();
}

// ---------------------------------------------------------------------------------------------
// The race's neighbour

engine::GameObject* SubShopController::shopViewCanvas() const { return ScreenObject(); }

std::vector<IShopItem*> SubShopController::items() const {
    std::vector<IShopItem*> out;
    for (SubShopItem* item : GetAllSubShopItems()) out.push_back(item);
    return out;
}

std::vector<IShopCategory*> SubShopController::categories() const {
    // Destroys the views returned by the previous call, so callers must not keep these pointers
    // past the next one.
    categoryViews_.clear();
    std::vector<IShopCategory*> out;
    for (const ShopCategory& c : ShopController::categories) {
        categoryViews_.push_back(std::make_unique<CategoryView>(const_cast<SubShopController*>(this), c.name));
        out.push_back(categoryViews_.back().get());
    }
    return out;
}

IShopItem* SubShopController::GetSelectedItem(const std::string& categoryName) { return AsSubItem(GetSelectedItemOf(categoryName)); }

std::vector<IShopItem*> SubShopController::GetAllSubShopItem() { return items(); }

bool SubShopController::UnlockItem(IShopItem* item, bool displayNotificationUI) {
    // Naming the base class calls its ShopItem version directly; the cast gives it the pointer
    // type that version takes.
    return ShopController::UnlockItem(static_cast<ShopItem*>(AsSubItem(item)), displayNotificationUI);
}

void SubShopController::OpenShopOnItem(IShopItem* item) { OpenShopOnItem(static_cast<ShopItem*>(AsSubItem(item))); }

void SubShopController::StartRendering(IShopItem* item, ShopItemStatus status, engine::Image* image, engine::RawImage* rawImage,
                                       bool isCellView, engine::Animator* animator, const std::string& name,
                                       const std::string& description, bool forceCreate) {
    SubShopItem* sub = AsSubItem(item);
    if (!sub) return;
    // The base takes text fields where this interface takes strings, so it gets null for both and
    // the two strings are not displayed from here.
    ShopController::StartRendering(sub, status, image, rawImage, isCellView, animator, nullptr, nullptr, forceCreate);
    (void)name;
    (void)description;
}

void SubShopController::StopRendering(IShopItem* item, engine::RawImage* rawImage) {
    ShopController::StopRendering(static_cast<ShopItem*>(AsSubItem(item)), rawImage);
}

void SubShopController::StopRendering(IShopItem* item, ShopItemStatus status, engine::RawImage* rawImage) {
    ShopController::StopRendering(static_cast<ShopItem*>(AsSubItem(item)), status, rawImage);
}

}  // namespace Quorim
