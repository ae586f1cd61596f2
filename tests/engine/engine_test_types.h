#pragma once
// Registered types that the scene and resources tests load from JSON.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/load_validation.h"
#include "platform/engine/math.h"
#include "platform/engine/scriptable_object.h"
#include "platform/runtime/type_registry.h"

namespace enginetest {

class GameSettings : public engine::ScriptableObject {
public:
    int lives = 1;
    float speed = 0;
    std::string title;
    bool hard = false;
    std::vector<int> levels;
    engine::Vector3 spawn;
    std::shared_ptr<GameSettings> child;
};

class HardSettings : public GameSettings {
public:
    int extra = 0;
};

class Spinner : public engine::Behaviour {
public:
    float speed = 0;
    engine::Transform* target = nullptr;
    std::vector<engine::GameObject*> others;
    GameSettings* settings = nullptr;
    int awakeOrder = 0;
    void Awake() override { awakeOrder = ++counter; }
    static inline int counter = 0;
};

// Wakes before the default order, to show scene loads wake behaviours in execution order.
class EarlySpinner : public Spinner {
public:
    int ExecutionOrder() const override { return -10; }
};

// Lists of settings objects: entries of `picks` that fail to load are left out, `strict` fails.
class Roster : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<GameSettings>> picks;
    std::vector<std::shared_ptr<GameSettings>> strict;
};

inline void RegisterTestTypes() {
    engine::RegisterEngineTypes();
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Engine.Tests");
    RT_CLASS(m, GameSettings, "Tests.GameSettings")
        RT_BASE(engine::ScriptableObject)
        RT_FIELD(lives) RT_FIELD(speed) RT_FIELD(title) RT_FIELD(hard) RT_FIELD(levels) RT_FIELD(spawn) RT_FIELD(child)
    RT_END();
    RT_CLASS(m, HardSettings, "Tests.HardSettings") RT_BASE(GameSettings) RT_FIELD(extra) RT_END();
    RT_CLASS(m, Spinner, "Tests.Spinner")
        RT_BASE(engine::Behaviour) RT_FIELD(speed) RT_FIELD(target) RT_FIELD(others) RT_FIELD(settings)
    RT_END();
    RT_CLASS(m, EarlySpinner, "Tests.EarlySpinner") RT_BASE(Spinner) RT_END();
    RT_CLASS(m, Roster, "Tests.Roster")
        RT_BASE(engine::Behaviour) RT_FIELD(picks) RT_ATTRIBUTE(std::make_shared<engine::LeaveOutFaultyEntries>())
        RT_FIELD(strict)
    RT_END();
}

}  // namespace enginetest
