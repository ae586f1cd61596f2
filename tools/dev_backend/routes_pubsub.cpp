// The publish services of the own analytics pipeline, in their public REST forms:
//   POST /oauth2/v4/token   form "grant_type" (the JWT-bearer grant) and "assertion": a JWT whose
//                           RS256 signature is checked with the key file's public key, with an
//                           issuer, a scope ending "/auth/pubsub", an audience ending
//                           "/oauth2/v4/token" and a lifetime of 3300 s; answers an access token
//                           with its lifetime
//   POST /v1/projects/{project}/topics/{topic}:publish   bearer token; {"messages": [{"attributes":
//                           {texts}, "data": "<Base64>"}, ...]} in, {"messageIds": [...]} out
//   GET  /v1/projects/{project}/topics/{topic}/messages  what was received, in order; with
//                           "?view=count" only {"count": N}, so a count costs nothing per message
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>

#include "platform/runtime/base64.h"
#include "platform/runtime/crypto.h"
#include "platform/runtime/crypto/base64url.h"
#include "platform/runtime/crypto/pkcs12_key.h"
#include "platform/runtime/crypto_error.h"
#include "tools/dev_backend/route_groups.h"

namespace dev_backend {
namespace {

// Imitates a token service and a message topic on top of two tables. A signed assertion is checked
// step by step and exchanged for a random token, stored with its expiry; publishing looks that
// token up, validates the whole batch, then stores it and returns the row ids as message ids. The
// reading route returns those rows or their count. The signing key is loaded once, when the routes
// are registered, and shared with the token handler. These tokens are separate from the player
// tokens of the other routes.
constexpr std::int64_t kTokenLifetime = 3300;
// Group 1 is the project and group 2 the topic. Neither character class admits ":" or "/", so the
// ":publish" and "/messages" suffixes cannot be taken for part of a topic name.
const char* const kTopicPattern = R"(/v1/projects/([A-Za-z0-9._-]+)/topics/([A-Za-z0-9._-]+))";

// Returns null when no key file is configured or the key cannot be loaded. Registration still goes
// on, and CheckAssertion then refuses each assertion with its own reason.
std::shared_ptr<const rt::Pkcs12Key> LoadKey(const BackendOptions& options) {
    if (options.pubSubKeyFile.empty()) return nullptr;
    std::ifstream in(options.pubSubKeyFile, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        return rt::Pkcs12Key::Load(rt::ByteView(bytes), options.pubSubKeyPassword);
    } catch (const rt::CryptoError&) {
        return nullptr;
    }
}

// JWT parts are Base64url without padding, so a "=" is refused before decoding. The output is set
// only on success and may hold arbitrary bytes, as the signature does.
bool Decode(const std::string& part, std::string& out) {
    std::vector<std::uint8_t> bytes;
    if (part.find('=') != std::string::npos || !rt::TryBase64UrlDecode(part, bytes)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

// The size test comes first because the unsigned subtraction would wrap around for a text shorter
// than the ending.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Empty when the assertion is good, else why not.
std::string CheckAssertion(const rt::Pkcs12Key* key, const std::string& jwt) {
    if (!key) return "no key to check assertions with";
    const auto dot1 = jwt.find('.');
    // Exactly two dots are wanted. For "a.b.c" they are at 1 and 3, giving the parts "a", "b" and
    // "c"; "a.b" has no second dot and "a.b.c.d" has a third, so both are "not a JWT".
    const auto dot2 = dot1 == std::string::npos ? dot1 : jwt.find('.', dot1 + 1);
    if (dot2 == std::string::npos || jwt.find('.', dot2 + 1) != std::string::npos) return "not a JWT";
    std::string header, claimsText, signature;
    if (!Decode(jwt.substr(0, dot1), header) || !Decode(jwt.substr(dot1 + 1, dot2 - dot1 - 1), claimsText) ||
        !Decode(jwt.substr(dot2 + 1), signature))
        return "not base64url";
    const auto head = ParseClientJson(header);
    // The algorithm is pinned to the one checked below, so the assertion cannot choose another way
    // of being verified.
    if (!head.is_object() || head.value("alg", "") != "RS256") return "not RS256";
    // The signature covers the first two parts as sent, still encoded and with the dot between
    // them; re-encoding the decoded JSON could give other bytes.
    const std::string input = jwt.substr(0, dot2);
    if (!key->VerifyRs256(rt::ByteView(input), rt::ByteView(signature))) return "bad signature";
    const auto claims = ParseClientJson(claimsText);
    // Only the endings of scope and audience are compared, so the host in front may vary. The
    // lifetime must match exactly: iat 1000 needs exp 4300, and 4301 is refused.
    if (!claims.is_object() || !claims["iss"].is_string() || claims["iss"].get<std::string>().empty() ||
        !claims["scope"].is_string() || !EndsWith(claims["scope"].get<std::string>(), "/auth/pubsub") ||
        !claims["aud"].is_string() || !EndsWith(claims["aud"].get<std::string>(), "/oauth2/v4/token") ||
        !claims["iat"].is_number_integer() || !claims["exp"].is_number_integer() ||
        claims["exp"].get<std::int64_t>() - claims["iat"].get<std::int64_t>() != kTokenLifetime)
        return "bad claims";
    return {};
}

}  // namespace

void RegisterPubSubRoutes(BackendContext& context) {
    context.db.Exec("CREATE TABLE IF NOT EXISTS pubsub_tokens (token TEXT PRIMARY KEY, expires_ms INTEGER NOT NULL)");
    context.db.Exec(
        "CREATE TABLE IF NOT EXISTS pubsub_messages (id INTEGER PRIMARY KEY AUTOINCREMENT, project TEXT NOT NULL, "
        "topic TEXT NOT NULL, attributes TEXT NOT NULL, data TEXT NOT NULL)");
    auto key = LoadKey(context.options);

    // The key is captured by value: the shared pointer keeps it alive in the handler after this
    // function has returned.
    context.server.Post("/oauth2/v4/token", [&context, key](const httplib::Request& req, httplib::Response& res) {
        if (Field(req, "grant_type") != "urn:ietf:params:oauth:grant-type:jwt-bearer")
            return SendJson(res, 400, {{"error", "unsupported_grant_type"}});
        if (const std::string why = CheckAssertion(key.get(), Field(req, "assertion")); !why.empty())
            return SendJson(res, 400, {{"error", "invalid_grant"}, {"error_description", why}});
        // 24 random bytes become 48 hex digits after the prefix.
        const std::string token = "dev." + rt::HexLower(rt::RandomBytes(24));
        // The expiry is stored in milliseconds, now plus 3,300,000, while "expires_in" in the
        // answer is in seconds.
        context.db.Run("INSERT INTO pubsub_tokens (token, expires_ms) VALUES (?, ?)",
                       {token, context.NowMs() + kTokenLifetime * 1000});
        SendJson(res, 200, {{"access_token", token}, {"expires_in", kTokenLifetime}, {"token_type", "Bearer"}});
    });

    context.server.Post(std::string(kTopicPattern) + ":publish", [&context](const httplib::Request& req,
                                                                             httplib::Response& res) {
        const std::string auth = req.get_header_value("Authorization");
        // rfind with position 0 tests for the prefix only, and 7 is its length with the space. A
        // missing header reads as empty and so yields no expiry.
        const auto expires = auth.rfind("Bearer ", 0) == 0
                                 ? context.db.QueryText("SELECT expires_ms FROM pubsub_tokens WHERE token = ?", {auth.substr(7)})
                                 : std::nullopt;
        // A token is already refused in the millisecond its expiry is reached.
        if (!expires || std::stoll(*expires) <= context.NowMs()) return SendError(res, 401, "unauthenticated");
        const auto body = ParseClientJson(req.body);
        if (!body.is_object() || !body.contains("messages") || !body["messages"].is_array() || body["messages"].empty())
            return SendError(res, 400, "\"messages\" must be a non-empty array");
        // The whole batch is checked before anything is stored, so a bad third message does not
        // leave the first two behind. The decoded bytes serve only as the check; the Base64 text
        // itself is stored.
        for (const auto& m : body["messages"]) {
            std::vector<std::uint8_t> bytes;
            if (!m.is_object() || !m.contains("data") || !m["data"].is_string() ||
                !rt::TryBase64Decode(m["data"].get<std::string>(), bytes))
                return SendError(res, 400, "each message needs Base64 \"data\"");
            if (m.contains("attributes")) {
                if (!m["attributes"].is_object()) return SendError(res, 400, "\"attributes\" must be an object");
                for (const auto& [k, v] : m["attributes"].items())
                    if (!v.is_string()) return SendError(res, 400, "attribute values must be texts");
            }
        }
        const std::string project = req.matches[1], topic = req.matches[2];
        nlohmann::json ids = nlohmann::json::array();
        context.db.Transaction([&] {
            for (const auto& m : body["messages"]) {
                // Absent attributes are stored as an empty object, so the reading route can parse
                // this column for each row.
                const std::string attributes = m.contains("attributes") ? m["attributes"].dump() : "{}";
                context.db.Run("INSERT INTO pubsub_messages (project, topic, attributes, data) VALUES (?, ?, ?, ?)",
                               {project, topic, attributes, m["data"].get<std::string>()});
                // Must directly follow its insert, as SQLite reports the connection's latest one.
                // The id is read as text because message ids are strings in the answer. All topics
                // share one counter, so a topic's ids rise but may have gaps.
                ids.push_back(*context.db.QueryText("SELECT last_insert_rowid()"));
            }
        });
        SendJson(res, 200, {{"messageIds", ids}});
    });

    context.server.Get(std::string(kTopicPattern) + "/messages", [&context](const httplib::Request& req,
                                                                            httplib::Response& res) {
        // Returns before the message query, so neither attributes nor data are read for a count.
        if (req.get_param_value("view") == "count") {
            const auto count = context.db.QueryText(
                "SELECT COUNT(*) FROM pubsub_messages WHERE project = ? AND topic = ?",
                {std::string(req.matches[1]), std::string(req.matches[2])});
            return SendJson(res, 200, {{"count", std::stoll(count.value_or("0"))}});
        }
        // A topic that has received nothing answers with an empty array, not a 404.
        nlohmann::json messages = nlohmann::json::array();
        for (const auto& row : context.db.Query(
                 "SELECT id, attributes, data FROM pubsub_messages WHERE project = ? AND topic = ? ORDER BY id",
                 {std::string(req.matches[1]), std::string(req.matches[2])}))
            messages.push_back({{"messageId", std::to_string(Database::Integer(row[0]))},
                                {"attributes", nlohmann::json::parse(Database::Text(row[1]))},
                                {"data", Database::Text(row[2])}});
        SendJson(res, 200, {{"messages", messages}});
    });
}

}  // namespace dev_backend
