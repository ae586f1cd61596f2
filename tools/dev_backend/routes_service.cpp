// The server's own routes: the connectivity ping reads the "Date" header of HEAD "/".
#include "tools/dev_backend/route_groups.h"

namespace dev_backend {

void RegisterServiceRoutes(BackendContext& context) {
    auto ok = [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); };
    context.server.Get("/", ok);
    // HEAD is answered from the GET route by the server (headers only).
}

}  // namespace dev_backend
