// The race loop: the game controller (launch, race, end, the way back to the menu) and the runners'
// controller (ranking, finish line), on a scene made in code with recording runners.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "analytics/center/analytics_records.h"
#include "analytics/center/analytics_service.h"
#include "analytics/game_events/arcade_game_events_service.h"
#include "analytics/session/session_events.h"
#include "data/local/data_cache_local.h"
#include "game/neighbours/shop.h"
#include "game/race/controller/animator_events.h"
#include "game/race/controller/conversion_events.h"
#include "game/race/controller/finish_line_behaviour.h"
#include "game/race/controller/game_controller.h"
#include "game/race/controller/my_ab_test_controller.h"
#include "game/race/controller/player_controller.h"
#include "game/race/runner/player_behaviour.h"
#include "game/race/track/pattern_behaviour.h"
#include "game/race/ui/ui_controller.h"
#include "game/runners/nicknames.h"
#include "daily_fixture.h"
#include "game_fixture.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/animation/animator_controller.h"
#include "platform/engine/application.h"
#include "platform/engine/input.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/prefab.h"
#include "platform/engine/random.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"
#include "platform/runtime/main_thread_queue.h"
#include "platform/runtime/thread_pool.h"
#include "services/core/services_manager_events.h"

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
    // Counters the tests compare before and after an action. They are never reset by the runner,
    // so a value such as plays == 1 covers the runner's whole life, across several races.
    int plays = 0;
    int nerfs = 0;
    int enemyWins = 0;
    bool frozen = false;
    // One-shot switch: the next SpawnAtPosition throws and clears it, so a second attempt goes
    // through.
    bool throwOnNextSpawn = false;
    std::vector<int> places;
    // The z values handed over by the controller, one entry for each call, so the length tells how
    // often a runner was fed and the content tells with what.
    std::vector<float> bandZ;
    std::string nickname;

    void Play() override {
        // Counted before the base class runs, so the call is on record even if the base Play were
        // to throw.
        ++plays;
        PlayerBehaviour::Play();
    }
    void UpdatePlayer() override {}
    void SetPlace(int place) override {
        places.push_back(place);
        PlayerBehaviour::SetPlace(place);
    }
    // The base version is not called, so being fed a z here has no effect on the runner's speed.
    void SetSpeedBasedOnPlayerPosition(float playerZ) override { bandZ.push_back(playerZ); }
    void SetName(const std::string& name) override { nickname = name; }
    // Counts only calls with true. A call with false leaves the counter alone, which is why a test
    // can still expect 1 after a later race that applies no slowdown.
    void ApplyNerf(bool apply) override { nerfs += apply ? 1 : 0; }
    void SpawnAtPosition(Vector3 position) override {
        if (throwOnNextSpawn) {
            // Cleared before the throw; after it the line would not be reached and the retry would
            // fail as well.
            throwOnNextSpawn = false;
            throw std::runtime_error("spawn failed");
        }
        PlayerBehaviour::SpawnAtPosition(position);
    }
    // The win is counted and the runner marked dead ahead of the wait, while frozen is set behind
    // it. If the routine is stopped during the wait, frozen stays false; that difference is how a
    // test sees whether an old routine survived into the next race.
    engine::Routine EnemyWin() override {
        ++enemyWins;
        _isDead = true;
        co_await engine::WaitForSeconds{3};
        frozen = true;
    }
    // Sets x and y to 0 as well, so a runner placed this way leaves the x of its start position.
    void PlaceAt(float z) { transform()->set_position({0, 0, z}); }
};

// A shop item whose answers are fixed at construction. It has no image and no trail, and Select
// reports success without changing anything.
class ShopItemStandIn : public Quorim::IShopItem {
public:
    ShopItemStandIn(std::string id, std::string category, Quorim::TownType town, bool unlocked)
        : id_(std::move(id)), category_(std::move(category)), town_(town), unlocked_(unlocked) {}
    std::string id() const override { return id_; }
    std::string categoryName() const override { return category_; }
    std::shared_ptr<engine::Sprite> previewImage() const override { return nullptr; }
    std::shared_ptr<engine::Prefab> model() const override { return modelPrefab; }
    std::shared_ptr<engine::Prefab> trail() const override { return nullptr; }
    Quorim::TownType townType() const override { return town_; }
    // Null until a test fills it in, so an item made without this step has no model to dress a
    // runner with.
    std::shared_ptr<engine::Prefab> modelPrefab;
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

// A shop that answers from its catalogue and ignores requests to open, close or render. UnlockItem
// refuses, so the lock state stays as the test built it.
class ShopStandIn : public Quorim::ISubShopController {
public:
    // Stays null until a test creates a view object; the view needs the world, so it is set after
    // the shop has been registered.
    GameObject* view = nullptr;
    // Not owned: the item it points to must outlive the shop's use in the test. Null means that no
    // skin is selected.
    Quorim::IShopItem* selectedSkin = nullptr;
    std::vector<std::unique_ptr<ShopItemStandIn>> catalogue;
    GameObject* shopViewCanvas() const override { return view; }
    // Builds a fresh list of raw pointers on each call. The catalogue keeps ownership, so the
    // pointers die with its entries.
    std::vector<Quorim::IShopItem*> items() const override {
        std::vector<Quorim::IShopItem*> out;
        for (auto& i : catalogue) out.push_back(i.get());
        return out;
    }
    std::vector<Quorim::IShopCategory*> categories() const override { return {}; }
    Quorim::IShopItem* GetSelectedItem(const std::string& category) override {
        // Answers for the skins category alone; a query for another category gets null, even when
        // a skin is selected.
        return category == SKINS ? selectedSkin : nullptr;
    }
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
        // Throws before recording, so a failing bridge leaves levels empty.
        if (fail) throw std::runtime_error("conversion bridge down");
        levels.push_back(level);
    }
};

class ThrowingChestRoom : public gamefakes::FakeChestRoom {
public:
    void WinKey() override { throw std::runtime_error("chest room down"); }
};

