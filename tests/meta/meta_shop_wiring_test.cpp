// The chest room and the popups over the real shop: rewards named after the shop's item assets,
// the skin reward's cell model animated while the room is open, payouts unlocking and selecting
// the shop's items, the new-item popup following the shop's own events, and the module's
// free-item popup.
#include "chest_fixture.h"
#include "shop_fixture.h"

#include <algorithm>

#include "game/race/runner/skin_references.h"
#include "meta/popups/popup_free_skin.h"
#include "meta/popups/popup_new_skin.h"
#include "platform/engine/animation/animator.h"

namespace shoptests {
namespace {

using Quorim::Tavo::PopupsManager::PopupConfig;
using Quorim::Tavo::PopupsManager::PopupFreeSkin;
using Quorim::Tavo::PopupsManager::PopupNewSkin;
using Quorim::Tavo::PopupsManager::PopupsController;
using Quorim::Tavo::PopupsManager::SubPopupsController;

class MetaShopTest : public ShopTest {
protected:
    MetaShopTest() {
        Quorim::RegisterMetaTypes();
        ResetMeta();
        Quorim::SeedMetaRandom(7);
    }
    ~MetaShopTest() override { ResetMeta(); }

    static void ResetMeta() {
        Quorim::Tavo::ChestRoom::ChestRoomController::ResetForTests();
        Quorim::SceneSingleton<PopupsController>::ResetForTests();
    }

    // The popups controller with those popups (id, type), started as the scene starts it.
    SubPopupsController* StartPopups(const std::vector<std::pair<std::string, std::string>>& popups) {
        engine::GameObject* holder = world().CreateGameObject("Popups");
        holder->SetActive(false);
        auto* controller = holder->AddComponent<SubPopupsController>();
        for (const auto& [id, type] : popups) {
            PopupConfig config;
            config.id = id;
            config.template_ = std::make_shared<engine::Prefab>(
                id, nlohmann::json{{"name", id}, {"components", {{{"type", type}}}}});
            controller->popupsConfig.push_back(config);
        }
        holder->SetActive(true);
        Frame();
        return controller;
    }

    void CloseShop() {
        shop_->CloseShop();
        Seconds(1);
    }
};

// A locked default-town skin is the room's best reward: it carries the asset's name, its shop cell's
// model is animated (and its preview-hidden objects hidden) while the room is open, opening its chest
// unlocks it in the shop, and closing the room opens the shop with it selected.
TEST_F(MetaShopTest, TheChestRoomOffersPaysAndShowsTheShopsOwnItems) {
    StartShop({{"SkinDefault", "Skins"}, {"SkinBlue", "Skins"}, {"TrailDefault", "Trails"}, {"TagDefault", "Tags"}});
    SubShopItem& skin = Item("SkinBlue");
    skin.set_name("Blue runner");
    // A skin model with its animator and skin references; the cells are built again around it.
    skin.template_ = std::make_shared<engine::Prefab>(
        "SkinBlue.json", nlohmann::json::parse(R"({"name": "SkinBlue", "children": [{"name": "Pedestal"}],
            "components": [{"type": "Engine.Animator"}, {"type": "Quorim.SkinReferences"}]})"));
    shop_->CreateItemsUI(true);
    Frame();
    Quorim::SubShopItemUI* cell = skin.GetSubShopItemUI();
    ASSERT_NE(cell, nullptr);
    engine::Animator* animator = cell->GetFirstAnimator();
    ASSERT_NE(animator, nullptr);
    auto* references = animator->GetComponent<Quorim::SkinReferences>();
    ASSERT_NE(references, nullptr);
    engine::GameObject* pedestal = animator->transform()->GetChild(0)->gameObject();
    references->_tempGoToDesactivate.push_back(pedestal);

    const metatests::ChestRoomParts room = metatests::MakeChestRoom({10, 20, 30});
    Frame();
    room.wrapper->OpenChestRoom();
    ASSERT_NE(room.controller->currentState, nullptr);
    Quorim::Tavo::ChestRoom::ChestRoomItemPtr best;
    for (const auto& reward : room.controller->currentState->currentItems)
        if (reward->isBestReward) best = reward;
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->id, "SkinBlue");
    EXPECT_EQ(best->name, "Blue runner");
    EXPECT_EQ(room.wrapper->_currentSkinAnimator, animator);

