#pragma once
// Registers the reflected types of the race game (scene components, settings objects and the
// neighbour vocabulary) and of the libraries below it. Idempotent; call once at start, before
// other threads read types.
namespace Quorim {

void RegisterGameTypes();

}  // namespace Quorim
