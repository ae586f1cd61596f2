// The chest room's views: the caption's key count, the key icons, a coin chest's amount, an
// opening without rewards, clicks that cannot open, and the reports of opening and closing.
#include <gtest/gtest.h>

#include "chest_fixture.h"
#include "meta/meta_palettes.h"
#include "platform/engine/rendering/material.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"

namespace metatests {
namespace {

using Quorim::ChestRoomItemPtr;

class ChestViewsTest : public MetaTest {};

TEST_F(ChestViewsTest, TheCaptionShowsTheKeysForGoodAndExtraKeyIconsGo) {
    BuildRoom({30});
    room_->openXChestsText = engine::GameObject::Create("Caption")->AddComponent<engine::Text>();
    room_->openXChestsText->text = "Open {0} chests with {0} keys";
    controller_->Show(std::vector<ChestRoomItemPtr>{});
    EXPECT_EQ(room_->openXChestsText->text, "Open 3 chests with 3 keys");
    // Five icons for three keys: the count's refresh removes the last two.
    for (int i = 0; i < 2; ++i) room_->keyUITemplate->Instantiate(room_->KeysHolder);
    room_->UpdateKeysCountUI();
    Frame();
    EXPECT_EQ(room_->KeysHolder->childCount(), 3);
    // A later opening with five keys keeps the text.
    room_->DeactivateSceneObject();
    controller_->nbKeys = 5;
    controller_->Show(std::vector<ChestRoomItemPtr>{});
    EXPECT_EQ(room_->openXChestsText->text, "Open 3 chests with 3 keys");
}

TEST_F(ChestViewsTest, ACoinChestShowsItsAmount) {
    BuildRoom({30});
    auto* chest = room_->chestUITemplate->Instantiate(room_->ChestsHolder)->GetComponent<Quorim::SubChestRoomItemUI>();
    chest->nbText = engine::GameObject::Create("Amount")->AddComponent<engine::Text>();
    chest->SetItem(controller_->GenerateItemsList(nullptr, {}).front());
    chest->UpdateUI();
    EXPECT_EQ(chest->nbText->text, "30");
}

TEST_F(ChestViewsTest, AnOpeningWithoutRewardsBuildsNoKeysNorChests) {
    BuildRoom({});
    room_->MoneyDisplayHolder = engine::GameObject::Create("Money");
    controller_->displayMoneyAmount = false;
    controller_->Show(std::vector<ChestRoomItemPtr>{});
    EXPECT_TRUE(log_.Contains("[ChestRoom]: Items List and coinAmounts are both null or empty."));
    controller_->currentState =
        std::make_shared<Quorim::Tavo::ChestRoom::ChestRoomController::ChestRoomState>(controller_, std::vector<ChestRoomItemPtr>{}, 3, true);
    room_->Open();
    EXPECT_FALSE(room_->MoneyDisplayHolder->activeSelf());
    EXPECT_EQ(room_->KeysHolder->childCount(), 0);
    EXPECT_TRUE(room_->chests.empty());
}

TEST_F(ChestViewsTest, OpeningAndClosingAreReportedAndDeadClicksAreNot) {
    StartHub();
    BuildRoom({10, 20, 30, 40});
    controller_->Show(std::vector<ChestRoomItemPtr>{});
    auto* first = ClosedChests().front();
    first->OnClick();
    first->OnClick();  // opened already
    while (controller_->state()->remainingKeys > 0) ClosedChests().front()->OnClick();
    ClosedChests().front()->OnClick();  // no key left
    EXPECT_EQ(TakeEvents("chest_opened").size(), 3u);
    room_->Close();
    EXPECT_EQ(TakeEvents("chest_room_close"),
              (std::vector<std::string>{
                  "chest_room_close [{chests_opened:3}, {all_chests_opened:False}, {best_item_unlocked:" +
                  std::string(room_->bestRewardDiscovered ? "True" : "False") + "}, {menu:ChestRoom}]"}));
}

// A palette short of its named materials is emptied after the palette's own check; a full one is
// kept.
TEST_F(ChestViewsTest, PalettesShortOfTheirMaterialsAreEmptied) {
    Quorim::Tavo::ChestRoom::ChestRoomColorPaletteScriptable chestRoom;
    Quorim::Tavo::PopupsManager::PopupColorPaletteScriptable popups;
    struct Case {
        Quorim::FixedNamesColorPalette* palette;
        size_t names;
    };
    std::vector<std::shared_ptr<engine::Material>> owned;
    for (const Case& c : {Case{&chestRoom, 10}, Case{&popups, 9}}) {
        ASSERT_EQ(c.palette->MaterialNamesInOrder().size(), c.names);
        for (size_t i = 0; i + 1 < c.names; ++i) {
            owned.push_back(std::make_shared<engine::Material>());
            c.palette->AddMaterial(c.palette->MaterialNamesInOrder()[i], owned.back().get());
        }
        c.palette->OnValidate();
        EXPECT_TRUE(c.palette->materials.empty());
        EXPECT_TRUE(c.palette->materialNames.empty());
        EXPECT_EQ(c.palette->saves.size(), 1u);  // the palette's own check made "White"
        for (const std::string& name : c.palette->MaterialNamesInOrder()) {
            owned.push_back(std::make_shared<engine::Material>());
            c.palette->AddMaterial(name, owned.back().get());
        }
        c.palette->OnValidate();
        EXPECT_EQ(c.palette->materials.size(), c.names);
    }
}

}  // namespace
}  // namespace metatests
