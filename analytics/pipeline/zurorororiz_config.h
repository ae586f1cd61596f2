#pragma once
// Settings of the own pipeline: settings object "Zurorororiz" in "QuorimServices/Analytics".
// Main thread only.
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/engine/scriptable_object.h"
#include "services/config/kept_settings.h"

namespace Quorim::Zurorororiz {

class ZurorororizConfig : public engine::ScriptableObject {
public:
    static constexpr const char* kFolderPath = "QuorimServices/Analytics";
    static constexpr const char* kFileName = "Zurorororiz";

    // Loaded once and kept; null (after the loader's error line) while none is found.
    static std::shared_ptr<ZurorororizConfig> Instance() { return KeptSettings<ZurorororizConfig>::Get(); }
    static void SetInstance(std::shared_ptr<ZurorororizConfig> config) { KeptSettings<ZurorororizConfig>::Set(std::move(config)); }

    std::uint32_t batchingIntervalInSec = 5;   // the batch store caps it at 90
    std::uint32_t maxBatchesToKeep = 10000;    // capped at 50000
    std::uint32_t batchesToDeleteAtLimit = 100;
    // Attempts after which a batch the server refuses for good (a 4xx other than 401 and 429) is
    // dropped; 0 keeps retrying it without limit.
    std::uint32_t maxRefusedBatchAttempts = 0;
};

}  // namespace Quorim::Zurorororiz
