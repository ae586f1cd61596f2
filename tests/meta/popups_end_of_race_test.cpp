// The end-of-race popups: the free item's choice (a skin first in a run, then any locked item of
// the rewarded town), its rewarded unlock and its close report, a missing item, and the daily
// invitation's way back.
#include <gtest/gtest.h>

#include "chest_fixture.h"
#include "meta/popups/end_of_race_popups.h"
#include "platform/engine/rendering/sprite.h"
#include "platform/engine/ui/image.h"

namespace metatests {
namespace {

using Quorim::TownType;

// Runs the free-item popup and the daily invitation directly, with no popups controller, against
// the fixture's shop, whose recorded calls (such as Render:skin:1) the tests count. FreeSkin
// builds a closed popup with its image and category texts. A test fills the catalogue with
// AddItem, calls Show to get an offer, then closes the popup through a rewarded click or Hide and
// reads the close report from the event hub. Tests that check events call StartHub first.
class EndOfRacePopupsTest : public MetaTest {
protected:
    Quorim::SubPopupFreeSkin& FreeSkin() {
        engine::GameObject* g = engine::GameObject::Create("FreeSkin");
        auto* popup = g->AddComponent<Quorim::SubPopupFreeSkin>();
        popup->image3D = engine::GameObject::Create("Image3D", g->transform())->AddComponent<engine::RawImage>();
        popup->_skintextGo = engine::GameObject::Create("Skin", g->transform());
        popup->_trailtextGo = engine::GameObject::Create("Trail", g->transform());
        popup->_tagtextGo = engine::GameObject::Create("Tag", g->transform());
        // Closed again once its component exists, so a later activeSelf shows what Show did. The
        // popup stays in its neighbour slot while inactive, which the first test checks before any
        // Show.
        g->SetActive(false);
        return *popup;
    }
};

// The trail is added before the skin, so offering the skin first proves the category preference
// and not catalogue order. The default-town skin is locked too, but its town keeps it out of the
// offer.
TEST_F(EndOfRacePopupsTest, TheFirstShowingOffersASkinThenAnyLockedRewardedItem) {
    AddItem("default-skin", "Skins", TownType::Default);
    AddItem("trail", "Trails", TownType::Rewarded);
    AddItem("skin", "Skins", TownType::Rewarded);
    auto& popup = FreeSkin();
    EXPECT_EQ(Quorim::NeighbourSlot<Quorim::ISubPopupFreeSkin>::Get(), &popup);
    popup.Show();
    ASSERT_NE(popup.offeredItem(), nullptr);
    EXPECT_EQ(popup.offeredItem()->id(), "skin");
    EXPECT_TRUE(popup._skintextGo->activeSelf());
    EXPECT_FLOAT_EQ(popup.image3D->transform()->localScale().x, 1.5f);
    EXPECT_EQ(shop_.Count("Render:skin:1"), 1);
    // Later showings draw from every category; with the skin owned only the trail is left.
    shop_.owned[2]->unlocked = true;
    // Index 2 is the third item added, the rewarded skin. Unlocking it leaves a single candidate,
    // so the random draw has one possible result.
    popup.Show();
    EXPECT_EQ(popup.offeredItem()->id(), "trail");
    EXPECT_TRUE(popup._trailtextGo->activeSelf());
    EXPECT_FALSE(popup._skintextGo->activeSelf());
    // The image keeps the 1.5 of the skin showing until Show sets it anew. A factor applied on top
    // of it would give 1.125 here instead of 0.75.
    EXPECT_FLOAT_EQ(popup.image3D->transform()->localScale().x, 0.75f);
}

TEST_F(EndOfRacePopupsTest, ARewardedAdUnlocksTheOfferAndClosingReportsIt) {
    StartHub();
    gamefakes::FakeAdsService ads;
    // Declared after the fake, so it is destroyed first and the slot is released while the ads
    // object still exists.
    gamefakes::ScopedNeighbour<Quorim::IAdsService> adsSlot(&ads);
    // There is no skin to prefer, so even the first showing has to fall back to another category.
    AddItem("tag", "Tags", TownType::Rewarded);
    auto& popup = FreeSkin();
    std::vector<std::string> unlocked;
    popup.OnFreeSkinUnlocked.AddListener([&](const std::string& id) { unlocked.push_back(id); });
    popup.Show();
    // A skipped ad leaves the popup open and unlocks nothing.
    ads.answer = Quorim::AD_STATUS::FAILURE_DEFINITE;
    popup.OnRewardedClicked();
    EXPECT_TRUE(popup.gameObject()->activeSelf());
    EXPECT_EQ(shop_.Count("Unlock:"), 0);
    ads.answer = Quorim::AD_STATUS::SUCCESS_REWARD;
    popup.OnRewardedClicked();
    EXPECT_EQ(shop_.Count("Unlock:tag"), 1);
    EXPECT_EQ(unlocked, (std::vector<std::string>{"tag"}));
    EXPECT_FALSE(popup.gameObject()->activeSelf());
    EXPECT_EQ(ads.calls.back(), "ShowRewarded:FreeSkin");
    // The events are taken once for both clicks, so the single entry also proves that the skipped
    // ad sent no close report.
    EXPECT_EQ(TakeEvents("popup_free_skin_closed"),
              (std::vector<std::string>{"popup_free_skin_closed [{rewarded_watched:True}, {skin_unlocked:tag}]"}));
}

TEST_F(EndOfRacePopupsTest, ClosingWithoutWatchingReportsTheOfferedItem) {
    StartHub();
    AddItem("trail", "Trails", TownType::Rewarded);
    auto& popup = FreeSkin();
    popup.Show();
    popup.Hide();
    EXPECT_EQ(TakeEvents("popup_free_skin_closed"),
              (std::vector<std::string>{"popup_free_skin_closed [{rewarded_watched:False}, {skin_unlocked:trail}]"}));
    // Hiding must also stop the shop's rendering of the offer into the image, exactly once.
    EXPECT_EQ(shop_.Count("Stop:trail:1"), 1);
}

TEST_F(EndOfRacePopupsTest, WithoutAnItemToOfferThePopupIsNotShown) {
    StartHub();
    AddItem("owned", "Skins", TownType::Rewarded)->unlocked = true;
    auto& popup = FreeSkin();
    popup.Show();
    EXPECT_FALSE(popup.gameObject()->activeSelf());
    EXPECT_EQ(shop_.Count("Render:"), 0);
    // Hide on a popup that never opened must stay silent, since there is no offer to name in a
    // report.
    popup.Hide();
    EXPECT_TRUE(TakeEvents("popup_free_skin_closed").empty());
}

TEST_F(EndOfRacePopupsTest, TheDailyInvitationShowsAndHides) {
    engine::GameObject* g = engine::GameObject::Create("DailyPopup");
    auto* popup = g->AddComponent<Quorim::SubPopupDailyRace>();
    g->SetActive(false);
    EXPECT_EQ(Quorim::NeighbourSlot<Quorim::ISubPopupDailyRace>::Get(), popup);
    int shows = 0, hides = 0;
    popup->OnPopupShow.AddListener([&] { ++shows; });
    popup->OnPopupHide.AddListener([&] { ++hides; });
    popup->Show();
    EXPECT_TRUE(g->activeSelf());
    popup->OpenDaily();
    EXPECT_FALSE(g->activeSelf());
    EXPECT_EQ(shows + hides, 2);
    // Immediate destruction, because a plain Destroy takes effect only later and the slot is
    // checked on the next line.
    engine::Object::DestroyImmediate(g);
    EXPECT_EQ(Quorim::NeighbourSlot<Quorim::ISubPopupDailyRace>::Get(), nullptr);
}

}  // namespace
}  // namespace metatests
