// The race loop: the game controller (launch, race, end, the way back to the menu) and the runners'
// controller (ranking, finish line), on a scene made in code with recording runners.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "analytics/game_events/arcade_game_events_service.h"
#include "data/local/data_cache_local.h"
#include "game/neighbours/shop.h"
#include "game/race/controller/animator_events.h"
#include "game/race/controller/conversion_events.h"
#include "game/race/controller/finish_line_behaviour.h"
#include "game/race/controller/game_controller.h"
#include "game/race/controller/my_ab_test_controller.h"
#include "game/race/controller/player_controller.h"
#include "game/race/runner/player_behaviour.h"
#include "game/race/ui/ui_controller.h"
#include "game/runners/nicknames.h"
#include "daily_fixture.h"
#include "game_fixture.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/animation/animator_controller.h"
#include "platform/engine/application.h"
#include "platform/engine/input.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/random.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"

namespace gametests {
namespace {

using engine::GameObject;
using engine::Vector3;
using Quorim::GameController;
using Quorim::PlayerController;

// A runner that records what the controller asks of it; it does not steer and never moves by
// itself (tests place it). Its finish routine freezes it after 3 s of game time.
class RecordingRunner : public Quorim::PlayerBehaviour {
public:
    int plays = 0;
    int nerfs = 0;
    int enemyWins = 0;
    bool frozen = false;
    bool throwOnNextSpawn = false;
    std::vector<int> places;
    std::vector<float> bandZ;
    std::string nickname;

    void Play() override {
        ++plays;
        PlayerBehaviour::Play();
    }
    void UpdatePlayer() override {}
    void SetPlace(int place) override {
        places.push_back(place);
        PlayerBehaviour::SetPlace(place);
    }
    void SetSpeedBasedOnPlayerPosition(float playerZ) override { bandZ.push_back(playerZ); }
    void SetName(const std::string& name) override { nickname = name; }
    void ApplyNerf(bool apply) override { nerfs += apply ? 1 : 0; }
    void SpawnAtPosition(Vector3 position) override {
        if (throwOnNextSpawn) {
            throwOnNextSpawn = false;
            throw std::runtime_error("spawn failed");
        }
        PlayerBehaviour::SpawnAtPosition(position);
    }
    engine::Routine EnemyWin() override {
        ++enemyWins;
        _isDead = true;
        co_await engine::WaitForSeconds{3};
        frozen = true;
    }
    void PlaceAt(float z) { transform()->set_position({0, 0, z}); }
};

class ShopItemStandIn : public Quorim::IShopItem {
public:
    ShopItemStandIn(std::string id, std::string category, Quorim::TownType town, bool unlocked)
        : id_(std::move(id)), category_(std::move(category)), town_(town), unlocked_(unlocked) {}
    std::string id() const override { return id_; }
    std::string categoryName() const override { return category_; }
    std::shared_ptr<engine::Sprite> previewImage() const override { return nullptr; }
    std::shared_ptr<engine::Prefab> model() const override { return nullptr; }
    std::shared_ptr<engine::Prefab> trail() const override { return nullptr; }
    Quorim::TownType townType() const override { return town_; }
    Quorim::ShopItemStatus status() const override {
        return unlocked_ ? Quorim::ShopItemStatus::Unlocked : Quorim::ShopItemStatus::Locked;
    }
    bool IsUnlocked() const override { return unlocked_; }
    bool Select() override { return true; }

private:
    std::string id_, category_;
    Quorim::TownType town_;
    bool unlocked_;
};

class ShopStandIn : public Quorim::ISubShopController {
public:
    GameObject* view = nullptr;
    std::vector<std::unique_ptr<ShopItemStandIn>> catalogue;
    GameObject* shopViewCanvas() const override { return view; }
    std::vector<Quorim::IShopItem*> items() const override {
        std::vector<Quorim::IShopItem*> out;
        for (auto& i : catalogue) out.push_back(i.get());
        return out;
    }
    std::vector<Quorim::IShopCategory*> categories() const override { return {}; }
    Quorim::IShopItem* GetSelectedItem(const std::string&) override { return nullptr; }
    Quorim::IShopItem* GetSubShopItem(const std::string&) override { return nullptr; }
    std::vector<Quorim::IShopItem*> GetAllSubShopItem() override { return items(); }
    bool UnlockItem(Quorim::IShopItem*, bool) override { return false; }
    void OpenShopOnItem(Quorim::IShopItem*) override {}
    void CloseShop() override {}
    void StartRendering(Quorim::IShopItem*, Quorim::ShopItemStatus, engine::Image*, engine::RawImage*, bool,
                        engine::Animator*, const std::string&, const std::string&, bool) override {}
    void StopRendering(Quorim::IShopItem*, engine::RawImage*) override {}
    void StopRendering(Quorim::IShopItem*, Quorim::ShopItemStatus, engine::RawImage*) override {}
};

class FakeConversions : public Quorim::IConversionEventsService {
public:
    std::vector<int> levels;
    bool fail = false;
    void TriggerLevelReached(int level) override {
        if (fail) throw std::runtime_error("conversion bridge down");
        levels.push_back(level);
    }
};

class ThrowingChestRoom : public gamefakes::FakeChestRoom {
public:
    void WinKey() override { throw std::runtime_error("chest room down"); }
};

class ThrowingAds : public gamefakes::FakeAdsService {
public:
    rt::Task<Quorim::AD_STATUS> ShowInterstitial(const std::string& location, const std::string&,
                                                 const Quorim::AdContext*, const Quorim::AdRules*) override {
        calls.push_back("ShowInterstitial:" + location);
        throw std::runtime_error("ad network down");
    }
};

// A panel animator: "Idle", then "Close" on the trigger "Close", whose end fires `event`.
std::shared_ptr<engine::AnimatorController> PanelController(const std::string& event) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->states = {{"Idle", 1, true, 1, {}}, {"Close", 0.5f, false, 1, {{1.0f, event}}}};
    c->parameters = {{"Close", engine::AnimatorControllerParameterType::Trigger},
                     {"Swape", engine::AnimatorControllerParameterType::Trigger}};
    engine::AnimatorStateTransition close;
    close.from = "Idle";
    close.to = "Close";
    close.conditions = {{engine::AnimatorConditionMode::If, "Close", 0}};
    c->transitions = {close};
    return c;
}

class RaceControllerTest : public GameTest {
protected:
    static constexpr int kRace = 4;
    static constexpr int kChase = 6;

