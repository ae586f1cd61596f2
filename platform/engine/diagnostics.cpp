/*
 * Sends a forced crash to the installed handler, or aborts if the handler is empty.
 */
#include "platform/engine/diagnostics.h"

#include <cstdlib>

namespace engine {
namespace {
std::function<void(ForcedCrashCategory)>& Handler() {
    static std::function<void(ForcedCrashCategory)> handler;
    return handler;
}
}  // namespace

void Diagnostics::ForceCrash(ForcedCrashCategory category) {
    // If the handler returns, ForceCrash returns too, so callers must not rely on it ending the
    // process.
    if (const auto& handler = Handler()) {
        handler(category);
        return;
    }
    std::abort();
}

void Diagnostics::SetCrashHandler(std::function<void(ForcedCrashCategory)> handler) { Handler() = std::move(handler); }

}  // namespace engine
