/*
 * Holds the list of registration functions that sets the order of the route groups.
 */
#include "tools/dev_backend/route_groups.h"

namespace dev_backend {

// Built on the first call and kept until exit, so the reference stays valid.
const std::vector<RouteGroup>& AllRouteGroups() {
    static const std::vector<RouteGroup> groups = {
        &RegisterServiceRoutes,
        &RegisterApiV1Routes,
        &RegisterApiV2Routes,
        &RegisterLookupRoutes,
        &RegisterPlayersDataRoutes,
        &RegisterPubSubRoutes,
        &RegisterRemoteRoutes,
        &RegisterInventoryRoutes,
        &RegisterConsentRoutes,
        &RegisterChatRoutes,
    };
    return groups;
}

}  // namespace dev_backend
