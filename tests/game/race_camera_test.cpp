// The race camera (follow, dead zone, field of view, zip line, win shot, shadows) and the
// background switch (index mapping, colours, the two-second transition).
#include <cmath>

#include "game/race/camera/background_controller.h"
#include "game/race/camera/camera_controller.h"
#include "game/race/controller/player_controller.h"
#include "game/race/effects/color_palette.h"
#include "game/race/track/pattern_behaviour.h"
#include "game_fixture.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/camera.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/rendering/light.h"
#include "platform/engine/rendering/material.h"
#include "platform/engine/rendering/render_settings.h"
#include "platform/engine/rendering/renderer.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/selectable.h"
#include "services/main_thread/main_thread_executor.h"

namespace gametests {
namespace {

using engine::Quaternion;
using engine::Vector3;
using Quorim::BackgroundController;
using Quorim::CameraController;
using Quorim::ColorPalette;

// Builds a camera rig by hand: the controller and the win animator sit on the rig, the lens is its
// child, and the light and the runner's body stand apart. Tests place the runner and call the
// physics steps directly, so a result depends on a known number of steps rather than on frame
// timing.
class RaceCameraTest : public GameTest {
protected:
    RaceCameraTest() {
        // Registered as a service before the controller is set up; RaceCameraBareTest covers the
        // same delayed shadow change without it.
        auto* executor = engine::GameObject::Create("MainThreadExecutor")->AddComponent<Quorim::MainThreadExecutor>();
        testsupport::RegisterComponentService(executor);
        engine::GameObject* rigGo = engine::GameObject::Create("Rig");
        camera = rigGo->AddComponent<CameraController>();
        lens = engine::GameObject::Create("Camera", rigGo->transform())->AddComponent<engine::Camera>();
        light = engine::GameObject::Create("Light")->AddComponent<engine::Light>();
        body = engine::GameObject::Create("Runner")->AddComponent<engine::Rigidbody>();
        // Kinematic, so physics does not move the runner and it stays where Place() puts it.
        body->isKinematic = true;
        winAnimator = rigGo->AddComponent<engine::Animator>();
        camera->_mainCamera = lens;
        camera->_directionalLight = light;
        camera->_targetRigidBody = body;
        camera->_animator = winAnimator;
        rig = rigGo->transform();
        // Comes after the references above are assigned, so that Init() finds them.
        camera->Init();
    }

    // Moves both ends of the follow, so a case does not inherit the rig position the previous one
    // reached. The body's velocity is left as it is.
    void Place(Vector3 runner, Vector3 rigAt = {}) {
        body->transform()->set_position(runner);
        rig->set_position(rigAt);
    }

