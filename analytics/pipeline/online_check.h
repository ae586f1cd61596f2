#pragma once
// The question the pipeline asks before it goes to the network: is the device online? In the
// program the online checker answers it; tests answer it themselves.
// Threading: called and resumed on the main thread.
#include <functional>

#include "platform/runtime/task.h"

namespace Quorim {
class OnlineCheckerService;
}

namespace Quorim::Zurorororiz {

using OnlineCheck = std::function<rt::Task<bool>()>;

// Asks the checker (which must outlive the returned function); null gives a check that is never online.
OnlineCheck OnlineCheckOf(OnlineCheckerService* checker);

}  // namespace Quorim::Zurorororiz
