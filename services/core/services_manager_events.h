#pragma once
// The registry's events. A late subscriber to the three state events (instantiated, initialized,
// initialization failed) is called at once and not kept when the registry is already in that
// state; the others always keep their handlers. Main thread only.
#include "services/core/service_event.h"
#include "services/core/services_locator_status.h"

namespace Quorim {

class ServicesManagerEvent {
public:
    // `reached`: the registry state in which a new handler is called at once instead of kept;
    // null for an event that always keeps its handlers.
    explicit ServicesManagerEvent(bool (*reached)(ServicesLocatorStatus) = nullptr) : reached_(reached) {}

    void Add(ServiceEventHandler handler);
    void Remove(const ServiceEventHandler& handler) { handlers_.Remove(handler); }
    void Invoke() const { handlers_.Invoke(); }
    size_t Count() const { return handlers_.Count(); }
    void Clear() { handlers_.Clear(); }

private:
    bool (*reached_)(ServicesLocatorStatus);
    ServiceEvent handlers_;
};

class ServicesManagerEvents {
public:
    static ServicesManagerEvent& OnServicesInstantiated();
    static ServicesManagerEvent& OnServicesInitialized();
    static ServicesManagerEvent& OnServicesInitializationFailed();
    static ServicesManagerEvent& OnServicesInitProgress();
    static ServicesManagerEvent& OnServicesReset();
    static ServicesManagerEvent& OnForceNewSession();

    static void InvokeOnServicesInstantiated() { OnServicesInstantiated().Invoke(); }
    static void InvokeOnServicesInitialized() { OnServicesInitialized().Invoke(); }
    static void InvokeOnServicesInitializationFailed() { OnServicesInitializationFailed().Invoke(); }
    static void InvokeOnServicesInitProgress() { OnServicesInitProgress().Invoke(); }
    // The reset event, then the new-session event when the reset forces one.
    static void InvokeOnServicesReset(bool forceNewSession);

    // Drops every handler of every event (tests).
    static void ClearForTests();
};

}  // namespace Quorim
