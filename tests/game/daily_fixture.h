/*
 * Builds a playable daily race scene on top of the clock bench, so that a test can run whole days
 * and tries without assets on disk or a live shop. Races are made first with MakeRaces; StartAll
 * then starts the clock, calls BuildScene to wire the controllers, and runs frames until the race
 * of the day is placed, after which Try plays runs. The shop and the chest room reach the
 * controllers through neighbour slots, which point at members of the fixture. The stage and the
 * balance reach them through the store, so they are written before the controllers wake.
 */
#pragma once
// The daily race's bench: the clock bench (a UTC+2 device, virtual time) plus a recording shop, a
// chest room, a small resources folder with one daily track section, race assets made in code,
// and a game scene with the daily race controller, the game controller, the wallet and the
// widgets the controller writes to.
#include <memory>
#include <string>
#include <vector>

#include "clock_fixture.h"
#include "fakes/shop_fakes.h"
#include "game/daily/daily_race.h"
#include "game/daily/daily_race_controller.h"
#include "game/daily/screens/banniere_behaviour.h"
#include "game/daily/screens/preview_ref.h"
#include "game/neighbours/shop.h"
#include "game/race/controller/game_controller.h"
#include "game/race/controller/my_ab_test_controller.h"
#include "game/race/track/pattern_behaviour.h"
#include "game/wallet/coins_controller.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/random.h"
#include "platform/engine/rendering/sprite.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "services/temp_resources.h"

namespace gametests {

using Quorim::DailyRace;
using Quorim::DailyRaceController;
using Quorim::IShopItem;
using Quorim::ShopItemStatus;
using Quorim::TownType;
using gamefakes::FakeCategory;
using gamefakes::FakeShop;
using gamefakes::FakeShopItem;

// The daily race's widgets.
struct DailyWidgets {
    // Borrowed pointers: the game objects belong to the world, and the fields stay null until
    // BuildScene fills them.
    engine::Text* remaining = nullptr;
    engine::Text* bestScore = nullptr;
    engine::Text* fasterWithout = nullptr;
    engine::Text* fasterMainWithout = nullptr;
    engine::Slider* sliderProgress = nullptr;
    engine::Slider* sliderBest = nullptr;
    std::vector<engine::Text*> fasterWith;
    // The game objects of the fasterWith texts, index for index, so an entry shown or hidden here
    // is the one whose text is at the same place in that list.
    std::vector<engine::GameObject*> fasterWithGo;
    engine::Image* fill = nullptr;
    engine::Image* fillMain = nullptr;
    std::vector<engine::Image*> marks, mainMarks;
    std::vector<engine::GameObject*> coinLabels, mainCoinLabels;
    std::vector<engine::Animator*> previews;
    engine::Image* flag = nullptr;
    engine::Image* flagInGame = nullptr;
    engine::Button* dailyButton = nullptr;
    engine::Button* shopButton = nullptr;
    engine::GameObject *skip = nullptr, *replayReward = nullptr, *replayCoin = nullptr;
    engine::GameObject *endSkip = nullptr, *endReplayReward = nullptr, *endReplayCoin = nullptr;
};

class DailyTest : public ClockTest {
  protected:
    // Used twice, as the resource path written in the constructor and as the Pattern of each race
    // from MakeRace; the two must agree for the section to be found.
    static constexpr const char* kSection = "Game/DailyPatterns/TestSection";

    DailyTest() {
        Quorim::MyABTestController::ResetForTests();
        // A fixed seed makes the random draws repeat from run to run.
        engine::Random::InitState(1234);
        // The smallest section that still has a length: _endPoint refers by name to the child
        // "End", which lies at z = 120. Renaming the child means changing the reference too.
        resources_.Write(kSection, R"({"name": "TestSection",
            "components": [{"type": "Quorim.PatternBehaviour", "fields": {"_endPoint": {"ref": "End"}}}],
            "children": [{"name": "End", "position": [0, 0, 120]}]})");
        // Five sprites per list, one for each of the five towns that MakeRaces cycles through.
        for (int i = 0; i < 5; ++i) {
            logos_.push_back(engine::Sprite::Create("Logo" + std::to_string(i)));
            flags_.push_back(engine::Sprite::Create("Flag" + std::to_string(i)));
            flagsInGame_.push_back(engine::Sprite::Create("FlagInGame" + std::to_string(i)));
        }
        coin_ = engine::Sprite::Create("Coin");
    }
    // The slots hold raw pointers to shop_ and chestRoom_. This body runs before the members are
    // destroyed and before the base class is torn down, so nothing that runs later can reach them
    // through a slot.
    ~DailyTest() override {
        Quorim::NeighbourSlot<Quorim::ISubShopController>::Set(nullptr);
        Quorim::NeighbourSlot<Quorim::IChestRoomWrapper>::Set(nullptr);
    }