// An ad service whose interstitial fails after the request is recorded, so a test can tell a
// failed attempt from one that was never made.
class ThrowingAds : public gamefakes::FakeAdsService {
public:
    // There is no co_await or co_return in the body, so this is a plain function and not a
    // coroutine: the exception reaches the caller at the call itself, not when a returned task is
    // awaited.
    rt::Task<Quorim::AD_STATUS> ShowInterstitial(const std::string& location, const std::string&,
                                                 const Quorim::AdContext*, const Quorim::AdRules*) override {
        calls.push_back("ShowInterstitial:" + location);
        throw std::runtime_error("ad network down");
    }
};

// A panel animator: "Idle", then "Close" on the trigger "Close", whose end fires `event`.
std::shared_ptr<engine::AnimatorController> PanelController(const std::string& event) {
    auto c = std::make_shared<engine::AnimatorController>();
    // Close lasts half a second, about 30 frames at 60 a second, and fires its event at the end.
    // The helpers run 40 frames to get past it with some margin; a longer state needs more frames
    // there too.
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

// Base of the race tests. A test calls Build with a stage counter, StartRace to tap through the
// menu, PlaceField to fix the ranking, then sends the player over the line and uses Continue to
// get back to the menu. Runners move only when placed, so the outcome follows from the chosen
// positions.
class RaceControllerTest : public GameTest {
protected:
    static constexpr int kRace = 4;
    static constexpr int kChase = 6;

    RaceControllerTest() {
        // Input, application state and the random generators are shared by the whole process. They
        // are reset and seeded here so that a test's names and skins do not depend on which tests
        // ran before it.
        engine::Input::Reset();
        engine::Application::ResetForTests();
        engine::Random::InitState(7);
        Quorim::NameController::SeedRandom(7);
        Quorim::MyABTestController::ResetForTests();
        // Build writes the stage counter through store_, so the store has to exist before a test
        // body runs.
        StartStore();
    }
    ~RaceControllerTest() override {
        // Leaves no queued input and no pending quit request for the test that follows.
        engine::Input::Reset();
        engine::Application::ResetForTests();
    }

    // The scene: game controller, runners (player + 4 race + 6 chase), spawns, panels, finish.
    void Build(int stage) {
        // Stored before the controller is created, so the counter is already in place when the
        // scene starts.
        store_->SetInt(GameController::SAVE_CURRENT_STAGE_KEY, stage);
        GameObject* root = world().CreateGameObject("Game");
        // The root stays inactive while the references below are wired. SetActive(true) and one
        // frame at the end of Build then start the scene with the parts connected; activating it
        // earlier would let components start with null references.
        root->SetActive(false);
        // Has to be set before the panels are made, because AddPanelAnimator copies this pointer
        // into each panel's event receiver.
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
        // The player hangs directly under the runners object, outside both groups, so hiding the
        // groups does not hide it. It is also first in the list, which decides ties in the
        // ranking.
        player = NewRunner("Player", runners, true);
        players->_playerBehaviours.push_back(player);
        for (int i = 0; i < kRace; ++i) {
            race.push_back(NewRunner("Race" + std::to_string(i), raceGroup, false));
            // The race opponents share the player's list, at positions 1 to 4. The chase opponents
            // go into a list of their own.
            players->_playerBehaviours.push_back(race.back());
        }
        for (int i = 0; i < kChase; ++i) {
            chase.push_back(NewRunner("Chase" + std::to_string(i), chaseGroup, false));
            players->_playerBehavioursChase.push_back(chase.back());
        }
        // Five starts, one for the player and one for each race opponent, at x = -2 to 2 and z =
        // 0. The player takes the first, at x = -2.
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
        // The two panels differ in the event at the end of their close animation: the menu's
        // launches the race, the end panel's leads back to the menu. Swapping them would break
        // both StartRace and Continue.
        menuAnimator = AddPanelAnimator(ui->_menuPanel, Quorim::AnimatorEvents::LAUNCH_GAME_EVENT);
        endAnimator = AddPanelAnimator(ui->_endPanel, Quorim::AnimatorEvents::LAUNCH_MENU_EVENT);
        ui->_menuAnimator = menuAnimator;
        ui->_endPanelAnimator = endAnimator;

        GameObject* finishObject = world().CreateGameObject("Finish", root->transform());
        finish = finishObject->AddComponent<Quorim::FinishLineBehaviour>();
        finish->_playerController = players;

        game->_playerController = players;
        game->_uiController = ui;
        // The frame after the activation gives the components one update before a test looks at
        // them.
        root->SetActive(true);
        Frame();
    }

    // Makes a runner under the given parent and returns a pointer to the component on that object;
    // the caller does not own it.
    RecordingRunner* NewRunner(const std::string& name, GameObject* parent, bool isPlayer) {
        GameObject* g = world().CreateGameObject(name, parent->transform());
        auto* r = g->AddComponent<RecordingRunner>();
        r->_isPlayer = isPlayer;
        r->_transform = g->transform();
        // Two colliders, as a runner's body and its glass trigger.
        g->AddComponent<engine::SphereCollider>();
        // With two colliders, one crossing reports two trigger entries, so the finish tests also
        // check that a runner is counted once.
        g->AddComponent<engine::SphereCollider>()->isTrigger = true;
        return r;
    }

    engine::Animator* AddPanelAnimator(GameObject* panel, const std::string& event) {
        // The animator gets a raw pointer, so the fixture keeps the shared pointer for as long as
        // the panel is used. Growth of the vector does no harm, as the controller itself does not
        // move.
        controllers_.push_back(PanelController(event));
        auto* animator = panel->AddComponent<engine::Animator>();
        // The end panel closes during the slow-motion finish, so panels run on real time.
        animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
        animator->set_runtimeAnimatorController(controllers_.back().get());
        panel->AddComponent<Quorim::AnimatorEvents>()->_gameController = game;
        return animator;
    }

    // Runs one frame with the button down and only queues the release. The release takes effect in
    // the next frame, so callers run more frames afterwards.
    void Tap(engine::Vector2 at = {10, 10}) {
        engine::Input::QueueMouseButton(0, true, at);
        Frame();
        engine::Input::QueueMouseButton(0, false, at);
    }
    // Tap, let the menu's close animation run, and the race starts.
    void StartRace() {
        Tap();
        Frames(40);
        // A failed ASSERT leaves this helper, not the test that called it, so the lines after
        // StartRace still run.
        ASSERT_TRUE(game->IsInGame());
    }
    // The end panel's continue button and its close animation.
    void Continue() {
        // The click starts the close animation, and the return to the menu begins when that
        // animation's event fires. A test that checks the menu straight after the click would be
        // too early.
        ui->ClickOnReturnToMenu();
        Frames(40);
    }
    // The default of -1 tells a missing key from a stored stage 0.
    int StoredStage() { return store_->GetInt(GameController::SAVE_CURRENT_STAGE_KEY, -1); }
    std::vector<RecordingRunner*> All() {
        // The order is fixed: the player at 0, the race group at 1 to 4, the chase group at 5 to
        // 10. Loops that start at 1 rely on it to skip the player.
        std::vector<RecordingRunner*> all{player};
        all.insert(all.end(), race.begin(), race.end());
        all.insert(all.end(), chase.begin(), chase.end());
        return all;
    }
    // Every opponent but `ahead` behind the player; `ahead` of them in front.
    void PlaceField(float playerZ, int ahead) {
        auto all = All();
        player->PlaceAt(playerZ);
        // With playerZ = 100 and ahead = 2, runner 1 stands at 110, runner 2 at 120 and the other
        // eight at 0, so the player is third. playerZ must be above 0, or the rest would not be
        // behind. The race group comes first in the order, so up to 4 ahead are race opponents.
        for (size_t i = 1; i < all.size(); ++i) all[i]->PlaceAt(static_cast<int>(i) <= ahead ? playerZ + 10.0f * i : 0.0f);
    }
    bool ErrorLogged(const std::string& part) { return log_.Contains(part); }

    // These pointers are null until Build fills them and belong to the scene. A second Build
    // overwrites the single ones but appends to the vectors, so tests that build repeatedly clear
    // the vectors first.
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
    // Owns the animator controllers that the panels point to.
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
    // Empties the records of all runners, so that what is found afterwards comes from one ranking
    // alone.
    auto clear = [&] {
        for (RecordingRunner* r : All()) r->places.clear(), r->bandZ.clear();
    };
    auto framesToRanking = [&] {
        // Counts frames until the player is given a place. The limit of 60 ends the loop if no
        // ranking comes, and the comparison with 21 then fails instead of the test hanging.
        clear();
        int frames = 0;
        while (player->places.empty() && frames < 60) Frame(), ++frames;
        return frames;
    };
    // This first call lines the test up with a ranking; its count is discarded because it starts
    // at an unknown point of the period. The next call then measures a whole one: 0.34 s is 20.4
    // frames, so the ranking falls on the 21st.
    framesToRanking();
    // From one ranking to the next: just over 0.34 s (21 frames at 60 a second).
    EXPECT_EQ(framesToRanking(), 21);
    EXPECT_EQ(player->places.back(), 2);  // earlier in the list than its tie
    EXPECT_EQ(race[0]->places.back(), 1);
    EXPECT_EQ(race[1]->places.back(), 3);
    EXPECT_EQ(players->_textPlayerRank->text, "2ND");
    // Each opponent, the leader included, was fed the player's z once; the player never.
    EXPECT_TRUE(player->bandZ.empty());
    // Comparing with a list of one value checks the number of calls too: two feeds in the period,
    // or none, would fail just as a wrong z would.
    for (size_t i = 1; i < All().size(); ++i) ASSERT_EQ(All()[i]->bandZ, std::vector<float>{10.0f}) << i;
    // A second full period of the same length shows that the interval repeats and was not a matter
    // of the start.
    EXPECT_EQ(framesToRanking(), 21);
}

TEST_F(RaceControllerTest, TheFrameRateIsMeasuredOncePerSecondOfGameTime) {
    Build(3);
    // Only a single frame has run in Build, far less than a one-second window, so 60 is what is
    // reported before the first measurement is complete.
    EXPECT_FLOAT_EQ(game->GetFps(), 60);
    Frames(100, 1.0 / 32);  // about three windows at 32 frames a second
    EXPECT_FLOAT_EQ(game->GetFps(), 32);
    // 48 frames of 1/16 s are 3 s, enough for a window made up of the new rate alone; a window
    // that straddles the change would give a value in between.
    Frames(48, 1.0 / 16);
    EXPECT_FLOAT_EQ(game->GetFps(), 16);
    // Real time runs, game time almost stands: the last measure stays.
    engine::Time::set_timeScale(0.001f);
    // 64 frames of 1/32 s are 2 s of real time but 0.002 s of game time, so no window completes. A
    // measurement on real time would report 32 here.
    Frames(64, 1.0 / 32);
    EXPECT_FLOAT_EQ(game->GetFps(), 16);
    engine::Time::set_timeScale(1);
}

TEST_F(RaceControllerTest, RankTextCarriesThePlaceAndItsSuffix) {
    Build(3);
    struct Case {
        int ahead;
        const char* text;
    };
    // The last case puts all ten opponents ahead. It covers the exception in English ordinals: 11
    // takes TH, although it ends in 1.
    for (const Case& c : {Case{0, "1ST"}, Case{1, "2ND"}, Case{2, "3RD"}, Case{3, "4TH"}, Case{10, "11TH"}}) {
        PlaceField(50, c.ahead);
        // Called directly, so the text can be checked without a running race and without waiting
        // for the ranking period.
        players->CheckPositions();
        EXPECT_EQ(players->_textPlayerRank->text, c.text) << c.ahead;
    }
}

TEST_F(RaceControllerTest, TutorialStagesHideTheOpponentsAndAlwaysGivePlaceOne) {
    Build(0);
    EXPECT_FALSE(raceGroup->activeSelf());
    EXPECT_FALSE(chaseGroup->activeSelf());
    // All ten opponents stand ahead by z, so place 1 below cannot come from the positions.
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
    // Race runner 0 stands at 110 and race runner 1 at 120, with the player at 100, so two
    // opponents are ahead.
    PlaceField(100, 2);
    // Race runner 0 crosses (both its colliders enter the trigger).
    for (auto* c : race[0]->GetComponents<engine::Collider>()) finish->OnTriggerEnter(c);
    EXPECT_EQ(race[0]->enemyWins, 1);
    EXPECT_TRUE(game->IsInGame());
    Frames(150);  // 2.5 s
    EXPECT_FALSE(race[0]->frozen);
    // Together with the frames above this makes 190 frames, about 3.17 s, just past the 3 s wait
    // of the finish routine.
    Frames(40);
    EXPECT_TRUE(race[0]->frozen);

    // The player crosses third (two colliders, two trigger entries).
    for (auto* c : player->GetComponents<engine::Collider>()) finish->OnTriggerEnter(c);
    EXPECT_FALSE(game->IsInGame());
    EXPECT_TRUE(game->IsLost());
    EXPECT_EQ(StoredStage(), 3);
    // Four trigger entries from two runners leave two records.
    ASSERT_EQ(players->GetFinishRecords().size(), 2u);
    EXPECT_EQ(players->GetFinishRecords()[0].runner, race[0]);
    EXPECT_EQ(players->GetFinishRecords()[1].runner, player);
    // The player is the second to cross but its record says third: the place follows the
    // positions, where race runner 1 is also ahead, and not the order of crossing.
    EXPECT_EQ(players->GetFinishRecords()[1].place, 3);
    // The race group stops, the chase group runs on.
    for (auto* r : race) EXPECT_TRUE(r->IsDead());
    for (auto* r : chase) EXPECT_FALSE(r->IsDead());
    EXPECT_TRUE(ui->_endPanel->activeSelf());
}

TEST_F(RaceControllerTest, SecondFinishEntryEndsTheRaceOnce) {
    gamefakes::FakeChestRoom chestRoom;
    // Declared after the fake it points to, so it is destroyed first and the slot does not outlive
    // the object behind it. The other tests keep the same order.
    gamefakes::ScopedNeighbour<Quorim::IChestRoomWrapper> chestSlot(&chestRoom);
    Build(3);
    StartRace();
    PlaceField(100, 0);
    // The race ends with the first entry. The second collider, the re-entry, the direct call and
    // the stray EndGame must change nothing: the stage goes from 3 to 4 once, and one key is won.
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
    // The physics step shrinks along with the time scale, so it has to be restored on the return
    // as well, which is checked further down.
    EXPECT_LT(engine::Time::fixedDeltaTime(), 0.001f);
    // This works with game time almost at a stop because the panel's animator runs on unscaled
    // time; on scaled time the close event would not arrive within the 40 frames.
    Continue();
    EXPECT_TRUE(game->IsInMenu());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), game->GetFixedDeltaTime());
    EXPECT_TRUE(ui->_menuPanel->activeSelf());
}

