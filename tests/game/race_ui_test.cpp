// Menus and end panels (stage texts, entries, key progress, ordinal suffix, buttons, focus), and the
// effects (the coin-gain ring, the line collider, the looping-animation starter).
#include "game/race/camera/camera_controller.h"
#include "game/race/effects/animation_behaviour.h"
#include "game/race/effects/create_line_renderer_collider.h"
#include "game/race/effects/fx_controller.h"
#include "game/race/ui/endgame_key_ui.h"
#include "game/race/ui/ordinal.h"
#include "game/race/ui/ui_controller.h"
#include "game/wallet/coins_controller.h"
#include "game_fixture.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/rendering/light.h"
#include "platform/engine/rendering/line_renderer.h"
#include "platform/engine/rendering/particle_system.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"

namespace gametests {
namespace {

using engine::GameObject;
using Quorim::EndgameKeyUI;
using Quorim::UiController;

// The last two digits decide before the last one: 21 ends in 1 and takes ST, but 11 and 111 both
// end in 11 and take TH. 101 ends in 01 and goes back to ST. Zero takes TH.
TEST(OrdinalSuffixTest, PlacesTakeTheirEnglishSuffix) {
    const std::vector<std::pair<int, const char*>> cases = {
        {1, "ST"},  {2, "ND"},  {3, "RD"},  {4, "TH"},  {11, "TH"},  {12, "TH"}, {13, "TH"},
        {21, "ST"}, {22, "ND"}, {23, "RD"}, {111, "TH"}, {112, "TH"}, {101, "ST"}, {0, "TH"},
    };
    for (const auto& [place, suffix] : cases) EXPECT_EQ(Quorim::OrdinalSuffix(place), suffix) << place;
}

// Counts how often its object is switched on.
class EnableCounter : public engine::Behaviour {
public:
    void OnEnable() override { ++enables; }
    // Set-up and panel changes also raise this, so a test saves the value first and compares the
    // difference.
    int enables = 0;
};

// Wires a complete UiController by hand, with stand-alone objects in place of the real canvas
// layout. The tests call its methods directly and then read the state of these objects.
class RaceUiTest : public GameTest {
protected:
    RaceUiTest() {
        previousRoot_ = engine::Resources::Root();
        // Must come before the animators are made, because their controllers are loaded from this
        // root.
        engine::Resources::SetRoot("resources");
        GameObject* canvas = GameObject::Create("Canvas");
        ui = canvas->AddComponent<UiController>();
        auto go = [&](const std::string& name, GameObject* parent = nullptr) {
            // Without a parent the object hangs directly under the canvas. An object placed under
            // a panel goes inactive in the scene with that panel, but keeps its own activeSelf
            // value.
            return GameObject::Create(name, (parent ? parent : canvas)->transform());
        };
        auto text = [&](const std::string& name, GameObject* parent = nullptr) { return go(name, parent)->AddComponent<engine::Text>(); };
        auto button = [&](const std::string& name, GameObject* parent = nullptr) {
            return go(name, parent)->AddComponent<engine::Button>();
        };
        auto animator = [&](GameObject* g, const std::string& controller) {
            auto* a = g->AddComponent<engine::Animator>();
            a->set_runtimeAnimatorController(engine::Resources::Load<engine::AnimatorController>("Game/Animations/" + controller));
            return a;
        };
        ui->_menuPanel = go("Menu");
        menuCounter = ui->_menuPanel->AddComponent<EnableCounter>();
        ui->_menuAnimator = animator(ui->_menuPanel, "Menu");
        ui->_textStageMenu = text("MenuStage", ui->_menuPanel);
        ui->_textStageInGame = text("RaceStage");
        ui->_textStageEndGame = text("EndStage");
        ui->_shopGO = go("Shop", ui->_menuPanel);
        ui->_dailyGO = go("Daily", ui->_menuPanel);
        ui->_dailyCanvas = go("DailyCanvas");
        ui->_dailyRaceButton = button("DailyRaceButton", ui->_menuPanel);
        ui->_buttonPlayDaily = button("PlayDaily", ui->_dailyCanvas);
        ui->_buttonCoinsRetry = button("CoinsRetry", ui->_dailyCanvas);
        // The field points at the button's own object, so hiding it hides the button too. The
        // rewarded retry and the chest room button are wired the same way.
        ui->_goCoinsRetry = ui->_buttonCoinsRetry->gameObject();
        ui->_buttonRewardedRetry = button("RewardedRetry", ui->_dailyCanvas);
        ui->_goRewardedRetry = ui->_buttonRewardedRetry->gameObject();
        ui->_textDailyPrice = text("DailyPrice", ui->_dailyCanvas);
        ui->_imgDailyLock = go("DailyLock", ui->_menuPanel)->AddComponent<engine::Image>();
        ui->_activePartGO = go("ActivePart", ui->_menuPanel);
        ui->_goTextRemaining = go("Remaining", ui->_menuPanel);
        // The fixture shares ownership of both sprites, so they stay alive while tests compare the
        // images' sprite pointers with them.
        onSprite = engine::Sprite::Create("KeyOn");
        offSprite = engine::Sprite::Create("KeyOff");
        ui->_spriteKeyOn = onSprite;
        ui->_spriteKeyOff = offSprite;
        for (int i = 0; i < 3; ++i) ui->_imgKeys.push_back(go("Key" + std::to_string(i), ui->_menuPanel)->AddComponent<engine::Image>());
        ui->_gamePanel = go("Race");
        ui->_imgCityFlag = go("Flag", ui->_gamePanel)->AddComponent<engine::Image>();
        ui->_endPanel = go("End");
        endCounter = ui->_endPanel->AddComponent<EnableCounter>();
        ui->_endPanelAnimator = animator(ui->_endPanel, "EndPanel");
        ui->_loseGO = go("Lose", ui->_endPanel);
        ui->_winGO = go("Win", ui->_endPanel);
        // A child of the canvas and not of the end panel, so it has to be switched on and off
        // separately.
        ui->_endBackground = go("EndBackground");
        ui->_textRankNumber = text("Rank", ui->_endPanel);
        ui->_textRankSuffix = text("RankSuffix", ui->_endPanel);
        for (int i = 0; i < 5; ++i) {
            GameObject* step = go("Step" + std::to_string(i), ui->_endPanel);
            auto* key = step->AddComponent<EndgameKeyUI>();
            // Two objects for each step, so the tests can tell whether the whole list is switched
            // or only its first entry.
            key->_objectsToActivate = {go("StepOn" + std::to_string(i), step), go("StepGlow" + std::to_string(i), step)};
            key->_animator = animator(step, "EndgameKey");
            ui->_keySteps.push_back(key);
        }
        ui->_chestRoomButton = button("ChestRoom", ui->_endPanel);
        ui->_chestRoomButtonGO = ui->_chestRoomButton->gameObject();
        ui->_rewardedChestRoomButtonGO = go("RewardedChestRoom", ui->_endPanel);
        ui->_continueButtonGO = go("Continue", ui->_endPanel);
        ui->_dailyEndPanel = go("DailyEnd");
        ui->_dailyEndPanelAnimator = animator(ui->_dailyEndPanel, "DailyEndPanel");
        ui->_buttonCoinsRetryDailyEnd = button("DailyEndCoinsRetry", ui->_dailyEndPanel);
        ui->_textDailyPriceDailyEnd = text("DailyEndPrice", ui->_dailyEndPanel);
        // The lists differ in length on purpose, so a loop that walked both with a single count
        // would run past the shorter one.
        ui->_goTestWithPoint = {go("Points0"), go("Points1")};
        ui->_goTestWithoutPoint = {go("Percent0")};
    }
    // The cache is cleared while this test's root is still set, and then the former root returns
    // for the next test.
    ~RaceUiTest() override {
        engine::Resources::UnloadAll();
        engine::Resources::SetRoot(previousRoot_);
    }