    CameraController* camera = nullptr;
    engine::Camera* lens = nullptr;
    engine::Light* light = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::Animator* winAnimator = nullptr;
    engine::Transform* rig = nullptr;
};

TEST_F(RaceCameraTest, SidewaysDeadZoneIsFiveInARaceAndATenthInTheMenu) {
    struct Case {
        bool race;
        float runnerX;
        float rigX;  // after one step (follow factor 5 x 0.02 = 0.1)
    };
    // Only the part beyond the dead zone is followed. In a race, x = 7 gives (7 - 5) x 0.1 = 0.2;
    // in the menu, x = 4 gives (4 - 0.1) x 0.1 = 0.39. Inside the zone, as at 4.9, the rig does
    // not move sideways.
    const std::vector<Case> cases = {
        {true, 4.9f, 0},    {true, -4.9f, 0},    {true, 7, 0.2f},   {true, -7, -0.2f},
        {false, 0.05f, 0},  {false, 4, 0.39f},   {false, -4, -0.39f},
    };
    EXPECT_EQ(CameraController::Instance(), camera);
    for (const Case& c : cases) {
        SCOPED_TRACE("race " + std::to_string(c.race) + " runner x " + std::to_string(c.runnerX));
        if (c.race) camera->Play();
        else camera->Reset();
        EXPECT_FLOAT_EQ(camera->GetCurrentDeadZone(), c.race ? 5.0f : 0.1f);
        Place({c.runnerX, 2, 30});
        camera->CameraPhysicsStep();
        EXPECT_NEAR(rig->position().x, c.rigX, 1e-5);
        // Height and depth have no dead zone: 2 x 0.1 = 0.2 here and 30 x 0.1 = 3 below, the same
        // in both modes.
        EXPECT_NEAR(rig->position().y, 0.2, 1e-5);
        EXPECT_NEAR(rig->position().z, 3, 1e-5);
    }
}

TEST_F(RaceCameraTest, FieldOfViewWidensWithForwardSpeed) {
    struct Case {
        float speed;
        float goal;
    };
    // The goals fit 60 + (speed - 10), held between 60 and 90: speed 20 gives 70, 35 gives 85, and
    // 100 stops at 90.
    for (const Case& c : std::vector<Case>{{0, 60}, {10, 60}, {20, 70}, {35, 85}, {100, 90}}) {
        SCOPED_TRACE("speed " + std::to_string(c.speed));
        camera->Play();
        // Play() has to put the angle back to 60 itself, since the previous case left it at its
        // own goal.
        EXPECT_FLOAT_EQ(lens->fieldOfView, 60);
        body->velocity = {0, 0, c.speed};
        Place({});
        camera->CameraPhysicsStep();
        // One step moves 0.02 of the way (dezoom speed 1 x the unscaled step).
        EXPECT_NEAR(lens->fieldOfView, 60 + 0.02 * (c.goal - 60), 1e-4);
        // Each step leaves 0.98 of the gap, so after 2000 steps even the widest one, 30 degrees,
        // is far below the tolerance.
        for (int i = 0; i < 2000; ++i) camera->CameraPhysicsStep();
        EXPECT_NEAR(lens->fieldOfView, c.goal, 1e-2);
    }
}

TEST_F(RaceCameraTest, ZipLineTurnsTheRigTowardItsEndAndLowersIt) {
    camera->Play();
    rig->set_position({0, 0, 0});
    engine::Transform* end = engine::GameObject::Create("LineEnd")->transform();
    end->set_position({10, 0, 0});
    // The direction runs from the rig to the line's end, here along +x, so the expected rotation
    // is that of (1, 0, 0).
    camera->SetTyrolienneToLookAt(end);
    const Quaternion look = camera->GetQuaternionToLookAt();
    EXPECT_NEAR(Quaternion::Angle(look, Quaternion::LookRotation({1, 0, 0})), 0, 1e-3);

    camera->SetOnTyrolienne(true);
    Place({0, 0, 0});
    // 3000 steps of 0.02 s make a minute, enough for the gradual turn, zoom and drop to settle.
    // The runner stays at the origin, so the height of -1 is the lowering by the line itself, and
    // the field of view narrows from 60 to 50.
    for (int i = 0; i < 3000; ++i) camera->CameraPhysicsStep();
    EXPECT_NEAR(Quaternion::Angle(rig->rotation(), look), 0, 0.5);
    EXPECT_NEAR(lens->fieldOfView, 50, 1e-2);
    EXPECT_NEAR(rig->position().y, -1, 1e-3);

    // Off the line the rig turns back to its rest rotation.
    camera->SetOnTyrolienne(false);
    for (int i = 0; i < 3000; ++i) camera->CameraPhysicsStep();
    EXPECT_NEAR(Quaternion::Angle(rig->rotation(), camera->_initQuaternion), 0, 0.5);

    // A target on the rig gives the identity rotation.
    end->set_position(rig->position());
    camera->SetTyrolienneToLookAt(end);
    // Rig and end coincide, so the direction is a zero vector, from which no look rotation can be
    // built; the identity stands in for it.
    EXPECT_EQ(camera->GetQuaternionToLookAt(), Quaternion::identity());
    camera->SetTyrolienneToLookAt(nullptr);  // ignored
}

TEST_F(RaceCameraTest, WinShotClosesInFasterTheLongerTheApplicationRan) {
    struct Case {
        double uptime;
        float approach;  // share of the distance covered in one step
        float fovShare;
    };
    // The shares grow linearly with uptime and stop at 1: the approach as uptime / 220, the field
    // of view as uptime / 2000. So 110 s gives 0.5 and 0.055, and 220 s gives 1 and 0.11. At
    // uptime 0 nothing moves.
    for (const Case& c : std::vector<Case>{{0, 0, 0}, {110, 0.5f, 0.055f}, {220, 1, 0.11f}, {5000, 1, 1}}) {
        SCOPED_TRACE("uptime " + std::to_string(c.uptime));
        // Lens and rig go back to the same start for each case, because the step changes both.
        lens->fieldOfView = 60;
        Place({2, 5, 50}, {0, 0, 40});
        // Written by hand with no frame run before the step, so the step reads exactly this
        // uptime.
        world().time().fixedUnscaledTime = c.uptime;
        camera->CameraWinPhysicsStep();
        // The goal lies 0.4 to the side of the runner and 3 below it, at the same depth. From (0,
        // 0, 40), a share of 0.5 brings the rig to (0.8, 1, 45).
        const Vector3 goal{2 - 0.4f, 5 - 3, 50};
        EXPECT_NEAR(rig->position().x, goal.x * c.approach, 1e-4);
        EXPECT_NEAR(rig->position().y, goal.y * c.approach, 1e-4);
        EXPECT_NEAR(rig->position().z, 40 + 10 * c.approach, 1e-4);
        // The angle heads for 35, which is 25 below the start; at 220 s one step reaches 60 - 25 x
        // 0.11 = 57.25.
        EXPECT_NEAR(lens->fieldOfView, 60 - 25 * c.fovShare, 1e-3);
    }
}

TEST_F(RaceCameraTest, WinRoutineCountsThreeSecondsOfPhysicsStepsAndResetStopsIt) {
    camera->Reset();
    EXPECT_FALSE(winAnimator->enabled());
    camera->CameraWin();
    EXPECT_TRUE(winAnimator->enabled());
    EXPECT_TRUE(camera->IsWinRoutineRunning());
    // 0.02 s counted per frame: 150 frames make 3 s, whatever the frames' length.
    Frames(148, 0.1);
    EXPECT_TRUE(camera->IsWinRoutineRunning());
    // 151 frames in all, just past the 150 needed. The 148 before were 14.8 s of real time at 0.1
    // s each, so a routine that summed frame lengths would have ended long before.
    Frames(3, 0.1);
    EXPECT_FALSE(camera->IsWinRoutineRunning());

    camera->CameraWin();
    Frames(10);
    // Called in mid-routine, after 10 of the 150 frames: the routine, the animator and the zoom
    // must all be put back at once, with no frame run in between.
    camera->Reset();
    EXPECT_FALSE(camera->IsWinRoutineRunning());
    EXPECT_FALSE(winAnimator->enabled());
    EXPECT_FLOAT_EQ(lens->fieldOfView, 60);
}

TEST_F(RaceCameraTest, ShadowsFollowTheFrameRate) {
    struct Case {
        float fps;
        bool shadows;
    };
    // The limit lies between 25.9 and 26, and 26 itself has shadows. A rate of 0 counts as slow.
    for (const Case& c : std::vector<Case>{{25.9f, false}, {26, true}, {25, false}, {60, true}, {0, false}})
        EXPECT_EQ(CameraController::ShadowsForFps(c.fps), c.shadows) << c.fps;

    // Without a game controller the frame rate counts as 60.
    camera->EnableShadow();
    EXPECT_EQ(light->shadows, engine::LightShadows::Hard);
    camera->EnableShopCamera();
    EXPECT_EQ(light->shadows, engine::LightShadows::None);
    // Shadows are switched on again first; otherwise the chest room check would pass on what the
    // shop camera left behind.
    camera->EnableShadow();
    camera->EnableChestRoomCamera();
    EXPECT_EQ(light->shadows, engine::LightShadows::None);

    // Closing the cameras brings the shadows back half a second later.
    camera->CloseAllCamera();
    Frames(20);  // 0.33 s
    EXPECT_EQ(light->shadows, engine::LightShadows::None);
    // 40 frames in all make 0.67 s, past the half second; the 0.33 s checked before was still
    // short of it.
    Frames(20);
    EXPECT_EQ(light->shadows, engine::LightShadows::Hard);

    // Switching the camera off is seen here through its far plane, which shrinks to 5, and
    // switching it on restores 560.
    camera->EnableCamera(false);
    EXPECT_FLOAT_EQ(lens->farClipPlane, 5);
    camera->EnableCamera(true);
    EXPECT_FLOAT_EQ(lens->farClipPlane, 560);
}

// Goes through the calls on a controller with no lens, light, body or animator assigned. Each must
// return without touching them.
TEST_F(RaceCameraTest, MissingReferencesAreSkipped) {
    engine::GameObject* bare = engine::GameObject::Create("BareRig");
    auto* c = bare->AddComponent<CameraController>();
    c->Init();
    c->Play();
    c->CameraPhysicsStep();
    c->CameraWin();
    c->CameraWinPhysicsStep();
    c->EnableCamera(true);
    c->Reset();
    // Frames run after Reset() so that work the calls may have left for later also meets the
    // missing references.
    Frames(40);
    // With no body to follow, the rig has not left the origin.
    EXPECT_EQ(bare->transform()->position(), Vector3{});
}

// Uses the plain bench, whose constructor resets the services and registers no executor, unlike
// RaceCameraTest.
class RaceCameraBareTest : public GameTest {};

TEST_F(RaceCameraBareTest, ShadowsComeBackWithoutTheExecutorService) {
    engine::GameObject* rigGo = engine::GameObject::Create("Rig");
    auto* c = rigGo->AddComponent<CameraController>();
    auto* sun = engine::GameObject::Create("Light")->AddComponent<engine::Light>();
    c->_directionalLight = sun;
    c->Init();
    c->EnableShopCamera();
    c->CloseAllCamera();
    // The same timing as with the executor: still dark at 0.33 s, lit by 0.67 s.
    Frames(20);
    EXPECT_EQ(sun->shadows, engine::LightShadows::None);
    Frames(20);
    EXPECT_EQ(sun->shadows, engine::LightShadows::Hard);
    // Doing without the service is a normal path, so it must not log an error.
    EXPECT_EQ(log_.Count(engine::LogType::Error), 0u);
}

// ---- Background ----

std::shared_ptr<ColorPalette> Palette(float shade, const std::string& town) {
    auto p = engine::ScriptableObject::CreateInstance<ColorPalette>();
    p->TownName = town;
    // Each colour fills a different set of channels, so a value sent to the wrong material
    // property or taken from the wrong field does not compare equal. The shade tells the palettes
    // apart.
    p->FogColor = {shade, 0, 0, 1};
    p->VerticalFogColor = {0, shade, 0, 1};
    p->SkyboxTopColor = {0, 0, shade, 1};
    p->SkyboxBotColor = {shade, shade, 0, 1};
    p->BuildingColor = {0, shade, shade, 1};
    p->SkyboxIntensity = 1 + shade;
    p->SkyboxExponent = 2 + shade;
    return p;
}

// Render settings are static and outlive a test, so they are reset on both sides to keep fog
// colours from leaking between tests.
class RaceBackgroundTest : public GameTest {
protected:
    RaceBackgroundTest() { engine::RenderSettings::Reset(); }
    ~RaceBackgroundTest() override { engine::RenderSettings::Reset(); }

