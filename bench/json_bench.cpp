// JSON: the document model's parse and write of a ~1 MB settings document and of a stream of small
// event documents, and the typed writer and reader over a ~1 MB catalogue of records, each beside
// boost::json and nlohmann::json (its default type) on the same texts, and simdjson's DOM parse as
// the near-limit figure.
//
// Ours and the anchors run interleaved: every round times each contestant of a case once (a batch
// of iterations of about 20 ms), in an order that turns every round, so a busy machine slows all
// of them alike. Each figure is the median over the rounds; each ratio (ours / anchor, lower is
// better) is the median of the rounds' own ratios. `--rounds=N` sets the rounds (default 15),
// `--filter=TEXT` keeps the cases whose name holds TEXT, `--only=NAME` runs that contestant alone
// (for a profiler).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/json.hpp>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "foundation/json/json.h"
#include "platform/runtime/json_utility.h"
#include "platform/runtime/type_registry.h"

#if defined(QR_HAVE_SIMDJSON)
#include <simdjson.h>
#endif

namespace bench_json {

// The typed writer's and reader's catalogue: records in lists in records, every stored kind.
struct Price {
    // Prices are built by position in two places, the value_to overload below and MakeCatalogue,
    // so the order of these members is part of their meaning: currency, amount, discountPercent.
    std::string currency;
    double amount = 0;
    std::int32_t discountPercent = 0;
};

// The fields are listed again by name in the nlohmann macro, in the two tag_invoke overloads and
// in RegisterCatalogueTypes. A new field has to go into each list, or the contestants no longer
// handle the same data.
struct Item {
    std::string id;
    std::string title;
    std::int32_t level = 0;
    // Needs 64 bits: MakeCatalogue draws values from 1,600,000,000,000 up.
    std::int64_t unlockAt = 0;
    double weight = 0;
    bool owned = false;
    std::vector<std::string> tags;
    std::vector<Price> prices;
};

// Also built by position in its value_to overload, so the member order matters here too.
struct Catalogue {
    std::int32_t version = 0;
    std::string name;
    std::vector<Item> items;
};

// The generated to_json and from_json are found through the argument's namespace, so these lines
// must stay in bench_json beside the types. Reading throws when a listed key is absent.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Price, currency, amount, discountPercent)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Item, id, title, level, unlockAt, weight, owned, tags, prices)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Catalogue, version, name, items)

void tag_invoke(const boost::json::value_from_tag&, boost::json::value& v, const Price& p) {
    // A braced list whose elements are all pairs starting with a string becomes a JSON object, not
    // an array of arrays.
    v = {{"currency", p.currency}, {"amount", p.amount}, {"discountPercent", p.discountPercent}};
}
// The two vectors go through value_from explicitly because the braced list takes only JSON values
// and simple scalars or strings. For prices that call comes back to the Price overload above, once
// per element.
void tag_invoke(const boost::json::value_from_tag&, boost::json::value& v, const Item& i) {
    v = {{"id", i.id},         {"title", i.title},
         {"level", i.level},   {"unlockAt", i.unlockAt},
         {"weight", i.weight}, {"owned", i.owned},
         {"tags", boost::json::value_from(i.tags)}, {"prices", boost::json::value_from(i.prices)}};
}
void tag_invoke(const boost::json::value_from_tag&, boost::json::value& v, const Catalogue& c) {
    v = {{"version", c.version}, {"name", c.name}, {"items", boost::json::value_from(c.items)}};
}
// Throws if the value is not an object or a key is missing. The amount may arrive as an integer,
// since value_to<double> converts that kind of number as well.
Price tag_invoke(const boost::json::value_to_tag<Price>&, const boost::json::value& v) {
    const auto& o = v.as_object();
    return {boost::json::value_to<std::string>(o.at("currency")), boost::json::value_to<double>(o.at("amount")),
            boost::json::value_to<std::int32_t>(o.at("discountPercent"))};
}
// Filled member by member, so unlike Price and Catalogue it does not depend on the declaration
// order. The last conversion runs the Price overload for each element.
Item tag_invoke(const boost::json::value_to_tag<Item>&, const boost::json::value& v) {
    const auto& o = v.as_object();
    Item i;
    i.id = boost::json::value_to<std::string>(o.at("id"));
    i.title = boost::json::value_to<std::string>(o.at("title"));
    i.level = boost::json::value_to<std::int32_t>(o.at("level"));
    i.unlockAt = boost::json::value_to<std::int64_t>(o.at("unlockAt"));
    i.weight = boost::json::value_to<double>(o.at("weight"));
    i.owned = boost::json::value_to<bool>(o.at("owned"));
    i.tags = boost::json::value_to<std::vector<std::string>>(o.at("tags"));
    i.prices = boost::json::value_to<std::vector<Price>>(o.at("prices"));
    return i;
}
Catalogue tag_invoke(const boost::json::value_to_tag<Catalogue>&, const boost::json::value& v) {
    const auto& o = v.as_object();
    return {boost::json::value_to<std::int32_t>(o.at("version")), boost::json::value_to<std::string>(o.at("name")),
            boost::json::value_to<std::vector<Item>>(o.at("items"))};
}

}  // namespace bench_json

