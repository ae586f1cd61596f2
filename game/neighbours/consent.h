#pragma once
// What the settings screen asks of the consent manager (implemented by the privacy library).
// Main thread only.
#include <string>

#include "foundation/tasks_extensions.h"
#include "game/neighbours/neighbour.h"
#include "platform/runtime/task.h"

namespace Quorim {

class IGDPRManager {
public:
    virtual ~IGDPRManager() = default;
    // Shows the current consent provider's popup again for that location ("settings" from the
    // settings button).
    virtual rt::Task<void> ShowPopUp(const std::string& location) = 0;
};

// Reopens the consent popup without waiting for it. Nobody awaits the task, so a fault goes to the
// background-exception log instead of vanishing. Returns whether a consent manager was there.
inline bool ShowConsentPopUp(const std::string& location) {
    IGDPRManager* manager = FindNeighbourService<IGDPRManager>();
    if (!manager) return false;
    TasksExtensions::HandleBackgroundException(manager->ShowPopUp(location));
    return true;
}

}  // namespace Quorim