    // A race with its three reward items in the shop ("<id>Skin", "<id>Trail", "<id>Tag").
    std::shared_ptr<DailyRace> MakeRace(const std::string& id, TownType town) {
        auto race = std::make_shared<DailyRace>();
        race->Id = id;
        race->TownType = town;
        race->Pattern = kSection;
        // For id "0" the items are "R0Skin", "R0Trail" and "R0Tag". The order is the reward tier,
        // and Item relies on the same names in the same order.
        race->ShopItemIds = {"R" + id + "Skin", "R" + id + "Trail", "R" + id + "Tag"};
        shop_.Add("R" + id + "Skin", "Skins");
        shop_.Add("R" + id + "Trail", "Trails");
        shop_.Add("R" + id + "Tag", "Tags");
        return race;
    }
    // Appends to races_ with ids counted from 0, so a second call without clearing the list
    // repeats the ids. Towns repeat after five: race 5 is in New York again, like race 0. Call it
    // before BuildScene, which hands the list to the controller.
    void MakeRaces(int n) {
        const TownType towns[] = {TownType::NewYork, TownType::Paris, TownType::Tokyo, TownType::Rio,
                                  TownType::Shanghai};
        for (int i = 0; i < n; ++i) races_.push_back(MakeRace(std::to_string(i), towns[i % 5]));
    }
    // The shop's copy of a race's reward: Item(1, 2) looks up "R1Tag". The tier indexes the array
    // directly, so it must be 0, 1 or 2, and the race must have come from MakeRaces for the name
    // to match.
    FakeShopItem* Item(int race, int tier) {
        const char* kinds[] = {"Skin", "Trail", "Tag"};
        return static_cast<FakeShopItem*>(shop_.GetSubShopItem("R" + std::to_string(race) + kinds[tier]));
    }

    // Puts the component on a new object of its own under ui_, so ui_ has to exist first;
    // BuildScene creates it just before the first widget.
    template <class T>
    T* Widget(const std::string& name) {
        return world().CreateGameObject(name, ui_->transform())->AddComponent<T>();
    }
    // Numbers the names from 0, so Widgets<engine::Image>("Mark", 3) gives "Mark0" to "Mark2" in
    // list order.
    template <class T>
    std::vector<T*> Widgets(const std::string& name, int n) {
        std::vector<T*> list;
        for (int i = 0; i < n; ++i) list.push_back(Widget<T>(name + std::to_string(i)));
        return list;
    }
    static std::vector<engine::GameObject*> Objects(const std::vector<engine::Text*>& texts) {
        std::vector<engine::GameObject*> list;
        for (auto* t : texts) list.push_back(t->gameObject());
        return list;
    }