namespace {

using bench_json::Catalogue;
using bench_json::Item;
using bench_json::Price;
using Quorim::JSONNode;
using Quorim::JSONNodePtr;

// Draws the length first, then one letter at a time; both length bounds are inclusive, so a
// minimum of 0 can give an empty word. The generator is passed by reference, so each call moves
// the shared sequence on and an added draw changes the text that follows.
std::string Word(std::mt19937& rng, int minLength, int maxLength) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz_ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uniform_int_distribution<int> length(minLength, maxLength);
    // The distribution includes its upper bound. The array holds 63 characters and the terminating
    // zero, so sizeof is 64 and the last index drawn is 62, the '9'.
    std::uniform_int_distribution<int> pick(0, sizeof letters - 2);
    std::string word;
    const int n = length(rng);
    for (int i = 0; i < n; ++i) word += letters[pick(rng)];
    return word;
}

// Six equally likely cases, two of them strings. Case 4 gives integers too large for 32 bits, and
// the default case puts quotes and a tab in the text so that writers have to escape and parsers
// have to unescape.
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

// Of ten equally likely kinds, 0 nests another section, 1 makes an array and the rest give a
// scalar. Recursion starts at depth 0 and stops at 4, where kind 0 falls through to a scalar, so
// sections nest at most five deep.
nlohmann::ordered_json Section(std::mt19937& rng, int depth) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    const int members = std::uniform_int_distribution<int>(4, 12)(rng);
    for (int i = 0; i < members; ++i) {
        // The index helps keep keys apart within one object; a repeated key would replace the
        // earlier member.
        const std::string key = Word(rng, 4, 14) + std::to_string(i);
        const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
        if (kind == 0 && depth < 4) {
            object[key] = Section(rng, depth + 1);
        } else if (kind == 1) {
            nlohmann::ordered_json array = nlohmann::ordered_json::array();
            // Zero is allowed, so empty arrays occur in the document.
            const int items = std::uniform_int_distribution<int>(0, 10)(rng);
            for (int j = 0; j < items; ++j) array.push_back(Scalar(rng));
            object[key] = array;
        } else {
            object[key] = Scalar(rng);
        }
    }
    return object;
}

