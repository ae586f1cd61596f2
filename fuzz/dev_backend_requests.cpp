// The development backend's request handlers, in-process and without sockets: any input must get
// an HTTP answer that is not a 500 (bad input is the client's fault, never an internal error), and
// never a crash. The first byte picks a route (and whether the input is sent as a whole raw
// request instead); the rest, split at its first newline, is the query string and the body.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "tools/dev_backend/auth.h"
#include "tools/dev_backend/dev_backend.h"

namespace {

struct Route {
    const char* method;
    const char* path;
    const char* contentType;
};

constexpr Route kRoutes[] = {
    {"GET", "/echo", ""},
    {"POST", "/echo", "application/json"},
    {"POST", "/echo", "application/x-www-form-urlencoded"},
    {"PUT", "/echo", "application/json"},
    {"PATCH", "/echo", "text/plain"},
    {"GET", "/players/me", ""},
    {"GET", "/players-data", ""},
    {"POST", "/players-data/bulk", "application/json"},
    {"DELETE", "/players-data/bulk", ""},
    {"POST", "/players-data/patches", "application/json"},
    {"GET", "/players-data/inventory", ""},
    {"PATCH", "/players-data/inventory", "application/json"},
    {"POST", "/api/public/timestamp", "application/x-www-form-urlencoded"},
    {"POST", "/api/player/alias/setup", "application/x-www-form-urlencoded"},
    {"POST", "/api/player/consent/set", "application/x-www-form-urlencoded"},
    {"POST", "/oauth2/v4/token", "application/x-www-form-urlencoded"},
    {"POST", "/v1/projects/p/topics/t:publish", "application/json"},
    {"GET", "/v1/projects/p/topics/t/messages", ""},
    {"GET", "/remote/settings.json", ""},
    {"GET", "/json.gp", ""},
    {"GET", "/ip", ""},
    {"POST", "/api/chat.postMessage", "application/x-www-form-urlencoded"},
};
constexpr std::size_t kRouteCount = sizeof kRoutes / sizeof kRoutes[0];

struct Backend {
    Backend() {
        dev_backend::BackendOptions options;
        options.threads = 1;
        options.nowMs = [] { return 1'767'225'600'000; };
        backend = std::make_unique<dev_backend::DevBackend>(options);
        backend->Db().Run("INSERT INTO accounts (id, created_ms) VALUES ('acc-fuzz', 0)");
        token = backend->Tokens().Issue("acc-fuzz");
    }
    std::unique_ptr<dev_backend::DevBackend> backend;
    std::string token;
};

Backend& TheBackend() {
    static Backend backend;
    return backend;
}

// Every byte percent-encoded, so the request line stays one line whatever the query holds.
std::string Encoded(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Backend& b = TheBackend();
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string request;
    if (data[0] == 0xFF) {
        request.assign(rest);  // a whole request, framing and all
    } else {
        const Route& route = kRoutes[data[0] % kRouteCount];
        const std::size_t newline = rest.find('\n');
        const std::string_view query = rest.substr(0, newline);
        const std::string_view body = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
        // Odd route bytes send the query as it is (pairs and all), even ones every byte encoded.
        const std::string target = std::string(route.path) + "?" + ((data[0] / kRouteCount) % 2 ? std::string(query) : "q=" + Encoded(query));
        if (target.find_first_of("\r\n ") != std::string::npos) return 0;
        request = std::string(route.method) + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
                  b.token + "\r\n";
        if (*route.contentType) request += std::string("Content-Type: ") + route.contentType + "\r\n";
        request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
        request.append(body);
    }
    const std::string answer = b.backend->Exchange(request);
    if (answer.empty()) return 0;  // no request could be read at all
    if (answer.rfind("HTTP/1.1 ", 0) != 0) std::abort();
    if (answer.compare(9, 1, "5") == 0) {
        std::fprintf(stderr, "%s\n", answer.c_str());
        std::abort();
    }
    return 0;
}