    Seconds(0.2);
    EXPECT_EQ(animator->updateMode, engine::AnimatorUpdateMode::UnscaledTime);
    EXPECT_FALSE(pedestal->activeSelf());

    best->Discover();
    EXPECT_TRUE(skin.IsUnlocked());
    room.room->Close();
    Frame();
    EXPECT_EQ(animator->updateMode, engine::AnimatorUpdateMode::Normal);
    EXPECT_TRUE(pedestal->activeSelf());
    Seconds(1);
    EXPECT_EQ(shop_->GetSelectedItemOf("Skins"), &skin);
    EXPECT_TRUE(screen_->gameObject()->activeSelf()) << "the shop opens on the won item";
}

// A 3D reward that is no shop item is drawn by the room's own renderer, framed by its own settings
// or by the room's default, and let go when the room's chests are cleared.
TEST_F(MetaShopTest, AModelRewardIsDrawnByTheRoomsRendererAndLetGo) {
    StartShop();
    auto own = std::make_shared<Quorim::Tools::UI::CameraSettings>();
    own->fieldOfView = 20;
    for (const bool withSettings : {false, true}) {
        SCOPED_TRACE(withSettings);
        const metatests::ChestRoomParts room = metatests::MakeChestRoom({10, 20, 30});
        Frame();
        engine::RawImage* display = Display("BestModel", 150, 120);
        room.room->bestRewardUI->texture3D = display;
        // The renderer keeps its previews by id across openings: one id per case.
        const std::string id = withSettings ? "framed_gem" : "gem";
        auto reward = std::make_shared<Quorim::SubChestRoomItem>(id, Model("Gem"), std::string("Gem"),
                                                                 withSettings ? own : nullptr);
        EXPECT_EQ(reward->overridenCameraSettings, withSettings);
        room.controller->Show(std::vector<Quorim::Tavo::ChestRoom::ChestRoomItemPtr>{reward});
        Frame();
        Quorim::Tools::UI::Renderer3DController* renderer = room.controller->renderer3D();
        ASSERT_NE(renderer, nullptr);
        EXPECT_NE(renderer->gameObject(), room.controller->gameObject());
        auto preview = renderer->GetRenderer(id);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->cameraSettings, withSettings ? own : room.controller->defaultCameraSettings);
        EXPECT_EQ(display->texture, preview->renderTexture);
        EXPECT_EQ(display->color.a, 1);
        ASSERT_EQ(preview->rectTransforms.size(), 1u);
        room.room->DestroyAllChests();
        EXPECT_TRUE(preview->rectTransforms.empty());
        Frame();
        EXPECT_FALSE(preview->enabled) << "its last display gone, the preview stops";
        engine::Object::Destroy(room.room->gameObject());
        engine::Object::Destroy(room.controller->gameObject());
        engine::Object::Destroy(room.wrapper->gameObject());
        Frame();
        Quorim::Tavo::ChestRoom::ChestRoomController::ResetForTests();
    }
}

// A reward without an asset name keeps its id as its name.
TEST_F(MetaShopTest, ARewardOfAnUnnamedItemIsNamedByItsId) {
    StartShop();
    Quorim::Tavo::ChestRoom::ChestRoomItem reward(static_cast<Quorim::IShopItem*>(&Item("SkinCoins1")),
                                                  ShopItemStatus::Unlocked);
    EXPECT_EQ(reward.name, "SkinCoins1");
}

// The new-item popup hears the shop: an item unlocked while the shop is open is not announced, one
// unlocked after it closed is, and hiding the popup forgets it.
TEST_F(MetaShopTest, TheNewItemPopupAnnouncesItemsUnlockedWhileTheShopIsClosed) {
    StartShop();
    SubPopupsController* popups = StartPopups({{"NewSkin", "Quorim.SubPopupNewSkin"}});
    auto* popup = popups->GetPopupById<PopupNewSkin>("NewSkin");
    ASSERT_NE(popup, nullptr);
    popup->image3D = Display("NewSkinImage");
    int shows = 0;
    popup->OnPopupShow.AddListener([&] { ++shows; });
    popups->ShowPopup("NewSkin", true);
    EXPECT_EQ(shows, 0) << "nothing to announce";

    OpenShop();
    ASSERT_TRUE(shop_->UnlockItem("SkinCoins1", true));
    EXPECT_FALSE(popup->CanBeShown()) << "unlocked in the open shop";
    CloseShop();
    ASSERT_TRUE(shop_->UnlockItem("TrailCoins1", true));
    ASSERT_TRUE(popup->CanBeShown());
    EXPECT_EQ(popup->unlockedItem(), static_cast<Quorim::IShopItem*>(&Item("TrailCoins1")));
    popups->ShowPopup("", false);
    EXPECT_EQ(shows, 1);
    EXPECT_NE(popup->image3D->texture, nullptr) << "the shop renders the item into the popup";
    popup->Hide();
    EXPECT_FALSE(popup->CanBeShown());
}

