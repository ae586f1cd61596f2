#pragma once
// What the race asks of the shop (implemented by the meta-game library): the selected skin, trail
// and tag, the catalogue, unlocking, opening and closing, and item previews.
//
// The shop controller is a scene object: it sets itself into NeighbourSlot<ISubShopController>
// while it lives. The slot is empty when the scene holds no shop, and the race then equips the
// default skin (the shop is never created on demand).
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "game/neighbours/neighbour.h"
#include "game/neighbours/town_type.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Prefab;
class RawImage;
class Sprite;
}  // namespace engine

namespace Quorim {

enum class ShopItemStatus : int { Locked = 0, Unlocked = 1, Selected = 2 };

// One catalogue entry, as the game's item subclass.
class IShopItem {
public:
    virtual ~IShopItem() = default;
    virtual std::string id() const = 0;
    // "Skins", "Trails", "Tags", ...
    virtual std::string categoryName() const = 0;
    // A tag's picture.
    virtual std::shared_ptr<engine::Sprite> previewImage() const = 0;
    // The item's 3D model template (a skin's model carries its skin references).
    virtual std::shared_ptr<engine::Prefab> model() const = 0;
    virtual std::shared_ptr<engine::Prefab> trail() const = 0;
    virtual TownType townType() const = 0;
    // Selected when it is its category's selected item, else Unlocked or Locked.
    virtual ShopItemStatus status() const = 0;
    virtual bool IsUnlocked() const = 0;
    // Makes the item its category's selected item; whether it was selected.
    virtual bool Select() = 0;
};

class IShopCategory {
public:
    virtual ~IShopCategory() = default;
    virtual IShopItem* GetSelectedItem() = 0;
};

class ISubShopController {
public:
    static constexpr const char* SKINS = "Skins";
    static constexpr const char* TRAILS = "Trails";
    static constexpr const char* TAGS = "Tags";

    virtual ~ISubShopController() = default;

    // The shop's view; the shop is open while its object is active in the hierarchy.
    virtual engine::GameObject* shopViewCanvas() const = 0;
    // Catalogue order.
    virtual std::vector<IShopItem*> items() const = 0;
    // Entries 0, 1 and 2 are skins, trails and tags.
    virtual std::vector<IShopCategory*> categories() const = 0;

    // The selected item of a category ("Skins", "Trails", "Tags"; an unknown name means the first
    // category), or none.
    virtual IShopItem* GetSelectedItem(const std::string& categoryName) = 0;
    virtual IShopItem* GetSubShopItem(const std::string& id) = 0;
    virtual std::vector<IShopItem*> GetAllSubShopItem() = 0;
    // False, doing nothing, for a missing item or one that refuses to unlock.
    virtual bool UnlockItem(IShopItem* item, bool displayNotificationUI) = 0;
    virtual void OpenShopOnItem(IShopItem* item) = 0;
    // Closing returns the game to the menu.
    virtual void CloseShop() = 0;
    virtual void StartRendering(IShopItem* item, ShopItemStatus status, engine::Image* image, engine::RawImage* rawImage,
                                bool isCellView, engine::Animator* animator, const std::string& name,
                                const std::string& description, bool forceCreate) = 0;
    virtual void StopRendering(IShopItem* item, engine::RawImage* rawImage) = 0;
    virtual void StopRendering(IShopItem* item, ShopItemStatus status, engine::RawImage* rawImage) = 0;
};

// The scene's shop, or none.
inline ISubShopController* SubShop() { return NeighbourSlot<ISubShopController>::Get(); }

}  // namespace Quorim
