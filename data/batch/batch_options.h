#pragma once
// BatchOptions: when a BatchManager flushes and how much it keeps. Made only by its factories,
// which validate the arguments and clamp the time to 90 s and the number of batches to 50000.
// Threading: a plain value.
#include <cstdint>
#include <string>

namespace Quorim::BatchProcessor {

class BatchOptions {
public:
    static constexpr uint32_t MaxTimeFrameInSeconds = 90;
    static constexpr uint32_t MaxBatchesLimit = 50000;

    // Throws std::invalid_argument "Either a time or items limit must be used to use the
    // BatchManager." when both limits are 0, else rt::ArgumentException "You must provide a non
    // null nor empty string" (parameter dataCacheSuffix) for an empty suffix.
    // amountToDeleteOnMaxReached is accepted for callers' sake and not used.
    static BatchOptions WithSizeAndTimeLimit(uint32_t timeFrameInSeconds, uint32_t itemsLimitPerBatch,
                                             const std::string& dataCacheSuffix, uint32_t maxBatchesToKeep,
                                             uint32_t amountToDeleteOnMaxReached);
    static BatchOptions WithTimeLimitOnly(uint32_t timeFrameInSeconds, const std::string& dataCacheSuffix,
                                          uint32_t maxBatchesToKeep, uint32_t amountToDeleteOnMaxReached);
    // No timer: such a manager flushes on focus loss, at the end of the services' start and when
    // its owner asks.
    static BatchOptions WithSizeLimitOnly(uint32_t itemsLimitPerBatch, const std::string& dataCacheSuffix,
                                          uint32_t maxBatchesToKeep, uint32_t amountToDeleteOnMaxReached);

    int32_t TimeFrameInSeconds() const { return timeFrameInSeconds_; }
    int32_t ItemsLimitPerBatch() const { return itemsLimitPerBatch_; }
    const std::string& DataCacheSuffix() const { return dataCacheSuffix_; }
    int32_t MaxBatchesToKeep() const { return maxBatchesToKeep_; }

private:
    BatchOptions() = default;

    int32_t timeFrameInSeconds_ = 0;
    int32_t itemsLimitPerBatch_ = 0;
    std::string dataCacheSuffix_;
    int32_t maxBatchesToKeep_ = 0;
};

}  // namespace Quorim::BatchProcessor
