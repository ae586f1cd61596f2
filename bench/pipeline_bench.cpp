// The own analytics pipeline: turning 10,000 kept events into publish bodies (events per second,
// beside nlohmann::json building the same bodies), keeping events in the batch store one by one
// (beside nlohmann::json writing each record once, interleaved), and restoring kept events at start: a new
// store and controller over N kept events that publishes them all to a server on 127.0.0.1 (cost
// per event at 1,000 and at 10,000; the goal is a flat cost, ratio near 1).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "analytics/analytics_types.h"
#include "analytics/pipeline/analytics_event.h"
#include "analytics/pipeline/google_json_web_token.h"
#include "analytics/pipeline/in_flight_requests.h"
#include "analytics/pipeline/pub_sub_client.h"
#include "analytics/pipeline/pub_sub_settings.h"
#include "analytics/pipeline/zurorororiz_events_controller.h"
#include "data/batch/batch.h"
#include "data/batch/batch_manager.h"
#include "data/local/data_cache_local.h"
#include "data/local/store_journal.h"
#include "platform/engine/application.h"
#include "platform/engine/preferences.h"
#include "platform/engine/world.h"
#include "platform/runtime/base64.h"
#include "platform/runtime/main_thread_queue.h"
#include "platform/runtime/thread_pool.h"
#include "services/application_id/application_id_settings.h"
#include "services/logging/drav_logger_settings.h"
#include "tests/support/http_test_server.h"
#include "tests/support/temp_data_folder.h"
#include "tests/support/test_key_file.h"
#include "tests/support/virtual_time.h"

namespace {

using namespace Quorim;
using namespace Quorim::Zurorororiz;

// Builds one fixed set of analytics records and drives them through the body builder, the batch
// store and a full restart with publishing, with a JSON baseline beside the first two. Each
// benchmark reports times or counters, RecordingReporter keeps them by benchmark name, and main
// looks those names up after the run to print the ratios, so a renamed or re-registered benchmark
// needs its lookup string changed too. The restore case runs on virtual time against a local HTTP
// server and relies on main having bound the main queue to its thread.
constexpr int kEvents = 10000;
// The limit counts from the record before it, so a full batch is 61 records: 20 batches make the
// 1,220 of the store case, and 10,000 events make 163 full batches and a last one of 57.
constexpr int kPerBatch = ZurorororizEventsController::ITEMS_LIMIT_PER_BATCH + 1;

// A record as the hub hands them over: a dozen parameters and the pipeline's fields.
AnalyticsEvent MakeRecord(int i) {
    Analytics::UserEvent e;
    e.Key = "level_complete";
    e.EventValue = 1;
    // The offset keeps the number at seven digits for each index in use (42 gives 1000042), so ids
    // are unique and equally long, and a record's size hardly varies with its index.
    e.Id = std::to_string(1000000 + i) + "_0123456789abcdef0123456789abcdef";
    const std::pair<const char*, std::string> params[] = {
        {"level", std::to_string(i % 50)}, {"mode", "classic"},       {"coins", std::to_string(i * 7 % 300)},
        {"duration_s", "41.25"},           {"rank", "2"},             {"skin", "default_blue"},
        {"occurence", std::to_string(i)},  {"is_online", "True"},     {"session_id", "s_0123456789"},
        {"session_number", "12"},          {"user_id", "u_ab12cd34"}, {"system_session_id", "1767000000_abcdef"},
        {"is_fresh_install", "False"},     {"id", e.Id}};
    for (const auto& [k, v] : params) e.Parameters.push_back({k, v});
    e.Attributes.push_back({"session_id", "s_0123456789"});
    return AnalyticsEvent(e);
}

// Built on the first call and shared from then on. The benchmarks call it before their timed
// loops, so building the records is not measured. Valid indexes are 0 to kEvents - 1, which also
// caps the event count the restore case may ask for.
const std::vector<AnalyticsEvent>& Records() {
    static const std::vector<AnalyticsEvent> records = [] {
        std::vector<AnalyticsEvent> r;
        for (int i = 0; i < kEvents; ++i) r.push_back(MakeRecord(i));
        return r;
    }();
    return records;
}

void BM_PublishBodies_Pipeline(benchmark::State& state) {
    const auto& records = Records();
    size_t bytes = 0;
    for (auto _ : state) {
        for (size_t start = 0; start < records.size(); start += kPerBatch) {
            std::vector<std::shared_ptr<JSONObject>> messages;
            for (size_t i = start; i < std::min(records.size(), start + kPerBatch); ++i) {
                // The call gets its own copy, so nothing done to the argument can reach the shared
                // records and change the next iteration. The baseline copies too, so both sides
                // pay for it.
                AnalyticsEvent copy = records[i];
                messages.push_back(ZurorororizController::GenerateMessageAttributesFromList(copy));
            }
            // Summing the sizes gives the built text a use, and DoNotOptimize on the total after
            // the loop keeps the compiler from dropping the work.
            bytes += ZurorororizController::PublishBody(messages).size();
        }
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()));
}