    RaceControllerTest() {
        engine::Input::Reset();
        engine::Application::ResetForTests();
        engine::Random::InitState(7);
        Quorim::NameController::SeedRandom(7);
        Quorim::MyABTestController::ResetForTests();
        StartStore();
    }
    ~RaceControllerTest() override {
        engine::Input::Reset();
        engine::Application::ResetForTests();
    }

    // The scene: game controller, runners (player + 4 race + 6 chase), spawns, panels, finish.
    void Build(int stage) {
        store_->SetInt(GameController::SAVE_CURRENT_STAGE_KEY, stage);
        GameObject* root = world().CreateGameObject("Game");
        root->SetActive(false);
        game = root->AddComponent<GameController>();

        GameObject* runners = world().CreateGameObject("Runners", root->transform());
        players = runners->AddComponent<PlayerController>();
        names = runners->AddComponent<Quorim::NameController>();
        players->_gameController = game;
        players->_nameController = names;
        raceGroup = world().CreateGameObject("RaceGroup", runners->transform());
        chaseGroup = world().CreateGameObject("ChaseGroup", runners->transform());
        players->_raceEnemiesGo = raceGroup;
        players->_chasedEnemiesGo = chaseGroup;
        player = NewRunner("Player", runners, true);
        players->_playerBehaviours.push_back(player);
        for (int i = 0; i < kRace; ++i) {
            race.push_back(NewRunner("Race" + std::to_string(i), raceGroup, false));
            players->_playerBehaviours.push_back(race.back());
        }
        for (int i = 0; i < kChase; ++i) {
            chase.push_back(NewRunner("Chase" + std::to_string(i), chaseGroup, false));
            players->_playerBehavioursChase.push_back(chase.back());
        }
        for (int i = 0; i <= kRace; ++i) {
            GameObject* spawn = world().CreateGameObject("Spawn" + std::to_string(i), runners->transform());
            spawn->transform()->set_position({static_cast<float>(i) - 2, 0, 0});
            players->_raceSpawns.push_back(spawn->transform());
        }
        GameObject* rank = world().CreateGameObject("Rank", runners->transform());
        players->_textPlayerRank = rank->AddComponent<engine::Text>();

        GameObject* uiObject = world().CreateGameObject("UI", root->transform());
        ui = uiObject->AddComponent<Quorim::UiController>();
        ui->_menuPanel = world().CreateGameObject("Menu", uiObject->transform());
        ui->_gamePanel = world().CreateGameObject("GamePanel", uiObject->transform());
        ui->_endPanel = world().CreateGameObject("EndPanel", uiObject->transform());
        ui->_dailyEndPanel = world().CreateGameObject("DailyEndPanel", uiObject->transform());
        menuAnimator = AddPanelAnimator(ui->_menuPanel, Quorim::AnimatorEvents::LAUNCH_GAME_EVENT);
        endAnimator = AddPanelAnimator(ui->_endPanel, Quorim::AnimatorEvents::LAUNCH_MENU_EVENT);
        ui->_menuAnimator = menuAnimator;
        ui->_endPanelAnimator = endAnimator;

        GameObject* finishObject = world().CreateGameObject("Finish", root->transform());
        finish = finishObject->AddComponent<Quorim::FinishLineBehaviour>();
        finish->_playerController = players;

        game->_playerController = players;
        game->_uiController = ui;
        root->SetActive(true);
        Frame();
    }

