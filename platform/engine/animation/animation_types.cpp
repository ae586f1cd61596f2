/*
 * Describes the animation types to the type registry and resolves state names to clips, with or
 * without overrides. A controller makes one clip per state on demand and keeps it. An override
 * controller copies its base's data, pairs each of the base's clips with an optional replacement,
 * and looks a state up in the base first and in its pairs second. Pairs are matched by clip
 * pointer, so the base must keep handing out the same clip objects.
 */
#include "platform/engine/animation/animator.h"
#include "platform/engine/animation/animator_controller.h"
#include "platform/engine/physics/physics_types.h"
#include "platform/runtime/type_registry.h"

namespace engine {

void RegisterAnimationTypes() {
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Engine");
    RT_RECORD(m, engine::AnimationEvent, "Engine.AnimationEvent") RT_FIELD(normalizedTime) RT_FIELD(functionName) RT_END();
    RT_RECORD(m, engine::AnimatorState, "Engine.AnimatorState")
        RT_FIELD(name) RT_FIELD(length) RT_FIELD(loop) RT_FIELD(speed) RT_FIELD(events)
    RT_END();
    RT_ENUM(m, engine::AnimatorControllerParameterType, "Engine.AnimatorControllerParameterType")
        RT_ENUM_VALUE(Float) RT_ENUM_VALUE(Int) RT_ENUM_VALUE(Bool) RT_ENUM_VALUE(Trigger)
    RT_END();
    RT_RECORD(m, engine::AnimatorControllerParameter, "Engine.AnimatorControllerParameter")
        RT_FIELD(name) RT_FIELD(type) RT_FIELD(defaultFloat) RT_FIELD(defaultInt) RT_FIELD(defaultBool)
    RT_END();
    RT_ENUM(m, engine::AnimatorConditionMode, "Engine.AnimatorConditionMode")
        RT_ENUM_VALUE(If) RT_ENUM_VALUE(IfNot) RT_ENUM_VALUE(Greater) RT_ENUM_VALUE(Less) RT_ENUM_VALUE(Equals)
        RT_ENUM_VALUE(NotEqual)
    RT_END();
    RT_RECORD(m, engine::AnimatorCondition, "Engine.AnimatorCondition")
        RT_FIELD(mode) RT_FIELD(parameter) RT_FIELD(threshold)
    RT_END();
    RT_RECORD(m, engine::AnimatorStateTransition, "Engine.AnimatorStateTransition")
        RT_FIELD(from) RT_FIELD(to) RT_FIELD(conditions) RT_FIELD(hasExitTime) RT_FIELD(exitTime)
    RT_END();
    RT_CLASS(m, engine::AnimatorController, "Engine.AnimatorController")
        RT_BASE(engine::ScriptableObject)
        RT_FIELD(defaultState) RT_FIELD(states) RT_FIELD(parameters) RT_FIELD(transitions)
    RT_END();
    RT_ENUM(m, engine::AnimatorUpdateMode, "Engine.AnimatorUpdateMode") RT_ENUM_VALUE(Normal) RT_ENUM_VALUE(UnscaledTime) RT_END();
    // The controller member is registered by hand because its registered name differs from the
    // member's name.
    RT_CLASS(m, engine::Animator, "Engine.Animator")
        RT_BASE(engine::Behaviour) RT_FIELD(speed) RT_FIELD(updateMode) RT_FIELD(keepAnimatorStateOnDisable)
        .Field<&engine::Animator::controllerRef_>("runtimeAnimatorController")
    RT_END();
}

}  // namespace engine

namespace engine {

// Clips run parallel to the states by index and are rebuilt only when the counts differ, so states
// should not be edited in place after the first call. A rebuild makes new objects, which pairs
// taken earlier no longer match. The first of several equal names wins; an unknown name gives
// null.
std::shared_ptr<AnimationClip> AnimatorController::StateClip(const std::string& stateName) const {
    if (clips_.size() != states.size()) {
        clips_.clear();
        for (auto& s : states) clips_.push_back(AnimationClip::Create(s.name, s.length));
    }
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return clips_[i];
    return nullptr;
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorController::animationClips() const {
    std::vector<std::shared_ptr<AnimationClip>> out;
    for (auto& s : states) out.push_back(StateClip(s.name));
    return out;
}

// The data is a copy taken now, and each pair starts with a null replacement, meaning the base
// clip is used. A null base leaves everything empty.
AnimatorOverrideController::AnimatorOverrideController(AnimatorController* base) : base_(base) {
    if (!base) return;
    defaultState = base->defaultState;
    states = base->states;
    parameters = base->parameters;
    transitions = base->transitions;
    for (auto& clip : base->animationClips()) overrides_.emplace_back(clip, nullptr);
}

// Replaces the caller's whole list. Its pairs can be edited and handed back to ApplyOverrides.
void AnimatorOverrideController::GetOverrides(std::vector<AnimationClipPair>& overrides) const { overrides = overrides_; }

// Pairs whose base clip is unknown are ignored, a null replacement restores the base clip, and the
// later of two pairs for one clip wins.
void AnimatorOverrideController::ApplyOverrides(const std::vector<AnimationClipPair>& overrides) {
    for (auto& [baseClip, clip] : overrides)
        for (auto& own : overrides_)
            if (own.first == baseClip) own.second = clip;
}

// With pairs (Idle, null) and (Run, Sprint), the state playing Idle gives Idle and the one playing
// Run gives Sprint.
std::shared_ptr<AnimationClip> AnimatorOverrideController::StateClip(const std::string& stateName) const {
    auto baseClip = base_ ? base_->StateClip(stateName) : nullptr;
    for (auto& [b, o] : overrides_)
        if (b == baseClip && o) return o;
    return baseClip;
}

}  // namespace engine