    // The game scene. The game controller wakes last and starts the daily race (its Init).
    // coins < 0 keeps the stored balance.
    void BuildScene(int stage = 4, bool withPoint = true, int coins = 0) {
        // After Start the store is already running and is kept, with what an earlier run saved in
        // it; a test that builds the scene first gets its store here.
        if (!store_) StartStore();
        Quorim::MyABTestController::ResetForTests();
        // The saved stage and balance have to be in the store before the game and wallet objects
        // are activated at the end, since a controller that loads them on waking would miss a
        // later write.
        store_->SetInt(Quorim::GameController::SAVE_CURRENT_STAGE_KEY, stage);
        if (coins >= 0) store_->SetInt(Quorim::CoinsController::SAVE_CURRENT_COINS_KEY, coins);
        Quorim::NeighbourSlot<Quorim::ISubShopController>::Set(&shop_);
        Quorim::NeighbourSlot<Quorim::IChestRoomWrapper>::Set(&chestRoom_);

        auto* abGo = world().CreateGameObject("AB");
        // Adding the component to an inactive object holds back its wake-up, so _withPoint is
        // already set when the object is activated. The wallet and the game controller below use
        // the same order.
        abGo->SetActive(false);
        auto* ab = abGo->AddComponent<Quorim::MyABTestController>();
        ab->_withPoint = withPoint;
        abGo->SetActive(true);

        ui_ = world().CreateGameObject("Ui");
        DailyWidgets& w = w_;
        w.remaining = Widget<engine::Text>("Remaining");
        w.bestScore = Widget<engine::Text>("BestScore");
        w.fasterWithout = Widget<engine::Text>("FasterWithout");
        w.fasterMainWithout = Widget<engine::Text>("FasterMainWithout");
        w.sliderProgress = Widget<engine::Slider>("SliderProgress");
        w.sliderBest = Widget<engine::Slider>("SliderBest");
        w.fasterWith = Widgets<engine::Text>("FasterWith", 4);
        w.fasterWithGo = Objects(w.fasterWith);
        w.fill = Widget<engine::Image>("Fill");
        w.fillMain = Widget<engine::Image>("FillMain");
        w.marks = Widgets<engine::Image>("Mark", 3);
        w.mainMarks = Widgets<engine::Image>("MainMark", 3);
        w.coinLabels = Objects(Widgets<engine::Text>("CoinLabel", 3));
        w.mainCoinLabels = Objects(Widgets<engine::Text>("MainCoinLabel", 3));
        w.previews = Widgets<engine::Animator>("Preview", 3);
        w.flag = Widget<engine::Image>("Flag");
        w.flagInGame = Widget<engine::Image>("FlagInGame");
        w.dailyButton = Widget<engine::Button>("DailyButton");
        w.shopButton = Widget<engine::Button>("ShopButton");
        // Starts switched off, so a test that finds it interactable knows that something enabled
        // it after this line.
        w.shopButton->interactable = false;
        w.skip = world().CreateGameObject("Skip", ui_->transform());
        w.replayReward = world().CreateGameObject("ReplayReward", ui_->transform());
        w.replayCoin = world().CreateGameObject("ReplayCoin", ui_->transform());
        w.endSkip = world().CreateGameObject("EndSkip", ui_->transform());
        w.endReplayReward = world().CreateGameObject("EndReplayReward", ui_->transform());
        w.endReplayCoin = world().CreateGameObject("EndReplayCoin", ui_->transform());

        spawn_ = world().CreateGameObject("Spawn")->transform();
        // The spawn point stands at z = 40, away from the origin, so a track placed at the spawn
        // can be told from one left at zero.
        spawn_->set_position({0, 0, 40});
        dailyParent_ = world().CreateGameObject("DailyParent")->transform();

        auto* dailyGo = world().CreateGameObject("DailyRace");
        // This object is active while the component is added, unlike the wallet and the game, so
        // the fields below are filled after that moment. They must still be complete before the
        // game object is activated, because that starts the daily race.
        daily_ = dailyGo->AddComponent<DailyRaceController>();
        daily_->_listDailyRaces = races_;
        daily_->_coinReward = coinReward_;
        daily_->_logoTowns = logos_;
        daily_->_flagTowns = flags_;
        daily_->_flagTownsIngame = flagsInGame_;
        daily_->_coinSprite = coin_;
        daily_->_initSpawnPoint = spawn_;
        daily_->_dailyParentTransf = dailyParent_;
        daily_->_dailyRaceButton = w.dailyButton;
        daily_->_shopButton = w.shopButton;
        daily_->_textRemainingTimeMain = w.remaining;
        daily_->_imgFlagDailyRace = w.flag;
        daily_->_imgFlagDailyRaceInGame = w.flagInGame;
        daily_->_textBestScore = w.bestScore;
        daily_->_textFasterThanWithout = w.fasterWithout;
        daily_->_textFasterThanMainWithout = w.fasterMainWithout;
        daily_->_sliderProgress = w.sliderProgress;
        daily_->_sliderBestProgress = w.sliderBest;
        // The lists go over in parallel: entry i of the texts, objects, checkmarks, coin labels
        // and previews belongs together, so the sizes given above have to stay in step with the
        // three reward tiers.
        daily_->_textFasterThanWith = w.fasterWith;
        daily_->_goFasterThanWith = w.fasterWithGo;
        daily_->_imgSliderWith = w.fill;
        daily_->_imgSliderMainWith = w.fillMain;
        daily_->_imgCheckmark = w.marks;
        daily_->_imgMainCheckmark = w.mainMarks;
        daily_->_coinRewardTextGo = w.coinLabels;
        daily_->_coinRewardMainTextGo = w.mainCoinLabels;
        daily_->_previewAnimator = w.previews;
        daily_->_skipDayButtonGO = w.skip;
        daily_->_replayRewardButtonGO = w.replayReward;
        daily_->_replayCoinButtonGO = w.replayCoin;
        daily_->_endGameSkipDayButtonGO = w.endSkip;
        daily_->_endGameReplayRewardButtonGO = w.endReplayReward;
        daily_->_endGameReplayCoinButtonGO = w.endReplayCoin;

        auto* walletGo = world().CreateGameObject("Wallet");
        // The game controller and the daily controller point at each other, and the game
        // controller also needs the wallet. Both objects stay inactive until these links are set.
        walletGo->SetActive(false);
        wallet_ = walletGo->AddComponent<Quorim::CoinsController>();

        auto* gameGo = world().CreateGameObject("Game");
        gameGo->SetActive(false);
        game_ = gameGo->AddComponent<Quorim::GameController>();
        game_->_dailyRaceController = daily_;
        game_->_coinsController = wallet_;
        daily_->_gameController = game_;
        // The wallet goes first, so it is awake by the time the game controller wakes and starts
        // the daily race.
        walletGo->SetActive(true);
        gameGo->SetActive(true);
    }

