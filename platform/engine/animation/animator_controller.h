#pragma once
// engine::AnimatorController: an animator's state machine as data. Made in code or loaded as a
// settings object (Resources::Load<AnimatorController>("Animators/Menu") reads
// resources/Animators/Menu.json, fields by name as below, enumerations as numbers).
//
//   states       name, length (seconds at speed 1), loop, speed, events (at normalized times)
//   parameters   float, int, bool or trigger, with a default value
//   transitions  from a state (empty `from`: from any other state) to a state, taken when every
//                condition holds and, with hasExitTime, once the state has played to exitTime
//                (normalized). A transition with neither conditions nor exit time is never taken.
//                Transitions switch at once (no blending); the first that qualifies, in list order, wins.
//   defaultState the state entered first and on Rebind (empty: the first state)
// An animator reads the controller when it is assigned, enabled or rebound; later edits need a Rebind.
// Main thread only.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/scriptable_object.h"

namespace engine {

struct AnimationEvent {
    float normalizedTime = 0;
    std::string functionName;
};

struct AnimatorState {
    std::string name;
    float length = 1;
    bool loop = false;
    float speed = 1;
    std::vector<AnimationEvent> events;
};

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

// If / IfNot test a bool or trigger; the others compare a float or int with the threshold.
enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorStateTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
};

// The clip a state plays: by default one per state, named after it, with the state's length.
class AnimationClip : public Object {
public:
    static std::shared_ptr<AnimationClip> Create(const std::string& name, float length) {
        auto c = std::make_shared<AnimationClip>();
        c->set_name(name);
        c->length = length;
        return c;
    }
    float length = 0;
};

class AnimatorController : public ScriptableObject {
public:
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorStateTransition> transitions;

    // The clip the state plays (the same object on every call); null for an unknown state.
    virtual std::shared_ptr<AnimationClip> StateClip(const std::string& stateName) const;
    // The controller's own clips, in state order.
    std::vector<std::shared_ptr<AnimationClip>> animationClips() const;

private:
    mutable std::vector<std::shared_ptr<AnimationClip>> clips_;  // made on first use, by state
};

using AnimationClipPair = std::pair<std::shared_ptr<AnimationClip>, std::shared_ptr<AnimationClip>>;

// A controller that plays another controller's state machine with some of its clips replaced.
class AnimatorOverrideController : public AnimatorController {
public:
    explicit AnimatorOverrideController(AnimatorController* base = nullptr);
    AnimatorController* runtimeAnimatorController() const { return base_; }
    int overridesCount() const { return base_ ? static_cast<int>(base_->states.size()) : 0; }
    // (base clip, override clip or null) for every clip of the base, in state order.
    void GetOverrides(std::vector<AnimationClipPair>& overrides) const;
    void ApplyOverrides(const std::vector<AnimationClipPair>& overrides);
    std::shared_ptr<AnimationClip> StateClip(const std::string& stateName) const override;

private:
    AnimatorController* base_ = nullptr;
    std::vector<AnimationClipPair> overrides_;
};

}  // namespace engine