    // Fills the parallel lists so that index i names the same city in each: palette, back object,
    // front object and their animators. Shades run from 0.1 for index 0 to 0.6 for index 5. A
    // count of 0 leaves the lists empty but still wires the parents, materials and button. The
    // members fogRenderer and button point to the latest controller made.
    BackgroundController* Make(int count) {
        engine::GameObject* go = engine::GameObject::Create("Background");
        auto* bg = go->AddComponent<BackgroundController>();
        for (int i = 0; i < count; ++i) {
            bg->_colorPalettes.push_back(Palette(0.1f * static_cast<float>(i + 1), "Town" + std::to_string(i)));
            bg->_backgrounds.push_back(engine::GameObject::Create("Bg" + std::to_string(i), go->transform()));
            bg->_frontBackgrounds.push_back(engine::GameObject::Create("Front" + std::to_string(i), go->transform()));
            bg->_bgAnimators.push_back(bg->_backgrounds.back()->AddComponent<engine::Animator>());
            bg->_bgFrontAnimators.push_back(bg->_frontBackgrounds.back()->AddComponent<engine::Animator>());
        }
        bg->_normalParent = engine::GameObject::Create("Normal", go->transform());
        bg->_dailyParent = engine::GameObject::Create("Daily", go->transform());
        fogRenderer = engine::GameObject::Create("Fog", go->transform())->AddComponent<engine::MeshRenderer>();
        fogRenderer->set_sharedMaterial(engine::Material::Create("VerticalFog"));
        bg->_verticalFogRenderer = fogRenderer;
        bg->_skyboxMaterial = engine::Material::Create("Sky");
        bg->_buildingMaterial = engine::Material::Create("Buildings");
        button = engine::GameObject::Create("DailyButton", go->transform())->AddComponent<engine::Button>();
        bg->_dailyRaceButton = button;
        // Called once the lists and references are filled; with backgrounds present, index 0 is
        // the one showing afterwards.
        bg->Init();
        return bg;
    }
    // Gives the index of the back object that is on, or -1 when none is. It also fails the test if
    // two are on or if the front object of the same index is off.
    static int ActiveIndex(const BackgroundController& bg) {
        int found = -1;
        for (size_t i = 0; i < bg._backgrounds.size(); ++i)
            if (bg._backgrounds[i]->activeSelf()) {
                EXPECT_EQ(found, -1) << "two backgrounds on";
                EXPECT_TRUE(bg._frontBackgrounds[i]->activeSelf());
                found = static_cast<int>(i);
            }
        return found;
    }

