#pragma once
// The optional contracts a service adds to IService. They derive virtually from IService, so a
// service may implement several of them and still be one IService.
#include <vector>

#include "services/core/i_service.h"
#include "services/core/service_event.h"

namespace rt {
class TypeInfo;
}

namespace Quorim {

// The service types that must have initialized with success before this one starts; a dependency
// that failed or is not registered keeps this service from starting.
class IServiceWithDependencies : public virtual IService {
public:
    virtual std::vector<const rt::TypeInfo*> GetDependencyClasses() = 0;
};

// Replaces the initializer's time-out for this service (seconds; below 0: no time-out).
class IServiceTimeoutOverride : public virtual IService {
public:
    virtual int InitTimeoutDelay() = 0;
};

// A service that may wait on the user during its start (a dialog, a login screen): it raises the
// start event when that wait begins and the end event when it is over; the start-up time-out does
// not count meanwhile. Implementations usually keep two ServiceEvent members.
class IUserInteractiveService : public virtual IService {
public:
    virtual void AddOnUserInteractionStart(ServiceEventHandler handler) = 0;
    virtual void RemoveOnUserInteractionStart(const ServiceEventHandler& handler) = 0;
    virtual void AddOnUserInteractionEnd(ServiceEventHandler handler) = 0;
    virtual void RemoveOnUserInteractionEnd(const ServiceEventHandler& handler) = 0;
};

// A service whose initialization result is always reported to analytics.
class IInitSensitiveService : public virtual IService {};

}  // namespace Quorim
