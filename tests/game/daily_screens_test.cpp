// The daily race's small screens: banners, the countdown text, the shop-item display, the teaser
// button and the shop's daily entry; and the game scene's daily race node as data.
#include "daily_fixture.h"
#include "game/daily/screens/daily_race_button_teaser.h"
#include "game/daily/screens/enable_daily_race_shop.h"
#include "game/daily/screens/remaining_time_text.h"
#include "game/daily/screens/shop_item_displayer.h"
#include "platform/engine/prefab.h"

namespace gametests {
namespace {

using Quorim::BanniereBehaviour;
using Quorim::PreviewRef;

class DailyScreensTest : public DailyTest {
  protected:
    struct Banner {
        BanniereBehaviour* banner = nullptr;
        engine::GameObject* parent = nullptr;
        engine::Text* text = nullptr;
        engine::Image* logo = nullptr;
        std::vector<PreviewRef*> slots;
    };
    // A banner with three reward slots, made inactive and then shown (its creation step runs then).
    Banner MakeBanner(const std::string& name = "Banner") {
        Banner b;
        auto* go = world().CreateGameObject(name);
        // The object stays inactive while it is assembled, so the banner's creation step cannot
        // run before its fields are filled in below.
        go->SetActive(false);
        // Only the countdown text hangs under this parent. Hiding it hides the text and leaves the
        // logo and slots, which sit directly under the banner, untouched.
        b.parent = world().CreateGameObject(name + "Parent", go->transform());
        b.text = world().CreateGameObject(name + "Text", b.parent->transform())->AddComponent<engine::Text>();
        b.logo = world().CreateGameObject(name + "Logo", go->transform())->AddComponent<engine::Image>();
        for (int i = 0; i < 3; ++i) {
            auto* slotGo = world().CreateGameObject(name + "Slot" + std::to_string(i), go->transform());
            auto* slot = slotGo->AddComponent<PreviewRef>();
            slot->Image = slotGo->AddComponent<engine::Image>();
            slot->RawImage = slotGo->AddComponent<engine::RawImage>();
            // Starting disabled lets a test tell from the enabled flag whether a slot was given a
            // preview.
            slot->RawImage->set_enabled(false);
            b.slots.push_back(slot);
        }
        b.banner = go->AddComponent<BanniereBehaviour>();
        b.banner->Parent = b.parent;
        b.banner->RemainingText = b.text;
        b.banner->Logo = b.logo;
        b.banner->PreviewRefs = b.slots;
        // Activation comes last. By now every reference is set, so whatever the banner does when
        // shown finds its parent, logo and slots.
        go->SetActive(true);
        return b;
    }
};

// ---- Banners ----

TEST_F(DailyScreensTest, ABannerShowsTheLogoOfTheRaceOfTheDay) {
    // Only Tokyo has a logo among these three towns. The other two races show that a banner clears
    // its old logo instead of keeping it.
    races_ = {MakeRace("0", TownType::Tokyo), MakeRace("1", TownType::Default),
              MakeRace("2", TownType::Rewarded)};
    StartAll();
    Banner b = MakeBanner();
    EXPECT_TRUE(b.banner->IsRegistered());
    EXPECT_EQ(b.logo->sprite, logos_[2]);
    // The next races' towns have no logo: the registered banner follows the race placed.
    daily_->ChangeInRunTimeNewDailyRace(1);
    EXPECT_EQ(b.logo->sprite, nullptr);
    daily_->ChangeInRunTimeNewDailyRace(2);
    EXPECT_EQ(b.logo->sprite, nullptr);
    // Three races repeat in a cycle, so day 3 comes back to race 0 (3 mod 3) and its logo returns.
    daily_->ChangeInRunTimeNewDailyRace(3);
    EXPECT_EQ(b.logo->sprite, logos_[2]);
}

TEST_F(DailyScreensTest, ABannerMadeBeforeTheControllerRegistersAndGetsItsLogo) {
    races_ = {MakeRace("0", TownType::Paris)};
    Start();
    // No controller exists yet, so the banner has nothing to register with. It must catch up on
    // its own once the scene is built and some frames have run.
    Banner b = MakeBanner();
    EXPECT_FALSE(b.banner->IsRegistered());
    BuildScene();
    Frames(2);
    ASSERT_TRUE(daily_->IsReady());
    EXPECT_TRUE(b.banner->IsRegistered());
    // A size of one shows that the late registration did not enter the banner twice.
    EXPECT_EQ(daily_->GetBanniereBehaviours().size(), 1u);
    EXPECT_EQ(b.logo->sprite, logos_[1]);
}

// A banner shown before the race of the day is placed (made before the controller woke, or while
// the clock is still pending) gets its reward previews once the race is placed, and only once.
TEST_F(DailyScreensTest, ABannerShownBeforeTheRaceIsPlacedGetsItsPreviewsOnce) {
    // Both orders must end in the same state. In the first the clock runs and the controller comes
    // last; in the second the controller and banner wait three frames for the clock.
    for (const bool clockFirst : {true, false}) {
        SCOPED_TRACE(clockFirst ? "banner before the controller" : "banner before the clock");
        // The second round finds a store already open from the first and restarts it.
        if (store_) RestartStore();
        else StartStore();
        clock_ = std::make_shared<Clock>();  // no time known yet
        // Calls, items and races of the previous round are dropped, so the exact counts below
        // belong to this round alone.
        shop_.calls.clear();
        shop_.owned.clear();
        races_.clear();
        MakeRaces(1);
        Banner b;
        if (clockFirst) {
            StartClockOnly();
            b = MakeBanner();
            BuildScene();
        } else {
            BuildScene();
            b = MakeBanner();
            Frames(3);
            // Without a known time no race is placed, so there is nothing to preview yet.
            EXPECT_EQ(shop_.Count("Render:"), 0);
            StartClockOnly();
        }
        Frames(2);
        ASSERT_TRUE(daily_->IsReady());
        // Comparing the whole list checks order and number together: one render per slot, in the
        // order skin, trail, tag, and no repeat from the later frames.
        EXPECT_EQ(shop_.calls,
                  (std::vector<std::string>{"Render:R0Skin:0", "Render:R0Trail:0", "Render:R0Tag:0"}));
        for (PreviewRef* slot : b.slots) EXPECT_TRUE(slot->RawImage->enabled());
        daily_->ChangeInRunTimeNewDailyRace(1);
        EXPECT_EQ(shop_.Count("Render:"), 3) << "a shown banner keeps what it renders";
        // Hiding the banner stops each of the three previews it started, so renders and stops
        // balance.
        b.banner->gameObject()->SetActive(false);
        EXPECT_EQ(shop_.Count("Stop:"), 3);
    }
}

TEST_F(DailyScreensTest, TiersPaidInCoinsShowCoinsAndTheRestTheirPreview) {
    MakeRaces(1);
    // Ownership is set before StartAll because a new day counts the owned items when the race is
    // placed. Two owned items therefore give two coin rewards.
    Item(0, 0)->unlocked = true;
    Item(0, 1)->unlocked = true;
    StartAll();
    ASSERT_EQ(daily_->GetCurrentDailyRace()->NbCoinsReward, 2);
    Banner b = MakeBanner();
    // Slots 0 and 1 show coins and need no preview, so only the third item, the tag, is rendered.
    EXPECT_EQ(shop_.Count("Render:"), 1);
    EXPECT_EQ(shop_.calls.back(), "Render:R0Tag:0");
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b.slots[i]->Image->sprite, coin_);
        // Plain white leaves the coin sprite untinted.
        EXPECT_EQ(b.slots[i]->Image->color, (engine::Color{1, 1, 1, 1}));
        EXPECT_FALSE(b.slots[i]->RawImage->enabled());
        EXPECT_TRUE(w_.coinLabels[i]->activeSelf());
        EXPECT_TRUE(w_.mainCoinLabels[i]->activeSelf());
    }
    EXPECT_NE(b.slots[2]->Image->sprite, coin_);
    EXPECT_TRUE(b.slots[2]->RawImage->enabled());
    EXPECT_FALSE(w_.coinLabels[2]->activeSelf());

