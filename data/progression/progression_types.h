#pragma once
// Registers the reflected types of the play-time, batch and game-progression code of the data
// library: services (created from their names), records the JSON serializer writes (progress
// records, resource items, batches) and the progression's settings objects. Idempotent; call once
// at start, before other threads read types.
namespace Quorim {

void RegisterProgressionTypes();

}  // namespace Quorim
