/*
 * Lets tests drive code that talks to the shop without assets or a scene. The shop owns the items
 * and categories a test puts in it and hands out raw pointers to them, while openings, closings,
 * render calls and successful unlocks each append a string to one shared list, in call order.
 * State lives in public fields: a test writes them to set a situation up, runs the code, then
 * reads the fields or counts list entries by prefix.
 */
#pragma once
// Stand-ins for the scene's shop: items owned or not, categories with a selected item, and a shop
// that records its calls. Set the shop into its slot (NeighbourSlot or ScopedNeighbour).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/neighbours/shop.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"

namespace gamefakes {

using Quorim::IShopItem;
using Quorim::ShopItemStatus;
using Quorim::TownType;

class FakeShopItem : public IShopItem {
  public:
    FakeShopItem(std::string id, std::string category) : id_(std::move(id)), category_(std::move(category)) {}
    std::string id() const override { return id_; }
    std::string categoryName() const override { return category_; }
    std::shared_ptr<engine::Sprite> previewImage() const override { return nullptr; }
    std::shared_ptr<engine::Prefab> model() const override { return nullptr; }
    std::shared_ptr<engine::Prefab> trail() const override { return nullptr; }
    TownType townType() const override { return TownType::Default; }
    // Derived from the same flag as IsUnlocked(), so the two cannot disagree.
    ShopItemStatus status() const override {
        return unlocked ? ShopItemStatus::Unlocked : ShopItemStatus::Locked;
    }
    bool IsUnlocked() const override { return unlocked; }
    // Succeeds for a locked item too, and leaves the categories' selected item as it was; a test
    // that needs a selection sets it on the category.
    bool Select() override {
        ++selects;
        return true;
    }
    bool unlocked = false;
    int selects = 0;

  private:
    std::string id_, category_;
};

class FakeCategory : public Quorim::IShopCategory {
  public:
    // Not owned: the item must outlive its use here. Null stands for a category with nothing
    // selected.
    IShopItem* selected = nullptr;
    IShopItem* GetSelectedItem() override { return selected; }
};

// Records what the daily race asks of the shop: "Unlock:<id>", "Render:<id>", "Stop:<id>",
// "Open:<id>", "Close".
class FakeShop : public Quorim::ISubShopController {
  public:
    // Held by unique_ptr so that an item keeps its address when the vector grows; pointers from
    // earlier Add() calls stay good after later ones.
    std::vector<std::unique_ptr<FakeShopItem>> owned;
    std::vector<std::unique_ptr<FakeCategory>> ownedCategories;
    std::vector<std::string> calls;
    engine::GameObject* view = nullptr;

    // Ids are not checked for duplicates; with two equal ids GetSubShopItem() finds the one added
    // first.
    FakeShopItem* Add(const std::string& id, const std::string& category) {
        owned.push_back(std::make_unique<FakeShopItem>(id, category));
        return owned.back().get();
    }
    engine::GameObject* shopViewCanvas() const override { return view; }
    std::vector<IShopItem*> items() const override {
        std::vector<IShopItem*> all;
        for (auto& i : owned) all.push_back(i.get());
        return all;
    }
    std::vector<Quorim::IShopCategory*> categories() const override {
        std::vector<Quorim::IShopCategory*> all;
        for (auto& c : ownedCategories) all.push_back(c.get());
        return all;
    }
    // Null for any category, even when a FakeCategory has a selected item; that one is reached
    // through categories().
    IShopItem* GetSelectedItem(const std::string&) override { return nullptr; }
    IShopItem* GetSubShopItem(const std::string& id) override {
        for (auto& i : owned)
            if (i->id() == id) return i.get();
        return nullptr;
    }
    std::vector<IShopItem*> GetAllSubShopItem() override { return items(); }
    // A null item is refused and leaves no entry. Unlocking an item twice succeeds twice and
    // records two entries.
    bool UnlockItem(IShopItem* item, bool) override {
        if (!item) return false;
        calls.push_back("Unlock:" + item->id());
        // The cast is unchecked, so the item must be a FakeShopItem, such as one made by Add().
        static_cast<FakeShopItem*>(item)->unlocked = true;
        return true;
    }
    void OpenShopOnItem(IShopItem* item) override {
        calls.push_back("Open:" + (item ? item->id() : std::string("none")));
    }
    void CloseShop() override {
        calls.push_back("Close");
        if (view) view->SetActive(false);
    }
    void StartRendering(IShopItem* item, ShopItemStatus status, engine::Image*, engine::RawImage* raw, bool,
                        engine::Animator*, const std::string&, const std::string&, bool) override {
        // The status goes in as its integer value after the id. The item must not be null here,
        // unlike in OpenShopOnItem().
        calls.push_back("Render:" + item->id() + ":" + std::to_string(static_cast<int>(status)));
        if (raw) raw->set_enabled(true);
    }
    void StopRendering(IShopItem* item, engine::RawImage*) override { calls.push_back("Stop:" + item->id()); }
    void StopRendering(IShopItem* item, ShopItemStatus status, engine::RawImage*) override {
        calls.push_back("Stop:" + item->id() + ":" + std::to_string(static_cast<int>(status)));
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        // rfind with position 0 can match at the start alone, so this is a starts-with test:
        // "Stop:a" counts "Stop:a", "Stop:a:1" and also "Stop:ab".
        for (auto& c : calls) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

}  // namespace gamefakes
