/*
 * Announces the last shop item unlocked outside the shop screen. Init subscribes to the unlock
 * notification, ItemUnlocked stores the item, Show renders it and Hide forgets it. The stored item
 * decides whether the popup can be shown at all.
 */
#include "meta/popups/popup_new_skin.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "services/events/event_dispatcher.h"
#include "services/events/listener_ref.h"

namespace Quorim::Tavo::PopupsManager {

using Services::DevTools::Event::EventDispatcher;
using Services::DevTools::Event::ListenerRef;

void PopupNewSkin::Init() {
    // A second Init would otherwise subscribe again and replace the listener that OnDestroy has to
    // dispose of.
    if (_listener) return;
    _listener = std::make_shared<ListenerRef>();
    // The handler holds a Ref, so a notification that comes after the popup's destruction is
    // ignored.
    engine::Ref<PopupNewSkin> self(this);
    EventDispatcher::Listen<std::string>(_listener, SHOP_ITEM_UNLOCKED_NOTIFICATION, [self](std::string id) {
        if (PopupNewSkin* popup = self.Get()) popup->ItemUnlocked(id);
    });
}

void PopupNewSkin::OnDestroy() {
    if (_listener) _listener->Dispose();
}

bool PopupNewSkin::ShopIsOpen() {
    ISubShopController* shop = SubShop();
    engine::GameObject* view = shop ? shop->shopViewCanvas() : nullptr;
    return engine::Object::IsAlive(view) && view->activeInHierarchy();
}

void PopupNewSkin::ItemUnlocked(const std::string& id) {
    // An ignored unlock leaves an item stored earlier in place, still waiting to be announced.
    if (_itemsRegistrationLocked || ShopIsOpen()) return;
    if (ISubShopController* shop = SubShop()) _unlockedItem = shop->GetSubShopItem(id);
}

bool PopupNewSkin::CanBeShown() { return _unlockedItem && Popup::CanBeShown(); }

void PopupNewSkin::Show() {
    // A forced request without an item to announce shows nothing.
    if (!_unlockedItem) return;
    Popup::Show();
    if (ISubShopController* shop = SubShop())
        shop->StartRendering(_unlockedItem, ShopItemStatus::Unlocked, nullptr, image3D, true, nullptr, "", "", false);
    if (engine::Object::IsAlive(image2D)) image2D->gameObject()->SetActive(false);
    if (engine::Object::IsAlive(image3D)) image3D->gameObject()->SetActive(true);
}

void PopupNewSkin::Hide() {
    if (ISubShopController* shop = SubShop(); shop && _unlockedItem)
        shop->StopRendering(_unlockedItem, ShopItemStatus::Unlocked, image3D);
    // Cleared only after StopRendering, which needs the item. From here CanBeShown answers false
    // until another unlock is stored.
    _unlockedItem = nullptr;
    Popup::Hide();
}

void PopupNewSkinButtonBridge::OnClickHide() {
    if (!target_) target_ = GetComponent<PopupNewSkin>();
    if (PopupNewSkin* popup = target_.Get()) popup->Hide();
}

}  // namespace Quorim::Tavo::PopupsManager