    RecordingRunner* NewRunner(const std::string& name, GameObject* parent, bool isPlayer) {
        GameObject* g = world().CreateGameObject(name, parent->transform());
        auto* r = g->AddComponent<RecordingRunner>();
        r->_isPlayer = isPlayer;
        r->_transform = g->transform();
        // Two colliders, as a runner's body and its glass trigger.
        g->AddComponent<engine::SphereCollider>();
        g->AddComponent<engine::SphereCollider>()->isTrigger = true;
        return r;
    }

    engine::Animator* AddPanelAnimator(GameObject* panel, const std::string& event) {
        controllers_.push_back(PanelController(event));
        auto* animator = panel->AddComponent<engine::Animator>();
        // The end panel closes during the slow-motion finish, so panels run on real time.
        animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
        animator->set_runtimeAnimatorController(controllers_.back().get());
        panel->AddComponent<Quorim::AnimatorEvents>()->_gameController = game;
        return animator;
    }

    void Tap(engine::Vector2 at = {10, 10}) {
        engine::Input::QueueMouseButton(0, true, at);
        Frame();
        engine::Input::QueueMouseButton(0, false, at);
    }
    // Tap, let the menu's close animation run, and the race starts.
    void StartRace() {
        Tap();
        Frames(40);
        ASSERT_TRUE(game->IsInGame());
    }
    // The end panel's continue button and its close animation.
    void Continue() {
        ui->ClickOnReturnToMenu();
        Frames(40);
    }
    int StoredStage() { return store_->GetInt(GameController::SAVE_CURRENT_STAGE_KEY, -1); }
    std::vector<RecordingRunner*> All() {
        std::vector<RecordingRunner*> all{player};
        all.insert(all.end(), race.begin(), race.end());
        all.insert(all.end(), chase.begin(), chase.end());
        return all;
    }
    // Every opponent but `ahead` behind the player; `ahead` of them in front.
    void PlaceField(float playerZ, int ahead) {
        auto all = All();
        player->PlaceAt(playerZ);
        for (size_t i = 1; i < all.size(); ++i) all[i]->PlaceAt(static_cast<int>(i) <= ahead ? playerZ + 10.0f * i : 0.0f);
    }
    bool ErrorLogged(const std::string& part) { return log_.Contains(part); }

