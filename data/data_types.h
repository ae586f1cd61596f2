#pragma once
// Registers the reflected types of the data library (the local store service, its duration value
// and its wrapper records). Idempotent; call once at start, before other threads read types.
namespace Quorim {

void RegisterDataTypes();

}  // namespace Quorim
