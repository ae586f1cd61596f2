/*
 * Describes the force modes, constraint flags, rigid body and colliders to the type registry's
 * "Engine" module, then chains to the animation types. Each class entry names its base and the
 * fields it exposes, so a field added to one of these classes is not registered here until it is
 * listed too.
 */
#include "platform/engine/physics/physics_types.h"

#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/runtime/type_registry.h"

namespace engine {

void RegisterPhysicsTypes() {
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Engine");
    RT_ENUM(m, engine::ForceMode, "Engine.ForceMode")
        RT_ENUM_VALUE(Force) RT_ENUM_VALUE(Impulse) RT_ENUM_VALUE(VelocityChange) RT_ENUM_VALUE(Acceleration)
    RT_END();
    // The last three values combine the axis bits: FreezePosition is 2 + 4 + 8 = 14,
    // FreezeRotation is 16 + 32 + 64 = 112, and FreezeAll is 126.
    RT_ENUM(m, engine::RigidbodyConstraints, "Engine.RigidbodyConstraints")
        RT_ENUM_VALUE(None) RT_ENUM_VALUE(FreezePositionX) RT_ENUM_VALUE(FreezePositionY) RT_ENUM_VALUE(FreezePositionZ)
        RT_ENUM_VALUE(FreezeRotationX) RT_ENUM_VALUE(FreezeRotationY) RT_ENUM_VALUE(FreezeRotationZ)
        RT_ENUM_VALUE(FreezePosition) RT_ENUM_VALUE(FreezeRotation) RT_ENUM_VALUE(FreezeAll)
    RT_END();
    // velocity and angularVelocity are not listed, so this entry carries a body's setup and not
    // its motion.
    RT_CLASS(m, engine::Rigidbody, "Engine.Rigidbody")
        RT_BASE(engine::Behaviour)
        RT_FIELD(mass) RT_FIELD(drag) RT_FIELD(useGravity) RT_FIELD(isKinematic) RT_FIELD(constraints)
    RT_END();
    RT_CLASS(m, engine::Collider, "Engine.Collider") RT_BASE(engine::Behaviour) RT_ABSTRACT() RT_FIELD(isTrigger) RT_END();
    RT_CLASS(m, engine::SphereCollider, "Engine.SphereCollider")
        RT_BASE(engine::Collider) RT_FIELD(center) RT_FIELD(radius)
    RT_END();
    RT_CLASS(m, engine::BoxCollider, "Engine.BoxCollider") RT_BASE(engine::Collider) RT_FIELD(center) RT_FIELD(size) RT_END();
    RT_CLASS(m, engine::CapsuleCollider, "Engine.CapsuleCollider")
        RT_BASE(engine::Collider) RT_FIELD(center) RT_FIELD(radius) RT_FIELD(height) RT_FIELD(direction)
    RT_END();
}

void RegisterPhysicsAndAnimationTypes() {
    RegisterPhysicsTypes();
    RegisterAnimationTypes();
}

}  // namespace engine
