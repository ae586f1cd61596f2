#pragma once
// The route file of the development server: a JSON array of routes, or an object whose "routes"
// member is one. A route is
//   {"method": "POST", "path": "/api/public/timestamp", "status": 200,
//    "headers": {"Cache-Control": "no-store"}, "body": {"status": 1}, "delay": 0.5}
// with "path" required; "method" defaults to "GET", "status" to 200, "delay" (seconds, at most an
// hour) to 0. A
// string body is sent as it is (Content-Type "text/plain" unless a header says otherwise); any
// other JSON body is sent as compact JSON with "application/json". An optional "fault" makes the
// route misbehave: "close", "hang", "reset" or "malformed_body".
#include <cctype>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/http_test_server.h"

namespace dev_server {

struct RouteEntry {
    std::string method;
    std::string path;
    test_support::ScriptedResponse response;
};

// The longest "delay" a route may ask for, in seconds.
inline constexpr double kMaxRouteDelaySeconds = 3600;

// Throws std::runtime_error naming the route and the field at fault.
inline std::vector<RouteEntry> ParseRoutes(const std::string& text) {
    using nlohmann::json;
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {  // a number out of range included
        throw std::runtime_error(std::string("route file: not valid JSON: ") + e.what());
    }
    const json& routes = doc.is_object() && doc.contains("routes") ? doc["routes"] : doc;
    if (!routes.is_array()) throw std::runtime_error("route file: expected an array of routes");
    static const std::map<std::string, test_support::ServerFault> faults = {
        {"close", test_support::ServerFault::CloseBeforeAnswer},
        {"hang", test_support::ServerFault::Hang},
        {"reset", test_support::ServerFault::Reset},
        {"malformed_body", test_support::ServerFault::MalformedBody}};

    std::vector<RouteEntry> out;
    for (size_t i = 0; i < routes.size(); ++i) {
        const json& r = routes[i];
        // Named by its place and, once known, its method and path.
        std::string route = "route " + std::to_string(i);
        auto fail = [&](const std::string& what) { throw std::runtime_error("route file: " + route + ": " + what); };
        if (!r.is_object()) fail("expected an object");
        if (!r.contains("path") || !r["path"].is_string() || r["path"].get<std::string>().rfind('/', 0) != 0)
            fail("\"path\" must be a text starting with \"/\"");
        if (r.contains("method") && !r["method"].is_string()) fail("\"method\" must be a text");
        RouteEntry e{r.value("method", std::string("GET")), r["path"].get<std::string>(), {}};
        route += " (" + e.method + " " + e.path + ")";
        if (e.method.empty() || e.method.find_first_of(" \r\n") != std::string::npos) fail("bad \"method\"");
        if (r.contains("status") && (!r["status"].is_number_integer() || r["status"] < 100 || r["status"] > 599))
            fail("\"status\" must be a whole number from 100 to 599");
        e.response.status = r.value("status", 200);
        if (r.contains("delay") && (!r["delay"].is_number() || !(r["delay"].get<double>() >= 0) ||
                                    r["delay"].get<double>() > kMaxRouteDelaySeconds))
            fail("\"delay\" must be seconds from 0 to " + std::to_string(static_cast<int>(kMaxRouteDelaySeconds)));
        e.response.delaySeconds = r.value("delay", 0.0);
        if (r.contains("body")) {
            const json& body = r["body"];
            e.response.body = body.is_string() ? body.get<std::string>() : body.dump();
            if (!body.is_string()) e.response.contentType = "application/json";
        }
        if (r.contains("headers")) {
            if (!r["headers"].is_object()) fail("\"headers\" must be an object of texts");
            for (const auto& [name, value] : r["headers"].items()) {
                if (!value.is_string()) fail("header \"" + name + "\" must be a text");
                std::string v = value.get<std::string>();
                if (name.empty() || name.find_first_of(": \t\r\n") != std::string::npos ||
                    v.find_first_of("\r\n") != std::string::npos)
                    fail("bad header \"" + name + "\"");
                std::string lower;
                for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (lower == "content-length" || lower == "connection") fail("header \"" + name + "\" is set by the server");
                if (lower == "content-type") {
                    e.response.contentType = v;
                } else {
                    e.response.Header(name, v);
                }
            }
        }
        if (r.contains("fault")) {
            auto it = r["fault"].is_string() ? faults.find(r["fault"].get<std::string>()) : faults.end();
            if (it == faults.end()) fail("\"fault\" must be one of close, hang, reset, malformed_body");
            e.response.fault = it->second;
        }
        out.push_back(std::move(e));
    }
    return out;
}

inline std::vector<RouteEntry> LoadRouteFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("route file: cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return ParseRoutes(text.str());
}

}  // namespace dev_server
