#pragma once
// A bench for the runners: the game fixture plus tiny tracks built in code (floors, walls, gaps,
// pads, zip lines, glass panes), runners made the way the runner templates make them, and a
// driver that steps them as the runners' controller does (UpdatePlayer every frame,
// PhysicsStepPlayer in every physics step).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/race/runner/enemy_behaviour.h"
#include "game/race/runner/player_behaviour.h"
#include "game/race/track/boost_behaviour.h"
#include "game/race/track/race_layers.h"
#include "game/race/track/tyrolienne_behaviour.h"
#include "game_fixture.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"

namespace racetests {

using engine::GameObject;
using engine::Vector3;
namespace Layers = Quorim::RaceLayers;

// Steps its runners in list order.
class RunnerDriver : public engine::Behaviour {
public:
    std::vector<engine::Ref<Quorim::PlayerBehaviour>> runners;
    std::function<void()> afterPhysicsStep;  // after the runners' step (before the physics)
    void Update() override {
        for (auto& r : runners)
            if (auto* p = r.Get()) p->UpdatePlayer();
    }
    void FixedUpdate() override {
        for (auto& r : runners)
            if (auto* p = r.Get()) p->PhysicsStepPlayer();
        if (afterPhysicsStep) afterPhysicsStep();
    }
};

// An AI runner whose protected state the tests may set.
class TestEnemy : public Quorim::EnemyBehaviour {
public:
    using PlayerBehaviour::_currentState;
    using PlayerBehaviour::_wallJumpingRight;
};

// A player's runner whose protected state the tests may set.
class TestRunner : public Quorim::PlayerBehaviour {
public:
    using PlayerBehaviour::_currentState;
    using PlayerBehaviour::_wallJumpingRight;
};

class RaceTrackTest : public gametests::GameTest {
protected:
    RaceTrackTest() {
        engine::Physics::ResetSettings();
        engine::Random::SetSource(nullptr);
        engine::Random::InitState(20240611);
        engine::Input::Reset();
        Quorim::RunnerCameraHooks::Reset();
        Quorim::EnemyBehaviour::StageCounterSource = [this] { return stage_; };
        driverGo_ = GameObject::Create("RunnerDriver");
        driver_ = driverGo_->AddComponent<RunnerDriver>();
    }
    ~RaceTrackTest() override {
        Quorim::EnemyBehaviour::StageCounterSource = nullptr;
        Quorim::RunnerCameraHooks::Reset();
        engine::Random::SetSource(nullptr);
        engine::Input::Reset();
    }

    // A solid box (centre and size) on the ground layer, or another layer / as a trigger.
    GameObject* Box(const std::string& name, Vector3 centre, Vector3 size, int layer = Layers::Ground,
                    bool trigger = false, engine::Transform* parent = nullptr) {
        GameObject* g = GameObject::Create(name, parent);
        g->transform()->set_position(centre);
        g->set_layer(layer);
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return g;
    }
    // A floor from z0 to z1 whose top is at y = top, with a respawn child 1 above its start.
    GameObject* Floor(float z0, float z1, float top = 0, float width = 8, float x = 0) {
        GameObject* g = Box("Floor", {x, top - 0.5f, (z0 + z1) / 2}, {width, 1, z1 - z0});
        GameObject* spawn = GameObject::Create("Respawn", g->transform());
        spawn->transform()->set_position({x, top + 1, z0 + 1});
        return g;
    }

    template <class T = Quorim::PlayerBehaviour>
    T* Runner(Vector3 position, bool isPlayer = true, bool chaseMode = false) {
        GameObject* g = GameObject::Create(isPlayer ? "Player" : "Opponent");
        g->set_layer(Layers::Runner);
        g->transform()->set_position(position);
        auto* body = g->AddComponent<engine::Rigidbody>();
        body->drag = 0.1f;
        body->constraints = engine::RigidbodyConstraints::FreezeRotation;
        g->AddComponent<engine::SphereCollider>()->radius = 0.5f;
        GameObject* visual = GameObject::Create("Visual", g->transform());
        GameObject* crown = GameObject::Create("Crown", g->transform());
        T* runner = g->AddComponent<T>();
        runner->_isPlayer = isPlayer;
        runner->_transform = g->transform();
        runner->_rigidbody = body;
        runner->_playerVisual = visual;
        runner->_crownGo = crown;
        runner->Init(position, chaseMode);
        driver_->runners.push_back(runner);
        return runner;
    }

    // A zip line from a0 to a1 with a catch box around its start on the zip-line layer.
    Quorim::TyrolienneBehaviour* ZipLine(Vector3 a0, Vector3 a1, bool withEnd = true) {
        GameObject* g = GameObject::Create("ZipLine");
        auto* line = g->AddComponent<Quorim::TyrolienneBehaviour>();
        GameObject* start = GameObject::Create("Anchor0", g->transform());
        start->transform()->set_position(a0);
        line->_transforms.push_back(start->transform());
        if (withEnd) {
            GameObject* end = GameObject::Create("Anchor1", g->transform());
            end->transform()->set_position(a1);
            line->_transforms.push_back(end->transform());
        }
        Box("Catch", {a0.x, 0.5f + (a0.y - 0.5f) * 0.5f, a0.z - 0.5f}, {2, 1.2f, 1}, Layers::ZipLine, true, g->transform());
        return line;
    }

    // Runs frames until pred holds (true) or maxFrames ran (false).
    bool FramesUntil(const std::function<bool()>& pred, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Frame();
        }
        return pred();
    }
    // Runs frames, calling watch after each.
    void FramesWatching(int n, const std::function<void()>& watch) {
        for (int i = 0; i < n; ++i) {
            Frame();
            watch();
        }
    }

    int stage_ = 0;
    GameObject* driverGo_ = nullptr;
    RunnerDriver* driver_ = nullptr;
};

}  // namespace racetests
