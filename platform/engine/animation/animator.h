#pragma once
// engine::Animator: plays an AnimatorController on its object — one layer ("Base Layer"), no
// poses — and calls the states' animation events.
//
// Once a frame, after Update and the routines (World's BeforeLateUpdate phase), an enabled animator
// on an active object advances its state by the frame's delta times speed times the state's speed:
// the game delta (time scale applied) in Normal mode, the real delta in UnscaledTime mode. Before
// and while advancing it takes transitions (an exit-time transition switches exactly at its exit
// point and the rest of the frame's time plays in the next state). Triggers stay set until a
// transition uses them or ResetTrigger.
//
// Animation events: an event fires once each time the state's normalized time passes it (events at
// 0 when the state is entered; a looping state fires them again on every loop, at most 64 loops a
// frame). It calls, in the order they were added, the handlers registered for its function name
// whose owner is still alive (handlers of destroyed owners are skipped); an event without a handler
// logs a warning. A handler that plays, rebinds or switches the animator off ends that frame's
// advance.
//
// Enabling the animator (or activating its object) restarts it from the default state with the
// default parameter values, unless keepAnimatorStateOnDisable is set.
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/animation/animator_controller.h"
#include "platform/engine/behaviour.h"

namespace engine {

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 2 };

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;  // hash of "Base Layer.<name>"
    float normalizedTime = 0;  // grows past 1: its whole part counts completed loops
    float length = 0;
    float speed = 0;
    bool loop = false;
    // The state's name, or "Base Layer.<name>".
    bool IsName(std::string_view name) const;
};

struct AnimatorClipInfo {
    std::shared_ptr<AnimationClip> clip;
    float weight = 1;
};

class Animator : public Behaviour {
public:
    using EventHandler = std::function<void(const AnimationEvent&)>;

    static int StringToHash(std::string_view name);
    // The name a hash was made from ("\"name\""), or the hash itself when no name gave it.
    static std::string HashName(int hash);

    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepAnimatorStateOnDisable = false;

    // The controller; a template or scene file sets it as the field "runtimeAnimatorController"
    // ({"resource": "Animators/Menu"}), and copies made by Instantiate share it.
    AnimatorController* runtimeAnimatorController() const { return controllerRef_; }
    // Shares ownership of the controller when it is held by a shared pointer (a loaded one stays
    // alive after the resources cache forgets it) and restarts from its default state.
    void set_runtimeAnimatorController(AnimatorController* controller);

    // Plays the state (by name, short-name hash or full-path hash) from normalizedTime. The layer
    // is -1 (the first layer that has it) or 0; an unknown state or layer logs a warning.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
    void Play(int stateHash, int layer = -1, float normalizedTime = 0);
    bool HasState(int layer, int stateHash) const;
    // Back to the default state at time 0, parameters at their defaults, triggers cleared.
    void Rebind();
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    // The clips the layer plays now (one while a state plays; the animator has one layer, 0).
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer = 0) const;

    // Parameters by name or hash; an unknown name or a parameter of another type logs a warning.
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int hash, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int hash) const;
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int hash, float value);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int hash) const;
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int hash, int value);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int hash) const;

    // Registers a handler for events with that function name; `owner` (may be null) bounds its
    // life: once the owner is destroyed the handler is skipped. Returns an id for removal.
    int AddEventHandler(const std::string& functionName, const Object* owner, EventHandler handler);
    void RemoveEventHandler(int id);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct State {
        int shortHash, fullHash;
        AnimatorState data;  // events sorted by time
        // The transitions that may leave this state, in list order, and those of them with an
        // exit time: made once per compile, so a frame walks only what can apply.
        std::vector<int> leaving;
        std::vector<int> leavingAtExitTime;
        // Below this normalized time no leaving transition can be taken with the parameters of
        // paramsVersion_ `gateAt` (a transition without exit time whose conditions hold makes it
        // -infinity).
        unsigned long long gateAt = 0;
        float gate = 0;
    };
    struct Param {
        int hash;
        std::string name;
        AnimatorControllerParameter data;
        float f;
        int i;
        bool b;
    };
    struct Condition {
        AnimatorConditionMode mode;
        int param;  // -1: unknown, never holds
        float threshold;
        // What the test reads, settled when compiled: a condition whose mode does not fit its
        // parameter's type (or whose parameter is unknown) never holds.
        enum class Reads : unsigned char { Never, Flag, Float, Int } reads = Reads::Never;
    };
    struct Transition {
        int from;  // -1: any state
        int to;
        std::vector<Condition> conditions;
        bool hasExitTime;
        float exitTime;
        // Whether the conditions hold, as found for the parameters of paramsVersion_ `holdsAt`.
        mutable unsigned long long holdsAt = 0;
        mutable bool holds = false;
    };
    struct Handler {
        int id;
        std::string functionName;
        Ref<const Object> owner;
        bool hasOwner;
        EventHandler fn;
    };

    friend void RegisterAnimationTypes();
    // Takes up a controller set through the reflected field.
    void AdoptController();
    void Compile();
    void Restart();
    void Advance();
    void Enter(int state, float normalizedTime);
    bool ConditionsHold(const Transition& t) const;
    bool TestConditions(const Transition& t) const;
    // A parameter value changed: what was found about the conditions is forgotten.
    void ParamsChanged() { ++paramsVersion_; }
    template <class T> void SetValue(T& slot, T value) {
        if (!(slot == value)) ParamsChanged();
        slot = value;
    }
    bool TryTransition();
    // Fires the events passed between normalized times a and b; false when a handler changed the
    // animator (or ended it), so the advance stops.
    bool FireEvents(float a, float b, bool fromEntry);
    bool Fire(const AnimationEvent& e);
    int FindState(int hash) const;
    Param* FindParam(int hash, AnimatorControllerParameterType type);
    const Param* FindParam(int hash, AnimatorControllerParameterType type) const;

    AnimatorController* controllerRef_ = nullptr;  // the reflected field
    std::shared_ptr<AnimatorController> controller_;  // owns it when it is shared
    std::vector<State> states_;
    std::vector<Param> params_;
    std::vector<Transition> transitions_;
    std::vector<Handler> handlers_;
    int defaultState_ = -1;
    int state_ = -1;
    float normalized_ = 0;
    bool entered_ = false;  // the current state was entered and has not advanced yet
    bool compiled_ = false;
    long long generation_ = 0;  // bumped by Play, Rebind and restarts
    unsigned long long paramsVersion_ = 1;  // bumped by every change of a parameter value
    int nextHandlerId_ = 1;
    int callbackId_ = 0;
    World* callbackWorld_ = nullptr;
};

}  // namespace engine