    // The executor and the clock on the store already running (the scene was built first).
    Clock& StartClockOnly() {
        RegisterExecutorAndClock();
        // Each turn pumps the pending work and steps the world once, and the loop stops as soon as
        // the clock is ready. The limit of 1000 turns makes a clock that never starts a failed
        // test instead of a hang.
        for (int i = 0; i < 1000 && !Clock::isInit(); ++i) {
            time_.Pump();
            world().Step();
        }
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(Clock::isInit());
        return *clock_;
    }

    // The clock, then the scene, then frames until the race of the day is placed.
    void StartAll(int stage = 4, bool withPoint = true, int coins = 0) {
        Start();
        BuildScene(stage, withPoint, coins);
        Frames(2);
        // A fatal failure returns from StartAll only; the calling test carries on with its next
        // line.
        ASSERT_TRUE(daily_->IsReady());
    }

    // One daily try of `seconds` of game time, finished by the controller itself.
    void Try(float seconds) {
        daily_->Play();
        // Frames last 0.1 s, and adding 0.5 rounds to the nearest one, so a float product just
        // under a whole number doesn't lose a frame. 2.34 s gives 23 frames and 2.36 s gives 24.
        const int frames = static_cast<int>(seconds * 10 + 0.5f);
        Frames(frames, 0.1);
    }
    // Until the end panel's bar animation is over (its waits are 2.15 s of real time).
    void AfterBar() { Frames(240, 1.0 / 60); }

    services_test::TempResources resources_;
    FakeShop shop_;
    gamefakes::FakeChestRoom chestRoom_;
    std::vector<std::shared_ptr<DailyRace>> races_;
    // One coin amount per reward tier, in the order of ShopItemIds. A test that wants other
    // amounts changes them before BuildScene.
    std::vector<int> coinReward_{100, 200, 300};
    std::vector<std::shared_ptr<engine::Sprite>> logos_, flags_, flagsInGame_;
    std::shared_ptr<engine::Sprite> coin_;
    engine::GameObject* ui_ = nullptr;
    DailyWidgets w_;
    engine::Transform* spawn_ = nullptr;
    engine::Transform* dailyParent_ = nullptr;
    DailyRaceController* daily_ = nullptr;
    Quorim::GameController* game_ = nullptr;
    Quorim::CoinsController* wallet_ = nullptr;
};

}  // namespace gametests
