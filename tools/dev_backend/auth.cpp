/*
 * Issues bearer tokens and checks them on requests. Issue returns the plain token but stores its
 * hash, so AccountOf hashes what it is given before looking it up. RequireBearer takes the token
 * from the request's header and writes the 401 itself.
 */
#include "tools/dev_backend/auth.h"

#include "platform/runtime/crypto.h"

namespace dev_backend {
namespace {

std::string TokenHash(const std::string& token) { return rt::HexLower(rt::Sha256(rt::ByteView(token))); }

}  // namespace

TokenStore::TokenStore(BackendContext& context) : context_(context) {
    context_.db.Exec(
        "CREATE TABLE IF NOT EXISTS tokens ("
        " token_hash TEXT PRIMARY KEY,"
        " account_id TEXT NOT NULL,"
        " expires_ms INTEGER NOT NULL)");
}

std::string TokenStore::Issue(const std::string& accountId) {
    const std::string token = rt::HexLower(rt::RandomBytes(32));
    // Milliseconds in 64 bits: the default 30 days are 2,592,000 s, so 2,592,000,000 ms are added.
    const std::int64_t expires = context_.NowMs() + context_.options.tokenLifetimeSeconds * 1000;
    // Expired rows are deleted only here, so AccountOf must still compare the expiry itself. Both
    // count a token as expired once the clock equals expires_ms.
    context_.db.Run("DELETE FROM tokens WHERE expires_ms <= ?", {context_.NowMs()});
    context_.db.Run("INSERT INTO tokens (token_hash, account_id, expires_ms) VALUES (?, ?, ?)",
                    {TokenHash(token), accountId, expires});
    return token;
}

std::optional<std::string> TokenStore::AccountOf(const std::string& token) {
    if (token.empty()) return std::nullopt;
    return context_.db.QueryText("SELECT account_id FROM tokens WHERE token_hash = ? AND expires_ms > ?",
                                 {TokenHash(token), context_.NowMs()});
}

// On nullopt the 401 is already in `res`, so a caller only has to return.
std::optional<std::string> RequireBearer(BackendContext& context, const httplib::Request& req, httplib::Response& res) {
    const std::string header = req.get_header_value("Authorization");
    constexpr std::string_view kPrefix = "Bearer ";
    std::optional<std::string> account;
    if (header.size() > kPrefix.size() && header.compare(0, kPrefix.size(), kPrefix) == 0)
        account = context.tokens.AccountOf(header.substr(kPrefix.size()));
    if (!account) {
        res.set_header("WWW-Authenticate", "Bearer");
        SendError(res, 401, "missing, invalid or expired token");
    }
    return account;
}

}  // namespace dev_backend
