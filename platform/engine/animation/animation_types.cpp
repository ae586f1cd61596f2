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
    RT_CLASS(m, engine::Animator, "Engine.Animator")
        RT_BASE(engine::Behaviour) RT_FIELD(speed) RT_FIELD(updateMode) RT_FIELD(keepAnimatorStateOnDisable)
        .Field<&engine::Animator::controllerRef_>("runtimeAnimatorController")
    RT_END();
}

}  // namespace engine