    b.banner->gameObject()->SetActive(false);
    // Only the preview that was started is stopped; the two coin slots cause no call.
    EXPECT_EQ(shop_.Count("Stop:"), 1);
    EXPECT_EQ(shop_.calls.back(), "Stop:R0Tag");
}

TEST_F(DailyScreensTest, BannersWithoutAShopOrARaceRenderNothing) {
    MakeRaces(1);
    StartAll();
    // The shop is taken away after the controller has started, so showing and hiding a banner must
    // cope with an empty slot.
    Quorim::NeighbourSlot<Quorim::ISubShopController>::Set(nullptr);
    Banner b = MakeBanner();
    b.banner->gameObject()->SetActive(false);
    EXPECT_TRUE(shop_.calls.empty());
    // Both calls also have to return quietly when given null.
    daily_->DisplayItemRender(nullptr);
    daily_->StopItemRender(nullptr);
}

TEST_F(DailyScreensTest, TheCountdownReachesTheBannersWhoseParentIsShown) {
    MakeRaces(1);
    Start();
    Banner shown = MakeBanner("Shown");
    Banner hidden = MakeBanner("Hidden");
    // The banner itself stays active; only the parent of its text is hidden, and that is what
    // decides whether the countdown is written.
    hidden.parent->SetActive(false);
    BuildScene();
    Frames(2);
    ASSERT_TRUE(daily_->IsReady());
    Frames(70);  // a little over a second
    // Eight characters is the length of a text such as 09:59:58.
    EXPECT_EQ(daily_->GetRemainingTimeText().size(), 8u);
    EXPECT_EQ(shown.text->text, daily_->GetRemainingTimeText());
    EXPECT_EQ(w_.remaining->text, daily_->GetRemainingTimeText());
    // The text is still empty, which shows it was skipped on every update and not just on the last
    // one.
    EXPECT_EQ(hidden.text->text, "");
}

