#pragma once
// Registers the reflected types of the date services (the services, their settings and enums).
// Idempotent; call once at start, before other threads read types.
namespace Quorim {

void RegisterOnlineDataTypes();

}  // namespace Quorim
