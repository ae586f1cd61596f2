#pragma once
// Registers the reflected types of the start-up services kept in the local store (first-session
// detection, shared data, their settings). Also registers the services and data libraries' types.
// Idempotent; call once at start, before other threads read types.
namespace Quorim {

void RegisterStoredServicesTypes();

}  // namespace Quorim
