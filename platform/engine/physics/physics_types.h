#pragma once
// Registration of the physics and animation types with the type registry, module "Engine"; each is
// idempotent. RegisterEngineTypes calls RegisterPhysicsAndAnimationTypes.
namespace engine {

void RegisterPhysicsTypes();
void RegisterAnimationTypes();  // defined with the animator
// The two above.
void RegisterPhysicsAndAnimationTypes();

}  // namespace engine
