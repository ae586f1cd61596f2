#pragma once
// Registers the reflected types of the backend library. Idempotent; call once at start, before
// other threads read types.
namespace Quorim {

void RegisterBackendTypes();

}  // namespace Quorim