// The seed is fixed, so one build produces the same document on each run. A different standard
// library may give other text, because the distributions' results are left to the implementation.
std::string SettingsText() {
    std::mt19937 rng(20261226);
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    // Counts on across batches: 0 to 199, then 200 to 399. Restarting it would overwrite the
    // existing sections and the document would stop growing towards the limit.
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
        // The outer list and params consist of pairs led by a string and become objects; tags
        // holds two plain strings and so stays an array. Braced lists are evaluated left to right,
        // which fixes the order of the draws.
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

// Built on the first call and kept for the run. main asks for the size before any case is timed,
// so the generation never falls inside a measurement.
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


// Registers the types once however often it is called, through the initialisation of a local
// static. The names given here must agree with the keys the anchors look up, since they read text
// written by our writer.
void RegisterCatalogueTypes() {
    static const bool once = [] {
        rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Bench.Json");
        RT_RECORD(m, Price, "Bench.Json.Price") RT_FIELD(currency) RT_FIELD(amount) RT_FIELD(discountPercent) RT_END();
        RT_RECORD(m, Item, "Bench.Json.Item")
            RT_FIELD(id) RT_FIELD(title) RT_FIELD(level) RT_FIELD(unlockAt) RT_FIELD(weight) RT_FIELD(owned)
            RT_FIELD(tags) RT_FIELD(prices)
        RT_END();
        RT_RECORD(m, Catalogue, "Bench.Json.Catalogue") RT_FIELD(version) RT_FIELD(name) RT_FIELD(items) RT_END();
        return true;
    }();
    (void)once;
}

// Adds records until an estimated size reaches 1,000,000 bytes, which avoids writing the catalogue
// out just to measure it. A record with a 12-letter title counts as 202 bytes, so the result is a
// little under 5,000 records.
Catalogue MakeCatalogue() {
    std::mt19937 rng(35);
    Catalogue c;
    c.version = 12;
    c.name = "shop";
    std::size_t bytes = 0;
    for (int n = 0; bytes < 1000000; ++n) {
        Item i;
        i.id = "item_" + std::to_string(n);
        // Records 0, 7, 14 and so on get quotes, a tab and a non-ASCII letter, so the typed writer
        // and reader also meet escapes and UTF-8.
        i.title = Word(rng, 4, 20) + (n % 7 == 0 ? " \"limited\"\tédition" : "");
        i.level = std::uniform_int_distribution<int>(1, 400)(rng);
        i.unlockAt = std::uniform_int_distribution<long long>(1600000000000LL, 1800000000000LL)(rng);
        i.weight = std::uniform_real_distribution<double>(0, 100)(rng);
        i.owned = n % 3 == 0;
        for (int t = std::uniform_int_distribution<int>(0, 4)(rng); t > 0; --t) i.tags.push_back(Word(rng, 3, 10));
        for (int p = std::uniform_int_distribution<int>(1, 3)(rng); p > 0; --p) {
            // The count runs down, so the last price of each item is the one in coins: starting
            // from 3 gives two random currencies and then coins. Dividing by 100.0 gives amounts
            // with cents, such as 12345 to 123.45.
            i.prices.push_back({p == 1 ? "coins" : Word(rng, 3, 6),
                                std::uniform_int_distribution<int>(1, 100000)(rng) / 100.0,
                                std::uniform_int_distribution<int>(0, 90)(rng)});
        }
        // Must come before the move below, which may leave the title empty.
        bytes += 190 + i.title.size();
        c.items.push_back(std::move(i));
    }
    return c;
}

// Registration comes before the catalogue is handed out, so code that gets its data here,
// CatalogueText included, can use JsonUtility straight away.
const Catalogue& TheCatalogue() {
    static const Catalogue c = [] {
        RegisterCatalogueTypes();
        return MakeCatalogue();
    }();
    return c;
}

// Written by our own writer and then read by each contestant of the typed read case.
const std::string& CatalogueText() {
    static const std::string text = rt::JsonUtility::ToJson(TheCatalogue());
    return text;
}

// One case: ours first, then its anchors, each run as one iteration of the case.
struct Contestant {
    std::string name;
    std::function<void()> run;
};
struct Case {
    std::string name;
    // The divisor for the MB/s figure. It is one number for the whole case, even where an anchor
    // writes a text of another length.
    std::size_t bytes;
    std::vector<Contestant> contestants;
};

// Keeps the result from being optimised away. The result is a temporary destroyed inside the call,
// so the time to free it is part of the measurement.
template <class F> std::function<void()> Sink(F f) {
    return [f] { benchmark::DoNotOptimize(f()); };
}

// Meant to be called once, as main does: a second call would append the events again to the static
// vectors below. The order of the cases matters too, because the simdjson block addresses them by
// index.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    cases.push_back({"settings parse", Settings().size(),
                     {{"ours", Sink([] { return JSONNode::Parse(Settings()); })},
                      {"boost::json", Sink([] { return boost::json::parse(Settings()); })},
                      {"nlohmann", Sink([] { return nlohmann::json::parse(Settings()); })}}});
    // Parsed ahead of time so that the write cases measure writing alone. They are static because
    // the captureless lambdas use them after this function has returned.
    static const JSONNodePtr ourTree = JSONNode::Parse(Settings());
    static const boost::json::value boostTree = boost::json::parse(Settings());
    static const nlohmann::json nlohmannTree = nlohmann::json::parse(Settings());
    cases.push_back({"settings write", Settings().size(),
                     {{"ours", Sink([] { return ourTree->ToString(); })},
                      {"boost::json", Sink([] { return boost::json::serialize(boostTree); })},
                      {"nlohmann", Sink([] { return nlohmannTree.dump(); })}}});
    cases.push_back({"events parse", EventBytes(),
                     {{"ours", [] { for (const auto& t : Events()) benchmark::DoNotOptimize(JSONNode::Parse(t)); }},
                      {"boost::json", [] { for (const auto& t : Events()) benchmark::DoNotOptimize(boost::json::parse(t)); }},
                      {"nlohmann", [] { for (const auto& t : Events()) benchmark::DoNotOptimize(nlohmann::json::parse(t)); }}}});
    static std::vector<JSONNodePtr> ourEvents;
    static std::vector<boost::json::value> boostEvents;
    static std::vector<nlohmann::json> nlohmannEvents;
    for (const auto& t : Events()) {
        ourEvents.push_back(JSONNode::Parse(t));
        boostEvents.push_back(boost::json::parse(t));
        nlohmannEvents.push_back(nlohmann::json::parse(t));
    }
    cases.push_back({"events write", EventBytes(),
                     {{"ours", [] { for (const auto& t : ourEvents) benchmark::DoNotOptimize(t->ToString()); }},
                      {"boost::json", [] { for (const auto& t : boostEvents) benchmark::DoNotOptimize(boost::json::serialize(t)); }},
                      {"nlohmann", [] { for (const auto& t : nlohmannEvents) benchmark::DoNotOptimize(t.dump()); }}}});
    // The anchors build a document from the records and then serialise it, and both steps are
    // timed; typed read likewise times parsing plus conversion.
    cases.push_back({"typed write", CatalogueText().size(),
                     {{"ours", Sink([] { return rt::JsonUtility::ToJson(TheCatalogue()); })},
                      {"boost::json", Sink([] { return boost::json::serialize(boost::json::value_from(TheCatalogue())); })},
                      {"nlohmann", Sink([] { return nlohmann::json(TheCatalogue()).dump(); })}}});
    cases.push_back({"typed read", CatalogueText().size(),
                     {{"ours", Sink([] { return rt::JsonUtility::FromJson<Catalogue>(CatalogueText()); })},
                      {"boost::json", Sink([] { return boost::json::value_to<Catalogue>(boost::json::parse(CatalogueText())); })},
                      {"nlohmann", Sink([] { return nlohmann::json::parse(CatalogueText()).get<Catalogue>(); })}}});
