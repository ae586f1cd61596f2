#pragma once
// Registers the reflected types of the start-up scene (its components, so scene files can name
// them). Idempotent; call once at start, before other threads read types.
namespace Quorim {

void RegisterStartupTypes();

}  // namespace Quorim
