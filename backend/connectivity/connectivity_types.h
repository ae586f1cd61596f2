#pragma once
// Registers the reflected types of the connectivity services (the ping, the online checker and its
// settings). Idempotent; call once at start, before other threads read types.
namespace Quorim {

void RegisterConnectivityTypes();

}  // namespace Quorim
