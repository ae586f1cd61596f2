#pragma once
// The processing function's answer for one batch.
#include <cstdint>

namespace Quorim::BatchProcessor {

enum class BATCH_RESPONSE : int32_t { REMOVE = 0, RETRY = 1, STOP_PROCESSING_QUEUE = 2 };

struct Batch_processorVersion {
    static constexpr const char* Version = "2.0.0";
};

}  // namespace Quorim::BatchProcessor