TEST_F(DailyScreensTest, TheBannerButtonEntersTheDailyRaceOrClosesTheShop) {
    MakeRaces(1);
    StartAll();
    Banner b = MakeBanner();
    b.banner->ClickOnBanniere();
    EXPECT_TRUE(game_->IsDailyModeActive());
    // Giving the fake shop a view stands for an open shop. The same button then closes the shop
    // instead of entering the mode a second time.
    shop_.view = world().CreateGameObject("ShopView");
    b.banner->ClickOnBanniere();
    EXPECT_TRUE(game_->IsDailyModeActive()) << "already in the daily race";
    EXPECT_EQ(shop_.Count("Close"), 1);
    EXPECT_FALSE(shop_.view->activeSelf());
}

// ---- The countdown text ----

TEST_F(DailyScreensTest, TheCountdownTextWaitsForTheClockAndFollowsItsObject) {
    // Only the store is started, so no clock is there and the countdown has to show its
    // placeholder.
    StartStore();
    auto* go = world().CreateGameObject("Countdown");
    auto* text = go->AddComponent<engine::Text>();
    auto* countdown = go->AddComponent<Quorim::RemainingTimeText>();
    EXPECT_TRUE(countdown->IsRunning());
    EXPECT_EQ(text->text, "-:-:-");

    // Hiding the object and disabling the component are separate ways to stop the countdown. Each
    // must stop it at once, and undoing each must start it again.
    go->SetActive(false);
    EXPECT_FALSE(countdown->IsRunning()) << "stopped at once";
    go->SetActive(true);
    EXPECT_TRUE(countdown->IsRunning());
    countdown->set_enabled(false);
    EXPECT_FALSE(countdown->IsRunning());
    countdown->set_enabled(true);
    EXPECT_TRUE(countdown->IsRunning());

    StartClockOnly();  // 14:00 local
    Frames(70);
    // From 14:00 there are ten hours to midnight, and a little over a second has passed. Only
    // hours and minutes are compared, so the exact second does not matter.
    EXPECT_EQ(text->text.substr(0, 5), "09:59");
    const std::string before = text->text;
    // Sixty-one frames are just over a second, enough for the seconds to change.
    Frames(61);
    EXPECT_NE(text->text, before) << "a second later";
}

TEST_F(DailyScreensTest, TheCountdownTextRaisesOneDayChangePerMidnight) {
    SetDeviceUtc(DateTime(2026, 3, 10).Add(TimeSpan(20, 0, 0)));  // 22:00 local
    Start();
    auto* go = world().CreateGameObject("Countdown");
    go->AddComponent<engine::Text>();
    auto* countdown = go->AddComponent<Quorim::RemainingTimeText>();
    int changes = 0;
    // The listener captures a local by reference, which is fine because the frames that can raise
    // the event all run inside this test.
    countdown->onDayChange.AddListener([&] { ++changes; });
    Frames(2);
    EXPECT_EQ(countdown->GetText()->text, "02:00:00");
    // 360 frames of 30 seconds make 10800 seconds, three hours from 22:00. The hour after midnight
    // gives a repeated event room to show up.
    Frames(3 * 120, 30.0);  // to 01:00
    EXPECT_EQ(changes, 1);
    // At 01:00 the countdown already runs towards the next midnight, 23 hours away.
    EXPECT_EQ(countdown->GetText()->text.substr(0, 2), "23");
}

