#include "services/core/services_manager_events.h"

#include <utility>

#include "services/core/services_manager.h"

namespace Quorim {

void ServicesManagerEvent::Add(ServiceEventHandler handler) {
    if (reached_ && reached_(ServicesManager::Instance().Status)) {
        handler();
        return;
    }
    handlers_.Add(std::move(handler));
}

ServicesManagerEvent& ServicesManagerEvents::OnServicesInstantiated() {
    static ServicesManagerEvent e([](ServicesLocatorStatus s) { return static_cast<int>(s) >= static_cast<int>(ServicesLocatorStatus::INSTANTIATED); });
    return e;
}
ServicesManagerEvent& ServicesManagerEvents::OnServicesInitialized() {
    static ServicesManagerEvent e([](ServicesLocatorStatus s) { return s == ServicesLocatorStatus::INITIALIZED; });
    return e;
}
ServicesManagerEvent& ServicesManagerEvents::OnServicesInitializationFailed() {
    static ServicesManagerEvent e([](ServicesLocatorStatus s) { return s == ServicesLocatorStatus::FAILED; });
    return e;
}
ServicesManagerEvent& ServicesManagerEvents::OnServicesInitProgress() {
    static ServicesManagerEvent e;
    return e;
}
ServicesManagerEvent& ServicesManagerEvents::OnServicesReset() {
    static ServicesManagerEvent e;
    return e;
}
ServicesManagerEvent& ServicesManagerEvents::OnForceNewSession() {
    static ServicesManagerEvent e;
    return e;
}

void ServicesManagerEvents::InvokeOnServicesReset(bool forceNewSession) {
    OnServicesReset().Invoke();
    if (forceNewSession) OnForceNewSession().Invoke();
}

void ServicesManagerEvents::ClearForTests() {
    for (ServicesManagerEvent* e : {&OnServicesInstantiated(), &OnServicesInitialized(), &OnServicesInitializationFailed(),
                                    &OnServicesInitProgress(), &OnServicesReset(), &OnForceNewSession()})
        e->Clear();
}

}  // namespace Quorim