TEST_F(RaceControllerTest, AnOpponentsFinishRoutineEndsWithTheReturnToTheMenu) {
    Build(3);
    StartRace();
    PlaceField(100, 0);
    players->PassFinishLine(player);
    // A chase runner crosses during the slow motion: its 3 s wait barely moves.
    players->PassFinishLine(chase[0]);
    EXPECT_EQ(chase[0]->enemyWins, 1);
    Frames(30);
    EXPECT_FALSE(chase[0]->frozen);
    Continue();
    ASSERT_TRUE(game->IsInMenu());
    // The next race: the old finish routine must not freeze the runner 3 s into it.
    StartRace();
    // 240 frames are 4 s, longer than the 3 s wait, so a routine left over from the last race
    // would have frozen the runner by now.
    Frames(240);
    EXPECT_FALSE(chase[0]->frozen);
    EXPECT_FALSE(chase[0]->IsDead());
    // The records of the previous race, the player's and the chase runner's, are gone once a new
    // one has begun.
    EXPECT_TRUE(players->GetFinishRecords().empty());
}

// ---------------------------------------------------------------------------------------------
// Stage progression

TEST_F(RaceControllerTest, ClassicWinsAdvanceTheStageAndWinAKey) {
    struct Case {
        int stage;
        int opponentsAhead;  // ignored in the tutorial stages
        int stageAfter;
        int keysAfter;
        // The reported level is the counter after the win plus one: a win at stage 2 moves the
        // counter to 3 and reports 4. A win at stage 0 reports nothing, and neither does a lost
        // race.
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
        // Build appends to these vectors, so without the clearing All() would still hand out the
        // runners of the previous case.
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
        // The end panel is expected after a win and after a loss alike.
        EXPECT_EQ(ui->_endPanel->activeSelf(), true);
    }
}