    // Counts the animation events of that name on an animator.
    int* CountEvents(engine::Animator* a, const std::string& function) {
        // The count is owned jointly by the handler and by counters_, so the raw pointer returned
        // stays valid until the fixture goes, even if the animator is destroyed first.
        auto counter = std::make_shared<int>(0);
        counters_.push_back(counter);
        a->AddEventHandler(function, nullptr, [counter](const engine::AnimationEvent&) { ++*counter; });
        return counter.get();
    }

    UiController* ui = nullptr;
    EnableCounter* menuCounter = nullptr;
    EnableCounter* endCounter = nullptr;
    std::shared_ptr<engine::Sprite> onSprite, offSprite;
    std::string previousRoot_;
    std::vector<std::shared_ptr<int>> counters_;
};

// The menu shows the stage plus one, against the next multiple of 100 above it. Stage 98 gives
// 99/100, but stage 99 shows 100 and already aims at 200. The shop and daily entries appear from
// stage 2, and the daily race unlocks from stage 4.
TEST_F(RaceUiTest, MenuShowsTheStageAndItsEntries) {
    struct Case {
        int stage;
        std::string menu, race;
        bool entries, locked;
    };
    const std::vector<Case> cases = {
        {0, "1/100", "1", false, true},     {1, "2/100", "2", false, true},     {2, "3/100", "3", true, true},
        {3, "4/100", "4", true, true},      {4, "5/100", "5", true, false},     {98, "99/100", "99", true, false},
        {99, "100/200", "100", true, false}, {199, "200/300", "200", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        ui->MenuPanel(c.stage);
        EXPECT_EQ(ui->_textStageMenu->text, c.menu);
        // The text shown during the race has the number alone, while the menu and the end panel
        // share the form with the target.
        EXPECT_EQ(ui->_textStageInGame->text, c.race);
        EXPECT_EQ(ui->_textStageEndGame->text, c.menu);
        EXPECT_EQ(ui->_shopGO->activeSelf(), c.entries);
        EXPECT_EQ(ui->_dailyGO->activeSelf(), c.entries);
        // At stages 2 and 3 the daily entry is visible but locked: the lock shows, the button does
        // not react, and the active part and the remaining text stay hidden.
        EXPECT_EQ(ui->_imgDailyLock->gameObject()->activeSelf(), c.locked);
        EXPECT_EQ(ui->_dailyRaceButton->interactable, !c.locked);
        EXPECT_EQ(ui->_activePartGO->activeSelf(), !c.locked);
        EXPECT_EQ(ui->_goTextRemaining->activeSelf(), !c.locked);
        EXPECT_TRUE(ui->_menuPanel->activeSelf());
        EXPECT_FALSE(ui->_gamePanel->activeSelf());
        EXPECT_FALSE(ui->_endPanel->activeSelf());
        EXPECT_FALSE(ui->_dailyEndPanel->activeSelf());
        EXPECT_FALSE(ui->_endBackground->activeSelf());
    }
}

TEST_F(RaceUiTest, InitShowsStoredKeysAndTheDailyPrice) {
    // The key count and the price must be in place before Init, which is what writes them to the
    // icons and the two price texts.
    StartStore().SetInt(UiController::CHEST_ROOM_KEYS_KEY, 2);
    auto* wallet = GameObject::Create("Wallet")->AddComponent<Quorim::CoinsController>();
    wallet->_dailyTryPrice = 350;
    ui->Init(0);
    EXPECT_EQ(ui->_imgKeys[0]->sprite, onSprite);
    // Two keys light icons 0 and 1; icon 2 is the first one past the count and stays off.
    EXPECT_EQ(ui->_imgKeys[1]->sprite, onSprite);
    EXPECT_EQ(ui->_imgKeys[2]->sprite, offSprite);
    EXPECT_EQ(ui->_textDailyPrice->text, "350");
    EXPECT_EQ(ui->_textDailyPriceDailyEnd->text, "350");
}

TEST_F(RaceUiTest, EachInitReadsTheKeysFromTheStoreInTheRegistry) {
    StartStore().SetInt(UiController::CHEST_ROOM_KEYS_KEY, 1);
    ui->Init(0);
    EXPECT_EQ(ui->_imgKeys[0]->sprite, onSprite);
    EXPECT_EQ(ui->_imgKeys[1]->sprite, offSprite);

    // The store is replaced (the first one is gone): the next Init asks the registry again rather
    // than reading the store it found the first time.
    Quorim::ServicesManager::Instance().ResetForTests();
    StartStore().SetInt(UiController::CHEST_ROOM_KEYS_KEY, 3);
    ui->Init(0);
    for (engine::Image* key : ui->_imgKeys) EXPECT_EQ(key->sprite, onSprite);
}

TEST_F(RaceUiTest, InitWithoutStoreOrWalletShowsNoKeys) {
    ui->Init(0);
    // A missing store counts as zero keys, and all the icons are still set to the off sprite.
    // Without a wallet there is no price to write, so the text stays empty.
    for (engine::Image* key : ui->_imgKeys) EXPECT_EQ(key->sprite, offSprite);
    EXPECT_EQ(ui->_textDailyPrice->text, "");
}

TEST_F(RaceUiTest, EndPanelShowsThePlaceAndTheKeyJustEarned) {
    ui->MenuPanel(5);
    ui->GamePanel();
    Frame();
    // The arguments give a lost race, second place, two keys and no chest room yet.
    ui->EndGamePanel(false, 2, 2, false);
    Frame();
    EXPECT_TRUE(ui->_endBackground->activeSelf());
    EXPECT_EQ(ui->_textRankNumber->text, "2");
    EXPECT_EQ(ui->_textRankSuffix->text, "ND");
    EXPECT_FALSE(ui->_gamePanel->activeSelf());
    EXPECT_TRUE(ui->_endPanel->activeSelf());
    EXPECT_TRUE(ui->_loseGO->activeSelf());
    EXPECT_FALSE(ui->_winGO->activeSelf());
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EndgameKeyUI* step = ui->_keySteps[static_cast<size_t>(i)];
        for (GameObject* g : step->_objectsToActivate) EXPECT_EQ(g->activeSelf(), i < 2);
        // Only the newest key plays its unlock. With two keys, steps 0 and 1 are lit but the flag
        // is set on step 1 alone.
        EXPECT_EQ(step->_animator->GetBool(EndgameKeyUI::UNLOCK), i == 1);
    }
    // The menu's icons follow the new key count at once, without another Init.
    EXPECT_EQ(ui->_imgKeys[1]->sprite, onSprite);
    EXPECT_EQ(ui->_imgKeys[2]->sprite, offSprite);
    EXPECT_FALSE(ui->_chestRoomButtonGO->activeSelf());
    // The chest room button is both hidden and disabled. The rewarded button and the continue
    // button are offered in its place.
    EXPECT_FALSE(ui->_chestRoomButton->interactable);
    EXPECT_TRUE(ui->_rewardedChestRoomButtonGO->activeSelf());
    EXPECT_TRUE(ui->_continueButtonGO->activeSelf());

    // The panel is filled a second time without closing, so whatever the first call set has to be
    // undone. Place 11 also checks the TH exception.
    ui->EndGamePanel(true, 11, 5, true);
    EXPECT_EQ(ui->_textRankSuffix->text, "TH");
    EXPECT_TRUE(ui->_winGO->activeSelf());
    EXPECT_TRUE(ui->_chestRoomButtonGO->activeSelf());
    EXPECT_TRUE(ui->_chestRoomButton->interactable);
    EXPECT_FALSE(ui->_continueButtonGO->activeSelf());
    // The unlock flag moves from step 1 to step 4. If it were not cleared on the other steps, an
    // old key would play its unlock again.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(ui->_keySteps[i]->_animator->GetBool(EndgameKeyUI::UNLOCK), i == 4);

    ui->CloseEndGame();
    EXPECT_FALSE(ui->_endPanel->activeSelf());
}

TEST_F(RaceUiTest, CloseAnimationsEndWithTheirEvents) {
    // Each animator gets its own count. Both end panels send an event called LaunchMenu, and
    // separate counts show which of them closed.
    int* launchGame = CountEvents(ui->_menuAnimator, "LaunchGame");
    int* launchMenuEnd = CountEvents(ui->_endPanelAnimator, "LaunchMenu");
    int* launchMenuDaily = CountEvents(ui->_dailyEndPanelAnimator, "LaunchMenu");
    ui->MenuPanel(3);
    Frame();
    ui->ClickOnPlay();
    EXPECT_FALSE(ui->_imgCityFlag->gameObject()->activeSelf());  // classic mode
    // ClickOnPlay only starts the closing animation. The event has not come after 20 frames and
    // has come by 35, exactly once, so the game launches when the animation is done.
    Frames(20);
    EXPECT_EQ(*launchGame, 0);
    Frames(15);
    EXPECT_EQ(*launchGame, 1);

    ui->GamePanel();
    ui->EndGamePanel(true, 1, 1, false);
    Frame();
    // The same method serves both end panels and closes the one that is showing. Here the daily
    // panel must stay silent.
    ui->ClickOnReturnToMenu();  // the classic end panel is on
    Frames(35);
    EXPECT_EQ(*launchMenuEnd, 1);
    EXPECT_EQ(*launchMenuDaily, 0);

    ui->MenuPanel(3);
    ui->DailyEndGamePanel(nullptr);
    EXPECT_TRUE(ui->IsDailyRaceEndPanelActive());
    // Opening the daily end panel also switches the daily buttons: play is hidden and the coin
    // retry is shown.
    EXPECT_FALSE(ui->_buttonPlayDaily->gameObject()->activeSelf());
    EXPECT_TRUE(ui->_goCoinsRetry->activeSelf());
    Frame();
    ui->ClickOnReturnToMenu();
    Frames(35);
    EXPECT_EQ(*launchMenuDaily, 1);
    // Still 1 from the first return, so closing the daily panel did not close the classic one
    // again.
    EXPECT_EQ(*launchMenuEnd, 1);
}

TEST_F(RaceUiTest, DailyButtonsAndVariants) {
    ui->MenuPanel(6);
    // False means the free try is used up for display purposes: play goes away and both retry
    // buttons appear.
    ui->SetButtonDailyGo(false);
    EXPECT_FALSE(ui->_buttonPlayDaily->gameObject()->activeSelf());
    EXPECT_TRUE(ui->_goCoinsRetry->activeSelf());
    EXPECT_TRUE(ui->_goRewardedRetry->activeSelf());

    // Going from the daily end panel: the panel closes first.
    int* launchMenuDaily = CountEvents(ui->_dailyEndPanelAnimator, "LaunchMenu");
    ui->DailyEndGamePanel(nullptr);
    Frame();
    // The buttons change at once, while the panel needs its closing animation. The event is
    // therefore counted only after 35 more frames.
    ui->SetButtonDailyGo(true);
    EXPECT_TRUE(ui->_buttonPlayDaily->gameObject()->activeSelf());
    EXPECT_FALSE(ui->_goCoinsRetry->activeSelf());
    Frames(35);
    EXPECT_EQ(*launchMenuDaily, 1);

    // One call sets the coin retry on the daily canvas and the one on the daily end panel, so the
    // two cannot disagree.
    ui->SetDailyCoinsRetry(false);
    EXPECT_FALSE(ui->_buttonCoinsRetry->interactable);
    EXPECT_FALSE(ui->_buttonCoinsRetryDailyEnd->interactable);
    ui->SetDailyCoinsRetry(true);
    EXPECT_TRUE(ui->_buttonCoinsRetryDailyEnd->interactable);

    // The two groups exclude each other: all the objects of one are on while those of the other
    // are off, and the second call reverses this.
    ui->ActiveByABTest(true);
    EXPECT_TRUE(ui->_goTestWithPoint[0]->activeSelf());
    EXPECT_TRUE(ui->_goTestWithPoint[1]->activeSelf());
    EXPECT_FALSE(ui->_goTestWithoutPoint[0]->activeSelf());
    ui->ActiveByABTest(false);
    EXPECT_FALSE(ui->_goTestWithPoint[0]->activeSelf());
    EXPECT_TRUE(ui->_goTestWithoutPoint[0]->activeSelf());

    // No camera in the scene: only the canvas and the menu's "Swape".
    ui->SetDailyCanvasActive(false);
    EXPECT_FALSE(ui->_dailyCanvas->activeSelf());
    ui->SetDailyCanvasActive(true);
    EXPECT_TRUE(ui->_dailyCanvas->activeSelf());
    // The animator's state is read after a frame has passed, so the change asked for by the call
    // above has taken effect.
    Frame();
    EXPECT_TRUE(ui->_menuAnimator->GetCurrentAnimatorStateInfo().IsName("Swape"));
}

TEST_F(RaceUiTest, DailyCanvasSwitchesTheRaceCameraLighting) {
    // The camera is not assigned to any field of the UiController, so the panel has to find it by
    // itself.
    auto* camera = GameObject::Create("Rig")->AddComponent<Quorim::CameraController>();
    auto* sun = GameObject::Create("Sun")->AddComponent<engine::Light>();
    camera->_directionalLight = sun;
    camera->Init();
    // Enough frames for the shadows to come on after Init. The check below makes sure the test
    // starts from hard shadows, as otherwise seeing None later would prove nothing.
    Frames(40);
    ASSERT_EQ(sun->shadows, engine::LightShadows::Hard);
    ui->SetDailyCanvasActive(true);  // the shop lighting
    EXPECT_EQ(sun->shadows, engine::LightShadows::None);
    ui->SetDailyCanvasActive(false);  // the shadows come back half a second later
    // The delay is bracketed: shadows are still off after 20 frames and back on after 40.
    Frames(20);
    EXPECT_EQ(sun->shadows, engine::LightShadows::None);
    Frames(20);
    EXPECT_EQ(sun->shadows, engine::LightShadows::Hard);
}

TEST_F(RaceUiTest, FocusAndResumeSwitchTheShownPanelsOffAndOn) {
    ui->MenuPanel(4);
    // With the daily canvas off, the menu should return to its Idle view, which is checked further
    // down.
    ui->_dailyCanvas->SetActive(false);
    Frame();
    const int menuBefore = menuCounter->enables;
    const int endBefore = endCounter->enables;
    world().SetFocus(false);
    // Losing focus alone switches nothing on. The panel goes off and on when focus comes back,
    // which adds exactly one.
    EXPECT_EQ(menuCounter->enables, menuBefore);
    world().SetFocus(true);
    EXPECT_EQ(menuCounter->enables, menuBefore + 1);
    EXPECT_EQ(endCounter->enables, endBefore);  // the end panel is off: left alone
    world().SetPause(true);
    world().SetPause(false);
    // Resuming from a pause does the same as regaining focus, so the total is now two above the
    // start.
    EXPECT_EQ(menuCounter->enables, menuBefore + 2);
    Frame();
    EXPECT_TRUE(ui->_menuAnimator->GetCurrentAnimatorStateInfo().IsName("Idle"));

    // With the daily canvas on, the menu takes its "Swape" view again.
    ui->_dailyCanvas->SetActive(true);
    world().SetFocus(false);
    world().SetFocus(true);
    Frame();
    EXPECT_TRUE(ui->_menuAnimator->GetCurrentAnimatorStateInfo().IsName("Swape"));

    ui->EndGamePanel(true, 1, 1, false);
    // Saved after EndGamePanel, because showing the panel already raises the count. Only the
    // switch caused by the focus is measured.
    const int endShown = endCounter->enables;
    world().SetFocus(false);
    world().SetFocus(true);
    EXPECT_EQ(endCounter->enables, endShown + 1);
}

TEST_F(RaceUiTest, MissingReferencesAreSkipped) {
    // Every reference in this controller is empty. The test mostly passes by getting to its end,
    // so a new method that uses a panel or button should be added to the list of calls.
    auto* bare = GameObject::Create("Bare")->AddComponent<UiController>();
    bare->Init(3);
    bare->GamePanel();
    bare->EndGamePanel(true, 1, 3, true);
    bare->DailyEndGamePanel(nullptr);
    bare->ClickOnPlay();
    bare->ClickOnReturnToMenu();
    bare->SetButtonDailyGo(true);
    bare->SetDailyCanvasActive(true);
    bare->SetDailyCoinsRetry(true);
    bare->ActiveByABTest(true);
    bare->CloseEndGame();
    EXPECT_FALSE(bare->IsDailyRaceEndPanelActive());
    // Focus goes through the world and not through a call on the controller, so the handler has to
    // cope with missing panels too.
    world().SetFocus(false);
    world().SetFocus(true);
}

// ---- Effects ----

class RaceEffectsTest : public GameTest {};

class FxControllerTest : public GameTest {
protected:
    FxControllerTest() {
        GameObject* root = GameObject::Create("Fx");
        fx = root->AddComponent<Quorim::FxController>();
        for (int i = 0; i < 5; ++i) {
            GameObject* effect = GameObject::Create("Gain" + std::to_string(i), root->transform());
            // Each effect has one text and two particle systems. The two are of the same type, so
            // the test checks their names to be sure that neither is stored as the other.
            GameObject::Create("Label", effect->transform())->AddComponent<engine::Text>();
            GameObject::Create("Particle", effect->transform())->AddComponent<engine::ParticleSystem>();
            GameObject::Create("Wave", effect->transform())->AddComponent<engine::ParticleSystem>();
            fx->_fxGains.push_back(effect);
        }
        // Both calls come after all five effects exist, since the text, particle and wave lists
        // need one entry for each effect, in the same order.
        fx->OnValidate();
        fx->Init();
    }
    Quorim::FxController* fx = nullptr;
};

TEST_F(FxControllerTest, EmitsGoRoundTheRingOfEffects) {
    ASSERT_EQ(fx->_textFxGains.size(), 5u);
    ASSERT_EQ(fx->_fxGainParticle.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(fx->_fxGainParticle[static_cast<size_t>(i)]->gameObject()->name(), "Particle");
        EXPECT_EQ(fx->_fxGainWave[static_cast<size_t>(i)]->gameObject()->name(), "Wave");
    }
    EXPECT_EQ(Quorim::FxController::Instance(), fx);
    EXPECT_EQ(fx->GetCount(), 5);
    // Saved after Init so that plays during set-up do not count towards the result.
    const int playsBefore = fx->_fxGainParticle[0]->playCount();
    const engine::Color gold{1, 0.8f, 0, 1};
    // Each emit uses its own number as amount and x position and half of it as scale, so the
    // values found on an effect tell which emit used it last.
    for (int i = 1; i <= 7; ++i) fx->Emit(i, 0.5f * static_cast<float>(i), gold, {static_cast<float>(i), 0, 2});
    // The sixth emit reused effect 0 and the seventh effect 1.
    EXPECT_EQ(fx->_textFxGains[0]->text, "+6");
    EXPECT_EQ(fx->_textFxGains[1]->text, "+7");
    // Effect 2 has been used only once, by the third emit, and must not be touched by the later
    // ones.
    EXPECT_EQ(fx->_textFxGains[2]->text, "+3");
    EXPECT_EQ(fx->_textFxGains[1]->color, gold);
    EXPECT_EQ(fx->_fxGainParticle[1]->main.startColor, gold);
    EXPECT_EQ(fx->_fxGainWave[1]->main.startColor, gold);
    EXPECT_EQ(fx->_fxGains[1]->transform()->position(), (engine::Vector3{7, 0, 2}));
    // The seventh emit has scale 0.5 * 7 = 3.5, the same on all three axes.
    EXPECT_EQ(fx->_fxGains[1]->transform()->localScale(), (engine::Vector3{3.5f, 3.5f, 3.5f}));
    // The index points to the effect to be used next: seven emits round a ring of five leave it at
    // 2.
    EXPECT_EQ(fx->GetCurrentFxCoinGain(), 2);
    EXPECT_EQ(fx->_fxGainParticle[0]->playCount(), playsBefore + 2);  // restarted by each use
}

TEST_F(FxControllerTest, NoEffectObjectsMeansNoEmit) {
    auto* empty = GameObject::Create("NoFx")->AddComponent<Quorim::FxController>();
    empty->OnValidate();
    empty->Init();
    // A ring without effects has no next place, so Emit must return early and the index stays 0.
    empty->Emit(5, 1, engine::Color::white(), {});
    EXPECT_EQ(empty->GetCurrentFxCoinGain(), 0);
}

TEST_F(RaceEffectsTest, LineColliderSpansTheTwoPointsOneFrameAfterEnable) {
    GameObject* holder = GameObject::Create("Line");
    // The holder is off while the fields are filled, so the component is first enabled with its
    // points, line and capsule all set.
    holder->SetActive(false);
    auto* maker = holder->AddComponent<Quorim::CreateLineRendererCollider>();
    maker->start = GameObject::Create("A")->transform();
    maker->target = GameObject::Create("B")->transform();
    maker->start->set_position({0, 0, 0});
    maker->target->set_position({0, 0, 10});
    maker->_offset = {0, 1, 0};
    maker->_width = 0.3f;
    maker->_colliderRadius = 0.25f;
    maker->line = holder->AddComponent<engine::LineRenderer>();
    maker->capsule = GameObject::Create("Capsule")->AddComponent<engine::CapsuleCollider>();
    holder->SetActive(true);
    EXPECT_FLOAT_EQ(maker->capsule->height, 2);  // not placed yet
    Frame();
    engine::Transform* t = maker->capsule->transform();
    // The capsule sits halfway between the points, at z = 5, raised by the offset of 1. Its height
    // is the distance between them, 10.
    EXPECT_NEAR(t->position().y, 1, 1e-4);
    EXPECT_NEAR(t->position().z, 5, 1e-4);
    EXPECT_FLOAT_EQ(maker->capsule->height, 10);
    EXPECT_FLOAT_EQ(maker->capsule->radius, 0.25f);
    // The capsule's axis (its y) lies along the line.
    EXPECT_NEAR(std::fabs(engine::Vector3::Dot(t->up(), {0, 0, 1})), 1, 1e-4);
    EXPECT_EQ(maker->line->GetPosition(0), (engine::Vector3{0, 1, 0}));
    EXPECT_EQ(maker->line->GetPosition(1), (engine::Vector3{0, 1, 10}));
    // The line's width and the capsule's radius come from separate fields, so one can be changed
    // without the other.
    EXPECT_FLOAT_EQ(maker->line->widthMultiplier, 0.3f);

    // The line follows its points every frame; the capsule stays.
    maker->target->set_position({4, 0, 10});
    Frame();
    EXPECT_EQ(maker->line->GetPosition(1), (engine::Vector3{4, 1, 10}));
    EXPECT_NEAR(t->position().z, 5, 1e-4);
    // The points are now about 10.8 apart. A height that is still 10 shows that the capsule was
    // not fitted again.
    EXPECT_FLOAT_EQ(maker->capsule->height, 10);

    maker->target = nullptr;  // a missing end is skipped
    Frame();
    // Called directly with the target missing: the method has to check its points itself and
    // cannot rely on the per-frame update to do so.
    maker->CreateCollider();
}

TEST_F(RaceEffectsTest, AnimationBehaviourPlaysItsStateFromItsStart) {
    auto controller = engine::ScriptableObject::CreateInstance<engine::AnimatorController>();
    // Idle is listed first and Spin second, so finding Spin as the current state shows that the
    // starter chose it.
    controller->states = {{"Idle", 1, true, 1, {}}, {"Spin", 2, true, 1, {}}};
    GameObject* go = GameObject::Create("Spinner");
    // Enabling is what starts the animation, so the state, start point and speed must be set while
    // the object is still off.
    go->SetActive(false);
    auto* animator = go->AddComponent<engine::Animator>();
    animator->set_runtimeAnimatorController(controller.get());
    auto* starter = go->AddComponent<Quorim::AnimationBehaviour>();
    starter->OnValidate();
    EXPECT_EQ(starter->_animator, animator);
    // The hash is made from the full path, layer name included. IsName below also accepts the
    // state's short name.
    starter->_fullPathHash = engine::Animator::StringToHash("Base Layer.Spin");
    starter->_startAt = 0.25f;
    starter->_speed = 2;
    go->SetActive(true);
    // Read without a frame in between, so time has not moved on and the normalized time is still
    // exactly the chosen start, a quarter of the way through.
    const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Spin"));
    EXPECT_NEAR(info.normalizedTime, 0.25f, 1e-4);
    EXPECT_FLOAT_EQ(animator->speed, 2);

    // Without an animator nothing plays.
    GameObject::Create("Bare")->AddComponent<Quorim::AnimationBehaviour>();
}

}  // namespace
}  // namespace gametests