// The same bodies with nlohmann::json (reverse data walk, Base64 data, attributes in order).
void BM_PublishBodies_Anchor(benchmark::State& state) {
    const auto& records = Records();
    size_t bytes = 0;
    for (auto _ : state) {
        for (size_t start = 0; start < records.size(); start += kPerBatch) {
            nlohmann::ordered_json body;
            // A reference into body. ordered_json keeps its members in a vector, so adding another
            // key to body while the messages are being filled could move the array and leave this
            // reference dangling.
            auto& messages = body["messages"] = nlohmann::ordered_json::array();
            for (size_t i = start; i < std::min(records.size(), start + kPerBatch); ++i) {
                AnalyticsEvent copy = records[i];
                nlohmann::ordered_json data = nlohmann::ordered_json::object();
                // Walking backwards and skipping keys already present lets the last non-empty
                // value of a key win. Parameters a=1, b=2, a=3 give {"a":"3","b":"2"}; with a=1
                // followed by an empty a, the 1 is kept.
                for (auto it = copy._parameters.rbegin(); it != copy._parameters.rend(); ++it)
                    if (!it->Value.empty() && !data.contains(it->Key)) data[it->Key] = it->Value;
                nlohmann::ordered_json attributes = nlohmann::ordered_json::object();
                // Attributes are walked forwards and assigned, so a repeated key keeps its first
                // position but takes the last value, and empty values stay in, unlike in the data
                // above.
                for (const auto& a : copy._attributes) attributes[a.Key] = a.Value;
                messages.push_back({{"attributes", std::move(attributes)}, {"data", rt::Base64Encode(data.dump())}});
            }
            bytes += body.dump().size();
        }
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()));
}

// Setting the unit leaves the name as it is, but an option such as UseRealTime would add a suffix
// and main's lookup would miss it. Main also counts on milliseconds when it works out events per
// second.
BENCHMARK(BM_PublishBodies_Pipeline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PublishBodies_Anchor)->Unit(benchmark::kMillisecond);

// ---- Keeping events in the batch store ----