TEST_F(RaceControllerTest, ALostRaceSlowsEveryOpponentForTheNextRaceOnly) {
    Build(7);
    StartRace();
    PlaceField(100, 4);
    players->PassFinishLine(player);
    ASSERT_TRUE(game->IsLost());
    // Losing alone slows nobody yet: the slowdown is applied when the next race starts, which is
    // why the counters are checked at both points.
    for (auto* r : All()) EXPECT_EQ(r->nerfs, 0);
    Continue();
    StartRace();
    // The new race clears the lost flag, yet the slowdown it caused has been applied by then.
    EXPECT_FALSE(game->IsLost());
    EXPECT_EQ(player->nerfs, 0);
    for (size_t i = 1; i < All().size(); ++i) EXPECT_EQ(All()[i]->nerfs, 1) << i;
    PlaceField(100, 0);
    players->PassFinishLine(player);
    Continue();
    StartRace();
    // Still 1 after a third start: the race in between was won, so no further slowdown was added.
    for (size_t i = 1; i < All().size(); ++i) EXPECT_EQ(All()[i]->nerfs, 1) << i;
}

TEST_F(RaceControllerTest, TheGroupsAppearOnTheReturnAtCounterTwo) {
    Build(1);
    EXPECT_FALSE(raceGroup->activeSelf());
    EXPECT_FALSE(chaseGroup->activeSelf());
    StartRace();
    PlaceField(100, 10);
    players->PassFinishLine(player);  // the tutorial race is always a win
    ASSERT_EQ(game->GetCurrentStage(), 2);
    // Counter 2 is reached at the end of the race, but the visible change is checked after the
    // return, when the menu scene is set up again.
    Continue();
    ASSERT_TRUE(game->IsInMenu());
    EXPECT_TRUE(raceGroup->activeSelf());
    EXPECT_TRUE(chaseGroup->activeSelf());
}

