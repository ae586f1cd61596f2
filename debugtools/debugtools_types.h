#pragma once
namespace Quorim {
// Registers the debug editor's types in the "Quorim.InGameEditor" module; idempotent.
void RegisterDebugToolsTypes();
}  // namespace Quorim
