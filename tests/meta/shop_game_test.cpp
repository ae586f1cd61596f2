// The game's shop over the module: the views it builds, the counter of a town type, opening on an
// item, the selected-runner preview, and the catalogue as shipped.
#include "shop_fixture.h"

#include "game/race/runner/skin_references.h"
#include "platform/engine/ui/paged_scroll_snap.h"
#include "shop/game/shop_preview_manager.h"
#include "shop/renderer/shop_renderer_controller.h"
#include "shop/views/shop_color_palette.h"
#include "shop/views/shop_screen.h"

namespace shoptests {
namespace {

using Quorim::ShopPreviewManager;
using Quorim::UnlockedItemsText;
using Quorim::Tavo::Shop::CategoryScrollViewManager;
using Quorim::Tavo::Shop::ShopItem;

// Ten items, eight of them skins: the default, Paris, the rewarded one and five for coins. Paris
// stands ahead of the coin skins in the list. Trails and Tags get just their default item.
std::vector<ItemEntry> FiveCoinSkins() {
    std::vector<ItemEntry> c{{"SkinDefault"}, {"TrailDefault", "Trails"}, {"TagDefault", "Tags"},
                            {"SkinParis", "Skins", ShopItemType::Normal, TownType::Paris},
                            {"SkinRewarded", "Skins", ShopItemType::Rewarded, TownType::Rewarded}};
    // Adds SkinCoins1 to SkinCoins5; the number of ads and the page keep their defaults.
    for (int i = 1; i <= 5; ++i) c.push_back({"SkinCoins" + std::to_string(i), "Skins", ShopItemType::Normal, TownType::Coins});
    return c;
}

// Checks the result of StartShop alone: by the time it returns, each of the three categories has
// its view, though the screen has never been opened.
TEST_F(ShopTest, EachCategoryGetsItsViewWithItsCellsGroupedByTown) {
    SubShopController& shop = StartShop(FiveCoinSkins());
    auto& categories = shop.Quorim::Tavo::Shop::ShopController::categories;
    ASSERT_EQ(categories.size(), 3u);
    for (auto& c : categories) {
        // The view is an instance made from the category's template and renamed after the
        // category.
        CategoryScrollViewManager* view = c.instance.Get();
        ASSERT_NE(view, nullptr) << c.name;
        EXPECT_EQ(view->gameObject()->name(), c.name + " Scrollview");
        // All the views exist from the start but only the first category's is active; the others
        // wait to be chosen.
        EXPECT_EQ(view->gameObject()->activeSelf(), c.name == "Skins");
        // One toggle per category, the row shown since the shop uses categories.
        EXPECT_EQ(view->togglesHolder->childCount(), 3);
        EXPECT_TRUE(view->togglesBG->activeSelf());
    }
    // The page organiser's three holders: Rewarded and Default in the first two (one object here),
    // every town type above 2 (Paris, Coins) in the third.
    engine::GameObject* page = categories[0].pages[0].pageObject.Get();
    ASSERT_NE(page, nullptr);
    engine::Transform* first = page->transform()->Find("Scroll/Cells/Default");
    engine::Transform* towns = page->transform()->Find("Scroll/Cells/Towns");
    // SkinDefault and SkinRewarded.
    EXPECT_EQ(first->childCount(), 2);
    // SkinParis and the five coin skins, 1 + 5.
    EXPECT_EQ(towns->childCount(), 6);
    EXPECT_EQ(towns->GetChild(0)->gameObject()->name(), "SkinParis");
    EXPECT_EQ(towns->GetChild(1)->gameObject()->name(), "SkinCoins1");
    // The title of a page without a name is "Items".
    EXPECT_EQ(shop.GetCurrentPageName(), "Skins");
    // The title is read from the page on each call, so clearing the name now is enough to bring up
    // the fallback.
    categories[0].pages[0].name.clear();
    EXPECT_EQ(shop.GetCurrentPageName(), "Items");
}

// Without pages of their own every page holds the whole catalogue.
TEST_F(ShopTest, WithoutMultiplePagesEveryPageShowsEveryItem) {
    // Must come before StartShop, where BuildShop copies it into the controller before waking it.
    multiPages_ = false;
    SubShopController& shop = StartShop();
    for (auto& c : shop.Quorim::Tavo::Shop::ShopController::categories) {
        engine::GameObject* page = c.pages[0].pageObject.Get();
        ASSERT_NE(page, nullptr) << c.name;
        // Cells are summed over both holders, and a holder that is not there adds nothing. The
        // total has to be nine in each category, so the Tags page also carries the skins and
        // trails.
        int cells = 0;
        for (const char* holder : {"Scroll/Cells/Default", "Scroll/Cells/Towns"})
            if (engine::Transform* t = page->transform()->Find(holder)) cells += t->childCount();
        EXPECT_EQ(cells, static_cast<int>(Catalogue().size())) << c.name;
    }
}

// The views are built in category order and stop at the first category that cannot have one,
// with an error naming it.
TEST_F(ShopTest, ACategoryWithoutAViewStopsTheBuildThere) {
    // This first build succeeds for all three categories, so the missing views below are the work
    // of the second build.
    SubShopController& shop = StartShop();
    auto& categories = shop.Quorim::Tavo::Shop::ShopController::categories;
    categories[1].pages.clear();  // "Trails"
    int filled = 0;
    // Added after the first build, so it counts only what the rebuild announces.
    shop.OnShopCellsCreated.AddListener([&] { ++filled; });
    // The rebuild drops the earlier views: the instance of Trails, valid a moment ago, is empty
    // afterwards.
    shop.CreateItemsUI(true);
    EXPECT_NE(categories[0].instance.Get(), nullptr);
    EXPECT_EQ(categories[1].instance.Get(), nullptr);
    // Tags still has its template and page. It has no view only because the build stopped before
    // reaching it.
    EXPECT_EQ(categories[2].instance.Get(), nullptr);
    EXPECT_TRUE(log_.Contains("Shop category \"Trails\" has no view template, pages or screen"));
    // The cells are announced only for a build that got through every category.
    EXPECT_EQ(filled, 0);
}

// Two shops in one world, one after the other. The screen and items_ from StartShop are used
// again; only the controller and its categories are new.
TEST_F(ShopTest, WithoutCategoriesTheToggleRowIsHiddenAndTheCategoryStays) {
    engine::GameObject* holder = nullptr;
    {
        SubShopController& shop = StartShop();
        holder = shop.gameObject();
    }
    // A second shop built the same way, with categories off.
    engine::Object::DestroyImmediate(holder);
    // The old controller went with its holder, so the pointer is cleared until the second shop
    // exists.
    shop_ = nullptr;
    SubShopController* shop = BuildShop("Shop2", {"Skins", "Trails"}, /*withViews=*/true, /*useCategories=*/false);
    shop_ = shop;
    // BuildShop does not step the world, so the frame StartShop would have run is run here.
    Frame();
    // Turning categories off changes the toggle row only; the view itself is still built.
    CategoryScrollViewManager* view = shop->Quorim::Tavo::Shop::ShopController::categories[0].instance.Get();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->togglesBG->activeSelf());
    EXPECT_EQ(view->togglesHolder->childCount(), 0);
    // The screen opens, but the request for Trails is not followed: with categories off the first
    // one stays active.
    shop->OpenShopOnCategory(std::string("Trails"), 0);
    EXPECT_EQ(shop->GetActiveCategory()->name, "Skins");
    EXPECT_TRUE(screen_->gameObject()->activeSelf());
}

TEST_F(ShopTest, TheCounterOfATownTypeFollowsUnlocks) {
    StartShop(FiveCoinSkins());
    engine::GameObject* g = world().CreateGameObject("CoinsCounter", screen_->transform());
    // Inactive until the category and the type are set, so the counter wakes with the values it is
    // to count by.
    g->SetActive(false);
    g->AddComponent<engine::Text>();
    auto* counter = g->AddComponent<UnlockedItemsText>();
    counter->category = "Skins";
    counter->type = TownType::Coins;
    g->SetActive(true);
    OpenShop();
    // Five skins have the Coins type and all are locked. The default, Paris and rewarded skins are
    // left out of both numbers.
    EXPECT_EQ(counter->_text->text, "0/5");
    // UnlockItem has several overloads; the cast picks the one for the module's item. No frame
    // runs before the check, so the text must be updated within the call itself.
    shop_->UnlockItem(static_cast<ShopItem*>(&Item("SkinCoins3")), false);
    EXPECT_EQ(counter->_text->text, "1/5");
    // A skin of another town type: it is unlocked in the same category, yet the coin counter must
    // not move.
    shop_->UnlockItem(static_cast<ShopItem*>(&Item("SkinParis")), false);
    EXPECT_EQ(counter->_text->text, "1/5");
}

// Opening by item has two forms, by pointer and by id, and the test goes through both.
TEST_F(ShopTest, OpeningOnAnItemShowsItsCategoryAndPage) {
    std::vector<ItemEntry> catalogue = Catalogue();
    catalogue.push_back({"TagLater", "Tags", ShopItemType::Normal, TownType::Coins, 2, 1});
    // Its category is none of the three that StartShop makes, so the item is in the catalogue
    // without having a view to show it.
    catalogue.push_back({"Lost", "NoSuchCategory"});
    SubShopController& shop = StartShop(catalogue);
    shop.OpenShopOnItem(&Item("TagLater"));
    EXPECT_EQ(shop.GetActiveCategory()->name, "Tags");
    EXPECT_TRUE(screen_->gameObject()->activeSelf());
    // The view being left is switched off only once the change of category has run its course, so
    // a second passes before it is checked.
    Seconds(1);
    EXPECT_FALSE(shop.Quorim::Tavo::Shop::ShopController::categories[0].instance.Get()->gameObject()->activeSelf());
    // An item of an unknown category opens the first one.
    shop.OpenShopOnItem(std::string("Lost"));
    EXPECT_EQ(shop.GetActiveCategory()->name, "Skins");
    // Closing the screen tells the shop's listeners.
    int closed = 0;
    // CloseShop must call the listener once, and before it returns, since no frame follows.
    shop.OnCloseShop.AddListener([&] { ++closed; });
    shop.CloseShop();
    EXPECT_FALSE(screen_->gameObject()->activeSelf());
    EXPECT_EQ(closed, 1);
}

// Built without cells, so each selection comes from the test itself. The preview follows through
// the listener added below, and comparing skin instances shows whether it was dressed again or
// replaced.
TEST_F(ShopTest, TheLargePreviewDressesTheSelectedSkinAndReplacesOnlyWhatChanged) {
    std::vector<ItemEntry> catalogue = Catalogue();
    StartShop(catalogue, /*withViews=*/false);
    auto skin = engine::Resources::LoadPrefab("Game/Skins/Default");
    ASSERT_NE(skin, nullptr);
    // Two items share one prefab. When the skin instance changes later, it is because another item
    // was selected and not because the model differs.
    Item("SkinDefault").template_ = skin;
    Item("SkinCoins1").template_ = skin;
    auto trail = engine::Resources::LoadPrefab("Game/Trails/TrailCoins1");
    ASSERT_NE(trail, nullptr);
    Item("TrailCoins1").trail_ = trail;
    engine::GameObject* g = world().CreateGameObject("Preview", screen_->transform());
    // The manager wakes only after its image and preview template are set.
    g->SetActive(false);
    g->AddComponent<engine::RectTransform>()->set_sizeDelta({240, 240});
    auto* manager = g->AddComponent<ShopPreviewManager>();
    manager->rawImg = g->AddComponent<engine::RawImage>();
    manager->previewTemplate = engine::Resources::LoadPrefab("Game/Shop/UI/Preview");
    g->SetActive(true);
    // Connected before the shop opens, so the preview hears of selections from the start.
    shop_->OnItemSelected.AddListener([manager](const std::string& id) { manager->OnItemSelected(id); });
    OpenShop();

    ASSERT_NE(manager->PreviewInstance(), nullptr);
    ASSERT_NE(manager->rawImg->texture, nullptr);
    engine::GameObject* dressed = manager->PreviewInstance()->GetSkin();
    ASSERT_NE(dressed, nullptr);
    // A trail re-dresses the same skin.
    shop_->UnlockItem(static_cast<ShopItem*>(&Item("TrailCoins1")), false);
    ASSERT_TRUE(Item("TrailCoins1").Select());
    // The same instance as before: selecting a trail must not build the skin again.
    EXPECT_EQ(manager->PreviewInstance()->GetSkin(), dressed);
    auto* refs = dressed->GetComponent<Quorim::SkinReferences>();
    ASSERT_NE(refs, nullptr);
    ASSERT_NE(refs->GetCurrentLeftBracelet(), nullptr);
    // The bracelet the trail brings has to take the renderer's layer, as the rest of the previewed
    // model does, to be drawn in the preview.
    EXPECT_EQ(refs->GetCurrentLeftBracelet()->layer(), shop_->renderer3D()->rendererLayer());
    // A skin replaces it.
    shop_->UnlockItem(static_cast<ShopItem*>(&Item("SkinCoins1")), false);
    ASSERT_TRUE(Item("SkinCoins1").Select());
    // Lets the replacement settle. From here on the old skin is used only as an address to compare
    // with and is not dereferenced.
    Frame();
    EXPECT_NE(manager->PreviewInstance()->GetSkin(), dressed);
    // Closing the screen lets the preview go; opening it again uses the same one.
    auto* renderer = manager->PreviewRenderer();
    // Held across the closing, so that the object found after reopening can be compared with it.
    const auto preview = renderer->GetRenderer(ShopPreviewManager::PREVIEW_ID);
    shop_->CloseShop();
    // The texture is let go over the following frames and not inside CloseShop, so two are run
    // before the check.
    Frame();
    Frame();
    EXPECT_EQ(preview->renderTexture, nullptr);
    OpenShop();
    // Only the texture is given up and made again; the renderer entry under this id stays the same
    // object.
    EXPECT_EQ(renderer->GetRenderer(ShopPreviewManager::PREVIEW_ID), preview);
    EXPECT_NE(preview->renderTexture, nullptr);
}

// ToType works from the type asked for: the item's own type gives a filled copy, a type it is not
// gives an exception instead of null.
TEST_F(ShopTest, AnItemCopiesIntoItsGameTypeOnly) {
    StartShop(Catalogue(), /*withViews=*/false);
    auto copy = Item("SkinCoins1").ToType(rt::TypeOf<SubShopItem>());
    auto* sub = dynamic_cast<SubShopItem*>(copy.get());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->id(), "SkinCoins1");
    EXPECT_EQ(sub->townType(), TownType::Coins);
    // The copy shares the prefab with its source; the model is not duplicated.
    EXPECT_EQ(sub->template_, Item("SkinCoins1").template_);
    EXPECT_THROW(Item("SkinCoins1").ToType(rt::TypeOf<Quorim::Tavo::Shop::ShopItem3D>()), rt::InvalidCastException);
}