// 1,220 records (20 full batches) added one by one to the batch store, as the hub hands them over,
// beside the least an append can cost: nlohmann::json writing each record once into its batch's
// text. Interleaved in one loop, so both see the same machine.
void BM_KeepRecords_Interleaved(benchmark::State& state) {
    // A whole number of batches, so the baseline's inner loop needs no check for a short last
    // batch. It must not exceed kEvents, since Records() is indexed up to it.
    constexpr int kKept = 20 * kPerBatch;
    test_support::TempDataFolder folder;
    testsupport::VirtualTime time;
    engine::World world;
    engine::Preferences::Reload();
    DataCacheLocalNS::DataCacheLocal store;
    store.AsyncInit();
    std::vector<nlohmann::ordered_json> anchorRecords;
    // Parsed ahead of the loop, so the baseline's measured time covers writing the records and not
    // reading them.
    for (int i = 0; i < kKept; ++i)
        anchorRecords.push_back(nlohmann::ordered_json::parse(rt::JsonUtility::ToJson(Records()[i])));
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, anchor{};
    size_t bytes = 0;
    int round = 0;
    for (auto _ : state) {
        const auto ourStart = Clock::now();
        {
            // The inner scope destroys the manager before the second clock reading, so its
            // teardown counts as part of our time. The rounds share one store, and the growing
            // suffix (bench1, bench2 and so on) gives each its own name. The send callback answers
            // RETRY at once, so no batch is reported as delivered.
            BatchProcessor::BatchManager<AnalyticsEvent> manager(
                store, [](const auto&) { return rt::Task<BatchProcessor::BATCH_RESPONSE>::FromResult(BatchProcessor::BATCH_RESPONSE::RETRY); },
                BatchProcessor::BatchOptions::WithSizeLimitOnly(kPerBatch - 1, "bench" + std::to_string(++round), 1000, 0),
                "Bench");
            for (int i = 0; i < kKept; ++i) bytes += manager.AddToBatch(Records()[i]).size();
        }
        const auto anchorStart = Clock::now();
        // One clock reading ends our part and starts the baseline's, so no time falls between the
        // two.
        ours += anchorStart - ourStart;
        for (int start = 0; start < kKept; start += kPerBatch) {
            std::string text = "{\"value\":{\"itemsToBatch\":[";
            for (int i = start; i < start + kPerBatch; ++i) {
                if (i > start) text += ',';
                text += anchorRecords[i].dump();
            }
            bytes += text.size();
        }
        anchor += Clock::now() - anchorStart;
    }
    benchmark::DoNotOptimize(bytes);
    const double n = static_cast<double>(state.iterations()) * kKept;
    state.counters["ours_us_per_record"] = std::chrono::duration<double, std::micro>(ours).count() / n;
    state.counters["anchor_us_per_record"] = std::chrono::duration<double, std::micro>(anchor).count() / n;
    // The ratio of the summed times, so long rounds weigh more than short ones. It is a plain
    // counter, which reaches the reporter unscaled, and main finds it by this key.
    state.counters["ratio"] = std::chrono::duration<double>(ours).count() / std::chrono::duration<double>(anchor).count();
}

BENCHMARK(BM_KeepRecords_Interleaved)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- Restoring kept events ----

// A publish service that acknowledges every message, and a token endpoint that takes any assertion.
struct Services {
    test_support::HttpTestServer server;
    Services() {
        test_support::ScriptedResponse token(200, R"({"access_token":"bench-token"})", "application/json");
        server.Route("POST", "/oauth2/v4/token", token);
        test_support::ScriptedResponse publish(200, "", "application/json");
        // Acknowledges as many messages as the body holds by counting the text that opens each
        // one, which requires "attributes" to be the first key and no spaces around it. Two
        // messages give {"messageIds":["0","1"]}, and a body without any gives an empty list.
        publish.custom = [](const test_support::RecordedRequest& req, test_support::ScriptedResponse& r) {
            size_t count = 0;
            for (size_t at = req.body.find(R"({"attributes":)"); at != std::string::npos;
                 at = req.body.find(R"({"attributes":)", at + 1))
                ++count;
            std::string ids;
            for (size_t i = 0; i < count; ++i) ids += (i ? ",\"" : "\"") + std::to_string(i) + "\"";
            r.body = R"({"messageIds":[)" + ids + "]}";
        };
        server.Route("POST", "/v1/projects/quorim-api/topics/user_events:publish", publish);
    }
};