    engine::MeshRenderer* fogRenderer = nullptr;
    engine::Button* button = nullptr;
};

TEST(RaceBackgroundIndexTest, TransitionArgumentsMapToBackgrounds) {
    struct Case {
        int index, count, expected;
    };
    // Index 0 and below give 0, the classic background. Higher ones cycle through 1 to count - 1
    // and skip 0: with 6 backgrounds, 11 gives (11 - 1) % 5 + 1 = 1 and 12 gives 2. With one
    // background or none the answer is 0, which also avoids a modulo by zero.
    const std::vector<Case> cases = {
        {1, 6, 1}, {5, 6, 5}, {6, 6, 1}, {0, 6, 0}, {2, 6, 2}, {11, 6, 1}, {12, 6, 2},
        {-3, 6, 0}, {4, 2, 1}, {0, 2, 0}, {3, 1, 0}, {0, 1, 0}, {2, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BackgroundController::TargetIndex(c.index, c.count), c.expected) << c.index << " of " << c.count;
}

TEST_F(RaceBackgroundTest, SetBackgroundAppliesThePaletteAndItsObjects) {
    BackgroundController* bg = Make(6);
    EXPECT_EQ(ActiveIndex(*bg), 0);
    // Takes effect at once: the checks below run without a frame in between, unlike a change
    // through ChangeOnBackGroundIndex().
    bg->SetBackground(3);
    EXPECT_EQ(ActiveIndex(*bg), 3);
    EXPECT_EQ(bg->GetCurrentBackground(), bg->_colorPalettes[3].get());
    const ColorPalette& p = *bg->_colorPalettes[3];
    EXPECT_EQ(engine::RenderSettings::fogColor(), p.FogColor);
    EXPECT_EQ(fogRenderer->sharedMaterial()->GetColor("_Color"), p.VerticalFogColor);
    EXPECT_EQ(bg->_skyboxMaterial->GetColor("_Color2"), p.SkyboxTopColor);
    EXPECT_EQ(bg->_skyboxMaterial->GetColor("_Color1"), p.SkyboxBotColor);
    EXPECT_FLOAT_EQ(bg->_skyboxMaterial->GetFloat("_Intensity"), p.SkyboxIntensity);
    EXPECT_FLOAT_EQ(bg->_skyboxMaterial->GetFloat("_Exponent"), p.SkyboxExponent);
    EXPECT_EQ(bg->_buildingMaterial->GetColor("_EmissionColor"), p.BuildingColor);

    // Quitting puts the classic colours back on the shared materials.
    world().Quit();
    // Tells the two palettes apart by their blue channel: 0.4 for index 3, which was showing,
    // against 0.1 for index 0.
    EXPECT_EQ(bg->_skyboxMaterial->GetColor("_Color2"), bg->_colorPalettes[0]->SkyboxTopColor);

    const bool fog = engine::RenderSettings::fog();
    bg->DisableFog();
    // Checks that the flag changed from what it was, whichever value that had.
    EXPECT_NE(engine::RenderSettings::fog(), fog);
}

TEST_F(RaceBackgroundTest, SkipCyclesThroughTheCities) {
    BackgroundController* bg = Make(6);
    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) {
        bg->SkipBackground();
        seen.push_back(bg->GetCurrentIndex());
    }
    // The sixth skip goes from 5 to 1, not to 0: the classic background is where the cycle starts
    // but not part of it.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 1}));
    EXPECT_EQ(ActiveIndex(*bg), 1);
}

TEST_F(RaceBackgroundTest, OneOrNoBackgroundStaysOnTheFirst) {
    for (int count : {1, 0}) {
        SCOPED_TRACE(count);
        BackgroundController* bg = Make(count);
        bg->SkipBackground();
        EXPECT_EQ(bg->GetCurrentIndex(), 0);
        bg->ChangeOnBackGroundIndex(3);
        // 2.5 s, longer than a whole transition, so a change begun by mistake would have reached
        // its end and shown in the index.
        Frames(150);
        EXPECT_FALSE(bg->IsTransitionRunning());
        EXPECT_EQ(bg->GetCurrentIndex(), 0);
        // With no backgrounds there is nothing to switch on, hence -1.
        EXPECT_EQ(ActiveIndex(*bg), count == 1 ? 0 : -1);
        // The button is locked during a transition, so a refused change must not leave it locked.
        EXPECT_TRUE(button->interactable);
    }
}

TEST_F(RaceBackgroundTest, TransitionSwapsAtHalfASecondAndEndsAfterTwo) {
    BackgroundController* bg = Make(6);
    // The parents are given the classic mode's state by hand, so that the swap has to flip both.
    bg->_normalParent->SetActive(true);
    bg->_dailyParent->SetActive(false);
    const engine::Color startFog = engine::RenderSettings::fogColor();
    bg->ChangeOnBackGroundIndex(5);  // the daily race of index 4
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(ActiveIndex(*bg), -1);  // the current background is off at once
    // The front object of the city being left stays on until the swap, although its back object is
    // already off.
    EXPECT_TRUE(bg->_frontBackgrounds[0]->activeSelf());

    Frames(27);  // 0.45 s
    EXPECT_TRUE(bg->_frontBackgrounds[0]->activeSelf());
    EXPECT_TRUE(bg->_normalParent->activeSelf());
    // The red channel goes from 0.1 in palette 0 toward 0.6 in palette 5.
    EXPECT_GT(engine::RenderSettings::fogColor().r, startFog.r);  // blending toward the new fog

    Frames(6);  // 0.55 s
    EXPECT_EQ(ActiveIndex(*bg), 5);
    EXPECT_FALSE(bg->_frontBackgrounds[0]->activeSelf());
    EXPECT_FALSE(bg->_normalParent->activeSelf());
    EXPECT_TRUE(bg->_dailyParent->activeSelf());
    // Between the swap and the end the two getters differ: the index still names the city left,
    // while the palette is already the new one. Code that needs the finished state should wait for
    // the transition to end.
    EXPECT_EQ(bg->GetCurrentIndex(), 0);
    EXPECT_EQ(bg->GetCurrentBackground(), bg->_colorPalettes[5].get());

    Frames(84);  // 1.95 s
    EXPECT_TRUE(bg->IsTransitionRunning());
    EXPECT_FALSE(button->interactable);
    Frames(6);  // 2.05 s
    EXPECT_FALSE(bg->IsTransitionRunning());
    EXPECT_EQ(bg->GetCurrentIndex(), 5);
    // The index and the button change together at the end, so a tap cannot start a second change
    // halfway through the first.
    EXPECT_TRUE(button->interactable);

    // Back to the classic race.
    bg->ChangeOnBackGroundIndex(0);
    // 130 frames make 2.17 s, enough for the whole transition back.
    Frames(130);
    EXPECT_EQ(bg->GetCurrentIndex(), 0);
    EXPECT_EQ(ActiveIndex(*bg), 0);
    EXPECT_TRUE(bg->_normalParent->activeSelf());
    EXPECT_FALSE(bg->_dailyParent->activeSelf());
}

// An "Idle" state and a "Close" state that the trigger "Close" reaches from any state.
std::shared_ptr<engine::AnimatorController> CloseController() {
    auto c = engine::ScriptableObject::CreateInstance<engine::AnimatorController>();
    c->defaultState = "Idle";
    c->states = {{"Idle", 1, true, 1, {}}, {"Close", 0.5f, false, 1, {}}};
    engine::AnimatorControllerParameter close;
    close.name = "Close";
    close.type = engine::AnimatorControllerParameterType::Trigger;
    c->parameters = {close};
    engine::AnimatorStateTransition toClose;
    toClose.to = "Close";
    toClose.conditions = {{engine::AnimatorConditionMode::If, "Close", 0}};
    c->transitions = {toClose};
    return c;
}

bool InState(const engine::Animator* a, const char* state) { return a->GetCurrentAnimatorStateInfo().IsName(state); }

TEST_F(RaceBackgroundTest, TransitionClosesTheModeLeftAndMovesTheChasedOpponents) {
    BackgroundController* bg = Make(6);
    // Kept in a local for the whole test, because the animators are given a plain pointer to it.
    auto controller = CloseController();
    for (auto* list : {&bg->_bgAnimators, &bg->_bgFrontAnimators})
        for (engine::Animator* a : *list) a->set_runtimeAnimatorController(controller.get());
    auto* normal = engine::GameObject::Create("NormalAnimator")->AddComponent<engine::Animator>();
    auto* daily = engine::GameObject::Create("DailyAnimator")->AddComponent<engine::Animator>();
    normal->set_runtimeAnimatorController(controller.get());
    daily->set_runtimeAnimatorController(controller.get());
    // Starts disabled so that the check after the change shows the transition switching it on.
    normal->set_enabled(false);
    bg->_normalAnimator = normal;
    bg->_dailyAnimator = daily;
    // The runners: the chased opponents' object and the daily race's section with two starts.
    auto* players = engine::GameObject::Create("Players")->AddComponent<Quorim::PlayerController>();
    engine::GameObject* chase = engine::GameObject::Create("ChasedEnemies");
    // A position other than zero, so that the zero local position checked after the swap proves
    // the object was moved.
    chase->transform()->set_position({3, 4, 5});
    players->_chasedEnemiesGo = chase;
    auto* section = engine::GameObject::Create("DailySection")->AddComponent<Quorim::PatternBehaviour>();
    section->_playersSpawnPosition = {engine::GameObject::Create("S0")->transform(),
                                      engine::GameObject::Create("S1")->transform()};
    // The two starts of this section are what GetChaseSpawns() returns once the daily race is
    // entered; until then the list is empty.
    players->SetDailyPattern(section);
    bg->_playerController = players;
    Frame();

    bg->ChangeOnBackGroundIndex(2);
    Frame();
    EXPECT_TRUE(normal->enabled());
    EXPECT_TRUE(InState(normal, "Close"));  // the classic mode is left
    EXPECT_TRUE(InState(daily, "Idle"));
    EXPECT_TRUE(InState(bg->_bgFrontAnimators[0], "Close"));
    // The trigger reaches the city being left, index 0, and not the one coming in.
    EXPECT_TRUE(InState(bg->_bgFrontAnimators[2], "Idle"));
    // The opponents' object first hangs under the mode being left, so it moves with that mode's
    // closing animation, and passes to the entered mode at the swap.
    EXPECT_EQ(chase->transform()->parent(), normal->transform());
    EXPECT_TRUE(players->GetChaseSpawns().empty());

    Frames(33);  // past 0.5 s: the daily race is entered and the runners placed on its section
    EXPECT_EQ(chase->transform()->parent(), daily->transform());
    EXPECT_EQ(chase->transform()->localPosition(), Vector3{});
    EXPECT_EQ(players->GetChaseSpawns().size(), 2u);
    // 1 + 33 + 90 = 124 frames, or 2.07 s, so the first transition is over and the way back starts
    // from a settled index 2.
    Frames(90);
    ASSERT_EQ(bg->GetCurrentIndex(), 2);

    bg->ChangeOnBackGroundIndex(0);
    Frame();
    EXPECT_TRUE(InState(daily, "Close"));  // the daily mode is left
    EXPECT_TRUE(InState(bg->_bgFrontAnimators[2], "Close"));
    EXPECT_EQ(chase->transform()->parent(), daily->transform());
    Frames(33);
    EXPECT_EQ(chase->transform()->parent(), normal->transform());
    EXPECT_EQ(chase->transform()->localPosition(), Vector3{});
    EXPECT_TRUE(players->GetChaseSpawns().empty());  // placed on the classic track (none here)
}

TEST_F(RaceBackgroundTest, PalettesOfTheGameLoad) {
    const std::string previousRoot = engine::Resources::Root();
    // A relative path, so the test has to run from a folder that contains "resources".
    engine::Resources::SetRoot("resources");
    for (const std::string town : {"Classic", "NewYork", "Paris", "Tokyo", "Rio", "Shanghai"}) {
        auto* p = engine::Resources::Load<ColorPalette>("Game/Palettes/" + town);
        ASSERT_NE(p, nullptr) << engine::Resources::LastError();
        // The town name doubles as the asset's file name, so a palette saved under another city's
        // name is caught.
        EXPECT_EQ(p->TownName, town);
        EXPECT_GT(p->SkyboxIntensity, 0);
    }
    for (const std::string name : {"Menu", "EndPanel", "DailyEndPanel", "CameraWin", "Background", "EndgameKey"})
        EXPECT_NE(engine::Resources::Load<engine::AnimatorController>("Game/Animations/" + name), nullptr)
            << name << ": " << engine::Resources::LastError();
    // Unloads before the root goes back, so assets loaded from this folder do not stay behind for
    // later tests. The pointers from Load() are not used after this.
    engine::Resources::UnloadAll();
    engine::Resources::SetRoot(previousRoot);

    // Built directly rather than loaded, so these are the type's own starting values and not those
    // of a file.
    const ColorPalette defaults;
    EXPECT_EQ(defaults.TownName, "Tokyo");
    EXPECT_FLOAT_EQ(defaults.SkyboxIntensity, 1.414f);
    EXPECT_FLOAT_EQ(defaults.SkyboxExponent, 1.5f);
}

}  // namespace
}  // namespace gametests
