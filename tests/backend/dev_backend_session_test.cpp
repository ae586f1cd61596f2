// The development backend as a scripted multi-day session uses it: the date read from a clock file
// another process moves, account ids that repeat from a seed, and fault windows on the backend's
// clock (an outage with "* * close").
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "backend/api_v1/drav_api_salt.h"
#include "platform/runtime/bcrypt.h"
#include "support/temp_data_folder.h"
#include "tools/dev_backend/dev_backend.h"

namespace {

using nlohmann::json;

constexpr std::int64_t kNewYear2026 = 1'767'225'600'000;  // 2026-01-01T00:00:00Z
constexpr std::int64_t kHour = 3'600'000;

std::int64_t SystemMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class DevBackendSessionTest : public testing::Test {
protected:
    DevBackendSessionTest() {
        options.threads = 2;
        options.keepAlive = false;
    }
    std::unique_ptr<dev_backend::DevBackend> Start(const dev_backend::BackendOptions& o) {
        return std::make_unique<dev_backend::DevBackend>(o);
    }
    void Start() { backend = Start(options); }
    static httplib::Client Http(dev_backend::DevBackend& b) { return httplib::Client("127.0.0.1", b.port()); }
    httplib::Client Http() { return Http(*backend); }
    void WriteClock(const std::string& text) { std::ofstream(clockFile, std::ios::trunc) << text; }

    static httplib::Params Common(httplib::Params more = {}) {
        more.emplace("platform", "android");
        more.emplace("app_version", "1.0");
        return more;
    }
    static json Body(const httplib::Result& r) { return json::parse(r->body); }
    // A signed login stamped `stampMs`; the answer's "data".
    static json Login(dev_backend::DevBackend& b, const std::string& id, std::int64_t stampMs) {
        const std::string stamp = std::to_string(stampMs);
        auto r = Http(b).Post("/api/signed/player/login",
                              Common({{"id", id},
                                      {"timestamp", stamp},
                                      {"signature", rt::BcryptHash(id + stamp, Quorim::kDefaultSignatureSalt)}}));
        EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "no answer");
        return r && r->status == 200 ? Body(r)["data"] : json();
    }
    std::int64_t ServerMs() { return Body(Http().Post("/api/public/timestamp", Common()))["data"]["timestamp"]; }

    test_support::TempDataFolder folder;
    std::string clockFile = folder.File("clock.txt");
    dev_backend::BackendOptions options;
    std::unique_ptr<dev_backend::DevBackend> backend;
};

TEST_F(DevBackendSessionTest, TheClockFileGivesEveryDateAndFallsBackOnTheSystemClock) {
    const std::int64_t hookMs = 1'800'000'000'000;
    struct Case {
        const char* what;
        std::optional<std::string> text;  // nullopt: no file
        bool hook;
        std::optional<std::int64_t> expected;  // nullopt: the system clock
    } cases[] = {
        {"plain digits", "1767225600000", false, kNewYear2026},
        {"whitespace around", " \t1767225600123\r\n", false, kNewYear2026 + 123},
        {"padded to a fixed width", "1767225600000         \n", false, kNewYear2026},
        {"missing", std::nullopt, false, std::nullopt},
        {"empty", "", false, std::nullopt},
        {"blank", " \n", false, std::nullopt},
        {"garbled", "1767225600000x", false, std::nullopt},
        {"signed", "-5", false, std::nullopt},
        {"digits inside", "17672 25600000", false, std::nullopt},
        {"too long", "12345678901234567890", false, std::nullopt},
        {"the hook wins", "1767225600000", true, hookMs},
    };
    options.clockFile = clockFile;
    for (const Case& c : cases) {
        std::remove(clockFile.c_str());
        if (c.text) WriteClock(*c.text);
        dev_backend::BackendOptions o = options;
        if (c.hook) o.nowMs = [hookMs] { return hookMs; };
        backend = Start(o);
        const std::int64_t before = SystemMs();
        const std::int64_t served = ServerMs();
        if (c.expected) {
            EXPECT_EQ(served, *c.expected) << c.what;
        } else {
            EXPECT_GE(served, before) << c.what;
            EXPECT_LE(served, SystemMs()) << c.what;
        }
    }
}

