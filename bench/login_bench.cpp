// 1,000 signed logins against the development backend from 16 concurrent clients, as the game makes
// them (time stamp, bcrypt signature over id + time stamp, login), with the server checking every
// signature. Reported: logins per second and the bcrypt cost of the salt. The anchor is one bcrypt
// hash at the same cost on one thread, measured in the same run: a login costs two (the client's
// signature and the server's check), so 16 clients are bounded by the cores doing those.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "backend/api_v1/drav_api_salt.h"
#include "platform/runtime/bcrypt.h"
#include "tools/dev_backend/dev_backend.h"

namespace {

constexpr int kLogins = 1000;
constexpr int kClients = 16;

int SaltCost(const std::string& salt) { return std::stoi(salt.substr(4, 2)); }

void BM_SignedLogins(benchmark::State& state) {
    dev_backend::BackendOptions options;
    options.threads = kClients;
    dev_backend::DevBackend backend(options);
    const std::string salt = backend.Options().signatureSalt;
    for (auto _ : state) {
        std::atomic<int> next{0};
        std::atomic<int> failures{0};
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            clients.emplace_back([&, c] {
                httplib::Client http("127.0.0.1", backend.port());
                http.set_keep_alive(true);
                const httplib::Params common{{"platform", "android"}, {"app_version", "1.0"}};
                for (int i = next++; i < kLogins; i = next++) {
                    auto stampAnswer = http.Post("/api/public/timestamp", common);
                    if (!stampAnswer || stampAnswer->status != 200) {
                        ++failures;
                        continue;
                    }
                    const std::string stamp =
                        std::to_string(nlohmann::json::parse(stampAnswer->body)["data"]["timestamp"].get<std::int64_t>());
                    const std::string id = "bench-device-" + std::to_string(c) + "-" + std::to_string(i);
                    httplib::Params form = common;
                    form.emplace("id", id);
                    form.emplace("timestamp", stamp);
                    form.emplace("signature", rt::BcryptHash(id + stamp, salt));
                    auto login = http.Post("/api/signed/player/login", form);
                    if (!login || login->status != 200) ++failures;
                }
            });
        }
        for (auto& t : clients) t.join();
        if (failures > 0) state.SkipWithError("some logins failed");
    }
    state.counters["logins_per_s"] =
        benchmark::Counter(static_cast<double>(kLogins) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["bcrypt_cost"] = SaltCost(salt);
    state.counters["clients"] = kClients;
}
BENCHMARK(BM_SignedLogins)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The anchor: libcrypt's bcrypt at the same cost, one thread.
void BM_BcryptHashAnchor(benchmark::State& state) {
    const std::string salt = Quorim::kDefaultSignatureSalt;
    int n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(rt::BcryptHash("device-" + std::to_string(n++) + "1767225600000", salt));
    state.counters["hashes_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bcrypt_cost"] = SaltCost(salt);
}
BENCHMARK(BM_BcryptHashAnchor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