TEST_F(RaceControllerTest, EachOpponentGetsOneOfTheTenNicknames) {
    Build(3);
    EXPECT_TRUE(player->nickname.empty());
    std::set<std::string> seen;
    for (size_t i = 1; i < All().size(); ++i) {
        EXPECT_FALSE(All()[i]->nickname.empty()) << i;
        seen.insert(All()[i]->nickname);
    }
    // A set drops duplicates, so a size of 10 for ten opponents means that no two share a name.
    EXPECT_EQ(seen.size(), 10u);
}

// The opponents' skins: the first "Skins" item of the catalogue and four others.
class RaceSkinsTest : public RaceControllerTest {
protected:
    // The catalogue alternates skins and tags: Skin0, Tag0, Skin1 and so on. The tags have no
    // model, so a choice that ignored the category would show up as an opponent without a skin.
    RaceSkinsTest() {
        for (int i = 0; i < 5; ++i) {
            const std::string id = "Skin" + std::to_string(i);
            shop_.catalogue.push_back(std::make_unique<ShopItemStandIn>(id, "Skins", Quorim::TownType::Default, true));
            shop_.catalogue.back()->modelPrefab = std::make_shared<engine::Prefab>(id, nlohmann::json{{"name", id}});
            shop_.catalogue.push_back(
                std::make_unique<ShopItemStandIn>("Tag" + std::to_string(i), "Tags", Quorim::TownType::Default, true));
        }
    }
    // Opponents wearing the first skin, and opponents wearing any skin.
    std::pair<int, int> FirstAndDressed() {
        // Returns two counts over the ten opponents, with the player left out. An opponent without
        // a skin counts in neither, so a pair of 0 and 0 means that nobody was dressed.
        int first = 0, dressed = 0;
        for (size_t i = 1; i < All().size(); ++i) {
            GameObject* skin = All()[i]->GetCurrentSkin();
            if (!skin) continue;
            ++dressed;
            // rfind with position 0 matches at the start of the name only, so a skin object whose
            // name has something added after the id still counts.
            if (skin->name().rfind("Skin0", 0) == 0) ++first;
        }
        return {first, dressed};
    }
    // Declared before the slot that points to it, so it is built first and destroyed last. The
    // constructor body fills the catalogue afterwards, still ahead of the Build in a test.
    ShopStandIn shop_;
    gamefakes::ScopedNeighbour<Quorim::ISubShopController> shopSlot_{&shop_};
};

TEST_F(RaceSkinsTest, TheStageCounterBoundsTheOpponentsInRandomSkins) {
    struct Case {
        int stage;
        int dressed;
        int atLeastFirst;  // 11 runners: n = min(11, stage); n - 1 opponents may be in random skins
    };
    for (const Case& c : {Case{1, 0, 0}, Case{2, 10, 9}, Case{3, 10, 8}, Case{6, 10, 5}}) {
        SCOPED_TRACE(c.stage);
        RestartStore();
        race.clear(), chase.clear(), controllers_.clear();
        Build(c.stage);
        const auto [first, dressed] = FirstAndDressed();
        EXPECT_EQ(dressed, c.dressed);
        // A lower bound, because a random draw may land on the first skin too. At stage 3, n is 3,
        // so up to two opponents draw and at least 8 keep the first skin; at stage 6 up to five
        // draw and at least 5 keep it.
        EXPECT_GE(first, c.atLeastFirst);
    }
    // Over a few seeds the random skins are drawn from the whole catalogue.
    bool otherSkin = false;
    // At stage 3 at most two opponents draw at random, and with one seed both could get the first
    // skin. Several seeds are tried, and the loop stops at the first that shows another one.
    for (int seed = 1; seed <= 5 && !otherSkin; ++seed) {
        RestartStore();
        race.clear(), chase.clear(), controllers_.clear();
        // Seeded just before Build, where the skins are drawn; seeding after it would not
        // influence the result.
        engine::Random::InitState(seed);
        Build(3);
        otherSkin = FirstAndDressed().first < 10;
    }
    EXPECT_TRUE(otherSkin);
}

TEST_F(RaceControllerTest, TheDailyLayoutMovesOnlyTheChaseGroupToTheDailySection) {
    Build(3);
    GameObject* section = world().CreateGameObject("DailySection");
    auto* daily = section->AddComponent<Quorim::PatternBehaviour>();
    // The expected starts, z = 500 to 505, far from the normal starts at z = 0, so a runner left
    // in the wrong layout is easy to tell.
    std::set<float> dailyZ;
    for (int i = 0; i < kChase; ++i) {
        GameObject* spawn = world().CreateGameObject("DailySpawn" + std::to_string(i), section->transform());
        spawn->transform()->set_position({0, 0, 500.0f + static_cast<float>(i)});
        daily->_playersSpawnPosition.push_back(spawn->transform());
        dailyZ.insert(500.0f + static_cast<float>(i));
    }
    players->SetDailyPattern(daily);
    PlaceField(50, 0);
    // One opponent is switched off to check that the reset turns it on again although its position
    // is left alone.
    race[2]->gameObject()->SetActive(false);
    std::vector<Vector3> raceBefore;
    // Taken after PlaceField, which puts the race group at the origin. Race opponents sent back to
    // their own starts would mostly get another x and fail the comparison.
    for (auto* r : race) raceBefore.push_back(r->transform()->position());

    players->ReplacePlayer(true);
    EXPECT_EQ(player->transform()->position(), players->_raceSpawns[0]->position());
    for (size_t i = 0; i < race.size(); ++i) EXPECT_EQ(race[i]->transform()->position(), raceBefore[i]) << i;
    std::set<float> chaseZ;
    for (auto* r : chase) chaseZ.insert(r->transform()->position().z);
    // Six runners and six distinct values: the sets are equal only if each start is used exactly
    // once. Which runner gets which start is left open.
    EXPECT_EQ(chaseZ, dailyZ) << "one daily start each";
    for (size_t i = 1; i < All().size(); ++i) EXPECT_TRUE(All()[i]->gameObject()->activeSelf()) << i;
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
        // Created after Build, with the shop already registered, so the controller has to look at
        // the view at the time of the tap and not keep what it found at the start.
        shop.view = world().CreateGameObject("ShopView");
        shop.view->SetActive(c.shopOpen);
        // A canvas with a play button at 440..640 x 910..1010.
        world().CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
        GameObject* canvas = world().CreateGameObject("Canvas");
        auto* canvasRect = canvas->AddComponent<engine::RectTransform>();
        // The canvas covers 0 to 1080 by 0 to 1920 around its centre at (540, 960). The button
        // sits on that centre, so a tap there hits it, while one at (100, 100) lands on the canvas
        // beside it.
        canvasRect->set_sizeDelta({1080, 1920});
        canvasRect->set_localPosition({540, 960, 0});
        canvas->AddComponent<engine::Canvas>();
        GameObject* button = world().CreateGameObject("Shop", canvas->transform());
        button->AddComponent<engine::RectTransform>()->set_sizeDelta({200, 100});
        button->AddComponent<engine::Image>();
        button->AddComponent<engine::Button>();
        if (c.daily) game->SetDailyMode(true);
        Tap(c.overButton ? engine::Vector2{540, 960} : engine::Vector2{100, 100});
        // Runs past the close animation in the refusing cases too, so a launch that was merely
        // delayed would be noticed.
        Frames(40);
        EXPECT_EQ(game->IsInGame(), c.launches);
        EXPECT_EQ(player->plays, c.launches ? 1 : 0);
    }
}

