#pragma once
// Every route group of the development backend, in registration order. A new group is a file of
// its own with one registration function, declared here and listed in route_groups.cpp.
#include <vector>

#include "tools/dev_backend/backend_context.h"

namespace dev_backend {

// HEAD and GET "/" (the connectivity ping and its "Date" header).
void RegisterServiceRoutes(BackendContext& context);
// First generation: "/<entity>/<word>/<route>" form POSTs answered with the status envelope.
void RegisterApiV1Routes(BackendContext& context);
// Second generation: REST routes with bearer tokens.
void RegisterApiV2Routes(BackendContext& context);
// The public IP echo ("/ip") and the geolocation answer ("/json.gp?ip=").
void RegisterLookupRoutes(BackendContext& context);

// The cloud save: "/players-data", "/players-data/bulk" and "/players-data/patches".
void RegisterPlayersDataRoutes(BackendContext& context);
// The publish services: "/oauth2/v4/token" (JWT-bearer grant), "/v1/projects/{p}/topics/{t}:publish"
// and the received messages read back from "/v1/projects/{p}/topics/{t}/messages".
void RegisterPubSubRoutes(BackendContext& context);

// Remote files served from a folder with ETag revalidation: "/remote/<path>".
void RegisterRemoteRoutes(BackendContext& context);
// The player inventory: "/players-data/inventory" (GET, PATCH), per account and entity id.
void RegisterInventoryRoutes(BackendContext& context);
// The consent API: "/<entity>/player/consent/set" (the player's token; answers kept per account).
void RegisterConsentRoutes(BackendContext& context);
// The chat service's Web API that log sharing calls: "/api/conversations.list", "/api/users.list",
// "/api/conversations.join", "/api/chat.postMessage", "/api/files.upload" (multipart forms with the
// bot token), and GET "/api/dev.received" (what was posted and uploaded).
void RegisterChatRoutes(BackendContext& context);

const std::vector<RouteGroup>& AllRouteGroups();

}  // namespace dev_backend
