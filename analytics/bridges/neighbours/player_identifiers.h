#pragma once
// The player identifiers the attribution bridge ties together, each from the service that owns it
// (the login, the analytics user id, the device id), reached with FindNeighbourService<I>(). An
// absent service gives the empty text, except the device id, which defaults to the engine's device
// unique identifier (what the device-id service gives).
// Main thread only.
#include <string>

#include "game/neighbours/neighbour.h"
#include "platform/engine/device_info.h"

namespace Quorim::Analytics {

class ILoginIdentifiers {
public:
    virtual ~ILoginIdentifiers() = default;
    virtual std::string GetAuthID() = 0;
    // The account id of a platform login ("GooglePlay"), or empty.
    virtual std::string GetSocialIdThirdParty(const std::string& provider) = 0;
};

class IAnalyticsUserId {
public:
    virtual ~IAnalyticsUserId() = default;
    virtual std::string UserId() = 0;
};

class IDeviceIdentifier {
public:
    virtual ~IDeviceIdentifier() = default;
    virtual std::string DeviceIdentifier() = 0;
};

inline std::string LoginAuthId() {
    auto* login = FindNeighbourService<ILoginIdentifiers>();
    return login ? login->GetAuthID() : std::string();
}
inline std::string LoginSocialId(const std::string& provider) {
    auto* login = FindNeighbourService<ILoginIdentifiers>();
    return login ? login->GetSocialIdThirdParty(provider) : std::string();
}
inline std::string AnalyticsUserIdText() {
    auto* ids = FindNeighbourService<IAnalyticsUserId>();
    return ids ? ids->UserId() : std::string();
}
inline std::string DeviceIdText() {
    auto* ids = FindNeighbourService<IDeviceIdentifier>();
    return ids ? ids->DeviceIdentifier() : engine::DeviceInfo::deviceUniqueIdentifier();
}

}  // namespace Quorim::Analytics