TEST_F(RaceControllerTest, TheBackKeyQuitsFromTheMenuOnly) {
    Build(3);
    // Presses and releases the key over two frames and returns whether a quit was requested. The
    // request is cleared before returning, so that each call answers for its own press.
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
    // The press uses two of the roughly 30 frames of the animation, so the menu is still closing
    // at this point.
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
    // The direct call takes the same path without input, so the guard has to be in the launch
    // itself and not just in the handling of taps.
    game->LaunchGame();
    Frames(40);
    ASSERT_TRUE(game->IsInGame());
    EXPECT_EQ(player->plays, 1);
    // The close event again (a second trigger) or a direct call does not restart the runners.
    game->Play();
    menuAnimator->GetComponent<Quorim::AnimatorEvents>()->LaunchGame();
    // The counts must hold for the opponents as well as the player, since a restart would run
    // through the whole field.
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
    // The stored stage is checked first because both the key and the conversion event throw in
    // this race; neither may cost the player the win.
    EXPECT_EQ(StoredStage(), 3) << "the win is saved";
    EXPECT_TRUE(ui->_endPanel->activeSelf()) << "the end panel shows";
    EXPECT_TRUE(ErrorLogged("the chest-room key failed"));
    EXPECT_TRUE(ErrorLogged("the \"level reached\" event failed"));
    Continue();
    // The interstitial is requested once and not repeated after its failure.
    EXPECT_EQ(ads.calls, std::vector<std::string>{"ShowInterstitial:endgame"});
    EXPECT_TRUE(game->IsInMenu()) << "a failed interstitial does not block the menu";
    // Starting another race checks that the failures left no state behind that would block the
    // menu.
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
    // The player stood at z = 100 and the first spawn threw, so standing on the first start means
    // that the reset was run again.
    EXPECT_EQ(player->transform()->position(), players->_raceSpawns[0]->position()) << "the runners were reset";
    StartRace();
}

// ---------------------------------------------------------------------------------------------
// Analytics: a started hub and arcade-game events service that keep what they deliver.

class RecordedAnalytics {
public:
    using Hub = Quorim::Analytics::AnalyticsService;
    using Arcade = Quorim::Analytics::ArcadeGameEventsService;
    using Event = Quorim::Analytics::UserEvent;

    // The history of game modes is shared state, so it is cleared before the first event as well
    // as in Stop.
    RecordedAnalytics() { Quorim::Analytics::GameModesHistory::ResetForTests(); }
    ~RecordedAnalytics() { Stop(); }

    // On that store (already in the registry): the hub and the arcade events started, past the
    // registry's start-up.
    void Start(Quorim::DataCacheLocalNS::DataCacheLocal* store) {
        // Makes Start usable more than once: what an earlier hub still had queued is delivered and
        // its events are dropped before the new one is set up.
        Stop();
        Hub::ResetProcessStateForTests();
        hub_ = std::make_shared<Hub>();
        hub_->UseDataCache(store);
        // The handler captures this, so the recorder must stay at its address while the hub can
        // send events.
        hub_->OnEvent.Add([this](const std::shared_ptr<const Event>& e) { events_.push_back(e); });
        testsupport::RegisterService(hub_);
        arcade_ = std::make_shared<Arcade>();
        arcade_->UseDependencies(hub_.get(), nullptr, store);
        testsupport::RegisterService(arcade_);
        // The status and the event are set off by hand, after both services are registered, so
        // they see the registry as started without a real start-up.
        Quorim::ServicesManager::Instance().Status = Quorim::ServicesLocatorStatus::INITIALIZED;
        Quorim::ServicesManagerEvents::InvokeOnServicesInitialized();
        Deliver();
        // Events sent during the start are thrown away, so the counts in the tests begin at zero.
        events_.clear();
    }
    void Stop() {
        // Queued work is finished while the hub still exists; resetting it first could leave work
        // pending for an object that is gone.
        if (hub_) Deliver();
        hub_.reset();
        arcade_.reset();
        events_.clear();
        // These handler lists are static and would otherwise carry subscriptions over into the
        // next test.
        Quorim::ServicesManagerEvents::ClearForTests();
        Quorim::Analytics::SessionEvents::OnFocusChanged().Clear();
        Quorim::Analytics::SessionEvents::OnSessionRestart().Clear();
        Quorim::Analytics::GameModesHistory::ResetForTests();
    }
    // The delivered events of that name.
    std::vector<const Event*> Named(const std::string& key) {
        // Delivers first, so callers need not wait for the queues themselves. The list covers the
        // time since the last Start and is not emptied by reading. The raw pointers stay valid
        // until events_ is cleared.
        Deliver();
        std::vector<const Event*> out;
        for (const auto& e : events_)
            if (e->Key == key) out.push_back(e.get());
        return out;
    }
    static std::string Param(const Event* e, const std::string& key) {
        // The two placeholder texts let a missing event and a missing parameter show up as
        // different, readable mismatches instead of a crash.
        if (!e) return "<no event>";
        for (const auto& a : e->Parameters)
            if (a.Key == key) return a.Value;
        return "<absent>";
    }

private:
    static void Deliver() {
        // Work in the pool may post to the main queue, and that may start new pool work, so one
        // pass can leave something behind. Three rounds cover chains of that length; a longer
        // chain would need more.
        for (int i = 0; i < 3; ++i) {
            rt::Pool().WaitIdle();
            rt::MainQueue().RunUntilIdle();
        }
    }
    std::shared_ptr<Hub> hub_;
    std::shared_ptr<Arcade> arcade_;
    std::vector<std::shared_ptr<const Event>> events_;
};

