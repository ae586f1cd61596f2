#include "data/batch/batch_options.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/runtime/type_registry.h"

namespace Quorim::BatchProcessor {

namespace {

void FormatValidator(uint32_t timeFrameInSeconds, uint32_t itemsLimitPerBatch, const std::string& dataCacheSuffix) {
    if (timeFrameInSeconds == 0 && itemsLimitPerBatch == 0)
        throw std::invalid_argument("Either a time or items limit must be used to use the BatchManager.");
    if (dataCacheSuffix.empty()) throw rt::ArgumentException("You must provide a non null nor empty string");
}

int32_t ToInt32(uint32_t v) { return static_cast<int32_t>(std::min<uint32_t>(v, std::numeric_limits<int32_t>::max())); }

}  // namespace

BatchOptions BatchOptions::WithSizeAndTimeLimit(uint32_t timeFrameInSeconds, uint32_t itemsLimitPerBatch,
                                                const std::string& dataCacheSuffix, uint32_t maxBatchesToKeep,
                                                uint32_t /*amountToDeleteOnMaxReached*/) {
    FormatValidator(timeFrameInSeconds, itemsLimitPerBatch, dataCacheSuffix);
    BatchOptions options;
    options.timeFrameInSeconds_ = ToInt32(std::min(timeFrameInSeconds, MaxTimeFrameInSeconds));
    options.itemsLimitPerBatch_ = ToInt32(itemsLimitPerBatch);
    options.dataCacheSuffix_ = dataCacheSuffix;
    options.maxBatchesToKeep_ = ToInt32(std::min(maxBatchesToKeep, MaxBatchesLimit));
    return options;
}

BatchOptions BatchOptions::WithTimeLimitOnly(uint32_t timeFrameInSeconds, const std::string& dataCacheSuffix,
                                             uint32_t maxBatchesToKeep, uint32_t amountToDeleteOnMaxReached) {
    return WithSizeAndTimeLimit(timeFrameInSeconds, 0, dataCacheSuffix, maxBatchesToKeep, amountToDeleteOnMaxReached);
}

BatchOptions BatchOptions::WithSizeLimitOnly(uint32_t itemsLimitPerBatch, const std::string& dataCacheSuffix,
                                             uint32_t maxBatchesToKeep, uint32_t amountToDeleteOnMaxReached) {
    return WithSizeAndTimeLimit(0, itemsLimitPerBatch, dataCacheSuffix, maxBatchesToKeep, amountToDeleteOnMaxReached);
}

}  // namespace Quorim::BatchProcessor
