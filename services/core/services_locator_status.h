#pragma once
// The state of the service registry as a whole. There is no value 5.
namespace Quorim {

enum class ServicesLocatorStatus : int {
    NOT_STARTED = 0,
    INSTANTIATING = 1,
    INSTANTIATED = 2,
    INITIALIZING = 3,
    INITIALIZED = 4,
    FAILED = 6,
};

}  // namespace Quorim
