// Second-generation routes: plain REST with "Authorization: Bearer <player token>".
//   GET /players/me   the token's account: {"id", "createdAt"}
//   /echo (GET, DELETE, POST, PUT, PATCH; no token needed)
//                     what arrived: {"method", "query", "form", "json", "authorized"}, for client checks;
//                     "queryPairs" and "formPairs" list the decoded pairs as "key=value" texts
// A missing, unknown or expired token is answered 401 {"error":{"message":...}}.
#include "tools/dev_backend/auth.h"
#include "tools/dev_backend/route_groups.h"

namespace dev_backend {

void RegisterApiV2Routes(BackendContext& context) {
    context.server.Get("/players/me", [&context](const httplib::Request& req, httplib::Response& res) {
        auto account = RequireBearer(context, req, res);
        if (!account) return;
        auto rows = context.db.Query("SELECT id, created_ms FROM accounts WHERE id = ?", {*account});
        if (rows.empty()) return SendError(res, 404, "no such account");
        SendJson(res, 200, {{"id", Database::Text(rows[0][0])}, {"createdAt", Database::Integer(rows[0][1])}});
    });

    auto echo = [&context](const httplib::Request& req, httplib::Response& res) {
        nlohmann::json query = nlohmann::json::object();
        nlohmann::json form = nlohmann::json::object();
        nlohmann::json queryPairs = nlohmann::json::array();
        nlohmann::json formPairs = nlohmann::json::array();
        nlohmann::json json = nullptr;
        const std::string type = req.get_header_value("Content-Type");
        if (type.rfind("application/json", 0) == 0) {
            json = ParseClientJson(req.body);
            if (json.is_discarded()) return SendError(res, 400, "the body is not valid JSON");
        }
        for (const auto& [key, value] : req.params) {
            // A form body's pairs land in params too; the query string is the raw target's part.
            const bool inForm = type.rfind("application/x-www-form-urlencoded", 0) == 0;
            (inForm ? form : query)[key] = value;
            (inForm ? formPairs : queryPairs).push_back(key + "=" + value);
        }
        std::string bearer = req.get_header_value("Authorization");
        bool authorized = bearer.rfind("Bearer ", 0) == 0 && context.tokens.AccountOf(bearer.substr(7)).has_value();
        SendJson(res, 200, {{"method", req.method}, {"query", query}, {"form", form}, {"json", json}, {"queryPairs", queryPairs}, {"formPairs", formPairs},
                            {"authorized", authorized}});
    };
    context.server.Get("/echo", echo);
    context.server.Delete("/echo", echo);
    context.server.Post("/echo", echo);
    context.server.Put("/echo", echo);
    context.server.Patch("/echo", echo);
}

}  // namespace dev_backend