    GameController* game = nullptr;
    PlayerController* players = nullptr;
    Quorim::NameController* names = nullptr;
    Quorim::UiController* ui = nullptr;
    Quorim::FinishLineBehaviour* finish = nullptr;
    engine::Animator* menuAnimator = nullptr;
    engine::Animator* endAnimator = nullptr;
    GameObject* raceGroup = nullptr;
    GameObject* chaseGroup = nullptr;
    RecordingRunner* player = nullptr;
    std::vector<RecordingRunner*> race, chase;
    std::vector<std::shared_ptr<engine::AnimatorController>> controllers_;
};

// ---------------------------------------------------------------------------------------------
// Ranking

TEST_F(RaceControllerTest, RanksEveryPeriodStablyByZAndFeedsTheRubberBandByListPosition) {
    Build(3);
    StartRace();
    // The player ties with race runner 1 (list position 2) and is behind race runner 0.
    for (RecordingRunner* r : All()) r->PlaceAt(0);
    player->PlaceAt(10);
    race[0]->PlaceAt(20);
    race[1]->PlaceAt(10);
    auto clear = [&] {
        for (RecordingRunner* r : All()) r->places.clear(), r->bandZ.clear();
    };
    auto framesToRanking = [&] {
        clear();
        int frames = 0;
        while (player->places.empty() && frames < 60) Frame(), ++frames;
        return frames;
    };
    framesToRanking();
    // From one ranking to the next: just over 0.34 s (21 frames at 60 a second).
    EXPECT_EQ(framesToRanking(), 21);
    EXPECT_EQ(player->places.back(), 2);  // earlier in the list than its tie
    EXPECT_EQ(race[0]->places.back(), 1);
    EXPECT_EQ(race[1]->places.back(), 3);
    EXPECT_EQ(players->_textPlayerRank->text, "2ND");
    // Each opponent, the leader included, was fed the player's z once; the player never.
    EXPECT_TRUE(player->bandZ.empty());
    for (size_t i = 1; i < All().size(); ++i) ASSERT_EQ(All()[i]->bandZ, std::vector<float>{10.0f}) << i;
    EXPECT_EQ(framesToRanking(), 21);
}

TEST_F(RaceControllerTest, RankTextCarriesThePlaceAndItsSuffix) {
    Build(3);
    struct Case {
        int ahead;
        const char* text;
    };
    for (const Case& c : {Case{0, "1ST"}, Case{1, "2ND"}, Case{2, "3RD"}, Case{3, "4TH"}, Case{10, "11TH"}}) {
        PlaceField(50, c.ahead);
        players->CheckPositions();
        EXPECT_EQ(players->_textPlayerRank->text, c.text) << c.ahead;
    }
}

TEST_F(RaceControllerTest, TutorialStagesHideTheOpponentsAndAlwaysGivePlaceOne) {
    Build(0);
    EXPECT_FALSE(raceGroup->activeSelf());
    EXPECT_FALSE(chaseGroup->activeSelf());
    PlaceField(5, 10);
    players->CheckPositions();
    EXPECT_EQ(player->GetPlace(), 1);
    EXPECT_EQ(players->_textPlayerRank->text, "1ST");
}

// ---------------------------------------------------------------------------------------------
// Finish

TEST_F(RaceControllerTest, OpponentFinishesFirstThenThePlayersCrossingEndsTheRaceWithItsPlace) {
    Build(3);
    StartRace();
    PlaceField(100, 2);
    // Race runner 0 crosses (both its colliders enter the trigger).
    for (auto* c : race[0]->GetComponents<engine::Collider>()) finish->OnTriggerEnter(c);
    EXPECT_EQ(race[0]->enemyWins, 1);
    EXPECT_TRUE(game->IsInGame());
    Frames(150);  // 2.5 s
    EXPECT_FALSE(race[0]->frozen);
    Frames(40);
    EXPECT_TRUE(race[0]->frozen);

    // The player crosses third (two colliders, two trigger entries).
    for (auto* c : player->GetComponents<engine::Collider>()) finish->OnTriggerEnter(c);
    EXPECT_FALSE(game->IsInGame());
    EXPECT_TRUE(game->IsLost());
    EXPECT_EQ(StoredStage(), 3);
    ASSERT_EQ(players->GetFinishRecords().size(), 2u);
    EXPECT_EQ(players->GetFinishRecords()[0].runner, race[0]);
    EXPECT_EQ(players->GetFinishRecords()[1].runner, player);
    EXPECT_EQ(players->GetFinishRecords()[1].place, 3);
    // The race group stops, the chase group runs on.
    for (auto* r : race) EXPECT_TRUE(r->IsDead());
    for (auto* r : chase) EXPECT_FALSE(r->IsDead());
    EXPECT_TRUE(ui->_endPanel->activeSelf());
}

TEST_F(RaceControllerTest, SecondFinishEntryEndsTheRaceOnce) {
    gamefakes::FakeChestRoom chestRoom;
    gamefakes::ScopedNeighbour<Quorim::IChestRoomWrapper> chestSlot(&chestRoom);
    Build(3);
    StartRace();
    PlaceField(100, 0);
    for (auto* c : player->GetComponents<engine::Collider>()) finish->OnTriggerEnter(c);
    finish->OnTriggerEnter(player->GetComponents<engine::Collider>()[0]);  // and a re-entry
    players->PassFinishLine(player);
    game->EndGame(1);  // a stray second end
    EXPECT_EQ(StoredStage(), 4);
    EXPECT_EQ(game->GetCurrentStage(), 4);
    EXPECT_EQ(chestRoom.keys, 1);
    EXPECT_EQ(players->GetFinishRecords().size(), 1u);
}

TEST_F(RaceControllerTest, SlowMotionWinFallsToAlmostZeroAndTheReturnRestoresTime) {
    Build(2);
    StartRace();
    PlaceField(100, 0);
    players->PassFinishLine(player);
    Frames(60);
    EXPECT_LT(engine::Time::timeScale(), 0.001f);
    EXPECT_GE(engine::Time::timeScale(), 0.0f);
    EXPECT_LT(engine::Time::fixedDeltaTime(), 0.001f);
    Continue();
    EXPECT_TRUE(game->IsInMenu());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), game->GetFixedDeltaTime());
    EXPECT_TRUE(ui->_menuPanel->activeSelf());
}

