// First-generation routes: form POSTs to "/<entity>/<word>/<route>" answered with the envelope
// {"status": N, "data": ..., "errors": [{"code", "httpStatus", "message"}]}.
//   public/timestamp     the server's time in milliseconds since 1970 UTC
//   signed/player/login  "id", "timestamp", "signature" = bcrypt(id + timestamp, salt): the account
//                        bound to that id (made on first sight, its id random or from `idSeed`)
//                        and a fresh player token
//   player/alias/setup   "token", "alias": binds a platform id to the token's account, or moves to
//                        the account that id is already bound to; a fresh token either way
// Every call must carry the common field "platform".
#include <cstdint>

#include "platform/runtime/bcrypt.h"
#include "platform/runtime/crypto.h"
#include "tools/dev_backend/auth.h"
#include "tools/dev_backend/envelope.h"
#include "tools/dev_backend/route_groups.h"

namespace dev_backend {
namespace {

using envelope::CommonFieldsPresent;
using envelope::kAuthRequired;
using envelope::kEntity;
using envelope::kIdRequired;
using envelope::kRetry;

void SendEnvelope(httplib::Response& res, const nlohmann::json& data) { envelope::Send(res, data); }
void SendEnvelopeError(httplib::Response& res, int httpStatus, int status, const std::string& message) {
    envelope::SendError(res, httpStatus, status, message);
}

// Random, or with a seed "acc-" + 12 bytes of SHA-256("<seed>:<n>"), n counting up from the number
// of accounts stored past any id already taken (a second process on the same database goes on
// where the first left off). Called inside the account's transaction.
std::string NewAccountId(BackendContext& context) {
    if (!context.options.idSeed) return "acc-" + rt::HexLower(rt::RandomBytes(12));
    std::int64_t n = Database::Integer(context.db.Query("SELECT COUNT(*) FROM accounts")[0][0]);
    for (;; ++n) {
        const auto digest = rt::Sha256(rt::ByteView(std::to_string(*context.options.idSeed) + ":" + std::to_string(n)));
        std::string id = "acc-" + rt::HexLower(std::span(digest).first(12));
        if (!context.db.QueryText("SELECT id FROM accounts WHERE id = ?", {id})) return id;
    }
}

}  // namespace

void RegisterApiV1Routes(BackendContext& context) {
    context.db.Exec(
        "CREATE TABLE IF NOT EXISTS accounts ("
        " id TEXT PRIMARY KEY,"
        " created_ms INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS login_ids ("
        " login_id TEXT PRIMARY KEY,"
        " account_id TEXT NOT NULL REFERENCES accounts(id));"
        "CREATE TABLE IF NOT EXISTS aliases ("
        " alias TEXT PRIMARY KEY,"
        " account_id TEXT NOT NULL REFERENCES accounts(id))");

    context.server.Post(std::string(kEntity) + "/public/timestamp",
                        [&context](const httplib::Request& req, httplib::Response& res) {
                            if (!CommonFieldsPresent(req, res)) return;
                            SendEnvelope(res, {{"timestamp", context.NowMs()}});
                        });

    context.server.Post(std::string(kEntity) + "/signed/player/login", [&context](const httplib::Request& req,
                                                                                   httplib::Response& res) {
        if (!CommonFieldsPresent(req, res)) return;
        const std::string id = Field(req, "id");
        const std::string timestamp = Field(req, "timestamp");
        const std::string signature = Field(req, "signature");
        std::int64_t stampMs = 0;
        if (id.empty()) return SendEnvelopeError(res, 400, kIdRequired, "AUTH_ID_NOT_FOUND");
        if (!ParseWholeMs(timestamp, stampMs)) return SendEnvelopeError(res, 400, kRetry, "BAD_TIMESTAMP");
        if (id.size() + timestamp.size() > rt::kBcryptMaxPasswordBytes)
            return SendEnvelopeError(res, 400, kIdRequired, "AUTH_ID_TOO_LONG");
        const std::int64_t window = context.options.timestampWindowSeconds * 1000;
        const std::int64_t now = context.NowMs();
        if (stampMs < now - window || stampMs > now + window)
            return SendEnvelopeError(res, 401, kAuthRequired, "TIMESTAMP_EXPIRED");
        if (signature.size() != rt::kBcryptHashLength ||
            signature.compare(0, rt::kBcryptSaltLength, context.options.signatureSalt) != 0 ||
            !rt::BcryptVerify(id + timestamp, signature))
            return SendEnvelopeError(res, 401, kAuthRequired, "INVALID_SIGNATURE");

        std::string account;
        bool existed = false;
        context.db.Transaction([&] {
            if (auto known = context.db.QueryText("SELECT account_id FROM login_ids WHERE login_id = ?", {id})) {
                account = *known;
                existed = true;
            } else if (context.db.QueryText("SELECT id FROM accounts WHERE id = ?", {id})) {
                account = id;
                existed = true;
            } else {
                account = NewAccountId(context);
                context.db.Run("INSERT INTO accounts (id, created_ms) VALUES (?, ?)", {account, context.NowMs()});
                context.db.Run("INSERT INTO login_ids (login_id, account_id) VALUES (?, ?)", {id, account});
            }
        });
        SendEnvelope(res, {{"id", account}, {"token", context.tokens.Issue(account)}, {"userExists", existed}});
    });

    context.server.Post(std::string(kEntity) + "/player/alias/setup", [&context](const httplib::Request& req,
                                                                                  httplib::Response& res) {
        if (!CommonFieldsPresent(req, res)) return;
        const std::string alias = Field(req, "alias");
        if (alias.empty() || alias.size() > 256) return SendEnvelopeError(res, 400, kRetry, "BAD_ALIAS");
        auto account = context.tokens.AccountOf(Field(req, "token"));
        if (!account) return SendEnvelopeError(res, 401, kAuthRequired, "INVALID_TOKEN");
        bool existed = false;
        context.db.Transaction([&] {
            if (auto bound = context.db.QueryText("SELECT account_id FROM aliases WHERE alias = ?", {alias})) {
                existed = true;
                account = bound;
            } else {
                context.db.Run("INSERT INTO aliases (alias, account_id) VALUES (?, ?)", {alias, *account});
            }
        });
        SendEnvelope(res, {{"id", *account}, {"token", context.tokens.Issue(*account)}, {"userExists", existed}});
    });
}

}  // namespace dev_backend
