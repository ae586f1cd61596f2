// JSON document model: parse and write of a ~1 MB settings document and of a stream of small event
// documents, beside nlohmann::json (its default type, the anchor) on the same texts and simdjson's
// DOM parse as the near-limit figure. Ratios (ours / other, time per iteration; lower is better)
// are printed after the run. The texts are generated with members in generation order.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "foundation/json/json.h"

#if defined(QR_HAVE_SIMDJSON)
#include <simdjson.h>
#endif

namespace {

using Quorim::JSONNode;
using Quorim::JSONNodePtr;

std::string Word(std::mt19937& rng, int minLength, int maxLength) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz_ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uniform_int_distribution<int> length(minLength, maxLength);
    std::uniform_int_distribution<int> pick(0, sizeof letters - 2);
    std::string word;
    const int n = length(rng);
    for (int i = 0; i < n; ++i) word += letters[pick(rng)];
    return word;
}

nlohmann::ordered_json Scalar(std::mt19937& rng) {
    switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
        case 0: return Word(rng, 3, 24);
        case 1: return std::uniform_int_distribution<int>(-100000, 100000)(rng);
        case 2: return std::uniform_real_distribution<double>(-1000, 1000)(rng);
        case 3: return std::uniform_int_distribution<int>(0, 1)(rng) == 1;
        case 4: return std::uniform_int_distribution<long long>(1600000000000LL, 1800000000000LL)(rng);
        default: return Word(rng, 0, 6) + " \"quoted\"\t" + Word(rng, 0, 6);
    }
}

nlohmann::ordered_json Section(std::mt19937& rng, int depth) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    const int members = std::uniform_int_distribution<int>(4, 12)(rng);
    for (int i = 0; i < members; ++i) {
        const std::string key = Word(rng, 4, 14) + std::to_string(i);
        const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
        if (kind == 0 && depth < 4) {
            object[key] = Section(rng, depth + 1);
        } else if (kind == 1) {
            nlohmann::ordered_json array = nlohmann::ordered_json::array();
            const int items = std::uniform_int_distribution<int>(0, 10)(rng);
            for (int j = 0; j < items; ++j) array.push_back(Scalar(rng));
            object[key] = array;
        } else {
            object[key] = Scalar(rng);
        }
    }
    return object;
}

std::string SettingsText() {
    std::mt19937 rng(20261226);
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    int i = 0;
    while (root.dump().size() < 1000000) {
        // Checking the size every section would be quadratic: add a batch at a time.
        for (int k = 0; k < 200; ++k, ++i) root["section" + std::to_string(i)] = Section(rng, 0);
    }
    return root.dump();
}

std::vector<std::string> EventTexts() {
    std::mt19937 rng(7);
    std::vector<std::string> events;
    for (int i = 0; i < 2000; ++i) {
        nlohmann::ordered_json event = {
            {"event", "level_" + Word(rng, 4, 10)},
            {"ts", std::uniform_int_distribution<long long>(1700000000000LL, 1800000000000LL)(rng)},
            {"session", Word(rng, 16, 16)},
            {"params", {{"stage", std::uniform_int_distribution<int>(1, 400)(rng)},
                        {"coins", std::uniform_int_distribution<int>(0, 100000)(rng)},
                        {"ratio", std::uniform_real_distribution<double>(0, 1)(rng)},
                        {"win", std::uniform_int_distribution<int>(0, 1)(rng) == 1},
                        {"mode", Word(rng, 5, 12)}}},
            {"tags", {Word(rng, 3, 8), Word(rng, 3, 8)}},
        };
        events.push_back(event.dump());
    }
    return events;
}

const std::string& Settings() {
    static const std::string text = SettingsText();
    return text;
}

const std::vector<std::string>& Events() {
    static const std::vector<std::string> texts = EventTexts();
    return texts;
}

std::size_t EventBytes() {
    std::size_t total = 0;
    for (const auto& e : Events()) total += e.size();
    return total;
}

void BM_Settings_Parse_Ours(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(JSONNode::Parse(Settings()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Settings().size()));
}

