// The runners: locomotion on tiny tracks built in code, boosts, zip lines, glass, respawn,
// steering, the slow-motion finish, the AI's drift, wall let-go, rubber band and labels, the
// skins, and the data files (runner, skin and section templates; every section is runnable).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/race/runner/skin_references.h"
#include "game/race/track/pattern_behaviour.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/rendering/particle_system.h"
#include "platform/engine/resources.h"
#include "platform/engine/screen.h"
#include "platform/engine/ui/text.h"
#include "race_track_fixture.h"

namespace racetests {
namespace {

using Quorim::BoostType;
using Quorim::EnemyBehaviour;
using Quorim::PlayerBehaviour;
using Quorim::PlayerState;

// --- locomotion ---

TEST_F(RaceTrackTest, RunsForwardAtTheInitialSpeed) {
    // The floor's top is at y = 0, so a runner whose centre rests 0.5 above it starts in contact
    // and has nothing to fall before the run begins.
    Floor(-2, 200);
    auto* runner = Runner({0, 0.5f, 0});
    EXPECT_EQ(runner->GetState(), PlayerState::STANBY);
    // These frames pass before Play, so physics steps run while the runner is in STANBY. If it
    // took its forward speed in that state, z would already have moved here.
    Frames(5);
    EXPECT_NEAR(runner->GetZPosition(), 0, 1e-4);  // waits until Play
    runner->Play();
    EXPECT_EQ(runner->GetState(), PlayerState::RUNNING);
    Frames(120);  // 2 s
    EXPECT_EQ(runner->GetState(), PlayerState::RUNNING);
    // The speed held by the runner and the velocity of its body are checked apart: the first is
    // the exact target, the second has been through the step's drag. A drag of 0.1 over a 0.02 s
    // step takes about 0.008 off 4, which is why the next tolerance is 0.01.
    EXPECT_NEAR(runner->GetCurrentSpeed(), 4, 1e-6);
    EXPECT_NEAR(runner->GetRigidbody()->velocity.z, 4, 0.01);  // read after the step's drag
    // 120 frames at 60 a second are 2 s, and 2 * 4 = 8 units. One physics step covers 0.08 units,
    // so the tolerance allows about three steps of difference between frames and physics.
    EXPECT_NEAR(runner->GetZPosition(), 8, 0.25);
    EXPECT_NEAR(runner->GetRigidbody()->position().y, 0.5f, 0.05);
    EXPECT_NEAR(runner->GetRigidbody()->position().x, 0, 1e-5);
    // No wall within one unit: the sideways bounds are the initial ones.
    EXPECT_FLOAT_EQ(runner->GetXMax(), 10);
    EXPECT_FLOAT_EQ(runner->GetXMin(), -10);
}

// The floors leave a gap from z = 20 to 23. The runner gets no input: it has to notice the missing
// floor, jump, and record the second floor as its last platform when it lands.
TEST_F(RaceTrackTest, JumpsAGapAndLandsOnTheNextFloor) {
    Floor(-2, 20);
    GameObject* far = Floor(23, 80);
    auto* runner = Runner({0, 0.5f, 0});
    runner->Play();
    // JUMPING lasts only part of the run, so every frame's state is collected. Looking at the
    // state after the loop would only show the RUNNING that follows the landing.
    std::set<PlayerState> seen;
    // It starts above any height the test expects, so the first sample replaces it.
    float lowest = 10;
    // The last argument caps the wait: 60 * 20 frames are 20 s. The loop can therefore end without
    // its condition being met, and the position is checked again after it.
    FramesUntil(
        [&] {
            seen.insert(runner->GetState());
            lowest = std::min(lowest, runner->GetRigidbody()->position().y);
            return runner->GetZPosition() > 30;
        },
        60 * 20);
    EXPECT_GT(runner->GetZPosition(), 30);
    EXPECT_TRUE(seen.count(PlayerState::JUMPING));
    EXPECT_EQ(runner->GetState(), PlayerState::RUNNING);
    EXPECT_GT(lowest, 0.3f);  // never dropped into the gap
    EXPECT_EQ(runner->GetLastPlatform(), far->transform());
}

TEST_F(RaceTrackTest, ClimbsAWallPausesOnTopThenRunsOnIt) {
    // The floor runs on under the wall box, so going up is the only way past z = 20. A runner that
    // failed to climb would be held at the face and never reach z = 26.
    Floor(-2, 60);
    GameObject* wall = Box("Wall", {0, 1.5f, 24}, {8, 3, 8});  // faces z = 20, top y = 3
    auto* runner = Runner({0, 0.5f, 0});
    runner->Play();
    // States are added only when they change, so this is the sequence of transitions and not a
    // list of frames. The order checks below depend on that.
    std::vector<PlayerState> states;
    bool stopped = false;
    int stoppedFrames = 0;
    FramesUntil(
        [&] {
            if (states.empty() || states.back() != runner->GetState()) states.push_back(runner->GetState());
            if (runner->IsStopped()) {
                stopped = true;
                ++stoppedFrames;
                // Checked in each stopped frame, so the pause must hold the body still for its
                // whole length and not just at its start.
                EXPECT_NEAR(runner->GetRigidbody()->velocity.SqrMagnitude(), 0, 1e-6);
            }
            return runner->GetZPosition() > 26;
        },
        60 * 20);
    ASSERT_GT(runner->GetZPosition(), 26);
    // Jump toward the wall, climb, pause on the top, run on.
    auto at = [&](PlayerState s) { return std::find(states.begin(), states.end(), s) - states.begin(); };
    // The lambda returns the list's size for a state that never occurred. A missing JUMPING fails
    // here, and a missing CLIMBING fails on the next line, where the index must be inside the
    // list.
    EXPECT_LT(at(PlayerState::JUMPING), at(PlayerState::CLIMBING));
    EXPECT_LT(at(PlayerState::CLIMBING), static_cast<long>(states.size()));
    EXPECT_EQ(states.back(), PlayerState::RUNNING);
    EXPECT_TRUE(stopped);
    // 0.07 s counted in 0.01 s real-time waits of at least one frame each: eight frames.
    EXPECT_GE(stoppedFrames, 7);
    EXPECT_LE(stoppedFrames, 9);
    // The wall's top at 3 plus the 0.5 from the runner's centre to its feet gives 3.5.
    EXPECT_NEAR(runner->GetRigidbody()->position().y, 3.5f, 0.1);
    EXPECT_EQ(runner->GetLastPlatform(), wall->transform());
    // Neither the climb nor the pause may cost speed: the runner leaves the wall with the 4 it
    // arrived with.
    EXPECT_NEAR(runner->GetCurrentSpeed(), 4, 1e-6);
}

// One physics step casts several rays. Here the wall ray and the obstacle ray both hit in the very
// first step, and the state change caused by the first must not skip the second.
TEST_F(RaceTrackTest, AJumpTowardAWallKeepsTheRestOfTheStepsRays) {
    Floor(-2, 60);
    Box("Wall", {0, 3, 10.4f}, {8, 6, 8});  // face 6.4 ahead
    // The hurdle is a trigger 5.05 to 5.35 ahead, nearer than the wall's face at 6.4, so both are
    // in reach from z = 0 without the runner moving.
    GameObject* hurdle = Box("Hurdle", {0, 0.3f, 5.2f}, {6, 0.6f, 0.3f}, Layers::JumpOver, true);
    auto* runner = Runner({0, 0.5f, 0});
    runner->Play();
    int steps = 0;
    PlayerState state{};
    float speed = 0;
    // The values are taken inside the first step only. By the end of the frame, or after a second
    // step, later rays could have changed the state or the speed and hidden what that one step
    // did.
    driver_->afterPhysicsStep = [&] {
        if (steps++ == 0) {
            state = runner->GetState();
            speed = runner->GetCurrentSpeed();
        }
    };
    FramesUntil([&] { return steps > 0; }, 10);
    // The wall ray starts the jump; the obstacle ray of the same step still boosts.
    EXPECT_EQ(state, PlayerState::JUMPING);
    // One boost multiplies the speed by 1.2, so 4 becomes 4.8. A value of 4 would mean the
    // obstacle ray was dropped once the jump started.
    EXPECT_FLOAT_EQ(speed, 4.8f);
    EXPECT_EQ(runner->GetLastBoost(), hurdle);
}

struct WallSide {
    const char* name;
    // The sign multiplies the wall's x, and it also selects which sideways bound is read, so the
    // same body covers both mirrored sides.
    float sign;  // +1: wall on the right
};

class WallRunTest : public RaceTrackTest, public ::testing::WithParamInterface<WallSide> {};

TEST_P(WallRunTest, RunsAlongASideWallOverAGapAndJumpsOff) {
    const float s = GetParam().sign;
    // The floors end at 20 and start again at 31, while the wall covers 19 to 28. It overlaps the
    // first floor by one unit, so it can be caught before the edge, and stops 3 units short of the
    // second, so a jump off it is needed to get across.
    Floor(-2, 20);
    Floor(31, 80);
    GameObject* wall = Box("Wall", {s * 1.1f, 3, 23.5f}, {1, 10, 9});  // inner face at |x| = 0.6, z 19..28
    auto* runner = Runner({0, 0.5f, 0});
    runner->Play();
    std::vector<PlayerState> states;
    float wallX = 0;
    FramesUntil(
        [&] {
            if (states.empty() || states.back() != runner->GetState()) {
                states.push_back(runner->GetState());
                if (runner->GetState() == PlayerState::WALL_RUNNING) {
                    // The bound is read in the frame the wall run starts, because it follows the
                    // walls near the runner and returns to its initial value once none is close.
                    wallX = s > 0 ? runner->GetXMax() : runner->GetXMin();
                    EXPECT_EQ(runner->GetLastPlatform(), wall->transform());
                    // Wall running uses a much higher drag than the ground. The check after the
                    // loop expects 0.1 again, since a drag left at 2 would brake the rest of the
                    // run.
                    EXPECT_FLOAT_EQ(runner->GetRigidbody()->drag, 2);
                }
            }
            return runner->GetZPosition() > 40;
        },
        60 * 20);
    ASSERT_GT(runner->GetZPosition(), 40);
    auto wallRun = std::find(states.begin(), states.end(), PlayerState::WALL_RUNNING);
    // This has to stop the test when no wall run happened, because the following lines step past
    // the iterator, which is undefined at the end of the list.
    ASSERT_NE(wallRun, states.end());
    EXPECT_NEAR(wallX, 0, 1e-4);  // the bound sits 0.6 off the wall
    ASSERT_NE(wallRun + 1, states.end());
    EXPECT_EQ(*(wallRun + 1), PlayerState::JUMPING);  // the wall ends over the gap
    EXPECT_EQ(states.back(), PlayerState::RUNNING);
    EXPECT_FLOAT_EQ(runner->GetRigidbody()->drag, 0.1f);
    EXPECT_GT(runner->GetRigidbody()->position().y, 0.3f);
}

// The name becomes the suffix of the test's name, so it may hold only letters and digits and must
// differ between the cases.
INSTANTIATE_TEST_SUITE_P(Sides, WallRunTest,
                         ::testing::Values(WallSide{"Right", 1}, WallSide{"Left", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaceTrackTest, CatchesRidesAndLeavesAZipLineWithItsBoost) {
    Floor(-2, 20);
    Floor(60, 120);
    // The line starts before the first floor ends at 20 and finishes at 57, three units before the
    // second floor. The gap of 40 units can only be crossed by riding.
    auto* line = ZipLine({0, 1, 17}, {0, 2, 57});
    auto* runner = Runner({0, 0.5f, 0});
    std::vector<std::string> camera;
    // The hook compares the transform with the line's second anchor, so the log shows not only
    // that the camera was told to look but also at which end.
    Quorim::RunnerCameraHooks::SetTyrolienneToLookAt = [&](engine::Transform* t) {
        camera.push_back(t == line->GetTransfs()[1] ? "look at end" : "look elsewhere");
    };
    // Both hooks write to the same list, which makes the order between them part of the check: the
    // look target is set before the ride is switched on.
    Quorim::RunnerCameraHooks::SetOnTyrolienne = [&](bool on) { camera.push_back(on ? "on" : "off"); };
    runner->Play();
    bool rode = false, approached = false;
    float maxSpeedOnLine = 0;
    FramesUntil(
        [&] {
            // The flag keeps its value once set. Approaching the line is a short phase that has
            // passed by the time the loop ends.
            approached |= runner->IsGoingToTyrolienne();
            if (runner->IsOnTyrolienne()) {
                rode = true;
                EXPECT_FALSE(runner->GetRigidbody()->useGravity);
                maxSpeedOnLine = std::max(maxSpeedOnLine, runner->GetRigidbody()->velocity.Magnitude());
            }
            // z = 70 lies ten units into the second floor, so the ride is over, the runner has
            // landed, and the checks below see the state after the ride.
            return runner->GetZPosition() > 70;
        },
        60 * 20);
    ASSERT_GT(runner->GetZPosition(), 70);
    EXPECT_TRUE(approached);
    EXPECT_TRUE(rode);
    EXPECT_NEAR(maxSpeedOnLine, 60, 0.5);
    EXPECT_EQ(camera, (std::vector<std::string>{"look at end", "on", "off"}));
    const auto& v = runner->GetCurrentTyrolienneVectors();
    // The third element is read next, so a wrong size must end the test here.
    ASSERT_EQ(v.size(), 3u);
    EXPECT_NEAR(v[2].z, std::cos(std::atan2(1.0, 40.0)), 1e-4);  // the unit direction follows the anchors
    // The boost is the usual factor: 4 * 1.2 = 4.8. The ride's own speed of 60 must not be carried
    // over to the running speed.
    EXPECT_NEAR(runner->GetCurrentSpeed(), 4.8f, 1e-5);             // the line's boost
    EXPECT_EQ(runner->GetState(), PlayerState::RUNNING);
    EXPECT_TRUE(runner->GetRigidbody()->useGravity);
    // The mark that a line was taken is cleared when the ride ends, along with the flags for
    // approaching and riding.
    EXPECT_FALSE(runner->TookTyrolienne());
}

// The line has its start but no end anchor. It is refused both when it is offered directly and
// when the runner passes under it, and a refusal must leave gravity, state and flags as they were.
TEST_F(RaceTrackTest, AZipLineWithoutTwoAnchorsCannotBeCaught) {
    Floor(-2, 80);
    auto* broken = ZipLine({0, 1, 17}, {0, 2, 57}, /*withEnd=*/false);
    auto* runner = Runner({0, 0.5f, 0});
    EXPECT_FALSE(runner->Tyrolienne(broken));
    EXPECT_FALSE(runner->Tyrolienne(nullptr));
    EXPECT_FALSE(runner->TookTyrolienne());
    // The same line is now met by running past it at z = 17. The floor continues to 80, so being
    // ignored means the runner just keeps running.
    runner->Play();
    FramesUntil([&] { return runner->GetZPosition() > 25; }, 60 * 10);
    EXPECT_GT(runner->GetZPosition(), 25);
    EXPECT_FALSE(runner->IsGoingToTyrolienne());
    EXPECT_EQ(runner->GetState(), PlayerState::RUNNING);
    EXPECT_TRUE(runner->GetRigidbody()->useGravity);
}

TEST_F(RaceTrackTest, ClosestPointOnAZipLine) {
    const Vector3 a{0, 0, 0}, b{0, 0, 10};
    // The point is projected on the segment: (3, 0, 4) lies 4 of 10 units along z, a share of 0.4,
    // which gives (0, 0, 4). The sideways offset of 3 drops out.
    EXPECT_EQ(PlayerBehaviour::ClosestPoint(a, b, {3, 0, 4}), (Vector3{0, 0, 4}));
    // This point projects to a share of -0.5, and the next one to 1.5. Both are clamped, so the
    // result never leaves the segment between the anchors.
    EXPECT_EQ(PlayerBehaviour::ClosestPoint(a, b, {0, 0, -5}), a);
    EXPECT_EQ(PlayerBehaviour::ClosestPoint(a, b, {0, 0, 15}), b);
    // Anchors this close: straight to anchor 0.
    EXPECT_EQ(PlayerBehaviour::ClosestPoint(a, {0, 0, 0.01f}, {5, 5, 5}), a);
}

// --- take-off impulses ---

struct ImpulseCase {
    const char* name;
    // The state is written straight into the runner, without going through SetState, so each case
    // starts in it without having to build a track that leads there.
    PlayerState from;
    bool wallOnTheRight;
    int boosts;      // distinct pads taken before (4, 4.8, 5.76, 6.912, then the cap 8)
    bool jumpBoost;  // a jump pad instead of SetState(JUMPING)
    // Let r be the speed divided by 4. One boost gives r = 1.2 and an upward 4 * (2 + 1.2 - 1) =
    // 8.8. At the top speed r = 2: from running it counts 1.33 times, 4 * (2 + 2.66 - 1) = 14.64,
    // but off a wall it counts plainly, 4 * 3 = 12.
    float vx, vy;    // the impulse (mass 1)
};

class ImpulseTest : public RaceTrackTest, public ::testing::WithParamInterface<ImpulseCase> {};

// Jump force 4, jump vector (0, 2, 0.5): the sideways and upward velocity a take-off gives.
TEST_P(ImpulseTest, TakeOffImpulsesFollowTheSpeed) {
    const ImpulseCase& c = GetParam();
    auto* runner = Runner<TestRunner>({0, 20, 0});
    runner->Play();
    // Every pass creates a new pad, because the pad that boosted last gives nothing when it is met
    // again. Four pads go past the cap: 6.912 * 1.2 = 8.29, held at 8.
    for (int i = 0; i < c.boosts; ++i) runner->AddBoost(BoostType::WALL_BOOST, GameObject::Create("Pad"));
    runner->_currentState = c.from;
    runner->_wallJumpingRight = c.wallOnTheRight;
    // There is no floor in this test. At y = 20 the runner is in free air and above the height at
    // which a fall makes it respawn.
    runner->SpawnAtPosition({0, 20, 0});
    if (c.jumpBoost)
        runner->AddBoost(BoostType::JUMP_BOOST, GameObject::Create("JumpPad"));
    else
        runner->SetState(PlayerState::JUMPING);
    engine::Rigidbody* body = runner->GetRigidbody();
    // Gravity and drag are switched off after the take-off and before the step, so the velocity
    // read afterwards is the impulse alone.
    body->useGravity = false;
    body->drag = 0;
    int steps = 0;
    driver_->afterPhysicsStep = [&] { ++steps; };
    // A frame lasts 1/60 s and a physics step 0.02 s, so a frame can pass without a step. The loop
    // waits for the first one, and the check after it makes sure that no second step has acted on
    // the body.
    FramesUntil([&] { return steps > 0; }, 10);
    ASSERT_EQ(steps, 1);
    EXPECT_EQ(runner->GetState(), PlayerState::JUMPING);
    EXPECT_NEAR(body->velocity.x, c.vx, 1e-3);
    EXPECT_NEAR(body->velocity.y, c.vy, 1e-3);
}

// Two rules show only in this table: a runner already in the air gets no impulse from a second
// jump, and a jump pad pushes straight up even from a wall, where an ordinary jump would add 4
// sideways away from it.
INSTANTIATE_TEST_SUITE_P(
    TakeOffs, ImpulseTest,
    ::testing::Values(
        ImpulseCase{"JumpAtTheInitialSpeed", PlayerState::RUNNING, false, 0, false, 0, 8},
        ImpulseCase{"JumpBoostedOnce", PlayerState::RUNNING, false, 1, false, 0, 4 * 2.2f},
        ImpulseCase{"JumpAtTheTopSpeed", PlayerState::RUNNING, false, 4, false, 0, 4 * (2 + 2 * 1.33f - 1)},
        ImpulseCase{"NoSecondJumpInTheAir", PlayerState::JUMPING, false, 0, false, 0, 0},
        ImpulseCase{"OffAWallOnTheRight", PlayerState::WALL_RUNNING, true, 1, false, -4, 4 * 2.2f},
        ImpulseCase{"OffAWallOnTheLeft", PlayerState::WALL_RUNNING, false, 1, false, 4, 4 * 2.2f},
        ImpulseCase{"OffAWallAtTheTopSpeed", PlayerState::WALL_RUNNING, true, 4, false, -4, 4 * 3.0f},
        // r is taken after the pad's own boost: 4.8 / 4.
        ImpulseCase{"JumpPad", PlayerState::RUNNING, false, 0, true, 0, 3 * 4 * 2.2f},
        ImpulseCase{"JumpPadOffAWall", PlayerState::WALL_RUNNING, true, 0, true, 0, 3 * 4 * 2.2f}),
    [](const auto& info) { return std::string(info.param.name); });

// --- boosts ---

TEST_F(RaceTrackTest, TheSamePadBoostsOnceAndTheSpeedIsCapped) {
    Floor(-2, 20);
    auto* runner = Runner({0, 0.5f, 0});
    runner->Play();
    GameObject* padA = GameObject::Create("PadA");
    GameObject* padB = GameObject::Create("PadB");
    runner->AddBoost(BoostType::WALL_BOOST, padA);
    EXPECT_FLOAT_EQ(runner->GetCurrentSpeed(), 4.8f);
    runner->AddBoost(BoostType::WALL_BOOST, padA);
    EXPECT_FLOAT_EQ(runner->GetCurrentSpeed(), 4.8f);
    runner->AddBoost(BoostType::WALL_BOOST, padB);
    EXPECT_FLOAT_EQ(runner->GetCurrentSpeed(), 5.76f);
    // Only the latest pad is remembered, so A counts again after B. The three calls go 5.76,
    // 6.912, then 8.29 held at 8, and the last one stays at 8. If every pad counted just once, the
    // speed would still be 5.76.
    runner->AddBoost(BoostType::WALL_BOOST, padA);
    runner->AddBoost(BoostType::WALL_BOOST, padB);
    runner->AddBoost(BoostType::WALL_BOOST, padA);
    EXPECT_FLOAT_EQ(runner->GetCurrentSpeed(), 8);
    // A zip line's boost comes without a pad object. It still obeys the cap, even when it is given
    // twice.
    runner->AddBoost(BoostType::TYROLIENNE_BOOST, nullptr);
    runner->AddBoost(BoostType::TYROLIENNE_BOOST, nullptr);
    EXPECT_FLOAT_EQ(runner->GetCurrentSpeed(), 8);
    // A respawn clears the last pad and the speed.
    runner->RespawnNearBy();
    EXPECT_FLOAT_EQ(runner->GetCurrentSpeed(), 4);
    runner->AddBoost(BoostType::WALL_BOOST, padB);
    EXPECT_FLOAT_EQ(runner->GetCurrentSpeed(), 4.8f);
}

TEST_F(RaceTrackTest, PadsBoostARunnerCrossingThem) {
    Floor(-2, 30);
    GameObject* far = Floor(44, 200);
    // The pad spans z from 9.5 to 10.5 and is low enough for a running body to pass through. At a
    // speed of 4 the overlap lasts many physics steps, so repeated contacts are certain and only
    // the first may count.
    GameObject* pad = Box("Pad", {0, 0.1f, 10}, {4, 0.4f, 1}, Layers::BoostPad, true);
    pad->AddComponent<Quorim::BoostBehaviour>()->_boostType = BoostType::WALL_BOOST;
    // A jump pad hangs just past the floor's edge: the runner meets it right after its take-off.
    GameObject* launch = Box("Launch", {0, 1.5f, 31.4f}, {4, 3, 1.6f}, Layers::BoostPad, true);
    launch->AddComponent<Quorim::BoostBehaviour>()->_boostType = BoostType::JUMP_BOOST;
    auto* runner = Runner({0, 0.5f, 0});
    runner->Play();
    // The speed is read at z = 15, between the two pads, so the first boost is seen on its own
    // before the jump pad adds the second.
    FramesUntil([&] { return runner->GetZPosition() > 15; }, 60 * 10);
    EXPECT_FLOAT_EQ(runner->GetCurrentSpeed(), 4.8f);  // once, though the pad is met by trigger and body
    EXPECT_EQ(runner->GetLastBoost(), pad);
    float highest = 0;
    FramesUntil(
        [&] {
            highest = std::max(highest, runner->GetRigidbody()->position().y);
            // Height is sampled on the whole way, and the loop ends only when the runner is
            // running again beyond z = 50, which is on the far floor.
            return runner->GetZPosition() > 50 && runner->GetState() == PlayerState::RUNNING;
        },
        60 * 20);
    // The jump pad raises the speed as well as launching the runner: 4.8 * 1.2 = 5.76.
    EXPECT_FLOAT_EQ(runner->GetCurrentSpeed(), 5.76f);
    EXPECT_EQ(runner->GetLastBoost(), launch);
    // Three times a jump's impulse: far higher than a jump (about 3.3 at this speed).
    EXPECT_GT(highest, 20);
    EXPECT_EQ(runner->GetLastPlatform(), far->transform());
}

// Rays cast ahead meet the same obstacle in many steps while the runner closes in on it. Each
// obstacle must still count once, and a jump-over and a slider on two different layers both have
// to be found.
TEST_F(RaceTrackTest, ObstaclesAheadBoostOncePerObstacle) {
    Floor(-2, 200);
    GameObject* hurdle = Box("Hurdle", {0, 0.2f, 12}, {6, 0.4f, 0.3f}, Layers::JumpOver, true);
    GameObject* bar = Box("Bar", {0, 0.2f, 30}, {6, 0.4f, 0.3f}, Layers::Slider, true);
    auto* runner = Runner({0, 0.5f, 0});
    runner->Play();
    FramesUntil([&] { return runner->GetZPosition() > 13; }, 60 * 10);
    // The runner is just past the first obstacle here and well before the second, so 4.8 is one
    // boost. After the bar the expected value is 4.8 * 1.2 = 5.76.
    EXPECT_FLOAT_EQ(runner->GetCurrentSpeed(), 4.8f);
    EXPECT_EQ(runner->GetLastBoost(), hurdle);
    FramesUntil([&] { return runner->GetZPosition() > 31; }, 60 * 10);
    EXPECT_FLOAT_EQ(runner->GetCurrentSpeed(), 5.76f);
    EXPECT_EQ(runner->GetLastBoost(), bar);
    // The obstacles are triggers, and meeting them gives speed without a take-off: the state is
    // still RUNNING.
    EXPECT_EQ(runner->GetState(), PlayerState::RUNNING);
}

TEST_F(RaceTrackTest, APadWhoseDataNamesNoTypeOnlySpeedsTheRunnerUp) {
    Floor(-2, 200);
    GameObject* pad = Box("Pad", {0, 0.1f, 10}, {4, 0.4f, 1}, Layers::BoostPad, true);
    pad->AddComponent<Quorim::BoostBehaviour>();  // no type set: the first one, a plain speed boost
    auto* runner = Runner({0, 0.5f, 0});
    runner->Play();
    float highest = 0;
    FramesUntil(
        [&] {
            highest = std::max(highest, runner->GetRigidbody()->position().y);
            return runner->GetZPosition() > 20;
        },
        60 * 10);
    EXPECT_EQ(runner->GetLastBoost(), pad);
    EXPECT_FLOAT_EQ(runner->GetCurrentSpeed(), 4.8f);
    EXPECT_EQ(runner->GetState(), PlayerState::RUNNING);
    // The centre of a running body stays near 0.5. A jump pad's launch would lift it many units,
    // so 0.6 tells the two kinds of pad apart.
    EXPECT_LT(highest, 0.6f);  // not launched
}

// --- glass ---

TEST_F(RaceTrackTest, SmashesAGlassPaneOnce) {
    Floor(-2, 200);
    GameObject* pane = Box("Glass", {0, 1, 15}, {4, 2, 0.2f}, Layers::Glass, true);
    auto* breaking = pane->AddComponent<engine::Animator>();
    // The pane's animator is off until the glass breaks. Being enabled after the pass is the sign
    // that the pane was told to play its breaking.
    breaking->set_enabled(false);
    auto* runner = Runner({0, 0.5f, 0});
    GameObject* shards = GameObject::Create("BreakingGlass", runner->transform());
    auto* effect = shards->AddComponent<engine::ParticleSystem>();
    runner->_breakingGlassGO = shards;
    // Adding the effect may already have counted as a play, so the test compares with the count
    // before the run and not with zero.
    const int playsBefore = effect->playCount();
    runner->Play();
    bool attacked = false;
    FramesUntil(
        [&] {
            // The attack begins before the pane and has ended once the runner is behind it, so it
            // has to be caught while the frames run.
            attacked |= runner->IsLaunchingAttack();
            return runner->GetZPosition() > 16;
        },
        60 * 10);
    EXPECT_TRUE(attacked);  // the attack started before the pane
    EXPECT_EQ(runner->GetLastGlass(), pane);
    EXPECT_TRUE(breaking->enabled());
    EXPECT_TRUE(shards->activeSelf());
    EXPECT_EQ(effect->playCount(), playsBefore + 1);  // the effect restarted
    EXPECT_FALSE(runner->IsLaunchingAttack());
    // Through the same pane again: nothing more.
    runner->SpawnAtPosition({0, 0.5f, 10});
    // The runner was put back to z = 10, before the pane at 15, and passes it a second time. The
    // pane is still the last glass, so neither the effect nor the attack starts again.
    FramesUntil([&] { return runner->GetZPosition() > 17; }, 60 * 10);
    EXPECT_EQ(effect->playCount(), playsBefore + 1);
    EXPECT_FALSE(runner->IsLaunchingAttack());
}

// --- falls and respawn ---

TEST_F(RaceTrackTest, AFallWithoutAPlatformRespawnsAtTheSpawnPoint) {
    // Nothing lies beyond z = 10, so the jump at the edge has no landing and must end in a fall.
    Floor(-2, 10);
    auto* runner = Runner({0, 0.5f, 0});
    runner->Play();
    bool fell = false;
    FramesUntil(
        [&] {
            const Vector3 p = runner->GetRigidbody()->position();
            // Checked in every frame of the fall: the respawn has to catch the runner before it
            // sinks below -7.5.
            EXPECT_GE(p.y, -7.5f);
            if (p.z > 10) fell = true;
            // A z below 1 also holds at the start of the run, so it counts only after the runner
            // has been seen past the edge.
            return fell && p.z < 1;
        },
        60 * 20);
    EXPECT_TRUE(fell);
    EXPECT_LT(runner->GetZPosition(), 1);
    // Running on the starting floor does not record it as the last platform. With none recorded,
    // the fall leads back to the spawn point.
    EXPECT_EQ(runner->GetLastPlatform(), nullptr);
}

TEST_F(RaceTrackTest, AFallRespawnsAtTheLastPlatformsFirstChild) {
    Floor(-2, 10);
    // The second floor lies within a jump of the first, and after its end at 20 there is nothing.
    // The landing on it sets the platform that the later fall goes back to.
    GameObject* second = Floor(12, 20);  // lands here, then runs off its end
    auto* runner = Runner({0, 0.5f, 0});
    runner->Play();
    bool fell = false;
    Vector3 after;
    FramesUntil(
        [&] {
            const Vector3 p = runner->GetRigidbody()->position();
            // z = 20.5 is past the end of the second floor. Going back below 20 after that can
            // only be the respawn.
            if (p.z > 20.5f) fell = true;
            after = p;
            return fell && p.z < 20;
        },
        60 * 20);
    ASSERT_TRUE(fell);
    EXPECT_EQ(runner->GetLastPlatform(), second->transform());
    // The respawn child sits one unit behind the near edge at 12, hence 13. The tolerance covers
    // the short way the runner may already have run when the frame ends.
    EXPECT_NEAR(after.z, 13, 0.3);
    EXPECT_NEAR(runner->GetCurrentSpeed(), 4, 1e-6);
}

struct RespawnCase {
    const char* name;
    // platform sets a last platform at all, child gives it a respawn point of its own, parent puts
    // it under a group, and siblingFirst creates another child of that group before it, so that
    // the platform is not the group's first child.
    bool platform, child, parent, siblingFirst;
    Vector3 expected;
};

class RespawnTest : public RaceTrackTest, public ::testing::WithParamInterface<RespawnCase> {};

TEST_P(RespawnTest, RespawnPositionFallsBackSafely) {
    const RespawnCase& c = GetParam();
    // Spawning at z = -3 keeps the case without a platform apart from a reset to the origin, which
    // would end at z = 0.
    auto* runner = Runner({0, 0.5f, -3});
    runner->Play();
    if (c.platform) {
        GameObject* parent = nullptr;
        if (c.parent) {
            parent = GameObject::Create("Group");
            // The group is moved off the origin, so local and world coordinates differ and a
            // mix-up between them would show in x.
            parent->transform()->set_position({5, 0, 0});
            if (c.siblingFirst) GameObject::Create("GroupRespawn", parent->transform())->transform()->set_position({-1, 2, 30});
        }
        GameObject* platform = Box("Platform", {2, 0, 40}, {1, 1, 1}, Layers::Ground, false, parent ? parent->transform() : nullptr);
        if (c.child) GameObject::Create("Respawn", platform->transform())->transform()->set_position({2, 3, 41});
        runner->SetLastPlatform(platform->transform());
    }
    // y = -8 is already below the fall limit, so the next physics step has to respawn the runner
    // without a real fall.
    runner->SpawnAtPosition({0, -8, 0});
    // Three frames are 0.05 s, enough for at least one physics step. At a speed of 4 the runner
    // can cover 0.2 units in that time, which is the tolerance in z.
    Frames(3);
    const Vector3 p = runner->GetRigidbody()->position();
    EXPECT_NEAR(p.x, c.expected.x, 0.05);
    EXPECT_NEAR(p.z, c.expected.z, 0.2);
    EXPECT_NEAR(p.y, c.expected.y, 0.3);
}

// The platform is 1 high and centred on y = 0, so its top is at 0.5. The two cases that expect y =
// 1.5 place the runner one unit above that top instead of at the pivot inside the box.
INSTANTIATE_TEST_SUITE_P(
    Platforms, RespawnTest,
    ::testing::Values(RespawnCase{"NoPlatform", false, false, false, false, {0, 0.5f, -3}},
                      RespawnCase{"FirstChild", true, true, false, false, {2, 3, 41}},
                      // A child-less platform: its parent's first child.
                      RespawnCase{"ParentsFirstChild", true, false, true, true, {-1, 2, 30}},
                      // ... unless that is the platform itself, whose pivot is inside it: above it.
                      RespawnCase{"PlatformIsItsParentsFirstChild", true, false, true, false, {2, 1.5f, 40}},
                      // No child and no parent: above the platform.
                      RespawnCase{"NoChildNoParent", true, false, false, false, {2, 1.5f, 40}}),
    [](const auto& info) { return std::string(info.param.name); });

// The runner still holds the platform's transform when the platform is destroyed. The respawn has
// to notice that and fall back to the spawn point.
TEST_F(RaceTrackTest, ADestroyedPlatformRespawnsAtTheSpawnPoint) {
    auto* runner = Runner({1, 0.5f, 2});
    runner->Play();
    GameObject* platform = Box("Platform", {0, 0, 40}, {1, 1, 1});
    runner->SetLastPlatform(platform->transform());
    engine::Object::Destroy(platform);
    // Destroy takes effect at the end of the frame. Without this frame the platform would still
    // exist and the test would check the ordinary respawn.
    Frame();
    runner->RespawnNearBy();
    // No physics step runs between the respawn and this line, so the position can be compared
    // exactly.
    EXPECT_EQ(runner->GetRigidbody()->position(), (Vector3{1, 0.5f, 2}));
}

// --- steering ---

TEST_F(RaceTrackTest, TheJoystickAnchorFollowsALongDrag) {
    Floor(-2, 200, 0, 20);
    auto* runner = Runner({0, 0.5f, 0});
    runner->SetABControl(true);  // joystick length 0.08
    runner->Init({0, 0.5f, 0}, false);
    // Touch positions are kept as shares of the screen: 0.2 * w is read back as 0.2, whatever the
    // window's size.
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    runner->Play();
    engine::Input::QueueMouseButton(0, true, {0.2f * w, 0.5f * h});
    Frame();
    EXPECT_NEAR(runner->GetMouseDownPosition().x, 0.2f, 1e-5);
    engine::Input::QueueMousePosition({0.5f * w, 0.5f * h});
    Frame();
    // The movement is the finger minus the anchor: 0.5 - 0.2 = 0.3. In the next physics step half
    // of it, 0.15, is compared with the joystick's length of 0.08. The anchor is then pulled to
    // two lengths behind the finger, 0.5 - 0.16 = 0.34.
    EXPECT_NEAR(runner->GetMovementMousePosition().x, 0.3f, 1e-5);
    // The next physics step: h = 0.15 > 0.08, so the anchor moves to 0.16 behind the finger.
    driver_->afterPhysicsStep = [&] { driver_->afterPhysicsStep = nullptr; EXPECT_NEAR(runner->GetMouseDownPosition().x, 0.34f, 1e-5); };
    const float x0 = runner->GetRigidbody()->position().x;
    Frames(3);
    // Read again after three frames: with the finger at rest the anchor stays where the first step
    // put it.
    EXPECT_NEAR(runner->GetMouseDownPosition().x, 0.34f, 1e-5);
    EXPECT_GT(runner->GetRigidbody()->position().x, x0);  // steered right
    // Released: the movement decays by 0.9 a frame.
    engine::Input::QueueMouseButton(0, false, {0.5f * w, 0.5f * h});
    Frame();
    const float m = runner->GetMovementMousePosition().x;
    Frame();
    // The decay is measured between two neighbouring frames after the release, so the result does
    // not depend on the movement left at that moment.
    EXPECT_NEAR(runner->GetMovementMousePosition().x, m * 0.9f, 1e-6);
}

TEST_F(RaceTrackTest, SteeringStopsAtANearbyWall) {
    Floor(-2, 200, 0, 20);
    // The wall's face is at x = 1.6, and the bound keeps 0.6 away from it, which gives 1.0. The
    // floor reaches further to the side, so it is the wall that stops the runner.
    Box("SideWall", {2.1f, 1, 50}, {1, 4, 100});  // inner face at x = 1.6
    auto* runner = Runner({0, 0.5f, 0});
    runner->SetABControl(true);
    runner->Init({0, 0.5f, 0}, false);
    runner->Play();
    for (int i = 0; i < 240; ++i) {
        // The movement is written again before every frame. No touch is held in this test, and a
        // single value would shrink by 0.9 a frame.
        runner->SetMovementMousePosition({0.15f, 0, 0});  // held to the right
        Frame();
    }
    EXPECT_NEAR(runner->GetXMax(), 1.0f, 1e-4);
    EXPECT_NEAR(runner->GetRigidbody()->position().x, 1.0f, 0.05);
    // Past the wall's end the bound is the initial one again.
    FramesUntil([&] { return runner->GetZPosition() > 102; }, 60 * 30);
    // The wall ends at z = 100 and the loop runs to 102, so the side ray no longer meets it and
    // the narrowed bound has to be given up.
    EXPECT_FLOAT_EQ(runner->GetXMax(), 10);
    EXPECT_FLOAT_EQ(runner->GetXMin(), -10);
}

// --- the slow-motion finish ---

TEST_F(RaceTrackTest, TheSlowMotionWinRunsFiftyFramesDownToNearZero) {
    Floor(-2, 200);
    auto* runner = Runner({0, 0.5f, 0});
    runner->Play();
    Frames(10);
    std::vector<float> scales, steps;
    // The hook is called once for each step of the routine, so the two lists hold the scale and
    // the physics step exactly as the win sets them.
    Quorim::RunnerCameraHooks::CameraWinPhysicsStep = [&] {
        scales.push_back(engine::Time::timeScale());
        steps.push_back(engine::Time::fixedDeltaTime());
    };
    // Starting the routine runs it to its first wait at once, so the runner counts as winning
    // before another frame passes.
    driverGo_->GetComponent<RunnerDriver>()->StartCoroutine(runner->Win());
    EXPECT_TRUE(runner->IsWinning());
    int frames = 0;
    while (!runner->IsDead() && frames < 200) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 50);
    // The size is asserted first, because the last element is read below and must exist.
    ASSERT_EQ(scales.size(), 50u);
    for (size_t i = 0; i < scales.size(); ++i) {
        EXPECT_GT(scales[i], 0);
        // The physics step shrinks with the time scale. A frame that covers less game time is
        // divided into equally smaller steps, so the body keeps moving smoothly in slow motion.
        EXPECT_FLOAT_EQ(steps[i], scales[i] * 0.02f);
    }
    EXPECT_NEAR(scales.back(), 4e-7, 3e-7);
    EXPECT_FALSE(runner->GetRigidbody()->useGravity);
    // The routine leaves the body at rest with gravity off, so the winner stays in place when the
    // time scale is raised again.
    EXPECT_EQ(runner->GetRigidbody()->velocity, Vector3{});
}

TEST_F(RaceTrackTest, TheSlowMotionWinNeverGoesNegative) {
    Floor(-2, 200);
    auto* runner = Runner({0, 0.5f, 0});
    runner->Play();
    // The full win goes from 1 to almost 0 in 50 frames, an average of 0.02 a frame. Starting at
    // 0.015, a plain subtraction of that size would fall below zero on the first step.
    engine::Time::set_timeScale(0.015f);
    float lowest = 1;
    Quorim::RunnerCameraHooks::CameraWinPhysicsStep = [&] { lowest = std::min(lowest, engine::Time::timeScale()); };
    driver_->StartCoroutine(runner->Win());
    Frames(5);
    EXPECT_TRUE(runner->IsDead());
    EXPECT_GT(lowest, 0);
    // The physics step is derived from the scale and must stay above zero with it.
    EXPECT_GT(engine::Time::fixedDeltaTime(), 0);
}

// The finish routines run on the runners' controller; a runner destroyed during one ends it.
TEST_F(RaceTrackTest, FinishRoutinesEndWithADestroyedRunner) {
    Floor(-2, 200);
    auto* runner = Runner({0, 0.5f, 0});
    auto* enemy = Runner<EnemyBehaviour>({2, 0.5f, 0}, false);
    runner->Play();
    enemy->Play();
    Frames(5);
    int winSteps = 0;
    Quorim::RunnerCameraHooks::CameraWinPhysicsStep = [&] { ++winSteps; };
    // Both routines run on the driver and not on the runners, so destroying the runners does not
    // stop them by itself. Each has to find out that its runner is gone and end.
    driver_->StartCoroutine(runner->Win());
    driver_->StartCoroutine(enemy->EnemyWin());
    Frames(5);
    ASSERT_EQ(winSteps, 6);  // the first step runs as the routine starts
    engine::Object::Destroy(runner->gameObject());
    engine::Object::Destroy(enemy->gameObject());
    // The driver updates the runners in this list, so they are taken out before their memory goes.
    driver_->runners.clear();
    Frame();  // the runners go (and their memory) at the end of this frame
    const int steps = winSteps;
    const float scale = engine::Time::timeScale();
    Frames(10);
    // Neither the hook nor the time scale moves in ten more frames, so the routine has really
    // ended and does not just wait.
    EXPECT_EQ(winSteps, steps);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), scale);
    // The win left time almost standing still. At normal speed again, 200 frames are 3.3 s of game
    // time, enough for the opponent's wait of 3 s to run out after its runner was destroyed.
    engine::Time::set_timeScale(1);
    engine::Time::set_fixedDeltaTime(0.02f);
    Frames(200);  // past the opponent's 3 s
}

// --- reset ---

TEST_F(RaceTrackTest, ResetClearsAZipLineRideAndAStop) {
    Floor(-2, 20);
    Floor(60, 120);
    ZipLine({0, 1, 17}, {0, 2, 57});
    auto* runner = Runner({0, 0.5f, 0});
    runner->Play();
    // The loop stops in the middle of the ride, when gravity is off and the ride's flags are set.
    // That is the state with the most for Reset to undo.
    FramesUntil([&] { return runner->IsOnTyrolienne(); }, 60 * 10);
    ASSERT_TRUE(runner->IsOnTyrolienne());
    runner->Reset({0, 0.5f, 0});
    EXPECT_EQ(runner->GetState(), PlayerState::STANBY);
    EXPECT_FALSE(runner->IsOnTyrolienne());
    EXPECT_FALSE(runner->IsGoingToTyrolienne());
    EXPECT_FALSE(runner->TookTyrolienne());
    EXPECT_TRUE(runner->GetRigidbody()->useGravity);
    Frames(10);
    // Ten frames without movement: Reset leaves the runner waiting for Play, and nothing of the
    // ride's speed remains in the body.
    EXPECT_NEAR(runner->GetZPosition(), 0, 1e-3);
    runner->Play();
    // z = 10 is before the line's start at 17, so this is plain running. Gravity left off or a
    // flag left set would show in the height or the state.
    FramesUntil([&] { return runner->GetZPosition() > 10; }, 60 * 10);
    EXPECT_EQ(runner->GetState(), PlayerState::RUNNING);
    EXPECT_NEAR(runner->GetRigidbody()->position().y, 0.5f, 0.05);
}

TEST_F(RaceTrackTest, AfterAFinishTheNextLaunchTapSteersFromTheNewTouch) {
    Floor(-2, 200);
    auto* runner = Runner({0, 0.5f, 0});
    runner->Play();
    Frames(5);
    driver_->StartCoroutine(runner->Win());
    // Sixty frames are more than the 50 the win takes, so the runner is dead before it is reset.
    Frames(60);
    ASSERT_TRUE(runner->IsDead());
    // The win changed the global time settings and Reset works on the runner, so the test puts
    // both back. Otherwise the frames that follow would cover almost no game time.
    engine::Time::set_timeScale(1);
    engine::Time::set_fixedDeltaTime(0.02f);
    runner->Reset({0, 0.5f, 0});
    EXPECT_FALSE(runner->IsDead());
    EXPECT_FALSE(runner->IsWinning());
    const float w = static_cast<float>(engine::Screen::width());
    engine::Input::QueueMouseButton(0, true, {0.7f * w, 100});
    Frame();  // the launch tap: the runners' controller updates the runners once
    EXPECT_NEAR(runner->GetMouseDownPosition().x, 0.7f, 1e-5);
    runner->BeforePlay();
    runner->Play();
    // The order is the launch tap, one frame, BeforePlay, then Play. Anchor and finger are both at
    // 0.7 afterwards, so their difference, and with it the steering, starts at 0.
    EXPECT_NEAR(runner->GetCurrentMousePosition().x, 0.7f, 1e-5);
    Frame();
    EXPECT_NEAR(runner->GetMovementMousePosition().x, 0, 1e-5);  // no jerk from the old touch
}

// --- the AI ---

struct RubberBandCase {
    const char* name;
    int stage;
    float ahead;  // own z minus the player's
    // The result is the share of the forward speed taken away: 0 is full speed and 1 stands still.
    // A value of 0.6 leaves 4 * (1 - 0.6) = 1.6.
    float expected;
};

class RubberBandTest : public RaceTrackTest, public ::testing::WithParamInterface<RubberBandCase> {};

TEST_P(RubberBandTest, SlowsARunnerFarAheadOfThePlayer) {
    const RubberBandCase& c = GetParam();
    // The stage is set before Play, because Play is where an opponent reads it.
    stage_ = c.stage;
    auto* enemy = Runner<EnemyBehaviour>({0, 0.5f, 0}, false, /*chaseMode=*/true);
    enemy->Play();
    enemy->SpawnAtPosition({0, 0.5f, 100 + c.ahead});
    // The player is taken to be at z = 100. The distance is therefore c.ahead, and a runner level
    // with or behind the player loses no speed.
    enemy->SetSpeedBasedOnPlayerPosition(100);
    EXPECT_NEAR(enemy->GetCoefReduceSpeed(), c.expected, 1e-4) << c.name;
}

// The distance is divided by 170, after a factor of 1.6 for a slowed runner. Stage 2 at 20 ahead
// gives 32 / 170 = 0.188, in the band with the fixed 0.6. Stage 4 at 5 ahead gives 8 / 170 =
// 0.047, doubled to 0.094. Only a value of 1 or more stops the runner; large values below that are
// held at 0.9.
INSTANTIATE_TEST_SUITE_P(
    Stages, RubberBandTest,
    ::testing::Values(
        // Stages 2 and 3: slowed, factor 4; 4 and 5: slowed, factor 2; 6 and up: not slowed.
        RubberBandCase{"Stage2Ahead20", 2, 20, 0.6f},            // x = 32/170 = 0.188, in (0.1, 0.5)
        RubberBandCase{"Stage3Ahead5", 3, 5, 8.0f / 170 * 4},    // x = 0.047: x * 4
        RubberBandCase{"Stage4Ahead5", 4, 5, 8.0f / 170 * 2},    // x * 2
        RubberBandCase{"Stage5Ahead100", 5, 100, 0.9f},          // x = 0.94: capped at 0.9
        RubberBandCase{"Stage6Ahead20", 6, 20, 20.0f / 170},     // not slowed: x = 0.118
        RubberBandCase{"Stage9Ahead170", 9, 170, 1},             // x = 1 exactly: rule 5 gives 1
        RubberBandCase{"Stage9Ahead171", 9, 171, 1},             // x > 1: stands still
        RubberBandCase{"Stage2Ahead107", 2, 107, 1},             // slowed: 107 * 1.6 / 170 > 1
        RubberBandCase{"Level", 2, 0, 0}, RubberBandCase{"Behind", 9, -30, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaceTrackTest, TheRubberBandOnlyActsInChaseModeAndTheNerfFollowsTheStage) {
    stage_ = 3;
    auto* free = Runner<EnemyBehaviour>({0, 0.5f, 50}, false, /*chaseMode=*/false);
    free->Play();
    EXPECT_TRUE(free->IsNerfed());
    EXPECT_FLOAT_EQ(free->GetNerfCoef(), 4);
    // The runner is 50 ahead of the player's 0, which would slow it in chase mode. Outside that
    // mode the coefficient stays 0.
    free->SetSpeedBasedOnPlayerPosition(0);
    EXPECT_FLOAT_EQ(free->GetCoefReduceSpeed(), 0);
    stage_ = 4;
    // Play is called again after each change of stage, since a change alone does not reach a
    // runner that has already started.
    free->Play();
    EXPECT_FLOAT_EQ(free->GetNerfCoef(), 2);
    EXPECT_TRUE(free->IsNerfed());
    stage_ = 6;
    free->Play();
    EXPECT_FALSE(free->IsNerfed());
    free->ApplyNerf(true);  // a lost race slows every opponent whatever the stage
    EXPECT_TRUE(free->IsNerfed());

    // The reduction applies to the forward speed.
    Floor(-2, 400);
    auto* chased = Runner<EnemyBehaviour>({2, 0.5f, 60}, false, true);
    chased->Play();
    chased->SetSpeedBasedOnPlayerPosition(0);  // 60 ahead, not slowed: c = 60/170
    Frames(30);
    // 60 / 170 = 0.353, so 4 * 0.647 = 2.59 remains. This ties the coefficient to the body's real
    // velocity and not just to the getter.
    EXPECT_NEAR(chased->GetRigidbody()->velocity.z, 4 * (1 - 60.0f / 170), 0.02);
}

// Scripted raw draws: 0 gives the low end of any range, 0xFFFFFFFF the high end.
struct Draws {
    // The raw draws are handed out from the front, in the order the code asks for them. Once they
    // run out, the middle of the range is returned, so a surplus draw does not fail by itself but
    // shows in the counter.
    std::deque<uint32_t> queue;
    int used = 0;
    void Install() {
        // The source keeps a pointer to this object, so the object has to exist for as long as
        // random numbers are drawn.
        engine::Random::SetSource([this] {
            ++used;
            if (queue.empty()) return uint32_t{0x80000000u};
            uint32_t v = queue.front();
            queue.pop_front();
            return v;
        });
    }
};
constexpr uint32_t LO = 0, HI = 0xFFFFFFFFu;

TEST_F(RaceTrackTest, DriftAtTakeOffFromAWall) {
    auto* enemy = Runner<TestEnemy>({0, 0.5f, 0}, false);
    Draws d;
    d.Install();
    enemy->_currentState = PlayerState::WALL_RUNNING;
    enemy->_wallJumpingRight = true;
    d.queue = {LO};
    enemy->ChooseDrift();
    // The sign depends on the wall's side and the two ranges are not mirror images: the low end is
    // -0.08 for a wall on the right, while a wall on the left draws from 0.04 to 0.16.
    EXPECT_NEAR(enemy->GetDrift().x, -0.08f, 1e-6);  // away from a wall on the right
    enemy->_wallJumpingRight = false;
    d.queue = {LO};
    enemy->ChooseDrift();
    EXPECT_NEAR(enemy->GetDrift().x, 0.04f, 1e-6);  // the lower bound is 0.04 on the left
    d.queue = {HI};
    enemy->ChooseDrift();
    EXPECT_NEAR(enemy->GetDrift().x, 0.16f, 1e-6);
    // Each choice off a wall takes a single draw. The number matters, because one draw more would
    // shift every scripted value after it.
    EXPECT_EQ(d.used, 3);
}

struct DriftCase {
    const char* name;
    float floorWidth;   // wide floors meet the side rays
    bool gapAhead;      // no floor under the centre ray
    bool wallAhead;     // a wall within 7 ahead (only read when every ray misses)
    // The order is that in which the code draws, and the first value decides L.
    std::vector<uint32_t> draws;
    float expected;
    // The count is part of the expectation. A branch could reach the right drift by another way,
    // but hardly with the same number of draws.
    int drawsUsed;
};

class DriftTest : public RaceTrackTest, public ::testing::WithParamInterface<DriftCase> {};

TEST_P(DriftTest, DriftAtTakeOffFollowsTheRays) {
    const DriftCase& c = GetParam();
    // With a gap the floor ends at z = 1, short of where the centre ray comes down. A floor 60
    // wide also catches the side rays; one 8 wide leaves them without a hit.
    Floor(-2, c.gapAhead ? 1 : 200, 0, c.floorWidth);
    if (c.wallAhead) Box("Wall", {0, 1.5f, 6}, {c.floorWidth, 3, 1});
    auto* enemy = Runner<TestEnemy>({0, 0.5f, 0}, false);
    enemy->_currentState = PlayerState::RUNNING;
    // ChooseDrift casts its rays at once and no physics step runs before it, so the new boxes have
    // to be handed to the physics first or every ray would miss.
    engine::Physics::SyncTransforms();
    Draws d;
    d.queue.assign(c.draws.begin(), c.draws.end());
    d.Install();
    enemy->ChooseDrift();
    EXPECT_NEAR(enemy->GetDrift().x, c.expected, 1e-6);
    EXPECT_EQ(d.used, c.drawsUsed);
}

// When nothing is hit, the first value is still drawn but does not decide: LO leads to a drift
// drawn between -0.06 and 0.06, and HI with a wall ahead still goes straight.
INSTANTIATE_TEST_SUITE_P(
    Branches, DriftTest,
    ::testing::Values(
        // Centre and both sides hit; L = 1 (a first draw), then k = 2: to the left.
        DriftCase{"AllHitL1K2", 60, false, false, {HI, LO, HI, HI}, -0.04f, 4},
        // ... L = 0, k = 0: straight.
        DriftCase{"AllHitL0K0", 60, false, false, {LO, LO}, 0, 2},
        // Centre only (narrow floor), L = 1: U(-0.04, 0.04).
        DriftCase{"CentreOnlyL1", 8, false, false, {HI, LO}, -0.04f, 2},
        DriftCase{"CentreOnlyL0", 8, false, false, {LO}, 0, 1},
        // Nothing ahead nor beside, no wall within 7: U(-0.06, 0.06).
        DriftCase{"NothingNoWall", 8, true, false, {LO, HI}, 0.06f, 2},
        // ... with a wall within 7 ahead: straight.
        DriftCase{"NothingWallAhead", 8, true, true, {HI}, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaceTrackTest, AnOpponentLetsGoOfAWallAfterASecond) {
    Floor(-2, 20);
    Floor(45, 100);
    // The wall is 24 long, about 6 s at a speed of 4. A release after one second can therefore
    // only come from the timer and not from the wall's end.
    Box("Wall", {1.1f, 3, 31}, {1, 10, 24});  // z 19..43
    auto* enemy = Runner<EnemyBehaviour>({0, 0.5f, 0}, false);
    enemy->Play();
    // Game time is never negative, so -1 stands for a moment not seen yet.
    double wallStart = -1, wallEnd = -1;
    FramesUntil(
        [&] {
            // The start is taken from the runner's own timer, because the run begins inside a
            // physics step and the test only looks once a frame.
            if (wallStart < 0 && enemy->GetState() == PlayerState::WALL_RUNNING) wallStart = enemy->GetWallJumpTimer();
            if (wallStart >= 0 && wallEnd < 0 && enemy->GetState() != PlayerState::WALL_RUNNING)
                wallEnd = engine::Time::time();
            return wallEnd >= 0;
        },
        60 * 10);
    ASSERT_GE(wallStart, 0);
    ASSERT_GE(wallEnd, 0);
    EXPECT_GT(wallEnd - wallStart, 1.0);
    // The release is noticed by a step and then seen at the end of a frame, so it comes a little
    // after one second. The 0.1 s covers both delays.
    EXPECT_LT(wallEnd - wallStart, 1.1);
    EXPECT_EQ(enemy->GetState(), PlayerState::JUMPING);
    EXPECT_LT(enemy->GetDrift().x, 0);  // away from the wall on its right
}

TEST_F(RaceTrackTest, OpponentLabelsShowNameAndPlaceOnce) {
    auto* enemy = Runner<EnemyBehaviour>({0, 0.5f, 0}, false);
    GameObject* labels = GameObject::Create("Labels", enemy->transform());
    enemy->_textRank = labels->AddComponent<engine::Text>();
    enemy->_textName = GameObject::Create("Name", labels->transform())->AddComponent<engine::Text>();
    enemy->Play();
    enemy->SetName("Zorblax");
    EXPECT_EQ(enemy->_textName->text, "Zorblax");
    // The ending follows the last digit except for 11 to 13, which take TH also after a hundred:
    // 21 gives 21ST, but 11 and 111 give TH.
    const std::vector<std::pair<int, std::string>> places = {{1, "1ST"},   {2, "2ND"},   {3, "3RD"},  {4, "4TH"},
                                                             {11, "11TH"}, {12, "12TH"}, {13, "13TH"}, {21, "21ST"},
                                                             {22, "22ND"}, {23, "23RD"}, {111, "111TH"}};
    for (const auto& [place, text] : places) {
        enemy->SetPlace(place);
        EXPECT_EQ(enemy->_textRank->text, text);
        EXPECT_EQ(enemy->GetPlace(), place);
        // The crown follows the place both ways: on for the first place and off again for each
        // later one.
        EXPECT_EQ(enemy->_crownGo->activeSelf(), place == 1);
    }
    // The same place again leaves the labels alone.
    enemy->_textRank->text = "untouched";
    // 111 was the last place set in the loop, so this call changes nothing and must return before
    // it writes the text.
    enemy->SetPlace(111);
    EXPECT_EQ(enemy->_textRank->text, "untouched");
    // Play forgets the last place.
    enemy->Play();
    // The same number is written again now, because Play made the runner forget the place it had
    // shown.
    enemy->SetPlace(111);
    EXPECT_EQ(enemy->_textRank->text, "111TH");
}

TEST_F(RaceTrackTest, AnOpponentsFinishFreezesItAfterThreeSeconds) {
    Floor(-2, 400);
    auto* enemy = Runner<EnemyBehaviour>({0, 0.5f, 0}, false);
    enemy->Play();
    Frames(10);
    driver_->StartCoroutine(enemy->EnemyWin());
    EXPECT_TRUE(enemy->IsDead());
    const float z = enemy->GetZPosition();
    Frames(60);
    // One second at a speed of 4 is the most it can cover without another push, which gives the
    // bound of 4.
    EXPECT_NEAR(enemy->GetZPosition(), z, 1e-3 + 4.0);  // dead runners skip their step: only drift on
    // 60 + 150 frames are 3.5 s, past the routine's wait of 3 s, after which the model is hidden
    // and the body stopped.
    Frames(150);
    EXPECT_FALSE(enemy->GetPlayerVisual()->activeSelf());
    EXPECT_FALSE(enemy->GetRigidbody()->useGravity);
    EXPECT_EQ(enemy->GetRigidbody()->velocity, Vector3{});
    enemy->Play();
    // Play has to undo what the finish did: the model is shown again and the runner is alive.
    EXPECT_TRUE(enemy->GetPlayerVisual()->activeSelf());
    EXPECT_FALSE(enemy->IsDead());
}

// The calls go to all runners through the base class. Distance, name and slowing have no effect
// here, while the crown and death work for the base runner too.
TEST_F(RaceTrackTest, TheBaseRunnerIgnoresTheOpponentOnlyOperations) {
    // The runner is 30 ahead of the position passed below, a distance that would slow an opponent
    // in chase mode.
    auto* runner = Runner({0, 0.5f, 30});
    runner->SetSpeedBasedOnPlayerPosition(0);
    runner->SetName("x");
    runner->ApplyNerf(true);
    EXPECT_FLOAT_EQ(runner->GetCoefReduceSpeed(), 0);
    runner->SetPlace(3);
    EXPECT_FALSE(runner->_crownGo->activeSelf());
    runner->SetPlace(1);
    EXPECT_TRUE(runner->_crownGo->activeSelf());
    runner->SetCourroneFalseTuto();
    EXPECT_FALSE(runner->_crownGo->activeSelf());
    runner->Death();
    EXPECT_TRUE(runner->IsDead());
    runner->Play();
    EXPECT_FALSE(runner->IsDead());
}

// --- the data: runner, skin and section templates ---

class RaceDataTest : public RaceTrackTest {
protected:
    // The resource root is shared by the whole process. It is saved before the change and put back
    // by the destructor, so later tests find the root they expect.
    RaceDataTest() : previousRoot_(engine::Resources::Root()) {
        engine::Resources::SetRoot("resources");  // tests run in the source folder
    }
    ~RaceDataTest() override { engine::Resources::SetRoot(previousRoot_); }

    template <class T>
    T* Spawn(const std::string& templatePath, Vector3 position) {
        auto prefab = engine::Resources::LoadPrefab(templatePath);
        // EXPECT with a return is used in place of ASSERT, because ASSERT can only be used in a
        // function that returns nothing. Callers check the result for null.
        EXPECT_TRUE(prefab) << templatePath << ": " << engine::Resources::LastError();
        if (!prefab) return nullptr;
        GameObject* g = prefab->Instantiate();
        EXPECT_TRUE(g) << templatePath;
        T* runner = g ? g->GetComponent<T>() : nullptr;
        EXPECT_TRUE(runner) << templatePath;
        if (!runner) return nullptr;
        runner->Init(position, false);
        // The driver updates the runners in its list. One that is missing from it would be created
        // but never moved by Frame.
        driver_->runners.push_back(runner);
        return runner;
    }

    std::string previousRoot_;
};

TEST_F(RaceDataTest, RunnerTemplatesAreWiredForTheTrack) {
    auto* player = Spawn<PlayerBehaviour>("Game/Runners/Player", {0, 0.6f, 0});
    auto* enemy = Spawn<EnemyBehaviour>("Game/Runners/Opponent", {0, 0.6f, 0});
    ASSERT_TRUE(player && enemy);
    // Both templates are held to the same wiring, so the loop sees the opponent through the base
    // type. What only the opponent has is checked afterwards.
    for (PlayerBehaviour* r : std::vector<PlayerBehaviour*>{player, enemy}) {
        SCOPED_TRACE(r->gameObject()->name());
        EXPECT_EQ(r->gameObject()->layer(), Layers::Runner);
        ASSERT_TRUE(r->GetRigidbody());
        EXPECT_EQ(r->GetRigidbody()->gameObject(), r->gameObject());
        auto* sphere = r->GetComponent<engine::SphereCollider>();
        ASSERT_TRUE(sphere);
        // The radius has to match the 0.5 that the track tests use as the height of a runner's
        // centre above the floor.
        EXPECT_FLOAT_EQ(sphere->radius, 0.5f);
        EXPECT_FALSE(sphere->isTrigger);
        EXPECT_EQ(r->_transform, r->transform());
        ASSERT_TRUE(r->GetPlayerVisual());
        ASSERT_TRUE(r->_crownGo);
        EXPECT_EQ(r->_particleSystems.size(), 9u);
        for (auto* p : r->_particleSystems) EXPECT_TRUE(p);
        EXPECT_TRUE(r->_particleSystemWin);
        EXPECT_TRUE(r->_breakingGlassGO);
        // Each mask selects what one kind of ray can hit. A wrong mask in the data would not raise
        // an error: the runner would just overlook that part of the track.
        EXPECT_EQ(r->_groundLayer, Layers::GroundMask);
        EXPECT_EQ(r->_jumpOverLayer, Layers::JumpOverMask);
        EXPECT_EQ(r->_tyrolienneLayer, Layers::ZipLineMask);
        EXPECT_EQ(r->_glassLayer, Layers::GlassMask);
        EXPECT_GT(r->_jumpVector.y, 0);
        engine::Animator* animator = r->GetAnimator();
        ASSERT_TRUE(animator);
        ASSERT_TRUE(animator->runtimeAnimatorController());
        std::set<std::string> names;
        for (const auto& p : animator->runtimeAnimatorController()->parameters) names.insert(p.name);
        // The names are compared with the controller's own parameters, because a misspelt name
        // would otherwise show up only when the runner enters the state that sets it.
        for (const char* n : {"Move", "Jump Over", "Jump Over Float", "Wall Run R", "Wall Run L", "On Air", "Climb",
                              "Jump Float", "Falling Float", "Zipline", "Attack"})
            EXPECT_TRUE(names.count(n)) << n;
    }
    EXPECT_TRUE(player->IsPlayer());
    EXPECT_FALSE(enemy->IsPlayer());
    ASSERT_TRUE(enemy->_textRank && enemy->_textName);
    // Two fields wired to the same text would overwrite each other, so the place and the name need
    // separate ones.
    EXPECT_NE(enemy->_textRank, enemy->_textName);
    enemy->Play();
    enemy->SetPlace(2);
    enemy->SetName("Kestrel");
    EXPECT_EQ(enemy->_textRank->text, "2ND");
    EXPECT_EQ(enemy->_textName->text, "Kestrel");
    // Running them logs no warning (every animator parameter exists).
    Floor(-2, 100);
    player->Play();
    // Two seconds at a speed of 4 are about 8 units. More than 6 shows that both ran, and with
    // them the states whose warnings are counted below.
    Frames(120);
    EXPECT_GT(player->GetZPosition(), 6);
    EXPECT_GT(enemy->GetZPosition(), 6);
    EXPECT_EQ(log_.Count(engine::LogType::Warning), 0u);
    EXPECT_EQ(log_.Count(engine::LogType::Error), 0u);
}

TEST_F(RaceDataTest, EquipSkinDressesTheRunner) {
    auto* runner = Spawn<PlayerBehaviour>("Game/Runners/Player", {0, 0.6f, 0});
    ASSERT_TRUE(runner);
    auto skin = engine::Resources::LoadPrefab("Game/Skins/Default");
    ASSERT_TRUE(skin) << engine::Resources::LastError();
    auto mat1 = engine::Material::Create("Player1");
    auto mat2 = engine::Material::Create("Player2");
    auto texture = std::make_shared<engine::Texture>();
    auto tag = engine::Sprite::Create("Tag", texture);
    engine::Animator* before = runner->GetAnimator();

    runner->EquipSkin(skin, nullptr, tag, mat1, mat2);
    // The reference is weak and tests false once its object is destroyed. That is how the
    // replacement of this model is seen further down.
    engine::Ref<GameObject> model = runner->GetCurrentSkin();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->transform()->parent(), runner->GetPlayerVisual()->transform());
    GameObject* firstModel = model.Get();
    Quorim::SkinReferences* refs = runner->GetSkinReferences();
    ASSERT_TRUE(refs);
    ASSERT_TRUE(refs->GetLeftHandTransform() && refs->GetRightHandTransform());
    EXPECT_EQ(refs->GetLeftHandTransform()->gameObject()->name(), "mixamorig:LeftHand");
    EXPECT_EQ(refs->GetRightHandTransform()->gameObject()->name(), "mixamorig:RightHand");
    auto materials = refs->GetSkinnedMeshRenderer()->sharedMaterials();
    ASSERT_EQ(materials.size(), 3u);
    // The two colours are the player's material objects themselves, while the third slot, the tag,
    // keeps its own material and takes only the texture.
    EXPECT_EQ(materials[0], mat1);
    EXPECT_EQ(materials[1], mat2);
    EXPECT_EQ(materials[2]->GetTexture("_MainTex"), texture);
    EXPECT_NE(runner->GetAnimator(), before);
    // The animator must move to the new model along with the skin. The old one would drive a model
    // that is no longer worn.
    EXPECT_EQ(runner->GetAnimator(), firstModel->GetComponent<engine::Animator>());
    EXPECT_EQ(refs->GetCurrentLeftBracelet(), nullptr);

    // A second skin replaces the first; with a trail the materials stay, the trail hangs from both hands.
    auto trail = std::make_shared<engine::Prefab>("trail", nlohmann::json{{"name", "Trail"}});
    runner->EquipSkin(skin, trail, tag, mat1, mat2);
    // The first model is removed at the end of the frame, so the weak reference can be checked
    // only after this.
    Frame();
    EXPECT_FALSE(model);  // destroyed
    GameObject* second = runner->GetCurrentSkin();
    ASSERT_TRUE(second);
    refs = runner->GetSkinReferences();
    EXPECT_EQ(refs->GetLeftHandTransform()->childCount(), 1);
    EXPECT_EQ(refs->GetRightHandTransform()->childCount(), 1);
    auto kept = refs->GetSkinnedMeshRenderer()->sharedMaterials();
    ASSERT_EQ(kept.size(), 3u);
    // With a trail the skin keeps its own materials, copied for this model, and the player's
    // colours are left out. The tag is applied in both cases.
    EXPECT_EQ(kept[0]->name(), "BC1 (Instance)");
    EXPECT_EQ(kept[1]->name(), "BC2 (Instance)");
    EXPECT_EQ(kept[2]->GetTexture("_MainTex"), texture);

    // The race switches the trail effect on.
    ASSERT_TRUE(refs->_trailEffect);
    // The effect is switched off by hand, so finding it enabled later can only be the work of
    // Play.
    refs->_trailEffect->set_enabled(false);
    runner->Play();
    EXPECT_TRUE(refs->_trailEffect->enabled());

    // No template: the current skin stays.
    runner->EquipSkin(nullptr, nullptr, tag, mat1, mat2);
    EXPECT_EQ(runner->GetCurrentSkin(), second);
}

TEST_F(RaceDataTest, SkinReferencesPreviewsTrailsAndTags) {
    auto skin = engine::Resources::LoadPrefab("Game/Skins/Default");
    ASSERT_TRUE(skin);
    GameObject* model = skin->Instantiate();
    auto* refs = model->GetComponent<Quorim::SkinReferences>();
    ASSERT_TRUE(refs);
    auto trail = std::make_shared<engine::Prefab>("trail", nlohmann::json{{"name", "Trail"}});
    refs->EquipTrail(trail);
    engine::Ref<GameObject> left = refs->GetCurrentLeftBracelet();
    engine::Ref<GameObject> right = refs->GetCurrentRightBracelet();
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->transform()->parent(), refs->GetLeftHandTransform());
    EXPECT_EQ(right->transform()->parent(), refs->GetRightHandTransform());
    // Equipping a second time must not add to the first pair. After the frame both old pieces are
    // gone and each hand has one child again.
    refs->EquipTrail(trail);  // the old pair goes
    Frame();
    EXPECT_FALSE(left);
    EXPECT_FALSE(right);
    EXPECT_EQ(refs->GetLeftHandTransform()->childCount(), 1);

    auto texture = std::make_shared<engine::Texture>();
    refs->EquipTag(engine::Sprite::Create("Tag", texture));
    auto materials = refs->GetSkinnedMeshRenderer()->sharedMaterials();
    ASSERT_EQ(materials.size(), 3u);
    EXPECT_EQ(materials.back()->GetTexture("_MainTex"), texture);
    EXPECT_EQ(materials.front()->name(), "BC1 (Instance)");  // the preview's own copies

    GameObject* shadow = refs->_tempGoToDesactivate.at(0);
    refs->TempChestRoom(false);
    EXPECT_FALSE(shadow->activeSelf());
    // The call is undone with true: the object that was hidden by false comes back.
    refs->TempChestRoom(true);
    EXPECT_TRUE(shadow->activeSelf());

    // Missing references are found again from the model.
    refs->_leftHand = nullptr;
    refs->_rightHand = nullptr;
    refs->_skinnedMeshRenderer = nullptr;
    // The hands and the mesh are looked up in the model when their fields are empty, and the names
    // below show that left and right were not swapped.
    refs->FillMissingReferences();
    ASSERT_TRUE(refs->_leftHand && refs->_rightHand && refs->_skinnedMeshRenderer);
    EXPECT_EQ(refs->_leftHand->gameObject()->name(), "mixamorig:LeftHand");
    EXPECT_EQ(refs->_rightHand->gameObject()->name(), "mixamorig:RightHand");
}

// The file is read by its path from the source folder, without the resource root. Every call
// parses it anew, so a test can change its copy without affecting the others. A file that cannot
// be read makes the parse throw.
nlohmann::json DefaultSkinData() {
    std::ifstream in("resources/Game/Skins/Default.json");
    return nlohmann::json::parse(in);
}

// The default skin's data with other material names on its mesh, with or without its animator.
std::shared_ptr<engine::Prefab> SkinVariant(const std::vector<std::string>& materialNames, bool withAnimator) {
    nlohmann::json root = DefaultSkinData();
    auto& components = root["components"];
    if (!withAnimator)
        components.erase(std::remove_if(components.begin(), components.end(),
                                        [](const nlohmann::json& c) { return c["type"] == "Engine.Animator"; }),
                         components.end());
    // Only the mesh object named Body carries the material names. They are exchanged in the data
    // before the prefab is built, so the variant goes through the same loading as a real skin.
    for (auto& child : root["children"])
        if (child["name"] == "Body")
            for (auto& c : child["components"])
                if (c["type"] == "Quorim.RendererMaterials") c["fields"]["_materialNames"] = materialNames;
    return std::make_shared<engine::Prefab>("Game/Skins/Variant", root);
}

TEST_F(RaceDataTest, ASkinWithoutAnAnimatorDoesNotKeepTheOldSkinsAnimator) {
    auto* runner = Spawn<PlayerBehaviour>("Game/Runners/Player", {0, 0.6f, 0});
    ASSERT_TRUE(runner);
    auto animated = engine::Resources::LoadPrefab("Game/Skins/Default");
    ASSERT_TRUE(animated);
    runner->EquipSkin(animated, nullptr, nullptr, nullptr, nullptr);
    engine::Animator* first = runner->GetAnimator();
    ASSERT_TRUE(first);
    // The animator belongs to the equipped model and not to the runner, so it will be destroyed
    // together with that model.
    ASSERT_EQ(first->gameObject(), runner->GetCurrentSkin());

    runner->EquipSkin(SkinVariant({"BC1", "BC2", "Tag"}, /*withAnimator=*/false), nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(runner->GetCurrentSkin());
    EXPECT_NE(runner->GetAnimator(), first);  // the old skin's animator goes with it
    // The old model, and its animator with it, is gone after this frame. The run that follows
    // would fail if the runner still used that animator.
    Frame();
    Floor(-2, 100);
    runner->Play();
    Frames(60);
    EXPECT_GT(runner->GetZPosition(), 3);
    EXPECT_EQ(log_.Count(engine::LogType::Exception), 0u);

    runner->EquipSkin(animated, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(runner->GetAnimator());
    // A skin with an animator works again after one without: the runner takes the new model's and
    // does not stay without any.
    EXPECT_EQ(runner->GetAnimator(), runner->GetCurrentSkin()->GetComponent<engine::Animator>());
}

TEST_F(RaceDataTest, AHandlessSkinNeverBorrowsAnotherModelsHands) {
    auto skin = engine::Resources::LoadPrefab("Game/Skins/Default");
    ASSERT_TRUE(skin);
    // The second model is complete and has hands with exactly the names the search looks for, so a
    // search through the whole scene would find them.
    GameObject* other = skin->Instantiate();
    ASSERT_TRUE(other);
    nlohmann::json data = DefaultSkinData();
    // Both ways to the model's own hands are closed: the fields are taken out here and the bones
    // with the Armature child below.
    data["components"][0]["fields"].erase("_leftHand");
    data["components"][0]["fields"].erase("_rightHand");
    auto& children = data["children"];
    children.erase(std::remove_if(children.begin(), children.end(), [](const nlohmann::json& c) { return c["name"] == "Armature"; }),
                   children.end());
    auto handless = std::make_shared<engine::Prefab>("Game/Skins/Handless", data);

    GameObject* model = handless->Instantiate();
    ASSERT_TRUE(model);
    auto* refs = model->GetComponent<Quorim::SkinReferences>();
    ASSERT_TRUE(refs);
    EXPECT_EQ(refs->GetLeftHandTransform(), nullptr);  // not the other model's
    EXPECT_EQ(refs->GetRightHandTransform(), nullptr);
    EXPECT_EQ(log_.Count(engine::LogType::Warning), 1u);
    // A trail needs a hand to hang from. Without hands nothing is created, and the call must get
    // through that.
    refs->EquipTrail(std::make_shared<engine::Prefab>("trail", nlohmann::json{{"name", "Trail"}}));
    EXPECT_EQ(refs->GetCurrentLeftBracelet(), nullptr);

    // A hand that belongs to no model is still found by its name.
    GameObject* loose = GameObject::Create("mixamorig:LeftHand");
    // The complete model is removed, so the loose object is the only one left with that name.
    engine::Object::Destroy(other);
    Frame();
    refs->FillMissingReferences();
    EXPECT_EQ(refs->GetLeftHandTransform(), loose->transform());
}

struct SkinMaterialsCase {
    const char* name;
    std::vector<std::string> data;      // the skin's material names
    std::vector<std::string> expected;  // after EquipSkin without a trail ("Player1"/"Player2": the colours)
};

class SkinMaterialsTest : public RaceDataTest, public ::testing::WithParamInterface<SkinMaterialsCase> {};

TEST_P(SkinMaterialsTest, OnlyTheColourSlotsTakeThePlayersMaterials) {
    const SkinMaterialsCase& c = GetParam();
    auto* runner = Spawn<PlayerBehaviour>("Game/Runners/Player", {0, 0.6f, 0});
    ASSERT_TRUE(runner);
    auto mat1 = engine::Material::Create("Player1");
    auto mat2 = engine::Material::Create("Player2");
    auto texture = std::make_shared<engine::Texture>();
    // The skin is equipped without a trail, since with one the player's colours would not be
    // applied to any slot.
    runner->EquipSkin(SkinVariant(c.data, true), nullptr, engine::Sprite::Create("Tag", texture), mat1, mat2);
    Quorim::SkinReferences* refs = runner->GetSkinReferences();
    ASSERT_TRUE(refs && refs->GetSkinnedMeshRenderer());
    const auto& materials = refs->GetSkinnedMeshRenderer()->sharedMaterials();
    std::vector<std::string> names;
    for (const auto& m : materials) names.push_back(m ? m->name() : "(none)");
    // The whole name must match, including upper and lower case, and the position of the slot does
    // not matter. A replaced slot shows the player's material without the "(Instance)" ending that
    // marks a copy.
    EXPECT_EQ(names, c.expected);
    ASSERT_FALSE(materials.empty());
    EXPECT_EQ(materials.back()->GetTexture("_MainTex"), texture);  // the tag: the last material only
    // The player's materials are shared objects. A tag texture written into them would appear
    // wherever else they are used.
    EXPECT_EQ(mat1->GetTexture("_MainTex"), nullptr);
    EXPECT_EQ(mat2->GetTexture("_MainTex"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SkinMaterialsTest,
    ::testing::Values(
        SkinMaterialsCase{"NoColourSlots", {"Skin", "Hair", "Tag"}, {"Skin (Instance)", "Hair (Instance)", "Tag (Instance)"}},
        SkinMaterialsCase{"SlotsInAnyOrder", {"BC2", "Skin", "BC1", "Tag"}, {"Player2", "Skin (Instance)", "Player1", "Tag (Instance)"}},
        SkinMaterialsCase{"NamesThatOnlyLookAlike", {"BC10", "bc2", "BC1 Hair", "Tag"},
                          {"BC10 (Instance)", "bc2 (Instance)", "BC1 Hair (Instance)", "Tag (Instance)"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SectionCase {
    const char* path;
    // A mirrored section is the same data with x negated, so walls on the right come to the left.
    // Both forms must be runnable.
    bool mirrored;
};

class SectionTest : public RaceDataTest, public ::testing::WithParamInterface<SectionCase> {};

// Every section, from its start and from each of its spawn points, is run to its end by the
// player's runner (no input) and by opponents, within 90 s of simulated time, falls allowed.
TEST_P(SectionTest, IsRunnableByThePlayerAndTheOpponents) {
    const SectionCase& c = GetParam();
    auto prefab = engine::Resources::LoadPrefab(c.path);
    ASSERT_TRUE(prefab) << engine::Resources::LastError();
    GameObject* root = prefab->Instantiate();
    ASSERT_TRUE(root);
    // The scale is set before any position is read, so the end point and the spawn points below
    // are those of the mirrored section.
    if (c.mirrored) root->transform()->set_localScale({-1, 1, 1});
    auto* section = root->GetComponent<Quorim::PatternBehaviour>();
    ASSERT_TRUE(section);
    const Vector3 start = root->transform()->position();
    const Vector3 end = section->GetEndPointPosition();
    ASSERT_TRUE(section->_endPoint);
    EXPECT_GT(end.z, start.z + 40);
    // The end lies straight ahead of the start, so sections can be joined one after another,
    // mirrored or not.
    EXPECT_NEAR(end.x, start.x, 1e-4);
    const auto& spawns = section->GetPlayerSpawnTransform();
    ASSERT_GE(spawns.size(), 6u);
    for (size_t i = 0; i < spawns.size(); ++i) {
        const Vector3 p = section->GetPlayerSpawnByIndex(static_cast<int>(i));
        EXPECT_GT(p.z, start.z);
        EXPECT_LT(p.z, end.z);
    }
    Floor(end.z, end.z + 60);  // the next section
    // The section, its scale and the added floor are passed to the physics before the runners are
    // placed and cast their first rays.
    engine::Physics::SyncTransforms();

    std::vector<PlayerBehaviour*> runners;
    runners.push_back(Spawn<PlayerBehaviour>("Game/Runners/Player", start + Vector3{0, 0.6f, 1}));
    runners.push_back(Spawn<EnemyBehaviour>("Game/Runners/Opponent", start + Vector3{1, 0.6f, 1}));
    // These opponents begin in the middle of the section, which shows that no spawn point leads to
    // a dead end.
    for (size_t i = 0; i < spawns.size(); ++i)
        runners.push_back(Spawn<EnemyBehaviour>("Game/Runners/Opponent", section->GetPlayerSpawnByIndex(static_cast<int>(i))));
    for (auto* r : runners) ASSERT_TRUE(r);
    // Stage 9 leaves the opponents at full speed, and it has to be set before Play reads it.
    stage_ = 9;
    for (auto* r : runners) r->Play();

    // A negative time means the runner has not arrived. It doubles as the mark that the runner
    // still has to be followed.
    std::vector<double> finished(runners.size(), -1);
    std::vector<int> falls(runners.size(), 0);
    std::vector<float> lastY(runners.size(), 1);
    // What the player's runner and the first opponent did on the way.
    std::set<PlayerState> states[2];
    bool rode[2] = {false, false};
    float fastest[2] = {0, 0};
    const int maxFrames = 90 * 60;
    for (int frame = 0; frame < maxFrames; ++frame) {
        Frame();
        bool all = true;
        for (size_t i = 0; i < runners.size(); ++i) {
            if (finished[i] >= 0) continue;
            const Vector3 p = runners[i]->GetRigidbody()->position();
            // A respawn is seen as a jump in height within one frame: from -7 up to 0.6 is more
            // than 3 units, starting below -3. An ordinary jump or climb does not start that deep,
            // so it is not counted.
            if (p.y > lastY[i] + 3 && lastY[i] < -3) ++falls[i];
            if (i < 2) {
                states[i].insert(runners[i]->GetState());
                rode[i] |= runners[i]->IsOnTyrolienne();
                fastest[i] = std::max(fastest[i], runners[i]->GetCurrentSpeed());
            }
            lastY[i] = p.y;
            // A runner has finished once it is beyond the end point. The loop goes on until all
            // have, or until 90 * 60 = 5400 frames have passed.
            if (p.z > end.z) finished[i] = engine::Time::time();
            else all = false;
        }
        if (all) break;
    }
    for (size_t i = 0; i < runners.size(); ++i) {
        EXPECT_GE(finished[i], 0) << c.path << " runner " << i << " stopped at z " << runners[i]->GetZPosition()
                                  << " of " << end.z << " in state " << static_cast<int>(runners[i]->GetState());
    }
    // The player's runner and the opponent from the start run it clean, without a fall, and use
    // the section's objects on the way.
    int zipLines = 0, glass = 0, runWalls = 0, walls = 0, boosts = 0;
    for (auto* t : root->GetComponentsInChildren<engine::Transform>()) {
        GameObject* g = t->gameObject();
        if (g->GetComponent<Quorim::TyrolienneBehaviour>()) ++zipLines;
        if (g->layer() == Layers::Glass) ++glass;
        // Searching backwards from position 0 tests for a prefix. "RunWall" does not begin with
        // "Wall", so the two kinds are counted apart.
        if (g->name().rfind("RunWall", 0) == 0) ++runWalls;
        if (g->name().rfind("Wall", 0) == 0) ++walls;
        if (g->GetComponent<Quorim::BoostBehaviour>()) ++boosts;
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(std::string(c.path) + (i == 0 ? " player" : " opponent"));
        EXPECT_EQ(falls[i], 0);
        // This holds in both directions: a section with a line must be ridden and one without must
        // not report a ride. Wall runs are compared the same way.
        EXPECT_EQ(rode[i], zipLines > 0);
        EXPECT_EQ(states[i].count(PlayerState::WALL_RUNNING) > 0, runWalls > 0);
        // For climbing only one direction is required: where walls exist they must be climbed, and
        // a climb in a section without them is no failure.
        if (walls > 0) {
            EXPECT_TRUE(states[i].count(PlayerState::CLIMBING));
        }
        if (glass > 0) {
            EXPECT_TRUE(runners[i]->GetLastGlass());
        }
        if (boosts > 0 || zipLines > 0) {
            // Any boost raises the speed above the initial 4. The highest value on the way is
            // used, since a later fall would set the speed back.
            EXPECT_GT(fastest[i], 4);
        }
        // The figures are printed only when the environment variable is set. They help when a
        // section's layout is tuned and do not affect the result.
        if (getenv("RACE_SECTION_STATS"))
            printf("%s runner %d: falls %d, finished at %.1f s, states %zu, rode %d, fastest %.2f\n", c.path, i, falls[i],
                   finished[i], states[i].size(), rode[i], fastest[i]);
    }
    if (getenv("RACE_SECTION_STATS"))
        for (size_t i = 2; i < runners.size(); ++i) printf("  spawn runner %zu: falls %d, finished %.1f\n", i, falls[i], finished[i]);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, SectionTest,
    ::testing::Values(SectionCase{"Game/Patterns/Tuto0", false}, SectionCase{"Game/Patterns/Tuto1", false},
                      SectionCase{"Game/Patterns/Pattern0", false}, SectionCase{"Game/Patterns/Pattern1", false},
                      SectionCase{"Game/Patterns/Pattern2", false}, SectionCase{"Game/Patterns/Pattern3", false},
                      SectionCase{"Game/Patterns/Pattern4", false}, SectionCase{"Game/Patterns/Pattern5", false},
                      SectionCase{"Game/Patterns/Pattern0", true}, SectionCase{"Game/Patterns/Pattern1", true},
                      SectionCase{"Game/Patterns/Pattern2", true}, SectionCase{"Game/Patterns/Pattern3", true},
                      SectionCase{"Game/Patterns/Pattern4", true}, SectionCase{"Game/Patterns/Pattern5", true},
                      SectionCase{"Game/DailyPatterns/DailyNewYork", false},
                      SectionCase{"Game/DailyPatterns/DailyParis", false},
                      SectionCase{"Game/DailyPatterns/DailyTokyo", false},
                      SectionCase{"Game/DailyPatterns/DailyRio", false},
                      SectionCase{"Game/DailyPatterns/DailyShanghai", false}),
    [](const auto& info) {
        std::string p = info.param.path;
        // The part after the last slash is used, as a test name cannot contain one. The ending
        // keeps the mirrored case apart from the plain one with the same path.
        return p.substr(p.rfind('/') + 1) + (info.param.mirrored ? "Mirrored" : "");
    });

}  // namespace
}  // namespace racetests
