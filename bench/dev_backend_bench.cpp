// The development backend under load, each figure beside an anchor measured in the same run:
// - BM_BulkWrites: cloud-save bulk writes of 100 keys from 16 keep-alive clients against the
//   memory and the file database, rounds interleaved with the anchor (a plain cpp-httplib server
//   answering a fixed body to the same requests); reported: requests per second of each and the
//   ratio of their times (goal: at most 2).
// - BM_KeepAliveRequests: eight requests one after the other on one keep-alive connection;
//   reported: ms per request.
// - BM_UnderSlowClients: 16 clients that send one header line a second and never finish, then a
//   normal request on a fresh connection; reported: its latency in ms (goal: under 1,000; a request
//   with no answer in 10 s counts as 10,000).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tools/dev_backend/auth.h"
#include "tools/dev_backend/dev_backend.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClients = 16;
constexpr int kKeys = 100;
constexpr int kRequestsPerClient = 20;
constexpr int kRounds = 5;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::string BulkBody(int client, int request) {
    nlohmann::json items = nlohmann::json::array();
    for (int k = 0; k < kKeys; ++k)
        items.push_back({{"dataKey", "Key." + std::to_string(k)},
                         {"data", "{\"value\":" + std::to_string(request * 1000 + k) + ",\"c\":" + std::to_string(client) + "}"}});
    return nlohmann::json{{"entityId", "bench"}, {"items", items}}.dump();
}

// 16 clients, each sending its bodies on one keep-alive connection; the wall time of all.
double Hammer(int port, const std::vector<std::string>& tokens, const std::vector<std::vector<std::string>>& bodies,
              std::atomic<int>& failures) {
    const auto start = Clock::now();
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client http("127.0.0.1", port);
            http.set_keep_alive(true);
            http.set_tcp_nodelay(true);
            http.set_read_timeout(30, 0);
            const httplib::Headers headers{{"Authorization", "Bearer " + tokens[c]}};
            for (const std::string& body : bodies[c]) {
                auto r = http.Post("/players-data/bulk", headers, body, "application/json");
                if (!r || r->status != 200) {
                    if (failures++ == 0)
                        std::fprintf(stderr, "bulk write failed: %s\n", r ? (std::to_string(r->status) + " " + r->body).c_str() : httplib::to_string(r.error()).c_str());
                }
            }
        });
    }
    for (auto& t : clients) t.join();
    return Seconds(Clock::now() - start);
}

struct Anchor {
    Anchor() {
        server.Post("/players-data/bulk", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"inserted_count":0,"modified_count":100,"deleted_count":0})", "application/json");
        });
        server.new_task_queue = [] { return new httplib::ThreadPool(kClients); };
        // Its best: no wait for a delayed ACK between the headers and the body it writes apart
        // (accepted sockets inherit the listener's option).
        server.set_socket_options([](socket_t sock) {
            httplib::default_socket_options(sock);
            const int on = 1;
            ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
    }
    ~Anchor() {
        server.stop();
        thread.join();
    }
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

void BM_BulkWrites(benchmark::State& state) {
    const bool file = state.range(0) == 1;
    const std::string path = (std::filesystem::temp_directory_path() / ("qr-backend-bench-" + std::to_string(::getpid()) + ".sqlite")).string();
    std::filesystem::remove(path);
    dev_backend::BackendOptions options;
    options.threads = kClients;
    if (file) options.databasePath = path;
    double ours = 0, anchor = 0;
    int requests = 0;
    {
        dev_backend::DevBackend backend(options);
        Anchor fixed;
        std::vector<std::string> tokens;
        for (int c = 0; c < kClients; ++c) {
            const std::string account = "bench-" + std::to_string(c);
            backend.Db().Run("INSERT OR IGNORE INTO accounts (id, created_ms) VALUES (?, 0)", {account});
            tokens.push_back(backend.Tokens().Issue(account));
        }
        std::vector<std::vector<std::string>> bodies(kClients);
        for (int c = 0; c < kClients; ++c)
            for (int r = 0; r < kRequestsPerClient; ++r) bodies[c].push_back(BulkBody(c, r));
        std::atomic<int> failures{0};
        for (auto _ : state) {
            for (int round = 0; round < kRounds; ++round) {
                ours += Hammer(backend.port(), tokens, bodies, failures);
                anchor += Hammer(fixed.port, tokens, bodies, failures);
                requests += kClients * kRequestsPerClient;
            }
        }
        state.counters["failed_requests"] = failures.load();
    }
    std::filesystem::remove(path);
    std::filesystem::remove(path + "-wal");
    std::filesystem::remove(path + "-shm");
    state.counters["ours_req_per_s"] = requests / ours;
    state.counters["anchor_req_per_s"] = requests / anchor;
    state.counters["ratio"] = ours / anchor;
}
BENCHMARK(BM_BulkWrites)->Arg(0)->Arg(1)->ArgName("file")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_KeepAliveRequests(benchmark::State& state) {
    dev_backend::BackendOptions options;
    options.threads = 4;
    dev_backend::DevBackend backend(options);
    constexpr int kRequests = 8;
    double total = 0;
    int count = 0;
    for (auto _ : state) {
        httplib::Client http("127.0.0.1", backend.port());
        http.set_keep_alive(true);
        http.set_tcp_nodelay(true);
        const auto start = Clock::now();
        for (int i = 0; i < kRequests; ++i) {
            auto r = http.Get("/echo?n=" + std::to_string(i));
            if (!r || r->status != 200) state.SkipWithError("a request failed");
        }
        total += Seconds(Clock::now() - start);
        count += kRequests;
    }
    state.counters["ms_per_request"] = 1000.0 * total / count;
}
BENCHMARK(BM_KeepAliveRequests)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// A client that has sent a request line and one header and stops there.
int SlowClient(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
    const char start[] = "GET /echo HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    (void)::send(fd, start, sizeof start - 1, MSG_NOSIGNAL);
    return fd;
}

void BM_UnderSlowClients(benchmark::State& state) {
    dev_backend::BackendOptions options;  // the executable's thread count and time-outs
    dev_backend::DevBackend backend(options);
    double worst = 0;
    for (auto _ : state) {
        std::vector<int> slow;
        for (int c = 0; c < kClients; ++c) slow.push_back(SlowClient(backend.port()));
        std::atomic<bool> done{false};
        std::thread dribble([&] {
            while (!done) {
                std::this_thread::sleep_for(std::chrono::seconds(1));
                for (int fd : slow) (void)::send(fd, "X-Slow: 1\r\n", 11, MSG_NOSIGNAL);
            }
        });
        // Every slow client is with the server (it has sent its line) before the normal request.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        httplib::Client http("127.0.0.1", backend.port());
        http.set_read_timeout(10, 0);
        const auto start = Clock::now();
        auto r = http.Get("/echo");
        const double latency = r && r->status == 200 ? Seconds(Clock::now() - start) : 10.0;
        worst = std::max(worst, latency);
        done = true;
        dribble.join();
        for (int fd : slow) ::close(fd);
    }
    state.counters["latency_ms"] = 1000.0 * worst;
    state.counters["slow_clients"] = kClients;
}
BENCHMARK(BM_UnderSlowClients)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