// The free-item popup: displayable only with a ready ad and a locked rewarded-type item; a refused
// ad changes nothing; a granted one unlocks the offered item, reports the closing and then does
// what the popup is set to do. Each case wins one of the three rewarded items.
TEST_F(MetaShopTest, TheFreeItemPopupUnlocksItsItemForARewardedAd) {
    std::vector<ItemEntry> catalogue = Catalogue();
    catalogue.push_back({"SkinRewarded2", "Skins", ShopItemType::Rewarded, TownType::Rewarded});
    catalogue.push_back({"TrailRewarded", "Trails", ShopItemType::Rewarded, TownType::Rewarded});
    StartShop(catalogue);
    FakeAds& ads = Ads();
    SubPopupsController* popups = StartPopups({{"FreeSkin", "Quorim.Tavo.PopupsManager.PopupFreeSkin"},
                                               {"NewSkin", "Quorim.SubPopupNewSkin"}});
    auto* popup = popups->GetPopupById<PopupFreeSkin>("FreeSkin");
    auto* announcement = popups->GetPopupById<PopupNewSkin>("NewSkin");
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(announcement, nullptr);
    popup->image3D = Display("FreeSkinImage");
    int announced = 0;
    announcement->OnPopupShow.AddListener([&] { ++announced; });
    std::vector<std::string> unlocked;
    popup->OnFreeSkinUnlocked.AddListener([&](const std::string& id) { unlocked.push_back(id); });

    ads.ready = false;
    EXPECT_FALSE(popup->CanBeShown()) << "no ad ready";
    ads.ready = true;
    popups->ShowPopup("FreeSkin", false);
    SubShopItem* offered = popup->offeredItem();
    ASSERT_NE(offered, nullptr);
    EXPECT_NE(popup->image3D->texture, nullptr) << "the shop renders the offer into the popup";
    ads.reward = false;
    popup->OnRewardedClicked();
    EXPECT_FALSE(offered->IsUnlocked());
    EXPECT_TRUE(unlocked.empty());
    ads.reward = true;

    struct Case {
        Quorim::UnlockedAction action;
        bool selectedAndShown;  // selected, and the shop opened
        bool announced;
    };
    // The new-item popup comes last, once no free item is left to draw instead.
    const Case cases[] = {
        {Quorim::UnlockedAction::None, false, false},
        {Quorim::UnlockedAction::OpenShop, true, false},
        {Quorim::UnlockedAction::ShowNewSkinPopup, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.action));
        if (screen_->gameObject()->activeSelf()) CloseShop();
        announced = 0;
        unlocked.clear();
        popups->ShowPopup("FreeSkin", false);
        offered = popup->offeredItem();
        ASSERT_NE(offered, nullptr);
        const std::string id = offered->Quorim::Tavo::Shop::ShopItem::id;
        const std::string category = offered->Quorim::Tavo::Shop::ShopItem::categoryName;
        popup->skinUnlockedAction = c.action;
        Events();
        events_.clear();
        popup->OnRewardedClicked();
        Seconds(2);
        EXPECT_NE(offered->status(), ShopItemStatus::Locked);
        EXPECT_EQ(unlocked, (std::vector<std::string>{id}));
        const std::vector<std::string> sent = Events();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "popup_free_skin_closed:"), 1);
        EXPECT_EQ(shop_->GetSelectedItemOf(category) == offered, c.selectedAndShown);
        EXPECT_EQ(screen_->gameObject()->activeSelf(), c.selectedAndShown);
        EXPECT_EQ(announced, c.announced ? 1 : 0);
    }
    popups->ShowPopup("", false);
    EXPECT_EQ(popup->GetRandomRewardedItem(), nullptr);
    EXPECT_FALSE(popup->CanBeShown()) << "no locked rewarded item is left";
}

}  // namespace
}  // namespace shoptests
