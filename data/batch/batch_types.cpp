#include "data/batch/batch_types.h"

#include "data/batch/batch.h"
#include "data/batch/batch_response.h"
#include "platform/runtime/type_registry.h"

namespace Quorim {

void RegisterBatchTypes() {
    using namespace BatchProcessor;
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.BatchProcessor");
    RT_GENERIC_DEFINITION(m, BatchDefinition, "Quorim.BatchProcessor.Batch`1") RT_END();
    RT_ENUM(m, BATCH_RESPONSE, "Quorim.BatchProcessor.BATCH_RESPONSE")
        RT_ENUM_VALUE(REMOVE) RT_ENUM_VALUE(RETRY) RT_ENUM_VALUE(STOP_PROCESSING_QUEUE)
    RT_END();
}

namespace BatchProcessor {

const rt::TypeInfo& BatchTypeDefinition() {
    // A Batch<T> may be described before the library's registration ran.
    RegisterBatchTypes();
    return rt::TypeOf<BatchDefinition>();
}

}  // namespace BatchProcessor

}  // namespace Quorim