class RaceAnalyticsTest : public RaceControllerTest {
protected:
    // Stops the analytics before the base fixture is torn down, because the hub works on the store
    // that the base class holds.
    ~RaceAnalyticsTest() override { analytics_.Stop(); }
    void StartAnalytics() { analytics_.Start(store_.get()); }
    std::vector<const RecordedAnalytics::Event*> Named(const std::string& key) { return analytics_.Named(key); }
    static std::string Param(const RecordedAnalytics::Event* e, const std::string& key) {
        return RecordedAnalytics::Param(e, key);
    }
    RecordedAnalytics analytics_;
};

TEST_F(RaceAnalyticsTest, StartAndEndGameCarryTheModeStageSkinAndOutcome) {
    struct Case {
        const char* what;
        int stage;
        int opponentsAhead;
        bool skinSelected;
        const char* skinName;
        const char* status;
        const char* deathItem;
        const char* completion;
    };
    const Case cases[] = {
        {"a win", 3, 0, true, "tiger", "COMPLETE", "1", "1"},
        {"fourth place", 5, 3, false, "NONE", "FAIL", "4", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        analytics_.Stop();  // the hub goes before the store it writes to
        RestartStore();
        race.clear(), chase.clear(), controllers_.clear();
        // Comes after the new store and before the scene, so the hub uses this case's store and is
        // listening when the race starts.
        StartAnalytics();
        ShopStandIn shop;
        ShopItemStandIn tiger("tiger", "Skins", Quorim::TownType::Default, true);
        if (c.skinSelected) shop.selectedSkin = &tiger;
        gamefakes::ScopedNeighbour<Quorim::ISubShopController> shopSlot(&shop);
        Build(c.stage);
        StartRace();
        const auto starts = Named("start_game");
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(Param(starts[0], "mode"), "classic");
        EXPECT_EQ(Param(starts[0], "level"), std::to_string(c.stage));
        EXPECT_EQ(Param(starts[0], "skin_name"), c.skinName);

        PlaceField(100, c.opponentsAhead);
        players->PassFinishLine(player);
        const auto ends = Named("end_game");
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(Param(ends[0], "status"), c.status);
        // For the win at stage 3 the score is 3 although the counter has moved on to 4 by the time
        // the event is read.
        EXPECT_EQ(Param(ends[0], "score"), std::to_string(c.stage)) << "the counter before the win";
        // Carries the player's place as text: 1 for the win, 4 with three opponents ahead.
        EXPECT_EQ(Param(ends[0], "death_item"), c.deathItem);
        EXPECT_EQ(Param(ends[0], "completion"), c.completion);
    }
}

TEST_F(RaceAnalyticsTest, TheModeSwitchSendsItsClickEvent) {
    StartAnalytics();
    Build(3);
    game->SetDailyMode(true);
    EXPECT_TRUE(game->IsDailyModeActive());
    game->SetDailyMode(false);
    EXPECT_FALSE(game->IsDailyModeActive());
    const auto daily = Named("click_on_daily");
    const auto classic = Named("click_on_classic");
    // Switching on and off sends one event each, under different names, so a count of 1 also shows
    // that neither switch sent the other's event.
    ASSERT_EQ(daily.size(), 1u);
    ASSERT_EQ(classic.size(), 1u);
    EXPECT_FLOAT_EQ(daily[0]->EventValue, 1);
    EXPECT_FLOAT_EQ(classic[0]->EventValue, 1);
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
        // Called without a race, so the counter is exactly the stage in the table. With no
        // chest-room visits, d equals that counter.
        game->ReturnToMenu(false);
        Frame();
        EXPECT_EQ(freeSkin.shows, c.freeSkin ? 1 : 0);
        EXPECT_EQ(game->IsPopupShown(), c.freeSkin);
        // The popup's own hiding comes back and goes straight to the menu.
        if (c.freeSkin) {
            // The flag set by the popup makes this second return skip the popup rule. Without
            // that, the same counter would show the popup again and the menu would never be
            // reached.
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
    // Opened before the end panel is closed, so the Continue below ends in the chest room instead
    // of the menu.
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
        // The popup holds up the return, so a second call is needed to reach the menu and leave
        // the state tidy.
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
    // The rule looks at the counter after the win: from 0 it becomes 1 and no ad comes, from 1 it
    // becomes 2 and one does.
    const Case cases[] = {{0, false, false}, {1, false, true}, {2, false, true}, {2, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        RestartStore();
        race.clear(), chase.clear(), controllers_.clear();
        gamefakes::FakeAdsService ads;
        // Keeps the free-skin popup away, since a win at stage 2 leads to counter 3, where it
        // could appear. The interstitial is requested all the same.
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
        // The return uses up the flag, so a rewarded ad spares the player one interstitial and not
        // the later ones.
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
        // Takes the direct way to the menu, so no popup interferes at counters such as 3, 6 or 12.
        game->SetPopupShown(true);
        game->ReturnToMenu(false);
        Frame();
        // Stage 0 counts as a multiple of four, so the prompt is expected there as well.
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
    // Starts the daily bench at the given counter, sets whether a try is left, and makes one
    // return. The try is set after the start so that the start cannot overwrite it.
    void ReturnAt(int stage, bool canRace) {
        MakeRaces(2);
        StartAll(stage);
        daily_->SetCanRace(canRace);
        game_->ReturnToMenu(false);
        Frame();
    }
    // Each fake stands before its slot, so the slot is released before the fake it points to is
    // destroyed.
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
    // A reward above 0 marks the day as paid. Counter 10 is a multiple of five, where the popup
    // would otherwise be due.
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
    // With a price of 300, 400 coins leave 100 and give a try; 250 coins are too few, so the
    // balance stays and no try is given.
    for (const Case& c : {Case{400, true, 100}, Case{250, false, 250}}) {
        SCOPED_TRACE(c.coins);
        races_.clear();
        MakeRaces(1);
        if (!daily_) StartAll(4, true, c.coins);
        wallet_->_dailyTryPrice = 300;
        // Brings the balance to the case's amount whatever the previous case left: after the first
        // purchase 100 coins remain, so 150 are added to reach 250.
        wallet_->AddCoins(c.coins - wallet_->GetCurrentCoins());
        // Taken away first, so that a try found afterwards can only come from the purchase.
        daily_->SetCanRace(false);
        game_->BuyDailyChance();
        EXPECT_EQ(wallet_->GetCurrentCoins(), c.coinsAfter);
        EXPECT_EQ(daily_->CanRace(), c.bought);
    }
}

TEST_F(RaceDailyTest, TheRewardedDailyRetryGivesATryOnlyWhenTheAdPays) {
    MakeRaces(1);
    StartAll(4);
    struct Case {
        Quorim::AD_STATUS answer;
        bool rewarded;
    };
    // The paying answer has to come last, because the check after the loop uses the watched flag
    // that it leaves set.
    for (const Case& c : {Case{Quorim::AD_STATUS::FAILURE_DEFINITE, false}, Case{Quorim::AD_STATUS::SUCCESS_REWARD, true}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        ads_.calls.clear();
        ads_.answer = c.answer;
        daily_->SetCanRace(false);
        game_->RewardedDailyChance();
        EXPECT_EQ(ads_.calls, std::vector<std::string>{"ShowRewarded:DailyRetry"});
        EXPECT_EQ(game_->_rewardedAdData.adType, Quorim::AD_TYPE::REWARDED);
        EXPECT_EQ(daily_->CanRace(), c.rewarded);
        EXPECT_EQ(game_->HasWatchedRewarded(), c.rewarded);
    }
    // The watched ad spares the next return its interstitial.
    game_->SetPopupShown(true);
    game_->ReturnToMenu(false);
    Frame();
    // The one call is the rewarded ad from the last round; an interstitial on the return would
    // make it two.
    EXPECT_EQ(ads_.calls.size(), 1u) << "no interstitial after the rewarded retry";
    EXPECT_FALSE(game_->HasWatchedRewarded());
}

// A daily try ends COMPLETE whatever the place, scored by the day's race index.
class RaceDailyAnalyticsTest : public DailyTest {
protected:
    ~RaceDailyAnalyticsTest() override { analytics_.Stop(); }
    RecordedAnalytics analytics_;
};

TEST_F(RaceDailyAnalyticsTest, ADailyTryIsReportedCompleteWithItsIndexPlaceAndPercent) {
    MakeRaces(2);
    StartAll(6);
    analytics_.Start(store_.get());
    size_t tries = 0;
    // A third place and then a win show that the reported status is the same for both, while the
    // lost flag still follows the place.
    for (int place : {3, 1}) {
        SCOPED_TRACE(place);
        ++tries;
        daily_->SetCanRace(true);
        game_->SetDailyMode(true);
        // Launch and Play are called directly, in the order the menu would bring them, without
        // waiting for a close animation.
        game_->LaunchGame();
        game_->Play();
        ASSERT_TRUE(game_->IsInGame());
        const int index = daily_->GetCurrentDailyRaceIndex();
        const auto starts = analytics_.Named("start_game");
        // The recorder keeps events across the rounds, so the expected count grows from 1 to 2 and
        // the newest event is the last one.
        ASSERT_EQ(starts.size(), tries);
        EXPECT_EQ(RecordedAnalytics::Param(starts.back(), "mode"), "dailyrace");
        EXPECT_EQ(RecordedAnalytics::Param(starts.back(), "level"), std::to_string(index));
        EXPECT_EQ(RecordedAnalytics::Param(starts.back(), "skin_name"), "NONE") << "no skin selected";

        // 200 frames of 0.1 s let 20 s pass before the try is ended.
        Frames(200, 0.1);
        game_->EndGame(place);
        ASSERT_NE(daily_->GetCurrentDailyRace(), nullptr);
        // Read after EndGame, which brings the value up to date for this try. The event carries it
        // cut to a whole number, so 57.9 would be sent as 57.
        const float percent = daily_->GetCurrentDailyRace()->PlayerLastPourcent;
        const auto ends = analytics_.Named("end_game");
        ASSERT_EQ(ends.size(), tries);
        EXPECT_EQ(RecordedAnalytics::Param(ends.back(), "status"), "COMPLETE");
        EXPECT_EQ(RecordedAnalytics::Param(ends.back(), "score"), std::to_string(index));
        EXPECT_EQ(RecordedAnalytics::Param(ends.back(), "death_item"), std::to_string(place));
        EXPECT_EQ(RecordedAnalytics::Param(ends.back(), "completion"), std::to_string(static_cast<int>(percent)));
        EXPECT_EQ(game_->IsLost(), place > 1);
        EXPECT_EQ(game_->GetCurrentStage(), 6) << "a daily try leaves the stage counter";
        // Returns straight to the menu without a popup, so the next round starts from the same
        // state.
        game_->SetPopupShown(true);
        game_->ReturnToMenu(false);
        Frame();
        ASSERT_TRUE(game_->IsInMenu());
    }
}

}  // namespace
}  // namespace gametests
