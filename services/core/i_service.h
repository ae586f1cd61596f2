#pragma once
// The contract of every service: created once at start-up, initialized asynchronously on the main
// thread (in dependency order, by the services initializer), then alive for the whole process.
// Every caller reaches a service through ServicesManager::GetService<T>.
//
// A service type is registered with the type registry (RT_CLASS ... RT_IMPLEMENTS(IService) or one
// of the contracts below) so that it can be created from the name in the settings.
#include "platform/runtime/task.h"
#include "services/core/service_initialization_response.h"

namespace Quorim {

class IService {
public:
    virtual ~IService() = default;
    // Called once per initialization run, on the main thread. Fetch the services this one depends
    // on here (they have initialized with success by then).
    virtual rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() = 0;
    // Back to the uninitialized state.
    virtual void ResetService() = 0;
};

}  // namespace Quorim