// ---------------------------------------------------------------------------------------------
// Stage progression

TEST_F(RaceControllerTest, ClassicWinsAdvanceTheStageAndWinAKey) {
    struct Case {
        int stage;
        int opponentsAhead;  // ignored in the tutorial stages
        int stageAfter;
        int keysAfter;
        std::vector<int> levelsReached;
        bool lost;
    };
    const Case cases[] = {
        {0, 10, 1, 1, {}, false},   // tutorial: always a win
        {1, 10, 2, 1, {3}, false},  // counter 2: "level reached" 3
        {2, 0, 3, 1, {4}, false},
        {5, 3, 5, 0, {}, true},     // fourth place: lost
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        RestartStore();
        race.clear(), chase.clear(), controllers_.clear();
        gamefakes::FakeChestRoom chestRoom;
        gamefakes::ScopedNeighbour<Quorim::IChestRoomWrapper> chestSlot(&chestRoom);
        FakeConversions conversions;
        gamefakes::ScopedNeighbour<Quorim::IConversionEventsService> conversionSlot(&conversions);
        Build(c.stage);
        StartRace();
        PlaceField(100, c.opponentsAhead);
        players->PassFinishLine(player);
        EXPECT_EQ(StoredStage(), c.stageAfter);
        EXPECT_EQ(chestRoom.keys, c.keysAfter);
        EXPECT_EQ(conversions.levels, c.levelsReached);
        EXPECT_EQ(game->IsLost(), c.lost);
        EXPECT_EQ(ui->_endPanel->activeSelf(), true);
    }
}

TEST_F(RaceControllerTest, ALostRaceSlowsEveryOpponentForTheNextRaceOnly) {
    Build(7);
    StartRace();
    PlaceField(100, 4);
    players->PassFinishLine(player);
    ASSERT_TRUE(game->IsLost());
    for (auto* r : All()) EXPECT_EQ(r->nerfs, 0);
    Continue();
    StartRace();
    EXPECT_FALSE(game->IsLost());
    EXPECT_EQ(player->nerfs, 0);
    for (size_t i = 1; i < All().size(); ++i) EXPECT_EQ(All()[i]->nerfs, 1) << i;
    PlaceField(100, 0);
    players->PassFinishLine(player);
    Continue();
    StartRace();
    for (size_t i = 1; i < All().size(); ++i) EXPECT_EQ(All()[i]->nerfs, 1) << i;
}

// ---------------------------------------------------------------------------------------------
// Menu tap and back key