TEST(DailyCountdownFormat, HoursMinutesAndSecondsOfTheSpan) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Fractions are cut, not rounded, so 59.9 gives 59 seconds. 3661 is one hour, one minute and
    // one second. A full day reads 24:00:00 instead of wrapping to zero, and a negative span is
    // held at zero.
    for (const Case c :
         {Case{0, "00:00:00"}, Case{1, "00:00:01"}, Case{59.9, "00:00:59"}, Case{3661, "01:01:01"},
          Case{36000, "10:00:00"}, Case{86399, "23:59:59"}, Case{86400, "24:00:00"}, Case{-5, "00:00:00"}})
        EXPECT_EQ(DailyRaceController::FormatRemaining(c.seconds), c.text) << c.seconds;
}

// ---- Shop-item display, teaser, the shop's daily entry ----

TEST_F(DailyScreensTest, TheShopItemDisplayShowsItsItemWhileShown) {
    // The display needs only the shop slot, so no store, clock or controller is started.
    Quorim::NeighbourSlot<Quorim::ISubShopController>::Set(&shop_);
    FakeShopItem* first = shop_.Add("First", "Skins");
    FakeShopItem* second = shop_.Add("Second", "Trails");
    auto* go = world().CreateGameObject("Display");
    auto* display = go->AddComponent<Quorim::ShopItemDisplayer>();
    EXPECT_TRUE(shop_.calls.empty()) << "no item yet";
    display->SetItem(first);
    EXPECT_EQ(shop_.calls, (std::vector<std::string>{"Render:First:1"}));
    display->SetItem(second);
    // On a swap the old item is stopped before the new one is rendered.
    EXPECT_EQ(shop_.calls, (std::vector<std::string>{"Render:First:1", "Stop:First:1", "Render:Second:1"}));
    go->SetActive(false);
    EXPECT_EQ(shop_.calls.back(), "Stop:Second:1");
    shop_.calls.clear();
    // The hidden display remembers the new item without rendering it; showing the object again
    // renders it.
    display->SetItem(first);  // hidden: only the old one is stopped
    EXPECT_EQ(shop_.calls, (std::vector<std::string>{"Stop:Second:1"}));
    go->SetActive(true);
    EXPECT_EQ(shop_.calls.back(), "Render:First:1");
}

TEST_F(DailyScreensTest, TheTeaserHoldsTheSelectedSkinTrailAndTag) {
    Quorim::NeighbourSlot<Quorim::ISubShopController>::Set(&shop_);
    std::vector<FakeShopItem*> picks;
    // The fourth category also has a selection, to show that the teaser takes only the first
    // three, in category order.
    for (const char* name : {"Skins", "Trails", "Tags", "Extra"}) {
        shop_.ownedCategories.push_back(std::make_unique<FakeCategory>());
        picks.push_back(shop_.Add(std::string("Picked") + name, name));
        shop_.ownedCategories.back()->selected = picks.back();
    }
    auto* go = world().CreateGameObject("Teaser");
    auto* teaser = go->AddComponent<Quorim::DailyRaceButtonTeaser>();
    EXPECT_EQ(teaser->items, (std::vector<IShopItem*>{picks[0], picks[1], picks[2]}));
    go->SetActive(false);
    EXPECT_TRUE(teaser->items.empty());
    go->SetActive(true);
    FakeShopItem* other = shop_.Add("OtherTag", "Tags");
    shop_.ownedCategories[2]->selected = other;
    // The teaser picks up the changed tag when ReSetup is called.
    teaser->ReSetup();
    EXPECT_EQ(teaser->items, (std::vector<IShopItem*>{picks[0], picks[1], other}));
}

TEST_F(DailyScreensTest, TheShopsDailyEntryShowsAfterStageThree) {
    // Stages 3 and 4 lie on either side of the limit: 3 still hides the entry and 4 shows it.
    for (int stage : {0, 3, 4, 9}) {
        SCOPED_TRACE(stage);
        if (store_) RestartStore();
        BuildScene(stage);
        auto* holder = world().CreateGameObject("ShopDaily");
        holder->SetActive(false);
        auto* entry = world().CreateGameObject("DailyEntry");
        auto* enable = holder->AddComponent<Quorim::EnableDailyRaceShop>();
        enable->_dailyGo = entry;
        // The entry reference is set while the holder is inactive, so it is in place when the
        // component comes to life here.
        holder->SetActive(true);
        EXPECT_EQ(entry->activeSelf(), stage > 3);
    }
}

// ---- The scene's daily race node as data ----