void BM_Settings_Parse_Nlohmann(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(Settings()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Settings().size()));
}

void BM_Settings_Write_Ours(benchmark::State& state) {
    const JSONNodePtr tree = JSONNode::Parse(Settings());
    for (auto _ : state) benchmark::DoNotOptimize(tree->ToString());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Settings().size()));
}

void BM_Settings_Write_Nlohmann(benchmark::State& state) {
    const auto tree = nlohmann::json::parse(Settings());
    for (auto _ : state) benchmark::DoNotOptimize(tree.dump());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Settings().size()));
}

void BM_Events_Parse_Ours(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& text : Events()) benchmark::DoNotOptimize(JSONNode::Parse(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * EventBytes()));
}

void BM_Events_Parse_Nlohmann(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& text : Events()) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * EventBytes()));
}

void BM_Events_Write_Ours(benchmark::State& state) {
    std::vector<JSONNodePtr> trees;
    for (const auto& text : Events()) trees.push_back(JSONNode::Parse(text));
    for (auto _ : state) {
        for (const auto& tree : trees) benchmark::DoNotOptimize(tree->ToString());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * EventBytes()));
}

void BM_Events_Write_Nlohmann(benchmark::State& state) {
    std::vector<nlohmann::json> trees;
    for (const auto& text : Events()) trees.push_back(nlohmann::json::parse(text));
    for (auto _ : state) {
        for (const auto& tree : trees) benchmark::DoNotOptimize(tree.dump());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * EventBytes()));
}

BENCHMARK(BM_Settings_Parse_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Settings_Parse_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Settings_Write_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Settings_Write_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Events_Parse_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Events_Parse_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Events_Write_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Events_Write_Nlohmann)->Unit(benchmark::kMillisecond);

#if defined(QR_HAVE_SIMDJSON)
void BM_Settings_Parse_Simdjson(benchmark::State& state) {
    simdjson::dom::parser parser;
    const simdjson::padded_string text(Settings());
    for (auto _ : state) {
        auto doc = parser.parse(text);
        if (doc.error()) state.SkipWithError("simdjson parse failed");
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Settings().size()));
}

void BM_Events_Parse_Simdjson(benchmark::State& state) {
    simdjson::dom::parser parser;
    std::vector<simdjson::padded_string> texts;
    for (const auto& e : Events()) texts.emplace_back(e);
    for (auto _ : state) {
        for (const auto& text : texts) {
            auto doc = parser.parse(text);
            if (doc.error()) state.SkipWithError("simdjson parse failed");
            benchmark::DoNotOptimize(doc);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * EventBytes()));
}

BENCHMARK(BM_Settings_Parse_Simdjson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Events_Parse_Simdjson)->Unit(benchmark::kMillisecond);
#endif

// Keeps each benchmark's time per iteration so that ratios can be printed after the run.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

void PrintRatio(const std::map<std::string, double>& times, const std::string& ours, const std::string& other,
                const char* label) {
    const auto a = times.find(ours);
    const auto b = times.find(other);
    if (a == times.end() || b == times.end() || b->second <= 0) return;
    std::printf("ratio %-40s %6.2f  (%s)\n", (ours + " / " + label).c_str(), a->second / b->second, other.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::printf("settings document: %zu bytes; events: %zu documents, %zu bytes\n", Settings().size(), Events().size(),
                EventBytes());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime ratios, ours / anchor (below 1 means ours is faster):\n");
    for (const char* doc : {"Settings", "Events"}) {
        const std::string prefix = std::string("BM_") + doc;
        PrintRatio(reporter.times, prefix + "_Parse_Ours", prefix + "_Parse_Nlohmann", "nlohmann");
        PrintRatio(reporter.times, prefix + "_Write_Ours", prefix + "_Write_Nlohmann", "nlohmann");
        PrintRatio(reporter.times, prefix + "_Parse_Ours", prefix + "_Parse_Simdjson", "simdjson");
    }
    benchmark::Shutdown();
    return 0;
}
