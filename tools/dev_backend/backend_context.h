#pragma once
// What every route group of the development backend shares: the options, the database, the
// bearer tokens and the clock. Route groups live in their own files (routes_*.cpp); each one has a
// registration function, listed in route_groups.cpp, that creates its tables and adds its routes.
//
// Threading: the server calls handlers on its pool threads; everything here is thread-safe.
#include <httplib.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "tools/dev_backend/database.h"

namespace dev_backend {

class TokenStore;

struct GeoAnswer {
    std::string countryCode = "DE";
    std::string countryName = "Germany";
    std::string continentCode = "EU";
    std::string continentName = "Europe";
    std::string region = "Berlin";
    std::string regionCode = "BE";
    std::string city = "Berlin";
};

struct BackendOptions {
    std::string databasePath;           // "": in memory
    std::string bindAddress = "127.0.0.1";
    int port = 0;                       // 0: a free port
    std::string signatureSalt;          // "": the client's default salt
    std::int64_t tokenLifetimeSeconds = 30LL * 24 * 3600;
    std::int64_t timestampWindowSeconds = 300;  // how old (or early) a signed time stamp may be
    GeoAnswer geo;
    int threads = 16;
    bool keepAlive = true;              // false: one request per connection (tests stop at once)
    bool logRequests = false;           // one line per request on stdout (method, path, status)
    std::function<std::int64_t()> nowMs;  // null: the clock file, else the system clock (ms since 1970 UTC)
    // A file holding the date to use as decimal ms since 1970 UTC, read afresh on every use (another
    // process moves it, e.g. a headless game session); "": none. A missing, empty or garbled file
    // falls back on the system clock. `nowMs` wins over it.
    std::string clockFile;
    // Set: new account ids are derived from it and the accounts already stored (the same seed on a
    // fresh database gives the same ids in the same order); unset: random ids.
    std::optional<std::int64_t> idSeed;
    // The publish services: the key file whose public key checks the token requests' assertions
    // ("": every assertion is refused), and its password.
    std::string pubSubKeyFile;
    std::string pubSubKeyPassword = "notasecret";
    // Remote files ("/remote/<path>"): the folder they are served from ("": none), a 403 for the
    // production segmentation file, and a hold before every answer.
    std::string remoteFilesDir;
    bool remoteRefuseProdSegmentation = false;
    double remoteDelaySeconds = 0;
    // The chat service's bot token ("": every chat request is refused with "invalid_auth").
    std::string chatBotToken;
    // Slow or idle clients hold no worker: a connection waits for its next request without a worker
    // at most `idleTimeoutMs` (no byte of it yet); the request line and headers must then all
    // arrive within `headerTimeoutMs` of its first byte; each read of a body waits at most
    // `readTimeoutMs`, the whole body at most `bodyTimeoutMs`. Past any of them the connection is
    // closed.
    int idleTimeoutMs = 5000;
    int headerTimeoutMs = 5000;
    int readTimeoutMs = 5000;
    int bodyTimeoutMs = 30000;
    // Listening on an address other than loopback serves anyone who can connect (and the backend
    // trusts the ids clients log in with): refused unless this is set.
    bool allowRemote = false;

    // The defaults of the backend executable: these options with the packaged pipeline key and
    // remote files (the project's resources), as in-process runs of whole sessions want them too.
    static BackendOptions Packaged();
};

struct BackendContext {
    const BackendOptions& options;
    Database& db;
    TokenStore& tokens;
    httplib::Server& server;
    // Clock file problems already warned about (one stderr line per kind).
    mutable std::atomic<unsigned> clockWarnings{0};

    // `options.nowMs`, else the clock file's date, else the system clock.
    std::int64_t NowMs() const;
};

// A route group: creates its tables (CREATE TABLE IF NOT EXISTS) and registers its routes.
using RouteGroup = void (*)(BackendContext& context);

// ---- Requests and answers shared by the route groups ----
// JSON from a client nested deeper than this is refused before it is parsed: copying, comparing
// or writing a value recurses once per level, and a deep enough one would overflow the stack.
constexpr int kMaxClientJsonDepth = 128;
// The client's text parsed; discarded when it is not JSON or is nested deeper than the limit.
nlohmann::json ParseClientJson(std::string_view text);
// The request's body as a JSON object; none (answered 400) for any other body.
std::optional<nlohmann::json> JsonBody(const httplib::Request& req, httplib::Response& res);
// True for 127.0.0.0/8, ::1 and "localhost".
bool IsLoopbackAddress(const std::string& address);

// The body as JSON; text of the request that is not valid UTF-8 (a query or form value put into
// the answer) is answered 400 instead.
void SendJson(httplib::Response& res, int status, const nlohmann::json& body);
// {"error":{"message":...}}: the second generation's error body, also every group's 400 answer.
void SendError(httplib::Response& res, int status, const std::string& message);
// A form or query field, "" when absent.
std::string Field(const httplib::Request& req, const char* name);
// True for [A-Za-z0-9._-]+ without "..".
bool IsSafeId(const std::string& text);
// A whole number of ms since 1970: 1 to 18 decimal digits, nothing else.
bool ParseWholeMs(std::string_view text, std::int64_t& out);

}  // namespace dev_backend