#if defined(QR_HAVE_SIMDJSON)
    // One parser serves both cases and reuses its buffers. A parsed document points into the
    // parser and is valid only until the next parse, so each result is consumed at once.
    static simdjson::dom::parser parser;
    // simdjson may read past the end of its input and needs padded text; the copies are made here,
    // outside the timing.
    static const simdjson::padded_string paddedSettings(Settings());
    static std::vector<simdjson::padded_string> paddedEvents;
    for (const auto& e : Events()) paddedEvents.emplace_back(e);
    // Added at the end so that ours stays at index 0, the numerator of the ratios in RunCase.
    // Index 0 is settings parse, and index 2 below is events parse.
    cases[0].contestants.push_back({"simdjson", [] {
        auto doc = parser.parse(paddedSettings);
        if (doc.error()) std::abort();
        benchmark::DoNotOptimize(doc);
    }});
    cases[2].contestants.push_back({"simdjson", [] {
        for (const auto& t : paddedEvents) {
            auto doc = parser.parse(t);
            if (doc.error()) std::abort();
            benchmark::DoNotOptimize(doc);
        }
    }});
#endif
    return cases;
}

// Returns the mean seconds per run over the batch; reps must be at least 1, because it is the
// divisor.
double Seconds(const std::function<void()>& run, int reps) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i) run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / reps;
}

