// The remote settings. BM_TypedSectionsBesideJsonModel reads a ~1 MB remote document (the shipped
// sections and a large "shop" catalogue) into its typed sections, as GetConfig does, and in the
// same run parses the same text with the project's JSON document model alone (the anchor); it
// reports the ratio of the two times (goal: at most 1.5). BM_RemoteFilesWithEtag has 16 clients
// ask the development backend in-process for remote files 10,000 times in all, each request after
// a client's first carrying the ETag it was given (so the server answers 304), and reports requests
// per second.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/json/json.h"
#include "inventory/inventory_types.h"
#include "inventory/player_inventory_model.h"
#include "platform/runtime/json_utility.h"
#include "remote/document_sections.h"
#include "remote/remote_settings_service.h"
#include "tools/dev_backend/dev_backend.h"

namespace {

const std::string kRemoteFiles = std::string(QR_SOURCE_DIR) + "/resources/RemoteFiles";

// A file that cannot be opened gives an empty string, not an error; MegabyteDocument then throws
// because its mark is not found.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped baseline document with its catalogue grown to about 1 MB.
std::string MegabyteDocument() {
    std::string document = ReadAll(kRemoteFiles + "/quorim.vaultro-race/configs/baseline-ww.json");
    std::string categories;
    // Whole categories are added until the text reaches 1,000,000 bytes, so it ends slightly above
    // that and never in the middle of an object.
    for (int c = 0; categories.size() < 1'000'000; ++c) {
        categories += (c ? "," : "") + std::string("{\"id\":\"category") + std::to_string(c) +
                      "\",\"categoryName\":\"Category " + std::to_string(c) + "\",\"items\":[";
        // Item ids restart at item0 in each category, so they are unique only within their
        // category; category ids are unique among the generated ones.
        for (int i = 0; i < 40; ++i)
            categories += (i ? "," : "") + std::string("{\"id\":\"item") + std::to_string(i) +
                          "\",\"allowTracking\":" + (i % 2 ? "true" : "false") +
                          ",\"resourceType\":\"consumable\",\"initialQuantity\":" + std::to_string(i % 7) + "}";
        categories += "]}";
    }
    // The match is on exact text, including the space after the colon, so reformatting the shipped
    // file makes the search fail.
    const std::string mark = "\"resources\": [";
    const auto at = document.find(mark);
    if (at == std::string::npos) throw std::runtime_error("the shipped document has no catalogue");
    // The new categories go in front of the shipped entries, and the closing comma relies on at
    // least one such entry following.
    document.insert(at + mark.size(), categories + ",");
    return document;
}

void BM_TypedSectionsBesideJsonModel(benchmark::State& state) {
    Quorim::RegisterInventoryTypes();
    const std::string document = MegabyteDocument();
    double typedSeconds = 0, modelSeconds = 0;
    std::size_t resources = 0;
    for (auto _ : state) {
        // As the service does: the document split once, each typed read given only its sections.
        auto start = std::chrono::steady_clock::now();
        // Splitting the document is part of the typed path's cost, so it happens after the clock
        // has started.
        Quorim::DocumentSections sections(document);
        auto shop = rt::JsonUtility::FromJson<Quorim::ShopRemoteSettingsDto>(
            sections.For(rt::TypeOf<Quorim::ShopRemoteSettingsDto>()));
        auto urls = rt::JsonUtility::FromJson<Quorim::ModuleUrlsDto>(sections.For(rt::TypeOf<Quorim::ModuleUrlsDto>()));
        auto debug = rt::JsonUtility::FromJson<Quorim::RemoteSettingsDebugDto>(
            sections.For(rt::TypeOf<Quorim::RemoteSettingsDebugDto>()));
        typedSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Read after the clock has stopped. The typed results also live until the end of the
        // iteration, so destroying them is not timed.
        resources = shop.shop.resources.size();
        benchmark::DoNotOptimize(urls);
        benchmark::DoNotOptimize(debug);

        start = std::chrono::steady_clock::now();
        Quorim::JSONNodePtr root = Quorim::JSON::Parse(document);
        modelSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(root);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["document_bytes"] = static_cast<double>(document.size());
    state.counters["categories"] = static_cast<double>(resources);
    state.counters["typed_ms"] = 1000 * typedSeconds / n;
    state.counters["json_model_ms"] = 1000 * modelSeconds / n;
    // A ratio of the summed times, so slow iterations weigh more: 600 ms typed over 400 ms for the
    // model gives 1.5, the limit of the goal.
    state.counters["ratio"] = typedSeconds / modelSeconds;
}
BENCHMARK(BM_TypedSectionsBesideJsonModel)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_RemoteFilesWithEtag(benchmark::State& state) {
    constexpr int kClients = 16;
    constexpr int kRequests = 10000;
    dev_backend::BackendOptions options;
    options.remoteFilesDir = kRemoteFiles;
    // One server thread for each client, as every client keeps its connection open for the whole
    // iteration.
    options.threads = kClients;
    dev_backend::DevBackend backend(options);
    const std::vector<std::string> files = {"/remote/quorim.vaultro-race/segmentation-prod.json",
                                            "/remote/quorim.vaultro-race/configs/baseline-ww.json",
                                            "/remote/quorim.vaultro-race/configs/ab-ads-fast.json"};
    // These two add up over all iterations, unlike the request counter inside the loop, which
    // starts again at 0 each time.
    std::atomic<int> notModified{0};
    std::atomic<int> failed{0};
    double seconds = 0;
    for (auto _ : state) {
        std::atomic<int> next{0};
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            // The client number is captured by value because the loop goes on changing it;
            // everything else is captured by reference and stays alive until the joins below.
            clients.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", backend.port());
                client.set_keep_alive(true);
                // A client stays with one file, so the ETag it holds always belongs to the path it
                // asks for. With three files, clients 0, 3, 6, 9, 12 and 15 share the first.
                const std::string& path = files[c % files.size()];
                std::string etag;
                // The shared counter hands out requests, so exactly 10,000 are made however
                // unevenly the clients progress. A failed request uses up its turn and is not
                // repeated.
                while (next.fetch_add(1) < kRequests) {
                    httplib::Headers headers;
                    if (!etag.empty()) headers.emplace("If-None-Match", etag);
                    auto res = client.Get(path, headers);
                    // The result is empty when no response arrived, so it is tested before the
                    // status is read.
                    if (!res || (res->status != 200 && res->status != 304)) {
                        ++failed;
                        continue;
                    }
                    if (res->status == 304) ++notModified;
                    // Taken from 200 and 304 answers alike. If the header is absent this becomes
                    // empty, and the next request goes out without If-None-Match.
                    etag = res->get_header_value("ETag");
                }
            });
        }
        for (auto& client : clients) client.join();
        // The time includes starting the threads and opening their connections, not just the
        // requests.
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["requests_per_second"] = kRequests * n / seconds;
    // Stays just below 1 at best: each client's first request in an iteration carries no ETag, so
    // with all 16 taking part the most is 9,984 / 10,000 = 0.9984.
    state.counters["not_modified_share"] = notModified.load() / (kRequests * n);
    state.counters["failed"] = failed.load();
}
// Real time is used because the work runs on other threads while this one mostly waits in join.
BENCHMARK(BM_RemoteFilesWithEtag)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
