// The scripted server itself, as the development server uses it: a long run of requests.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "support/http_test_server.h"

namespace {

using test_support::HttpTestServer;
using test_support::ScriptedResponse;

// One plain exchange on a fresh connection; the status line, or "" when the exchange failed.
std::string Exchange(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return "";
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request = "GET /r HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<long>(request.size())) {
            char buffer[512];
            long n;
            while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    return answer.substr(0, answer.find("\r\n"));
}

// Each connection's serving thread is joined once it is done: a run far longer than the threads a
// process may hold at once (about 32,000 here) still answers every request.
TEST(HttpTestServerTest, HoldsALongRunOfRequests) {
    HttpTestServer server;
    server.Route("GET", "/r", ScriptedResponse(200, "ok"));
    constexpr int kRequests = 40000;
    int answered = 0;
    for (int i = 0; i < kRequests; ++i) {
        const std::string status = Exchange(server.port());
        if (status != "HTTP/1.1 200 OK") {
            ADD_FAILURE() << "request " << i << ": " << (status.empty() ? "no answer" : status);
            break;
        }
        ++answered;
    }
    EXPECT_EQ(answered, kRequests);
    EXPECT_EQ(server.RequestCount(), static_cast<size_t>(answered));
}

}  // namespace
