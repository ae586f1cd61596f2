#pragma once
// Registers the batch processor's reflected types: the open definition of Batch<T> (each Batch<T>
// describes itself on first use) and BATCH_RESPONSE. Idempotent.
namespace Quorim {

void RegisterBatchTypes();

}  // namespace Quorim
