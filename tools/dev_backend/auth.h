#pragma once
// Player tokens of the development backend: random 256-bit texts handed out at login, kept in the
// database only as their SHA-256 (a copy of the database gives no usable token), each with an
// expiry. The bearer helper answers 401 for a missing, unknown or expired token.
//
// Threading: any thread (the database serialises itself).
#include <httplib.h>

#include <optional>
#include <string>

#include "tools/dev_backend/backend_context.h"

namespace dev_backend {

class TokenStore {
public:
    explicit TokenStore(BackendContext& context);

    // A new token for the account.
    std::string Issue(const std::string& accountId);
    // The account of a live token; nullopt for an unknown or expired one.
    std::optional<std::string> AccountOf(const std::string& token);

private:
    BackendContext& context_;
};

// The account of the request's "Authorization: Bearer <token>"; otherwise answers 401 with a JSON
// error and gives nullopt.
std::optional<std::string> RequireBearer(BackendContext& context, const httplib::Request& req, httplib::Response& res);

}  // namespace dev_backend
