#pragma once

namespace Quorim {

// Registers the own pipeline's reflected types (records, settings, the provider). Idempotent.
void RegisterPipelineTypes();

}  // namespace Quorim