// Takes a copy because it sorts. An even count averages the middle two, so 1, 2, 3, 4 gives 2.5.
// The list must not be empty, which main ensures by keeping rounds at 1 or more.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void RunCase(const Case& c, int rounds) {
    const std::size_t n = c.contestants.size();
    std::vector<int> reps(n);
    for (std::size_t k = 0; k < n; ++k) {
        const double once = Seconds(c.contestants[k].run, 1);  // also warms up
        // A run of 3 ms gives 6 repetitions, and one slower than 20 ms gives 1. The floor of 1e-9
        // prevents a division by zero and holds the count to about 20 million, which fits an int.
        reps[k] = std::max(1, static_cast<int>(0.02 / std::max(once, 1e-9)));
    }
    std::vector<std::vector<double>> times(n);
    std::vector<std::vector<double>> ratios(n);
    for (int r = 0; r < rounds; ++r) {
        std::vector<double> t(n);
        for (std::size_t i = 0; i < n; ++i) {
            // With three contestants, round 0 runs 0, 1, 2, round 1 runs 1, 2, 0, and round 3 is
            // back at the start. Times are stored by contestant, not by position in the round.
            const std::size_t k = (i + static_cast<std::size_t>(r)) % n;
            t[k] = Seconds(c.contestants[k].run, reps[k]);
        }
        // Ratios wait until the round is complete, since ours is not always timed first. Ours at 2
        // ms against 4 ms gives 0.50.
        for (std::size_t k = 0; k < n; ++k) {
            times[k].push_back(t[k]);
            ratios[k].push_back(t[0] / t[k]);
        }
    }
    std::printf("%s (%zu bytes)\n", c.name.c_str(), c.bytes);
    for (std::size_t k = 0; k < n; ++k) {
        const double s = Median(times[k]);
        // s is in seconds: 1,000,000 bytes in 0.002 s prints as 2.000 ms and 500.0 MB/s.
        std::printf("  %-12s %9.3f ms %8.1f MB/s", c.contestants[k].name.c_str(), s * 1e3, c.bytes / s / 1e6);
        if (k > 0) std::printf("   ours / %s = %.2f", c.contestants[k].name.c_str(), Median(ratios[k]));
        std::printf("\n");
    }
    // Shows each case as soon as it finishes, even when the output goes to a pipe.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 15;
    std::string filter, only;
    for (int i = 1; i < argc; ++i) {
        // atoi returns 0 for text that is not a number, which max turns into one round.
        if (std::strncmp(argv[i], "--rounds=", 9) == 0) rounds = std::max(1, std::atoi(argv[i] + 9));
        else if (std::strncmp(argv[i], "--filter=", 9) == 0) filter = argv[i] + 9;
        else if (std::strncmp(argv[i], "--only=", 7) == 0) only = argv[i] + 7;
        else {
            std::fprintf(stderr, "usage: %s [--rounds=N] [--filter=TEXT] [--only=NAME]\n", argv[0]);
            return 1;
        }
    }
    // Asking for these sizes builds the documents and registers the catalogue's types before the
    // cases are put together.
    std::printf("settings document: %zu bytes; events: %zu documents, %zu bytes; catalogue: %zu bytes\n",
                Settings().size(), Events().size(), EventBytes(), CatalogueText().size());
    std::printf("median of %d interleaved rounds; ratio below 1 means ours is faster\n\n", rounds);
    for (Case& c : Cases()) {
        // The filter matches part of a case name, whereas --only below needs a contestant's whole
        // name. Skipped cases have still had their inputs prepared by Cases.
        if (!filter.empty() && c.name.find(filter) == std::string::npos) continue;
        if (!only.empty())
            std::erase_if(c.contestants, [&](const Contestant& k) { return k.name != only; });
        // With --only=simdjson the write cases are left with no contestants and are passed over,
        // so no bare heading is printed. A single remaining contestant sits at index 0 and gets no
        // ratio.
        if (!c.contestants.empty()) RunCase(c, rounds);
    }
    return 0;
}
