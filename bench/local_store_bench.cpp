// The local store beside SQLite doing the same work on the same keys: typed set and get, object
// set and get (SQLite stores the same JSON text and parses it back), and a durable write of 1,000
// keys (the store's 1,000 file strings and a Save; SQLite's 1,000 upserts in one transaction, WAL
// with synchronous=FULL). Each iteration runs a slice of the store's work and then the same slice
// of SQLite's, so the ratios (store / SQLite; lower is better) hold on a loaded machine. The run
// ends with the ratios and the flush beside another process writing to the disk over the flush on
// a quiet disk (the store's durability should cost only its own files: at most 1.5).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/data_types.h"
#include "data/local/data_cache_local.h"
#include "platform/engine/application.h"
#include "platform/runtime/json_utility.h"
#include "platform/runtime/type_registry.h"

namespace {

using Quorim::DataCacheLocalNS::Cache;
using Quorim::DataCacheLocalNS::DataCacheLocal;

constexpr int kKeys = 1000;

struct Profile {
    std::string name;
    int level = 0;
    std::vector<int> scores;
};

const std::vector<std::string>& Keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (int i = 0; i < kKeys; ++i) k.push_back("progression.key." + std::to_string(i));
        return k;
    }();
    return keys;
}

std::string Text(int i, std::int64_t round) {
    return "{\"round\":" + std::to_string(round) + ",\"slot\":" + std::to_string(i) +
           ",\"note\":\"a stored text of about a hundred bytes, as the game's saves are\"}";
}

// One temporary persistent data folder for the run.
const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "qr-store-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        engine::Application::SetPersistentDataPath(pattern);
        return pattern;
    }();
    return folder;
}

DataCacheLocal& Store() {
    static DataCacheLocal* store = [] {
        Folder();
        auto* s = new DataCacheLocal();  // lives for the run
        s->AsyncInit();
        return s;
    }();
    return *store;
}

class Sqlite {
public:
    Sqlite() {
        const std::string path = Folder() + "/anchor.db";
        Check(sqlite3_open(path.c_str(), &db_));
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=FULL");
        Exec("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value)");
        Check(sqlite3_prepare_v2(db_, "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                 -1, &upsert_, nullptr));
        Check(sqlite3_prepare_v2(db_, "SELECT value FROM kv WHERE key = ?1", -1, &select_, nullptr));
    }
    ~Sqlite() {
        sqlite3_finalize(upsert_);
        sqlite3_finalize(select_);
        sqlite3_close(db_);
    }
    void Exec(const char* sql) { Check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)); }
    void SetInt(const std::string& key, int value) {
        Bind(key);
        sqlite3_bind_int(upsert_, 2, value);
        Step(upsert_);
    }
    void SetText(const std::string& key, const std::string& value) {
        Bind(key);
        sqlite3_bind_text(upsert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        Step(upsert_);
    }
    int GetInt(const std::string& key) {
        Select(key);
        const int v = sqlite3_column_int(select_, 0);
        sqlite3_reset(select_);
        return v;
    }
    std::string GetText(const std::string& key) {
        Select(key);
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
        std::string v = p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(select_, 0))) : std::string();
        sqlite3_reset(select_);
        return v;
    }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
    }
    void Bind(const std::string& key) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    }
    void Step(sqlite3_stmt* s) {
        if (sqlite3_step(s) != SQLITE_DONE) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
        sqlite3_reset(s);
    }
    void Select(const std::string& key) {
        sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_step(select_);
    }
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
};

Sqlite& Db() {
    static Sqlite* db = new Sqlite();
    return *db;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Each iteration times a slice of the store's work and then the same slice of SQLite's, so both see
// the same machine; the counters give each one's time per operation and their ratio.
struct Pair {
    double store = 0;
    double anchor = 0;
    void Report(benchmark::State& state, double perIteration, const char* unit, double scale) {
        const double n = static_cast<double>(state.iterations()) * perIteration;
        state.counters[std::string("store_") + unit] = store / n * scale;
        state.counters[std::string("sqlite_") + unit] = anchor / n * scale;
        state.counters["ratio"] = anchor > 0 ? store / anchor : 0;
    }
};

constexpr int kSlice = 1000;

// Typed set and get: in memory for the store; inside an open transaction for SQLite (both reach the
// disk later).
void BM_Typed(benchmark::State& state) {
    DataCacheLocal& s = Store();
    Sqlite& db = Db();
    db.Exec("BEGIN");
    Pair t;
    int round = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        for (int i = 0; i < kSlice; ++i) {
            const std::string& key = Keys()[static_cast<std::size_t>(i)];
            benchmark::DoNotOptimize(s.SetInt(key, round + i));
            benchmark::DoNotOptimize(s.GetInt(key));
        }
        t.store += Seconds(a);
        const auto b = Clock::now();
        for (int i = 0; i < kSlice; ++i) {
            const std::string& key = Keys()[static_cast<std::size_t>(i)];
            db.SetInt(key, round + i);
            benchmark::DoNotOptimize(db.GetInt(key));
        }
        t.anchor += Seconds(b);
        state.SetIterationTime(Seconds(a));
        ++round;
    }
    db.Exec("COMMIT");
    t.Report(state, kSlice, "ns", 1e9);
}