TEST_F(ShopTest, ThePaletteDropsAShortMaterialList) {
    Quorim::Tavo::Shop::ShopColorPaletteScriptable palette;
    // One name paired with one null material. Validation must empty both lists together, since
    // names left without materials would no longer match up by index.
    palette.materialNames = {"BgMat"};
    palette.materials = {nullptr};
    palette.OnValidate();
    EXPECT_TRUE(palette.materials.empty());
    EXPECT_TRUE(palette.materialNames.empty());
}

// The shipped catalogue: every item loads, the daily races' rewards are in it, and each unlock
// route has candidates.
TEST_F(ShopTest, TheShippedCatalogueServesTheDailyRacesAndTheRandomUnlocks) {
    // The scene is read as plain JSON, not loaded into the world, so the item list is checked
    // without waking the shipped shop.
    auto scene = engine::loader::ReadJsonFile(std::string(QR_SOURCE_DIR) + "/resources/Scenes/Game.json");
    nlohmann::json shopFields;
    for (const auto& o : scene["objects"])
        if (o["name"] == "Shop") shopFields = o["components"][0]["fields"];
    // Without an object named Shop the fields stay null, and the test ends here instead of passing
    // over an empty list.
    ASSERT_TRUE(shopFields.is_object());
    std::map<std::string, SubShopItem*> byId;
    // Counts items by category and town type; the enum is turned into an int to serve in the key.
    std::map<std::pair<std::string, int>, int> byCategoryAndTown;
    for (const auto& ref : shopFields["items"]) {
        auto* item = engine::Resources::Load<SubShopItem>(ref["resource"].get<std::string>());
        ASSERT_NE(item, nullptr) << ref << engine::Resources::LastError();
        byId[item->id()] = item;
        ++byCategoryAndTown[{item->categoryName(), static_cast<int>(item->townType())}];
        // What an item must carry depends on its category: a skin needs a model, a trail needs its
        // trail prefab. The preview image is required of every item, Tags included.
        if (item->categoryName() == "Skins") {
            EXPECT_NE(item->model(), nullptr) << item->id();
        }
        if (item->categoryName() == "Trails") {
            EXPECT_NE(item->trail(), nullptr) << item->id();
        }
        EXPECT_NE(item->previewImage(), nullptr) << item->id();
    }
    // Five towns by three kinds make fifteen ids, such as "DailyParisTrail".
    for (const char* town : {"NewYork", "Paris", "Tokyo", "Rio", "Shanghai"})
        for (const char* kind : {"Skin", "Trail", "Tag"}) EXPECT_TRUE(byId.count(std::string("Daily") + town + kind));
    for (const char* category : {"Skins", "Trails", "Tags"}) {
        // At least three for coins and one for ads in each category. A missing pair reads as 0 and
        // fails the check. The extra parentheses keep the comma inside the braces from splitting
        // the macro's arguments.
        EXPECT_GE((byCategoryAndTown[{category, static_cast<int>(TownType::Coins)}]), 3) << category;
        EXPECT_GE((byCategoryAndTown[{category, static_cast<int>(TownType::Rewarded)}]), 1) << category;
    }
}

}  // namespace
}  // namespace shoptests
