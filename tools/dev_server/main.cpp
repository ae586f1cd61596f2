// quorim_dev_server: serves the routes of a route file (see route_file.h) over HTTP so the game
// can be run against a local backend. Binds 127.0.0.1 unless told otherwise; stops on Ctrl-C.
#include <signal.h>

#include <cstdio>
#include <ctime>
#include <strings.h>
#include <cstdlib>
#include <exception>
#include <string>

#include "tools/dev_server/route_file.h"

namespace {

// The current time as an HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT").
std::string HttpDateNow() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);  // C locale: English names
    return text;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: quorim_dev_server [--bind ADDRESS] [--port PORT] ROUTE_FILE\n"
                 "  --bind ADDRESS  IPv4 address to listen on (default 127.0.0.1)\n"
                 "  --port PORT     port to listen on (default 8080; 0 picks a free one)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    test_support::HttpServerOptions options;
    options.port = 8080;
    std::string routeFile;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--bind" || arg == "--port") && i + 1 < argc) {
            std::string value = argv[++i];
            if (arg == "--bind") {
                options.bindAddress = value;
            } else {
                char* end = nullptr;
                long port = std::strtol(value.c_str(), &end, 10);
                if (*end || port < 0 || port > 65535) return Usage();
                options.port = static_cast<int>(port);
            }
        } else if (routeFile.empty() && !arg.empty() && arg[0] != '-') {
            routeFile = arg;
        } else {
            return Usage();
        }
    }
    if (routeFile.empty()) return Usage();

    // Signals go to sigwait below, not to the serving threads (which inherit this mask).
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    try {
        auto routes = dev_server::LoadRouteFile(routeFile);
        test_support::HttpTestServer server(options, [](const test_support::RecordedRequest& request, int status) {
            if (status == 0) {
                std::printf("%s %s -> no answer\n", request.method.c_str(), request.target.c_str());
            } else {
                std::printf("%s %s -> %d\n", request.method.c_str(), request.target.c_str(), status);
            }
            std::fflush(stdout);
        });
        for (auto& r : routes) {
            // Like any origin server with a clock, answer with a "Date" header unless the route sets one
            // (the game's clocks read it).
            bool hasDate = false;
            for (const auto& [name, value] : r.response.headers) hasDate |= strcasecmp(name.c_str(), "Date") == 0;
            if (!hasDate) {
                auto custom = std::move(r.response.custom);
                r.response.custom = [custom](const test_support::RecordedRequest& request,
                                             test_support::ScriptedResponse& response) {
                    if (custom) custom(request, response);
                    response.Header("Date", HttpDateNow());
                };
            }
            server.Route(r.method, r.path, std::move(r.response));
        }
        std::printf("quorim_dev_server: %zu routes from %s on %s\n", routes.size(), routeFile.c_str(),
                    server.Url("/").c_str());
        std::fflush(stdout);
        int signal = 0;
        sigwait(&stop, &signal);
        std::printf("quorim_dev_server: stopping\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorim_dev_server: %s\n", e.what());
        return 1;
    }
    return 0;
}