TEST_F(RaceControllerTest, TheMenuTapLaunchesOnlyOffButtonsWithTheShopClosedInClassicMode) {
    struct Case {
        const char* what;
        bool overButton;
        bool shopOpen;
        bool daily;
        bool launches;
    };
    const Case cases[] = {
        {"empty screen", false, false, false, true},
        {"over a button", true, false, false, false},
        {"shop open", false, true, false, false},
        {"daily mode", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestartStore();
        race.clear(), chase.clear(), controllers_.clear();
        ShopStandIn shop;
        gamefakes::ScopedNeighbour<Quorim::ISubShopController> shopSlot(&shop);
        Build(3);
        shop.view = world().CreateGameObject("ShopView");
        shop.view->SetActive(c.shopOpen);
        // A canvas with a play button at 440..640 x 910..1010.
        world().CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
        GameObject* canvas = world().CreateGameObject("Canvas");
        auto* canvasRect = canvas->AddComponent<engine::RectTransform>();
        canvasRect->set_sizeDelta({1080, 1920});
        canvasRect->set_localPosition({540, 960, 0});
        canvas->AddComponent<engine::Canvas>();
        GameObject* button = world().CreateGameObject("Shop", canvas->transform());
        button->AddComponent<engine::RectTransform>()->set_sizeDelta({200, 100});
        button->AddComponent<engine::Image>();
        button->AddComponent<engine::Button>();
        if (c.daily) game->SetDailyMode(true);
        Tap(c.overButton ? engine::Vector2{540, 960} : engine::Vector2{100, 100});
        Frames(40);
        EXPECT_EQ(game->IsInGame(), c.launches);
        EXPECT_EQ(player->plays, c.launches ? 1 : 0);
    }
}

TEST_F(RaceControllerTest, TheBackKeyQuitsFromTheMenuOnly) {
    Build(3);
    auto back = [&] {
        engine::Input::QueueKey(engine::KeyCode::Escape, true);
        Frame();
        engine::Input::QueueKey(engine::KeyCode::Escape, false);
        Frame();
        const bool quit = engine::Application::quitRequested();
        engine::Application::ResetForTests();
        return quit;
    };
    Tap();
    EXPECT_FALSE(back()) << "during the menu's close animation";
    Frames(40);
    ASSERT_TRUE(game->IsInGame());
    EXPECT_FALSE(back()) << "during the race";
    PlaceField(100, 0);
    players->PassFinishLine(player);
    EXPECT_FALSE(back()) << "on the end panel";
    Continue();
    ASSERT_TRUE(game->IsInMenu());
    EXPECT_TRUE(back()) << "in the menu";
}

TEST_F(RaceControllerTest, ASecondTapDuringTheCloseAnimationStartsNoSecondRace) {
    Build(3);
    Tap();
    Frames(5);
    Tap();  // the menu is still closing
    game->LaunchGame();
    Frames(40);
    ASSERT_TRUE(game->IsInGame());
    EXPECT_EQ(player->plays, 1);
    // The close event again (a second trigger) or a direct call does not restart the runners.
    game->Play();
    menuAnimator->GetComponent<Quorim::AnimatorEvents>()->LaunchGame();
    for (auto* r : All()) EXPECT_EQ(r->plays, 1);
    // A tap on the end panel does not launch either.
    PlaceField(100, 0);
    players->PassFinishLine(player);
    Tap();
    Frames(40);
    EXPECT_FALSE(game->IsInGame());
    EXPECT_EQ(player->plays, 1);
}

// ---------------------------------------------------------------------------------------------
// Neighbours that fail

TEST_F(RaceControllerTest, FailingAnalyticsAndNeighboursDoNotStopTheRace) {
    // The arcade events are registered but never started: their getter yields none.
    testsupport::RegisterService(std::make_shared<Quorim::Analytics::ArcadeGameEventsService>(), false);
    ShopStandIn shop;  // classic "start game" is sent only with a shop
    gamefakes::ScopedNeighbour<Quorim::ISubShopController> shopSlot(&shop);
    ThrowingChestRoom chestRoom;
    gamefakes::ScopedNeighbour<Quorim::IChestRoomWrapper> chestSlot(&chestRoom);
    FakeConversions conversions;
    conversions.fail = true;
    gamefakes::ScopedNeighbour<Quorim::IConversionEventsService> conversionSlot(&conversions);
    ThrowingAds ads;
    gamefakes::ScopedNeighbour<Quorim::IAdsService> adsSlot(&ads);
    Build(2);
    StartRace();
    PlaceField(100, 0);
    players->PassFinishLine(player);
    EXPECT_EQ(StoredStage(), 3) << "the win is saved";
    EXPECT_TRUE(ui->_endPanel->activeSelf()) << "the end panel shows";
    EXPECT_TRUE(ErrorLogged("the chest-room key failed"));
    EXPECT_TRUE(ErrorLogged("the \"level reached\" event failed"));
    Continue();
    EXPECT_EQ(ads.calls, std::vector<std::string>{"ShowInterstitial:endgame"});
    EXPECT_TRUE(game->IsInMenu()) << "a failed interstitial does not block the menu";
    StartRace();
}

TEST_F(RaceControllerTest, AFailureOnTheWayBackStillBringsTheMenuBack) {
    Build(3);
    StartRace();
    PlaceField(100, 0);
    players->PassFinishLine(player);
    player->throwOnNextSpawn = true;  // resetting the runners fails once
    Continue();
    EXPECT_TRUE(ErrorLogged("spawn failed"));
    EXPECT_TRUE(game->IsInMenu());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(ui->_menuPanel->activeSelf());
    EXPECT_EQ(player->transform()->position(), players->_raceSpawns[0]->position()) << "the runners were reset";
    StartRace();
}

// ---------------------------------------------------------------------------------------------
// The way back to the menu

TEST_F(RaceControllerTest, TheWayBackShowsAtMostOnePopupByTheStageCounter) {
    struct Case {
        const char* what;
        int stage;  // at the return
        bool adReady;
        bool lockedRewardedItem;
        bool freeSkin;
    };
    const Case cases[] = {
        {"d = 3, ad ready, a locked reward", 3, true, true, true},
        {"d = 3, no ad ready", 3, false, true, false},
        {"d = 3, rewards all unlocked", 3, true, false, false},
        {"d = 4", 4, true, true, false},
        {"d = -3 (negative multiples count)", -3, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestartStore();
        race.clear(), chase.clear(), controllers_.clear();
        gamefakes::FakeAdsService ads;
        ads.ready = c.adReady;
        gamefakes::ScopedNeighbour<Quorim::IAdsService> adsSlot(&ads);
        gamefakes::FakePopupFreeSkin freeSkin;
        gamefakes::ScopedNeighbour<Quorim::ISubPopupFreeSkin> freeSkinSlot(&freeSkin);
        ShopStandIn shop;
        shop.catalogue.push_back(std::make_unique<ShopItemStandIn>("skin0", "Skins", Quorim::TownType::Default, true));
        shop.catalogue.push_back(
            std::make_unique<ShopItemStandIn>("free", "Skins", Quorim::TownType::Rewarded, !c.lockedRewardedItem));
        gamefakes::ScopedNeighbour<Quorim::ISubShopController> shopSlot(&shop);
        Build(c.stage);
        game->ReturnToMenu(false);
        Frame();
        EXPECT_EQ(freeSkin.shows, c.freeSkin ? 1 : 0);
        EXPECT_EQ(game->IsPopupShown(), c.freeSkin);
        // The popup's own hiding comes back and goes straight to the menu.
        if (c.freeSkin) {
            game->ReturnToMenu(false);
            Frame();
            EXPECT_EQ(freeSkin.shows, 1);
            EXPECT_FALSE(game->IsPopupShown());
        }
        EXPECT_TRUE(ui->_menuPanel->activeSelf());
    }
}

TEST_F(RaceControllerTest, AChestRoomVisitCountsOnceAndShiftsThePopupRule) {
    gamefakes::FakeAdsService ads;
    gamefakes::ScopedNeighbour<Quorim::IAdsService> adsSlot(&ads);
    gamefakes::FakePopupFreeSkin freeSkin;
    gamefakes::ScopedNeighbour<Quorim::ISubPopupFreeSkin> freeSkinSlot(&freeSkin);
    ShopStandIn shop;
    shop.catalogue.push_back(std::make_unique<ShopItemStandIn>("free", "Skins", Quorim::TownType::Rewarded, false));
    gamefakes::ScopedNeighbour<Quorim::ISubShopController> shopSlot(&shop);
    Build(3);
    StartRace();
    PlaceField(100, 0);
    players->PassFinishLine(player);  // counter 4
    game->OpenChestroom();            // from the end panel
    Continue();
    EXPECT_EQ(game->GetChestRoomVisits(), 1);
    EXPECT_FALSE(ui->_endPanel->activeSelf()) << "the end panel closes for the chest room";
    EXPECT_FALSE(game->IsInMenu());
    EXPECT_EQ(freeSkin.shows, 0);
    // The chest room closes.
    game->SetPopupShown(true);
    game->ReturnToMenu(false);
    Frame();
    EXPECT_TRUE(game->IsInMenu());
    EXPECT_EQ(freeSkin.shows, 0);
    EXPECT_EQ(game->GetChestRoomVisits(), 1);
    // Next win: counter 5, d = 5 - 1 = 4: no popup; the one after: counter 6, d = 5: none either;
    // counter 7, d = 6: the free skin.
    for (int expected : {0, 0, 1}) {
        StartRace();
        PlaceField(100, 0);
        players->PassFinishLine(player);
        Continue();
        EXPECT_EQ(freeSkin.shows, expected) << game->GetCurrentStage();
        if (expected) {
            game->ReturnToMenu(false);
            Frame();
        }
    }
}

TEST_F(RaceControllerTest, TheInterstitialComesFromCounterTwoAndNotAfterARewardedAd) {
    struct Case {
        int stage;  // before the win
        bool watchedRewarded;
        bool interstitial;
    };
    const Case cases[] = {{0, false, false}, {1, false, true}, {2, false, true}, {2, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        RestartStore();
        race.clear(), chase.clear(), controllers_.clear();
        gamefakes::FakeAdsService ads;
        ads.ready = false;
        gamefakes::ScopedNeighbour<Quorim::IAdsService> adsSlot(&ads);
        Build(c.stage);
        StartRace();
        PlaceField(100, 0);
        players->PassFinishLine(player);
        if (c.watchedRewarded) game->SetWatchedRewarded(true);
        Continue();
        EXPECT_EQ(ads.calls.size(), c.interstitial ? 1u : 0u);
        EXPECT_TRUE(game->IsInMenu());
        EXPECT_FALSE(game->HasWatchedRewarded());
    }
}

TEST_F(RaceControllerTest, TheRatingPromptComesAtMultiplesOfFour) {
    for (int stage : {0, 1, 3, 4, 6, 8, 12}) {
        SCOPED_TRACE(stage);
        RestartStore();
        race.clear(), chase.clear(), controllers_.clear();
        gamefakes::FakeRatingPopUpService rating;
        gamefakes::ScopedNeighbour<Quorim::IRatingPopUpService> ratingSlot(&rating);
        Build(stage);
        game->SetPopupShown(true);
        game->ReturnToMenu(false);
        Frame();
        ASSERT_EQ(rating.shown.size(), stage % 4 == 0 ? 1u : 0u);
        if (!rating.shown.empty()) {
            EXPECT_EQ(rating.shown[0].first, "FourthGame");
            EXPECT_EQ(rating.shown[0].second.title, "Enjoying Vaultro Race?");
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The daily-race popup, with the daily race's own bench (its clock settled, the race of the day
// placed, no coin reward paid yet).

class RaceDailyTest : public DailyTest {
protected:
    void ReturnAt(int stage, bool canRace) {
        MakeRaces(2);
        StartAll(stage);
        daily_->SetCanRace(canRace);
        game_->ReturnToMenu(false);
        Frame();
    }
    gamefakes::FakePopupDailyRace dailyPopup_;
    gamefakes::ScopedNeighbour<Quorim::ISubPopupDailyRace> dailySlot_{&dailyPopup_};
    gamefakes::FakePopupFreeSkin freeSkin_;
    gamefakes::ScopedNeighbour<Quorim::ISubPopupFreeSkin> freeSkinSlot_{&freeSkin_};
    gamefakes::FakeAdsService ads_;
    gamefakes::ScopedNeighbour<Quorim::IAdsService> adsSlot_{&ads_};
};

TEST_F(RaceDailyTest, AtAMultipleOfFiveTheDailyRacePopupShowsAlone) {
    // 15 is a multiple of 3 too, an ad is ready and a rewarded skin is locked: only the daily
    // popup shows.
    struct RewardedSkin : FakeShopItem {
        RewardedSkin() : FakeShopItem("free", "Skins") {}
        Quorim::TownType townType() const override { return Quorim::TownType::Rewarded; }
    };
    shop_.owned.push_back(std::make_unique<RewardedSkin>());
    ReturnAt(15, true);
    EXPECT_EQ(dailyPopup_.calls, std::vector<std::string>{"Show"});
    EXPECT_EQ(freeSkin_.shows, 0);
    EXPECT_TRUE(game_->IsPopupShown());
}

TEST_F(RaceDailyTest, NoDailyPopupWhenTheDailyRaceCannotBeRaced) {
    ReturnAt(10, false);
    EXPECT_TRUE(dailyPopup_.calls.empty());
    EXPECT_FALSE(game_->IsPopupShown());
}

TEST_F(RaceDailyTest, NoDailyPopupOnceTheDayPaidCoins) {
    MakeRaces(2);
    StartAll(10);
    ASSERT_NE(daily_->GetCurrentDailyRace(), nullptr);
    daily_->GetCurrentDailyRace()->NbCoinsReward = 1;
    game_->ReturnToMenu(false);
    Frame();
    EXPECT_TRUE(dailyPopup_.calls.empty());
}

TEST_F(RaceDailyTest, TheBoughtDailyRetryCostsTheDailyPriceTheMenuShows) {
    struct Case {
        int coins;
        bool bought;
        int coinsAfter;
    };
    for (const Case& c : {Case{400, true, 100}, Case{250, false, 250}}) {
        SCOPED_TRACE(c.coins);
        races_.clear();
        MakeRaces(1);
        if (!daily_) StartAll(4, true, c.coins);
        wallet_->_dailyTryPrice = 300;
        wallet_->AddCoins(c.coins - wallet_->GetCurrentCoins());
        daily_->SetCanRace(false);
        game_->BuyDailyChance();
        EXPECT_EQ(wallet_->GetCurrentCoins(), c.coinsAfter);
        EXPECT_EQ(daily_->CanRace(), c.bought);
    }
}

}  // namespace
}  // namespace gametests
