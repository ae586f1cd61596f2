#pragma once
// Test helper: puts a service into the process-wide registry and runs its initialization at once
// (no time-out), as the services initializer would. Pair with ServicesManager::ResetForTests().
// Main thread only.
#include <memory>

#include "platform/runtime/type_registry.h"
#include "services/core/services_manager.h"

namespace testsupport {

template <class T>
std::shared_ptr<Quorim::ServiceWrapper> RegisterService(std::shared_ptr<T> instance, bool initialize = true) {
    auto wrapper = std::make_shared<Quorim::ServiceWrapper>(rt::TypeOf<T>(), std::shared_ptr<Quorim::IService>(instance));
    Quorim::ServicesManager::Instance().RegisterService(rt::TypeOf<T>(), wrapper);
    if (initialize) wrapper->InitializeService(-1);
    return wrapper;
}

// An engine component that is also a service (it lives with its scene object).
template <class T>
std::shared_ptr<Quorim::ServiceWrapper> RegisterComponentService(T* component, bool initialize = true) {
    return RegisterService(std::dynamic_pointer_cast<T>(component->shared_from_this()), initialize);
}

}  // namespace testsupport
