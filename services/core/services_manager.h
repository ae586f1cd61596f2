#pragma once
// The process-wide service registry: every service's record, by registration order and by type,
// and the registry's state. GetService<T> is the one way any other code reaches a service.
//
// Main thread only, like everything of the service runtime: no locks; waits resume on the main
// thread. The registry and its records are never destroyed.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/runtime/task.h"
#include "platform/runtime/type_registry.h"
#include "services/core/service_wrapper.h"
#include "services/core/services_locator_status.h"

namespace Quorim {

class ServicesManager {
public:
    static ServicesManager& Instance();

    // Registration order.
    std::vector<std::shared_ptr<ServiceWrapper>> Services;
    std::unordered_map<const rt::TypeInfo*, std::shared_ptr<ServiceWrapper>> ServicesByType;
    // Written by the services initializer.
    ServicesLocatorStatus Status = ServicesLocatorStatus::NOT_STARTED;
    float InitProgress = 0;

    bool IsInitialized() const { return Status == ServicesLocatorStatus::INITIALIZED; }

    // A type registers once: a second registration throws rt::ArgumentException and changes nothing.
    void RegisterService(const rt::TypeInfo& type, std::shared_ptr<ServiceWrapper> wrapper);
    // Empty registry, INSTANTIATING, progress 0.
    void ResetServicesRegistry();

    // The service of type T once it has initialized with success; otherwise null with the error
    // line "[ServicesManager] Failed to get service '<full name>', it's not initialized yet!".
    // With `skipInitializedCheck` the registered instance whatever its state (null, silently, for
    // an unregistered type).
    template <class T>
    T* GetService(bool skipInitializedCheck = false) {
        return dynamic_cast<T*>(GetService(rt::TypeOf<T>(), skipInitializedCheck));
    }
    IService* GetService(const rt::TypeInfo& type, bool skipInitializedCheck = false);

    // The recorded status; UNKNOWN (with error lines) for a type that is not registered.
    template <class T>
    ServiceStatus GetServiceStatus() {
        return GetServiceStatus(rt::TypeOf<T>());
    }
    ServiceStatus GetServiceStatus(const rt::TypeInfo& type);

    // The status with which the service's current (or next) initialization ends; UNKNOWN at once for
    // an unregistered type. A service that will not start ends the wait with NOT_STARTED: one kept
    // from starting in a run (a dependency failed), or any not started once a run has ended.
    template <class T>
    rt::Task<ServiceStatus> WaitForService() {
        return WaitForService(rt::TypeOf<T>());
    }
    rt::Task<ServiceStatus> WaitForService(const rt::TypeInfo& type);
    // The same; a finished service answers at once. A token cancelled by the time the wait ends
    // turns the result into a cancelled task (it does not end the wait early).
    template <class T>
    rt::Task<ServiceStatus> WaitForService(rt::CancellationToken cancellationToken) {
        return WaitForService(rt::TypeOf<T>(), cancellationToken);
    }
    rt::Task<ServiceStatus> WaitForService(const rt::TypeInfo& type, rt::CancellationToken cancellationToken);
    // Every type's status, in the order of the list.
    rt::Task<std::vector<ServiceStatus>> WaitForServices(std::vector<const rt::TypeInfo*> types);

    // The record of a type, or null after the lookup's error lines.
    std::shared_ptr<ServiceWrapper> FindRecord(const rt::TypeInfo& type) const;
    // The record of a type, or null, without a word.
    std::shared_ptr<ServiceWrapper> TryGetRecord(const rt::TypeInfo& type) const;

    // Back to the state of a fresh process: no records, NOT_STARTED (tests).
    void ResetForTests();

private:
    ServicesManager();
};

}  // namespace Quorim
