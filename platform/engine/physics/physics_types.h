#pragma once
namespace engine {
// Registers the physics components and enumerations under the module "Engine"; idempotent.
void RegisterPhysicsTypes();
}  // namespace engine
