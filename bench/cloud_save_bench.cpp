// The cloud save at 10,000 keys. BM_Merge10k merges a fetch answer of 10,000 items (a third each
// integers, fractions and texts) into a local store that holds every key already. The upload pair
// sends, to the development backend in-process, the body the synchronisation builds for 1,000
// changed keys out of 10,000 and, as the anchor in the same run, the body for all 10,000; each
// reports its bytes per upload, and the changed-keys run its ratios of bytes and time to the anchor.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>

#include "backend/backend_types.h"
#include "data/data_types.h"
#include "data/local/data_cache_local.h"
#include "data/online/cloud/data_cache_api_client.h"
#include "data/online/cloud/data_cache_controller.h"
#include "data/online/online_data_types.h"
#include "platform/engine/application.h"
#include "platform/runtime/thread_pool.h"
#include "tools/dev_backend/dev_backend.h"

namespace {

constexpr int kKeys = 10000;
constexpr int kChanged = 1000;

std::string ValueText(int i, int generation) {
    switch (i % 3) {
        case 0: return std::to_string(i + generation);
        case 1: return std::to_string(i) + ".5";
        default: return "{\"record\":" + std::to_string(i + generation) + ",\"name\":\"runner\"}";
    }
}

struct Folder {
    Folder() {
        path = (std::filesystem::temp_directory_path() / ("qr-cloud-bench-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(path);
        engine::Application::SetPersistentDataPath(path);
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

void Register() {
    Quorim::RegisterDataTypes();
    Quorim::RegisterBackendTypes();
    Quorim::RegisterOnlineDataTypes();
}

void BM_Merge10k(benchmark::State& state) {
    Register();
    Folder folder;
    auto local = std::make_unique<Quorim::DataCacheLocalNS::DataCacheLocal>();
    (void)local->AsyncInit();
    auto config = std::make_shared<Quorim::DataCacheOnlineConfig>();
    config->AuthorityType = Quorim::OnlineDataAuthorityType::SERVER_AUTHORITY;
    Quorim::DataCacheController controller(local.get(), nullptr, nullptr, nullptr, config);
    std::vector<Quorim::StoredDataItem> items;
    for (int i = 0; i < kKeys; ++i) items.push_back({"", "key." + std::to_string(i), "", ValueText(i, 0)});
    for (const auto& item : items) controller.ProcessDataMerge(item);
    int generation = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++generation;
        for (int i = 0; i < kKeys; i += 3) items[i].data = ValueText(i, generation);
        state.ResumeTiming();
        for (const auto& item : items) controller.ProcessDataMerge(item);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
    controller.Dispose();
    local->Save();
    local.reset();
    rt::Pool().WaitIdle();
}
BENCHMARK(BM_Merge10k)->Unit(benchmark::kMillisecond);

struct UploadBench {
    UploadBench() {
        Register();
        dev_backend::BackendOptions options;
        options.threads = 2;
        backend = std::make_unique<dev_backend::DevBackend>(options);
        token = backend->Tokens().Issue("bench-account");
    }
    std::string Body(int count, int generation) {
        Quorim::UpsertPlayerDataParams params;
        params.entityId = "quorim.bench";
        for (int i = 0; i < count; ++i) params.items.push_back({"key." + std::to_string(i * (kKeys / count)), ValueText(i, generation)});
        return Quorim::DataCacheAPIClient::BodyText(params);
    }
    double Upload(const std::string& body) {
        httplib::Client client("127.0.0.1", backend->port());
        const auto start = std::chrono::steady_clock::now();
        auto res = client.Post("/players-data/bulk", {{"Authorization", "Bearer " + token}}, body, "application/json");
        if (!res || res->status != 200) throw std::runtime_error("upload failed");
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::unique_ptr<dev_backend::DevBackend> backend;
    std::string token;
};

void BM_UploadChangedKeysBesideAll(benchmark::State& state) {
    UploadBench bench;
    bench.Upload(bench.Body(kKeys, 0));  // the server holds all 10,000
    double changedSeconds = 0, allSeconds = 0;
    double changedBytes = 0, allBytes = 0;
    int generation = 0;
    for (auto _ : state) {
        ++generation;
        const std::string changed = bench.Body(kChanged, generation);
        const std::string all = bench.Body(kKeys, generation + 1000);
        changedSeconds += bench.Upload(changed);
        allSeconds += bench.Upload(all);
        changedBytes += static_cast<double>(changed.size());
        allBytes += static_cast<double>(all.size());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["changed_bytes"] = changedBytes / n;
    state.counters["all_bytes"] = allBytes / n;
    state.counters["changed_ms"] = 1000 * changedSeconds / n;
    state.counters["all_ms"] = 1000 * allSeconds / n;
    state.counters["bytes_ratio"] = changedBytes / allBytes;
    state.counters["time_ratio"] = changedSeconds / allSeconds;
}
BENCHMARK(BM_UploadChangedKeysBesideAll)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
