#pragma once
// Registers the reflected types of the main-thread hand-off and the application identity (the
// services and settings objects created from their names). Idempotent; call once at start, before
// other threads read types.
namespace Quorim {

void RegisterMainThreadTypes();

}  // namespace Quorim