void BM_Object(benchmark::State& state) {
    DataCacheLocal& s = Store();
    Sqlite& db = Db();
    db.Exec("BEGIN");
    Profile p{"runner", 0, {3, 1, 4, 1}};
    Pair t;
    constexpr int kObjects = 100;
    for (auto _ : state) {
        const auto a = Clock::now();
        for (int i = 0; i < kObjects; ++i) {
            const std::string key = "object." + Keys()[static_cast<std::size_t>(i)];
            ++p.level;
            benchmark::DoNotOptimize(s.SetObject(key, p));
            benchmark::DoNotOptimize(s.GetObject<Profile>(key).level);
        }
        t.store += Seconds(a);
        const auto b = Clock::now();
        for (int i = 0; i < kObjects; ++i) {
            const std::string key = "object." + Keys()[static_cast<std::size_t>(i)];
            ++p.level;
            db.SetText(key, rt::JsonUtility::ToJson(Cache<Profile>(p)));
            benchmark::DoNotOptimize(rt::JsonUtility::FromJson<Cache<Profile>>(db.GetText(key)).value.level);
        }
        t.anchor += Seconds(b);
        state.SetIterationTime(Seconds(a));
    }
    db.Exec("COMMIT");
    t.Report(state, kObjects, "ns", 1e9);
}

// Another process writing beside the store: a child that rewrites up to 1 GB of one file in the
// run's temporary folder until it is stopped. The file is unlinked as soon as it is open, so its
// space goes back when the child ends however it ends; the child also dies with this process.
class BusyWriter {
public:
    BusyWriter() {
        const std::string path = Folder() + "/busy-writer.bin";
        int ready[2];
        if (::pipe(ready) != 0) throw std::runtime_error("cannot start the writer");
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("cannot start the writer");
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (fd < 0) ::_exit(1);
            ::unlink(path.c_str());
            static char chunk[1 << 20];
            std::fill(std::begin(chunk), std::end(chunk), 'x');
            for (;;) {
                for (int mb = 0; mb < 1024; ++mb) {
                    if (::write(fd, chunk, sizeof chunk) < 0) ::_exit(1);
                    if (mb == 255 && ready[1] >= 0) {  // the page cache holds plenty of dirty data now
                        (void)::write(ready[1], "r", 1);
                        ::close(ready[1]);
                        ready[1] = -1;
                    }
                }
                if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) ::_exit(1);
            }
        }
        // The timing starts once the writer is well under way.
        ::close(ready[1]);
        char c;
        (void)::read(ready[0], &c, 1);
        ::close(ready[0]);
    }
    ~BusyWriter() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    BusyWriter(const BusyWriter&) = delete;
    BusyWriter& operator=(const BusyWriter&) = delete;

private:
    pid_t pid_ = -1;
};

// 1,000 keys written and made durable: the store's 1,000 file strings and a Save, then SQLite's
// 1,000 upserts in one transaction. Arg 1: the same beside another process writing to the disk.
void BM_Flush1000(benchmark::State& state) {
    DataCacheLocal& s = Store();
    Sqlite& db = Db();
    std::unique_ptr<BusyWriter> writer;
    if (state.range(0) == 1) writer = std::make_unique<BusyWriter>();
    static std::int64_t round = 0;
    Pair t;
    for (auto _ : state) {
        ++round;
        const auto a = Clock::now();
        for (int i = 0; i < kKeys; ++i) s.SetStringInFile(Keys()[static_cast<std::size_t>(i)], Text(i, round));
        s.Save();
        t.store += Seconds(a);
        const auto b = Clock::now();
        db.Exec("BEGIN");
        for (int i = 0; i < kKeys; ++i) db.SetText(Keys()[static_cast<std::size_t>(i)], Text(i, round));
        db.Exec("COMMIT");
        t.anchor += Seconds(b);
        state.SetIterationTime(Seconds(a));
    }
    t.Report(state, 1, "ms", 1e3);
}

BENCHMARK(BM_Typed)->UseManualTime();
BENCHMARK(BM_Object)->UseManualTime();
BENCHMARK(BM_Flush1000)->Arg(0)->Arg(1)->ArgName("busy_disk")->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                auto& kept = results[run.benchmark_name()];
                for (const auto& [name, counter] : run.counters) kept[name] = counter.value;
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, std::map<std::string, double>> results;
};

}  // namespace

int main(int argc, char** argv) {
    Quorim::RegisterDataTypes();
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Data.Bench");
    RT_RECORD(m, Profile, "Quorim.Bench.Profile") RT_FIELD(name) RT_FIELD(level) RT_FIELD(scores) RT_END();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nStore beside SQLite, measured interleaved (ratio below 1: the store is faster):\n");
    for (const auto& [name, c] : reporter.results) {
        const bool ms = c.count("store_ms") > 0;
        const char* unit = ms ? "ms" : "ns";
        std::printf("%-32s store %10.3f %s  sqlite %10.3f %s  ratio %7.2f\n", name.c_str(),
                    c.at(std::string("store_") + unit), unit, c.at(std::string("sqlite_") + unit), unit, c.at("ratio"));
    }
    const auto quiet = reporter.results.find("BM_Flush1000/busy_disk:0/min_time:2.000/manual_time");
    const auto busy = reporter.results.find("BM_Flush1000/busy_disk:1/min_time:2.000/manual_time");
    if (quiet != reporter.results.end() && busy != reporter.results.end())
        std::printf("busy disk / quiet disk: store %.2f (goal at most 1.5), sqlite %.2f\n",
                    busy->second.at("store_ms") / quiet->second.at("store_ms"),
                    busy->second.at("sqlite_ms") / quiet->second.at("sqlite_ms"));
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
    return 0;
}