TEST_F(DevBackendSessionTest, MovingTheClockFileMovesTheDateHeaderAndExpiresTokens) {
    options.clockFile = clockFile;
    options.tokenLifetimeSeconds = 60;
    WriteClock(std::to_string(kNewYear2026));
    Start();
    EXPECT_EQ(Http().Head("/")->get_header_value("Date"), "Thu, 01 Jan 2026 00:00:00 GMT");
    // The signed time stamp is checked against the file's date, far from the system clock's.
    const json login = Login(*backend, "device-1", kNewYear2026);
    const httplib::Headers bearer = {{"Authorization", "Bearer " + login.value("token", "")}};
    auto me = Http().Get("/players/me", bearer);
    ASSERT_EQ(me->status, 200);
    EXPECT_EQ(Body(me)["createdAt"], kNewYear2026);

    WriteClock(std::to_string(kNewYear2026 + 59'999) + "\n");
    EXPECT_EQ(Http().Get("/players/me", bearer)->status, 200);
    EXPECT_EQ(Http().Head("/")->get_header_value("Date"), "Thu, 01 Jan 2026 00:00:59 GMT");
    WriteClock(std::to_string(kNewYear2026 + 60'000));
    EXPECT_EQ(Http().Get("/players/me", bearer)->status, 401);
    WriteClock(std::to_string(kNewYear2026 + 3 * 24 * kHour));
    EXPECT_EQ(Http().Head("/")->get_header_value("Date"), "Sun, 04 Jan 2026 00:00:00 GMT");
}

TEST_F(DevBackendSessionTest, ASeedRepeatsAccountIdsAndNeverReusesAStoredOne) {
    options.nowMs = [] { return kNewYear2026; };
    options.idSeed = 7;
    auto ids = [&](dev_backend::DevBackend& b, std::initializer_list<const char*> devices) {
        std::vector<std::string> out;
        for (const char* device : devices) out.push_back(Login(b, device, kNewYear2026).value("id", ""));
        return out;
    };
    // Two fresh databases, the same seed: the same ids in the same order.
    auto fresh = Start(options);
    const auto first = ids(*fresh, {"device-1", "device-2", "device-3"});
    auto again = Start(options);
    EXPECT_EQ(ids(*again, {"other-1", "other-2"}), std::vector<std::string>(first.begin(), first.begin() + 2));
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), 3u);
    for (const std::string& id : first) EXPECT_TRUE(id.rfind("acc-", 0) == 0 && id.size() == 28) << id;

    // A second backend on the same database file goes on where the first left off.
    options.databasePath = folder.File("backend.sqlite");
    backend = Start(options);
    EXPECT_EQ(ids(*backend, {"device-1", "device-2"}), std::vector<std::string>(first.begin(), first.begin() + 2));
    backend.reset();
    backend = Start(options);
    EXPECT_EQ(ids(*backend, {"device-3"}), std::vector<std::string>{first[2]});
    EXPECT_EQ(ids(*backend, {"device-1"}), std::vector<std::string>{first[0]});

    // An id already taken where the count points is skipped.
    auto taken = Start([&] {
        auto o = options;
        o.databasePath = "";
        return o;
    }());
    taken->Db().Run("INSERT INTO accounts (id, created_ms) VALUES (?, ?)", {first[1], kNewYear2026});
    EXPECT_EQ(ids(*taken, {"device-9"}), std::vector<std::string>{first[2]});

    // A negative seed is a seed like any other.
    options.databasePath = "";
    options.idSeed = -7;
    auto negative = Start(options);
    const auto negativeIds = ids(*negative, {"device-1"});
    EXPECT_EQ(ids(*Start(options), {"device-1"}), negativeIds);
    EXPECT_NE(negativeIds[0], first[0]);

    // Without a seed, fresh databases give different ids.
    options = {};
    options.nowMs = [] { return kNewYear2026; };
    auto one = Start(options);
    auto two = Start(options);
    EXPECT_NE(ids(*one, {"device-1"}), ids(*two, {"device-1"}));
}

TEST_F(DevBackendSessionTest, FaultWindowsAndWildcardsPickTheRuleThatApplies) {
    const std::int64_t t0 = kNewYear2026;
    struct Request {
        const char* method;
        const char* path;
        std::int64_t nowMs;
        int status;  // -1: no fault
    };
    struct Case {
        const char* what;
        std::vector<std::string> rules;
        std::vector<Request> requests;
    } cases[] = {
        {"an ISO window",
         {"GET /ip status=503 from=2026-01-01T00:00:00Z until=2026-01-01T01:00:00Z"},
         {{"GET", "/ip", t0 - 1, -1}, {"GET", "/ip", t0, 503}, {"GET", "/ip", t0 + kHour - 1, 503}, {"GET", "/ip", t0 + kHour, -1}}},
        {"a window in ms",
         {"GET /ip status=503 from=1767225600000 until=1767225600001"},
         {{"GET", "/ip", t0 - 1, -1}, {"GET", "/ip", t0, 503}, {"GET", "/ip", t0 + 1, -1}}},
        {"open ends",
         {"GET /a status=500 from=1767225600000", "GET /b status=501 until=1767225600000"},
         {{"GET", "/a", t0 - 1, -1}, {"GET", "/a", t0 + 1000 * kHour, 500}, {"GET", "/b", 0, 501}, {"GET", "/b", t0, -1}}},
        {"wildcard method",
         {"* /ip status=502"},
         {{"POST", "/ip", t0, 502}, {"DELETE", "/ip", t0, 502}, {"GET", "/other", t0, -1}}},
        {"wildcard path",
         {"GET * status=502"},
         {{"GET", "/x", t0, 502}, {"GET", "/players/me", t0, 502}, {"POST", "/x", t0, -1}}},
        {"the most exact rule wins",
         {"* * status=500", "GET * status=501", "* /ip status=502", "GET /ip status=503"},
         {{"GET", "/ip", t0, 503}, {"POST", "/ip", t0, 502}, {"GET", "/x", t0, 501}, {"POST", "/x", t0, 500}}},
        {"an exact rule outside its window leaves it to a wildcard",
         {"GET /ip status=503 from=2026-01-01T01:00:00Z", "* * status=500"},
         {{"GET", "/ip", t0, 500}, {"GET", "/ip", t0 + kHour, 503}}},
        {"two windows on one route",
         {"* * status=500 from=1767225600000 until=1767229200000", "* * status=501 from=1767232800000 until=1767236400000"},
         {{"GET", "/", t0, 500}, {"GET", "/", t0 + kHour, -1}, {"GET", "/", t0 + 2 * kHour, 501}, {"GET", "/", t0 + 3 * kHour, -1}}},
        {"a count is not used outside the window",
         {"GET /ip status=503 count=1 from=2026-01-01T00:00:00Z"},
         {{"GET", "/ip", t0 - 2, -1}, {"GET", "/ip", t0 - 1, -1}, {"GET", "/ip", t0, 503}, {"GET", "/ip", t0 + 1, -1}}},
    };
    for (const Case& c : cases) {
        dev_backend::FaultTable table;
        for (const std::string& rule : c.rules) {
            auto [route, fault] = dev_backend::FaultTable::Parse(rule);
            table.Set(route.first, route.second, fault);
        }
        for (const Request& r : c.requests) {
            auto fault = table.Take(r.method, r.path, r.nowMs);
            EXPECT_EQ(fault ? fault->status : -1, r.status) << c.what << ": " << r.method << " " << r.path << " at " << r.nowMs;
        }
    }

    auto [route, fault] = dev_backend::FaultTable::Parse("* * close from=2027-01-04T20:00:00Z until=2027-01-04T21:00:00.5Z");
    EXPECT_EQ(route, std::make_pair(std::string("*"), std::string("*")));
    EXPECT_TRUE(fault.close);
    EXPECT_EQ(fault.fromMs, 1'799'092'800'000);
    EXPECT_EQ(fault.untilMs, 1'799'096'400'500);

    struct Bad {
        const char* rule;
        const char* field;
    } bad[] = {
        {"GET /ip from=yesterday", "from="},
        {"GET /ip from=", "from="},
        {"GET /ip until=2026-01-01T00:00:00", "until="},         // no zone
        {"GET /ip until=2026-01-01T00:00:00+01:00", "until="},   // not UTC
        {"GET /ip from=2026-13-01T00:00:00Z", "from="},
        {"GET /ip from=12345678901234567890", "from="},
        {"GET /ip from=1767225600000 until=1767225600000", "until="},
        {"GET /ip from=2026-01-01T01:00:00Z until=2026-01-01T00:00:00Z", "until="},
        {"GET ip", "METHOD"},
    };
    for (const Bad& b : bad) {
        try {
            dev_backend::FaultTable::Parse(b.rule);
            ADD_FAILURE() << b.rule << " was taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(b.field), std::string::npos) << b.rule << ": " << e.what();
        }
    }
}

TEST_F(DevBackendSessionTest, AnOutageWindowClosesEveryConnectionWithoutAnAnswer) {
    options.clockFile = clockFile;
    WriteClock(std::to_string(kNewYear2026 - 1));
    Start();
    auto [route, fault] = dev_backend::FaultTable::Parse("* * close from=2026-01-01T00:00:00Z until=2026-01-01T02:00:00Z");
    backend->Faults().Set(route.first, route.second, fault);
    auto up = [&] {
        auto ping = Http().Head("/");
        auto ip = Http().Get("/ip");
        auto stamp = Http().Post("/api/public/timestamp", Common());
        const int answered = (ping ? 1 : 0) + (ip ? 1 : 0) + (stamp ? 1 : 0);
        EXPECT_TRUE(answered == 0 || answered == 3) << answered;
        return answered == 3 && ping->status == 200 && ip->body == "127.0.0.1" && stamp->status == 200;
    };
    EXPECT_TRUE(up());
    WriteClock(std::to_string(kNewYear2026));
    EXPECT_FALSE(up());
    WriteClock(std::to_string(kNewYear2026 + 2 * kHour - 1));
    EXPECT_FALSE(up());
    WriteClock(std::to_string(kNewYear2026 + 2 * kHour));
    EXPECT_TRUE(up());
}

}  // namespace