TEST_F(DailyScreensTest, TheDailyRaceNodeLoadsFromSceneData) {
    // The town is written as a number, 2 + i, so the second race gets 3, which the check below
    // expects to load as Paris.
    for (int i = 0; i < 2; ++i)
        resources_.Write("Game/DailyRaces/Race" + std::to_string(i),
                         R"({"Id": ")" + std::to_string(i) + R"(", "TownType": )" + std::to_string(2 + i) +
                             R"(, "Pattern": "Game/DailyPatterns/TestSection"})");
    // References are paths through the object tree. The path Menu/Slot0 fills both an image and a
    // raw image field, so the loader has to choose the component by the type of the field.
    const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
      {"name": "Menu", "children": [
        {"name": "Remaining", "components": [{"type": "Engine.Text"}]},
        {"name": "Mark0", "components": [{"type": "Engine.Image"}]},
        {"name": "Mark1", "components": [{"type": "Engine.Image"}]},
        {"name": "Mark2", "components": [{"type": "Engine.Image"}]},
        {"name": "Skip"},
        {"name": "Slot0", "components": [{"type": "Engine.Image"}, {"type": "Engine.RawImage"},
          {"type": "Quorim.PreviewRef", "fields": {"Image": {"ref": "Menu/Slot0"}, "RawImage": {"ref": "Menu/Slot0"}}}]},
        {"name": "Banner", "components": [{"type": "Quorim.BanniereBehaviour", "fields": {
          "Parent": {"ref": "Menu"}, "RemainingText": {"ref": "Menu/Remaining"},
          "PreviewRefs": [{"ref": "Menu/Slot0"}]}}]}
      ]},
      {"name": "DailySpawn", "position": [0, 0, 25]},
      {"name": "DailyParent"},
      {"name": "DailyRace", "components": [{"type": "Quorim.DailyRaceController", "fields": {
        "_listDailyRaces": [{"resource": "Game/DailyRaces/Race0"}, {"resource": "Game/DailyRaces/Race1"}],
        "_coinReward": [100, 200, 300],
        "_initSpawnPoint": {"ref": "DailySpawn"}, "_dailyParentTransf": {"ref": "DailyParent"},
        "_textRemainingTimeMain": {"ref": "Menu/Remaining"},
        "_imgMainCheckmark": [{"ref": "Menu/Mark0"}, {"ref": "Menu/Mark1"}, {"ref": "Menu/Mark2"}],
        "_skipDayButtonGO": {"ref": "Menu/Skip"},
        "_endAnimSpeed": 1, "_skipDayPrice": 2500}}]}
    ]})");
    engine::loader::BuildScene(world(), scene, "test-scene");
    auto* daily = world().FindObjectOfType<DailyRaceController>();
    ASSERT_NE(daily, nullptr);
    ASSERT_EQ(daily->_listDailyRaces.size(), 2u);
    EXPECT_EQ(daily->_listDailyRaces[1]->TownType, TownType::Paris);
    EXPECT_EQ(daily->_coinReward, (std::vector<int>{100, 200, 300}));
    EXPECT_EQ(daily->_imgMainCheckmark.size(), 3u);
    EXPECT_NE(daily->_imgMainCheckmark[2], nullptr);
    ASSERT_NE(daily->_initSpawnPoint, nullptr);
    EXPECT_FLOAT_EQ(daily->_initSpawnPoint->position().z, 25);
    auto* banner = world().FindObjectOfType<BanniereBehaviour>();
    ASSERT_NE(banner, nullptr);
    ASSERT_EQ(banner->PreviewRefs.size(), 1u);
    ASSERT_NE(banner->PreviewRefs[0], nullptr);
    EXPECT_NE(banner->PreviewRefs[0]->RawImage, nullptr);

    // Started without a game controller: the race of the day is placed once the clock is ready.
    Start();
    // Init is called by hand because no game controller is there to do it.
    daily->Init();
    Frames(2);
    ASSERT_TRUE(daily->IsReady());
    // The clock's first day has index 0, which selects the first race in the list.
    EXPECT_EQ(daily->GetCurrentDailyRace(), daily->_listDailyRaces[0].get());
    ASSERT_NE(daily->GetDailyPatternBehaviour(), nullptr);
    // The spawn point sets the pattern's place: its z of 25 reappears as the pattern's local
    // position.
    EXPECT_FLOAT_EQ(daily->GetDailyPatternBehaviour()->transform()->localPosition().z, 25);
    EXPECT_TRUE(banner->IsRegistered());
}

}  // namespace
}  // namespace gametests
