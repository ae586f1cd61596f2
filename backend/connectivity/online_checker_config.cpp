/*
 * Keeps one settings object for the whole process in a function-local static, loads it when a
 * request finds the slot empty, and lets SetInstance replace or empty it.
 */
#include "backend/connectivity/online_checker_config.h"

#include <utility>

#include "services/config/config_getter.h"

namespace Quorim {
namespace {

std::shared_ptr<OnlineCheckerConfig>& Slot() {
    static std::shared_ptr<OnlineCheckerConfig> slot;
    return slot;
}

}  // namespace

std::shared_ptr<OnlineCheckerConfig> OnlineCheckerConfig::Instance() {
    auto& slot = Slot();
    if (!slot) slot = ConfigGetter::GetConfigOrCreateInEditor<OnlineCheckerConfig>(kFolderPath, kFileName);
    return slot;
}

void OnlineCheckerConfig::SetInstance(std::shared_ptr<OnlineCheckerConfig> config) { Slot() = std::move(config); }

}  // namespace Quorim