std::string ScratchDir(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    // mkdtemp replaces the X's in the buffer it is given, so the string must be writable and holds
    // the real path afterwards. The caller removes the folder.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

// Virtual time moves only while nothing real is under way: no request awaiting its answer and no
// group of store changes being written (a batch goes out once its group is on disk).
void RunUntil(testsupport::VirtualTime& time, const std::function<bool()>& done) {
    const auto underWay = [] { return InFlightRequests::Any() || DataCacheLocalNS::DataCacheLocal::AnyGroupBeingWritten(); };
    while (!done()) {
        // Pumping may finish the awaited work, so the condition is checked again before waiting or
        // moving the clock. There is no time limit: the loop ends only when done() holds.
        time.Pump();
        if (done()) return;
        // While a request or a write is under way the clock stands still, and the thread yields
        // until something is queued for it or the work ends; the next pass pumps it. Advancing
        // here instead could fire virtual timeouts before a real answer had a chance to arrive.
        if (underWay()) {
            while (rt::MainQueue().PendingCount() == 0 && underWay()) std::this_thread::yield();
        } else {
            time.Advance(0.05);
        }
    }
}

void BM_RestoreKeptEvents(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string suffix = ZurorororizUserEventsController::SUFFIX;
    // The list of batch ids is stored under this key. It is written during preparation and must be
    // the key the controller's store of batches uses for the same suffix, as the check after each
    // flush reads it too.
    const std::string idsKey = "BatchManager_batches_" + suffix;
    test_support::TempDataFolder folder;
    const std::string assets = ScratchDir("qr-bench-assets");
    const std::string kept = ScratchDir("qr-bench-kept");
    testsupport::VirtualTime time;
    engine::World world;
    Services services;
    // The key file is written into the folder set as streaming assets below, and its password has
    // to match the one in the settings.
    test_support::TestKeyFile key(assets, "benchpasswd");
    engine::Application::SetStreamingAssetsPath(assets);
    auto settings = std::make_shared<PubSubSettings>();
    settings->tokenEndpoint = services.server.Url("/oauth2/v4/token");
    settings->publishEndpoint = services.server.Url("");
    settings->keyFilePassword = "benchpasswd";
    PubSubSettings::SetInstance(settings);
    Logging::DravLoggerSettings::SetInstance(std::make_shared<Logging::DravLoggerSettings>());
    DummyDateTimeService dates;
    TasksExtensions::HandleBackgroundException(dates.UpdateRealTime());
    auto online = [] { return rt::Task<bool>::FromResult(true); };
    PubSubClient client(&dates, online, PubSubClient::UNLIMITED_RETRIES);
    // The token is fetched before the timed loop, and the one client is shared by the iterations,
    // so this first exchange is not part of the cost per event.
    auto fetched = client.FetchToken();
    RunUntil(time, [&] { return fetched.IsCompleted(); });

    // The kept events as a run that could not send them leaves them, copied aside.
    {
        engine::Preferences::Reload();
        DataCacheLocalNS::DataCacheLocal store;
        store.AsyncInit();
        std::vector<std::string> ids;
        // With n = 1000 this writes 16 batches of 61 and a last one of 24. The min stops the last
        // slice at n.
        for (int start = 0; start < n; start += kPerBatch) {
            std::vector<AnalyticsEvent> items(Records().begin() + start, Records().begin() + std::min(n, start + kPerBatch));
            BatchProcessor::Batch<AnalyticsEvent> batch(std::move(items), 1, BatchProcessor::Batch<AnalyticsEvent>::NewId());
            store.SetObject(batch.ID(), batch);
            ids.push_back(batch.ID());
        }
        store.SetObject(idsKey, ids);
        store.Save();
    }
    // Pool work has to finish before the folder is copied, or a file could still change during the
    // copy.
    rt::Pool().WaitIdle();
    std::filesystem::copy(folder.path(), kept, std::filesystem::copy_options::recursive);
    auto config = std::make_shared<ZurorororizConfig>();

    for (auto _ : state) {
        state.PauseTiming();
        // The previous iteration sent its events and so emptied the store; each one therefore
        // starts again from the untouched copy, with timing paused.
        std::filesystem::remove_all(folder.path());
        std::filesystem::copy(kept, folder.path(), std::filesystem::copy_options::recursive);
        DataCacheLocalNS::StoreJournal::ForgetForTests();  // a start of a new process
        engine::Preferences::Reload();
        state.ResumeTiming();

        // Opening the store and building the controller are timed, as they belong to a start. The
        // store is declared first, so it is destroyed after the controller built on it.
        DataCacheLocalNS::DataCacheLocal store;
        store.AsyncInit();
        ZurorororizUserEventsController controller(suffix, store, &client, online, *config);
        auto flushed = controller.SendPendingEvents();
        RunUntil(time, [&] { return flushed.IsCompleted(); });
        // An empty id list shows that no batch is left waiting. Otherwise the run is marked as
        // failed, and the reporter leaves it out of the figures main compares.
        if (!store.GetObject<std::vector<std::string>>(idsKey).empty()) state.SkipWithError("events left unsent");
        controller.Dispose();
        state.PauseTiming();
        // Work left in the pool could touch the folder that the next iteration deletes, so it is
        // waited for here, untimed.
        rt::Pool().WaitIdle();
        state.ResumeTiming();
    }
    // The rate flag gives n times the iterations divided by the time, and the invert flag turns
    // that into seconds per event: 3 iterations of 1,000 events in 6 s are 500 events per second,
    // shown as 0.002.
    state.counters["s_per_event"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // The settings hold the address of a server that ends with this function, so the shared state
    // is reset before the next event count runs.
    PubSubSettings::SetInstance(nullptr);
    Logging::DravLoggerSettings::SetInstance(nullptr);
    GoogleJsonWebToken::ResetForTests();
    PubSubClient::ResetForTests();
    // With an error code, a folder that cannot be removed does not throw and end the whole run.
    std::error_code ec;
    std::filesystem::remove_all(assets, ec);
    std::filesystem::remove_all(kept, ec);
}

// The argument, the iteration count and the real-time option each become part of the benchmark's
// name, and main looks up the full string. Changing any of them here means changing it there.
BENCHMARK(BM_RestoreKeptEvents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Prints as the console reporter does and also keeps figures by benchmark name for main.
// Aggregates and failed runs are left out, so a failed benchmark looks to main like one that was
// not run. A repeated name overwrites the earlier value.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                // Time per iteration in the benchmark's own unit, which is milliseconds for those
                // registered here.
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
                cpu[run.benchmark_name()] = run.GetAdjustedCPUTime();
                if (auto c = run.counters.find("s_per_event"); c != run.counters.end())
                    perEvent[run.benchmark_name()] = c->second.value;
                if (auto c = run.counters.find("ratio"); c != run.counters.end()) ratio[run.benchmark_name()] = c->second.value;
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
    std::map<std::string, double> perEvent;
    std::map<std::string, double> cpu;
    std::map<std::string, double> ratio;
};

}  // namespace

int main(int argc, char** argv) {
    Quorim::RegisterAnalyticsTypes();
    auto app = std::make_shared<Quorim::ApplicationIdSettings>();
    app->_appSlug = "vaultro-race";
    app->_version = "1.14.0";
    app->_buildNumber = 8;
    Quorim::ApplicationIdSettings::SetInstance(app);
    // Benchmarks run on this thread, and RunUntil pumps the queue from it, so the binding has to
    // come before they start.
    rt::MainQueue().BindToCurrentThread();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto pipeline = reporter.times.find("BM_PublishBodies_Pipeline");
    const auto anchor = reporter.times.find("BM_PublishBodies_Anchor");
    // A filter on the command line or a failed run can leave either name out, and then the
    // comparison is skipped.
    if (pipeline != reporter.times.end() && anchor != reporter.times.end() && anchor->second > 0) {
        // Milliseconds become seconds first: 50 ms for 10,000 events is 10,000 / 0.05 = 200,000
        // events per second.
        std::printf("\nPublish bodies of %d events: %.0f events/s (nlohmann::json: %.0f events/s)\n", kEvents,
                    kEvents / (pipeline->second / 1e3), kEvents / (anchor->second / 1e3));
        std::printf("ratio pipeline / nlohmann time %8.2f\n", pipeline->second / anchor->second);
    }
    if (const auto kept = reporter.ratio.find("BM_KeepRecords_Interleaved/real_time"); kept != reporter.ratio.end())
        std::printf("Keeping records in the batch store / nlohmann::json writing each once: ratio %8.2f\n", kept->second);
    const std::string small = "BM_RestoreKeptEvents/1000/iterations:3/real_time";
    const std::string large = "BM_RestoreKeptEvents/10000/iterations:3/real_time";
    // The large run has ten times the events, so its time is divided by 10 before the comparison:
    // 2,200 ms against 200 ms gives 1.10. The names are checked with count first because
    // operator[] would insert a missing one as zero.
    if (reporter.times.count(small) && reporter.times.count(large) && reporter.times[small] > 0 && reporter.cpu[small] > 0) {
        // Wall time includes the store's syncs, which a busy disk stretches; processor time does not.
        std::printf("Restore cost per event, 10000 / 1000: %8.2f wall, %8.2f processor (flat is 1)\n",
                    reporter.times[large] / 10 / reporter.times[small], reporter.cpu[large] / 10 / reporter.cpu[small]);
    }
    Quorim::ApplicationIdSettings::SetInstance(nullptr);
    benchmark::Shutdown();
    return 0;
}
