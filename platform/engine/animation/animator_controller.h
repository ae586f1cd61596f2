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
#include <string>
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

class AnimatorController : public ScriptableObject {
public:
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorStateTransition> transitions;
};

}  // namespace engine
